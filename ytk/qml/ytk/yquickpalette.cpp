#include "yquickpalette.h"

YQuickPalette::YQuickPalette(QObject *parent)
    : QObject(parent)
{
    for (auto &c : m_colors) {
        c = new YQuickPaletteColor(this);
        connect(c, &YQuickPaletteColor::changed, this, &YQuickPalette::changed);
    }
}

QColor YQuickPalette::pick(int state, int family, bool dark) const
{
    const int slot = state * 2;
    if (dark && m_colors[slot + 1]->isValid())
        return m_colors[slot + 1]->color(family);
    return m_colors[slot]->color(family);
}

QColor YQuickPalette::resolve(int family, int state, bool dark) const
{
    QColor color;
    switch (state) {
    case Pressed:
        color = pick(Pressed, family, dark);
        if (!color.isValid())
            color = pick(Hovered, family, dark);
        break;
    case Hovered:
    case Disabled:
        color = pick(state, family, dark);
        break;
    default:
        break;
    }
    if (color.isValid())
        return color;

    // An explicitly given normalDark wins over a light state colour; otherwise
    // a light-only palette still gives its light colour in the dark theme.
    color = pick(Normal, family, dark);
    if (state == Disabled && color.isValid())
        color.setAlphaF(color.alphaF() * 0.4);
    return color;
}
