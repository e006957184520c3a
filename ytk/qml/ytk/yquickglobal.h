#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "yquickfontmanager.h"
#include "yquickplatformtheme.h"

class QQmlEngine;
class QJSEngine;

// The toolkit's global object in QML: fonts, theme, control states and
// desktop notifications.
class YQuickGlobal : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(YTK)
    QML_SINGLETON
    Q_PROPERTY(YQuickFontManager *fontManager READ fontManager CONSTANT)
    Q_PROPERTY(YQuickPlatformTheme *platformTheme READ platformTheme CONSTANT)
    Q_PROPERTY(int themeType READ themeType NOTIFY themeTypeChanged)
    Q_PROPERTY(bool hasComposite READ hasComposite NOTIFY hasCompositeChanged)
    Q_PROPERTY(bool hasBlurWindow READ hasComposite NOTIFY hasCompositeChanged)

public:
    enum ControlState {
        NormalState = 0,
        HoveredState = 1,
        PressedState = 2,
        DisabledState = 3,
        InactiveState = 4,
    };
    Q_ENUM(ControlState)

    static YQuickGlobal *instance();
    static YQuickGlobal *create(QQmlEngine *, QJSEngine *) { return instance(); }

    YQuickFontManager *fontManager() const { return m_fontManager; }
    YQuickPlatformTheme *platformTheme() const { return m_platformTheme; }
    int themeType() const;
    bool hasComposite() const;

    // Posts a desktop notification; fire and forget, failures are logged.
    Q_INVOKABLE void sendSystemMessage(const QString &title, const QString &body,
                                       const QString &iconName = QString());
    // Colour helpers for QML: c with alpha a; and b over a.
    Q_INVOKABLE QColor makeColor(const QColor &c, qreal alpha) const;
    Q_INVOKABLE QColor blendColor(const QColor &under, const QColor &over) const;

Q_SIGNALS:
    void themeTypeChanged();
    void hasCompositeChanged();

private:
    YQuickGlobal();

    YQuickFontManager *m_fontManager = nullptr;
    YQuickPlatformTheme *m_platformTheme = nullptr;
};
