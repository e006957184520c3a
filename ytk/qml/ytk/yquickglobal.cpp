/*
 * Backs the QML singleton that gathers fonts, platform theme, theme type and compositing state.
 * Theme type and compositing are read from their helper singletons on each call, and the helpers'
 * change signals are passed on, so no copy is kept here. Notifications go out over the session bus
 * without waiting for the answer.
 */
#include "yquickglobal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QVariantMap>

#include "yquickapplicationhelper.h"
#include "yquickcompositing.h"
#include "yquickdragimagemask.h"
#include "yquicksingleton.h"

namespace {
const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");
}

YQuickGlobal *YQuickGlobal::instance()
{
    // Made on the first call and parented to qGuiApp, so the application object must exist by
    // then.
    static YQuickGlobal *const global = cppOwned(new YQuickGlobal);
    return global;
}

YQuickGlobal::YQuickGlobal()
    : QObject(qGuiApp)
    , m_fontManager(new YQuickFontManager(this))
    , m_platformTheme(new YQuickPlatformTheme(this))
{
    connect(YQuickApplicationHelper::instance(), &YQuickApplicationHelper::themeTypeChanged,
            this, &YQuickGlobal::themeTypeChanged);
    connect(YQuickCompositing::instance(), &YQuickCompositing::activeChanged,
            this, &YQuickGlobal::hasCompositeChanged);
    // Called only so that the mask object exists; the result is not needed here.
    YQuickDragImageMask::instance();
}

int YQuickGlobal::themeType() const
{
    return YQuickApplicationHelper::instance()->themeType();
}

bool YQuickGlobal::hasComposite() const
{
    return YQuickCompositing::instance()->isActive();
}

void YQuickGlobal::sendSystemMessage(const QString &title, const QString &body,
                                     const QString &iconName)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(notificationsService, notificationsPath,
                                                      notificationsInterface,
                                                      QStringLiteral("Notify"));
    // The order and the exact types form the D-Bus signature of Notify: application name, id to
    // replace (0 for a new notification), icon, summary, body, actions, hints, and timeout, where
    // -1 leaves it to the server.
    msg << QCoreApplication::applicationName() << uint(0) << iconName << title << body
        << QStringList() << QVariantMap() << int(-1);
    QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(msg);
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    // The watcher outlives this function and deletes itself once the reply or error has arrived.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            qWarning() << "send system message failed:" << reply.error().message();
        w->deleteLater();
    });
}

QColor YQuickGlobal::makeColor(const QColor &c, qreal alpha) const
{
    QColor r = c;
    r.setAlphaF(qBound(0.0, alpha, 1.0));
    return r;
}

QColor YQuickGlobal::blendColor(const QColor &under, const QColor &over) const
{
    const qreal a = over.alphaF();
    // Source-over with straight alpha: white at 0.5 over opaque black gives outA = 0.5 + 1 * 0.5 =
    // 1, and each channel (1 * 0.5 + 0) / 1 = 0.5.
    const qreal outA = a + under.alphaF() * (1 - a);
    // Both colours are fully transparent; mix would divide by zero.
    if (outA <= 0)
        return QColor(0, 0, 0, 0);
    auto mix = [&](qreal o, qreal u) { return (o * a + u * under.alphaF() * (1 - a)) / outA; };
    return QColor::fromRgbF(mix(over.redF(), under.redF()), mix(over.greenF(), under.greenF()),
                            mix(over.blueF(), under.blueF()), outA);
}
