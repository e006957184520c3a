#pragma once

#include <QByteArray>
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
    // One read of the database: every value of every entry, in the order of
    // a record's keys, as UTF-8 in one buffer. Strings are made from it on the
    // thread that keeps them: made on a worker among GIO's parse data, they
    // would stay scattered through that thread's heap and keep all of it
    // resident after the read.
    class Entries
    {
    public:
        enum Field { Id,
                     Name,
                     Icon,
                     Categories,
                     Keywords,
                     FilePath,
                     FieldCount };

        qsizetype size() const { return m_ends.size() / FieldCount; }
        QString value(qsizetype entry, Field field) const;
        QList<AppInfoRecord> records() const;

    private:
        friend class AppInfoMonitor;
        void append(const char *text);
        void endField() { m_ends.append(int(m_text.size())); }

        QByteArray m_text;
        QList<int> m_ends; // where each value ends in m_text
    };

    explicit AppInfoMonitor(QObject *parent = nullptr);
    ~AppInfoMonitor() override;

    QList<AppInfoRecord> scanDesktopEntries() const { return readDesktopEntries().records(); }
    Entries scanEntries() const { return readDesktopEntries(); }
    // The entries of a read started by prefetchDesktopEntries(), waited for,
    // else a read made now.
    Entries initialScan() const;

    // Starts reading the database on a worker thread, so that start-up can do
    // other work meanwhile; the next initialScan() takes the result. Call it
    // on the GUI thread. The read is returned for callers that wait on it.
    static QFuture<Entries> prefetchDesktopEntries();

    static QString desktopFilePath(const QString &desktopId);
    static bool launchDesktopEntry(const QString &desktopId);

Q_SIGNALS:
    void changed();

private:
    static Entries readDesktopEntries();

    void *m_gioMonitor = nullptr; // GAppInfoMonitor*
    unsigned long m_handlerId = 0;
};
