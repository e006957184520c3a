#pragma once

#include <QCommandLineOption>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;
class Launcher1Adaptor;

// Whether the launcher is shown and which frame it shows; the bus service and
// later invocations of the command line act through it.
class LauncherController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString currentFrame READ currentFrame WRITE setCurrentFrame NOTIFY currentFrameChanged)
    // The name under which the bus adaptor reads the visibility.
    Q_PROPERTY(bool Visible READ visible NOTIFY VisibleChanged)

public:
    static LauncherController &instance();

    // Constructible for tests; the process uses instance().
    explicit LauncherController(QObject *parent = nullptr);
    ~LauncherController() override;

    // Shared by start-up's parser and the second-instance handler.
    QCommandLineOption optShow;
    QCommandLineOption optToggle;

    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    QString currentFrame() const { return m_currentFrame; }
    void setCurrentFrame(const QString &frame);

    Q_INVOKABLE void hideWithTimer();
    Q_INVOKABLE bool shouldAvoidHideOrActive() const;
    Q_INVOKABLE QFont boldFont(const QFont &font) const;

    // What the bus adaptor forwards to.
    void Exit();
    void Show();
    void Hide();
    void Toggle();
    void ShowByMode(qint64 mode);

    static QString settingsFilePath();

    // Bus calls are taken in before the event loop runs: receiveCalls() once the
    // object is registered, answerEarlyCalls() before the scene loads, so that a
    // Show sent as soon as the name appears need not wait for the scene; it then
    // loads in the state the calls asked for, as after --show.
    void receiveCalls();
    void answerEarlyCalls();

    // The launcher's own name and object on the session bus.
    static const QString serviceName;
    static const QString objectPath;

    // What the process lets go of once its event loop has ended: the bus
    // name and the single-instance lock at once, so that a new launcher can
    // start; queued tasks of the global thread pool are dropped. True when
    // the running ones finish within workerGraceMs; a worker stuck in a read
    // (a FIFO, a hung mount) otherwise keeps the process forever in teardown.
    static bool shutDown(int workerGraceMs);

Q_SIGNALS:
    void currentFrameChanged();
    void visibleChanged(bool visible);
    void Closed();
    void Shown();
    void VisibleChanged(bool visible);

private:
    void onNewProcessInstance(qint64 pid, const QStringList &arguments);
    void relayVisibleChanged(bool visible);

    QTimer *m_timer = nullptr;
    Launcher1Adaptor *m_adaptor = nullptr;
    bool m_visible = false;
    QString m_currentFrame;
};
