#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace IconUtils {

// Fills pixmap for an icon name as a desktop entry gives it (theme name,
// absolute path, data URL, or the dynamic calendar name). False when the
// generic fallback icon had to be used.
bool getThemeIcon(QPixmap &pixmap, const QString &iconName, int size);
void tryUpdateIconCache();
int perfectIconSize(int size);
// The side in device pixels of an icon asked for at size.
int iconSide(int size, qreal ratio);
QPixmap renderSvg(const QString &filePath, int side);

// getThemeIcon in steps, for callers that keep file reads off the GUI thread.
struct IconSource
{
    enum Kind { Theme,
                Data,
                File };
    Kind kind = Theme;
    QString name; // theme name, data URL or file path
};
// Names that go to the theme, with nothing to read or write first.
bool isThemeName(const QString &iconName);
// Any thread; writes today's calendar page when that is asked for.
IconSource iconSource(const QString &iconName);
// A data URL or file decoded (SVG drawn at side); any thread. Null when there
// is nothing usable, the file not being a regular one of sane size included.
QImage readIconSource(const IconSource &source, int side, qreal ratio);
// GUI thread only: the theme loader is not thread-safe. Null when absent.
QImage themeIconImage(const QString &name, int side);
// The generic icon, with the warning that name has none of its own.
QImage fallbackIconImage(const QString &name, int side);
// Scaled into side x side, carrying ratio.
QImage finishIcon(QImage image, int side, qreal ratio);

// The calendar icon file of today, written once per day.
bool createCalendarIcon(const QString &filePath);
// Path of today's calendar file in the per-user private directory.
QString calendarIconPath();

} // namespace IconUtils
