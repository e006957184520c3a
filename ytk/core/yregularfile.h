#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;

namespace Ytk {
namespace Core {

// The gate in front of every file the process reads by name. A FIFO would
// block open() for good, a device such as /dev/zero never ends, a directory or
// socket is no file at all; only a regular file within the size cap of its
// kind gets opened. What is refused is logged once per place and file found
// there, and the caller goes on with its defaults.
class YRegularFile
{
public:
    enum Status {
        Regular,    // a regular file within the cap (the last link followed)
        Missing,    // nothing there, or a dangling link
        NotRegular, // FIFO, device, socket, directory
        TooLarge,   // regular, above the cap
        Unreadable, // cannot be inspected or opened (permissions, loops, I/O)
    };

    // Caps per kind: far above any real file of the kind, far below what
    // would stall the start or run out of memory.
    static constexpr qint64 SettingsLimit = qint64(16) << 20;
    static constexpr qint64 SchemaLimit = qint64(4) << 20;
    static constexpr qint64 IconLimit = qint64(8) << 20;
    static constexpr qint64 WallpaperLimit = qint64(256) << 20;

    // What is at path, inspected without opening it. With a context, anything
    // but Regular or Missing is logged as "<context>: <path> ...".
    static Status check(const QString &path, qint64 limit, const char *context = nullptr);

    // Opens file on path for reading when check() finds a regular file, and
    // checks the descriptor again, so nothing swapped in meanwhile is read.
    // Without Regular the file stays closed.
    static Status open(QFile &file, const QString &path, qint64 limit, const char *context = nullptr);

    // The whole of a regular file within limit, or nothing. A file that grows
    // past the cap while it is read counts as TooLarge.
    static QByteArray read(const QString &path, qint64 limit, Status *status = nullptr,
                           const char *context = nullptr);

    // Whether a settings store may open path, which it reads again whenever it
    // writes: a regular file within the cap, or nothing yet (then created);
    // the same for its "<path>.lock".
    // Anything else is logged with the context and must be left alone.
    static bool mayStore(const QString &path, const char *context, qint64 limit = SettingsLimit);
};

} // namespace Core
} // namespace Ytk
