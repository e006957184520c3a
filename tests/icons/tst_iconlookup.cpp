/*
 * Checks the icon lookup at one device pixel ratio per run: sizes, data URLs, SVG files, theme
 * icons, the fallback picture and the theme cache. main() puts the scale into the environment
 * before the application starts; initTestCase() confirms that it took effect, then writes a small
 * theme and selects it. The tests use plain coloured fixtures and tell from the size, the ratio
 * and single pixels which source was drawn. The theme is shared by all tests, and cacheUpdate()
 * adds one more icon to it.
 */
#include "iconutils.h"

#include <yicon.h>
#include <yicontheme.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Runs at the device pixel ratio ICON_TEST_SCALE; rows that belong to
// another ratio are left out of the tables.
class TestIconLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void perfectIconSize_data();
    void perfectIconSize();
    void sizeRule_data();
    void sizeRule();
    void dataUrl_data();
    void dataUrl();
    void svgSuffix_data();
    void svgSuffix();
    void theme_data();
    void theme();
    void fallback_data();
    void fallback();
    void emptyName();
    void nxVariant_data();
    void nxVariant();
    void genericNameOption();
    void cacheUpdate();

private:
    static QImage solid(const QSize &size, const QColor &color);
    static QByteArray png(const QImage &image);
    QString writeFile(const QString &relative, const QByteArray &bytes);

    // Set in initTestCase(), which runs before the _data functions that choose rows and expected
    // sizes by it.
    qreal m_ratio = 1;
    QTemporaryDir m_files;
    // Points into a standard data location, not into m_files, because theme icons are searched for
    // there. cacheUpdate() uses it again to add an icon.
    QString m_themeDir;
};

// Opaque colours that PNG stores without loss, so pixels can be compared for equality.
static const QColor Red(255, 0, 0);
static const QColor Blue(0, 0, 255);
static const QColor Green(0, 128, 0);

QImage TestIconLookup::solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QByteArray TestIconLookup::png(const QImage &image)
{
    // The buffer writes straight into this array, so nothing is left to flush when it is returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Creates missing parent directories and overwrites an earlier fixture of the same name. A file
// that cannot be opened ends the whole run, as the tests mean nothing without it.
QString TestIconLookup::writeFile(const QString &relative, const QByteArray &bytes)
{
    const QString path = m_files.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture %s", qPrintable(path));
    f.write(bytes);
    return path;
}

// The middle pixel is far from the borders, where scaling may mix in other values. In an 8 × 8
// image it is (4, 4).
static QColor centre(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

void TestIconLookup::initTestCase()
{
    m_ratio = qGuiApp->devicePixelRatio();
    // If the scale had not taken effect, the sizes expected in all later tests would be wrong, so
    // this is settled first.
    QCOMPARE(m_ratio, QByteArray(ICON_TEST_SCALE).toDouble());
    QVERIFY(m_files.isValid());

    // A small theme in the first data dir: one raster icon, one scalable one.
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    QVERIFY(!dataDirs.isEmpty());
    m_themeDir = dataDirs.last() + QStringLiteral("/icons/fixture");
    QVERIFY(QDir().mkpath(m_themeDir + "/32x32/apps"));
    QVERIFY(QDir().mkpath(m_themeDir + "/scalable/apps"));
    QFile index(m_themeDir + "/index.theme");
    QVERIFY(index.open(QIODevice::WriteOnly));
    // The first directory offers 32 pixels only, the second anything from 8 to 512. theme() asks
    // for 96 and so covers both an enlarged raster icon and a vector one drawn to size.
    index.write("[Icon Theme]\nName=Fixture\nComment=Test theme\n"
                "Directories=32x32/apps,scalable/apps\n\n"
                "[32x32/apps]\nSize=32\nType=Fixed\n\n"
                "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    index.close();
    QVERIFY(solid(QSize(32, 32), Green).save(m_themeDir + "/32x32/apps/fixture-raster.png"));
    QFile svg(m_themeDir + "/scalable/apps/fixture-vector.svg");
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
              R"(<rect width="16" height="16" fill="#0000ff"/></svg>)");
    svg.close();
    // Selected last, when the index and both icons are complete on disk, so nothing reads a
    // half-written theme.
    QIcon::setThemeName(QStringLiteral("fixture"));
}

void TestIconLookup::perfectIconSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("perfect");
    // The expected value is the smallest of 16, 18, 24, 32, 64, 96, 128 and 256 that is not below
    // the request: 33 gives 64. Requests under 16, negative ones included, give 16, and those over
    // 256 give 256.
    const int table[][2] = { { -5, 16 }, { 0, 16 }, { 16, 16 }, { 17, 18 }, { 18, 18 }, { 19, 24 },
                             { 24, 24 }, { 25, 32 }, { 33, 64 }, { 48, 64 }, { 64, 64 }, { 65, 96 },
                             { 97, 128 }, { 129, 256 }, { 256, 256 }, { 257, 256 }, { 4000, 256 } };
    for (const auto &row : table)
        QTest::addRow("%d", row[0]) << row[0] << row[1];
}

void TestIconLookup::perfectIconSize()
{
    QFETCH(int, size);
    QFETCH(int, perfect);
    QCOMPARE(IconUtils::perfectIconSize(size), perfect);
}

void TestIconLookup::sizeRule_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("side");
    // The side is in device pixels: the request is first raised to an icon size and then
    // multiplied by the ratio. At 1.25 a request for 48 becomes 64 and then 80.
    struct Row { qreal ratio; int size; int side; };
    // 18 x 1.25 = 22.5 rounds away from zero.
    const Row rows[] = { { 1, 48, 64 }, { 1, 300, 256 }, { 1, 16, 16 }, { 1, 20, 24 },
                         { 1.25, 48, 80 }, { 1.25, 300, 320 }, { 1.25, 17, 23 }, { 1.25, 32, 40 },
                         { 2, 48, 128 }, { 2, 18, 36 } };
    for (const Row &r : rows) {
        if (qFuzzyCompare(r.ratio, m_ratio))
            QTest::addRow("%d@%g", r.size, r.ratio) << r.size << r.side;
    }
}

// A raster file of another size comes out at the rounded side with the
// application's ratio.
void TestIconLookup::sizeRule()
{
    QFETCH(int, size);
    QFETCH(int, side);
    // None of the expected sides is 50, so a picture passed on unscaled fails in every row.
    const QString path = writeFile("sizes/red.png", png(solid(QSize(50, 50), Red)));
    QPixmap pixmap;
    QVERIFY(IconUtils::getThemeIcon(pixmap, path, size));
    QCOMPARE(pixmap.size(), QSize(side, side));
    QCOMPARE(pixmap.devicePixelRatio(), m_ratio);
    QCOMPARE(centre(pixmap), Red);
}

void TestIconLookup::dataUrl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<QSize>("logical");

    // The picture is twice as high as wide and keeps that shape: a request for 48 becomes a 64 ×
    // 64 box, in which 10 × 20 grows to 32 × 64.
    const QString b64 = QString::fromLatin1(png(solid(QSize(10, 20), Blue)).toBase64());
    QTest::newRow("png") << "data:image/png;base64," + b64 << true << QSize(32, 64);
    QTest::newRow("any declared type") << "data:image/x-whatever;base64," + b64 << true << QSize(32, 64);
    // Rows that are not decoded expect the square fallback picture, which fills the whole 64 × 64.
    QTest::newRow("not base64 image data") << QStringLiteral("data:image/png;base64,bm90IGFuIGltYWdl") << false << QSize(64, 64);
    // From here on the payload is a valid picture, so the marker alone decides: it must occur once
    // and in lower case.
    QTest::newRow("two markers") << "data:image/png;base64,base64," + b64 << false << QSize(64, 64);
    QTest::newRow("no marker") << "data:image/png," + b64 << false << QSize(64, 64);
    QTest::newRow("upper-case marker") << "data:image/png;BASE64," + b64 << false << QSize(64, 64);
}

void TestIconLookup::dataUrl()
{
    QFETCH(QString, name);
    QFETCH(bool, decoded);
    QFETCH(QSize, logical);

    if (!decoded)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^It fallbacks to default icon for \\[ \"data:image/"));
    QPixmap pixmap;
    // The result tells a decoded picture from the fallback; the pixmap is filled in both cases.
    QCOMPARE(IconUtils::getThemeIcon(pixmap, name, 48), decoded);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), logical * m_ratio);
    if (decoded)
        QCOMPARE(centre(pixmap), Blue);
}

void TestIconLookup::svgSuffix_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("crisp");
    // ".svg" is drawn at the final side; any other spelling is read by the
    // raster loader at the document's own 2 x 2 and then enlarged.
    QTest::newRow(".svg") << "halves.svg" << true;
    QTest::newRow(".SVG") << "halves.SVG" << false;
    QTest::newRow(".Svg") << "halves.Svg" << false;
}

void TestIconLookup::svgSuffix()
{
    QFETCH(QString, file);
    QFETCH(bool, crisp);
    // Two units wide, the left half red and the right half blue, so the edge falls exactly in the
    // middle.
    const QString path = writeFile(file,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2" viewBox="0 0 2 2">)"
        R"(<rect width="1" height="2" fill="#ff0000"/><rect x="1" width="1" height="2" fill="#0000ff"/></svg>)");

    QPixmap pixmap;
    QVERIFY(IconUtils::getThemeIcon(pixmap, path, 64));
    const int side = qRound(64 * m_ratio);
    QCOMPARE(pixmap.size(), QSize(side, side));
    const QImage image = pixmap.toImage();
    const QColor lastLeft = image.pixelColor(side / 2 - 1, side / 2);
    const QColor firstRight = image.pixelColor(side / 2, side / 2);
    // Drawn at the final size, the two middle columns, 31 and 32 for a side of 64, are pure red
    // and pure blue. Enlarging the 2 × 2 raster blends them, so at least one differs.
    QCOMPARE(lastLeft == Red && firstRight == Blue, crisp);
    // The outermost column is red either way, which shows that the file was drawn and not the
    // fallback.
    QCOMPARE(image.pixelColor(0, side / 2), Red);
}

void TestIconLookup::theme_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("color");
    QTest::newRow("raster") << "fixture-raster" << Green;
    QTest::newRow("scalable") << "fixture-vector" << Blue;
}

void TestIconLookup::theme()
{
    QFETCH(QString, name);
    QFETCH(QColor, color);
    QPixmap pixmap;
    QVERIFY(IconUtils::getThemeIcon(pixmap, name, 96));
    const int side = qRound(96 * m_ratio);
    QCOMPARE(pixmap.size(), QSize(side, side));
    QCOMPARE(pixmap.devicePixelRatio(), m_ratio);
    QCOMPARE(centre(pixmap), color);
}

void TestIconLookup::fallback_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown theme name") << "no-such-icon";
    // filePath() only builds the name and creates nothing, unlike writeFile() in the next row.
    QTest::newRow("missing file") << m_files.filePath("absent.png");
    QTest::newRow("unreadable file") << writeFile("broken.png", "not an image at all");
}

void TestIconLookup::fallback()
{
    QFETCH(QString, name);
    // Checked first, so that missing artwork is reported as such and not as a wrong size or pixel.
    QVERIFY2(QFile::exists(":/images/application-x-desktop.svg"), "fallback artwork is not in the resources");

    // Exactly this one warning, as the debug stream writes it.
    QTest::ignoreMessage(QtWarningMsg, qPrintable("It fallbacks to default icon for [ \"" + name + "\" ]."));
    // The pattern matches any warning with text. The one registered above is taken out before this
    // applies, so a second one fails the test.
    QTest::failOnWarning(QRegularExpression("."));
    QPixmap pixmap;
    QVERIFY(!IconUtils::getThemeIcon(pixmap, name, 32));

    const int side = qRound(32 * m_ratio);
    QCOMPARE(pixmap.size(), QSize(side, side));
    QCOMPARE(pixmap.devicePixelRatio(), m_ratio);
    QImage expected = QIcon(":/images/application-x-desktop.svg")
                          .pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The expected picture is drawn in device pixels at ratio 1 and only then marked with the
    // application's ratio, because QCOMPARE looks at an image's ratio as well as its pixels.
    expected.setDevicePixelRatio(m_ratio);
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

void TestIconLookup::emptyName()
{
    // The size 3 × 3 is none that the lookup produces, so finding it afterwards proves that an
    // empty name returns true and leaves the pixmap alone.
    QPixmap pixmap = QPixmap::fromImage(solid(QSize(3, 3), Red));
    QTest::failOnWarning(QRegularExpression("."));
    QVERIFY(IconUtils::getThemeIcon(pixmap, QString(), 48));
    QCOMPARE(pixmap.size(), QSize(3, 3));
}

void TestIconLookup::nxVariant_data()
{
    QTest::addColumn<bool>("withVariant");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("fileRatio");
    // Any ratio above 1 takes the sharper file and lets it be scaled down.
    const bool variant = m_ratio > 1;
    // Sizes are in device pixels: 16 × 16 at ratio 2 covers the same 8 × 8 logical area as the
    // base file. The ratio expected is the file's own, 2 even when the application runs at 1.25.
    QTest::newRow("with @2x") << true << (variant ? Blue : Red) << (variant ? QSize(16, 16) : QSize(8, 8))
                              << (variant ? 2.0 : 1.0);
    QTest::newRow("only base") << false << Red << QSize(8, 8) << 1.0;
}

void TestIconLookup::nxVariant()
{
    QFETCH(bool, withVariant);
    QFETCH(QColor, color);
    QFETCH(QSize, size);
    QFETCH(qreal, fileRatio);

    // Each row has a directory of its own, so the @2x file of one cannot be picked up by the
    // other.
    const QString dir = withVariant ? "nx/with" : "nx/without";
    const QString base = writeFile(dir + "/pic.png", png(solid(QSize(8, 8), Red)));
    if (withVariant)
        writeFile(dir + "/pic@2x.png", png(solid(QSize(16, 16), Blue)));

    const QPixmap loaded = Ytk::Gui::YIcon::loadNxPixmap(base);
    QCOMPARE(loaded.size(), size);
    QCOMPARE(loaded.devicePixelRatio(), fileRatio);
    QCOMPARE(centre(loaded), color);

    // The lookup goes through the same loader for non-SVG files.
    QPixmap pixmap;
    QVERIFY(IconUtils::getThemeIcon(pixmap, base, 16));
    // The colour shows which file was used, whatever size the lookup scaled it to.
    QCOMPARE(centre(pixmap), color);

    QVERIFY(Ytk::Gui::YIcon::loadNxPixmap(m_files.filePath(dir + "/missing.png")).isNull());
    QVERIFY(Ytk::Gui::YIcon::loadNxPixmap(QString()).isNull());
}

void TestIconLookup::genericNameOption()
{
    using Ytk::Gui::YIconTheme;
    // The loader answers a longer name with the shorter one it has.
    const QIcon generic = YIconTheme::findQIcon("fixture-raster-beta");
    QVERIFY(!generic.isNull());
    QCOMPARE(generic.name(), QStringLiteral("fixture-raster"));
    QVERIFY(YIconTheme::findQIcon("fixture-raster-beta", YIconTheme::DontFallbackToGenericName).isNull());
    // The option only stops the name from being shortened; an exact name is still found.
    QCOMPARE(YIconTheme::findQIcon("fixture-raster", YIconTheme::DontFallbackToGenericName).name(),
             QStringLiteral("fixture-raster"));

    const QIcon missing = YIconTheme::findQIcon("absent-everywhere");
    // Two answers count as a miss: a null icon, or an icon object without a name.
    QVERIFY(missing.isNull() || missing.name().isEmpty());
}

// An icon installed after the first miss is found once the cache is dropped.
void TestIconLookup::cacheUpdate()
{
    const QString name = QStringLiteral("fixture-late");
    QTest::ignoreMessage(QtWarningMsg, qPrintable("It fallbacks to default icon for [ \"" + name + "\" ]."));
    QPixmap pixmap;
    // The name has to miss once before its file exists, otherwise the later success would not
    // depend on dropping the cache.
    QVERIFY(!IconUtils::getThemeIcon(pixmap, name, 32));

    QVERIFY(solid(QSize(32, 32), Red).save(m_themeDir + "/32x32/apps/fixture-late.png"));
    // Registered before the call that logs it; the test fails if the message does not come.
    QTest::ignoreMessage(QtInfoMsg, "Update theme cache manually.");
    IconUtils::tryUpdateIconCache();
    QVERIFY(IconUtils::getThemeIcon(pixmap, name, 32));
    QCOMPARE(centre(pixmap), Red);
}

int main(int argc, char **argv)
{
    // The variables must be set before the application object is made, since Qt reads them while
    // starting up. The other two are removed because they would change the ratio as well.
    qputenv("QT_SCALE_FACTOR", ICON_TEST_SCALE);
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    QGuiApplication app(argc, argv);
    TestIconLookup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_iconlookup.moc"
