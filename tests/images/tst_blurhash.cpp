/*
 * Checks the BlurHash encoder and decoder against independent calculations. Hashes are compared,
 * character for character, with referenceEncode(), a slow evaluation in long double over pictures
 * that makeImage() generates; decoded pixels are compared byte for byte with the output of the
 * JavaScript package, run through Node. Further tests cover padded rows, refused input, and the
 * layout of hashes and pixels. The _data functions supply the rows for the test of the same name.
 * Pictures depend on their name and size alone, so a failing row can be repeated.
 */
#include "blurhash.h"

#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A character's position is its digit value in base 83, from '0' = 0 to '~' = 82, so the order is
// part of the format.
const char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~";

// The encoder's formulas evaluated directly: one long double sum per component
// over every pixel, no tables shared with the code under test.
std::string referenceEncode(const std::vector<uint8_t> &rgb, size_t w, size_t h, int nx, int ny)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    auto toLinear = [](int byte) {
        const long double v = byte / 255.0L;
        return v < 0.04045L ? v / 12.92L : std::pow((v + 0.055L) / 1.055L, 2.4L);
    };
    // Goes back to a byte; adding 0.5 makes the cut to int round to nearest, and values outside 0
    // to 1 stop at the ends.
    auto toSrgb = [](long double v) {
        if (v <= 0)
            return 0;
        if (v >= 1)
            return 255;
        if (v < 0.0031308L)
            return int(v * 12.92L * 255 + 0.5L);
        return int((1.055L * std::pow(v, 1 / 2.4L) - 0.055L) * 255 + 0.5L);
    };
    // Writes the last digit first and divides on, which keeps leading zeros: 3429 in two digits is
    // 41 * 83 + 26, so "fQ".
    auto digits = [](int value, int length, std::string &out) {
        std::string d(size_t(length), '0');
        for (int k = length - 1; k >= 0; --k, value /= 83)
            d[size_t(k)] = Alphabet[value % 83];
        out += d;
    };

    long double linear[256];
    for (int i = 0; i < 256; ++i)
        linear[i] = toLinear(i);

    std::vector<long double> factors;
    // Rows of components are the outer loop, three factors each, so factors[0] to factors[2] are
    // the mean colour (DC) and AC starts at index 3. The hash is written in the same order.
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            std::vector<long double> cosX(w), cosY(h);
            // Sampled at x / w with no half-pixel shift, so even a flat picture has AC: for an odd
            // index the cosines add up to 1, not 0. White at 33x17 gives 2 / 17 for i = 0, j = 1,
            // hence a maximum digit of int(19.53 - 0.5) = 19.
            for (size_t x = 0; x < w; ++x)
                cosX[x] = std::cos(pi * i * x / w);
            for (size_t y = 0; y < h; ++y)
                cosY[y] = std::cos(pi * j * y / h);
            long double sum[3] = {0, 0, 0};
            const uint8_t *p = rgb.data();
            for (size_t y = 0; y < h; ++y)
                for (size_t x = 0; x < w; ++x, p += 3)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += cosX[x] * cosY[y] * linear[p[c]];
            const long double scale = ((i || j) ? 2.0L : 1.0L) / (static_cast<long double>(w) * h);
            for (long double s : sum)
                factors.push_back(s * scale);
        }
    }

    std::string hash;
    // 4x3 gives 3 + 2 * 9 = 21, which is 'L'; 9x9 gives 80, still one digit.
    digits((nx - 1) + (ny - 1) * 9, 1, hash);
    long double maximum = 1;
    if (nx * ny > 1) {
        long double actual = 0;
        for (size_t k = 3; k < factors.size(); ++k)
            actual = std::max(actual, std::fabs(factors[k]));
        // The maximum is stored as q in one digit and read back as (q + 1) / 166, so it lies
        // between 1 / 166 and 0.5 and is never zero to divide by. An actual 0.25 gives int(41.5 -
        // 0.5) = 41, read back as 42 / 166 = 0.253. From here on the rounded maximum is used, as a
        // decoder knows no other.
        const int q = std::clamp(int(actual * 166 - 0.5L), 0, 82);
        maximum = (q + 1) / 166.0L;
        digits(q, 1, hash);
    } else {
        digits(0, 1, hash);
    }
    digits((toSrgb(factors[0]) << 16) + (toSrgb(factors[1]) << 8) + toSrgb(factors[2]), 4, hash);
    for (size_t k = 3; k < factors.size(); k += 3) {
        int q[3];
        for (int c = 0; c < 3; ++c) {
            const long double v = factors[k + size_t(c)] / maximum;
            // The signed root gives small values finer steps. Zero lands on 9, v = 0.25 on
            // floor(4.5 + 9.5) = 14 and v = -0.25 on 5. The clamp is needed because the stored
            // maximum can be below the actual one.
            const long double root = std::copysign(std::sqrt(std::fabs(v)), v);
            q[c] = std::clamp(int(std::floor(root * 9 + 9.5L)), 0, 18);
        }
        // Each channel has 19 steps, and 19 * 19 * 19 = 6859 values fit two digits (6889).
        digits(q[0] * 361 + q[1] * 19 + q[2], 2, hash);
    }
    return hash;
}

// Test pictures by name: "flat:r,g,b", "hgrad", "vgrad", "diag", "noise:seed",
// "gradnoise:seed" (a soft gradient with a little noise, where rounding shows).
std::vector<uint8_t> makeImage(const QString &kind, size_t w, size_t h)
{
    std::vector<uint8_t> rgb(w * h * 3);
    const QStringList parts = kind.split(QLatin1Char(':'));
    const QString name = parts.first();
    // The number after the colon is the seed, so a noise picture is the same on each run; names
    // without one use 1.
    std::mt19937 rng(parts.size() > 1 ? parts.at(1).split(QLatin1Char(',')).first().toUInt() : 1u);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            uint8_t *p = &rgb[(y * w + x) * 3];
            // Runs from 0 to 1 inclusive; a single column would divide by zero and stays at 0.
            const double fx = w > 1 ? double(x) / (w - 1) : 0;
            const double fy = h > 1 ? double(y) / (h - 1) : 0;
            if (name == QLatin1String("flat")) {
                const QStringList c = parts.at(1).split(QLatin1Char(','));
                for (int k = 0; k < 3; ++k)
                    p[k] = uint8_t(c.at(k).toInt());
            } else if (name == QLatin1String("hgrad")) {
                p[0] = uint8_t(fx * 255);
                p[1] = uint8_t(255 - fx * 255);
                p[2] = 90;
            } else if (name == QLatin1String("vgrad")) {
                p[0] = 20;
                p[1] = uint8_t(fy * 200);
                p[2] = uint8_t(255 - fy * 255);
            } else if (name == QLatin1String("diag")) {
                p[0] = uint8_t((fx + fy) * 127);
                p[1] = uint8_t(fx * fy * 255);
                p[2] = uint8_t((1 - fx) * 255);
            } else if (name == QLatin1String("noise")) {
                for (int k = 0; k < 3; ++k)
                    p[k] = uint8_t(rng());
            } else if (name == QLatin1String("gradnoise")) {
                p[0] = uint8_t(std::clamp(40 + fx * 150 + int(rng() % 9) - 4.0, 0.0, 255.0));
                p[1] = uint8_t(std::clamp(60 + fy * 120 + int(rng() % 9) - 4.0, 0.0, 255.0));
                p[2] = uint8_t(std::clamp(200 - fx * fy * 180 + int(rng() % 9) - 4.0, 0.0, 255.0));
            }
        }
    }
    return rgb;
}

QByteArray encodeToQt(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

} // namespace

class TestBlurhash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodeMatchesExactEvaluation_data();
    void encodeMatchesExactEvaluation();
    void encodeHonoursRowStride();
    void encodeRefuses_data();
    void encodeRefuses();
    void encodeShape();

    void decodeMatchesJavaScriptDecoder_data();
    void decodeMatchesJavaScriptDecoder();
    void decodeRefuses_data();
    void decodeRefuses();
    void decodeLayout();
    void decodeZeroAcIsFlat_data();
    void decodeZeroAcIsFlat();
};

void TestBlurhash::encodeMatchesExactEvaluation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("nx");
    QTest::addColumn<int>("ny");

    QTest::newRow("1x1 one component") << "flat:200,30,90" << 1 << 1 << 1 << 1;
    // At 1x1 each cosine is 1, so AC is twice the colour itself: green 250 is 0.956 linear, its AC
    // 1.91, and both the maximum digit and green's step run into their upper clamps.
    QTest::newRow("1x1 4x3") << "flat:7,250,128" << 1 << 1 << 4 << 3;
    QTest::newRow("flat black") << "flat:0,0,0" << 64 << 48 << 4 << 3;
    QTest::newRow("flat white") << "flat:255,255,255" << 33 << 17 << 4 << 3;
    QTest::newRow("flat grey 1080p") << "flat:128,128,128" << 1920 << 1080 << 4 << 3;
    QTest::newRow("hgrad odd") << "hgrad" << 301 << 7 << 4 << 3;
    QTest::newRow("vgrad 9x9") << "vgrad" << 123 << 77 << 9 << 9;
    QTest::newRow("diag 1x9") << "diag" << 40 << 90 << 1 << 9;
    QTest::newRow("diag 9x1") << "diag" << 90 << 40 << 9 << 1;
    QTest::newRow("noise 5x2") << "noise:7" << 255 << 129 << 5 << 2;
    QTest::newRow("column") << "vgrad" << 1 << 513 << 3 << 4;
    QTest::newRow("row") << "hgrad" << 777 << 1 << 4 << 3;
    QTest::newRow("gradnoise 1080p") << "gradnoise:3" << 1920 << 1080 << 4 << 3;
    QTest::newRow("gradnoise 4K") << "gradnoise:11" << 3840 << 2160 << 4 << 3;
    QTest::newRow("diag 4K") << "diag" << 3840 << 2160 << 4 << 3;
}

void TestBlurhash::encodeMatchesExactEvaluation()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, nx);
    QFETCH(int, ny);

    const std::vector<uint8_t> rgb = makeImage(kind, size_t(width), size_t(height));
    const std::string hash = blurhashEncode(rgb.data(), size_t(width), size_t(height), nx, ny);
    // The texts must be identical; there is no tolerance, so a value that rounds the other way
    // shows up as another character.
    QCOMPARE(encodeToQt(hash), encodeToQt(referenceEncode(rgb, size_t(width), size_t(height), nx, ny)));
}

void TestBlurhash::encodeHonoursRowStride()
{
    const size_t w = 61, h = 23, stride = 61 * 3 + 5;
    const std::vector<uint8_t> packed = makeImage(QStringLiteral("noise:5"), w, h);
    // Each row is followed by five bytes of 0xee; an encoder that took the rows as packed would
    // mix them in and give another hash.
    std::vector<uint8_t> padded(stride * h, 0xee);
    for (size_t y = 0; y < h; ++y)
        std::copy_n(&packed[y * w * 3], w * 3, &padded[y * stride]);

    const QByteArray expected = encodeToQt(blurhashEncode(packed.data(), w, h, 4, 3));
    QCOMPARE(encodeToQt(blurhashEncode(padded.data(), w, h, stride, 4, 3)), expected);
    QVERIFY(blurhashEncode(padded.data(), w, h, w * 3 - 1, 4, 3).empty());

    // 32-bit words 0xAARRGGBB, the top byte ignored, with two spare words per row.
    const size_t words = w + 2;
    std::vector<uint32_t> xrgb(words * h, 0xdeadbeef);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            const uint8_t *p = &packed[(y * w + x) * 3];
            // The top byte changes with x, so using it would change the hash.
            xrgb[y * words + x] = (uint32_t(x * 7 & 0xff) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    QCOMPARE(encodeToQt(blurhashEncodeXrgb32(xrgb.data(), w, h, words, 4, 3)), expected);
    QVERIFY(blurhashEncodeXrgb32(xrgb.data(), w, h, w - 1, 4, 3).empty());
}

// Each row breaks one condition. Components run from 1 to 9, so 0, 10 and -1 are refused.
void TestBlurhash::encodeRefuses_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("nx");
    QTest::addColumn<int>("ny");
    QTest::addColumn<bool>("nullPixels");

    QTest::newRow("zero x components") << 4 << 4 << 0 << 3 << false;
    QTest::newRow("zero y components") << 4 << 4 << 4 << 0 << false;
    QTest::newRow("ten x components") << 4 << 4 << 10 << 3 << false;
    QTest::newRow("ten y components") << 4 << 4 << 4 << 10 << false;
    QTest::newRow("negative components") << 4 << 4 << -1 << 3 << false;
    QTest::newRow("zero width") << 0 << 4 << 4 << 3 << false;
    QTest::newRow("zero height") << 4 << 0 << 4 << 3 << false;
    QTest::newRow("no pixels") << 4 << 4 << 4 << 3 << true;
}

void TestBlurhash::encodeRefuses()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, nx);
    QFETCH(int, ny);
    QFETCH(bool, nullPixels);

    const std::vector<uint8_t> rgb(4 * 4 * 3, 100);
    QVERIFY(blurhashEncode(nullPixels ? nullptr : rgb.data(), size_t(width), size_t(height), nx, ny).empty());
}

void TestBlurhash::encodeShape()
{
    const std::vector<uint8_t> rgb = makeImage(QStringLiteral("diag"), 50, 30);
    const std::string hash = blurhashEncode(rgb.data(), 50, 30, 4, 3);
    // 1 size flag + 1 maximum + 4 DC + 11 AC groups of 2 = 28, and 'L' is the flag of 4x3.
    QCOMPARE(hash.size(), size_t(28));
    QCOMPARE(hash.front(), 'L');

    const uint8_t pixel[3] = {10, 20, 30};
    const std::string single = blurhashEncode(pixel, 1, 1, 1, 1);
    QCOMPARE(single.size(), size_t(6));
    // One component has flag 0 and, with no AC, maximum digit 0.
    QCOMPARE(QByteArray::fromStdString(single.substr(0, 2)), QByteArray("00"));
    // The layout allows it, the decoder does not take it.
    QVERIFY(blurhashDecode(single, 8, 8).pixels.empty());
}

// Hashes come from the encoder as well as from fixed strings; both decoders get the same text, so
// these rows test the decoder whatever the encoder wrote. In the strong AC row, '~' sets the
// maximum to 83 / 166 = 0.5, and "~~" is 82 * 83 + 82 = 6888, whose red step 6888 / 361 = 19 is
// one above the regular 18.
void TestBlurhash::decodeMatchesJavaScriptDecoder_data()
{
    QTest::addColumn<QByteArray>("hash");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const std::vector<uint8_t> diag = makeImage(QStringLiteral("diag"), 64, 40);
    const std::vector<uint8_t> noise = makeImage(QStringLiteral("noise:2"), 32, 32);
    const QByteArray diag43 = encodeToQt(blurhashEncode(diag.data(), 64, 40, 4, 3));
    const QByteArray noise99 = encodeToQt(blurhashEncode(noise.data(), 32, 32, 9, 9));
    const QByteArray diag19 = encodeToQt(blurhashEncode(diag.data(), 64, 40, 1, 9));

    QTest::newRow("default 64x64") << QByteArray("L35?hb%#0ADeorNFVuy501Me?*%o") << 64 << 64;
    QTest::newRow("encoded 4x3 at 64x64") << diag43 << 64 << 64;
    QTest::newRow("encoded 4x3 odd size") << diag43 << 37 << 5;
    QTest::newRow("9x9 components") << noise99 << 50 << 41;
    QTest::newRow("1x9 components") << diag19 << 13 << 64;
    QTest::newRow("1x1 output") << diag43 << 1 << 1;
    QTest::newRow("large output") << noise99 << 256 << 200;
    // Largest maximum; groups at the lowest value and beyond the highest.
    QTest::newRow("strong AC") << QByteArray("L~00000000~~00~~00~~00~~00") + "~~" << 40 << 30;
    QTest::newRow("wide strip") << QByteArray("LEHV6nWB2yk8pyo0adR*.7kCMdnj") << 300 << 3;
}

void TestBlurhash::decodeMatchesJavaScriptDecoder()
{
    QFETCH(QByteArray, hash);
    QFETCH(int, width);
    QFETCH(int, height);

    const QString modules = QStringLiteral(BLURHASH_NODE_MODULES);
    // Without the package there is nothing to compare with, so the test fails here instead of
    // passing unseen.
    if (!QFile::exists(modules + QStringLiteral("/blurhash/package.json")))
        QFAIL(qPrintable(QStringLiteral("the blurhash package was not installed at build time under ") + modules));

    QProcess node;
    node.start(QStringLiteral(NODE_EXECUTABLE),
               {QFINDTESTDATA("npmdecode.js"), modules, QString::fromLatin1(hash), QString::number(width),
                QString::number(height)});
    QVERIFY(node.waitForFinished(30000));
    QCOMPARE(node.exitCode(), 0);
    const QByteArray expected = node.readAllStandardOutput();
    QCOMPARE(expected.size(), width * height * 4);

    const BlurhashImage rgba = blurhashDecode(hash.toStdString(), size_t(width), size_t(height), 4);
    QCOMPARE(rgba.width, size_t(width));
    QCOMPARE(rgba.height, size_t(height));
    const QByteArray actual(reinterpret_cast<const char *>(rgba.pixels.data()), qsizetype(rgba.pixels.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The first difference ends the test; i / 4 is the pixel in row order.
        if (actual.at(i) != expected.at(i))
            QFAIL(qPrintable(QStringLiteral("pixel %1, channel %2: %3 instead of %4")
                                 .arg(i / 4)
                                 .arg(i % 4)
                                 .arg(uint8_t(actual.at(i)))
                                 .arg(uint8_t(expected.at(i)))));
    }

    // Three bytes per pixel are the same pixels without the filler.
    const BlurhashImage rgb = blurhashDecode(hash.toStdString(), size_t(width), size_t(height), 3);
    QCOMPARE(rgb.pixels.size(), size_t(width * height * 3));
    for (int p = 0; p < width * height; ++p)
        QVERIFY(std::equal(&rgb.pixels[size_t(p) * 3], &rgb.pixels[size_t(p) * 3 + 3], &rgba.pixels[size_t(p) * 4]));
}

void TestBlurhash::decodeRefuses_data()
{
    QTest::addColumn<QByteArray>("hash");
    QTest::addColumn<qulonglong>("width");
    QTest::addColumn<qulonglong>("height");
    QTest::addColumn<int>("bytesPerPixel");

    const QByteArray valid("L35?hb%#0ADeorNFVuy501Me?*%o");
    QTest::newRow("empty") << QByteArray() << 8ull << 8ull << 3;
    QTest::newRow("nine characters") << valid.left(9) << 8ull << 8ull << 3;
    // Flag 1 means 2x1 components, whose right length is 6 + 2 = 8, so this hash agrees with
    // itself and must still be refused.
    QTest::newRow("two components, 8 characters") << QByteArray("1000fx00") << 8ull << 8ull << 3;
    QTest::newRow("one character removed") << QByteArray(valid).remove(12, 1) << 8ull << 8ull << 3;
    QTest::newRow("one character added") << valid + "0" << 8ull << 8ull << 3;
    // From here one character outside the alphabet is put into each part in turn: an AC group, the
    // size flag (0), the maximum (1), DC (2 to 5) and the last group.
    QTest::newRow("space") << QByteArray(valid).replace(10, 1, " ") << 8ull << 8ull << 3;
    QTest::newRow("bad size flag") << QByteArray(valid).replace(0, 1, "\"") << 8ull << 8ull << 3;
    QTest::newRow("bad maximum") << QByteArray(valid).replace(1, 1, "'") << 8ull << 8ull << 3;
    QTest::newRow("bad DC") << QByteArray(valid).replace(3, 1, "\xc3") << 8ull << 8ull << 3;
    QTest::newRow("bad last AC") << QByteArray(valid).replace(27, 1, "&") << 8ull << 8ull << 3;
    // The NUL comes from a count and a value, since a "\0" literal would be an empty text here.
    QTest::newRow("NUL inside") << QByteArray(valid).replace(20, 1, QByteArray(1, '\0')) << 8ull << 8ull << 3;
    QTest::newRow("10000 characters") << QByteArray(10000, 'L') << 8ull << 8ull << 3;
    QTest::newRow("100000 x 100000") << valid << 100000ull << 100000ull << 3;
    // 2^40 * 2^40 * 4 is 2^82, which wraps to 0 in 64 bits, so a check on the plain product would
    // see nothing wrong.
    QTest::newRow("overflowing size") << valid << (qulonglong(1) << 40) << (qulonglong(1) << 40) << 4;
    QTest::newRow("two bytes per pixel") << valid << 8ull << 8ull << 2;
}

void TestBlurhash::decodeRefuses()
{
    QFETCH(QByteArray, hash);
    QFETCH(qulonglong, width);
    QFETCH(qulonglong, height);
    QFETCH(int, bytesPerPixel);

    const BlurhashImage image =
        blurhashDecode(std::string_view(hash.constData(), size_t(hash.size())), width, height, size_t(bytesPerPixel));
    QCOMPARE(image.width, size_t(0));
    QCOMPARE(image.height, size_t(0));
    QVERIFY(image.pixels.empty());
}

void TestBlurhash::decodeLayout()
{
    const std::string hash = "L35?hb%#0ADeorNFVuy501Me?*%o";
    // 12288 is 64 * 64 * 3: three bytes per pixel is the default.
    QCOMPARE(blurhashDecode(hash, 64, 64).pixels.size(), size_t(12288));

    const BlurhashImage rgba = blurhashDecode(hash, 64, 64, 4);
    QCOMPARE(rgba.pixels.size(), size_t(64 * 64 * 4));
    for (size_t i = 3; i < rgba.pixels.size(); i += 4)
        QCOMPARE(rgba.pixels[i], uint8_t(255));

    const BlurhashImage wide = blurhashDecode(hash, 3, 2, 6);
    QCOMPARE(wide.pixels.size(), size_t(36));
    for (size_t p = 0; p < 6; ++p)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&wide.pixels[p * 6 + 3]), 3), QByteArray("\xff\xff\xff"));
}

void TestBlurhash::decodeZeroAcIsFlat_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("flatChannels");

    // 3429 = 9 * 361 + 9 * 19 + 9: every AC channel at its zero.
    QTest::newRow("3429: all channels zero") << 3429 << "rgb";
    // 3420 = 9 * 361 + 9 * 19 + 0: blue at its negative end, so only red and green stay flat.
    QTest::newRow("3420: blue not zero") << 3420 << "rg";
}

void TestBlurhash::decodeZeroAcIsFlat()
{
    QFETCH(int, group);
    QFETCH(QString, flatChannels);

    // With '~' the maximum is 0.5, so any AC step off zero shows clearly.
    std::string hash = "L~";
    const uint8_t dc[3] = {201, 17, 99};
    // Each digit goes in at index 2 and pushes the earlier ones right, so the lowest digit ends up
    // last: 201, 17, 99 packs to 13177187 and becomes "N3*O".
    for (int k = 3, v = (dc[0] << 16) + (dc[1] << 8) + dc[2]; k >= 0; --k, v /= 83)
        hash.insert(2, 1, Alphabet[v % 83]);
    for (int k = 0; k < 11; ++k)
        hash += std::string{Alphabet[group / 83], Alphabet[group % 83]};
    QCOMPARE(hash.size(), size_t(28));

    const BlurhashImage image = blurhashDecode(hash, 17, 9);
    QCOMPARE(image.pixels.size(), size_t(17 * 9 * 3));
    for (int c = 0; c < 3; ++c) {
        // Flat means equal to the DC byte in each pixel, so this also checks that DC survives
        // decoding unchanged.
        bool flat = true;
        for (size_t p = 0; p < 17 * 9; ++p)
            flat = flat && image.pixels[p * 3 + size_t(c)] == dc[c];
        QCOMPARE(flat, flatChannels.contains(QLatin1Char("rgb"[c])));
    }
}

QTEST_GUILESS_MAIN(TestBlurhash)
#include "tst_blurhash.moc"
