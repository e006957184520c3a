/*
 * Defines the bus face of the object it is a child of: QtDBus finds the adaptor there once that
 * object is registered with its adaptors exported. The introspection text is written by hand, so a
 * change to a slot, signal or property must be repeated in it.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QtGlobal>

// "org.tavrin.kyx.Launcher1" on the controller's object; holds no state and
// relays the controller's Closed/Shown/VisibleChanged signals.
class Launcher1Adaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tavrin.kyx.Launcher1")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.tavrin.kyx.Launcher1\">\n"
                "    <property access=\"read\" type=\"b\" name=\"Visible\"/>\n"
                "    <method name=\"Exit\"/>\n"
                "    <method name=\"Show\"/>\n"
                "    <method name=\"Hide\"/>\n"
                "    <method name=\"Toggle\"/>\n"
                "    <method name=\"ShowByMode\">\n"
                "      <arg direction=\"in\" type=\"x\"/>\n"
                "    </method>\n"
                "    <signal name=\"Closed\"/>\n"
                "    <signal name=\"Shown\"/>\n"
                "    <signal name=\"VisibleChanged\">\n"
                "      <arg type=\"b\" name=\"visible\"/>\n"
                "    </signal>\n"
                "  </interface>\n"
                "")
    Q_PROPERTY(bool Visible READ visible)

public:
    // The parent is both the call target and the owner.
    explicit Launcher1Adaptor(QObject *parent);
    ~Launcher1Adaptor() override;

    bool visible() const;

public Q_SLOTS:
    // Public slots become bus methods under these exact names, hence the capitals.
    void Exit();
    void Hide();
    void Show();
    // qlonglong is the Qt type for the bus type "x", a signed 64-bit integer.
    void ShowByMode(qlonglong mode);
    void Toggle();

Q_SIGNALS:
    void Closed();
    void Shown();
    void VisibleChanged(bool visible);
};
