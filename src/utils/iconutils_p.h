#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// Date-explicit forms of the calendar icon functions, for the lookup itself
// and for tests that need a fixed day.
namespace IconUtils {

QString calendarIconPath(const QDate &date);
bool createCalendarIcon(const QString &filePath, const QDate &date);
QByteArray calendarIconDocument(const QDate &date);

// The per-user directory holding the calendar files: created 0700 when
// missing; refused (empty string, logged) when it is a link, not a
// directory, not the user's own, or open to others.
QString calendarIconDir();
bool ensurePrivateDir(const QString &path);

} // namespace IconUtils
