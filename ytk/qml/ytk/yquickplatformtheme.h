/*
 * Exposes desktop theme values to QML as read-only properties, whose notify signals are emitted
 * from an event filter on the application object.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the desktop's theme says: icon theme, accent colour, font.
class YQuickPlatformTheme : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString iconThemeName READ iconThemeName NOTIFY iconThemeNameChanged)
    Q_PROPERTY(QString fontName READ fontName NOTIFY fontNameChanged)
    Q_PROPERTY(QColor activeColor READ activeColor NOTIFY activeColorChanged)

public:
    explicit YQuickPlatformTheme(QObject *parent = nullptr);

    QString iconThemeName() const;
    QString fontName() const;
    QColor activeColor() const;

Q_SIGNALS:
    void iconThemeNameChanged();
    void fontNameChanged();
    void activeColorChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The name last seen, kept only to tell whether a theme event changed it; iconThemeName() asks
    // QIcon instead.
    QString m_iconThemeName;
};
