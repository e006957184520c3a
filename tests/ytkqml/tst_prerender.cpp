// A hidden window's off-screen preparation gives way to a show and to input:
// a Show over the bus while a long preparation runs is answered and painted
// within a frame or two, not after the preparation.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace {
const QString kService = QStringLiteral("org.tavrin.test.Prerender");
const QString kPath = QStringLiteral("/window");
const QString kInterface = QStringLiteral("org.tavrin.test.Window");
// The preparation is made long: each of its views spends 8 ms making its one
// delegate, which a view does while it is laid out before a frame.
constexpr int kViews = 100;
constexpr int kDelegateMs = 8;
// Within what a show is answered and painted while it runs, when it arrives
// with little of the layout left.
constexpr int kBoundMs = 300;

const char kScene[] = R"(
import QtQuick
import org.tavrin.ytk
Window {
    width: 400; height: 300
    property int views: 0
    property int made: 0
    function addRow() { rows.append({}) }
    ListModel { id: rows }
    Grid {
        columns: 10
        Repeater {
            model: views
            ListView {
                width: 40; height: 30
                model: rows
                delegate: Item {
                    width: 40; height: 30
                    Component.onCompleted: { const t = Date.now(); while (Date.now() - t < %1) {} ++made }
                }
            }
        }
    }
}
)";

// A hidden window whose content a loader makes in slices, as the fullscreen
// frame makes its page while the launcher is hidden.
constexpr int kSlicedItems = 40;
constexpr int kSlicedItemMs = 3;
const char kSlicedScene[] = R"(
import QtQuick
import org.tavrin.ytk
Window {
    width: 400; height: 300
    property int made: 0
    property alias loader: loader
    Loader {
        id: loader
        active: false
        asynchronous: true
        sourceComponent: Grid {
            columns: 8
            Repeater {
                model: %1
                Rectangle {
                    // made while the item is made, which is what is sliced
                    width: { const t = Date.now(); while (Date.now() - t < %2) {} return 10 }
                    height: 10
                    Component.onCompleted: ++made
                }
            }
        }
    }
}
)";
} // namespace

// Shows the window as the launcher's bus service does.
class WindowService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tavrin.test.Window")
public:
    QWindow *window = nullptr;
public Q_SLOTS:
    void Show() { window->setVisible(true); }
};

class tst_Prerender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void givesWay_data();
    void givesWay();
    void runsToItsEndAlone();
    void drawsWhatLoadersMakeInSlices();

private:
    QQmlEngine m_engine;
    QQuickWindow *m_window = nullptr;
    QObject *m_attached = nullptr;
    WindowService m_service;
};

void tst_Prerender::initTestCase()
{
    m_engine.addImportPath(QStringLiteral(YTK_QML_BUILD_DIR));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerService(kService));
    QVERIFY(bus.registerObject(kPath, &m_service, QDBusConnection::ExportAllSlots));
}

void tst_Prerender::init()
{
    QQmlComponent component(&m_engine);
    component.setData(QByteArray(kScene).replace("%1", QByteArray::number(kDelegateMs)), QUrl());
    m_window = qobject_cast<QQuickWindow *>(component.create());
    QVERIFY2(m_window, qPrintable(component.errorString()));
    // The views are made hidden, as a resident launcher makes its frame, and
    // make their delegates in the layout before the next frame.
    m_window->setProperty("views", kViews);
    QVERIFY(QMetaObject::invokeMethod(m_window, "addRow"));
    QQmlExpression attached(m_engine.contextForObject(m_window), m_window, QStringLiteral("YWindow"));
    m_attached = attached.evaluate().value<QObject *>();
    QVERIFY(m_attached);
    m_service.window = m_window;
}

void tst_Prerender::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void tst_Prerender::givesWay_data()
{
    QTest::addColumn<QString>("interruption");
    QTest::newRow("Show over the bus") << "show";
    QTest::newRow("key press in another window") << "input";
}

void tst_Prerender::givesWay()
{
    QFETCH(QString, interruption);
    QSignalSpy prerendered(m_attached, SIGNAL(prerendered(bool)));
    QSignalSpy painted(m_window, &QQuickWindow::frameSwapped);
    bool started = false;
    QVERIFY(QMetaObject::invokeMethod(m_attached, "prerender", Q_RETURN_ARG(bool, started)));
    QVERIFY(started);
    // A preparation under way is not started twice.
    QVERIFY(QMetaObject::invokeMethod(m_attached, "prerender", Q_RETURN_ARG(bool, started)));
    QVERIFY(!started);
    // Well into it: the show has little of the layout left to do itself.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->property("made").toInt() >= kViews - 15, 10000);
    QVERIFY(prerendered.isEmpty());

    QElapsedTimer clock;
    clock.start();
    if (interruption == QLatin1String("show")) {
        // Sent and waited for on a thread the preparation cannot hold.
        std::atomic<qint64> repliedMs { -1 };
        std::thread client([&] {
            QDBusConnection c = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
            const QDBusMessage reply
                = c.call(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Show")));
            if (reply.type() == QDBusMessage::ReplyMessage)
                repliedMs = clock.elapsed();
        });
        QTRY_VERIFY_WITH_TIMEOUT(!painted.isEmpty(), 10000);
        const qint64 paintedMs = clock.elapsed();
        client.join();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QVERIFY2(repliedMs >= 0 && repliedMs < kBoundMs, qPrintable(QString::number(repliedMs)));
        QVERIFY2(paintedMs < kBoundMs, qPrintable(QString::number(paintedMs)));
    } else {
        QWindow other;
        other.show();
        QTest::keyClick(&other, Qt::Key_A);
    }
    QTRY_COMPARE_WITH_TIMEOUT(prerendered.size(), 1, kBoundMs);
    QCOMPARE(prerendered.at(0).at(0).toBool(), false);
    if (interruption == QLatin1String("show")) {
        // Once shown, a window is ready: it is prepared no more.
        m_window->hide();
        QVERIFY(QMetaObject::invokeMethod(m_attached, "prerender", Q_RETURN_ARG(bool, started)));
        QVERIFY(!started);
    }
}

// Left alone it lays out every view and draws the scene, in many short steps.
void tst_Prerender::runsToItsEndAlone()
{
    QSignalSpy prerendered(m_attached, SIGNAL(prerendered(bool)));
    int turns = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++turns; });
    ticker.start(0);
    bool started = false;
    QVERIFY(QMetaObject::invokeMethod(m_attached, "prerender", Q_RETURN_ARG(bool, started)));
    QVERIFY(started);
    QTRY_COMPARE_WITH_TIMEOUT(prerendered.size(), 1, 20000);
    QCOMPARE(prerendered.at(0).at(0).toBool(), true);
    QVERIFY(!m_window->isVisible());
    // The event loop turned between its steps.
    QVERIFY2(turns >= kViews * kDelegateMs / 40, qPrintable(QString::number(turns)));
}

// Objects a loader makes in slices are made in the preparation's own steps,
// and the scene is drawn once they are done, not before.
void tst_Prerender::drawsWhatLoadersMakeInSlices()
{
    QQmlComponent component(&m_engine);
    component.setData(QByteArray(kSlicedScene)
                          .replace("%1", QByteArray::number(kSlicedItems))
                          .replace("%2", QByteArray::number(kSlicedItemMs)),
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    QQmlExpression attachedOf(m_engine.contextForObject(window.get()), window.get(), QStringLiteral("YWindow"));
    QObject *attached = attachedOf.evaluate().value<QObject *>();
    QVERIFY(attached);
    auto *loader = window->property("loader").value<QObject *>();
    QVERIFY(loader);

    QSignalSpy prerendered(attached, SIGNAL(prerendered(bool)));
    int turns = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++turns; });
    ticker.start(0);
    // as the launcher's application engine does with its first window
    m_engine.setIncubationController(window->incubationController());
    loader->setProperty("active", true);
    QCOMPARE(window->property("made").toInt(), 0);
    bool started = false;
    QVERIFY(QMetaObject::invokeMethod(attached, "prerender", Q_RETURN_ARG(bool, started)));
    QVERIFY(started);
    QTRY_COMPARE_WITH_TIMEOUT(prerendered.size(), 1, 20000);
    QCOMPARE(prerendered.at(0).at(0).toBool(), true);
    QCOMPARE(window->property("made").toInt(), kSlicedItems);
    QCOMPARE(loader->property("status").toInt(), 1); // Loader.Ready
    // made in slices, with the event loop turning between them
    QVERIFY2(turns >= kSlicedItems * kSlicedItemMs / 40, qPrintable(QString::number(turns)));
}

QTEST_MAIN(tst_Prerender)
#include "tst_prerender.moc"
