/*
 * Turns pictures into short base-83 strings and back by keeping a few low-frequency cosine
 * components of the linear-light colours. The encode functions check their sizes and share
 * encodeRows, which feeds an Encoder row by row and then calls finish once to scale, quantise and
 * write the digits. Decoding reads the digits in the order finish writes them, rebuilds the
 * component colours and sums the cosines again for each pixel. The lookup tables and the
 * SrgbEncoder are constant once built; the running sums belong to one Encoder, so separate calls
 * share no changing state.
 */
#include "blurhash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// A character's position is its digit value, so the order is part of the format: 'A' is 10, 'a' is
// 36 and '#' is 62.
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~";
// Written out because sizeof kAlphabet would also count the terminating null and give 84.
constexpr int kAlphabetSize = 83;
constexpr double kPi = 3.14159265358979323846;

// The inverse of kAlphabet, indexed by byte; -1 marks bytes that are not digits.
struct DigitTable
{
    std::array<int8_t, 256> value {};
    DigitTable()
    {
        value.fill(-1);
        for (int i = 0; i < kAlphabetSize; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
};
const DigitTable kDigits;

// Most significant digit first: "10" gives 1 * 83 + 0 = 83. The callers pass at most four
// characters, and 83^4 = 47458321 fits an int; longer text could overflow. A foreign character
// throws, which blurhashDecode turns into an empty image.
int decode83(std::string_view text)
{
    int result = 0;
    for (char c : text) {
        // Where char is signed, bytes from 128 up are negative; the cast keeps the index within 0
        // to 255.
        const int digit = kDigits.value[static_cast<unsigned char>(c)];
        if (digit < 0)
            throw std::invalid_argument("invalid character in blurhash");
        result = result * kAlphabetSize + digit;
    }
    return result;
}

// Fills from the last digit back, so small values get leading '0' characters: 83 at length 2
// becomes "10". The value must not be negative, length must not exceed the eight-byte buffer, and
// digits beyond length are dropped.
void encode83(int value, int length, std::string &out)
{
    char digits[8];
    for (int i = length - 1; i >= 0; --i) {
        digits[i] = kAlphabet[value % kAlphabetSize];
        value /= kAlphabetSize;
    }
    out.append(digits, size_t(length));
}

// Takes an int rather than a byte because the decoder passes dc >> 16, which four base-83 digits
// can push up to 724; such values become 1.
double srgbToLinear(int byte)
{
    const double v = byte / 255.0;
    if (v <= 0)
        return 0;
    if (v >= 1)
        return 1;
    if (v < 0.04045)
        return v / 12.92;
    return std::pow((v + 0.055) / 1.055, 2.4);
}

int linearToSrgb(double v)
{
    // Written as a negation so that NaN also ends here instead of reaching the conversion to int,
    // which is undefined for it.
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    if (v < 0.0031308)
        return int(v * 12.92 * 255 + 0.5);
    // Adding 0.5 before truncation rounds to the nearest level: 0.5 comes to about 187.5 + 0.5 and
    // gives 188.
    return int((1.055 * std::pow(v, 1 / 2.4) - 0.055) * 255 + 0.5);
}

// pow of a negative base with a fractional exponent is NaN, so the power is taken of the magnitude
// and the sign put back: -0.25 with exponent 0.5 gives -0.5.
double signPow(double v, double e)
{
    return std::copysign(std::pow(std::fabs(v), e), v);
}

// Linear light of every byte value, rounded once to single precision.
struct LinearTable
{
    std::array<float, 256> value {};
    LinearTable()
    {
        for (int i = 0; i < 256; ++i)
            value[size_t(i)] = float(srgbToLinear(i));
    }
};
const LinearTable kLinear;

// linearToSrgb without a pow per channel: the byte for v is the number of
// thresholds at or below v, where threshold k is the smallest double that
// linearToSrgb maps to k or more. A bucket index gives the count at the
// bucket's start; buckets are narrower than the closest two thresholds (the
// curve rises by at most 12.92 * 255 per unit), so one more comparison settles it.
class SrgbEncoder
{
public:
    SrgbEncoder()
    {
        for (int k = 1; k < 256; ++k) {
            uint64_t lo = 0;         // bits of +0.0: maps below k
            uint64_t hi = bits(1.0); // maps to 255
            // For non-negative doubles the bit patterns sort like the values, so bisecting the
            // integers visits representable doubles. lo stays below level k and hi at or above it;
            // once they are neighbours, hi is the exact threshold. This relies on linearToSrgb
            // never decreasing.
            while (hi - lo > 1) {
                const uint64_t mid = lo + (hi - lo) / 2;
                if (linearToSrgb(fromBits(mid)) >= k)
                    hi = mid;
                else
                    lo = mid;
            }
            m_threshold[size_t(k)] = fromBits(hi);
        }
        m_threshold[0] = 0;
        // A sentinel for v = 1: its count is already 255, so the lookup compares with entry 256,
        // and infinity never adds one more.
        m_threshold[256] = std::numeric_limits<double>::infinity();
        int k = 0;
        for (int b = 0; b <= kBuckets; ++b) {
            // b / kBuckets is exact: kBuckets is a power of two.
            const double start = double(b) / kBuckets;
            // Thresholds ascend, so k carries over from one bucket to the next instead of
            // restarting.
            while (k < 255 && m_threshold[size_t(k + 1)] <= start)
                ++k;
            m_bucketStart[size_t(b)] = uint8_t(k);
        }
    }

    uint8_t operator()(double v) const
    {
        // Clamped without branches; NaN counts as 0, and 1 has a bucket of its own.
        v = v > 0 ? v : 0.0;
        v = v < 1 ? v : 1.0;
        // For v = 0.00047 the bucket is 3, whose start has count 1; threshold 2 lies near
        // 0.000455, so the comparison below adds one and gives 2, as linearToSrgb does.
        const int k = m_bucketStart[size_t(v * kBuckets)];
        return uint8_t(k + (m_threshold[size_t(k + 1)] <= v));
    }

private:
    // A new value must stay a power of two above 12.92 * 255, about 3295, or a bucket could hold
    // two thresholds and one comparison would no longer do.
    static constexpr int kBuckets = 8192;
    static uint64_t bits(double d)
    {
        uint64_t u;
        // memcpy is the defined way to view a double's bits; a pointer cast would break the
        // aliasing rules.
        std::memcpy(&u, &d, sizeof u);
        return u;
    }
    static double fromBits(uint64_t u)
    {
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }

    std::array<double, 257> m_threshold {};
    std::array<uint8_t, kBuckets + 1> m_bucketStart {};
};

const SrgbEncoder &srgbEncoder()
{
    // Built on the first decode that reaches it: 255 bisections of about 62 steps each.
    // Initialization of a local static is thread-safe.
    static const SrgbEncoder encoder;
    return encoder;
}

// All components of one position lie side by side, the order in which the per-position loops read
// them. Entry (p, c) is cos(pi * p * c / n); for n = 4, p = 2, c = 1 that is cos(pi / 2), about 0.
template<typename T>
std::vector<T> cosineTable(size_t n, size_t components)
{
    std::vector<T> table(n * components);
    for (size_t p = 0; p < n; ++p)
        for (size_t c = 0; c < components; ++c)
            table[p * components + c] = p && c ? T(std::cos(kPi * double(p) * double(c) / double(n))) : T(1);
    return table;
}

// Where the red, green and blue bytes of a pixel lie.
template<size_t BytesPerPixel, size_t Red, size_t Green, size_t Blue>
struct PixelLayout
{
    static constexpr size_t bytesPerPixel = BytesPerPixel;
    static constexpr size_t red = Red;
    static constexpr size_t green = Green;
    static constexpr size_t blue = Blue;
};
using Rgb888 = PixelLayout<3, 0, 1, 2>;
// A native 0xAARRGGBB word.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
using Xrgb32 = PixelLayout<4, 1, 2, 3>;
#else
using Xrgb32 = PixelLayout<4, 2, 1, 0>;
#endif

// The encoder's per-pixel work is single precision: linear values from the
// table, products of floats. A single float running total over millions of
// pixels drifts, though, so the products are summed in short float blocks
// and the blocks in double; the result is that of exact summation to within
// the rounding of the factors themselves.
class Encoder
{
public:
    Encoder(size_t width, size_t height, size_t nx, size_t ny)
        : m_width(width)
        , m_height(height)
        , m_nx(nx)
        , m_ny(ny)
        , m_cosX(nx * width)
        , m_cosY(cosineTable<double>(height, ny))
        , m_linear(3 * width)
    {
        // One row of cosines per x component, so that a row of pixels is a dot product.
        for (size_t i = 0; i < nx; ++i)
            for (size_t x = 0; x < width; ++x)
                m_cosX[i * width + x] = x && i ? float(std::cos(kPi * double(x) * double(i) / double(width))) : 1.0f;
    }

    // Call once for each y before finish. Summing along x first gives one value per x component,
    // which is then spread over the y components, so the work per pixel grows with nx and not with
    // nx * ny.
    template<typename Layout>
    void addRow(size_t y, const uint8_t *row)
    {
        // The pixels are split into three planes so that dot3 can load neighbouring values of one
        // channel as a vector.
        const float *lin = kLinear.value.data();
        float *r = m_linear.data();
        float *g = r + m_width;
        float *b = g + m_width;
        for (size_t x = 0; x < m_width; ++x, row += Layout::bytesPerPixel) {
            r[x] = lin[row[Layout::red]];
            g[x] = lin[row[Layout::green]];
            b[x] = lin[row[Layout::blue]];
        }

        for (size_t i = 0; i < m_nx; ++i) {
            double sum[3];
            dot3(&m_cosX[i * m_width], r, g, b, m_width, sum);
            for (size_t j = 0; j < m_ny; ++j) {
                const double cy = m_cosY[y * m_ny + j];
                for (int ch = 0; ch < 3; ++ch)
                    m_factors[j][i][ch] += cy * sum[ch];
            }
        }
    }

    // Call once, after the last row: the sums are scaled in place, and a second call would scale
    // them again.
    std::string finish()
    {
        const double pixels = double(m_width) * double(m_height);
        for (size_t j = 0; j < m_ny; ++j)
            for (size_t i = 0; i < m_nx; ++i)
                for (int ch = 0; ch < 3; ++ch)
                    m_factors[j][i][ch] *= (i == 0 && j == 0 ? 1.0 : 2.0) / pixels;

        std::string hash;
        // One size digit, one maximum digit, four for the average colour and two for each other
        // component: 4 by 3 components make 28 characters.
        hash.reserve(4 + 2 * m_nx * m_ny);
        // 4 by 3 components give 3 + 2 * 9 = 21, the digit 'L'. The largest, 9 by 9, gives 80 and
        // still fits one digit.
        encode83(int((m_nx - 1) + (m_ny - 1) * 9), 1, hash);

        double maximumValue = 1;
        if (m_nx * m_ny > 1) {
            double actualMaximum = 0;
            for (size_t j = 0; j < m_ny; ++j)
                for (size_t i = 0; i < m_nx; ++i)
                    if (i || j)
                        for (int ch = 0; ch < 3; ++ch)
                            actualMaximum = std::max(actualMaximum, std::fabs(m_factors[j][i][ch]));
            // The factors are divided by the rounded maximum, the same scale the decoder
            // multiplies by. A maximum of 0.25 gives 41 and a scale of 42 / 166. A flat picture
            // gives 0 and 1 / 166, so the division never meets zero.
            const int quantised = std::clamp(int(actualMaximum * 166 - 0.5), 0, 82);
            maximumValue = (quantised + 1) / 166.0;
            encode83(quantised, 1, hash);
        } else {
            // The digit is written even with nothing to scale, because the decoder expects the
            // average colour at position 2.
            encode83(0, 1, hash);
        }

        const double *dc = m_factors[0][0];
        // Component (0, 0) has cosine 1 throughout, so it is the mean colour. Its 24 bits, at most
        // 16777215, fit four digits.
        encode83((linearToSrgb(dc[0]) << 16) + (linearToSrgb(dc[1]) << 8) + linearToSrgb(dc[2]), 4, hash);

        for (size_t j = 0; j < m_ny; ++j) {
            for (size_t i = 0; i < m_nx; ++i) {
                if (!i && !j)
                    continue;
                int q[3];
                // Maps -1 to 1 onto 0 to 18 with 9 as zero; the square root gives small values
                // finer steps. A ratio of 0.25 gives 14 and -0.25 gives 5. The clamp matters
                // because the rounded maximum can lie below the real one, which takes the ratio
                // above 1.
                for (int ch = 0; ch < 3; ++ch)
                    q[ch] = std::clamp(int(std::floor(signPow(m_factors[j][i][ch] / maximumValue, 0.5) * 9 + 9.5)), 0,
                                       18);
                // Three base-19 digits reach at most 6858, below 83 * 83 = 6889, so two characters
                // hold them.
                encode83(q[0] * 19 * 19 + q[1] * 19 + q[2], 2, hash);
            }
        }
        return hash;
    }

private:
    static void dot3(const float *c, const float *r, const float *g, const float *b, size_t n, double *sum)
    {
        // Two vectors of four partial sums per channel, eight float additions
        // per lane before the block goes to double.
        typedef float Vec __attribute__((vector_size(16)));
        constexpr size_t Block = 64;
        // The cosine rows and colour planes start at multiples of the width, which need not be
        // 16-byte aligned; memcpy loads them from any address.
        auto load = [](const float *p) {
            Vec v;
            std::memcpy(&v, p, sizeof v);
            return v;
        };
        // Converting the first lane makes the whole chain of additions double.
        auto total = [](Vec a, Vec b) { return double(a[0]) + a[1] + a[2] + a[3] + b[0] + b[1] + b[2] + b[3]; };
        double tr = 0, tg = 0, tb = 0;
        size_t x = 0;
        for (; x + Block <= n; x += Block) {
            Vec r0 = {}, r1 = {}, g0 = {}, g1 = {}, b0 = {}, b1 = {};
            for (size_t k = x; k < x + Block; k += 8) {
                const Vec c0 = load(c + k), c1 = load(c + k + 4);
                r0 += c0 * load(r + k);
                r1 += c1 * load(r + k + 4);
                g0 += c0 * load(g + k);
                g1 += c1 * load(g + k + 4);
                b0 += c0 * load(b + k);
                b1 += c1 * load(b + k + 4);
            }
            tr += total(r0, r1);
            tg += total(g0, g1);
            tb += total(b0, b1);
        }
        // The pixels left after the last full block go straight into the double totals; a width of
        // 100 leaves 36 of them.
        for (; x < n; ++x) {
            tr += c[x] * r[x];
            tg += c[x] * g[x];
            tb += c[x] * b[x];
        }
        sum[0] = tr;
        sum[1] = tg;
        sum[2] = tb;
    }

    size_t m_width;
    size_t m_height;
    size_t m_nx;
    size_t m_ny;
    std::vector<float> m_cosX;
    std::vector<double> m_cosY;
    std::vector<float> m_linear; // one row, red then green then blue
    // Indexed by y component, x component and channel. The fixed size is why encodable refuses
    // component counts above 9.
    double m_factors[9][9][3] = {};
};

// The width limit keeps width * 3 and width * 4 from wrapping, so callers test this before they
// form either product.
bool encodable(const void *image, size_t width, size_t height, int xComponents, int yComponents)
{
    return image && width && height && xComponents >= 1 && xComponents <= 9 && yComponents >= 1 && yComponents <= 9
        && width <= SIZE_MAX / 4;
}

// The layout is a template argument, so the pixel loop has its offsets at compile time. Of the
// last row just the pixels are read, not the padding up to bytesPerRow.
template<typename Layout>
std::string encodeRows(const uint8_t *image, size_t width, size_t height, size_t bytesPerRow, int xComponents,
                       int yComponents)
{
    Encoder encoder(width, height, size_t(xComponents), size_t(yComponents));
    for (size_t y = 0; y < height; ++y)
        encoder.addRow<Layout>(y, image + y * bytesPerRow);
    return encoder.finish();
}

} // namespace

std::string blurhashEncode(const uint8_t *image, size_t width, size_t height, int xComponents, int yComponents)
{
    if (width > SIZE_MAX / 3)
        return {};
    return blurhashEncode(image, width, height, width * 3, xComponents, yComponents);
}

std::string blurhashEncode(const uint8_t *image, size_t width, size_t height, size_t bytesPerRow,
                           int xComponents, int yComponents)
{
    if (!encodable(image, width, height, xComponents, yComponents) || bytesPerRow < width * 3)
        return {};
    return encodeRows<Rgb888>(image, width, height, bytesPerRow, xComponents, yComponents);
}

std::string blurhashEncodeXrgb32(const uint32_t *image, size_t width, size_t height, size_t wordsPerRow,
                                 int xComponents, int yComponents)
{
    // The last condition keeps wordsPerRow * 4 from wrapping when the stride is turned into bytes.
    if (!encodable(image, width, height, xComponents, yComponents) || wordsPerRow < width
        || wordsPerRow > SIZE_MAX / 4)
        return {};
    return encodeRows<Xrgb32>(reinterpret_cast<const uint8_t *>(image), width, height, wordsPerRow * 4, xComponents,
                              yComponents);
}

BlurhashImage blurhashDecode(std::string_view blurhash, size_t width, size_t height, size_t bytesPerPixel)
{
    if (blurhash.size() < 10 || bytesPerPixel < 3)
        return {};
    // Dividing the limit avoids products that could wrap, and width * height is formed after it is
    // known to fit. 4096 by 4096 at 4 bytes is exactly the limit and passes; 5 bytes is refused.
    // Zero sides skip the test, which would divide by them.
    if (width && height
        && (height > blurhashMaxDecodeBytes / width || bytesPerPixel > blurhashMaxDecodeBytes / (width * height)))
        return {};

    // Decoded in double: single-precision sums land on the other side of a
    // byte boundary now and then, and the picture would differ by a level.
    size_t nx = 0;
    size_t ny = 0;
    std::vector<std::array<double, 3>> colors;
    try {
        const int sizeFlag = decode83(blurhash.substr(0, 1));
        ny = size_t(sizeFlag / 9 + 1);
        nx = size_t(sizeFlag % 9 + 1);
        // Checked before the remaining digits are read, so the substrings below are whole and
        // colors gets exactly nx * ny entries.
        if (blurhash.size() != 4 + 2 * nx * ny)
            return {};

        const double maximumValue = (decode83(blurhash.substr(1, 1)) + 1) / 166.0;
        const int dc = decode83(blurhash.substr(2, 4));
        colors.push_back({ srgbToLinear(dc >> 16), srgbToLinear((dc >> 8) & 255), srgbToLinear(dc & 255) });
        for (size_t pos = 6; pos < blurhash.size(); pos += 2) {
            const int v = decode83(blurhash.substr(pos, 2));
            // Undoes the encoder's quantising by squaring with the sign kept. For v = 5230 the
            // digits are 14, 9 and 5, giving (5 / 9)^2, 0 and -(4 / 9)^2 times the maximum.
            colors.push_back({ signPow((v / 361 - 9) / 9.0, 2) * maximumValue,
                               signPow(((v / 19) % 19 - 9) / 9.0, 2) * maximumValue,
                               signPow((v % 19 - 9) / 9.0, 2) * maximumValue });
        }
    } catch (const std::invalid_argument &) {
        return {};
    }

    BlurhashImage result;
    result.width = width;
    result.height = height;
    // No pixels to draw: no cosine tables either, however long the other side.
    if (!width || !height)
        return result;
    // The fill supplies the bytes after blue, since the loop below writes just the first three of
    // a pixel.
    result.pixels.assign(width * height * bytesPerPixel, 255);

    const std::vector<double> cosX = cosineTable<double>(width, nx);
    const std::vector<double> cosY = cosineTable<double>(height, ny);
    const SrgbEncoder &toSrgb = srgbEncoder();
    // Indexed by x component, which % 9 + 1 keeps at 9 or less.
    std::array<double, 3> rowColors[9];
    uint8_t *out = result.pixels.data();
    for (size_t y = 0; y < height; ++y) {
        // The y cosines are the same along a row, so they are summed once here, leaving nx
        // products per channel for each pixel.
        for (size_t i = 0; i < nx; ++i) {
            rowColors[i] = { 0, 0, 0 };
            for (size_t j = 0; j < ny; ++j) {
                const double cy = cosY[y * ny + j];
                const auto &c = colors[i + j * nx];
                for (int ch = 0; ch < 3; ++ch)
                    rowColors[i][size_t(ch)] += c[size_t(ch)] * cy;
            }
        }
        for (size_t x = 0; x < width; ++x, out += bytesPerPixel) {
            const double *cx = &cosX[x * nx];
            double r = 0, g = 0, b = 0;
            for (size_t i = 0; i < nx; ++i) {
                r += rowColors[i][0] * cx[i];
                g += rowColors[i][1] * cx[i];
                b += rowColors[i][2] * cx[i];
            }
            // The cosine sums can overshoot 0 to 1; the encoder object clamps them before
            // rounding.
            out[0] = toSrgb(r);
            out[1] = toSrgb(g);
            out[2] = toSrgb(b);
        }
    }
    return result;
}
