/*
 * Declares a QObject whose switches are properties, so QML bindings and C++ callers share the same
 * getters, setters and change signals. Those signals also drive saving, so emitting one by hand
 * writes the file too.
 */
#pragma once

#include <QObject>

class QSettings;

// Switches for working on the launcher, kept in "debug.ini".
class DebugHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool qtDebugEnabled READ qtDebugEnabled CONSTANT)
    Q_PROPERTY(bool useRegularWindow READ useRegularWindow WRITE setUseRegularWindow NOTIFY onUseRegularWindowChanged)
    Q_PROPERTY(bool avoidLaunchApp READ avoidLaunchApp WRITE setAvoidLaunchApp NOTIFY onAvoidLaunchAppChanged)
    Q_PROPERTY(bool avoidHideWindow READ avoidHideWindow WRITE setAvoidHideWindow NOTIFY onAvoidHideWindowChanged)

public:
    static DebugHelper &instance();

    // Constructible for tests; the process uses instance().
    explicit DebugHelper(QObject *parent = nullptr);
    ~DebugHelper() override;

    bool qtDebugEnabled() const;

    bool useRegularWindow() const { return m_useRegularWindow; }
    void setUseRegularWindow(bool value);
    bool avoidLaunchApp() const { return m_avoidLaunchApp; }
    void setAvoidLaunchApp(bool value);
    bool avoidHideWindow() const { return m_avoidHideWindow; }
    void setAvoidHideWindow(bool value);

    static QString settingsFilePath();

Q_SIGNALS:
    // The argument is what gets saved, not the field, so it must be the new value.
    void onUseRegularWindowChanged(bool value);
    void onAvoidLaunchAppChanged(bool value);
    void onAvoidHideWindowChanged(bool value);

private:
    void store(const QString &key, bool value);

    // Null until the path has passed the check; owned through the QObject parent, so it needs no
    // delete.
    QSettings *m_settings = nullptr;
    // These defaults match the fallbacks in the constructor's value() calls; change both together.
    bool m_useRegularWindow = false;
    bool m_avoidLaunchApp = false;
    bool m_avoidHideWindow = false;
};
