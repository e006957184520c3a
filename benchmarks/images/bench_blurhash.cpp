/*
 * Times a BlurHash codec, Appearance::blurhashOfImage for encoding and blurhashDecode for
 * decoding, against slower implementations written here. Both local encoders reduce an image to
 * cosine factors and pass them to the same hashOfFactors, so they differ in how the factors are
 * summed and not in how the hash is written. The local decode reverses that format and serves as
 * the decoding yardstick. One synthetic picture, built before the tests run, feeds the encoders.
 * Some tests use Qt's own benchmark loop, while ratios() takes best-of-several times and prints
 * them side by side.
 */
#include "appearance.h"
#include "blurhash.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <random>

// The straightforward form of the published algorithm, as its reference code
// has it: one cosine per pixel and component, the colour conversion inside the
// loop, and one single-precision running total per component.
namespace straightforward {

const char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~";

// Expects 0 to 255. Values up to 10 take the linear branch, since 10/255 is about 0.039, and 11
// upwards take the power curve.
float sRGBToLinear(int value)
{
    const float v = float(value) / 255;
    if (v <= 0.04045f)
        return v / 12.92f;
    return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

int linearTosRGB(float value)
{
    // Sums of cosine terms can overshoot, so the input is clamped first. Adding 0.5 before the
    // cast rounds to nearest: 1.0 becomes 255.5 and is cut to 255.
    const float v = std::max(0.0f, std::min(1.0f, value));
    if (v <= 0.0031308f)
        return int(v * 12.92f * 255 + 0.5f);
    return int((1.055f * std::pow(v, 1 / 2.4f) - 0.055f) * 255 + 0.5f);
}

// Raises the magnitude and restores the sign afterwards, because pow of a negative base with a
// fractional exponent is NaN. For example, -0.25 with exponent 0.5 gives -0.5.
float signPow(float v, float e)
{
    return std::copysign(std::pow(std::fabs(v), e), v);
}

// Appends value in base 83, most significant digit first and zero-padded to length. The digits are
// filled from the right, so 83 with length 2 gives "10". A value of 83^length or more would lose
// its high digits.
void digits(int value, int length, std::string &out)
{
    std::string d(size_t(length), '0');
    for (int k = length - 1; k >= 0; --k, value /= 83)
        d[size_t(k)] = Alphabet[value % 83];
    out += d;
}

// factors: nx * ny colours, row of components by row, each as r, g, b.
std::string hashOfFactors(const std::vector<float> &factors, int nx, int ny)
{
    std::string hash;
    // Both counts share one digit: 4 by 3 gives 3 + 2 * 9 = 21, which is 'L'. Counts of 1 to 9
    // fit, as the largest result is 80.
    digits((nx - 1) + (ny - 1) * 9, 1, hash);
    float maximum = 1;
    if (nx * ny > 1) {
        float actual = 0;
        // Starts at 3 to skip the first colour, the average, which is stored separately at full
        // 8-bit precision.
        for (size_t k = 3; k < factors.size(); ++k)
            actual = std::max(actual, std::fabs(factors[k]));
        // The largest magnitude is stored in steps of 1/166. An actual of 0.1 gives floor(16.6 -
        // 0.5) = 16, and the factors are then divided by 17/166. Dividing by this rounded value,
        // not by actual, matches what decode multiplies by.
        const int q = int(std::max(0.0f, std::min(82.0f, std::floor(actual * 166 - 0.5f))));
        maximum = float(q + 1) / 166;
        digits(q, 1, hash);
    } else {
        // With a single component there is nothing to scale, but the digit is still written so
        // that the average colour stays at offset 2.
        digits(0, 1, hash);
    }
    digits((linearTosRGB(factors[0]) << 16) + (linearTosRGB(factors[1]) << 8) + linearTosRGB(factors[2]), 4, hash);
    for (size_t k = 3; k < factors.size(); k += 3) {
        // Each channel becomes 0 to 18 with 9 meaning zero; the square root gives small factors
        // finer steps. A ratio of 1 gives floor(18.5) = 18 and -1 gives 0. The largest packed
        // value, 18 * 361 + 18 * 19 + 18 = 6858, fits two base-83 digits (6889 values).
        int q[3];
        for (int c = 0; c < 3; ++c)
            q[c] = int(std::max(0.0f, std::min(18.0f, std::floor(signPow(factors[k + size_t(c)] / maximum, 0.5f) * 9 + 9.5f))));
        digits(q[0] * 361 + q[1] * 19 + q[2], 2, hash);
    }
    return hash;
}

// Expects tightly packed 3-byte r, g, b pixels; bytesPerRow may exceed width * 3 when rows are
// padded. The whole image is walked again for each of the nx * ny components, which is where the
// time goes.
std::string encode(const uint8_t *rgb, int width, int height, size_t bytesPerRow, int nx, int ny)
{
    std::vector<float> factors;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            float r = 0, g = 0, b = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const float basis = std::cos(float(M_PI * i * x / width)) * std::cos(float(M_PI * j * y / height));
                    const uint8_t *p = rgb + size_t(y) * bytesPerRow + size_t(x) * 3;
                    r += basis * sRGBToLinear(p[0]);
                    g += basis * sRGBToLinear(p[1]);
                    b += basis * sRGBToLinear(p[2]);
                }
            }
            // The constant component is a plain mean. The others are doubled, because a squared
            // cosine averages one half over the image.
            const float scale = float(i || j ? 2 : 1) / float(width * height);
            factors.insert(factors.end(), {r * scale, g * scale, b * scale});
        }
    }
    return hashOfFactors(factors, nx, ny);
}

// Reads length digits, most significant first, and so reverses digits(). Each character must occur
// in Alphabet, and the range must lie inside s.
int decode83(const std::string &s, size_t from, size_t length)
{
    int v = 0;
    for (size_t k = from; k < from + length; ++k)
        v = v * 83 + int(std::strchr(Alphabet, s[k]) - Alphabet);
    return v;
}

// Rebuilds a width by height picture, 3 bytes per pixel without row padding. The hash must hold as
// many colours as its first digit announces, because the pixel loop indexes colors by those
// counts.
std::vector<uint8_t> decode(const std::string &hash, int width, int height)
{
    const int flag = decode83(hash, 0, 1);
    const int ny = flag / 9 + 1, nx = flag % 9 + 1;
    const float maximum = float(decode83(hash, 1, 1) + 1) / 166;
    std::vector<std::array<float, 3>> colors;
    const int dc = decode83(hash, 2, 4);
    colors.push_back({sRGBToLinear(dc >> 16), sRGBToLinear((dc >> 8) & 255), sRGBToLinear(dc & 255)});
    // Offsets 0 to 5 hold the size digit, the maximum and the four-digit average; from there on,
    // each pair of digits is one colour.
    for (size_t pos = 6; pos < hash.size(); pos += 2) {
        const int v = decode83(hash, pos, 2);
        // Undoes the packing: subtracting 9 recentres the value, and squaring with the sign kept
        // reverses the square root. A stored 18 yields maximum, 9 yields 0 and 0 yields -maximum.
        colors.push_back({signPow(float(v / 361 - 9) / 9, 2) * maximum, signPow(float((v / 19) % 19 - 9) / 9, 2) * maximum,
                          signPow(float(v % 19 - 9) / 9, 2) * maximum});
    }
    std::vector<uint8_t> pixels(size_t(width * height * 3));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0;
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    const float basis = std::cos(float(M_PI * x * i / width)) * std::cos(float(M_PI * y * j / height));
                    const auto &c = colors[size_t(i + j * nx)];
                    r += c[0] * basis;
                    g += c[1] * basis;
                    b += c[2] * basis;
                }
            }
            uint8_t *p = &pixels[size_t((y * width + x) * 3)];
            p[0] = uint8_t(linearTosRGB(r));
            p[1] = uint8_t(linearTosRGB(g));
            p[2] = uint8_t(linearTosRGB(b));
        }
    }
    return pixels;
}

// Takes the image by value so that the in-place conversion leaves the caller's picture alone. The
// conversion cost is part of what gets timed. QImage aligns scan lines to 4 bytes, hence
// bytesPerLine rather than width * 3.
QString blurhashOfImage(QImage image)
{
    image.convertTo(QImage::Format_RGB888);
    return QString::fromStdString(encode(image.constBits(), image.width(), image.height(), size_t(image.bytesPerLine()), 4, 3));
}

} // namespace straightforward

// What a careful programmer writes without tuning for the machine: one pass over
// the 32-bit pixels as they come, a table for the colour conversion, the
// cosines in two tables (the basis is separable), per-row sums folded into
// double totals.
namespace onepass {

QString blurhashOfImage(const QImage &source, int nx = 4, int ny = 3)
{
    // Both accepted formats hold a pixel as one QRgb, so they are read without a copy and alpha is
    // ignored. Other formats are converted first.
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    float linear[256];
    for (int v = 0; v < 256; ++v)
        linear[v] = straightforward::sRGBToLinear(v);
    // The nx cosines of one column lie next to each other, so the inner loop reads a short
    // contiguous run per pixel.
    std::vector<float> cosX(size_t(width) * size_t(nx));
    for (int x = 0; x < width; ++x) {
        for (int i = 0; i < nx; ++i)
            cosX[size_t(x) * size_t(nx) + size_t(i)] = std::cos(float(M_PI * i * x / width));
    }
    std::vector<double> totals(size_t(nx * ny * 3), 0.0);
    std::vector<float> row(size_t(nx * 3));
    for (int y = 0; y < height; ++y) {
        // The row sums must restart at zero, since each row is weighted by its own vertical cosine
        // below.
        std::fill(row.begin(), row.end(), 0.0f);
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const float r = linear[qRed(line[x])], g = linear[qGreen(line[x])], b = linear[qBlue(line[x])];
            const float *c = &cosX[size_t(x) * size_t(nx)];
            for (int i = 0; i < nx; ++i) {
                row[size_t(i * 3)] += c[i] * r;
                row[size_t(i * 3 + 1)] += c[i] * g;
                row[size_t(i * 3 + 2)] += c[i] * b;
            }
        }
        // The vertical cosine is constant along a row, so it is applied once to the finished sums
        // instead of to each pixel. Here that means 3 * 12 additions per row.
        for (int j = 0; j < ny; ++j) {
            const double cy = std::cos(M_PI * j * y / height);
            for (int k = 0; k < nx * 3; ++k)
                totals[size_t(j * nx * 3 + k)] += cy * row[size_t(k)];
        }
    }
    std::vector<float> factors(totals.size());
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const double scale = double(i || j ? 2 : 1) / (double(width) * height);
            for (int c = 0; c < 3; ++c) {
                // Same order as hashOfFactors expects: components row by row, three channels each.
                const size_t k = size_t((j * nx + i) * 3 + c);
                factors[k] = float(totals[k] * scale);
            }
        }
    }
    return QString::fromStdString(straightforward::hashOfFactors(factors, nx, ny));
}

} // namespace onepass

namespace {

// A wallpaper-like picture as the image reader hands it over (32-bit RGB).
QImage wallpaper(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed yields the same picture on each run, so times and hashes can be compared
    // between runs.
    std::mt19937 rng(42);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Noise from -8 to 8, added equally to the three channels, keeps the gradients from
            // being perfectly smooth.
            const int n = int(rng() % 17) - 8;
            line[x] = qRgb(std::clamp(30 + x * 160 / width + n, 0, 255), std::clamp(80 + y * 120 / height + n, 0, 255),
                           std::clamp(220 - (x + y) * 150 / (width + height) + n, 0, 255));
        }
    }
    return image;
}

// Best of a few runs: the least disturbed one.
template<typename F>
double bestMs(int runs, F &&f)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

// Qt Test calls initTestCase first, so the tests can rely on m_wallpaper being filled. The
// functions ending in _data supply the rows for the test of the same name.
class BenchBlurhash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void encodeWallpaper_data();
    void encodeWallpaper();
    void decodeBackground_data();
    void decodeBackground();
    void ratios();

private:
    QImage m_wallpaper;
    // The leading 'L' is 21, meaning 4 by 3 components, so the string needs 1 + 1 + 4 + 11 * 2 =
    // 28 characters.
    std::string m_hash = "L35?hb%#0ADeorNFVuy501Me?*%o";
};

void BenchBlurhash::initTestCase()
{
    // Image conversion would otherwise spread over the global pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    m_wallpaper = wallpaper(3840, 2160);
}

void BenchBlurhash::encodeWallpaper_data()
{
    QTest::addColumn<int>("encoder");
    QTest::newRow("codec") << 0;
    QTest::newRow("one-pass") << 1;
    QTest::newRow("straightforward") << 2;
}

void BenchBlurhash::encodeWallpaper()
{
    QFETCH(int, encoder);
    QString hash;
    QBENCHMARK {
        hash = encoder == 0 ? Appearance::blurhashOfImage(m_wallpaper)
            : encoder == 1  ? onepass::blurhashOfImage(m_wallpaper)
                            : straightforward::blurhashOfImage(m_wallpaper);
    }
    // A 4 by 3 hash has 28 characters whichever encoder made it; its content is not compared here.
    QCOMPARE(hash.size(), 28);
}

void BenchBlurhash::decodeBackground_data()
{
    QTest::addColumn<bool>("straightforward");
    QTest::newRow("codec") << false;
    QTest::newRow("straightforward") << true;
}

void BenchBlurhash::decodeBackground()
{
    // This bool shares its name with the namespace. Before :: the language looks up only
    // namespaces, types and templates, so straightforward::decode still resolves.
    QFETCH(bool, straightforward);
    size_t bytes = 0;
    QBENCHMARK {
        bytes = straightforward ? straightforward::decode(m_hash, 64, 64).size() : blurhashDecode(m_hash, 64, 64).pixels.size();
    }
    QCOMPARE(bytes, size_t(64 * 64 * 3));
}

void BenchBlurhash::ratios()
{
    QString fast, slow;
    // Reading a byte of each decoded picture into a volatile keeps the decoding from being
    // optimised away. Index 4000 lies within the 12288 bytes of a 64 by 64 picture.
    volatile unsigned sink = 0;
    const double encodeFast = bestMs(5, [&] { fast = Appearance::blurhashOfImage(m_wallpaper); });
    // The slow variants get fewer runs to keep the total time bearable.
    const double encodeSlow = bestMs(2, [&] { slow = straightforward::blurhashOfImage(m_wallpaper); });
    const double decodeFast = bestMs(200, [&] { sink += blurhashDecode(m_hash, 64, 64).pixels[4000]; });
    const double decodeSlow = bestMs(50, [&] { sink += straightforward::decode(m_hash, 64, 64)[4000]; });

    QString plain;
    const double encodePlain = bestMs(5, [&] { plain = onepass::blurhashOfImage(m_wallpaper); });

    qInfo("encode 3840x2160, 4x3, from a 32-bit QImage: %.1f ms against %.1f ms, %.1fx faster; hash %s, straightforward %s",
          encodeFast, encodeSlow, encodeSlow / encodeFast, qPrintable(fast), qPrintable(slow));
    // The ratio is codec time over one-pass time, so below 1 the codec is quicker; the figure in
    // brackets is its inverse.
    qInfo("encode 3840x2160, 4x3, from a 32-bit QImage: %.1f ms against the one-pass encoder's %.1f ms, ratio %.2f "
          "(%.1fx faster); one-pass hash %s",
          encodeFast, encodePlain, encodeFast / encodePlain, encodePlain / encodeFast, qPrintable(plain));
    qInfo("decode to 64x64: %.3f ms against %.3f ms, %.1fx faster", decodeFast, decodeSlow, decodeSlow / decodeFast);

    // A wallpaper with an alpha channel goes through the conversion to 24-bit RGB.
    const QImage withAlpha = m_wallpaper.convertToFormat(QImage::Format_ARGB32);
    const double alphaFast = bestMs(5, [&] { fast = Appearance::blurhashOfImage(withAlpha); });
    const double alphaSlow = bestMs(1, [&] { slow = straightforward::blurhashOfImage(withAlpha); });
    // The one-pass encoder reads ARGB32 directly, so unlike the straightforward one it pays for no
    // conversion here.
    const double alphaPlain = bestMs(5, [&] { plain = onepass::blurhashOfImage(withAlpha); });
    qInfo("encode 3840x2160, 4x3, from an ARGB QImage: %.1f ms against %.1f ms, %.1fx faster", alphaFast, alphaSlow,
          alphaSlow / alphaFast);
    qInfo("encode 3840x2160, 4x3, from an ARGB QImage: %.1f ms against the one-pass encoder's %.1f ms, ratio %.2f",
          alphaFast, alphaPlain, alphaFast / alphaPlain);
    QVERIFY(!fast.isEmpty());
}

QTEST_GUILESS_MAIN(BenchBlurhash)
#include "bench_blurhash.moc"
