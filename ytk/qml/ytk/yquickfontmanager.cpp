/*
 * Derives the toolkit's fonts from the application font, computed afresh on each read, so nothing
 * cached can go stale. The constructor hooks the application object, and a font change there
 * becomes fontChanged, which makes QML bindings read the fonts again.
 */
#include "yquickfontmanager.h"

#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>

namespace {
// Pixel sizes at a 14 px body size; other body sizes scale the table.
constexpr int scale[10] = { 40, 30, 24, 20, 17, 14, 13, 12, 11, 10 };
constexpr int bodyLevel = 5;
}

YQuickFontManager::YQuickFontManager(QObject *parent)
    : QObject(parent)
{
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

int YQuickFontManager::baseFontPixelSize() const
{
    // The application font's size, but never below a readable body size.
    const QFont app = QGuiApplication::font();
    // pixelSize() is -1 for a font set in points, so QFontInfo supplies the resolved pixel size
    // then.
    const int px = app.pixelSize() > 0 ? app.pixelSize() : QFontInfo(app).pixelSize();
    return qMax(px, scale[bodyLevel]);
}

QFont YQuickFontManager::baseFont() const
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(baseFontPixelSize());
    return f;
}

QFont YQuickFontManager::fontAt(int level) const
{
    const int base = baseFontPixelSize();
    QFont f = QGuiApplication::font();
    // With a 16 px base, level 0 gives 40 * 16 / 14 = 45.7, rounded to 46, and level 9 gives 11.
    f.setPixelSize(qMax(8, qRound(scale[level] * base / double(scale[bodyLevel]))));
    if (level <= 2)
        f.setWeight(QFont::Medium);
    return f;
}

QFont YQuickFontManager::get(int pixelSize, int weight) const
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(qMax(1, pixelSize));
    if (weight > 0)
        f.setWeight(QFont::Weight(weight));
    return f;
}

bool YQuickFontManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationFontChange)
        Q_EMIT fontChanged();
    return QObject::eventFilter(watched, event);
}
