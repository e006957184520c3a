#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A decoded placeholder: rows top to bottom, pixels left to right, each pixel
// red, green, blue and then 255 for every further byte of a pixel.
struct BlurhashImage
{
    size_t width = 0;
    size_t height = 0;
    std::vector<uint8_t> pixels;
};

// Hash of rows of exactly width * 3 bytes (red, green, blue); empty when it
// cannot encode (no pixels, a zero side, component counts outside 1 to 9).
std::string blurhashEncode(const uint8_t *image, size_t width, size_t height, int xComponents, int yComponents);
// The same for rows that start bytesPerRow bytes apart (bytesPerRow >= width * 3),
// so aligned image stores need no packing copy.
std::string blurhashEncode(const uint8_t *image, size_t width, size_t height, size_t bytesPerRow,
                           int xComponents, int yComponents);

// The same for native 32-bit words 0xffRRGGBB (the top byte is ignored), rows
// wordsPerRow words apart: what a 32-bit RGB image store holds, read in place.
std::string blurhashEncodeXrgb32(const uint32_t *image, size_t width, size_t height, size_t wordsPerRow,
                                 int xComponents, int yComponents);

// Pixels of a hash at the given size; the empty image for a hash that is too
// short, of the wrong length or with a character outside the alphabet, and for
// a size beyond blurhashMaxDecodeBytes. Never throws.
BlurhashImage blurhashDecode(std::string_view blurhash, size_t width, size_t height, size_t bytesPerPixel = 3);

// Largest pixel buffer the decoder allocates.
constexpr size_t blurhashMaxDecodeBytes = size_t(64) * 1024 * 1024;
