#pragma once

#include <QObject>
#include <QString>

// What the desktop's peers say about one application: docked, started with
// the session, its scale factor. Built for one look (a context menu); each
// value starts unknown and false or 0.0, and the peers' answers come in
// without anybody waiting. A peer that answers with an error or not at all
// makes its value known as false or 0.0.
class AppPeerState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString desktopId READ desktopId CONSTANT)
    Q_PROPERTY(bool docked READ docked NOTIFY dockedChanged)
    Q_PROPERTY(bool dockedKnown READ dockedKnown NOTIFY dockedChanged)
    Q_PROPERTY(bool autoStart READ autoStart NOTIFY autoStartChanged)
    Q_PROPERTY(bool autoStartKnown READ autoStartKnown NOTIFY autoStartChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor NOTIFY scaleFactorChanged)
    Q_PROPERTY(bool scaleFactorKnown READ scaleFactorKnown NOTIFY scaleFactorChanged)
public:
    explicit AppPeerState(const QString &desktopId, QObject *parent = nullptr);
    ~AppPeerState() override;

    QString desktopId() const { return m_desktopId; }
    bool docked() const { return m_docked; }
    bool dockedKnown() const { return m_dockedKnown; }
    bool autoStart() const { return m_autoStart; }
    bool autoStartKnown() const { return m_autoStartKnown; }
    double scaleFactor() const { return m_scaleFactor; }
    bool scaleFactorKnown() const { return m_scaleFactorKnown; }

    void setDocked(bool docked);
    void setAutoStart(bool on);
    void setScaleFactor(double scaleFactor);

Q_SIGNALS:
    void dockedChanged();
    void autoStartChanged();
    void scaleFactorChanged();

private:
    QString m_desktopId;
    bool m_docked = false;
    bool m_dockedKnown = false;
    bool m_autoStart = false;
    bool m_autoStartKnown = false;
    double m_scaleFactor = 0.0;
    bool m_scaleFactorKnown = false;
};
