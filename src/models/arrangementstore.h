#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "arrangement.h"

// Reads and writes "item-arrangement.ini". A damaged file is loaded as far
// as it can be, repaired, and copied aside before the first write over it.
// Writes are atomic and coalesced: queued ones are written once the event
// loop is back, at quit, when the store goes, and before any store loads
// the same file; a write of what the file already holds is skipped.
class ArrangementStore : public QObject
{
    Q_OBJECT
public:
    explicit ArrangementStore(const QString &file, QObject *parent = nullptr);
    ~ArrangementStore() override;

    QString file() const;

    // The arrangement the file holds, repaired; empty when there is none.
    // index, when given, receives its index().
    Arrangement load(Arrangement::Index *index = nullptr);
    // Writes now.
    void save(const Arrangement &arrangement);
    // Queues a write; a later one replaces it.
    void scheduleSave(const Arrangement &arrangement);
    // Writes a queued arrangement now.
    void flush();
    bool hasQueuedSave() const;

Q_SIGNALS:
    // One write done, successful or not.
    void saved();

private:
    bool backUpUnreadableFile();

    QString m_file;
    // Set when the file held something that is not an arrangement we would write.
    bool m_backupPending = false;
    // What the file holds, when known.
    std::optional<Arrangement> m_onDisk;
    std::optional<Arrangement> m_queued;
    bool m_flushPosted = false;
};
