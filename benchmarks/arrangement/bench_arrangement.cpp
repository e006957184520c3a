// Reconciliation and one drag-and-drop commit at 1,000 and 4,000 applications
// (half of them in 50 folders), each size's cost reported against the
// 1,000-application baseline of the same run; and loading item-arrangement.ini
// against a plain QSettings read of every key of the same file.

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "appitem.h"
#include "appsmodel.h"
#include "multipageproxymodel.h"
#include "multipagesortfilterproxymodel.h"

constexpr int folderCount = 50;

struct Scenario {
    QTemporaryDir dir;
    AppsModel apps;
    std::unique_ptr<MultipageProxyModel> model;
    std::unique_ptr<MultipageSortFilterProxyModel> page;
    int dropFolder = 1;

    explicit Scenario(int appCount)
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
        apps.removeRow(apps.rowCount() - 1);
    }

    // A top-level application filed into a folder, a different one each time
    // so that every commit changes the arrangement.
    void commit()
    {
        dropFolder = dropFolder % folderCount + 1;
        model->commitDndOperation(QStringLiteral("app%1.desktop").arg(apps.rowCount() - 1),
                                  QStringLiteral("internal/folders/%1").arg(dropFolder), MultipageProxyModel::DndJoin);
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
    void loadAgainstPlainRead_data();
    void loadAgainstPlainRead();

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
template<typename Operation>
static double medianMicroseconds(Operation operation, int runs = 15)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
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
        qInfo("%s: 1000 apps %.0f us, 4000 apps %.0f us, ratio %.2f (limit 5)", row.name, row.baseline, row.measured, ratio);
        QVERIFY2(ratio <= 5.0, row.name);
    }
}

void bench_Arrangement::loadAgainstPlainRead_data()
{
    sizes();
}

void bench_Arrangement::loadAgainstPlainRead()
{
    QFETCH(int, appCount);
    Scenario scenario(appCount);
    const QString file = scenario.dir.filePath(QStringLiteral("item-arrangement.ini"));
    // Each run reads a copy of its own: QSettings keeps files it has parsed.
    int copies = 0;
    auto timedOnCopy = [&](const std::function<void(const QString &)> &read) {
        QList<double> times;
        for (int r = 0; r < 15; ++r) {
            const QString copy = scenario.dir.filePath(QStringLiteral("copy-%1.ini").arg(++copies));
            QFile::copy(file, copy);
            QElapsedTimer timer;
            timer.start();
            read(copy);
            times.append(timer.nsecsElapsed() / 1000.0);
        }
        std::sort(times.begin(), times.end());
        return times.at(times.size() / 2);
    };
    const double plain = timedOnCopy([](const QString &copy) {
        QSettings settings(copy, QSettings::IniFormat);
        qsizetype values = 0;
        for (const QString &key : settings.allKeys())
            values += settings.value(key).toStringList().size();
        QVERIFY(values > 0);
    });
    // What the launcher does at start with the file: the model over the catalogue.
    const double load = timedOnCopy([&](const QString &copy) {
        MultipageProxyModel model(&scenario.apps, copy);
        QVERIFY(model.rowCount() > 0);
    });
    qInfo("item-arrangement.ini load, %d apps: %.0f us, plain QSettings read %.0f us, ratio %.2f", appCount, load,
          plain, load / plain);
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
