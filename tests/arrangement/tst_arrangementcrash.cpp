#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

#include "arrangementfixture.h"

using namespace Fixture;

// The saver runs in a child process that the test kills without warning.
static const char saveLoopVariable[] = "ARRANGEMENT_SAVE_LOOP";
constexpr int extraApps = 300;

class tst_ArrangementCrash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedDuringSavesLeavesOldOrNew();
};

// Saves the whole arrangement over and over, each time with another folder name.
static int saveLoop(const QString &file)
{
    AppsModel apps;
    for (int i = 1; i <= extraApps; ++i)
        install(apps, QStringLiteral("x%1").arg(i));
    MultipageProxyModel model(&apps, file);
    if (model.folderIds().isEmpty())
        model.commitDndOperation(longId(QStringLiteral("x1")), longId(QStringLiteral("x2")), MultipageProxyModel::DndJoin);
    const int folder = model.folderIds().constFirst().mid(17).toInt();
    QTextStream out(stdout);
    out << "ready" << Qt::endl;
    for (int i = 0;; ++i)
        model.updateFolderName(folder, QStringLiteral("name-%1-").arg(i) + QString(i % 500, QLatin1Char('n')));
}

// Problems with the file as the next start would read it; empty when it is whole.
static QString checkFile(const QString &file, int installed)
{
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("does not parse");
    QStringList ids;
    QStringList folderNames;
    settings.beginGroup(QStringLiteral("fullscreen"));
    for (const QString &group : settings.childGroups()) {
        settings.beginGroup(group);
        const int count = settings.value(QStringLiteral("pageCount"), -1).toInt();
        if (count < 0)
            return QStringLiteral("no pageCount in ") + group;
        if (group != QLatin1String("toplevel"))
            folderNames.append(settings.value(QStringLiteral("name")).toString());
        for (int page = 0; page < count; ++page) {
            const QString key = QStringLiteral("pageItems/%1").arg(page);
            if (!settings.contains(key))
                return QStringLiteral("missing ") + key;
            ids += settings.value(key).toStringList();
        }
        settings.endGroup();
    }
    const QStringList apps = ids.filter(QStringLiteral(".desktop"));
    if (apps.size() != installed || QSet<QString>(apps.begin(), apps.end()).size() != installed)
        return QStringLiteral("holds %1 applications").arg(apps.size());
    if (folderNames.size() != 1 || !(folderNames.constFirst().startsWith(QLatin1String("name-")) || folderNames.constFirst().startsWith(QLatin1String("internal/category/"))))
        return QStringLiteral("folder names ") + folderNames.join(QLatin1Char(','));
    return {};
}

void tst_ArrangementCrash::killedDuringSavesLeavesOldOrNew()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("item-arrangement.ini"));
    const int installed = int(applications().size()) + extraApps;
    QRandomGenerator random(11);
    QStringList seenNames;

    for (int round = 0; round < 25; ++round) {
        QProcess saver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(saveLoopVariable), file);
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
        saver.setProcessEnvironment(environment);
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(saver.waitForStarted());
        // Even after a kill inside the settings store's lock the next start is quick.
        QTRY_VERIFY_WITH_TIMEOUT(saver.canReadLine(), 10000);
        QCOMPARE(saver.readLine().trimmed(), QByteArray("ready"));
        // Somewhere in the middle of a save.
        QTest::qSleep(random.bounded(1, 60));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        const QString problem = checkFile(file, installed);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(problem)));
        seenNames.append(QSettings(file, QSettings::IniFormat).value(QStringLiteral("fullscreen/1/name")).toString());
    }
    // The saver got far enough to write many versions, and no start saw a file it could not read.
    QVERIFY(QSet<QString>(seenNames.begin(), seenNames.end()).size() > 10);
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bak")));
}

int main(int argc, char **argv)
{
    const QString saveLoopFile = qEnvironmentVariable(saveLoopVariable);
    if (!saveLoopFile.isEmpty()) {
        QGuiApplication app(argc, argv);
        return saveLoop(saveLoopFile);
    }
    Fixture::Environment environment;
    QGuiApplication app(argc, argv);
    tst_ArrangementCrash tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_arrangementcrash.moc"
