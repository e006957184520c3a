#pragma once

// Reading tables generated at build time by gen-pinyin-tables.py; plain static arrays
// so that nothing is parsed or allocated when the library loads.

#include <cstdint>

namespace Ytk {
namespace Core {
namespace PinyinTables {

// One syllable with a tone: offsets into readingText.
struct Reading
{
    uint16_t plain;  // tone-less, ASCII, ü written v
    uint16_t marked; // with tone mark
    uint8_t plainLen;
    uint8_t markedLen;
    uint8_t tone; // 1-4, 0 for the neutral tone
};

// A list of reading indexes in readingLists, best first; the last one has this bit set.
constexpr uint16_t ListEnd = 0x8000;
constexpr uint16_t NoList = 0xFFFF;
constexpr char32_t DirectFirst = 0x3400; // extension A and the unified block
constexpr char32_t DirectLast = 0x9FFF;

// phrasePool[pos] holds len - 1 UTF-16 units (the text after the first character),
// then alts readings of len reading indexes each, most weighted first.
struct Phrase
{
    uint32_t pos;
    uint8_t len;
    uint8_t alts;
};

// The phrases starting with one character: phrases[start, start + count), longest first.
struct PhraseKey
{
    char16_t first;
    uint16_t count;
    uint32_t start;
};

extern const char16_t readingText[];
extern const Reading readings[];
extern const int readingCount;

extern const uint16_t readingLists[];
// Reading list offset of each character from DirectFirst to DirectLast, NoList when it has none.
extern const uint16_t directLists[DirectLast - DirectFirst + 1];
// All other characters with readings, sorted by code point.
extern const char32_t otherCodes[];
extern const uint16_t otherLists[];
extern const int otherCount;

extern const uint16_t phrasePool[];
extern const Phrase phrases[];
extern const PhraseKey phraseKeys[]; // sorted by first
extern const int phraseKeyCount;

} // namespace PinyinTables
} // namespace Core
} // namespace Ytk
