/*
 * Looks up Han characters and dictionary phrases in the pinyin tables and writes text as pinyin or
 * as word initials. Both public functions start with segment(), which cuts the text into phrases,
 * single Han characters and runs of anything else. When no segment has alternatives, the result is
 * joined directly from the best readings. Otherwise each segment is rendered to a list of options,
 * best first, and combine() joins them into whole strings up to a cap. No state is kept between
 * calls.
 */
#include "ypinyin.h"

#include "pinyin/pinyintables.h"

#include <QVarLengthArray>

#include <algorithm>

namespace Ytk {
namespace Core {

namespace {

namespace T = PinyinTables;

// Reading list offset of a character, NoList when it is not a Han character we can read.
uint16_t readingListOf(char32_t cp)
{
    if (cp >= T::DirectFirst && cp <= T::DirectLast)
        return T::directLists[cp - T::DirectFirst];
    if (cp < 0x3000)
        return T::NoList;
    const char32_t *end = T::otherCodes + T::otherCount;
    // Binary search, so otherCodes must be sorted, and otherLists must keep the same order because
    // the position found in one indexes the other.
    const char32_t *it = std::lower_bound(T::otherCodes, end, cp);
    if (it == end || *it != cp)
        return T::NoList;
    return T::otherLists[it - T::otherCodes];
}

// The longest dictionary phrase starting at text[i], or nullptr.
const T::Phrase *phraseAt(const QChar *text, qsizetype i, qsizetype size)
{
    const char16_t first = text[i].unicode();
    const T::PhraseKey *end = T::phraseKeys + T::phraseKeyCount;
    const T::PhraseKey *key = std::lower_bound(T::phraseKeys, end, first,
                                               [](const T::PhraseKey &k, char16_t c) { return k.first < c; });
    if (key == end || key->first != first)
        return nullptr;
    // The first match is returned without comparing lengths, so the table has to store the phrases
    // of each key longest first.
    for (uint32_t n = 0; n < key->count; ++n) {
        const T::Phrase &p = T::phrases[key->start + n];
        // Skipped rather than ending the search, as a shorter phrase further on may still fit. The
        // check also keeps the comparison below inside the text.
        if (i + p.len > size)
            continue;
        const uint16_t *rest = T::phrasePool + p.pos;
        bool same = true;
        for (int k = 1; k < p.len && same; ++k)
            same = text[i + k].unicode() == rest[k - 1];
        if (same)
            return &p;
    }
    return nullptr;
}

// The index must come without the ListEnd flag, since it is used directly as a position in
// readings.
void appendReading(QString &out, uint16_t index, ToneStyle ts)
{
    const T::Reading &r = T::readings[index];
    if (ts == TS_Tone) {
        out.append(QStringView(T::readingText + r.marked, r.markedLen));
        return;
    }
    out.append(QStringView(T::readingText + r.plain, r.plainLen));
    // the neutral tone carries no digit
    if (ts == TS_ToneNum && r.tone)
        out.append(QChar(u'0' + r.tone));
}

// Taken from the plain spelling, not the marked one, so a reading such as "ài" yields "a".
QChar initialOf(uint16_t index)
{
    return QChar(T::readingText[T::readings[index].plain]);
}

// One piece of the text: a run passed through, a dictionary phrase or one Han character.
struct Segment
{
    qsizetype begin = 0;
    qsizetype end = 0;
    const T::Phrase *phrase = nullptr;
    uint16_t list = T::NoList; // for one character
    bool isHan() const { return phrase || list != T::NoList; }
    bool hasAlternatives() const
    {
        // The last entry of a list carries ListEnd, so a first entry without it means that more
        // follow. Alternatives may still render alike, for example when only the tone differs and
        // none is written.
        return phrase ? phrase->alts > 1 : list != T::NoList && !(T::readingLists[list] & T::ListEnd);
    }
    // the readings of the best option, one per character
    const uint16_t *bestReadings() const
    {
        // The pool holds a phrase's characters from the second on, then one group of len readings
        // per option. For len 2 at pos 10 the second character is at 10, the best readings at 11
        // and 12, the next option at 13 and 14.
        return phrase ? T::phrasePool + phrase->pos + phrase->len - 1 : T::readingLists + list;
    }
    int chars() const { return phrase ? phrase->len : 1; }
};

using Segments = QVarLengthArray<Segment, 32>;

// Walks the text once from the left; the characters of a matched phrase are consumed and cannot
// start another one. Segments follow the text without gaps or overlaps, and two non-Han runs are
// never adjacent. Empty text gives no segments.
Segments segment(const QString &text)
{
    Segments segs;
    const QChar *s = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        char32_t cp = s[i].unicode();
        qsizetype len = 1;
        if (s[i].isHighSurrogate() && i + 1 < size && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            len = 2;
        }
        const uint16_t list = readingListOf(cp);
        if (list == T::NoList) {
            if (segs.isEmpty() || segs.last().isHan())
                segs.append(Segment { i, i + len });
            else
                segs.last().end = i + len;
            i += len;
            continue;
        }
        // phraseAt() compares the first character as one UTF-16 unit, so a surrogate pair goes
        // straight to its own reading list.
        if (len == 1) {
            if (const T::Phrase *p = phraseAt(s, i, size)) {
                segs.append(Segment { i, i + p->len, p });
                i += p->len;
                continue;
            }
        }
        segs.append(Segment { i, i + len, nullptr, list });
        i += len;
    }
    return segs;
}

// Options of one segment, best first, already rendered; duplicates dropped.
using Options = QVarLengthArray<QString, 4>;

void addOption(Options &opts, const QString &s)
{
    // The first occurrence keeps its place, so the best option stays in front.
    if (!std::any_of(opts.cbegin(), opts.cend(), [&](const QString &o) { return o == s; }))
        opts.append(s);
}

// The options of a phrase are rendered whole, so readings from different options are not mixed.
// For a single character the ListEnd flag is stripped first, which lets render use the indexes as
// they are. combine() takes the first option of each segment, so a phrase needs alts of at least
// 1.
template<typename Render>
Options hanOptions(const Segment &seg, Render render)
{
    Options opts;
    if (seg.phrase) {
        const uint16_t *r = T::phrasePool + seg.phrase->pos
            + seg.phrase->len - 1;
        for (int a = 0; a < seg.phrase->alts; ++a, r += seg.phrase->len)
            addOption(opts, render(r, seg.phrase->len));
    } else {
        const uint16_t *r = T::readingLists + seg.list;
        for (;; ++r) {
            const uint16_t index = *r & ~T::ListEnd;
            addOption(opts, render(&index, 1));
            if (*r & T::ListEnd)
                break;
        }
    }
    return opts;
}

// The best combination first, then those that change one segment, then two, ...,
// so that every polyphonic character gets its other readings in before the cap.
QStringList combine(const QVarLengthArray<Options, 32> &segs, int cap)
{
    QString best;
    QVarLengthArray<int, 32> poly;
    for (int i = 0; i < segs.size(); ++i) {
        best.append(segs[i].first());
        if (segs[i].size() > 1)
            poly.append(i);
    }
    QStringList out { best };
    if (poly.isEmpty())
        return out;

    // The option used for each segment, 0 being the best. All entries are back at 0 before the
    // next subset is tried, so only picked segments differ from the best string.
    QVarLengthArray<int, 32> choice(segs.size());
    std::fill(choice.begin(), choice.end(), 0);
    auto build = [&] {
        QString s;
        s.reserve(best.size() + 8);
        for (int i = 0; i < segs.size(); ++i)
            s.append(segs[i][choice[i]]);
        // Different choices can join to the same string, as syllables have no separators. A repeat
        // does not count towards the cap.
        if (!out.contains(s))
            out.append(s);
    };

    QVarLengthArray<int, 32> pick; // indexes into poly, increasing
    // Two varied segments with 2 and 3 options give 1 + 2 strings for k = 1 and 1 * 2 for k = 2;
    // with the best one that makes all 6, if no two are equal.
    for (int k = 1; k <= poly.size() && out.size() < cap; ++k) {
        pick.resize(k);
        for (int j = 0; j < k; ++j)
            pick[j] = j;
        while (out.size() < cap) {
            // every non-best choice of the picked segments
            for (int j = 0; j < k; ++j)
                choice[poly[pick[j]]] = 1;
            while (out.size() < cap) {
                build();
                int j = k - 1;
                // Counts like an odometer, the last picked segment fastest. A digit that overflows
                // returns to 1, not 0, because 0 is the best option and would repeat a smaller
                // subset.
                for (; j >= 0; --j) {
                    const int seg = poly[pick[j]];
                    if (++choice[seg] < segs[seg].size())
                        break;
                    choice[seg] = 1;
                }
                if (j < 0)
                    break;
            }
            for (int j = 0; j < k; ++j)
                choice[poly[pick[j]]] = 0;
            // next subset of size k
            int j = k - 1;
            // Finds the last pick that can still move up. With four varied segments and k = 2, {
            // 0, 3 } has its second pick at the limit, so the first moves to 1 and the second
            // restarts beside it: { 1, 2 }.
            while (j >= 0 && pick[j] == poly.size() - k + j)
                --j;
            if (j < 0)
                break;
            ++pick[j];
            for (int m = j + 1; m < k; ++m)
                pick[m] = pick[m - 1] + 1;
        }
    }
    return out;
}

bool isWordChar(char32_t cp)
{
    return QChar::isLetterOrNumber(cp);
}

// Initials of a run that is not Han: see firstLetters in the header.
void appendWordInitials(QString &out, QStringView run)
{
    char32_t prev = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < run.size();) {
        char32_t cp = run[i].unicode();
        qsizetype len = 1;
        if (run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(run[i], run[i + 1]);
            len = 2;
        }
        if (!isWordChar(cp)) {
            inWord = false;
        } else if (QChar::isDigit(cp)) {
            // numbers are kept whole
            out.append(run.mid(i, len));
            // A letter after a digit begins a new word: "mp3player" gives "m3p".
            inWord = false;
        } else {
            const bool camel = inWord && QChar::isLower(prev) && QChar::isUpper(cp);
            if (!inWord || camel)
                out.append(run.mid(i, len));
            inWord = true;
        }
        prev = cp;
        i += len;
    }
}

} // namespace

QStringList pinyin(const QString &text, ToneStyle ts, bool *ok)
{
    const Segments segs = segment(text);
    // Nothing to read: the text itself, shared rather than copied.
    if (segs.size() <= 1 && (segs.isEmpty() || !segs.first().isHan())) {
        if (ok)
            *ok = false;
        return { text };
    }
    bool han = false;
    bool ambiguous = false;
    QString best;
    best.reserve(text.size() * 4);
    for (const Segment &seg : segs) {
        if (!seg.isHan()) {
            best.append(QStringView(text).mid(seg.begin, seg.end - seg.begin));
            continue;
        }
        han = true;
        ambiguous |= seg.hasAlternatives();
        const uint16_t *r = seg.bestReadings();
        for (int k = 0; k < seg.chars(); ++k)
            appendReading(best, r[k] & ~T::ListEnd, ts);
    }
    if (ok)
        *ok = han;
    // The second pass below is needed only for alternatives. Its first string equals best, since
    // both use the first reading of each segment.
    if (!ambiguous)
        return { best };

    QVarLengthArray<Options, 32> opts;
    for (const Segment &seg : segs) {
        if (!seg.isHan()) {
            Options o;
            o.append(text.mid(seg.begin, seg.end - seg.begin));
            opts.append(o);
            continue;
        }
        opts.append(hanOptions(seg, [ts](const uint16_t *r, int n) {
            QString s;
            for (int k = 0; k < n; ++k)
                appendReading(s, r[k], ts);
            return s;
        }));
    }
    return combine(opts, PinyinMaxReadings);
}

QStringList firstLetters(const QString &text)
{
    const Segments segs = segment(text);
    // Empty text takes this branch too, as none_of holds for no segments, and gives a list with
    // one empty string.
    if (std::none_of(segs.cbegin(), segs.cend(), [](const Segment &s) { return s.hasAlternatives(); })) {
        QString best;
        for (const Segment &seg : segs) {
            if (!seg.isHan()) {
                appendWordInitials(best, QStringView(text).mid(seg.begin, seg.end - seg.begin));
                continue;
            }
            const uint16_t *r = seg.bestReadings();
            for (int k = 0; k < seg.chars(); ++k)
                best.append(initialOf(r[k] & ~T::ListEnd));
        }
        return { best };
    }

    QVarLengthArray<Options, 32> opts;
    for (const Segment &seg : segs) {
        if (!seg.isHan()) {
            QString s;
            appendWordInitials(s, QStringView(text).mid(seg.begin, seg.end - seg.begin));
            // A run without initials adds nothing to any combination. The list still cannot end up
            // empty, because this point is reached only with a Han segment present.
            if (!s.isEmpty()) {
                Options o;
                o.append(s);
                opts.append(o);
            }
            continue;
        }
        opts.append(hanOptions(seg, [](const uint16_t *r, int n) {
            QString s(n, Qt::Uninitialized);
            for (int k = 0; k < n; ++k)
                s[k] = initialOf(r[k]);
            return s;
        }));
    }
    return combine(opts, FirstLettersMaxReadings);
}

} // namespace Core
} // namespace Ytk
