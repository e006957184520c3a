/*
 * Asks the launcher's icon providers and the blurhash provider for images and compares sizes and
 * pixels. initTestCase() first writes solid squares into a temporary directory, one more behind
 * the gate, and a hicolor theme with one icon, which the test rows then name. Some tests ask a
 * provider directly and wait for its finished signal; others load a URL in a QML Image, so that
 * URL parsing and the engine take part. The last test holds a file read open and measures whether
 * the event loop keeps running.
 */
#include "asyncimageresponserunnable.h"
#include "blurhash.h"
#include "gateimage.h"
#include "blurhashimageprovider.h"
#include "launcherappiconprovider.h"
#include "launcherfoldericonprovider.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Its first character, L, is 21 in base 83: 21 % 9 + 1 = 4 by 21 / 9 + 1 = 3 components, which
// calls for 4 + 2 * 12 = 28 characters, the length of this string. The percent signs are followed
// by # and o, so neither reads as an escape.
const QString DefaultHash = QStringLiteral("L35?hb%#0ADeorNFVuy501Me?*%o");

// Icons drawn as solid squares, found by file path ("red" ...) or, for the
// theme, as "startgrid-probe" in magenta.
const QMap<QString, QColor> &colours()
{
    static const QMap<QString, QColor> map{{QStringLiteral("red"), Qt::red},
                                           {QStringLiteral("green"), Qt::green},
                                           {QStringLiteral("blue"), Qt::blue},
                                           {QStringLiteral("yellow"), Qt::yellow},
                                           {QStringLiteral("startgrid-probe"), Qt::magenta}};
    return map;
}

bool writeSquare(const QString &path, const QColor &colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, "PNG");
}

// The same square behind the gate: read as from a mount that stopped answering.
bool writeStuckSquare(const QString &path, const QColor &colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(GateImage::wrap(png)) > 0;
}

QColor pixelAt(const QImage &image, int x, int y)
{
    // Brings the image to unpremultiplied ARGB, so that half-transparent pixels compare by their
    // real colour.
    return image.convertToFormat(QImage::Format_ARGB32).pixelColor(x, y);
}

QImage responseImage(QQuickImageResponse *response)
{
    // The caller owns the factory. The QImage shares its pixels by reference count, so it outlives
    // the factory deleted here.
    QQuickTextureFactory *factory = response->textureFactory();
    const QImage image = factory ? factory->image() : QImage();
    delete factory;
    return image;
}

// What an asynchronous provider hands over for one request, once finished.
QImage requestImage(QQuickAsyncImageProvider &provider, const QString &id, const QSize &requested)
{
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, requested));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // wait() reports only signals that arrive while it runs, so the spy has to be empty as well
    // before giving up. A timeout returns a null image, which callers see as a wrong size.
    if (!finished.wait(5000) && finished.isEmpty())
        return QImage();
    return responseImage(response.get());
}

} // namespace

class TestImageProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void appIcon_data();
    void appIcon();
    void folderIcon_data();
    void folderIcon();

    void unescape_data();
    void unescape();
    void blurhashResponse_data();
    void blurhashResponse();

    void throughEngine_data();
    void throughEngine();
    void stuckFileLeavesGuiFree_data();
    void stuckFileLeavesGuiFree();

private:
    QString iconPath(const QString &name) const { return m_icons.filePath(name + QStringLiteral(".png")); }
    QString names(const QString &list) const;

    QTemporaryDir m_icons;
};

void TestImageProviders::initTestCase()
{
    QVERIFY(m_icons.isValid());
    for (auto it = colours().cbegin(); it != colours().cend(); ++it)
        QVERIFY(writeSquare(iconPath(it.key()), it.value()));
    // Cyan is not in colours(), so a cyan pixel can only have come from this file.
    QVERIFY(writeStuckSquare(m_icons.filePath(QStringLiteral("stuck.gate")), Qt::cyan));

    // A theme icon under the user's data directory, in the fallback theme.
    const QString hicolor = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icons/hicolor");
    QVERIFY(writeSquare(hicolor + QStringLiteral("/64x64/apps/startgrid-probe.png"), Qt::magenta));
    QFile index(hicolor + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=64x64/apps\n\n[64x64/apps]\nSize=64\nType=Fixed\n");
    index.close();
    // The session's platform theme would name one; the offscreen platform names none.
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

// "red:blue" becomes the file paths of those squares; empty names stay empty.
QString TestImageProviders::names(const QString &list) const
{
    // split() keeps empty parts, so positions survive: "red::blue" gives the red path, an empty
    // name and the blue path, and an empty list gives an empty string. The theme icon passes
    // unchanged because it is looked up by name.
    QStringList out;
    for (const QString &n : list.split(QLatin1Char(':')))
        out << (n.isEmpty() || n == QLatin1String("startgrid-probe") ? n : iconPath(n));
    return out.join(QLatin1Char(':'));
}

void TestImageProviders::appIcon_data()
{
    // In an id, @ stands for the icon directory, and appIcon() adds .png to the bloom/ ones. The
    // side is the edge expected back.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("colour");

    QTest::newRow("theme and theme icon, no size") << "AnyTheme/startgrid-probe" << QSize() << 64 << "startgrid-probe";
    QTest::newRow("no theme segment") << "startgrid-probe" << QSize() << 64 << "startgrid-probe";
    QTest::newRow("absolute path after theme") << "bloom/@red" << QSize() << 64 << "red";
    QTest::newRow("requested 24") << "bloom/@blue" << QSize(24, 24) << 24 << "blue";
    // The result may be larger than asked for: 100 comes back as 128, whereas 24 above is kept.
    QTest::newRow("requested 100") << "bloom/@blue" << QSize(100, 100) << 128 << "blue";
    QTest::newRow("half a size takes the default") << "bloom/@green" << QSize(-1, 20) << 64 << "green";
}

void TestImageProviders::appIcon()
{
    QFETCH(QString, id);
    QFETCH(QSize, requested);
    QFETCH(int, side);
    QFETCH(QString, colour);

    // The directory path is absolute, so "bloom/@red" becomes "bloom/" followed by "/dir/red.png":
    // the first slash ends the theme segment and the second begins the path.
    id.replace(QLatin1Char('@'), m_icons.path() + QLatin1Char('/'));
    if (id.startsWith(QLatin1String("bloom/")))
        id += QStringLiteral(".png");

    LauncherAppIconProvider provider;
    const QImage image = requestImage(provider, id, requested);
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(pixelAt(image, side / 2, side / 2), colours().value(colour));
}

void TestImageProviders::folderIcon_data()
{
    QTest::addColumn<QString>("icons");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QString>("cells"); // top-left corners of the four cells
    QTest::addColumn<int>("side");

    // The cells at 96 start at 7 and are 37 wide: 7 + 37 = 44, then a gap of 7 leads to 51, and 51
    // + 37 = 88 leaves 8 at the far edge. At 64 the same sum is 5 + 24 + 5 = 34, and 34 + 24 = 58
    // leaves 6.
    QTest::newRow("four at 96") << "red:green:blue:yellow" << QSize(96, 96) << QSize(96, 96) << "7,7 51,7 7,51 51,51" << 37;
    QTest::newRow("four without size") << "red:green:blue:yellow" << QSize() << QSize(64, 64) << "5,5 34,5 5,34 34,34" << 24;
    QTest::newRow("one name") << "red" << QSize(96, 96) << QSize(96, 96) << "7,7 51,7 7,51 51,51" << 37;
    QTest::newRow("three names") << "red:green:blue" << QSize() << QSize(64, 64) << "5,5 34,5 5,34 34,34" << 24;
    QTest::newRow("empty list") << "" << QSize() << QSize(64, 64) << "5,5 34,5 5,34 34,34" << 24;
    QTest::newRow("empty name in between") << "red::blue" << QSize() << QSize(64, 64) << "5,5 34,5 5,34 34,34" << 24;
    // The canvas takes both dimensions, but the cells stay where they are at 96 x 96, so the extra
    // rows lie below them.
    QTest::newRow("only the width lays out") << "red:green:blue:yellow" << QSize(96, 120) << QSize(96, 120) << "7,7 51,7 7,51 51,51" << 37;
}

void TestImageProviders::folderIcon()
{
    QFETCH(QString, icons);
    QFETCH(QSize, requested);
    QFETCH(QSize, canvas);
    QFETCH(QString, cells);
    QFETCH(int, side);

    LauncherFolderIconProvider provider;
    const QImage pixmap = requestImage(provider, names(icons), requested);
    QCOMPARE(pixmap.size(), canvas);
    QCOMPARE(pixmap.devicePixelRatio(), 1.0);

    // The rounded corner is clear; the square behind the icons is faint white.
    QCOMPARE(pixelAt(pixmap, 0, 0).alpha(), 0);
    // Taken at the middle of the top edge, above the first cells, which begin at row 5 or 7.
    const QColor backdrop = pixelAt(pixmap, canvas.width() / 2, 2);
    QVERIFY2(qAbs(backdrop.alpha() - 38) <= 1 && backdrop.red() == 255 && backdrop.blue() == 255,
             qPrintable(backdrop.name(QColor::HexArgb)));

    const QStringList iconNames = icons.split(QLatin1Char(':'));
    const QStringList corners = cells.split(QLatin1Char(' '));
    for (int i = 0; i < corners.size(); ++i) {
        const int x = corners.at(i).section(QLatin1Char(','), 0, 0).toInt();
        const int y = corners.at(i).section(QLatin1Char(','), 1, 1).toInt();
        // value(i) is empty past the end of the list, so cells without a name are expected to show
        // the backdrop, like those with an empty one.
        const QString name = iconNames.value(i);
        const QColor expected = name.isEmpty() ? backdrop : colours().value(name);
        const QString where = QStringLiteral("cell %1").arg(i);
        QVERIFY2(pixelAt(pixmap, x, y) == expected, qPrintable(where));
        // The first and last pixel of the cell, (7,7) and (43,43) for cell 0 at 96, show that the
        // icon reaches both corners.
        QVERIFY2(pixelAt(pixmap, x + side - 1, y + side - 1) == expected, qPrintable(where));
        // Just outside the cell only the backdrop shows.
        QVERIFY2(pixelAt(pixmap, x - 1, y + side / 2) == backdrop, qPrintable(where));
        QVERIFY2(pixelAt(pixmap, x + side, y + side / 2) == backdrop, qPrintable(where));
    }
}

void TestImageProviders::unescape_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");

    QTest::newRow("every escape") << "%23%24%25%2A%2B%2C%2D%2E%3A%3D%3F%40%5B%5D%5E%7B%7C%7D%7E" << "#$%*+,-.:=?@[]^{|}~";
    // Shows that the escapes are replaced one after another, not decoded in a single pass: %25
    // turns into a percent sign, and the %2A this forms is replaced in its turn.
    QTest::newRow("escaped percent before a later escape") << "%252A" << "*";
    // Here the new %23 comes too late, since the turn of %23 has passed before that of %25.
    QTest::newRow("escaped percent before an earlier escape") << "%2523" << "%23";
    QTest::newRow("lower-case hex stays") << "%2a%3f" << "%2a%3f";
    QTest::newRow("semicolon and underscore stay") << "%3B%5F" << "%3B%5F";
    QTest::newRow("plain hash") << "LEHV6nWB2yk8pyo0adR*.7kCMdnj" << "LEHV6nWB2yk8pyo0adR*.7kCMdnj";
}

void TestImageProviders::unescape()
{
    QFETCH(QString, id);
    QFETCH(QString, expected);
    QCOMPARE(AsyncImageResponseRunnable::unescape(id), expected);
}

void TestImageProviders::blurhashResponse_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected"); // empty: a null image

    QString escaped = DefaultHash;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));

    QTest::newRow("no source size") << DefaultHash << QSize() << QSize(64, 64);
    // Unlike the app icon, a blurhash keeps the dimension that is given and fills in 64 for the
    // other.
    QTest::newRow("width only") << DefaultHash << QSize(20, -1) << QSize(20, 64);
    QTest::newRow("both given") << DefaultHash << QSize(7, 3) << QSize(7, 3);
    QTest::newRow("percent arrives as %25") << escaped << QSize() << QSize(64, 64);
    QTest::newRow("invalid character") << QString(DefaultHash).replace(4, 1, QLatin1Char(' ')) << QSize() << QSize();
    QTest::newRow("wrong length") << DefaultHash.left(27) << QSize() << QSize();
    QTest::newRow("10000 characters") << QString(10000, QLatin1Char('L')) << QSize() << QSize();
    // Ten billion pixels would take 30 GB at three bytes each; the row expects a null image
    // instead.
    QTest::newRow("100000 x 100000") << DefaultHash << QSize(100000, 100000) << QSize();
    QTest::newRow("empty id completes") << QString() << QSize() << QSize();
}

void TestImageProviders::blurhashResponse()
{
    QFETCH(QString, id);
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);

    BlurhashImageProvider provider;
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, requested));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // Waits here and not in requestImage(), whose null image on a timeout would look like the null
    // image a bad hash is meant to give.
    QTRY_COMPARE(finished.size(), 1);

    const QImage image = responseImage(response.get());
    if (expected.isEmpty()) {
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), expected);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // The rows that expect a picture all encode DefaultHash, so decoding it directly at the same
    // size gives the reference.
    const BlurhashImage decoded = blurhashDecode(DefaultHash.toStdString(), size_t(expected.width()), size_t(expected.height()));
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            // Three bytes per pixel, rows packed without padding: at width 7, pixel (2,1) starts
            // at (1 * 7 + 2) * 3 = 27.
            const uint8_t *p = &decoded.pixels[size_t((y * expected.width() + x) * 3)];
            QCOMPARE(image.pixel(x, y), qRgb(p[0], p[1], p[2]));
        }
}

void TestImageProviders::throughEngine_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("sourceSize");
    QTest::addColumn<QSize>("implicitSize"); // empty: nothing to show

    // In a URL the ? of the hash opens a query and the # a fragment. All parts have to reach the
    // provider, as a hash cut short has the wrong length and would show nothing.
    QTest::newRow("wallpaper hash as the facade builds it") << "image://blurhash/" + DefaultHash << "" << QSize(64, 64);
    // Every punctuation character of the alphabet, some of which the URL itself escapes.
    QTest::newRow("hash of all punctuation") << "image://blurhash/L~0000#$%*+,-.:;=?@[]^_{|}~#" << "" << QSize(64, 64);
    QTest::newRow("hash at a source size") << "image://blurhash/" + DefaultHash << "12x9" << QSize(12, 9);
    QTest::newRow("bad hash") << "image://blurhash/not a hash at all" << "" << QSize();
    QTest::newRow("app icon") << "image://app-icon/AnyTheme/startgrid-probe" << "" << QSize(64, 64);
    QTest::newRow("folder icon at 96") << "image://folder-icon/startgrid-probe:startgrid-probe" << "96x96" << QSize(96, 96);
}

void TestImageProviders::throughEngine()
{
    QFETCH(QString, source);
    QFETCH(QString, sourceSize);
    QFETCH(QSize, implicitSize);

    QQmlEngine engine;
    engine.addImageProvider(QStringLiteral("app-icon"), new LauncherAppIconProvider);
    engine.addImageProvider(QStringLiteral("folder-icon"), new LauncherFolderIconProvider);
    engine.addImageProvider(QStringLiteral("blurhash"), new BlurhashImageProvider);

    QQmlComponent component(&engine);
    const QString size = sourceSize.isEmpty() ? QString() : QStringLiteral("; sourceSize: \"%1\"").arg(sourceSize);
    component.setData(QStringLiteral("import QtQuick\nImage { cache: false%1 }").arg(size).toUtf8(), QUrl());
    std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    image->setProperty("source", QUrl(source));

    // A null image from the blurhash provider still completes the request.
    const int Ready = 1;
    QTRY_COMPARE(image->property("status").toInt(), Ready);
    const QSize shown(image->property("implicitWidth").toInt(), image->property("implicitHeight").toInt());
    QCOMPARE(shown, implicitSize.isEmpty() ? QSize(0, 0) : implicitSize);
}

void TestImageProviders::stuckFileLeavesGuiFree_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QPoint>("probe"); // where the stuck icon shows once read

    QTest::newRow("app icon") << "image://app-icon/AnyTheme/@stuck.gate" << QPoint(32, 32);
    // At 64 the second cell covers 34 to 57 across and 5 to 28 down, so (45,15) lies in the stuck
    // icon; the first cell takes the theme icon.
    QTest::newRow("folder icon") << "image://folder-icon/startgrid-probe:@stuck.gate" << QPoint(45, 15);
}

// A file whose read does not come back holds a reader thread, never the GUI
// thread: it keeps ticking, and the icon shows once the read ends.
void TestImageProviders::stuckFileLeavesGuiFree()
{
    QFETCH(QString, source);
    QFETCH(QPoint, probe);
    source.replace(QLatin1Char('@'), m_icons.path() + QLatin1Char('/'));

    QQmlEngine engine;
    engine.addImageProvider(QStringLiteral("app-icon"), new LauncherAppIconProvider);
    engine.addImageProvider(QStringLiteral("folder-icon"), new LauncherFolderIconProvider);
    QQmlComponent component(&engine);
    // As the launcher's icons ask: not asynchronous.
    component.setData("import QtQuick\nImage { cache: false; asynchronous: false; sourceSize: \"64x64\" }", QUrl());
    std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));

    // Ticks every 10 ms; the longest gap shows any wait on the GUI thread.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer pinger;
    pinger.setInterval(10);
    // restart() returns the time since the last tick and starts the next gap. Ticks need the event
    // loop, so a blocked GUI thread shows up as one long gap when the timer fires again.
    connect(&pinger, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    // Started before the source is set, so a wait inside setProperty() falls into the first gap.
    sinceTick.start();
    pinger.start();

    image->setProperty("source", QUrl(source));
    // Until a reader stands at the gate, a Loading status would prove nothing about the stuck
    // read.
    QTRY_COMPARE(GateImage::waiting(), 1);
    QTest::qWait(300);
    const int Loading = 2;
    QCOMPARE(image->property("status").toInt(), Loading);
    GateImage::release();
    const int Ready = 1;
    QTRY_COMPARE(image->property("status").toInt(), Ready);
    pinger.stop();
    QVERIFY2(longestGap < 100, qPrintable(QStringLiteral("the GUI thread stood still for %1 ms").arg(longestGap)));

    // Once through, the request gives what the stuck file held.
    const QUrl url(source);
    // The URL's host is the name the provider was registered under. The cast relies on both
    // registered types being asynchronous providers.
    auto *provider = static_cast<QQuickAsyncImageProvider *>(engine.imageProvider(url.host()));
    // requestImage() does not return until the image is there or its time is up, so the gate is
    // released ahead of the second read.
    GateImage::release();
    // Section 3 onwards drops "image:", the empty part and the host, leaving an id such as
    // AnyTheme//dir/stuck.gate.
    const QImage shown = requestImage(*provider, source.section(QLatin1Char('/'), 3, -1), QSize(64, 64));
    QCOMPARE(pixelAt(shown, probe.x(), probe.y()), QColor(Qt::cyan));
}

QTEST_MAIN(TestImageProviders)
#include "tst_imageproviders.moc"
