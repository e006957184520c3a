#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Attached to an item, resolves each of the item's Palette properties to one
// colour: `ColorSelector.textColor` is the item's `textColor` palette for the
// current theme, colour family and control state. Family and state are taken
// from the item (or the nearest control above it) unless set here.
class YQuickColorSelector : public QQmlPropertyMap
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ColorSelector)
    QML_UNCREATABLE("ColorSelector is an attached property")
    QML_ATTACHED(YQuickColorSelector)
    Q_PROPERTY(int family READ family WRITE setFamily RESET resetFamily NOTIFY familyChanged)
    Q_PROPERTY(int controlState READ controlState WRITE setControlState RESET resetControlState NOTIFY controlStateChanged)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled RESET resetDisabled NOTIFY disabledChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    // Same values as Palette.CommonColor and Palette.CrystalColor. QtQuick has
    // a type named Palette too: in Qt 6.4 a binding that is just
    // `family: Palette.CrystalColor` finds ours, but script code (functions,
    // handlers, larger expressions) finds QtQuick's and reads undefined, so the
    // families can be named here as well.
    enum ColorFamily { CommonColor = 0, CrystalColor = 1 };
    Q_ENUM(ColorFamily)

    explicit YQuickColorSelector(QObject *target);
    ~YQuickColorSelector() override;

    static YQuickColorSelector *qmlAttachedProperties(QObject *target);

    // Set here, a value holds until reset; unset, it is taken from the
    // parent selector (family) or the item's control (state, disabled).
    int family() const;
    void setFamily(int family) { setOverride(m_family, family); }
    void resetFamily() { setOverride(m_family, std::nullopt); }
    int controlState() const;
    void setControlState(int state) { setOverride(m_state, state); }
    void resetControlState() { setOverride(m_state, std::nullopt); }
    bool disabled() const;
    void setDisabled(bool disabled) { setOverride(m_disabled, disabled); }
    void resetDisabled() { setOverride(m_disabled, std::nullopt); }
    bool dark() const;

Q_SIGNALS:
    void familyChanged();
    void controlStateChanged();
    void disabledChanged();
    void darkChanged();

protected:
    QVariant updateValue(const QString &key, const QVariant &input) override;

private Q_SLOTS:
    void refresh();
    void rebindSources();

private:
    YQuickColorSelector *parentSelector() const;
    QObject *findStateSource() const;
    bool readBool(const char *name, bool fallback) const;
    // Takes a value, or std::nullopt to follow the item again.
    template<typename T, typename Value>
    void setOverride(std::optional<T> &own, Value value)
    {
        own = value;
        refresh();
    }

    QPointer<QObject> m_target;
    QPointer<QObject> m_stateSource;
    QPointer<YQuickColorSelector> m_parentSelector;
    QList<QMetaObject::Connection> m_sourceConnections;
    QList<QMetaObject::Connection> m_paletteConnections;
    QList<QByteArray> m_paletteProperties;

    std::optional<int> m_family;
    std::optional<int> m_state;
    std::optional<bool> m_disabled;

    // last effective values, to notify only on change
    int m_lastFamily = -1;
    int m_lastState = -1;
    bool m_lastDisabled = false;
    bool m_lastDark = false;
};
