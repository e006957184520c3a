#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One state's colours of a Palette, one per colour family.
class YQuickPaletteColor : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PaletteColor)
    QML_UNCREATABLE("PaletteColor is a group of Palette")
    Q_PROPERTY(QColor common READ common WRITE setCommon RESET resetCommon NOTIFY changed)
    Q_PROPERTY(QColor crystal READ crystal WRITE setCrystal RESET resetCrystal NOTIFY changed)

public:
    explicit YQuickPaletteColor(QObject *parent = nullptr);

    QColor common() const { return m_common; }
    void setCommon(const QColor &color);
    void resetCommon() { setCommon(QColor()); }
    QColor crystal() const { return m_crystal; }
    void setCrystal(const QColor &color);
    void resetCrystal() { setCrystal(QColor()); }

    // family 0 is common, 1 crystal; crystal falls back to common when unset.
    QColor color(int family) const;
    bool isValid() const { return m_common.isValid() || m_crystal.isValid(); }

Q_SIGNALS:
    void changed();

private:
    QColor m_common;
    QColor m_crystal;
};
