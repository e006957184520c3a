/*
 * Records a model's structural signals as short text, in the order they arrive, so that a test can
 * compare a whole sequence with one string.
 */
#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>

// The structural signals a model emits, in a compact form: "+1" rows inserted
// at 1, "-0..1" rows 0 to 1 removed, "~2" data of row 2 changed, "layout",
// "reset". Read with take(), which also forgets them.
class ModelSignals : public QObject
{
public:
    explicit ModelSignals(QAbstractItemModel *model)
    {
        // One row gives "3", several give "3..5"; both ends are included.
        const auto range = [](int first, int last) {
            return first == last ? QString::number(first) : QStringLiteral("%1..%2").arg(first).arg(last);
        };
        // The parent index is dropped, so rows inserted under a child item read like top-level
        // ones.
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this, range](const QModelIndex &, int first, int last) { m_log.append(u'+' + range(first, last)); });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this, range](const QModelIndex &, int first, int last) { m_log.append(u'-' + range(first, last)); });
        // The number after ":" is Qt's destination row, counted before the move: row 0 moved below
        // row 1 gives ">0:2".
        connect(model, &QAbstractItemModel::rowsMoved, this,
                [this, range](const QModelIndex &, int first, int last, const QModelIndex &, int row) {
                    m_log.append(u'>' + range(first, last) + u':' + QString::number(row));
                });
        // Columns and roles are not recorded, only the rows.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, range](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    m_log.append(u'~' + range(topLeft.row(), bottomRight.row()));
                });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { m_log.append(QStringLiteral("layout")); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { m_log.append(QStringLiteral("reset")); });
    }

    // Entries are separated by one space; the result is empty when nothing was emitted since the
    // last call.
    QString take()
    {
        const QString out = m_log.join(u' ');
        m_log.clear();
        return out;
    }

private:
    QStringList m_log;
};
