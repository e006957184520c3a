/*
 * Holds a colour per family and emits changed only on a real difference; an invalid colour means
 * unset.
 */
#include "yquickpalettecolor.h"

YQuickPaletteColor::YQuickPaletteColor(QObject *parent)
    : QObject(parent)
{
}

void YQuickPaletteColor::setCommon(const QColor &color)
{
    if (m_common == color)
        return;
    m_common = color;
    Q_EMIT changed();
}

void YQuickPaletteColor::setCrystal(const QColor &color)
{
    if (m_crystal == color)
        return;
    m_crystal = color;
    Q_EMIT changed();
}

QColor YQuickPaletteColor::color(int family) const
{
    if (family == 1 && m_crystal.isValid())
        return m_crystal;
    if (m_common.isValid())
        return m_common;
    // Even family 0 gets crystal when common is unset; with both unset the result is invalid.
    return m_crystal;
}
