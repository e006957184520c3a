#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

// The fullscreen frame's decisions about drops and page flips, kept out of the
// scene so they can be tested: which operation a drop on a cell is, when a drag
// held at a side flips the page, and how often the wheel may flip it.
class FullscreenDropHelper : public QObject
{
    Q_OBJECT
    // -1: the drag is in the left margin, 1: in the right one, 0: neither yet
    Q_PROPERTY(int flipIntent READ flipIntent NOTIFY flipIntentChanged)
    Q_PROPERTY(bool edgeFlipPending READ edgeFlipPending NOTIFY edgeFlipPendingChanged)
    // while set, wheel events flip nothing
    Q_PROPERTY(bool wheelLimited READ wheelLimited NOTIFY wheelLimitedChanged)
    // in ms; settable so that tests need not wait out the defaults
    Q_PROPERTY(int edgeFlipInterval READ edgeFlipInterval WRITE setEdgeFlipInterval NOTIFY edgeFlipIntervalChanged)
    Q_PROPERTY(int wheelFlipInterval READ wheelFlipInterval WRITE setWheelFlipInterval NOTIFY wheelFlipIntervalChanged)

public:
    static constexpr int EdgeFlipInterval = 1000;
    static constexpr int WheelFlipInterval = 400;

    explicit FullscreenDropHelper(QObject *parent = nullptr);
    ~FullscreenDropHelper() override;

    // DndPrepend (-1) on the left quarter of the cell, DndAppend (1) on the
    // right quarter, DndJoin (0) on the middle half.
    Q_INVOKABLE static int dropOperation(qreal x, qreal cellWidth);
    // The neighbouring page index in direction, clamped to [0, count - 1].
    Q_INVOKABLE static int steppedIndex(int current, int direction, int count);

    int flipIntent() const { return m_flipIntent; }
    bool edgeFlipPending() const { return m_edgeTimer.isActive(); }
    bool wheelLimited() const { return m_wheelTimer.isActive(); }
    int edgeFlipInterval() const { return m_edgeFlipInterval; }
    int wheelFlipInterval() const { return m_wheelFlipInterval; }
    // A running timer keeps the interval it was started with.
    void setEdgeFlipInterval(int ms);
    void setWheelFlipInterval(int ms);

    // A drag moved to x over an area of areaWidth whose grid is gridWidth wide
    // and centred; the margins beside the grid set the intent.
    Q_INVOKABLE void dragMoved(qreal x, qreal areaWidth, qreal gridWidth);
    // The drag left the area or was dropped on it.
    Q_INVOKABLE void resetFlipIntent();

    // The page direction of a wheel event (+1 next, -1 previous, 0 none). A
    // non-zero answer starts the limiter, during which every answer is 0.
    Q_INVOKABLE int wheelFlip(QPointF angleDelta);

    // The frame's log line for a folder it opens, in the application's own
    // logging category rather than the scene's.
    Q_INVOKABLE static void logFolderOpened(int folderId);

Q_SIGNALS:
    void flipIntentChanged();
    void edgeFlipPendingChanged();
    void wheelLimitedChanged();
    void edgeFlipIntervalChanged();
    void wheelFlipIntervalChanged();
    // The drag stayed in a margin long enough: show the page in direction.
    void flipRequested(int direction);

private:
    void setFlipIntent(int intent);
    void onEdgeTimeout();

    int m_flipIntent = 0;
    int m_edgeFlipInterval = EdgeFlipInterval;
    int m_wheelFlipInterval = WheelFlipInterval;
    QTimer m_edgeTimer;
    QTimer m_wheelTimer;
};
