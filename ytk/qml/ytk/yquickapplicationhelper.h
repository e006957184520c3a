#pragma once

#include <QObject>
#include <QPalette>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Chooses the light or dark palette of the whole application: forced by
// setPaletteType, or following the system theme when the type is UnknownType.
class YQuickApplicationHelper : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ApplicationHelper)
    QML_SINGLETON
    Q_PROPERTY(ColorType paletteType READ paletteType WRITE setPaletteType NOTIFY paletteTypeChanged)
    Q_PROPERTY(ColorType themeType READ themeType NOTIFY themeTypeChanged)
    Q_PROPERTY(QPalette palette READ palette NOTIFY paletteChanged)

public:
    enum ColorType { UnknownType = 0, LightType = 1, DarkType = 2 };
    Q_ENUM(ColorType)

    static YQuickApplicationHelper *instance();
    static YQuickApplicationHelper *create(QQmlEngine *, QJSEngine *) { return instance(); }

    ColorType paletteType() const { return m_paletteType; }
    Q_INVOKABLE void setPaletteType(ColorType type);
    ColorType themeType() const { return m_themeType; }
    QPalette palette() const;

    // The theme the system asks for; light when nothing says otherwise.
    static ColorType systemThemeType();
    static QPalette standardPalette(ColorType type);

Q_SIGNALS:
    void paletteTypeChanged();
    void themeTypeChanged();
    void paletteChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    YQuickApplicationHelper();
    void update();

    ColorType m_paletteType = UnknownType;
    ColorType m_themeType = UnknownType;
    bool m_applying = false;
};
