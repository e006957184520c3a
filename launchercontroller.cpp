#include "launchercontroller.h"

#include "launcher1adaptor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <QtDBus/private/qdbusconnection_p.h>

#include <yguiapplicationhelper.h>
#include <yproperty.h>
#include <yregularfile.h>

namespace {
const QString kFrameKey = QStringLiteral("current_frame");
const QString kWindowedFrame = QStringLiteral("WindowedFrame");
const QString kFullscreenFrame = QStringLiteral("FullscreenFrame");
constexpr int kGuardIntervalMs = 500;

void reportSettingsStatus(const QSettings &settings, const char *what)
{
    switch (settings.status()) {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        qWarning() << what << "access error:" << settings.fileName();
        break;
    case QSettings::FormatError:
        qWarning() << what << "format error:" << settings.fileName();
        break;
    }
}
} // namespace

const QString LauncherController::serviceName = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString LauncherController::objectPath = QStringLiteral("/org/tavrin/kyx/Launcher1");

LauncherController &LauncherController::instance()
{
    static LauncherController controller;
    return controller;
}

LauncherController::LauncherController(QObject *parent)
    : QObject(parent)
    , optShow(QStringList { QStringLiteral("s"), QStringLiteral("show") }, tr("Show launcher (hidden by default)"))
    , optToggle(QStringList { QStringLiteral("t"), QStringLiteral("toggle") }, tr("Toggle launcher visibility"))
    , m_timer(new QTimer(this))
    , m_adaptor(new Launcher1Adaptor(this))
{
    // Made before the catalogue's change monitor starts: GIO watches the
    // configuration directory's parent, and a directory appearing there
    // later costs a second full scan and icon cache flush.
    const QString configDir = QFileInfo(settingsFilePath()).path();
    if (!QDir().mkpath(configDir))
        qWarning() << "cannot create the configuration directory:" << configDir;

    m_currentFrame = kWindowedFrame;
    if (Ytk::Core::YRegularFile::mayStore(settingsFilePath(), "settings.ini access error, using defaults")) {
        QSettings settings(settingsFilePath(), QSettings::NativeFormat);
        m_currentFrame = settings.value(kFrameKey, kWindowedFrame).toString();
        reportSettingsStatus(settings, "settings.ini");
    }

    // This compositor only does the fullscreen frame well; the file keeps the user's choice.
    if (qgetenv("KYX_CURRENT_COMPOSITOR") == QByteArrayLiteral("GlassBay"))
        m_currentFrame = kFullscreenFrame;

    m_timer->setInterval(kGuardIntervalMs);
    m_timer->setSingleShot(true);

    connect(Ytk::Gui::YGuiApplicationHelper::instance(), &Ytk::Gui::YGuiApplicationHelper::newProcessInstance,
            this, &LauncherController::onNewProcessInstance);
    connect(this, &LauncherController::visibleChanged, this, &LauncherController::relayVisibleChanged);
}

LauncherController::~LauncherController() = default;

QString LauncherController::settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

void LauncherController::setVisible(bool visible)
{
    Ytk::Core::notifyingWrite(this, m_visible, visible, &LauncherController::visibleChanged);
}

void LauncherController::relayVisibleChanged(bool visible)
{
    if (visible)
        Q_EMIT Shown();
    else
        Q_EMIT Closed();
    Q_EMIT VisibleChanged(visible);
}

void LauncherController::setCurrentFrame(const QString &frame)
{
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    m_timer->start();
    Q_EMIT currentFrameChanged();
    // Whatever else stands at the path is left as it is; the frame holds for this session.
    if (!Ytk::Core::YRegularFile::mayStore(settingsFilePath(), "settings.ini access error, not written"))
        return;
    QSettings settings(settingsFilePath(), QSettings::NativeFormat);
    settings.setValue(kFrameKey, frame);
    settings.sync();
    reportSettingsStatus(settings, "settings.ini");
}

void LauncherController::hideWithTimer()
{
    if (!m_visible)
        return;
    m_timer->start();
    setVisible(false);
}

bool LauncherController::shouldAvoidHideOrActive() const
{
    return m_timer->isActive();
}

QFont LauncherController::boldFont(const QFont &font) const
{
    QFont bold(font);
    bold.setWeight(QFont::Bold);
    return bold;
}

bool LauncherController::shutDown(int workerGraceMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.unregisterObject(objectPath);
        // A round trip to the bus: replies still queued (to Exit, say) leave before it.
        bus.unregisterService(serviceName);
    }
    Ytk::Gui::YGuiApplicationHelper::instance()->releaseSingleInstance();

    QThreadPool *pool = QThreadPool::globalInstance();
    pool->clear();
    return pool->waitForDone(workerGraceMs);
}

void LauncherController::receiveCalls()
{
    // A bus connection first used on the main thread dispatches no message
    // until a call it queued for the event loop has run, which would be after
    // the scene has loaded. That call only asks the connection, on its own
    // thread, to dispatch: asked here, it does so at once, and nothing else
    // queued by the start runs early. The queued call later finds it done.
    QObject *connection = QDBusConnectionPrivate::d(QDBusConnection::sessionBus());
    if (!connection || connection->metaObject()->indexOfSlot("setDispatchEnabled(bool)") < 0
        || !QMetaObject::invokeMethod(connection, "setDispatchEnabled", Qt::QueuedConnection, Q_ARG(bool, true)))
        qWarning() << "bus calls are answered only once the event loop runs";
}

void LauncherController::answerEarlyCalls()
{
    // The bus delivers its calls to this object as posted meta-call events.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void LauncherController::Exit()
{
    // Answered before the event loop runs, the exit waits for it to start.
    if (thread()->loopLevel() == 0) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
            Qt::QueuedConnection);
        return;
    }
    QCoreApplication::exit(0);
}

void LauncherController::Show()
{
    setVisible(true);
}

void LauncherController::Hide()
{
    setVisible(false);
}

void LauncherController::Toggle()
{
    // A focus-loss hide and the click that caused it (on the dock's launcher
    // button, arriving as Toggle) must not cancel out into showing again.
    if (m_timer->isActive()) {
        qDebug() << "hit";
        m_timer->stop();
        return;
    }
    setVisible(!m_visible);
}

void LauncherController::ShowByMode(qint64 mode)
{
    Q_UNUSED(mode)
}

void LauncherController::onNewProcessInstance(qint64 pid, const QStringList &arguments)
{
    Q_UNUSED(pid)
    QCommandLineParser parser;
    parser.addOption(optShow);
    parser.addOption(optToggle);
    // Unknown options (--help, --version, typos) are the other process's business.
    parser.parse(arguments);
    if (parser.isSet(optShow))
        setVisible(true);
    else if (parser.isSet(optToggle))
        setVisible(!m_visible);
}
