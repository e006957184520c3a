/*
 * Stores an input in a file and stamps the file with a time one second later than the previous
 * write got, so two writes in one run never share a time.
 */
#include "fuzzing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace Fuzzing {

bool writeInput(const QString &path, const QByteArray &content)
{
    static qint64 stamp = 1000000000;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    // Data flushed after the stamping would replace the time set below.
    file.close();
    ++stamp;
    const struct timespec times[2] = { { stamp, 0 }, { stamp, 0 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace Fuzzing
