/*
 * Checks the __Dock1 proxy against a StandInPeer: its queued calls, its property cache with the
 * change signals, and its fetches, also when the peer is silent, leaves or comes back. Data rows
 * write values as short text; wire() turns them into what the peer sends, and show() turns what
 * the proxy hands back into text, so one string comparison serves several types. Bus traffic is
 * asynchronous, so the tests synchronise in two directions: barrier() makes sure the peer has
 * received what was sent to it, settle() that the proxy has handled what the peer announced. Both
 * rely on the IconSize property, which tests should leave to them.
 */
#include "dock1proxy.h"
#include "guipinger.h"
#include "standinpeer.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

static const QString DockService = QStringLiteral("org.tavrin.kyx.daemon.Dock1");
static const QString DockPath = QStringLiteral("/org/tavrin/kyx/daemon/Dock1");
static const QString DockInterface = QStringLiteral("org.tavrin.kyx.daemon.Dock1");

// Picks the format by the exact type and not by what the value could be converted to, so a value
// of an unexpected type shows up as different text. A rectangle becomes "1,2,3,4", a list "[a b]",
// and an int or string its plain text.
static QString show(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QRect>()) {
        const QRect r = v.toRect();
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    if (v.metaType() == QMetaType::fromType<QStringList>())
        return QLatin1Char('[') + v.toStringList().join(QLatin1Char(' ')) + QLatin1Char(']');
    if (v.metaType() == QMetaType::fromType<QList<QDBusObjectPath>>()) {
        QStringList paths;
        for (const QDBusObjectPath &path : v.value<QList<QDBusObjectPath>>())
            paths << path.path();
        return QLatin1Char('[') + paths.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    if (v.metaType() == QMetaType::fromType<double>())
        return QString::number(v.toDouble());
    return v.toString();
}

static QString showArgs(const QVariantList &args)
{
    QStringList parts;
    for (const QVariant &v : args)
        parts << show(v);
    return parts.join(QLatin1Char(' '));
}

// A wire value in the rows' short form: "i:3", "u:3", "d:nan", "s:top",
// "r:1,2,3,4" (a rectangle), "as:a,b".
static QVariant wire(const QString &text)
{
    // Splits at the first colon only, so the value may itself contain colons. "as:" gives the kind
    // "as" and an empty value.
    const QString kind = text.section(QLatin1Char(':'), 0, 0);
    const QString value = text.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("i"))
        return value.toInt();
    if (kind == QLatin1String("u"))
        return value.toUInt();
    if (kind == QLatin1String("d"))
        return value == QLatin1String("nan") ? std::nan("") : value.toDouble();
    if (kind == QLatin1String("r")) {
        // A rectangle needs all four numbers, as the indexes below are not checked.
        const QStringList n = value.split(QLatin1Char(','));
        return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    }
    // Skipping empty parts makes "as:" an empty list; otherwise it would be a list with one empty
    // string, which is not the zero value the rows need.
    if (kind == QLatin1String("as"))
        return value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (kind == QLatin1String("ao")) {
        QList<QDBusObjectPath> paths;
        for (const QString &path : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            paths << QDBusObjectPath(path);
        return QVariant::fromValue(paths);
    }
    // Reached by "s:top", which becomes the string "top".
    return value;
}

class TestDBusProxies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_peer = std::make_unique<StandInPeer>(DockService, DockPath, DockInterface);
        QVERIFY(m_peer->start());
        // barrier() reads IconSize and insists on a proper reply, so the peer has to serve it in
        // every test.
        m_peer->setRemoteProperty(QStringLiteral("IconSize"), 0u);
        m_proxy = std::make_unique<__Dock1>(DockService, DockPath, QDBusConnection::sessionBus());
    }
    void cleanup()
    {
        // The proxy goes first, so it does not see its service leave the bus during the teardown.
        m_proxy.reset();
        m_peer.reset();
    }

    // While (1,1) is unanswered, (3,3) replaces (2,2) as the waiting request. The peer therefore
    // sees two calls in total, the first and the newest.
    void queuedCallsCoalesceWhileOneIsInFlight()
    {
        m_peer->hold(QStringLiteral("MoveEntry"));
        m_proxy->MoveEntryQueued(1, 1);
        m_proxy->MoveEntryQueued(2, 2);
        m_proxy->MoveEntryQueued(3, 3);
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("MoveEntry")), 1);
        // Without this, a second call could still be on its way and the count of 1 below would
        // prove nothing.
        barrier();
        QCOMPARE(m_peer->callCount(QStringLiteral("MoveEntry")), 1);

        m_peer->releaseHeld();
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("MoveEntry")), 2);
        // Gives a wrongly sent third call time to arrive before the exact count is taken.
        barrier();
        const QList<StandInPeer::Call> calls = m_peer->calls(QStringLiteral("MoveEntry"));
        QCOMPARE(calls.size(), 2);
        QCOMPARE(showArgs(calls[0].args), QStringLiteral("1 1"));
        QCOMPARE(showArgs(calls[1].args), QStringLiteral("3 3"));
        QCOMPARE(calls[1].signature, QStringLiteral("ii"));

        // Once everything has finished, the next request goes out at once.
        QTest::qWait(0);
        m_proxy->MoveEntryQueued(4, 4);
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("MoveEntry")), 3);
    }

    // Each method has its own queue. MoveEntry stays blocked for the whole test, while
    // ActivateWindow sends 7, gets its answer and then sends 8.
    void queuedCallsOfTwoMethodsDoNotWaitForEachOther()
    {
        m_peer->hold(QStringLiteral("MoveEntry"));
        m_proxy->MoveEntryQueued(1, 2);
        m_proxy->ActivateWindowQueued(7);
        m_proxy->ActivateWindowQueued(8);
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("ActivateWindow")), 2);
        QCOMPARE(m_peer->callCount(QStringLiteral("MoveEntry")), 1);
        QCOMPARE(showArgs(m_peer->calls(QStringLiteral("ActivateWindow")).last().args), QStringLiteral("8"));
    }

    // An error has to end a call just as a normal reply does. If it did not, "b" would wait
    // forever behind the refused "a".
    void aFailedQueuedCallStillLetsTheNextOneGo()
    {
        m_peer->setErrorReply(QStringLiteral("SetPluginSettings"), QStringLiteral("org.example.Error.Refused"));
        m_proxy->SetPluginSettingsQueued(QStringLiteral("a"));
        m_proxy->SetPluginSettingsQueued(QStringLiteral("b"));
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("SetPluginSettings")), 2);
        QCOMPARE(showArgs(m_peer->calls(QStringLiteral("SetPluginSettings")).last().args), QStringLiteral("b"));
    }

    void destroyedProxySendsNothingMore()
    {
        m_peer->hold(QStringLiteral("MoveEntry"));
        m_proxy->MoveEntryQueued(1, 1);
        m_proxy->MoveEntryQueued(2, 2);
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("MoveEntry")), 1);
        // At this point (1,1) is unanswered and (2,2) is waiting. Destroying the proxy has to drop
        // the waiting request, so the reply released next must not trigger it.
        m_proxy.reset();
        m_peer->releaseHeld();
        // Lets the released reply be processed, which is the moment when a surviving queue would
        // send (2,2). The barrier after it then makes sure that such a call would have been
        // counted.
        QTest::qWait(0);
        barrier();
        QCOMPARE(m_peer->callCount(QStringLiteral("MoveEntry")), 1);
    }

    // "notified" lists the values the peer announces one after another, and "emitted" the
    // arguments expected from the change signal. For "i:0 i:3 i:3 i:1" the signal comes twice,
    // with 3 and with 1.
    void changeNotifications_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("notified");
        QTest::addColumn<QString>("emitted");
        // The cache starts at zero values: a first zero is no change.
        QTest::newRow("int") << "Position" << "i:0 i:3 i:3 i:1" << "3 1";
        QTest::newRow("unsigned") << "WindowMargin" << "u:0 u:10 u:10" << "10";
        QTest::newRow("double, nan always differs") << "Opacity" << "d:0 d:0.5 d:0.5 d:nan d:nan" << "0.5 nan nan";
        QTest::newRow("rectangle") << "FrontendWindowRect" << "r:0,0,0,0 r:1,2,3,4 r:1,2,3,4 r:1,2,3,5"
                                   << "1,2,3,4 1,2,3,5";
        QTest::newRow("string list") << "DockedApps" << "as: as:a,b as:a,b as:b" << "[a b] [b]";
        // After 2, the string "top" is taken as 0, which is a change. "left" is taken as 0 again,
        // so it emits nothing.
        QTest::newRow("wrong type is a zero value") << "Position" << "i:2 s:top s:left" << "2 0";
    }
    void changeNotifications()
    {
        QFETCH(QString, property);
        QFETCH(QString, notified);
        QFETCH(QString, emitted);

        std::unique_ptr<QSignalSpy> spy = spyFor(property);
        barrier(); // the bus has our match rule before the peer speaks
        // Each value goes out in a notification of its own, since a single one could carry just
        // one value per property.
        for (const QString &value : notified.split(QLatin1Char(' ')))
            m_peer->emitPropertiesChanged({{property, wire(value)}});
        // Needed before the signals are counted: a row also has to prove that no further signal
        // follows the expected ones.
        settle();
        QStringList seen;
        for (const QVariantList &args : std::as_const(*spy))
            seen << show(args.value(0));
        QCOMPARE(seen.join(QLatin1Char(' ')), emitted);
    }

    void notificationsOfOtherInterfacesAndUnknownNamesAreIgnored()
    {
        QSignalSpy position(m_proxy.get(), &__Dock1::PositionChanged);
        barrier();
        m_peer->emitPropertiesChanged({{QStringLiteral("Position"), 3}}, {}, QStringLiteral("org.example.Other"));
        // Silences the warning and also requires it, so the test fails if the unknown name is
        // passed over without a word.
        QTest::ignoreMessage(QtWarningMsg, "property not handle: \"Bogus\"");
        m_peer->emitPropertiesChanged({{QStringLiteral("Bogus"), 1}});
        settle();
        QCOMPARE(position.count(), 0);
    }

    void remoteSignalsAreRelayedButChangeSignalsComeFromTheCacheOnly()
    {
        QSignalSpy removed(m_proxy.get(), &__Dock1::EntryRemoved);
        QSignalSpy position(m_proxy.get(), &__Dock1::PositionChanged);
        barrier(); // the bus has our match rules before the peer speaks
        // A remote signal that happens to share a change signal's name is not ours.
        m_peer->emitSignal(QStringLiteral("PositionChanged"), {3});
        m_peer->emitSignal(QStringLiteral("EntryRemoved"), {QStringLiteral("a")});
        // The peer sent this signal after its PositionChanged, so once it is here the earlier one
        // has been delivered as well.
        QTRY_COMPARE(removed.count(), 1);
        QCOMPARE(removed.first().value(0).toString(), QStringLiteral("a"));
        settle();
        QCOMPARE(position.count(), 0);
    }

    void invalidatedPropertyIsFetched()
    {
        QSignalSpy position(m_proxy.get(), &__Dock1::PositionChanged);
        // Has to be in place before the notification, because the proxy reads the value in
        // response to it.
        m_peer->setRemoteProperty(QStringLiteral("Position"), 3);
        barrier();
        // An invalidated property is announced by name alone, so the 3 can reach the proxy only
        // through a read.
        m_peer->emitPropertiesChanged({}, {QStringLiteral("Position")});
        QTRY_COMPARE(position.count(), 1);
        QCOMPARE(position.first().value(0).toInt(), 3);
    }

    // A value of the wrong type reads as the zero value of the property's own type. A signed -3
    // for an unsigned property gives 0 and does not wrap around to a large number. An empty
    // "served" leaves the property out of the peer's table.
    void propertyReads_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("served");
        QTest::addColumn<QString>("read");
        QTest::newRow("int") << "Position" << "i:3" << "3";
        QTest::newRow("rectangle") << "FrontendWindowRect" << "r:10,20,300,40" << "10,20,300,40";
        QTest::newRow("string list") << "DockedApps" << "as:a,b" << "[a b]";
        QTest::newRow("object paths") << "Entries" << "ao:/a,/b" << "[/a /b]";
        QTest::newRow("string for int") << "Position" << "s:top" << "0";
        QTest::newRow("signed for unsigned") << "WindowMargin" << "i:-3" << "0";
        QTest::newRow("int for rectangle") << "FrontendWindowRect" << "i:5" << "0,0,0,0";
        QTest::newRow("string list for rectangle") << "FrontendWindowRect" << "as:a" << "0,0,0,0";
        QTest::newRow("string for string list") << "DockedApps" << "s:a" << "[]";
        QTest::newRow("not served") << "HideMode" << "" << "0";
    }
    void propertyReads()
    {
        QFETCH(QString, property);
        QFETCH(QString, served);
        QFETCH(QString, read);
        if (!served.isEmpty())
            m_peer->setRemoteProperty(property, wire(served));
        QSignalSpy fetched(m_proxy.get(), &__Dock1::propertyFetched);
        // The first read gives the starting value and asks the peer.
        QCOMPARE(show(readThroughGetter(property)), show(readThroughGetter(property)));
        QTRY_COMPARE(fetched.count(), 1);
        QCOMPARE(fetched.first().value(0).toString(), property);
        // The flag tells whether the peer answered, not whether the type fitted: the string "top"
        // for Position counts as fetched even though it reads as 0.
        QCOMPARE(fetched.first().value(1).toBool(), !served.isEmpty());
        QCOMPARE(show(readThroughGetter(property)), read);
        // From now on the cache answers.
        QCOMPARE(show(readThroughGetter(property)), read);
        // Four reads through the getter, but one request on the bus.
        QCOMPARE(m_peer->getCount(property), 1);
    }

    void readsOfAPeerThatNeverAnswersDoNotWait()
    {
        m_peer->setRemoteProperty(QStringLiteral("Position"), 3);
        m_peer->hold(QStringLiteral("Get"));
        QSignalSpy fetched(m_proxy.get(), &__Dock1::propertyFetched);
        GuiPinger pinger;
        // This read already starts a fetch of Position. The fetchProperties() call that follows
        // names Position again and has to join the running request, which is why two fetches end
        // below and not three.
        QCOMPARE(m_proxy->position(), 0);
        m_proxy->fetchProperties({QStringLiteral("Position"), QStringLiteral("WindowMargin")});
        QVERIFY(m_proxy->isFetching(QStringLiteral("Position")));
        QCOMPARE(m_proxy->position(), 0);
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));

        // Given up after the bound, the starting value kept, never asked twice.
        QTRY_COMPARE_WITH_TIMEOUT(fetched.count(), 2, Ytk::Core::YDBusExtendedAbstractInterface::PropertyTimeoutMs + 2000);
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
        for (const QVariantList &args : std::as_const(fetched))
            QCOMPARE(args.value(1).toBool(), false);
        QCOMPARE(m_proxy->position(), 0);
        // The getter returns 0 here, but that is the starting value and not a cached one, so a
        // caller can still tell that nothing was received.
        QVERIFY(!m_proxy->isPropertyCached(QStringLiteral("Position")));
        QCOMPARE(m_peer->getCount(QStringLiteral("Position")), 1);
        m_peer->releaseHeld();
    }

    void aNotifiedValueIsCachedWithoutARead()
    {
        QSignalSpy position(m_proxy.get(), &__Dock1::PositionChanged);
        barrier();
        m_peer->emitPropertiesChanged({{QStringLiteral("Position"), 3}});
        QTRY_COMPARE(position.count(), 1);
        QVERIFY(m_proxy->isPropertyCached(QStringLiteral("Position")));
        QCOMPARE(m_proxy->position(), 3);
        // No read at all: the value in the notification was enough, and the getter did not ask the
        // peer either.
        QCOMPARE(m_peer->getCount(QStringLiteral("Position")), 0);
    }

    // "late": the name has no owner when the proxy first reads; "restart": it
    // had one, loses it and gets it back.
    void aNewOwnerIsReadAgain_data()
    {
        // "before" is what the getter gives after the first fetch has ended, and "after" what it
        // gives once the peer is back. In the row with another value the cache goes from 0 to 1
        // and then to 3, so "1 3" is emitted. With the same value the second fetch changes
        // nothing, which leaves "1".
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("emitted");
        QTest::newRow("late") << "late" << 0 << 3 << "3";
        QTest::newRow("restart with another value") << "restart" << 1 << 3 << "1 3";
        QTest::newRow("restart with the same value") << "restart" << 1 << 1 << "1";
    }
    void aNewOwnerIsReadAgain()
    {
        QFETCH(QString, owner);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, emitted);
        QSignalSpy position(m_proxy.get(), &__Dock1::PositionChanged);
        QSignalSpy fetched(m_proxy.get(), &__Dock1::propertyFetched);
        QSignalSpy started(m_proxy.get(), &__Dock1::serviceStarted);
        m_peer->setRemoteProperty(QStringLiteral("Position"), before);
        if (owner == QLatin1String("late"))
            m_peer->disappear();
        // Called for its side effect of starting the fetch. In the "late" row that fetch fails,
        // but it is still reported through propertyFetched.
        m_proxy->position();
        QTRY_COMPARE(fetched.count(), 1);
        QCOMPARE(m_proxy->position(), before);

        if (owner == QLatin1String("restart"))
            m_peer->disappear();
        // Changed while the peer is off the bus, so no notification can carry the new value; only
        // a fresh read can.
        m_peer->setRemoteProperty(QStringLiteral("Position"), after);
        QVERIFY(m_peer->comeBack());
        QTRY_COMPARE(started.count(), 1);
        // No getter has been called since the first fetch ended, so the proxy has to start this
        // second one by itself when the owner returns.
        QTRY_COMPARE(fetched.count(), 2);
        QCOMPARE(fetched.last().value(1).toBool(), true);
        QCOMPARE(m_proxy->position(), after);
        QStringList seen;
        for (const QVariantList &args : std::as_const(position))
            seen << args.value(0).toString();
        QCOMPARE(seen.join(QLatin1Char(' ')), emitted);
    }

    void propertyWriteSendsSet()
    {
        m_proxy->setPosition(3);
        m_proxy->setOpacity(0.25);
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Set")), 2);
        const StandInPeer::Call set = m_peer->calls(QStringLiteral("Set")).first();
        QCOMPARE(set.signature, QStringLiteral("ssv"));
        QCOMPARE(set.args.value(0).toString(), DockInterface);
        QCOMPARE(set.args.value(1).toString(), QStringLiteral("Position"));
        const QVariant value = qvariant_cast<QDBusVariant>(set.args.value(2)).variant();
        // toInt() below would also accept other numeric types, so the type is checked separately.
        QCOMPARE(value.metaType(), QMetaType::fromType<int>());
        QCOMPARE(value.toInt(), 3);
        // The cache follows the service, which has the new value now.
        QTRY_COMPARE(m_proxy->position(), 3);
    }

private:
    // Messages from one sender arrive in order: once a later read has been
    // answered, the peer has seen everything sent before it.
    void barrier()
    {
        // Built by hand and not sent through the proxy, so the proxy's cache and its record of
        // fetches stay untouched.
        QDBusMessage get = QDBusMessage::createMethodCall(DockService, DockPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << DockInterface << QStringLiteral("IconSize");
        // Blocking is possible because the peer answers from its own thread. A test that holds
        // "Get" cannot use this, since the reply would not come in time.
        QCOMPARE(QDBusConnection::sessionBus().call(get, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    }

    // Waits until every notification sent before has been handled.
    void settle()
    {
        QSignalSpy sentinel(m_proxy.get(), &__Dock1::IconSizeChanged);
        // The value has to differ from the cached one, or the proxy would emit no signal and the
        // wait would time out. Counting up before use also avoids 0, the cache's starting value.
        const uint mark = ++m_sentinel;
        // The peer's signals arrive in order, so when the proxy reports this one it has already
        // dealt with the earlier ones.
        m_peer->emitPropertiesChanged({{QStringLiteral("IconSize"), mark}});
        QTRY_COMPARE(sentinel.count(), 1);
    }

    // Any name not listed falls through to DockedApps, so a data row for another property needs a
    // branch here as well.
    std::unique_ptr<QSignalSpy> spyFor(const QString &property)
    {
        __Dock1 *p = m_proxy.get();
        if (property == QLatin1String("Position"))
            return std::make_unique<QSignalSpy>(p, &__Dock1::PositionChanged);
        if (property == QLatin1String("WindowMargin"))
            return std::make_unique<QSignalSpy>(p, &__Dock1::WindowMarginChanged);
        if (property == QLatin1String("Opacity"))
            return std::make_unique<QSignalSpy>(p, &__Dock1::OpacityChanged);
        if (property == QLatin1String("FrontendWindowRect"))
            return std::make_unique<QSignalSpy>(p, &__Dock1::FrontendWindowRectChanged);
        return std::make_unique<QSignalSpy>(p, &__Dock1::DockedAppsChanged);
    }

    QVariant readThroughGetter(const QString &property)
    {
        if (property == QLatin1String("Position"))
            return m_proxy->position();
        if (property == QLatin1String("WindowMargin"))
            return m_proxy->windowMargin();
        if (property == QLatin1String("FrontendWindowRect"))
            return m_proxy->frontendWindowRect();
        if (property == QLatin1String("DockedApps"))
            return m_proxy->dockedApps();
        if (property == QLatin1String("Entries"))
            return QVariant::fromValue(m_proxy->entries());
        // Reached for HideMode and for any name without a branch above.
        return m_proxy->hideMode();
    }

    std::unique_ptr<StandInPeer> m_peer;
    // Declared after the peer and therefore destroyed before it, the same order as in cleanup().
    std::unique_ptr<__Dock1> m_proxy;
    uint m_sentinel = 0;
};

QTEST_GUILESS_MAIN(TestDBusProxies)
#include "tst_dbusproxies.moc"
