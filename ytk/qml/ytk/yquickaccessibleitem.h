#pragma once

#include <QtQuick/private/qaccessiblequickitem_p.h>

// The accessible face of every Qt Quick item of the toolkit's scenes: Qt
// Quick's own, plus the states and actions a screen reader relies on that it
// leaves out. Disabled items report so; items an item view holds in its pool
// for reuse, or that lie wholly outside a clipping ancestor, do not report as
// showing; Press and Toggle on a button act as a click when the scene gives
// no handler of its own.
class YQuickAccessibleItem : public QAccessibleQuickItem
{
public:
    explicit YQuickAccessibleItem(QQuickItem *item);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Puts the interface in front of Qt Quick's for every accessible item.
    static void install();

private:
    bool isPooledOrHidden() const;
    bool isClippedAway() const;
};
