#pragma once

#include <QFutureWatcher>
#include <QHash>
#include <QStandardItemModel>
#include <QStringList>

#include "appitem.h"

class AppInfoMonitor;
namespace Ytk {
namespace Core {
class YConfig;
}
}

// The single source model of every application the launcher shows.
class AppsModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum Roles {
        TransliteratedRole = 0x1000, // 4096
    };

    static AppsModel &instance();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // What TransliteratedRole gives for a row of this display name.
    QString transliterate(const QString &displayName) const;

    AppItem *itemFromDesktopId(const QString &desktopId) const;

    // Rescan and merge on the calling thread; a change notification does the
    // same with the scan on a worker thread.
    void refresh();

    // Constructible for tests; the process uses instance().
    explicit AppsModel(QObject *parent = nullptr);
    ~AppsModel() override;

private:
    static QList<AppItem *> createItemsFromScan(const AppInfoMonitor *monitor, const QStringList &excluded);
    void onMonitorChanged();
    void startScan();
    void onScanFinished();
    void merge(const QList<AppItem *> &newItems);

    AppInfoMonitor *m_monitor = nullptr;
    Ytk::Core::YConfig *m_config = nullptr;
    QStringList m_excludedAppIdList;
    // Display name -> transliteration; the sort and search proxies ask very often.
    mutable QHash<QString, QString> m_transliterations;
    // The scan of the latest change notification; a change during it asks for one more.
    QFutureWatcher<QList<AppItem *>> m_scan;
    bool m_rescanPending = false;
    // Bumped by every merge: a scan started before a merge is outdated by it.
    quint64 m_generation = 0;
    quint64 m_scanGeneration = 0;
};
