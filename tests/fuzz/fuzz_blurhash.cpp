// The blurhash decoder on any bytes at small and refused sizes. A separate,
// plainer reading of the hash layout says which hashes it must accept.

#include "blurhash.h"
#include "fuzzing.h"

#include <cstring>

namespace {

const char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~";

bool wellFormed(std::string_view hash)
{
    if (hash.size() < 10)
        return false;
    for (char c : hash) {
        if (c == '\0' || !std::strchr(Alphabet, c))
            return false;
    }
    const size_t flag = size_t(std::strchr(Alphabet, hash[0]) - Alphabet);
    return hash.size() == 4 + 2 * (flag % 9 + 1) * (flag / 9 + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzzing::Reader in(data, size);
    const uint8_t w = in.byte();
    const uint8_t h = in.byte();
    const size_t bytesPerPixel = in.byte() % 6;
    // Small pictures, or powers of two up to 2^31 a side to meet the size cap.
    const size_t width = w & 0x80 ? size_t(1) << (w & 31) : w % 65;
    const size_t height = h & 0x80 ? size_t(1) << (h & 31) : h % 65;
    const bool overCap = width && height
        && (height > blurhashMaxDecodeBytes / width || bytesPerPixel > blurhashMaxDecodeBytes / (width * height));
    // A large picture that is allowed costs its size, not anything of the hash.
    if (!overCap && width * height > 65536)
        return 0;

    const std::string_view hash(reinterpret_cast<const char *>(in.rest()), in.restSize());
    const BlurhashImage image = blurhashDecode(hash, width, height, bytesPerPixel);

    const bool accepted = wellFormed(hash) && bytesPerPixel >= 3 && !overCap;
    if (!accepted) {
        FUZZ_CHECK(image.width == 0 && image.height == 0 && image.pixels.empty());
        return 0;
    }
    FUZZ_CHECK(image.width == width && image.height == height);
    FUZZ_CHECK(image.pixels.size() == width * height * bytesPerPixel);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (i % bytesPerPixel >= 3)
            FUZZ_CHECK(image.pixels[i] == 255);
    }
    return 0;
}
