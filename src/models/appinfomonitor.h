#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

// Six string keys: "id", "name", "icon", "categories", "keywords", "filepath".
using AppInfoRecord = QHash<QString, QString>;

// Wraps GIO's application-info monitor and reads the desktop-entry database.
// GIO headers stay in the .cpp: they clash with Qt's "signals" keyword.
class AppInfoMonitor : public QObject
{
    Q_OBJECT
public:
    explicit AppInfoMonitor(QObject *parent = nullptr);
    ~AppInfoMonitor() override;

    QList<AppInfoRecord> scanDesktopEntries() const;

    static QString desktopFilePath(const QString &desktopId);
    static bool launchDesktopEntry(const QString &desktopId);

Q_SIGNALS:
    void changed();

private:
    void *m_gioMonitor = nullptr; // GAppInfoMonitor*
    unsigned long m_handlerId = 0;
};
