// Reconciliation and one drag-and-drop commit at 1,000 and 4,000 applications
// (half of them in 50 folders), each size's cost reported against the
// 1,000-application baseline of the same run; the longest GUI stall while 200
// applications arrive and leave at once with 3,000 present; and the start's
// load of the file against a plain settings read of the same file.

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "appitem.h"
#include "appsmodel.h"
#include "arrangementstore.h"
#include "multipageproxymodel.h"
#include "multipagesortfilterproxymodel.h"

constexpr int folderCount = 50;

struct Scenario {
    QTemporaryDir dir;
    AppsModel apps;
    std::unique_ptr<MultipageProxyModel> model;
    std::unique_ptr<MultipageSortFilterProxyModel> page;
    int dropFolder = 1;

    explicit Scenario(int appCount, bool withModel = true)
    {
        // Items go straight into the model: the desktop-entry scan is not what is measured.
        QStringList ids;
        for (int i = 0; i < appCount; ++i) {
            auto *item = new AppItem(QStringLiteral("app%1.desktop").arg(i));
            item->setDisplayName(QStringLiteral("App %1").arg(i));
            item->setIconName(QStringLiteral("icon%1").arg(i));
            item->setCategories({ QStringLiteral("Utility") });
            apps.appendRow(item);
            ids.append(item->desktopId());
        }
        const QString file = dir.filePath(QStringLiteral("item-arrangement.ini"));
        {
            QSettings settings(file, QSettings::IniFormat);
            const int inFolders = appCount / 2;
            const int perFolder = inFolders / folderCount;
            QStringList topLevel;
            for (int f = 1; f <= folderCount; ++f) {
                topLevel.append(QStringLiteral("internal/folders/%1").arg(f));
                settings.beginGroup(QStringLiteral("fullscreen/%1").arg(f));
                settings.setValue(QStringLiteral("name"), QStringLiteral("Folder %1").arg(f));
                const QStringList members = ids.mid((f - 1) * perFolder, perFolder);
                const int pages = (int(members.size()) + 11) / 12;
                settings.setValue(QStringLiteral("pageCount"), pages);
                for (int p = 0; p < pages; ++p)
                    settings.setValue(QStringLiteral("pageItems/%1").arg(p), members.mid(p * 12, 12));
                settings.endGroup();
            }
            topLevel += ids.mid(folderCount * perFolder);
            settings.beginGroup(QStringLiteral("fullscreen/toplevel"));
            const int pages = (int(topLevel.size()) + 27) / 28;
            settings.setValue(QStringLiteral("pageCount"), pages);
            for (int p = 0; p < pages; ++p)
                settings.setValue(QStringLiteral("pageItems/%1").arg(p), topLevel.mid(p * 28, 28));
            settings.endGroup();
        }
        if (!withModel)
            return;
        model = std::make_unique<MultipageProxyModel>(&apps, file);
        // One page view, as the grid keeps for the showing page.
        page = std::make_unique<MultipageSortFilterProxyModel>();
        page->setFolderId(0);
        page->setPageId(0);
        page->setSourceModel(model.get());
    }

    // One install and one uninstall: two reconciliations.
    void reconcile()
    {
        apps.appendRow(new AppItem(QStringLiteral("new.desktop")));
        settle();
        apps.removeRow(apps.rowCount() - 1);
        settle();
    }

    // What the model leaves for the event loop (reconciliation, the write) is part of the cost.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    // A top-level application filed into a folder, a different one each time
    // so that every commit changes the arrangement.
    void commit()
    {
        dropFolder = dropFolder % folderCount + 1;
        model->commitDndOperation(QStringLiteral("app%1.desktop").arg(apps.rowCount() - 1),
                                  QStringLiteral("internal/folders/%1").arg(dropFolder), MultipageProxyModel::DndJoin);
        settle();
    }
};

class bench_Arrangement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reconciliation_data();
    void reconciliation();
    void commitDndOperation_data();
    void commitDndOperation();
    void growth();
    void catalogueChange();
    void loadVersusSettingsRead();

private:
    void sizes();
};

void bench_Arrangement::sizes()
{
    QTest::addColumn<int>("appCount");
    QTest::newRow("1000") << 1000;
    QTest::newRow("4000") << 4000;
}

void bench_Arrangement::reconciliation_data()
{
    sizes();
}

void bench_Arrangement::reconciliation()
{
    QFETCH(int, appCount);
    Scenario scenario(appCount);
    QBENCHMARK {
        scenario.reconcile();
    }
}

void bench_Arrangement::commitDndOperation_data()
{
    sizes();
}

void bench_Arrangement::commitDndOperation()
{
    QFETCH(int, appCount);
    Scenario scenario(appCount);
    QBENCHMARK {
        scenario.commit();
    }
}

// Median of several timed runs, in microseconds per operation.
template<typename Operation, typename Setup = void (*)()>
static double medianMicroseconds(Operation operation, int runs = 15, Setup setup = [] {})
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        setup();
        QElapsedTimer timer;
        timer.start();
        operation();
        times.append(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void bench_Arrangement::growth()
{
    Scenario small(1000);
    Scenario large(4000);
    struct {
        const char *name;
        double baseline;
        double measured;
    } rows[] = {
        { "reconciliation", medianMicroseconds([&] { small.reconcile(); }), medianMicroseconds([&] { large.reconcile(); }) },
        { "commitDndOperation", medianMicroseconds([&] { small.commit(); }), medianMicroseconds([&] { large.commit(); }) },
    };
    for (const auto &row : rows) {
        const double ratio = row.measured / row.baseline;
        qInfo("%s: 1000 apps %.0f us, 4000 apps %.0f us, ratio %.2f (goal 5)", row.name, row.baseline, row.measured,
              ratio);
    }
}

// The longest time the event loop went without serving a 1 ms timer while
// change() ran in one event and whatever it left queued ran after it.
template<typename Change>
static qint64 longestStallMs(Change change, int settleMs = 400)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer pinger;
    pinger.setTimerType(Qt::PreciseTimer);
    pinger.setInterval(1);
    QObject::connect(&pinger, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    pinger.start();
    QTimer::singleShot(20, change);
    QEventLoop loop;
    QTimer::singleShot(20 + settleMs, &loop, &QEventLoop::quit);
    loop.exec();
    return std::max(longest, clock.elapsed() - last);
}

void bench_Arrangement::catalogueChange()
{
    // As a refresh merges: single-row appends, then single-row removals from the end.
    Scenario scenario(3000);
    constexpr int batch = 200;
    const qint64 installing = longestStallMs([&] {
        for (int i = 0; i < batch; ++i) {
            auto *item = new AppItem(QStringLiteral("batch%1.desktop").arg(i));
            item->setDisplayName(QStringLiteral("Batch %1").arg(i));
            scenario.apps.appendRow(item);
        }
    });
    QCOMPARE(std::get<0>(scenario.model->findItem(QStringLiteral("batch199.desktop"))), 0);
    const qint64 removing = longestStallMs([&] {
        for (int i = 0; i < batch; ++i)
            scenario.apps.removeRow(scenario.apps.rowCount() - 1);
    });
    QCOMPARE(std::get<0>(scenario.model->findItem(QStringLiteral("batch0.desktop"))), -1);
    qInfo("200 applications installed at once, 3000 present: longest GUI stall %lld ms (goal 100)", installing);
    qInfo("200 applications removed at once, 3000 present: longest GUI stall %lld ms (goal 100)", removing);
}

void bench_Arrangement::loadVersusSettingsRead()
{
    // The start: the file of the previous session, every application still installed.
    Scenario scenario(3000, false);
    const QString file = scenario.dir.filePath(QStringLiteral("item-arrangement.ini"));
    const QString pristine = scenario.dir.filePath(QStringLiteral("pristine.ini"));
    QVERIFY(QFile::copy(file, pristine));
    // A fresh copy each time: the settings store would otherwise answer from
    // what it parsed the time before.
    auto freshFile = [&] {
        QFile::remove(file);
        QFile::copy(pristine, file);
    };
    const double plain = medianMicroseconds([&] {
        QSettings settings(file, QSettings::IniFormat);
        int values = 0;
        for (const QString &key : settings.allKeys())
            values += settings.value(key).isValid();
        QVERIFY(values > 0);
    }, 15, freshFile);
    const double start = medianMicroseconds([&] {
        MultipageProxyModel model(&scenario.apps, file);
        QCOMPARE(model.folderIds().size(), folderCount);
    }, 15, freshFile);
    const double load = medianMicroseconds([&] {
        ArrangementStore store(file);
        QCOMPARE(store.load().folders.size(), folderCount);
    }, 15, freshFile);
    qInfo("the file's load alone: %.0f us, ratio %.2f to the plain read", load, load / plain);
    const double ratio = start / plain;
    qInfo("start with 3000 applications: %.0f us, plain settings read of the same file %.0f us, ratio %.2f (goal 3)",
          start, plain, ratio);
}

int main(int argc, char **argv)
{
    // No desktop entries: the applications are made by the benchmark.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", data.filePath(QStringLiteral("dirs")).toLocal8Bit());
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QGuiApplication app(argc, argv);
    bench_Arrangement bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_arrangement.moc"
