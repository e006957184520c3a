/*
 * Checks opening folders and playing system sounds through YDesktopServices. A fixture on its own
 * thread and bus connection takes the file manager's name and records what it is asked, while
 * UrlOpener catches file URLs that go the fallback way. The folder tests look at both, to see
 * which of the two ways was taken. The sound tests look at when the sound library gets loaded and
 * at the result without a server; they depend on the order in which they are declared.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QFile>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <ydesktopservices.h>

using Ytk::Gui::YDesktopServices;

// Stands in for the file manager on the private bus. It lives on a thread of
// its own, since the toolkit waits for the reply on the main thread.
class FileManagerFixture : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Guards the three fields below: ShowFolders() writes them on the fixture's thread, the tests
    // read them on the main thread.
    QMutex mutex;
    QStringList uris;
    QString startupId;
    int calls = 0;

public Q_SLOTS:
    void ShowFolders(const QStringList &u, const QString &s)
    {
        QMutexLocker locker(&mutex);
        uris = u;
        startupId = s;
        ++calls;
    }
};

// Stands in for the desktop's URL opener, the fallback.
class UrlOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

class tst_YDesktopServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void showFolderAsksTheFileManager_data();
    void showFolderAsksTheFileManager();
    void withoutFileManagerTheUrlIsOpened();
    // Has to stay ahead of the other sound test: slots run in declaration order, and a library
    // once loaded would fail the first check.
    void soundLibraryOpensOnFirstSound();
    void soundIsQuietWithoutServer();

private:
    int fixtureCalls()
    {
        QMutexLocker locker(&m_fixture->mutex);
        return m_fixture->calls;
    }

    QThread m_thread;
    // Has no parent, since moveToThread() refuses objects with one; cleanupTestCase() deletes it.
    FileManagerFixture *m_fixture = nullptr;
};

void tst_YDesktopServices::initTestCase()
{
    m_fixture = new FileManagerFixture;
    // Moved before it is registered, so incoming calls are delivered on m_thread from the start.
    m_fixture->moveToThread(&m_thread);
    m_thread.start();
    QDBusConnection fixture = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fixture"));
    QVERIFY(fixture.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), m_fixture,
                                   QDBusConnection::ExportAllSlots));
    // The name is taken last, so whoever finds the service also finds its object.
    QVERIFY(fixture.registerService(QStringLiteral("org.freedesktop.FileManager1")));
}

void tst_YDesktopServices::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("fixture"));
    m_thread.quit();
    // Once the thread has ended no slot can still be running, and the object may be deleted from
    // here.
    m_thread.wait();
    delete m_fixture;
}

void tst_YDesktopServices::showFolderAsksTheFileManager_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("startupId");
    QTest::addColumn<QString>("uri");

    QTest::newRow("plain") << "/home/user/Documents" << "" << "file:///home/user/Documents";
    // The URI is percent-encoded UTF-8: the space becomes %20, and each of the two characters
    // gives three bytes, the first E5 9B BE.
    QTest::newRow("space and non-ASCII") << QString::fromUtf8("/home/user/My Pictures/图片") << "id-1"
                                         << "file:///home/user/My%20Pictures/%E5%9B%BE%E7%89%87";
}

void tst_YDesktopServices::showFolderAsksTheFileManager()
{
    QFETCH(QString, path);
    QFETCH(QString, startupId);
    QFETCH(QString, uri);

    UrlOpener opener;
    // Catches file URLs inside the test, so a wrongly taken fallback is recorded and starts no
    // program.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    // The counter runs on across rows, so only its increase shows that this call arrived.
    const int before = fixtureCalls();
    // Sent, not awaited: the reply comes later.
    QVERIFY(YDesktopServices::showFolder(path, startupId));
    QTRY_COMPARE(fixtureCalls(), before + 1);
    // Gives events already queued a turn, so a late fallback is recorded before the handler goes
    // away.
    QTest::qWait(0);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(opener.opened, QList<QUrl>());
    QMutexLocker locker(&m_fixture->mutex);
    QCOMPARE(m_fixture->uris, QStringList { uri });
    QCOMPARE(m_fixture->startupId, startupId);
}

void tst_YDesktopServices::withoutFileManagerTheUrlIsOpened()
{
    // Refers by name to the connection opened in initTestCase() and opens no new one.
    QDBusConnection fixture(QStringLiteral("fixture"));
    QVERIFY(fixture.unregisterService(QStringLiteral("org.freedesktop.FileManager1")));
    UrlOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    // The empty path in the middle must be dropped: three entries go in, and two URLs are opened
    // in the order given.
    QVERIFY(YDesktopServices::showFolders({ QStringLiteral("/home/user/Music"), QString(),
                                            QStringLiteral("/home/user/Videos") }));
    QTRY_COMPARE(opener.opened.size(), 2);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(opener.opened.first(), QUrl(QStringLiteral("file:///home/user/Music")));
    QCOMPARE(opener.opened.last(), QUrl(QStringLiteral("file:///home/user/Videos")));
    // Gives the name back, so that the file manager can be reached again after this test.
    QVERIFY(fixture.registerService(QStringLiteral("org.freedesktop.FileManager1")));
}

// Linux lists the files mapped into the process in /proc/self/maps. If that cannot be read the
// answer is false, so the check after the sound would fail rather than pass unnoticed.
static bool soundLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcanberra.so");
}

void tst_YDesktopServices::soundLibraryOpensOnFirstSound()
{
    // A process that never plays a sound never maps the library and the ones it needs.
    QVERIFY(!soundLibraryMapped());
    // The result is ignored: the library must be loaded whether or not a sound can be played.
    YDesktopServices::playSystemSoundEffect(YDesktopServices::SSE_Notifications);
    QVERIFY(soundLibraryMapped());
}

void tst_YDesktopServices::soundIsQuietWithoutServer()
{
    // No sound server in the test environment: no playback, no crash, and a
    // second attempt does not retry the connection.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QCOMPARE(YDesktopServices::playSystemSoundEffect(YDesktopServices::SSE_SendFileComplete), false);
    QCOMPARE(YDesktopServices::playSystemSoundEffect(YDesktopServices::SSE_Error), false);
    // The cast from 3 ties the number itself to the name "complete", so shifting the enumerators
    // would show up here.
    QCOMPARE(YDesktopServices::soundEffectName(YDesktopServices::SystemSoundEffect(3)), QStringLiteral("complete"));
}

QTEST_MAIN(tst_YDesktopServices)
#include "tst_ydesktopservices.moc"
