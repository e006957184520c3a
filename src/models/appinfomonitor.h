#pragma once

#include <QFuture>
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
    // The records of a read started by prefetchDesktopEntries(), waited for,
    // else a scan made now.
    QList<AppInfoRecord> initialScan() const;

    // Starts reading the database on a worker thread, so that start-up can do
    // other work meanwhile; the next initialScan() takes the result. Call it
    // on the GUI thread. The read is returned for callers that wait on it.
    static QFuture<QList<AppInfoRecord>> prefetchDesktopEntries();

    static QString desktopFilePath(const QString &desktopId);
    static bool launchDesktopEntry(const QString &desktopId);

Q_SIGNALS:
    void changed();

private:
    static QList<AppInfoRecord> readDesktopEntries();

    void *m_gioMonitor = nullptr; // GAppInfoMonitor*
    unsigned long m_handlerId = 0;
};
