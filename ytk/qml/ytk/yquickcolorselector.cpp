/*
 * Keeps one resolved colour per palette property of the target, in a property map that QML can
 * bind to. The constructor finds those properties once; rebindSources() then looks up the parent
 * selector and the control whose state counts, and connects to their signals. Every such signal,
 * like a theme change or an override, ends in refresh(), which recomputes family, state and theme,
 * writes the colours and then emits the change signals. Family changes travel down the tree
 * because each selector listens to the one above it.
 */
#include "yquickcolorselector.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QQmlEngine>

#include <utility>

#include "yquickapplicationhelper.h"
#include "yquickglobal.h"
#include "yquickpalette.h"

namespace {
// The visual parent comes first, since it is what encloses an item on screen; the QObject parent
// serves items without one and objects that are not items.
QObject *parentOf(QObject *o)
{
    if (auto *item = qobject_cast<QQuickItem *>(o))
        return item->parentItem() ? static_cast<QObject *>(item->parentItem()) : item->parent();
    return o ? o->parent() : nullptr;
}

bool isPaletteProperty(const QMetaProperty &p)
{
    const QMetaType t = p.metaType();
    if (!(t.flags() & QMetaType::PointerToQObject))
        return false;
    const QMetaObject *mo = t.metaObject();
    // Testing by inheritance also accepts properties declared with a subclass of the palette.
    return mo && mo->inherits(&YQuickPalette::staticMetaObject);
}
}

YQuickColorSelector::YQuickColorSelector(QObject *target)
    : QQmlPropertyMap(this, target)
    , m_target(target)
{
    if (target) {
        const QMetaObject *mo = target->metaObject();
        // The notify signals are known only at run time, so the connection is made by method
        // index, and the slot needs its index too.
        const int refreshIndex = metaObject()->indexOfSlot("refresh()");
        for (int i = 0; i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (!isPaletteProperty(p))
                continue;
            m_paletteProperties << QByteArray(p.name());
            // The key exists from the start, holding an invalid colour until refresh() resolves
            // it.
            insert(QString::fromLatin1(p.name()), QColor());
            if (p.hasNotifySignal())
                QMetaObject::connect(target, p.notifySignalIndex(), this, refreshIndex);
        }
        if (auto *item = qobject_cast<QQuickItem *>(target)) {
            // A new parent can change both the inherited family and the control that supplies the
            // state.
            connect(item, &QQuickItem::parentChanged, this, &YQuickColorSelector::rebindSources);
            connect(item, &QQuickItem::enabledChanged, this, &YQuickColorSelector::refresh);
        }
    }
    connect(YQuickApplicationHelper::instance(), &YQuickApplicationHelper::themeTypeChanged,
            this, &YQuickColorSelector::refresh);
    // Ends in refresh(), so the colours are resolved when the constructor returns.
    rebindSources();
}

YQuickColorSelector::~YQuickColorSelector() = default;

YQuickColorSelector *YQuickColorSelector::qmlAttachedProperties(QObject *target)
{
    // The target becomes the parent of the selector and deletes it with itself.
    return new YQuickColorSelector(target);
}

QVariant YQuickColorSelector::updateValue(const QString &key, const QVariant &)
{
    // resolved colours are outputs; QML cannot overwrite them
    return value(key);
}

YQuickColorSelector *YQuickColorSelector::parentSelector() const
{
    // Starts above the target, or the selector would find itself. Passing false looks without
    // creating, so ancestors that have no selector are skipped.
    for (QObject *p = parentOf(m_target); p; p = parentOf(p)) {
        if (auto *s = qobject_cast<YQuickColorSelector *>(
                qmlAttachedPropertiesObject<YQuickColorSelector>(p, false)))
            return s;
    }
    return nullptr;
}

QObject *YQuickColorSelector::findStateSource() const
{
    // The item itself when it is a control, otherwise the nearest control above
    // it (a background or content item shows the state of its control).
    for (QObject *o = m_target; o; o = parentOf(o)) {
        // Having a "hovered" property is what marks an object as a control here.
        if (o->metaObject()->indexOfProperty("hovered") >= 0)
            return o;
    }
    return nullptr;
}

void YQuickColorSelector::rebindSources()
{
    // Without this, a reparented item would go on reacting to its former ancestors.
    for (const auto &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();

    m_parentSelector = parentSelector();
    if (m_parentSelector) {
        m_sourceConnections << connect(m_parentSelector, &YQuickColorSelector::familyChanged,
                                       this, &YQuickColorSelector::refresh);
    }
    m_stateSource = findStateSource();
    if (m_stateSource) {
        const QMetaObject *mo = m_stateSource->metaObject();
        for (const char *name : { "hovered", "pressed", "down", "enabled", "checked" }) {
            const int idx = mo->indexOfProperty(name);
            // Controls differ in which of these properties they have; a missing one is skipped,
            // and readBool() returns its fallback for it.
            if (idx < 0)
                continue;
            const QMetaProperty p = mo->property(idx);
            if (!p.hasNotifySignal())
                continue;
            m_sourceConnections << connect(m_stateSource, p.notifySignal(), this,
                                           metaObject()->method(metaObject()->indexOfSlot("refresh()")));
        }
    }
    refresh();
}

bool YQuickColorSelector::readBool(const char *name, bool fallback) const
{
    if (!m_stateSource)
        return fallback;
    const QVariant v = m_stateSource->property(name);
    return v.isValid() ? v.toBool() : fallback;
}

int YQuickColorSelector::family() const
{
    // An own value wins, then the nearest selector above answers by the same rule, so a family set
    // on a window's root item reaches every selector below that has no nearer override.
    if (m_family)
        return *m_family;
    if (m_parentSelector)
        return m_parentSelector->family();
    return YQuickPalette::CommonColor;
}

bool YQuickColorSelector::disabled() const
{
    if (m_disabled)
        return *m_disabled;
    // isEnabled() also covers disabled ancestors. The state source is asked last, for targets that
    // are not items or that sit inside a disabled control.
    if (auto *item = qobject_cast<QQuickItem *>(m_target.data()); item && !item->isEnabled())
        return true;
    return !readBool("enabled", true);
}

int YQuickColorSelector::controlState() const
{
    // The order is the priority: a button being pressed is usually hovered as well and must report
    // PressedState. A state set here beats even disabled.
    if (m_state)
        return *m_state;
    if (disabled())
        return YQuickGlobal::DisabledState;
    if (readBool("pressed", false) || readBool("down", false))
        return YQuickGlobal::PressedState;
    if (readBool("hovered", false))
        return YQuickGlobal::HoveredState;
    return YQuickGlobal::NormalState;
}

bool YQuickColorSelector::dark() const
{
    return YQuickApplicationHelper::instance()->themeType() == YQuickApplicationHelper::DarkType;
}

void YQuickColorSelector::refresh()
{
    // The pointer turns null when the target is destroyed, while signals from elsewhere can still
    // arrive.
    if (!m_target)
        return;
    const int fam = family();
    const int state = controlState();
    const bool dis = disabled();
    const bool isDark = dark();

    // A property may hold another palette object than last time, so the connections are rebuilt on
    // each run.
    for (const auto &c : std::as_const(m_paletteConnections))
        disconnect(c);
    m_paletteConnections.clear();

    for (const QByteArray &name : std::as_const(m_paletteProperties)) {
        auto *palette = qobject_cast<YQuickPalette *>(m_target->property(name).value<QObject *>());
        // Stays invalid when the property holds no palette.
        QColor color;
        if (palette) {
            m_paletteConnections << connect(palette, &YQuickPalette::changed, this,
                                            &YQuickColorSelector::refresh);
            color = palette->resolve(fam, state, isDark);
        }
        const QString key = QString::fromLatin1(name);
        // Unchanged colours are not written again, which spares their bindings. contains() is
        // needed because a missing key also reads as an invalid colour.
        if (value(key).value<QColor>() != color || !contains(key))
            insert(key, color);
    }

    // The signals follow the colours, so a handler already reads the new ones. The new value is
    // stored before emitting, so a refresh() started by a handler does not report the same change
    // twice.
    if (std::exchange(m_lastFamily, fam) != fam)
        Q_EMIT familyChanged();
    if (std::exchange(m_lastState, state) != state)
        Q_EMIT controlStateChanged();
    if (std::exchange(m_lastDisabled, dis) != dis)
        Q_EMIT disabledChanged();
    if (std::exchange(m_lastDark, isDark) != isDark)
        Q_EMIT darkChanged();
}
