#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>

class MultipageProxyModel;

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
    // The cell a held drag is over and what a drop there would do, for the
    // scene to show before the release.
    Q_PROPERTY(QString hoverTargetId READ hoverTargetId NOTIFY hoverChanged)
    Q_PROPERTY(int hoverFeedback READ hoverFeedback NOTIFY hoverChanged)

public:
    enum DropFeedback {
        NoFeedback,
        MakesFolder,   // an application onto an application: a new folder of the two
        JoinsFolder,   // onto a folder's icon: filed at the end of that folder
        InsertsBefore, // lands right before the target
        InsertsAfter,  // lands right after it (a move forwards within one page)
    };
    Q_ENUM(DropFeedback)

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

    // What commitDndOperation(dragId, dropId, op) would do with the
    // arrangement as it is now.
    Q_INVOKABLE int dropFeedback(const QString &dragId, const QString &dropId, int op) const;

    QString hoverTargetId() const { return m_hoverTargetId; }
    int hoverFeedback() const { return m_hoverFeedback; }
    // A drag of dragId is at x over the cell of cellId, cellWidth wide.
    Q_INVOKABLE void dragOverCell(const QString &dragId, const QString &cellId, qreal x, qreal cellWidth);
    // The drag left that cell; a cell entered meanwhile keeps its feedback.
    Q_INVOKABLE void dragLeftCell(const QString &cellId);
    // The drag was dropped or ended.
    Q_INVOKABLE void clearHover();

    // The arrangement the feedback reads; the process-wide one by default.
    void setModel(MultipageProxyModel *model) { m_model = model; }

Q_SIGNALS:
    void flipIntentChanged();
    void edgeFlipPendingChanged();
    void wheelLimitedChanged();
    void hoverChanged();
    void edgeFlipIntervalChanged();
    void wheelFlipIntervalChanged();
    // The drag stayed in a margin long enough: show the page in direction.
    void flipRequested(int direction);

private:
    void setFlipIntent(int intent);
    void onEdgeTimeout();
    void setHover(const QString &cellId, int feedback);
    MultipageProxyModel *model() const;

    int m_flipIntent = 0;
    QString m_hoverTargetId;
    int m_hoverFeedback = NoFeedback;
    MultipageProxyModel *m_model = nullptr;
    int m_edgeFlipInterval = EdgeFlipInterval;
    int m_wheelFlipInterval = WheelFlipInterval;
    QTimer m_edgeTimer;
    QTimer m_wheelTimer;
};
