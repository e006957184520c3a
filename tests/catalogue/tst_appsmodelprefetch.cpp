// GIO headers first: they use "signals" as an identifier.
#include <gio/gio.h>

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>

#include "appinfomonitor.h"
#include "appsmodel.h"
#include "../common/desktopentries.h"

using namespace DesktopEntries;

namespace {
const int GioTimeout = 10000;

// A monitor of GIO's in a main context of its own: it tells when GIO has seen a
// change, without a monitor in the GUI thread's context.
struct ChangeWitness
{
    GMainContext *context = g_main_context_new();
    GAppInfoMonitor *monitor = nullptr;
    bool changed = false;

    ChangeWitness()
    {
        g_main_context_push_thread_default(context);
        monitor = g_app_info_monitor_get();
        g_main_context_pop_thread_default(context);
        g_signal_connect(monitor, "changed", G_CALLBACK(+[](GAppInfoMonitor *, gpointer self) {
                             static_cast<ChangeWitness *>(self)->changed = true;
                         }),
                         this);
    }
    ~ChangeWitness()
    {
        g_signal_handlers_disconnect_by_data(monitor, this);
        g_object_unref(monitor);
        g_main_context_unref(context);
    }
    bool waitForChange()
    {
        const QDeadlineTimer deadline(GioTimeout);
        while (!changed && !deadline.hasExpired()) {
            if (!g_main_context_iteration(context, FALSE))
                QThread::msleep(5);
        }
        return changed;
    }
};
} // namespace

class TestAppsModelPrefetch : public QObject
{
    Q_OBJECT
public:
    explicit TestAppsModelPrefetch(Environment *env) : m_env(env) {}

private Q_SLOTS:
    void changeDuringStartIsKept();

private:
    Environment *m_env = nullptr;
};

// At start the catalogue is read ahead, before the model and its monitor
// exist, and no event loop runs until the model does: an entry installed in
// that gap must still reach the model.
void TestAppsModelPrefetch::changeDuringStartIsKept()
{
    QVERIFY(write(m_env->systemApps, "alpha.desktop", entry("Alpha")));
    ChangeWitness witness;

    QFuture<AppInfoMonitor::Entries> read = AppInfoMonitor::prefetchDesktopEntries();
    read.waitForFinished();
    QCOMPARE(read.result().size(), 1);
    QVERIFY(write(m_env->userApps, "late.desktop", entry("Late")));
    QVERIFY(witness.waitForChange());

    AppsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.itemFromDesktopId("alpha.desktop"));
    QTRY_VERIFY_WITH_TIMEOUT(model.itemFromDesktopId("late.desktop"), GioTimeout);

    // The read ahead is taken once; a later model reads for itself.
    const AppsModel second;
    QCOMPARE(second.rowCount(), 2);
}

int main(int argc, char *argv[])
{
    Environment env;
    QGuiApplication app(argc, argv);
    TestAppsModelPrefetch test(&env);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appsmodelprefetch.moc"
