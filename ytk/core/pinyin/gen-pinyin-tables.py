#!/usr/bin/python3
"""Turns the phrase dictionary and the Han reading database into static C++ tables.

Usage: gen-pinyin-tables.py PHRASE_DICT_YAML UNIHAN_READINGS OUTPUT_CPP

PHRASE_DICT_YAML is a weighted phrase dictionary (text <TAB> syllables <TAB> weight),
UNIHAN_READINGS is Unihan_Readings.txt, plain, .bz2 or inside Unihan.zip.
Only the standard library is used, so any python3 of the build machine works.
"""

import bz2
import io
import itertools
import os
import sys
import unicodedata
import zipfile

# A character reading rarer than this share of its most frequent reading is noise
# for search (的 di, 和 huo), so it is not offered as an alternative.
CHAR_ALT_MIN_SHARE = 0.01
CHAR_MAX_READINGS = 4
# Likewise for the other readings of one phrase (朝阳 chao/zhao both stay).
PHRASE_ALT_MIN_SHARE = 0.05
PHRASE_MAX_READINGS = 3

TONE_MARKS = {'\u0304': 1, '\u0301': 2, '\u030c': 3, '\u0300': 4}
LIST_END = 0x8000


def fail(msg):
    sys.stderr.write('gen-pinyin-tables: %s\n' % msg)
    sys.exit(1)


def open_unihan(path):
    if path.endswith('.zip'):
        with zipfile.ZipFile(path) as z:
            return io.StringIO(z.read('Unihan_Readings.txt').decode('utf-8'))
    if path.endswith('.bz2'):
        return io.TextIOWrapper(bz2.open(path, 'rb'), encoding='utf-8')
    return open(path, encoding='utf-8')


def split_reading(marked):
    """'lüè' -> ('lve', 4); neutral or unknown tone is 0."""
    tone = 0
    plain = []
    for ch in unicodedata.normalize('NFD', marked.strip().lower()):
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif ch == '\u0308':  # diaeresis: ü
            if plain and plain[-1] == 'u':
                plain[-1] = 'v'
        elif ch == '\u0302':  # circumflex: ê, written e
            pass
        elif 'a' <= ch <= 'z':
            plain.append(ch)
        else:
            return None, 0
    if not plain:
        return None, 0
    return ''.join(plain), tone


def normalise_plain(syl):
    # the dictionary writes lüe/nüe as lue/nue; tone-less output writes ü as v throughout
    if syl in ('lue', 'nue'):
        return syl[0] + 've'
    return syl


def parse_unihan(path):
    """code point -> dict(source -> [marked readings, best first])"""
    data = {}
    with open_unihan(path) as f:
        for line in f:
            if not line.startswith('U+'):
                continue
            parts = line.rstrip('\n').split('\t')
            if len(parts) < 3:
                continue
            field = parts[1]
            if field not in ('kMandarin', 'kHanyuPinlu', 'kXHC1983', 'kHanyuPinyin'):
                continue
            cp = int(parts[0][2:], 16)
            values = []
            if field == 'kMandarin':
                values = parts[2].split()
            elif field == 'kHanyuPinlu':
                # "lè(283) yuè(54)": order by frequency
                pairs = []
                for v in parts[2].split():
                    r, _, n = v.partition('(')
                    pairs.append((-int(n.rstrip(')') or 0), r))
                values = [r for _, r in sorted(pairs)]
            else:
                # "0683.040:lè 1430.060:yuè" or "21280.160:yuè,lè"
                for v in parts[2].split():
                    values.extend(v.partition(':')[2].split(','))
            values = [unicodedata.normalize('NFC', v) for v in values if v]
            data.setdefault(cp, {})[field] = values
    return data


def parse_dict(path):
    rows = []
    body = False
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line == '...':
                body = True
                continue
            if not body or not line or line.startswith('#'):
                continue
            parts = line.split('\t')
            if len(parts) < 2:
                continue
            try:
                weight = int(parts[2]) if len(parts) > 2 and parts[2] else 0
            except ValueError:
                weight = 0
            syls = [normalise_plain(s) for s in parts[1].split()]
            if len(syls) != len(parts[0]) or not all(s.isalpha() and s.isascii() for s in syls):
                continue
            rows.append((parts[0], syls, weight))
    return rows


class Readings:
    """Interns readings; index -> (plain, marked, tone)."""

    def __init__(self):
        self.index = {}
        self.items = []

    def get(self, plain, marked, tone):
        key = (plain, marked, tone)
        if key not in self.index:
            self.index[key] = len(self.items)
            self.items.append(key)
        return self.index[key]


def main():
    if len(sys.argv) != 4:
        fail('usage: gen-pinyin-tables.py PHRASE_DICT UNIHAN_READINGS OUTPUT')
    dict_path, unihan_path, out_path = sys.argv[1:]
    unihan = parse_unihan(unihan_path)
    rows = parse_dict(dict_path)
    if not unihan or not rows:
        fail('no readings found in %s or %s' % (dict_path, unihan_path))

    readings = Readings()

    def toned_candidates(cp):
        """All marked readings of a character from the database, preferred first."""
        src = unihan.get(cp, {})
        out = []
        # the spoken-corpus field notes neutral tones of compounds (李 li, 辑 ji), so the
        # standard reading comes first
        for field in ('kMandarin', 'kXHC1983', 'kHanyuPinlu', 'kHanyuPinyin'):
            for r in src.get(field, []):
                if r not in out:
                    out.append(r)
        return out

    def reading_for(cp, plain):
        """The reading index of a tone-less dictionary syllable for this character."""
        for marked in toned_candidates(cp):
            p, tone = split_reading(marked)
            if p == plain:
                return readings.get(plain, marked, tone)
        return readings.get(plain, plain.replace('v', 'ü'), 0)

    # Characters: the dictionary's frequencies first, the database for the rest.
    char_weights = {}
    for text, syls, weight in rows:
        if len(text) == 1:
            char_weights.setdefault(ord(text), {})
            w = char_weights[ord(text)]
            w[syls[0]] = max(w.get(syls[0], 0), weight)

    char_readings = {}
    for cp, w in char_weights.items():
        ordered = sorted(w.items(), key=lambda kv: (-kv[1], kv[0]))
        top = ordered[0][1]
        keep = [s for s, n in ordered if s == ordered[0][0] or n >= top * CHAR_ALT_MIN_SHARE and n > 0]
        char_readings[cp] = [reading_for(cp, s) for s in keep[:CHAR_MAX_READINGS]]

    for cp, src in unihan.items():
        if cp in char_readings:
            continue
        marked = []
        for field in ('kMandarin', 'kXHC1983', 'kHanyuPinlu'):
            for r in src.get(field, []):
                if r not in marked:
                    marked.append(r)
        if not marked:
            marked = src.get('kHanyuPinyin', [])
        idx = []
        for m in marked:
            p, tone = split_reading(m)
            if p is None:
                continue
            i = readings.get(p, m, tone)
            if i not in idx:
                idx.append(i)
        if idx:
            char_readings[cp] = idx[:CHAR_MAX_READINGS]

    # Compatibility ideographs read like the ideograph they stand for.
    for first, last in ((0xF900, 0xFAFF), (0x2F800, 0x2FA1F)):
        for cp in range(first, last + 1):
            if cp in char_readings:
                continue
            canon = unicodedata.normalize('NFC', chr(cp))
            if len(canon) == 1 and ord(canon) in char_readings:
                char_readings[cp] = char_readings[ord(canon)]

    # Phrases: text -> readings (tuples of reading indexes), most weighted first.
    phrase_weights = {}
    for text, syls, weight in rows:
        if len(text) < 2:
            continue
        if any(ord(c) not in char_readings for c in text):
            continue
        key = tuple(reading_for(ord(c), s) for c, s in zip(text, syls))
        w = phrase_weights.setdefault(text, {})
        w[key] = max(w.get(key, 0), weight)
    phrases = {}
    for text, w in phrase_weights.items():
        ordered = sorted(w.items(), key=lambda kv: -kv[1])
        top = ordered[0][1]
        keep = [k for k, n in ordered if k == ordered[0][0] or n >= top * PHRASE_ALT_MIN_SHARE]
        phrases[text] = keep[:PHRASE_MAX_READINGS]

    # Keep a phrase only when the shorter phrases and the characters' own readings would
    # read it differently or more ambiguously: that drops most of the dictionary and leaves
    # every dictionary word read exactly as the full dictionary reads it on its own.
    kept = {}
    by_first = {}

    def segment(text):
        segs = []
        i = 0
        while i < len(text):
            match = None
            for cand in by_first.get(text[i], []):
                if text.startswith(cand, i) and (match is None or len(cand) > len(match)):
                    match = cand
            if match:
                segs.append(kept[match])
                i += len(match)
            else:
                segs.append([(r,) for r in char_readings[ord(text[i])]])
                i += 1
        return segs

    for text in sorted(phrases, key=lambda t: (len(t), t)):
        opts = phrases[text]
        segs = segment(text)
        alone = len(opts) == 1 and all(len(s) == 1 for s in segs) \
            and tuple(itertools.chain.from_iterable(s[0] for s in segs)) == opts[0]
        if not alone:
            kept[text] = opts
            by_first.setdefault(text[0], []).append(text)

    write(out_path, readings, char_readings, kept, len(phrases))


def cxx_u16(units):
    return ', '.join('0x%x' % u for u in units)


def write(out_path, readings, char_readings, phrases, phrase_total):
    if len(readings.items) >= LIST_END:
        fail('too many distinct readings')
    # reading text pool
    pool = []
    reading_rows = []
    for plain, marked, tone in readings.items:
        p0 = len(pool)
        pool.extend(ord(c) for c in plain)
        m0 = len(pool)
        pool.extend(ord(c) for c in marked)
        reading_rows.append((p0, len(plain), m0, len(marked), tone))
    if len(pool) > 0xFFFF:
        fail('reading text too long')

    # character reading lists, shared between characters with the same readings
    lists = []
    list_at = {}

    def list_offset(idx):
        key = tuple(idx)
        if key not in list_at:
            list_at[key] = len(lists)
            lists.extend(idx[:-1])
            lists.append(idx[-1] | LIST_END)
        return list_at[key]

    UNI_FIRST, UNI_LAST = 0x3400, 0x9FFF
    unified = [0xFFFF] * (UNI_LAST - UNI_FIRST + 1)
    others = []
    for cp in sorted(char_readings):
        off = list_offset(char_readings[cp])
        if UNI_FIRST <= cp <= UNI_LAST:
            unified[cp - UNI_FIRST] = off
        else:
            others.append((cp, off))
    if len(lists) >= 0xFFFF:
        fail('too many reading lists')

    # phrases grouped by first character, longest first so the first hit is the longest match
    groups = {}
    for text, opts in phrases.items():
        groups.setdefault(text[0], []).append((text, opts))
    phrase_pool = []
    phrase_rows = []
    keys = []
    for first in sorted(groups, key=ord):
        items = sorted(groups[first], key=lambda t: (-len(t[0]), t[0]))
        keys.append((ord(first), len(phrase_rows), len(items)))
        for text, opts in items:
            pos = len(phrase_pool)
            phrase_pool.extend(ord(c) for c in text[1:])
            for o in opts:
                phrase_pool.extend(o)
            phrase_rows.append((pos, len(text), len(opts)))

    size = (len(pool) * 2 + len(reading_rows) * 8 + len(lists) * 2 + len(unified) * 2
            + len(others) * 6 + len(phrase_pool) * 2 + len(phrase_rows) * 8 + len(keys) * 8)

    out = io.StringIO()
    w = out.write
    w('// Generated by gen-pinyin-tables.py; do not edit.\n')
    w('// %d readings, %d characters (%d outside the direct table), %d of %d phrases, %d bytes.\n'
      % (len(reading_rows), len(char_readings), len(others), len(phrase_rows), phrase_total, size))
    w('#include "pinyintables.h"\n\nnamespace Ytk {\nnamespace Core {\nnamespace PinyinTables {\n\n')
    w('const char16_t readingText[] = {\n%s\n};\n\n' % wrap(cxx_u16(pool)))
    w('const Reading readings[] = {\n')
    for p0, pl, m0, ml, tone in reading_rows:
        w('    {%d, %d, %d, %d, %d},\n' % (p0, m0, pl, ml, tone))
    w('};\nconst int readingCount = %d;\n\n' % len(reading_rows))
    w('const uint16_t readingLists[] = {\n%s\n};\n\n' % wrap(cxx_u16(lists)))
    w('const uint16_t directLists[%d] = {\n%s\n};\n\n' % (len(unified), wrap(cxx_u16(unified))))
    w('const char32_t otherCodes[] = {\n%s\n};\n' % wrap(cxx_u16(cp for cp, _ in others)))
    w('const uint16_t otherLists[] = {\n%s\n};\n' % wrap(cxx_u16(off for _, off in others)))
    w('const int otherCount = %d;\n\n' % len(others))
    w('const uint16_t phrasePool[] = {\n%s\n};\n\n' % wrap(cxx_u16(phrase_pool)))
    w('const Phrase phrases[] = {\n')
    for pos, length, alts in phrase_rows:
        w('    {%d, %d, %d},\n' % (pos, length, alts))
    w('};\n\nconst PhraseKey phraseKeys[] = {\n')
    for first, start, count in keys:
        w('    {0x%x, %d, %d},\n' % (first, count, start))
    w('};\nconst int phraseKeyCount = %d;\n\n' % len(keys))
    w('} // namespace PinyinTables\n} // namespace Core\n} // namespace Ytk\n')

    with open(out_path + '.tmp', 'w', encoding='utf-8') as f:
        f.write(out.getvalue())
    os.replace(out_path + '.tmp', out_path)
    sys.stdout.write('pinyin tables: %d bytes: %d readings (%d), reading lists (%d), %d characters '
                     '(direct %d, others %d), %d phrases (%d)\n'
                     % (size, len(reading_rows), len(pool) * 2 + len(reading_rows) * 8, len(lists) * 2,
                        len(char_readings), len(unified) * 2, len(others) * 6, len(phrase_rows),
                        len(phrase_pool) * 2 + len(phrase_rows) * 8 + len(keys) * 8))


def wrap(s, width=100):
    out = []
    line = '   '
    for tok in s.split(' '):
        if len(line) + len(tok) + 1 > width:
            out.append(line)
            line = '   '
        line += ' ' + tok
    out.append(line)
    return '\n'.join(out)


if __name__ == '__main__':
    main()
