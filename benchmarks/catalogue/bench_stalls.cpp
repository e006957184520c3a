// How long the GUI thread stops while the catalogue changes under the models
// the launcher keeps (apps model, search, sorted list, favourites, arrangement
// with its ini file, one page view): the longest gap of a 1 ms pinger timer on
// the GUI thread while an installer writes or deletes 200 entries at once with
// 3,000 present, and while one entry changes with 5,000 present. The baseline
// is what a bare GIO walk of the same catalogue costs on the GUI thread.
#include <gio/gio.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "appsmodel.h"
#include "categorizedsortproxymodel.h"
#include "favoritedproxymodel.h"
#include "multipageproxymodel.h"
#include "multipagesortfilterproxymodel.h"
#include "searchfilterproxymodel.h"

#include "../benchutil.h"
#include "../generatedcatalogue.h"
#include "../../tests/common/desktopentries.h"

namespace {

DesktopEntries::Environment *env = nullptr;
QStringList icons;

// The longest time the GUI thread did not come back to its event loop.
class Pinger : public QObject
{
public:
    Pinger()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
            m_last = m_clock.nsecsElapsed();
        });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double longestMs() const { return m_longest / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Counts the rewrites of one file in a directory: a settings save ends with
// the rename of its temporary copy over the file, or a direct write of it.
class WriteCounter
{
public:
    WriteCounter(const QString &dir, const QString &name)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_name(name.toUtf8())
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<inotify_event *>(p);
                if (event->len && m_name == event->name)
                    ++count;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int m_fd = -1;
    QByteArray m_name;
};

double bareWalkMs()
{
    return BenchUtil::timeNs([] {
        GList *all = g_app_info_get_all();
        int shown = 0;
        for (GList *l = all; l; l = l->next)
            shown += g_app_info_should_show(static_cast<GAppInfo *>(l->data)) ? 1 : 0;
        g_list_free_full(all, g_object_unref);
        QVERIFY(shown >= 0);
    }) / 1e6;
}

// The models of a running launcher on one catalogue.
struct Launcher
{
    QTemporaryDir config;
    AppsModel apps;
    SearchFilterProxyModel search{&apps};
    CategorizedSortProxyModel sorted{&apps};
    FavoritedProxyModel favourites{&apps};
    std::unique_ptr<MultipageProxyModel> arrangement;
    MultipageSortFilterProxyModel page;

    explicit Launcher(bool withArrangement = true)
    {
        sorted.setCategoryType(CategorizedSortProxyModel::Alphabetary);
        if (!withArrangement)
            return;
        arrangement = std::make_unique<MultipageProxyModel>(&apps, config.filePath(QStringLiteral("item-arrangement.ini")));
        page.setFolderId(0);
        page.setPageId(0);
        page.setSourceModel(arrangement.get());
    }
};

} // namespace

class bench_Stalls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void installAndRemove200_data();
    void installAndRemove200();
    void refreshAt5000();

private:
    // Lets the catalogue settle: no row count change for a while.
    void settle(AppsModel &apps);
};

void bench_Stalls::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    icons = GeneratedCatalogue::themeIconNames();
    QVERIFY(GeneratedCatalogue::makeDataDir(QFileInfo(env->systemApps).path(), 0, 3000, icons));
}

void bench_Stalls::settle(AppsModel &apps)
{
    int rows = -1;
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 700) {
        QTest::qWait(20);
        if (apps.rowCount() != rows) {
            rows = apps.rowCount();
            quiet.restart();
        }
    }
}

void bench_Stalls::installAndRemove200_data()
{
    QTest::addColumn<bool>("withArrangement");
    QTest::newRow("all models") << true;
    // What the arrangement model's share of the stall is.
    QTest::newRow("without the arrangement") << false;
}

void bench_Stalls::installAndRemove200()
{
    QFETCH(bool, withArrangement);
    Launcher launcher(withArrangement);
    QCOMPARE(launcher.apps.rowCount(), 3000);
    settle(launcher.apps);
    WriteCounter writes(launcher.config.path(), QStringLiteral("item-arrangement.ini"));
    const double walk = bareWalkMs();

    const QString apps = env->systemApps;
    for (const bool install : {true, false}) {
        writes.take();
        Pinger pinger;
        // The installer is another program: its writes do not hold up our loop.
        std::thread installer([&] {
            for (int i = 3000; i < 3200; ++i) {
                if (install)
                    GeneratedCatalogue::write(apps, i, icons);
                else
                    QFile::remove(apps + QLatin1Char('/') + GeneratedCatalogue::fileName(i));
            }
        });
        const int expected = install ? 3200 : 3000;
        const bool arrived = QTest::qWaitFor([&] { return launcher.apps.rowCount() == expected; }, 60000);
        installer.join();
        QVERIFY(arrived);
        settle(launcher.apps);
        QCOMPARE(launcher.apps.rowCount(), expected);
        const double stall = pinger.longestMs();
        const char *what = install ? "200 entries installed at once, 3000 present" : "200 entries removed at once, 3200 present";
        qInfo("%s, %s: longest GUI stall %.1f ms (goal 100 ms), bare GIO walk %.1f ms, ratio %.2f; "
              "item-arrangement.ini written %d times",
              what, QTest::currentDataTag(), stall, walk, stall / walk, writes.take());
    }
}

void bench_Stalls::refreshAt5000()
{
    const QString apps = env->systemApps;
    for (int i = 3000; i < 5000; ++i)
        QVERIFY(GeneratedCatalogue::write(apps, i, icons));
    Launcher launcher;
    QTRY_COMPARE_WITH_TIMEOUT(launcher.apps.rowCount(), 5000, 30000);
    settle(launcher.apps);
    const double walk = bareWalkMs();

    QList<double> stalls;
    for (int r = 0; r < 3; ++r) {
        // One entry renamed: the rescan is of everything, the change of one row.
        const QString renamed = QStringLiteral("Renamed %1").arg(r);
        Pinger pinger;
        std::thread editor([&] {
            DesktopEntries::write(apps, GeneratedCatalogue::fileName(7),
                                  DesktopEntries::entry(renamed.toUtf8(), "Icon=" + icons.value(7).toUtf8() + "\n"));
        });
        editor.join();
        QVERIFY(QTest::qWaitFor([&] {
            const AppItem *item = launcher.apps.itemFromDesktopId(GeneratedCatalogue::fileName(7));
            return item && item->displayName() == renamed;
        }, 30000));
        settle(launcher.apps);
        stalls << pinger.longestMs();
    }
    const double stall = BenchUtil::median(QList<qint64>{qint64(stalls[0] * 1e6), qint64(stalls[1] * 1e6),
                                                         qint64(stalls[2] * 1e6)}) / 1e6;
    qInfo("catalogue refresh at 5000 entries: longest GUI stall %.1f ms (goal 100 ms), bare GIO walk %.1f ms, ratio %.2f",
          stall, walk, stall / walk);
}

int main(int argc, char *argv[])
{
    DesktopEntries::Environment e;
    env = &e;
    QGuiApplication app(argc, argv);
    bench_Stalls bench;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_stalls.moc"
