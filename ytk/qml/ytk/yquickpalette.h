#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "yquickpalettecolor.h"

// Colours of one thing (a text, a panel) for every control state, in the light
// and the dark theme. Resolved for an item through the ColorSelector attached type.
class YQuickPalette : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Palette)
    Q_PROPERTY(YQuickPaletteColor *normal READ normal CONSTANT)
    Q_PROPERTY(YQuickPaletteColor *normalDark READ normalDark CONSTANT)
    Q_PROPERTY(YQuickPaletteColor *hovered READ hovered CONSTANT)
    Q_PROPERTY(YQuickPaletteColor *hoveredDark READ hoveredDark CONSTANT)
    Q_PROPERTY(YQuickPaletteColor *pressed READ pressed CONSTANT)
    Q_PROPERTY(YQuickPaletteColor *pressedDark READ pressedDark CONSTANT)
    Q_PROPERTY(YQuickPaletteColor *disabled READ disabled CONSTANT)
    Q_PROPERTY(YQuickPaletteColor *disabledDark READ disabledDark CONSTANT)

public:
    enum ColorFamily { CommonColor = 0,
                       CrystalColor = 1 };
    Q_ENUM(ColorFamily)

    // Mirrors the control states of the YTK singleton.
    enum State { Normal = 0,
                 Hovered = 1,
                 Pressed = 2,
                 Disabled = 3,
                 Inactive = 4 };

    explicit YQuickPalette(QObject *parent = nullptr);

    YQuickPaletteColor *normal() const { return color(0); }
    YQuickPaletteColor *normalDark() const { return color(1); }
    YQuickPaletteColor *hovered() const { return color(2); }
    YQuickPaletteColor *hoveredDark() const { return color(3); }
    YQuickPaletteColor *pressed() const { return color(4); }
    YQuickPaletteColor *pressedDark() const { return color(5); }
    YQuickPaletteColor *disabled() const { return color(6); }
    YQuickPaletteColor *disabledDark() const { return color(7); }

    // The colour for a state, family and theme. Pressed falls back to hovered
    // and any state to normal; the dark theme uses the dark colours when the
    // palette has any, else the light ones; crystal falls back to common; a
    // disabled state without its own colour shows the normal colour faded.
    Q_INVOKABLE QColor resolve(int family, int state, bool dark) const;

Q_SIGNALS:
    void changed();

private:
    QColor pick(int state, int family, bool dark) const;
    YQuickPaletteColor *color(int index) const;

    // Made when first named: a palette sets only a few of its states, and
    // every button has several palettes.
    mutable YQuickPaletteColor *m_colors[8] = {};
};
