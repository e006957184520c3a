#pragma once

#include <QString>
#include <QtGlobal>

namespace Ytk {
namespace Core {

// Sends every Qt log message to the registered appenders: standard error, a
// size-bounded file in the user's cache directory and the system journal.
// One message handler serves all of them, so registration order only decides
// which appenders are active.
class YLogManager
{
public:
    static void registerConsoleAppender();
    static void registerFileAppender();
    static void registerJournalAppender();

    // The log file of the file appender: <cache dir>/<application name>.log,
    // the cache dir being the one of the organisation and application.
    static QString logFilePath();

    // Size after which the file is rotated to "<file>.1" (one rotation kept).
    static void setFileSizeLimit(qint64 bytes);
    static qint64 fileSizeLimit();

    // Writes the lines held back so far and closes the file; logging later
    // opens it again. For an exit that skips the usual teardown.
    static void flush();

    // The line written for one message: time, level, category, text.
    static QString formatLine(QtMsgType type, const char *category, const QString &message);

private:
    YLogManager() = delete;
};

} // namespace Core
} // namespace Ytk
