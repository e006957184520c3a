// View model costs against baselines measured in the same run, over 2,000 applications:
// - one keystroke's re-filter of the search proxy against a plain QSortFilterProxyModel
//   filtering the display role;
// - the alphabetical sort against Qt's default sort of the display role;
// - the first keystroke right after a start (median of fresh starts) against the
//   baseline and against a later keystroke, before the event loop ran and at the
//   first frame;
// - the first keystroke after a start and a second of idle time against a later one,
//   on 1,000 and 5,000 generated applications, in the search and the sorted list.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#include "appitem.h"
#include "appsmodel.h"
#include "categorizedsortproxymodel.h"
#include "searchfilterproxymodel.h"

#include "../benchutil.h"
#include "../generatedcatalogue.h"

namespace {

const int AppCount = 2000;
const int Runs = 15;
const int ColdRuns = 7;

volatile qint64 sinkValue = 0;
void sink(qint64 v)
{
    sinkValue = sinkValue + v;
}

using BenchUtil::median;
using BenchUtil::report;
using BenchUtil::timeNs;

// Names as a catalogue has them: Latin product names, Chinese names (some with
// polyphonic characters), mixed, digit-led and punctuation-led ones.
const char *const Latin[] = {"Firefox", "Terminal", "Visual Studio Code", "GIMP", "Inkscape", "LibreOffice Writer",
                             "vlc", "Thunderbird", "Blender", "Audacity", "Krita", "Steam", "Files", "Calculator"};
const char *const Chinese[] = {"微信", "音乐播放器", "网易云音乐", "计算器", "终端", "调色板", "长图", "银行助手",
                               "重启管理", "浏览器", "文本编辑器", "截图录屏", "相册", "乐谱"};
const char *const Mixed[] = {"QQ音乐", "WPS 文字", "360安全浏览器", "7-Zip", "(Beta) 工具", "Steam 游戏"};

QString generatedName(int i)
{
    switch (i % 4) {
    case 0:
    case 1:
        return QStringLiteral("%1 %2").arg(QString::fromUtf8(Latin[(i / 4) % 14])).arg(i);
    case 2:
        return QString::fromUtf8(Chinese[(i / 4) % 14]) + QString::fromUtf8(Chinese[(i / 56) % 14]) + QString::number(i);
    default:
        return QString::fromUtf8(Mixed[(i / 4) % 6]) + QString::number(i);
    }
}

// Typing two search words letter by letter, then clearing the field.
const char *const Keystrokes[] = {"w", "we", "wei", "weix", "weixi", "weixin", "",
                                  "t", "te", "ter", "term", "termi", ""};

struct Environment
{
    QTemporaryDir root;
    Environment()
    {
        QDir().mkpath(root.filePath("data/applications"));
        qputenv("XDG_DATA_HOME", root.filePath("data").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", root.filePath("data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", root.filePath("config").toLocal8Bit());
    }
};

} // namespace

class BenchSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void keystrokeRefilter();
    void alphabeticalSort();
    void firstKeystrokeAfterIdle_data();
    void firstKeystrokeAfterIdle();

private:
    AppsModel *m_apps = nullptr;
};

void BenchSearch::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    m_apps = new AppsModel;
    for (int i = 0; i < AppCount; ++i) {
        auto *item = new AppItem(QStringLiteral("generated-%1.desktop").arg(i));
        item->setDisplayName(generatedName(i));
        item->setCategory(AppItem::KYXCategories(i % 11));
        m_apps->appendRow(item);
    }
    QCOMPARE(m_apps->rowCount(), AppCount);
}

void BenchSearch::cleanupTestCase()
{
    delete m_apps;
}

void BenchSearch::keystrokeRefilter()
{
    SearchFilterProxyModel search(m_apps);
    QSortFilterProxyModel plain;
    plain.setFilterCaseSensitivity(Qt::CaseInsensitive);
    plain.setSourceModel(m_apps);
    QCOMPARE(search.rowCount(), AppCount);
    QCOMPARE(plain.rowCount(), AppCount);

    auto type = [](QSortFilterProxyModel &proxy, QList<qint64> &times) {
        for (const char *text : Keystrokes) {
            times.append(timeNs([&] {
                proxy.setFilterRegularExpression(QString::fromUtf8(text));
                sink(proxy.rowCount());
            }));
        }
    };

    // A fresh start each time: the catalogue's and the proxy's caches are still
    // empty. The first keystroke either comes at once, before the event loop
    // ever ran (which the launcher cannot see: keys come through the loop), or at
    // the first frame: after the scene is made, which keeps the GUI thread busy
    // (a third of what it takes at 0 entries here), and one pass of the loop.
    const auto freshStart = [](AppsModel &fresh, int r) {
        for (int i = 0; i < AppCount; ++i) {
            auto *item = new AppItem(QStringLiteral("fresh-%1.desktop").arg(i));
            item->setDisplayName(generatedName(i) + QStringLiteral(" fresh%1").arg(r));
            fresh.appendRow(item);
        }
        // as the catalogue's read does
        fresh.prepareSearchTexts();
    };
    constexpr qint64 SceneNs = 30'000'000;
    QList<qint64> cold, atFirstFrame;
    for (int r = 0; r < ColdRuns; ++r) {
        {
            AppsModel fresh;
            freshStart(fresh, r);
            SearchFilterProxyModel first(&fresh);
            sink(first.rowCount());
            cold.append(timeNs([&] {
                first.setFilterRegularExpression(QStringLiteral("w"));
                sink(first.rowCount());
            }));
        }
        {
            AppsModel fresh;
            freshStart(fresh, r + ColdRuns);
            SearchFilterProxyModel first(&fresh);
            sink(first.rowCount());
            QElapsedTimer scene;
            scene.start();
            while (scene.nsecsElapsed() < SceneNs)
                sink(scene.nsecsElapsed());
            QCoreApplication::processEvents();
            atFirstFrame.append(timeNs([&] {
                first.setFilterRegularExpression(QStringLiteral("w"));
                sink(first.rowCount());
            }));
        }
    }

    QList<qint64> candidate, baseline;
    for (int r = 0; r < Runs; ++r) {
        type(plain, baseline);
        type(search, candidate);
    }
    report("first keystroke after start", median(cold), "plain display-role filter", median(baseline));
    report("keystroke re-filter", median(candidate), "plain display-role filter", median(baseline));
    report("first keystroke after start", median(cold), "a later keystroke", median(candidate));
    report("first keystroke at the first frame", median(atFirstFrame), "a later keystroke", median(candidate));
}

void BenchSearch::alphabeticalSort()
{
    QList<qint64> candidate, baseline;
    for (int r = 0; r < Runs; ++r) {
        {
            QSortFilterProxyModel plain;
            plain.setSourceModel(m_apps);
            sink(plain.rowCount());
            baseline.append(timeNs([&] {
                plain.sort(0, Qt::AscendingOrder);
                sink(plain.index(0, 0).row());
            }));
        }
        {
            CategorizedSortProxyModel sorted(m_apps);
            sink(sorted.rowCount());
            candidate.append(timeNs([&] {
                sorted.setCategoryType(CategorizedSortProxyModel::Alphabetary);
                sink(sorted.index(0, 0).row());
            }));
        }
    }
    report("alphabetical sort", median(candidate), "default display-role sort", median(baseline));
}

void BenchSearch::firstKeystrokeAfterIdle_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("1000") << 1000;
    QTest::newRow("5000") << 5000;
}

void BenchSearch::firstKeystrokeAfterIdle()
{
    QFETCH(int, count);
    // A fresh start: the catalogue, the search results and the list sorted as the launcher sorts it.
    AppsModel apps;
    for (int i = 0; i < count; ++i) {
        auto *item = new AppItem(GeneratedCatalogue::fileName(i));
        item->setDisplayName(GeneratedCatalogue::name(i));
        apps.appendRow(item);
    }
    apps.prepareSearchTexts();
    SearchFilterProxyModel search(&apps);
    CategorizedSortProxyModel sorted(&apps);
    sorted.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    // The user looks at the launcher before typing.
    QTest::qWait(1000);

    auto keystroke = [](QSortFilterProxyModel &proxy, const char *text) {
        return timeNs([&] {
            proxy.setFilterRegularExpression(QString::fromUtf8(text));
            sink(proxy.rowCount());
        });
    };
    QSortFilterProxyModel *proxies[] = {&search, &sorted};
    const char *names[] = {"search results", "sorted list"};
    for (int k = 0; k < 2; ++k) {
        const qint64 first = keystroke(*proxies[k], "w");
        QList<qint64> later;
        for (int r = 0; r < Runs; ++r) {
            keystroke(*proxies[k], "");
            later.append(keystroke(*proxies[k], "w"));
        }
        keystroke(*proxies[k], "");
        const QByteArray what = QByteArray("first keystroke after a second idle, ") + names[k] + ", "
            + QByteArray::number(count);
        report(what.constData(), first, "a later keystroke", median(later));
    }
}

int main(int argc, char *argv[])
{
    Environment e;
    QGuiApplication app(argc, argv);
    BenchSearch bench;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_search.moc"
