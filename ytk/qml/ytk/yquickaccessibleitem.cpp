#include "yquickaccessibleitem.h"

#include <QQuickItem>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {
QAccessibleInterface *accessibleItemFactory(const QString &, QObject *object)
{
    if (!object || !object->isQuickItemType())
        return nullptr;
    auto *item = static_cast<QQuickItem *>(object);
    // the templates bring their own interface for pages
    if (!QQuickItemPrivate::get(item)->isAccessible || object->inherits("QQuickPage"))
        return nullptr;
    return new YQuickAccessibleItem(item);
}
} // namespace

YQuickAccessibleItem::YQuickAccessibleItem(QQuickItem *item)
    : QAccessibleQuickItem(item)
{
}

QAccessible::State YQuickAccessibleItem::state() const
{
    QAccessible::State st = QAccessibleQuickItem::state();
    if (!item()->isEnabled()) {
        st.disabled = true;
        st.focusable = false;
    }
    if (isPooledOrHidden())
        st.invisible = true;
    else if (isClippedAway())
        st.offscreen = true;
    return st;
}

// A pooled delegate stays visible for the view but is culled from the scene.
bool YQuickAccessibleItem::isPooledOrHidden() const
{
    for (QQuickItem *i = item(); i; i = i->parentItem()) {
        if (QQuickItemPrivate::get(i)->culled || !i->isVisible())
            return true;
    }
    return false;
}

bool YQuickAccessibleItem::isClippedAway() const
{
    QQuickItem *self = item();
    const QRectF own = self->mapRectToScene(QRectF(0, 0, self->width(), self->height()));
    for (QQuickItem *i = self->parentItem(); i; i = i->parentItem()) {
        if (!i->clip())
            continue;
        const QRectF clipRect = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        if (!clipRect.intersects(own))
            return true;
    }
    return false;
}

// Every button presses, menu entries and list rows included.
QStringList YQuickAccessibleItem::actionNames() const
{
    QStringList names = QAccessibleQuickItem::actionNames();
    const QString press = QAccessibleActionInterface::pressAction();
    if (item()->inherits("QQuickAbstractButton") && !names.contains(press))
        names.prepend(press);
    // Qt Quick lists Press twice on a button with a handler of its own
    names.removeDuplicates();
    return names;
}

void YQuickAccessibleItem::doAction(const QString &actionName)
{
    QQuickItem *target = item();
    const bool press = actionName == QAccessibleActionInterface::pressAction();
    const bool toggle = actionName == QAccessibleActionInterface::toggleAction();
    if (!(press || toggle) || !target->inherits("QQuickAbstractButton")) {
        QAccessibleQuickItem::doAction(actionName);
        return;
    }
    // the scene's own Accessible.onPressAction/onToggleAction first
    if (QQuickAccessibleAttached *attached = QQuickAccessibleAttached::attachedProperties(target)) {
        if (attached->doAction(actionName))
            return;
    }
    if (!target->isEnabled())
        return;
    // what a click does: toggle a checkable button, then clicked()
    if (target->property("checkable").toBool())
        QMetaObject::invokeMethod(target, "toggle");
    QMetaObject::invokeMethod(target, "clicked");
}

void YQuickAccessibleItem::install()
{
    QAccessible::installFactory(accessibleItemFactory);
}

namespace {
// The plugin loads after Qt Quick has installed its factory; the last one
// installed is asked first.
void installAccessibleItem()
{
    YQuickAccessibleItem::install();
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(installAccessibleItem)
