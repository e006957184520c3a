#pragma once

#include <QString>
#include <QStringList>

namespace Ytk {
namespace Core {

enum ToneStyle {
    TS_NoneTone = 0, // "yinyue"; ü is written v ("lv", "nve") as search input expects
    TS_Tone = 1,     // "yīnyuè", "lǜ"
    TS_ToneNum = 2,  // "yin1yue4", "lv4"; the neutral tone has no digit
};

// Han characters of text written as pinyin (lower case, syllables without separators);
// everything else passes unchanged: "QQ音乐" gives "QQyinyue".
// A word of the phrase dictionary is read as a whole (the longest one first: "银行"
// is "yinhang"), any other character by its most frequent reading.
// The first element is the best reading of the whole text; further elements, if any,
// are other readings of polyphonic characters or phrases, those that differ in one
// place first, at most PinyinMaxReadings strings in all. *ok (when given) is set to
// whether at least one Han character was converted.
QStringList pinyin(const QString &text, ToneStyle ts = TS_Tone, bool *ok = nullptr);

// The first letters of the words of text: one string per reading, the best
// reading first, then those of other readings of polyphonic characters, without
// duplicates. Each Han character contributes the first letter of its reading
// (lower case). Every other run of letters is split into words at anything that
// is not a letter or digit and where a lower-case letter is followed by an upper-case
// one; each word contributes its first letter as written ("Visual Studio Code" gives
// "VSC", "WeChat" "WC", "QQ音乐" "Qyy"). Digits are kept whole ("360安全浏览器"
// gives "360aqllq"); punctuation, spaces and symbols contribute nothing.
// At most FirstLettersMaxReadings strings; never an empty list.
QStringList firstLetters(const QString &text);

constexpr int FirstLettersMaxReadings = 16;
constexpr int PinyinMaxReadings = 16;

} // namespace Core
} // namespace Ytk
