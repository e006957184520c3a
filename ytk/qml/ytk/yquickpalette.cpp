#include "yquickpalette.h"

YQuickPalette::YQuickPalette(QObject *parent)
    : QObject(parent)
{
}

YQuickPaletteColor *YQuickPalette::color(int index) const
{
    YQuickPaletteColor *&c = m_colors[index];
    if (!c) {
        auto *self = const_cast<YQuickPalette *>(this);
        c = new YQuickPaletteColor(self);
        connect(c, &YQuickPaletteColor::changed, self, &YQuickPalette::changed);
    }
    return c;
}

QColor YQuickPalette::pick(int state, int family, bool dark) const
{
    const YQuickPaletteColor *c = m_colors[state * 2 + (dark ? 1 : 0)];
    return c && c->isValid() ? c->color(family) : QColor();
}

QColor YQuickPalette::resolve(int family, int state, bool dark) const
{
    // In the dark theme the dark colours are tried first, all of them, so a
    // palette that names a dark normal colour never shows a light state colour.
    const bool passes[2] = { dark, false };
    for (int pass = dark ? 0 : 1; pass < 2; ++pass) {
        const bool d = passes[pass];
        QColor color;
        if (state == Pressed) {
            color = pick(Pressed, family, d);
            if (!color.isValid())
                color = pick(Hovered, family, d);
        } else if (state == Hovered || state == Disabled) {
            color = pick(state, family, d);
        }
        if (color.isValid())
            return color;
        color = pick(Normal, family, d);
        if (color.isValid()) {
            // a disabled state without its own colour shows the normal one faded
            if (state == Disabled)
                color.setAlphaF(color.alphaF() * 0.4);
            return color;
        }
    }
    return QColor();
}
