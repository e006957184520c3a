// Transliteration and initials of arbitrary UTF-16, lone surrogates included.

#include "fuzzing.h"
#include "ypinyin.h"

#include <QSet>

using namespace Ytk::Core;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Two bytes make one code unit and an odd last byte is dropped: 5 bytes give 2 units.
    const QString text = Fuzzing::utf16(data, size);
    for (ToneStyle style : { TS_NoneTone, TS_Tone, TS_ToneNum }) {
        bool ok = true;
        const QStringList readings = pinyin(text, style, &ok);
        // Empty text, from an input of 0 or 1 bytes, must still give one reading.
        FUZZ_CHECK(!readings.isEmpty() && readings.size() <= PinyinMaxReadings);
        // Without a Han character the text passes unchanged.
        if (!ok)
            FUZZ_CHECK(readings == QStringList(text));
    }
    const QStringList initials = firstLetters(text);
    FUZZ_CHECK(!initials.isEmpty() && initials.size() <= FirstLettersMaxReadings);
    // A set as large as the list means that no string of initials occurs twice.
    FUZZ_CHECK(QSet<QString>(initials.begin(), initials.end()).size() == initials.size());
    return 0;
}
