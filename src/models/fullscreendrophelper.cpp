/*
 * Answers the scene's questions during a drag or a wheel turn and signals when a page should flip.
 * Drag positions set a flip intent, which starts a single-shot timer whose timeout requests the
 * flip; a second timer limits the wheel. Over a cell, the position becomes an operation,
 * dropFeedback() checks it against the arrangement model, and the result is kept as hover state.
 * Nothing here moves an item or changes the page.
 */
#include "fullscreendrophelper.h"

#include <QDebug>
#include <QtGlobal>

#include <yproperty.h>

#include "multipageproxymodel.h"

namespace {
const QString folderIdPrefix = QStringLiteral("internal/folders/");
const QString topLevelAreaId = QStringLiteral("internal/folders/0");
}

FullscreenDropHelper::FullscreenDropHelper(QObject *parent)
    : QObject(parent)
{
    m_edgeTimer.setSingleShot(true);
    m_wheelTimer.setSingleShot(true);
    connect(&m_edgeTimer, &QTimer::timeout, this, &FullscreenDropHelper::onEdgeTimeout);
    connect(&m_wheelTimer, &QTimer::timeout, this, &FullscreenDropHelper::wheelLimitedChanged);
}

FullscreenDropHelper::~FullscreenDropHelper() = default;

void FullscreenDropHelper::setEdgeFlipInterval(int ms)
{
    Ytk::Core::notifyingWrite(this, m_edgeFlipInterval, qMax(0, ms), &FullscreenDropHelper::edgeFlipIntervalChanged);
}

void FullscreenDropHelper::setWheelFlipInterval(int ms)
{
    Ytk::Core::notifyingWrite(this, m_wheelFlipInterval, qMax(0, ms), &FullscreenDropHelper::wheelFlipIntervalChanged);
}

// For a cell 100 wide, x below 25 gives -1, above 75 gives 1, and 25 to 75 inclusive gives 0.
int FullscreenDropHelper::dropOperation(qreal x, qreal cellWidth)
{
    const qreal quarter = cellWidth / 4;
    if (x < quarter)
        return -1;
    if (x > cellWidth - quarter)
        return 1;
    return 0;
}

// Only the sign of direction counts: from page 1 of 3, a direction of 5 gives 2, and from page 2
// it stays 2. An empty range gives 0.
int FullscreenDropHelper::steppedIndex(int current, int direction, int count)
{
    if (count <= 0)
        return 0;
    const int step = direction > 0 ? 1 : direction < 0 ? -1 : 0;
    return qBound(0, current + step, count - 1);
}

void FullscreenDropHelper::dragMoved(qreal x, qreal areaWidth, qreal gridWidth)
{
    // With an area of 1000 and a grid of 800 the margin is 100: x below 100 means left, above 900
    // means right.
    const qreal margin = (areaWidth - gridWidth) / 2;
    if (x < margin)
        setFlipIntent(-1);
    else if (x > gridWidth + margin)
        setFlipIntent(1);
    // between the margins the intent stays, so a drop there after touching
    // a margin does not land on the page by accident
}

void FullscreenDropHelper::resetFlipIntent()
{
    setFlipIntent(0);
}

int FullscreenDropHelper::wheelFlip(QPointF angleDelta)
{
    if (m_wheelTimer.isActive())
        return 0;
    // Only the sign of these is used, and vertical movement wins over horizontal. A y of 120 gives
    // -1, the previous page; an x of 120 alone gives 1.
    const qreal dx = angleDelta.x() / 8;
    const qreal dy = angleDelta.y() / 8;
    int direction = 0;
    if (dy != 0)
        direction = dy > 0 ? -1 : 1;
    else if (dx != 0)
        direction = dx > 0 ? 1 : -1;
    if (direction != 0) {
        m_wheelTimer.start(m_wheelFlipInterval);
        Q_EMIT wheelLimitedChanged();
    }
    return direction;
}

void FullscreenDropHelper::logFolderOpened(int folderId)
{
    qDebug() << "open folder id:" << folderId;
}

// The same cases as the operation itself, asked before anything moves.
int FullscreenDropHelper::dropFeedback(const QString &dragId, const QString &dropId, int op) const
{
    const MultipageProxyModel *arrangement = model();
    if (!arrangement || dragId.isEmpty() || dragId == dropId)
        return NoFeedback;
    // A negative folder means the id was not found, and folder 0 is the top level.
    const auto [dragFolder, dragPage, dragIndex] = arrangement->findItem(dragId);
    const auto [dropFolder, dropPage, dropIndex] = arrangement->findItem(dropId);
    if (dragFolder < 0)
        return NoFeedback;
    const bool dragIsFolder = dragId.startsWith(folderIdPrefix);

    if (op == MultipageProxyModel::DndJoin) {
        // folders never go into folders, and never nest
        if (dragIsFolder || dropFolder != 0 || dropId == topLevelAreaId)
            return NoFeedback;
        return dropId.startsWith(folderIdPrefix) ? JoinsFolder : MakesFolder;
    }
    if (op != MultipageProxyModel::DndPrepend && op != MultipageProxyModel::DndAppend)
        return NoFeedback;
    // A folder may be reordered at the top level only, as it cannot enter another folder.
    if (dropFolder < 0 || (dragIsFolder && dropFolder != 0))
        return NoFeedback;
    // within one page the entry takes the target's index: after it when it
    // comes from before it
    if (dragFolder == dropFolder && dragPage == dropPage && dragIndex < dropIndex)
        return InsertsAfter;
    // Reached by backward moves and by moves from another page or folder. Dragging index 1 onto
    // index 3 of the same page has already returned InsertsAfter.
    return InsertsBefore;
}

void FullscreenDropHelper::dragOverCell(const QString &dragId, const QString &cellId, qreal x, qreal cellWidth)
{
    setHover(cellId, dropFeedback(dragId, cellId, dropOperation(x, cellWidth)));
}

// Entering the next cell can be reported before leaving the old one, so a leave for a cell that is
// no longer the target is ignored.
void FullscreenDropHelper::dragLeftCell(const QString &cellId)
{
    if (cellId == m_hoverTargetId)
        clearHover();
}

void FullscreenDropHelper::clearHover()
{
    setHover(QString(), NoFeedback);
}

void FullscreenDropHelper::setHover(const QString &cellId, int feedback)
{
    // Without feedback the id is dropped too, so moving between cells that accept nothing emits no
    // signal.
    const QString target = feedback == NoFeedback ? QString() : cellId;
    if (target == m_hoverTargetId && feedback == m_hoverFeedback)
        return;
    m_hoverTargetId = target;
    m_hoverFeedback = feedback;
    Q_EMIT hoverChanged();
}

MultipageProxyModel *FullscreenDropHelper::model() const
{
    return m_model ? m_model : &MultipageProxyModel::instance();
}

void FullscreenDropHelper::setFlipIntent(int intent)
{
    if (intent == m_flipIntent)
        return;
    // Going straight from one margin to the other restarts the full interval while the timer stays
    // active, so flipIntentChanged is emitted but the pending state has not changed.
    const bool wasPending = m_edgeTimer.isActive();
    m_flipIntent = intent;
    if (intent != 0)
        m_edgeTimer.start(m_edgeFlipInterval);
    else
        m_edgeTimer.stop();
    Q_EMIT flipIntentChanged();
    if (wasPending != m_edgeTimer.isActive())
        Q_EMIT edgeFlipPendingChanged();
}

// The single-shot timer is already inactive here, so edgeFlipPending reads false. The intent stays
// set, and setFlipIntent() ignores an equal value, so holding still in the margin requests one
// flip, not a series.
void FullscreenDropHelper::onEdgeTimeout()
{
    Q_EMIT edgeFlipPendingChanged();
    if (m_flipIntent != 0)
        Q_EMIT flipRequested(m_flipIntent);
}
