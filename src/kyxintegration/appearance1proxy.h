/*
 * Gives the appearance service a typed C++ face of properties, method calls and signals. A call
 * method packs its arguments into a list of variants, in the order the D-Bus method expects, and
 * starts an asynchronous call by name that returns a pending reply; its Queued variant, where
 * there is one, returns nothing and passes the same list to the call queue instead. Properties are
 * backed by cache members, which the change handler refreshes. The scale factor maps can be
 * exchanged only because the constructor registers their type.
 */
#pragma once

#include "dbuscallqueue.h"

#include <ydbusextendedabstractinterface.h>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// Proxy of the appearance service's interface "org.tavrin.kyx.Appearance1".
class __Appearance1 : public Ytk::Core::YDBusExtendedAbstractInterface
{
    Q_OBJECT
public:
    // Goes to the base class in the constructor, so that calls and properties use this interface.
    static inline const char *staticInterfaceName() { return "org.tavrin.kyx.Appearance1"; }

    __Appearance1(const QString &service, const QString &path, const QDBusConnection &connection,
                  QObject *parent = nullptr);
    ~__Appearance1() override;

    // The property bears the D-Bus name, which getter, setter and change handler repeat as a
    // string; renaming one means renaming all.
    Q_PROPERTY(QString Background READ background WRITE setBackground NOTIFY BackgroundChanged)
    QString background();
    void setBackground(const QString &value);

    Q_PROPERTY(QString CursorTheme READ cursorTheme WRITE setCursorTheme NOTIFY CursorThemeChanged)
    QString cursorTheme();
    void setCursorTheme(const QString &value);

    Q_PROPERTY(double FontSize READ fontSize WRITE setFontSize NOTIFY FontSizeChanged)
    double fontSize();
    void setFontSize(double value);

    Q_PROPERTY(QString GtkTheme READ gtkTheme WRITE setGtkTheme NOTIFY GtkThemeChanged)
    QString gtkTheme();
    void setGtkTheme(const QString &value);

    Q_PROPERTY(QString IconTheme READ iconTheme WRITE setIconTheme NOTIFY IconThemeChanged)
    QString iconTheme();
    void setIconTheme(const QString &value);

    Q_PROPERTY(QString MonospaceFont READ monospaceFont WRITE setMonospaceFont NOTIFY MonospaceFontChanged)
    QString monospaceFont();
    void setMonospaceFont(const QString &value);

    Q_PROPERTY(double Opacity READ opacity WRITE setOpacity NOTIFY OpacityChanged)
    double opacity();
    void setOpacity(double value);

    Q_PROPERTY(QString QtActiveColor READ qtActiveColor WRITE setQtActiveColor NOTIFY QtActiveColorChanged)
    QString qtActiveColor();
    void setQtActiveColor(const QString &value);

    Q_PROPERTY(QString StandardFont READ standardFont WRITE setStandardFont NOTIFY StandardFontChanged)
    QString standardFont();
    void setStandardFont(const QString &value);

    Q_PROPERTY(QString WallpaperSlideShow READ wallpaperSlideShow WRITE setWallpaperSlideShow NOTIFY WallpaperSlideShowChanged)
    QString wallpaperSlideShow();
    void setWallpaperSlideShow(const QString &value);

public Q_SLOTS:
    // Returns at once. An error shows only in the pending reply, which the caller has to watch or
    // wait for to learn the outcome.
    inline QDBusPendingReply<> Delete(const QString &in0, const QString &in1)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        return asyncCallWithArgumentList(QStringLiteral("Delete"), argumentList);
    }
    // For callers that need no outcome: the reply is not passed back to them.
    inline void DeleteQueued(const QString &in0, const QString &in1)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        CallQueued(QStringLiteral("Delete"), argumentList);
    }

    // Appearance passes the primary screen's name, or an empty one when there is no screen, and
    // reads the reply as a URL.
    inline QDBusPendingReply<QString> GetCurrentWorkspaceBackgroundForMonitor(const QString &strMonitorName)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(strMonitorName);
        return asyncCallWithArgumentList(QStringLiteral("GetCurrentWorkspaceBackgroundForMonitor"), argumentList);
    }

    inline QDBusPendingReply<double> GetScaleFactor()
    {
        QList<QVariant> argumentList;
        return asyncCallWithArgumentList(QStringLiteral("GetScaleFactor"), argumentList);
    }

    // The reply is a map from string to double, readable only once that type is registered with
    // D-Bus, as the constructor does.
    inline QDBusPendingReply<QMap<QString, double>> GetScreenScaleFactors()
    {
        QList<QVariant> argumentList;
        return asyncCallWithArgumentList(QStringLiteral("GetScreenScaleFactors"), argumentList);
    }

    inline QDBusPendingReply<QString> List(const QString &in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("List"), argumentList);
    }

    // The empty template list means that the reply carries no value, only success or failure.
    inline QDBusPendingReply<> Set(const QString &in0, const QString &in1)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        return asyncCallWithArgumentList(QStringLiteral("Set"), argumentList);
    }
    inline void SetQueued(const QString &in0, const QString &in1)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        CallQueued(QStringLiteral("Set"), argumentList);
    }

    inline QDBusPendingReply<> SetScaleFactor(double in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("SetScaleFactor"), argumentList);
    }
    inline void SetScaleFactorQueued(double in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("SetScaleFactor"), argumentList);
    }

    inline QDBusPendingReply<> SetScreenScaleFactors(const QMap<QString, double> &scaleFactors)
    {
        QList<QVariant> argumentList;
        // The map travels as one argument, not one per entry.
        argumentList << QVariant::fromValue(scaleFactors);
        return asyncCallWithArgumentList(QStringLiteral("SetScreenScaleFactors"), argumentList);
    }
    inline void SetScreenScaleFactorsQueued(const QMap<QString, double> &scaleFactors)
    {
        QList<QVariant> argumentList;
        // fromValue() copies the map, so the queued list is not tied to the caller's object.
        argumentList << QVariant::fromValue(scaleFactors);
        CallQueued(QStringLiteral("SetScreenScaleFactors"), argumentList);
    }

    inline QDBusPendingReply<QString> Show(const QString &in0, const QStringList &in1)
    {
        QList<QVariant> argumentList;
        // The QStringList stays one argument, an array of strings, after in0.
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        return asyncCallWithArgumentList(QStringLiteral("Show"), argumentList);
    }

    inline QDBusPendingReply<QString> Thumbnail(const QString &in0, const QString &in1)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        return asyncCallWithArgumentList(QStringLiteral("Thumbnail"), argumentList);
    }

    // Takes a method by its name, which the compiler cannot check; args must be in the order of
    // that method's parameters.
    void CallQueued(const QString &callName, const QList<QVariant> &args);

Q_SIGNALS:
    void Changed(const QString &in0, const QString &in1);
    void Refreshed(const QString &in0);

    // property changes, from the cache
    void BackgroundChanged(const QString &value);
    void CursorThemeChanged(const QString &value);
    void FontSizeChanged(double value);
    void GtkThemeChanged(const QString &value);
    void IconThemeChanged(const QString &value);
    void MonospaceFontChanged(const QString &value);
    void OpacityChanged(double value);
    void QtActiveColorChanged(const QString &value);
    void StandardFontChanged(const QString &value);
    void WallpaperSlideShowChanged(const QString &value);

private Q_SLOTS:
    void onPendingCallFinished(QDBusPendingCallWatcher *w);
    // Connected to the base's propertyChanged() in the constructor; the property signals above are
    // emitted from here.
    void onPropertyChanged(const QString &propName, const QVariant &value);

private:
    // property cache, in the order of the interface
    QString m_Background;
    QString m_CursorTheme;
    // Set to zero, as a plain double would start with no defined value; the strings start empty by
    // themselves.
    double m_FontSize = 0.0;
    QString m_GtkTheme;
    QString m_IconTheme;
    QString m_MonospaceFont;
    double m_Opacity = 0.0;
    QString m_QtActiveColor;
    QString m_StandardFont;
    QString m_WallpaperSlideShow;

    // Declared last, so it is destroyed first, while the cache and the base of the object it
    // points back to are still whole.
    DBusCallQueue m_queuedCalls{this, &__Appearance1::onPendingCallFinished};
};
