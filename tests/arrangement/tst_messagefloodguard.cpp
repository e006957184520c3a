/*
 * Floods MessageFloodGuard with warnings and compares what gets past it with the expected lines. A
 * recorder is installed as message handler first and the guard is created after it, so the
 * recorder sees just what the guard lets through. The guard passes the first few messages of its
 * own thread, counts the rest and ends with one summary line.
 */
#include <QTest>
#include <QThread>

#include "messagefloodguard.h"

namespace {
// Every line that reaches the handler below the guard, with its thread.
struct LogRecorder {
    // Static, because a Qt message handler is a plain function without an object; hence only one
    // recorder can be active at a time.
    static inline QStringList lines;
    static inline QList<QThread *> threads;
    static inline QtMessageHandler previous = nullptr;
    static void record(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        lines.append(message);
        threads.append(QThread::currentThread());
    }
    LogRecorder()
    {
        lines.clear();
        threads.clear();
        previous = qInstallMessageHandler(record);
    }
    // Gives the messages back to the handler found at the start. Guards are declared after the
    // recorder in each test, so they are gone by then.
    ~LogRecorder() { qInstallMessageHandler(previous); }
};
} // namespace

class tst_MessageFloodGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void floodIsSummedUp_data();
    void floodIsSummedUp();
    void otherThreadsLogAsUsual();
    void nestedGuards();
};

void tst_MessageFloodGuard::floodIsSummedUp_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("logged"); // "|"-separated

    QTest::newRow("none") << 0 << "";
    QTest::newRow("up to the limit") << 3 << "m0|m1|m2";
    QTest::newRow("one over") << 4 << "m0|m1|m2|reading x: 1 more messages like these were not logged";
    QTest::newRow("flood") << 200000 << "m0|m1|m2|reading x: 199997 more messages like these were not logged";
}

void tst_MessageFloodGuard::floodIsSummedUp()
{
    QFETCH(int, messages);
    QFETCH(QString, logged);
    LogRecorder recorder;
    int seen = 0;
    {
        MessageFloodGuard guard(QStringLiteral("reading x"));
        for (int i = 0; i < messages; ++i)
            qWarning("m%d", i);
        seen = guard.count();
        QCOMPARE(guard.finish(), messages);
        // Finished is finished: no second summary, no more filtering.
        QCOMPARE(guard.finish(), messages);
        qDebug("after");
    }
    QCOMPARE(seen, messages);
    // Compared after the guard's destructor has run, so a second summary from there would show.
    QCOMPARE(LogRecorder::lines, (logged.split(QLatin1Char('|'), Qt::SkipEmptyParts) << QStringLiteral("after")));
}

void tst_MessageFloodGuard::otherThreadsLogAsUsual()
{
    LogRecorder recorder;
    MessageFloodGuard guard(QStringLiteral("reading x"), 1);
    std::unique_ptr<QThread> worker(QThread::create([] {
        for (int i = 0; i < 50; ++i)
            qWarning("worker %d", i);
    }));
    worker->start();
    for (int i = 0; i < 50; ++i)
        qWarning("main %d", i);
    // The worker must be done before finish(), or its lines could follow the summary, which is
    // expected last.
    QVERIFY(worker->wait(10000));
    QCOMPARE(guard.finish(), 50);
    QCOMPARE(LogRecorder::lines.filter(QStringLiteral("worker")).size(), 50);
    QCOMPARE(LogRecorder::lines.filter(QStringLiteral("main")), QStringList({ QStringLiteral("main 0") }));
    QCOMPARE(LogRecorder::lines.constLast(), QStringLiteral("reading x: 49 more messages like these were not logged"));
}

void tst_MessageFloodGuard::nestedGuards()
{
    LogRecorder recorder;
    {
        MessageFloodGuard outer(QStringLiteral("outer"), 2);
        qWarning("o1");
        {
            MessageFloodGuard inner(QStringLiteral("inner"), 1);
            qWarning("i1");
            qWarning("i2");
        }
        // What the inner one passes, its summary included, counts for the outer one.
        qWarning("o2");
        // The four are o1, i1, the inner summary and o2; i2 never got past the inner guard. With a
        // limit of 2 the last two are swallowed, the inner summary among them.
        QCOMPARE(outer.count(), 4);
    }
    qWarning("free");
    QCOMPARE(LogRecorder::lines, QStringList({ "o1", "i1", "outer: 2 more messages like these were not logged", "free" }));
}

QTEST_GUILESS_MAIN(tst_MessageFloodGuard)
#include "tst_messagefloodguard.moc"
