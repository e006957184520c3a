/*
 * Holds three boolean switches in memory and mirrors them to an ini file. The constructor loads
 * them, then connects the change signals to store(), which writes a single key. A setter therefore
 * only has to change its field and notify, and the file follows.
 */
#include "debughelper.h"

#include <QDebug>
#include <QSettings>
#include <QStandardPaths>

#include <yproperty.h>
#include <yregularfile.h>

namespace {
const QString kUseRegularWindow = QStringLiteral("useRegularWindow");
const QString kAvoidLaunchApp = QStringLiteral("avoidLaunchApp");
const QString kAvoidHideWindow = QStringLiteral("avoidHideWindow");
} // namespace

DebugHelper &DebugHelper::instance()
{
    // Built on the first call, which also reads the file, so the application's names must be set
    // by then.
    static DebugHelper helper;
    return helper;
}

DebugHelper::DebugHelper(QObject *parent)
    : QObject(parent)
{
    // If the check refuses the path, m_settings stays null and the switches keep their false
    // defaults.
    if (Ytk::Core::YRegularFile::mayStore(settingsFilePath(), "debug.ini not usable, using defaults")) {
        m_settings = new QSettings(settingsFilePath(), QSettings::NativeFormat, this);
        // Assigned straight to the fields, so loading emits no signal and writes nothing back.
        m_useRegularWindow = m_settings->value(kUseRegularWindow, false).toBool();
        m_avoidLaunchApp = m_settings->value(kAvoidLaunchApp, false).toBool();
        m_avoidHideWindow = m_settings->value(kAvoidHideWindow, false).toBool();
        if (m_settings->status() != QSettings::NoError)
            qWarning() << "debug.ini not usable, using defaults:" << m_settings->fileName();
    }

    connect(this, &DebugHelper::onUseRegularWindowChanged, this, [this](bool v) { store(kUseRegularWindow, v); });
    connect(this, &DebugHelper::onAvoidLaunchAppChanged, this, [this](bool v) { store(kAvoidLaunchApp, v); });
    connect(this, &DebugHelper::onAvoidHideWindowChanged, this, [this](bool v) { store(kAvoidHideWindow, v); });
}

DebugHelper::~DebugHelper() = default;

QString DebugHelper::settingsFilePath()
{
    // The directory depends on the organization and application names: with "tavrin" and
    // "kyx-startgrid" it is normally ~/.config/tavrin/kyx-startgrid on Linux.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/debug.ini");
}

bool DebugHelper::qtDebugEnabled() const
{
#ifdef QT_DEBUG
    // Fixed when this file is built, which is why the property can be CONSTANT.
    return true;
#else
    return false;
#endif
}

void DebugHelper::setUseRegularWindow(bool value)
{
    // the connections in the constructor write the file
    Ytk::Core::notifyingWrite(this, m_useRegularWindow, value, &DebugHelper::onUseRegularWindowChanged);
}

void DebugHelper::setAvoidLaunchApp(bool value)
{
    Ytk::Core::notifyingWrite(this, m_avoidLaunchApp, value, &DebugHelper::onAvoidLaunchAppChanged);
}

void DebugHelper::setAvoidHideWindow(bool value)
{
    Ytk::Core::notifyingWrite(this, m_avoidHideWindow, value, &DebugHelper::onAvoidHideWindowChanged);
}

void DebugHelper::store(const QString &key, bool value)
{
    // The store reads its file again on every write: never once it is no plain file.
    if (!Ytk::Core::YRegularFile::mayStore(settingsFilePath(), "debug.ini could not be written"))
        return;
    // Still null if the constructor was refused the path; the first write that passes the check
    // makes the object, and later ones reuse it.
    if (!m_settings)
        m_settings = new QSettings(settingsFilePath(), QSettings::NativeFormat, this);
    m_settings->setValue(key, value);
    // Written at once so a crash or kill loses nothing.
    m_settings->sync();
    // A failed write is only logged: the switch keeps its new value in memory.
    if (m_settings->status() != QSettings::NoError)
        qWarning() << "debug.ini could not be written:" << m_settings->fileName();
}
