#include "appearance.h"
#include "blurhash.h"
#include "gateimage.h"
#include "../common/fifoguard.h"

#include <yregularfile.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Service = QStringLiteral("org.tavrin.kyx.Appearance1");
const QString Path = QStringLiteral("/org/tavrin/kyx/Appearance1");
const QString Interface = QStringLiteral("org.tavrin.kyx.Appearance1");
const QString DefaultHash = QStringLiteral("L35?hb%#0ADeorNFVuy501Me?*%o");

// The hash computed the long way: packed rows of the 24-bit image.
QString packedHash(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    QByteArray packed;
    // Scan lines are padded to four bytes, so only the pixels are copied: a row 37 wide has 111
    // bytes of colour in a 112-byte line.
    for (int y = 0; y < image.height(); ++y)
        packed.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 3);
    return QString::fromStdString(blurhashEncode(reinterpret_cast<const uint8_t *>(packed.constData()),
                                                 size_t(image.width()), size_t(image.height()), 4, 3));
}

QString expectedHash(const QString &file)
{
    return packedHash(QImage(file));
}

QByteArray crc32BigEndian(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (char c : data) {
        // Through quint8, a byte such as 0x9c is not sign-extended into the upper 24 bits where
        // char is signed.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    const char bytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    return QByteArray(bytes, 4);
}

// The ramps divide by w and h, so 255 is not reached: the last of 37 columns has red 36 * 255 / 37
// = 248. Green wraps, as in row 9 of 10 with tint 200, where 229 + 200 becomes 173.
QImage gradient(int w, int h, int tint)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, (y * 255 / h + tint) % 256, tint));
    return image;
}

} // namespace

// The appearance service as far as the launcher uses it, on a connection of its own.
class AppearanceStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tavrin.kyx.Appearance1")
public:
    // What the next calls answer: a URL, "error" for an error reply, "hold" to keep the call open.
    QString answer = QStringLiteral("hold");
    QStringList monitors;
    QList<QDBusMessage> held;
    QDBusConnection bus{QString()};

    void release(const QString &url)
    {
        for (const QDBusMessage &m : std::as_const(held))
            bus.send(m.createReply(url));
        held.clear();
    }

public Q_SLOTS:
    QString GetCurrentWorkspaceBackgroundForMonitor(const QString &monitor)
    {
        // Counted before the answer is chosen, so monitors.size() is the number of requests
        // received, whether answered, refused or held.
        monitors << monitor;
        if (answer == QLatin1String("hold")) {
            // With a delayed reply the returned string is dropped, and the caller waits until
            // release() answers the stored message.
            setDelayedReply(true);
            held << message();
        } else if (answer == QLatin1String("error")) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("no wallpaper today"));
        }
        return answer;
    }
    void Ping() {}

Q_SIGNALS:
    void Changed(const QString &type, const QString &value);
};

class TestAppearance : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // A public slot, so Qt Test does not run it as a test, while connect() on the bus can still
    // find it by name.
    void recordChanged(const QString &type, const QString &)
    {
        if (m_seen)
            *m_seen << type;
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void imageFormats_data();
    void imageFormats();
    void defaultUntilFirstEncoding();
    void badWallpaperKeepsHash_data();
    void badWallpaperKeepsHash();
    void sameHashStillNotifies();
    void newestRequestWins();
    void otherChangesStartNothing();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString url(const QString &name) const { return QUrl::fromLocalFile(file(name)).toString(); }
    // Waits until the client has handled every reply sent so far and every encoding it started has ended.
    void settle();
    void refresh() { Q_EMIT m_standIn.Changed(QStringLiteral("allwallpaperuris"), QString()); }
    // Lets the encoding that waits at the gate through, once one does.
    void releaseSlowRead();

    QTemporaryDir m_dir;
    QDBusConnection m_standInBus{QString()};
    AppearanceStandIn m_standIn;
    std::unique_ptr<Appearance> m_appearance;
    QStringList *m_seen = nullptr;
};

void TestAppearance::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(gradient(37, 23, 40).save(file("first.png")));
    QVERIFY(gradient(20, 10, 200).save(file("second.png")));
    QVERIFY(gradient(30, 30, 120).save(file("third.jpg")));
    // Tests tell these two pictures apart by hash alone, so equal hashes would let a wrong result
    // pass.
    QVERIFY(expectedHash(file("first.png")) != expectedHash(file("second.png")));

    QFile corrupt(file("corrupt.png"));
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(500, '\x5a'));
    corrupt.close();

    QFile full(file("first.png"));
    QVERIFY(full.open(QIODevice::ReadOnly));
    QFile truncated(file("truncated.png"));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    // Signature and IHDR take 8 + 25 = 33 bytes, so the declared size is still there and the cut
    // falls after it.
    truncated.write(full.readAll().left(60));
    truncated.close();

    // A PNG whose header declares 100000 x 100000 pixels and that carries none.
    QByteArray ihdr("IHDR");
    for (quint32 v : {100000u, 100000u})
        for (int i = 3; i >= 0; --i)
            ihdr.append(char((v >> (8 * i)) & 0xff));
    // The length is given because the literal holds NUL bytes. With two sizes of four bytes, these
    // five make the 13 (0x0d) that the chunk declares.
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QFile huge(file("huge.png"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    const QByteArray idat("IDAT\x78\x9c", 6);
    huge.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("\0\0\0\x0d", 4) + ihdr + crc32BigEndian(ihdr)
               + QByteArray("\0\0\0\x02", 4) + idat + crc32BigEndian(idat));
    huge.close();

    // One encoding may sit at the gate while the next one runs.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
    QFile second(file("second.png"));
    QVERIFY(second.open(QIODevice::ReadOnly));
    QFile slow(file("slow.gate"));
    QVERIFY(slow.open(QIODevice::WriteOnly));
    // The wrapped picture is second.png, so a slow encoding that does end gives a hash other than
    // that of first.png.
    slow.write(GateImage::wrap(second.readAll()));
    slow.close();
    // Special files in the wallpaper's place.
    QVERIFY(mkfifo(QFile::encodeName(file("fifo.png")).constData(), 0600) == 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file("zero.png")));
    QFile oversize(file("oversize.png"));
    QVERIFY(oversize.open(QIODevice::WriteOnly));
    QVERIFY(oversize.resize(Ytk::Core::YRegularFile::WallpaperLimit + 1));
    oversize.close();

    m_standInBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("standin"));
    QVERIFY(m_standInBus.isConnected());
    m_standIn.bus = m_standInBus;
    QVERIFY(m_standInBus.registerObject(Path, &m_standIn, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(m_standInBus.registerService(Service));
}

// Runs before each data row too, so no answer or request count carries over; calls still held are
// forgotten without a reply.
void TestAppearance::init()
{
    m_standIn.answer = QStringLiteral("hold");
    m_standIn.monitors.clear();
    m_standIn.held.clear();
}

void TestAppearance::cleanup()
{
    // The client goes first, so what ends in the loop has no client to report to. The loop
    // releases as many permits as readers wait, because spare ones would let a reader of a later
    // test straight through.
    m_appearance.reset();
    // An encoding still waiting at the gate is let through and ends.
    while (!QThreadPool::globalInstance()->waitForDone(50))
        GateImage::release(GateImage::waiting());
}

// Ping goes out on the client's connection, and the bus keeps the order of messages between two
// peers, so its answer arrives behind the replies sent earlier. Waiting for the pool then ends the
// encodings these started, and the posted events carry their results to the client. Callers must
// know that the client's request has arrived, or Ping may overtake it, and no reader may be at the
// gate, or the wait lasts until its deadline.
void TestAppearance::settle()
{
    const QDBusMessage ping = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Ping"));
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(ping));
    QSignalSpy answered(&watcher, &QDBusPendingCallWatcher::finished);
    QTRY_COMPARE(answered.size(), 1);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

// Waits until the count is exactly one, so the permit goes to the reader blocked now and none is
// left over.
void TestAppearance::releaseSlowRead()
{
    QTRY_COMPARE(GateImage::waiting(), 1);
    GateImage::release();
}

void TestAppearance::imageFormats_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("32-bit RGB") << QImage::Format_RGB32;
    QTest::newRow("ARGB") << QImage::Format_ARGB32;
    QTest::newRow("premultiplied ARGB") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("24-bit RGB") << QImage::Format_RGB888;
    QTest::newRow("grey") << QImage::Format_Grayscale8;
    QTest::newRow("indexed") << QImage::Format_Indexed8;
    QTest::newRow("16-bit RGB") << QImage::Format_RGB16;
}

// Whatever the reader hands over, the hash is that of its 24-bit RGB form.
void TestAppearance::imageFormats()
{
    QFETCH(QImage::Format, format);
    QImage source = gradient(41, 19, 90).convertToFormat(QImage::Format_ARGB32);
    // Row 3 gets alpha from 0 to 40 * 6 = 240, so formats that keep, premultiply or drop alpha
    // really differ there; the odd width leaves padding in the narrower formats.
    for (int x = 0; x < source.width(); ++x)
        source.setPixelColor(x, 3, QColor(200, 10, 60, x * 6));
    const QImage image = source.convertToFormat(format);
    QVERIFY(!packedHash(image).isEmpty());
    QCOMPARE(Appearance::blurhashOfImage(image), packedHash(image));
}

void TestAppearance::defaultUntilFirstEncoding()
{
    m_appearance = std::make_unique<Appearance>();
    QSignalSpy changed(m_appearance.get(), &Appearance::wallpaperBlurhashChanged);
    QCOMPARE(m_appearance->wallpaperBlurhash(), DefaultHash);

    QTRY_COMPARE(m_standIn.monitors.size(), 1);
    QVERIFY(QGuiApplication::primaryScreen());
    QCOMPARE(m_standIn.monitors.first(), QGuiApplication::primaryScreen()->name());
    settle();
    QCOMPARE(m_appearance->wallpaperBlurhash(), DefaultHash);
    QCOMPARE(changed.size(), 0);

    // Odd width: the image store pads its rows, the hash must not see it.
    m_standIn.release(url("first.png"));
    QTRY_COMPARE(m_appearance->wallpaperBlurhash(), expectedHash(file("first.png")));
    QCOMPARE(changed.size(), 1);
}

void TestAppearance::badWallpaperKeepsHash_data()
{
    QTest::addColumn<QString>("answer");

    QTest::newRow("plain path without scheme") << file("second.png");
    QTest::newRow("not a file URL") << "https://example.org/second.png";
    QTest::newRow("empty reply") << "";
    QTest::newRow("missing file") << url("missing.png");
    QTest::newRow("directory") << QUrl::fromLocalFile(m_dir.path()).toString();
    QTest::newRow("FIFO") << url("fifo.png");
    QTest::newRow("link to /dev/zero") << url("zero.png");
    QTest::newRow("larger than any wallpaper") << url("oversize.png");
    QTest::newRow("corrupt image") << url("corrupt.png");
    QTest::newRow("truncated image") << url("truncated.png");
    QTest::newRow("enormous declared size") << url("huge.png");
    QTest::newRow("error reply") << "error";
}

void TestAppearance::badWallpaperKeepsHash()
{
    QFETCH(QString, answer);

    // A good picture comes first and leaves one known hash and one notification, which the bad
    // answer must not alter.
    m_standIn.answer = url("first.png");
    m_appearance = std::make_unique<Appearance>();
    QSignalSpy changed(m_appearance.get(), &Appearance::wallpaperBlurhashChanged);
    const QString first = expectedHash(file("first.png"));
    QTRY_COMPARE(m_appearance->wallpaperBlurhash(), first);

    // A FIFO opened by mistake would hold the encoding, and settle() with it.
    const FifoGuard guard({ file("fifo.png") }, 8000);
    m_standIn.answer = answer;
    // An announced message that does not appear fails the test, so these lines check the log as
    // well.
    if (answer == QLatin1String("error"))
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Cannot get wallpaper from dbus:.*no wallpaper today")));
    if (answer.endsWith(QLatin1String("huge.png")))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^wallpaper too large to encode:")));
    // The 5000 ms allowed below lie under the 8000 given to the guard, so a read that ended only
    // through the guard fails the time check.
    QElapsedTimer clock;
    clock.start();
    refresh();
    QTRY_COMPARE(m_standIn.monitors.size(), 2);
    settle();
    // Refused at once, never read until the guard steps in.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_appearance->wallpaperBlurhash(), first);
    QCOMPARE(changed.size(), 1);
}

void TestAppearance::sameHashStillNotifies()
{
    m_standIn.answer = url("third.jpg");
    m_appearance = std::make_unique<Appearance>();
    QSignalSpy changed(m_appearance.get(), &Appearance::wallpaperBlurhashChanged);
    QTRY_COMPARE(changed.size(), 1);
    const QString hash = m_appearance->wallpaperBlurhash();
    QCOMPARE(hash, expectedHash(file("third.jpg")));

    refresh();
    // The hash cannot show that the second encoding is done, so the count of notifications is
    // awaited.
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(m_appearance->wallpaperBlurhash(), hash);
}

void TestAppearance::newestRequestWins()
{
    // The first wallpaper reads as from a mount that stopped answering: its
    // encoding waits until the test lets it end with the second picture, as
    // this probe shows.
    QFuture<QString> probe = QtConcurrent::run(&Appearance::blurhashOfFile, QUrl(url("slow.gate")));
    releaseSlowRead();
    QCOMPARE(probe.result(), expectedHash(file("second.png")));

    m_standIn.answer = url("slow.gate");
    m_appearance = std::make_unique<Appearance>();
    QSignalSpy changed(m_appearance.get(), &Appearance::wallpaperBlurhashChanged);
    // The answer may change only after this request has taken slow.gate.
    QTRY_COMPARE(m_standIn.monitors.size(), 1);

    m_standIn.answer = url("first.png");
    refresh();
    QTRY_COMPARE(m_appearance->wallpaperBlurhash(), expectedHash(file("first.png")));
    QCOMPARE(changed.size(), 1);

    // The older encoding now ends with a different picture; nobody listens.
    releaseSlowRead();
    // Any result of the old encoding would be delivered by these three calls; without them the
    // comparison could pass too early.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_appearance->wallpaperBlurhash(), expectedHash(file("first.png")));
    QCOMPARE(changed.size(), 1);
}

// Changed counts only with the exact type: the right word as value, in other case or with a
// trailing space must not cause a request.
void TestAppearance::otherChangesStartNothing()
{
    m_standIn.answer = url("first.png");
    m_appearance = std::make_unique<Appearance>();
    QTRY_COMPARE(m_standIn.monitors.size(), 1);

    // Our own subscription on the client's connection tells when the client has seen the signals.
    QStringList seen;
    QDBusConnection::sessionBus().connect(Service, Path, Interface, QStringLiteral("Changed"), this,
                                          SLOT(recordChanged(QString, QString)));
    m_seen = &seen;
    Q_EMIT m_standIn.Changed(QStringLiteral("background"), QStringLiteral("allwallpaperuris"));
    Q_EMIT m_standIn.Changed(QStringLiteral("AllWallpaperUris"), QString());
    Q_EMIT m_standIn.Changed(QStringLiteral("allwallpaperuris "), QString());
    QTRY_COMPARE(seen.size(), 3);
    QCoreApplication::sendPostedEvents();
    settle();
    QCOMPARE(m_standIn.monitors.size(), 1);

    // A matching signal still works, so the silence before was not a lost subscription.
    refresh();
    QTRY_COMPARE(m_standIn.monitors.size(), 2);
    QDBusConnection::sessionBus().disconnect(Service, Path, Interface, QStringLiteral("Changed"), this,
                                             SLOT(recordChanged(QString, QString)));
    // The list ends with this function; from here recordChanged() ignores what arrives.
    m_seen = nullptr;
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
