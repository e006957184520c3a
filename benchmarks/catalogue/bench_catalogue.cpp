// Catalogue costs against baselines measured in the same run:
// - building AppsModel from 1,000 entries against GIO's bare walk (get_all + should_show);
// - one refresh after one new entry against a full scan;
// - the transliteration role against the display role.
#include <gio/gio.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#include "appinfomonitor.h"
#include "appsmodel.h"
#include "ypinyin.h"

#include "../benchutil.h"
#include "../../tests/common/desktopentries.h"

namespace {

// Files 0 to 999 are written once before the tests, and the refresh test numbers its own files
// from EntryCount on, so no name is written twice and the row count checks can be exact.
const int EntryCount = 1000;
// An odd count gives the median a real middle sample: index 7 of 15.
const int Runs = 15;

// Sealed data directories, set before anything touches GIO.
using DesktopEntries::Environment;

// Set by main() before the tests run. It points at a local of main(), which outlives every test
// function.
Environment *env = nullptr;

// Keeps measured results observable so the work is not optimised away.
volatile qint64 sinkValue = 0;
void sink(qint64 v)
{
    // The store to a volatile is an observable effect, so the compiler has to compute v.
    sinkValue = sinkValue + v;
}

const char *const Categories[] = {
    "Network;WebBrowser;", "AudioVideo;Player;", "Development;IDE;", "Utility;TextEditor;",
    "Game;ArcadeGame;", "Graphics;2DGraphics;", "Office;WordProcessor;", "System;Settings;",
};
const char *const Words[] = {"音乐", "播放器", "Text", "银行", "Editor", "重启", "Studio", "还原", "浏览器", "Tool"};

QByteArray generatedEntry(int i)
{
    // The running number keeps every name distinct, while the two words mix Chinese and Latin text
    // for the transliteration role. With i = 123 the words are at 3 and at 12 % 10 = 2, giving "银行
    // Text 123".
    QByteArray name = QByteArray(Words[i % 10]) + ' ' + Words[(i / 10) % 10] + ' ' + QByteArray::number(i);
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nGenericName=Generic " + QByteArray::number(i)
        + "\nComment=Generated application number " + QByteArray::number(i)
        + "\nExec=/bin/true %U\nIcon=generated-" + QByteArray::number(i % 50)
        + "\nCategories=" + Categories[i % 8] + "\nKeywords=gen;number" + QByteArray::number(i) + ";\n"
        + (i % 7 == 0 ? "X-Tavrin-Vendor=tavrin\n" : "");
}

bool writeEntry(const QString &dir, int i)
{
    // The number is padded to four digits: 7 becomes generated-0007.desktop. QSaveFile writes a
    // temporary file and renames it in commit(), so a directory watcher never finds a half-written
    // entry under the final name.
    QSaveFile f(QStringLiteral("%1/generated-%2.desktop").arg(dir).arg(i, 4, 10, QLatin1Char('0')));
    return f.open(QIODevice::WriteOnly) && f.write(generatedEntry(i)) >= 0 && f.commit();
}

using BenchUtil::median;
using BenchUtil::report;
using BenchUtil::timeNs;

void bareWalk()
{
    int shown = 0;
    GList *all = g_app_info_get_all();
    for (GList *l = all; l; l = l->next)
        shown += g_app_info_should_show(static_cast<GAppInfo *>(l->data)) ? 1 : 0;
    // The list from g_app_info_get_all() belongs to the caller together with a reference to each
    // element, so both are released here. That release is part of the timed walk.
    g_list_free_full(all, g_object_unref);
    sink(shown);
}

} // namespace

class BenchCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void buildModel();
    void refreshAfterOneNewEntry();
    void transliterationRole();
};

void BenchCatalogue::initTestCase()
{
    // The two debug lines per build would otherwise be timed as terminal output.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    for (int i = 0; i < EntryCount; ++i)
        QVERIFY(writeEntry(env->systemApps, i));
    // The first model pays the one-off costs of a first scan before any timed round. Its count
    // also proves that the sealed directories hold the generated entries and nothing else.
    AppsModel warm;
    QCOMPARE(warm.rowCount(), EntryCount);
}

void BenchCatalogue::buildModel()
{
    QList<qint64> bare, build, scan;
    for (int r = 0; r < Runs; ++r) {
        // Walk, scan and build take turns within each round, so a slow spell of the machine falls
        // on all three instead of on one of the medians.
        bare.append(timeNs(bareWalk));
        scan.append(timeNs([] { sink(AppInfoMonitor().scanDesktopEntries().size()); }));
        AppsModel *model = nullptr;
        // Only the construction is timed. The pointer is handed out through the capture so that
        // the row check and the deletion stay outside the measurement.
        build.append(timeNs([&] { model = new AppsModel; }));
        QCOMPARE(model->rowCount(), EntryCount);
        delete model;
    }
    report("scanDesktopEntries", median(scan), "bare GIO walk", median(bare));
    report("AppsModel build", median(build), "bare GIO walk", median(bare));
}

void BenchCatalogue::refreshAfterOneNewEntry()
{
    AppsModel model;
    auto *monitor = model.findChild<AppInfoMonitor *>();
    QVERIFY(monitor);
    // Timed by hand below, so the notification itself must not refresh.
    QObject::disconnect(monitor, &AppInfoMonitor::changed, &model, nullptr);
    // Connected after the disconnect above, which cuts only the model's own connections. The spy
    // therefore still sees every notification while the model stays as it was until refresh() is
    // called.
    QSignalSpy changed(monitor, &AppInfoMonitor::changed);

    QList<qint64> refresh, scan, bare;
    for (int r = 0; r < Runs; ++r) {
        bare.append(timeNs(bareWalk));
        scan.append(timeNs([] { sink(AppInfoMonitor().scanDesktopEntries().size()); }));

        // Cleared before the write, so that the wait below is answered by a signal emitted after
        // this point and not by one left from the round before.
        changed.clear();
        QVERIFY(writeEntry(env->systemApps, EntryCount + r));
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, 10000);
        refresh.append(timeNs([&] { model.refresh(); }));
        // The catalogue grows by one entry a round and is never cut back: 1001 rows after the
        // first round, 1015 after the last.
        QCOMPARE(model.rowCount(), EntryCount + r + 1);
        QTest::qWait(50); // let GIO's follow-up events for this file pass
    }
    report("refresh after one new entry", median(refresh), "full scan", median(scan));
    report("refresh after one new entry", median(refresh), "bare GIO walk", median(bare));
}

void BenchCatalogue::transliterationRole()
{
    AppsModel model;
    // At least, not exactly: the refresh test leaves its 15 entries behind when it has run before,
    // and running this test alone leaves 1000.
    QCOMPARE(model.rowCount() >= EntryCount, true);
    const int rounds = 100;
    auto readAll = [&](int role) {
        qsizetype total = 0;
        for (int k = 0; k < rounds; ++k) {
            for (int row = 0; row < model.rowCount(); ++row)
                total += model.data(model.index(row, 0), role).toString().size();
        }
        sink(total);
    };
    // Timed before any other read of this model, so the first of its 100 rounds meets names not
    // asked for yet. The later samples then show the role on a model that has already answered.
    const qint64 first = timeNs([&] { readAll(AppsModel::TransliteratedRole); });
    QList<qint64> display, translit;
    for (int r = 0; r < Runs; ++r) {
        display.append(timeNs([&] { readAll(Qt::DisplayRole); }));
        translit.append(timeNs([&] { readAll(AppsModel::TransliteratedRole); }));
    }
    // What every request would cost without the cache: the conversion itself.
    const qint64 uncached = timeNs([&] {
        qsizetype total = 0;
        for (int k = 0; k < rounds; ++k) {
            for (int row = 0; row < model.rowCount(); ++row) {
                // Reading the name is part of the uncached cost, so this figure holds one display
                // role read plus one conversion per row.
                const QString name = model.data(model.index(row, 0)).toString();
                total += Ytk::Core::pinyin(name, Ytk::Core::TS_NoneTone).value(0).size();
            }
        }
        sink(total);
    });
    report("transliteration role, first pass", first, "display role", median(display));
    report("uncached conversion", uncached, "display role", median(display));
    report("transliteration role", median(translit), "display role", median(display));
}

int main(int argc, char *argv[])
{
    // Created before the application object because GIO reads the data directories from the
    // environment when first used. As the first local it is also destroyed last.
    Environment e;
    env = &e;
    QGuiApplication app(argc, argv);
    BenchCatalogue bench;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_catalogue.moc"
