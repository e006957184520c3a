/*
 * Tests the scanning, lookup, launching and change reporting of AppInfoMonitor against a real GIO
 * database whose data directories are temporary. main() builds the Environment first,
 * initTestCase() then fills its application directories with copied fixtures and generated
 * entries, sound and malformed, and the scanning tests compare the records with fixed values or
 * with GIO's own list. The last two tests add and remove entries while a monitor is alive and wait
 * for its signal. All share the directories, and launch() relies on no earlier test having started
 * the tracer entry.
 */
#include <gio/gio.h>
#include <gio/gdesktopappinfo.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include "appinfomonitor.h"
#include "fiforelease.h"
#include "../common/desktopentries.h"
#include "../common/fifoguard.h"

using namespace DesktopEntries;

class TestAppInfoMonitor : public QObject
{
    Q_OBJECT
public:
    explicit TestAppInfoMonitor(Environment *env) : m_env(env) {}

private Q_SLOTS:
    void initTestCase();

    void shouldShow_data();
    void shouldShow();
    void values_data();
    void values();
    void recordsFollowGioOrder();
    void malformedEntries();

    void desktopFilePath();
    void launch();

    void changeSignal();
    void fifoEntry();

private:
    QHash<QString, AppInfoRecord> scanById() const;
    QString writeScript(const QString &name, const QByteArray &body) const;

    // Borrowed from main(), where the Environment is declared earlier and so outlives this object.
    Environment *m_env = nullptr;
    // Path that the tracer script creates; launch() takes its appearance as proof that the program
    // ran.
    QString m_trace;
    QByteArray m_hugeName;
};

// Returns the script's full path, or a null string if the file cannot be opened, which the caller
// must check before building an Exec line from it.
QString TestAppInfoMonitor::writeScript(const QString &name, const QByteArray &body) const
{
    const QString path = m_env->root.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(body);
    f.close();
    // Execute permission matters even for the broken script: GIO drops an entry whose Exec program
    // it cannot find as an executable.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestAppInfoMonitor::initTestCase()
{
    const QString fixtures = QFINDTESTDATA("applications");
    QVERIFY(!fixtures.isEmpty());
    // copyFiles() also fails on an empty source, so a missing fixture set stops the run here
    // instead of confusing the later tests.
    QVERIFY(copyFiles(fixtures, m_env->systemApps));

    // Launch fixtures: one program that leaves a trace, one that cannot start.
    m_trace = m_env->root.filePath(QStringLiteral("launched"));
    const QString tracer = writeScript(QStringLiteral("tracer.sh"), "#!/bin/sh\ntouch \"$1\"\n");
    // The file exists and is executable, but the interpreter named on its first line does not
    // exist, so starting it fails.
    const QString broken = writeScript(QStringLiteral("broken.sh"), "#!/nonexistent/interpreter\n");
    QVERIFY(!tracer.isEmpty() && !broken.isEmpty());
    QVERIFY(write(m_env->userApps, "tracer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Tracer\nExec=" + tracer.toUtf8() + " "
                      + m_trace.toUtf8() + "\n"));
    QVERIFY(write(m_env->userApps, "broken.desktop",
                  "[Desktop Entry]\nType=Application\nName=Broken\nExec=" + broken.toUtf8() + "\n"));

    // Malformed entries beside a well-formed one in the same directory.
    m_hugeName = QByteArray(1 << 20, 'N');
    QByteArray garbage(4096, '\0');
    // A fixed seed gives the same 4096 bytes in every run, so a failure can be repeated.
    QRandomGenerator rng(42);
    for (char &c : garbage)
        c = char(rng.bounded(256));
    QVERIFY(write(m_env->userApps, "neighbour.desktop", entry("Neighbour")));
    QVERIFY(write(m_env->userApps, "bad-utf8-name.desktop", entry("Bad \xff\xfe name")));
    QVERIFY(write(m_env->userApps, "bad-utf8-keys.desktop",
                  entry("Bad Keys", "Categories=Game;\xc3(;\nKeywords=a\x80;b\nIcon=\xed\xa0\x80\n")));
    QVERIFY(write(m_env->userApps, "missing-name.desktop", "[Desktop Entry]\nType=Application\nExec=/bin/true\n"));
    QVERIFY(write(m_env->userApps, "huge.desktop",
                  entry(m_hugeName, "Categories=" + QByteArray("Game;").repeated(20000)
                                        + "\nKeywords=" + QByteArray("word;").repeated(50000) + "\n")));
    QVERIFY(write(m_env->userApps, "bad-data-url.desktop",
                  entry("Bad Data URL", "Icon=data:image/png;base64,%%%not*base64%%%\n")));
    QVERIFY(write(m_env->userApps, "garbage.desktop", garbage));
    QVERIFY(write(m_env->userApps, "empty.desktop", QByteArray()));
    QVERIFY(write(m_env->userApps, "no-group.desktop", "Name=No Group\nExec=/bin/true\n"));
    QVERIFY(write(m_env->userApps, "broken-group.desktop", "[Desktop Entry\nName=Broken Group\nExec=/bin/true\n"));
}

// Scans with a temporary monitor and indexes the records by id. The hash loses the scan's order,
// so recordsFollowGioOrder() reads the list directly.
QHash<QString, AppInfoRecord> TestAppInfoMonitor::scanById() const
{
    QHash<QString, AppInfoRecord> byId;
    for (const AppInfoRecord &r : AppInfoMonitor().scanDesktopEntries())
        byId.insert(r.value("id"), r);
    return byId;
}

// The rows about this desktop depend on XDG_CURRENT_DESKTOP, which Environment sets to KYX. The
// last row shows that the user's directory is scanned as well as the system one.
void TestAppInfoMonitor::shouldShow_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("shown");
    QTest::newRow("plain") << "plain.desktop" << true;
    QTest::newRow("NoDisplay") << "no-display.desktop" << false;
    QTest::newRow("Hidden") << "hidden.desktop" << false;
    QTest::newRow("OnlyShowIn this desktop") << "only-show-in-own.desktop" << true;
    QTest::newRow("OnlyShowIn another") << "only-show-in-other.desktop" << false;
    QTest::newRow("NotShowIn this desktop") << "not-show-in-own.desktop" << false;
    QTest::newRow("NotShowIn another") << "not-show-in-other.desktop" << true;
    QTest::newRow("TryExec missing") << "try-exec-missing.desktop" << false;
    QTest::newRow("TryExec on PATH") << "try-exec-present.desktop" << true;
    QTest::newRow("user directory") << "tracer.desktop" << true;
}

void TestAppInfoMonitor::shouldShow()
{
    QFETCH(QString, id);
    QFETCH(bool, shown);
    QCOMPARE(scanById().contains(id), shown);
}

// A key missing from the record reads as an empty string here. In the vendor rows a generic name
// takes over only under the own vendor's prefix: an empty or missing one leaves the name as it is,
// as in kyx-empty, and so does a prefix in other case or of another vendor.
void TestAppInfoMonitor::values_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name") << "plain.desktop" << "name" << "Plain";
    QTest::newRow("theme icon") << "plain.desktop" << "icon" << "plain-icon";
    QTest::newRow("file icon") << "file-icon.desktop" << "icon" << "/usr/share/pixmaps/startgrid-test.png";
    QTest::newRow("no icon") << "no-extras.desktop" << "icon" << "";
    QTest::newRow("categories unsplit") << "plain.desktop" << "categories" << "AudioVideo;Player;";
    QTest::newRow("categories without trailing") << "file-icon.desktop" << "categories" << "Graphics";
    QTest::newRow("no categories") << "no-extras.desktop" << "categories" << "";
    QTest::newRow("keywords joined") << "plain.desktop" << "keywords" << "one;two";
    QTest::newRow("no keywords") << "no-extras.desktop" << "keywords" << "";
    QTest::newRow("id") << "plain.desktop" << "id" << "plain.desktop";
    QTest::newRow("other key") << "plain.desktop" << "exec" << "";
    QTest::newRow("own vendor, generic name") << "vendor-own.desktop" << "name" << "Tool";
    QTest::newRow("own vendor, no generic name") << "vendor-own-no-generic.desktop" << "name" << "kyx-bare";
    QTest::newRow("own vendor, empty generic name") << "vendor-own-empty-generic.desktop" << "name" << "kyx-empty";
    QTest::newRow("vendor in other case") << "vendor-case.desktop" << "name" << "kyx-case";
    QTest::newRow("other vendor") << "vendor-other.desktop" << "name" << "acme-tool";
    QTest::newRow("no vendor") << "no-vendor.desktop" << "name" << "Plain Generic";
}

void TestAppInfoMonitor::values()
{
    QFETCH(QString, id);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const auto records = scanById();
    // Without this check a missing record would read as empty strings and satisfy the rows that
    // expect an empty value.
    QVERIFY(records.contains(id));
    QCOMPARE(records.value(id).value(key), expected);
}

// Builds the expected lists from GIO itself, with its own visibility test, and requires the scan
// to return the same ids and paths in the same order.
void TestAppInfoMonitor::recordsFollowGioOrder()
{
    QStringList gioIds;
    QStringList gioPaths;
    GList *all = g_app_info_get_all();
    for (GList *l = all; l; l = l->next) {
        auto *info = static_cast<GAppInfo *>(l->data);
        if (!g_app_info_should_show(info))
            continue;
        gioIds.append(QString::fromUtf8(g_app_info_get_id(info)));
        gioPaths.append(QString::fromUtf8(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info))));
    }
    // The ids and paths were copied into QStrings above, so the list and its references can go
    // before the comparison.
    g_list_free_full(all, g_object_unref);

    QStringList ids;
    QStringList paths;
    for (const AppInfoRecord &r : AppInfoMonitor().scanDesktopEntries()) {
        QCOMPARE(r.size(), 6);
        ids.append(r.value("id"));
        paths.append(r.value("filepath"));
    }
    // Keeps two empty or nearly empty lists from passing as equal.
    QVERIFY(ids.size() > 5);
    QCOMPARE(ids, gioIds);
    QCOMPARE(paths, gioPaths);
    QCOMPARE(paths.at(ids.indexOf("plain.desktop")), m_env->systemApps + "/plain.desktop");
}

// Entries such as missing-name.desktop are required neither to appear nor to be absent; if the
// scan returns them, the last loop still demands a record of six keys.
void TestAppInfoMonitor::malformedEntries()
{
    const auto records = scanById();
    for (const char *good : {"neighbour.desktop", "tracer.desktop", "plain.desktop", "no-extras.desktop"})
        QVERIFY2(records.contains(good), good);

    // The scan passes the icon string on; decoding it is the icon lookup's business.
    QCOMPARE(records.value("bad-data-url.desktop").value("icon"), "data:image/png;base64,%%%not*base64%%%");
    QCOMPARE(records.value("huge.desktop").value("name"), QString::fromLatin1(m_hugeName));
    // "Game;" is 5 characters, repeated 20000 times: all 100000 must arrive.
    QCOMPARE(records.value("huge.desktop").value("categories").size(), 5 * 20000);
    for (const char *broken : {"garbage.desktop", "empty.desktop", "no-group.desktop", "broken-group.desktop"})
        QVERIFY2(!records.contains(broken), broken);
    for (const AppInfoRecord &r : records)
        QCOMPARE(r.size(), 6);
}

void TestAppInfoMonitor::desktopFilePath()
{
    QCOMPARE(AppInfoMonitor::desktopFilePath("plain.desktop"), m_env->systemApps + "/plain.desktop");
    QCOMPARE(AppInfoMonitor::desktopFilePath("tracer.desktop"), m_env->userApps + "/tracer.desktop");
    // Known to the database though not shown.
    QCOMPARE(AppInfoMonitor::desktopFilePath("no-display.desktop"), m_env->systemApps + "/no-display.desktop");
    QCOMPARE(AppInfoMonitor::desktopFilePath("unknown.desktop"), QString());
    // Ids are case-sensitive: plain.desktop exists, Plain.desktop does not.
    QCOMPARE(AppInfoMonitor::desktopFilePath("Plain.desktop"), QString());
    QCOMPARE(AppInfoMonitor::desktopFilePath(QString()), QString());
}

void TestAppInfoMonitor::launch()
{
    QVERIFY(!AppInfoMonitor::launchDesktopEntry("unknown.desktop"));
    QVERIFY(!AppInfoMonitor::launchDesktopEntry(QString()));
    // Exists, but its program cannot start: only existence is reported.
    QVERIFY(AppInfoMonitor::launchDesktopEntry("broken.desktop"));

    // The trace must not exist yet, or the wait below would pass without the program running.
    QVERIFY(!QFile::exists(m_trace));
    QVERIFY(AppInfoMonitor::launchDesktopEntry("tracer.desktop"));
    QTRY_VERIFY(QFile::exists(m_trace));
}

void TestAppInfoMonitor::changeSignal()
{
    // A destroyed monitor must be gone from GIO's handlers before the next change.
    delete new AppInfoMonitor;

    AppInfoMonitor monitor;
    QSignalSpy spy(&monitor, &AppInfoMonitor::changed);
    // GIO reports changes only for directories it has read since the last report.
    monitor.scanDesktopEntries();
    QVERIFY(write(m_env->userApps, "installed.desktop", entry("Installed")));
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 10000);
    // This scan also makes GIO read the directories again, which the report of the removal below
    // needs.
    QVERIFY(scanById().contains("installed.desktop"));

    // Drops the notifications already counted for the install, so the next wait needs a later one.
    spy.clear();
    QVERIFY(QFile::remove(m_env->userApps + "/installed.desktop"));
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 10000);
    QVERIFY(!scanById().contains("installed.desktop"));
}

// A FIFO named like a desktop entry, and a well-formed entry installed with
// it: the scan skips the one and finds the other, without waiting for a writer.
void TestAppInfoMonitor::fifoEntry()
{
    AppInfoMonitor monitor;
    QSignalSpy spy(&monitor, &AppInfoMonitor::changed);
    monitor.scanDesktopEntries();
    const QString fifo = m_env->userApps + "/stuck.desktop";
    // mkfifo() takes a byte path, so the name goes through Qt's file name encoding. Opening a FIFO
    // to read normally blocks until a writer appears, which is what the scan must avoid.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // Should the scan open the FIFO anyway, this frees it late: the timing then fails.
    constexpr int guardMs = 8000;
    const FifoGuard guard({ fifo }, guardMs);
    QVERIFY(write(m_env->userApps, "besidefifo.desktop", entry("Beside")));
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 10000);

    QElapsedTimer clock;
    clock.start();
    const QHash<QString, AppInfoRecord> found = scanById();
    QVERIFY(found.contains("besidefifo.desktop"));
    QVERIFY(!found.contains("stuck.desktop"));
    QVERIFY(AppInfoMonitor::desktopFilePath("stuck.desktop").isEmpty());
    QVERIFY2(clock.elapsed() < guardMs, qPrintable(QString::number(clock.elapsed()) + " ms"));
    QCOMPARE(FifoRelease::desktopEntryFifos(), QStringList { fifo });

    QVERIFY(QFile::remove(fifo));
    QVERIFY(QFile::remove(m_env->userApps + "/besidefifo.desktop"));
}

// Stands in for QTEST_MAIN because the environment variables must be set before QGuiApplication,
// whose platform code may use GIO. Locals are destroyed in reverse order, so the temporary
// directories go last.
int main(int argc, char *argv[])
{
    Environment env;
    QGuiApplication app(argc, argv);
    TestAppInfoMonitor test(&env);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appinfomonitor.moc"
