#pragma once

#include <QPixmap>
#include <QString>

namespace IconUtils {

// Fills pixmap for an icon name as a desktop entry gives it (theme name,
// absolute path, data URL, or the dynamic calendar name). False when the
// generic fallback icon had to be used.
bool getThemeIcon(QPixmap &pixmap, const QString &iconName, int size);
void tryUpdateIconCache();
int perfectIconSize(int size);
QPixmap renderSvg(const QString &filePath, int side);

// The calendar icon file of today, written once per day.
bool createCalendarIcon(const QString &filePath);
// Path of today's calendar file in the per-user private directory.
QString calendarIconPath();

} // namespace IconUtils
