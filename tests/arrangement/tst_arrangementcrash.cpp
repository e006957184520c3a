#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>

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
    settle();
    QTextStream out(stdout);
    out << "ready" << Qt::endl;
    // Each finished save is reported, so the test can tell how far the saver got
    // instead of guessing it from the time it let the saver run.
    for (int i = 0;; ++i) {
        model.updateFolderName(folder, QStringLiteral("name-%1-").arg(i) + QString(i % 500, QLatin1Char('n')));
        // The write happens once the event loop is back.
        settle();
        out << "saved " << i << Qt::endl;
    }
}

// The number in a folder name written by the save loop, -1 for any other name.
static int saveNumber(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^name-(\\d+)-n*$"));
    const QRegularExpressionMatch match = re.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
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
        // Let the saver finish a random number of saves, however slow the
        // machine is, then kill it a random moment into the next one.
        const int target = random.bounded(1, 120);
        int saved = -1;
        QDeadlineTimer deadline(60000);
        while (saved < target && !deadline.hasExpired()) {
            if (!saver.canReadLine() && !saver.waitForReadyRead(int(deadline.remainingTime())))
                break;
            while (saver.canReadLine()) {
                const QByteArray line = saver.readLine().trimmed();
                QVERIFY2(line.startsWith("saved "), line.constData());
                saved = line.mid(6).toInt();
            }
        }
        QVERIFY2(saved >= target, qPrintable(QStringLiteral("round %1: only %2 saves").arg(round).arg(saved + 1)));
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(0, 3000)));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        const QString problem = checkFile(file, installed);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(problem)));
        // A save that was reported as done is never lost.
        const QString name = QSettings(file, QSettings::IniFormat).value(QStringLiteral("fullscreen/1/name")).toString();
        QVERIFY2(saveNumber(name) >= saved, qPrintable(QStringLiteral("round %1: save %2 reported, file holds %3").arg(round).arg(saved).arg(name.left(20))));
        seenNames.append(name);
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
