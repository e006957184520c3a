#pragma once

#include <QFutureWatcher>
#include <QHash>
#include <QStandardItemModel>
#include <QStringList>

#include "appinfomonitor.h"
#include "appitem.h"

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
    // The initials of every reading of the name, joined with ",".
    QString initials(const QString &displayName) const;

    // The same, uncached; pure functions of the name, safe on any thread.
    static QString transliterationOf(const QString &displayName);
    static QString initialsOf(const QString &displayName);

    // Reads the search texts of the rows' names not yet known on a worker
    // thread; they are taken in at once when done, by the first one asking for
    // a text or by the event loop, which then emits searchTextsPrepared().
    // The catalogue's reads call it; so may whoever fills the model by hand.
    void prepareSearchTexts();
    bool isPreparingSearchTexts() const { return m_preparing || m_preparePending; }

    AppItem *itemFromDesktopId(const QString &desktopId) const;

    // Rescan and merge on the calling thread; a change notification does the
    // same with the scan on a worker thread.
    void refresh();

    // Constructible for tests; the process uses instance().
    explicit AppsModel(QObject *parent = nullptr);
    ~AppsModel() override;

Q_SIGNALS:
    void searchTextsPrepared();

private:
    // The texts of names, made on the worker and handed over in one buffer:
    // the strings kept are made on the GUI thread, so that they do not stay
    // scattered through the worker's heap.
    struct SearchTexts
    {
        QStringList names;
        QString text;    // per name its transliteration, then its initials
        QList<int> ends; // where each of them ends in text
    };
    static SearchTexts readSearchTexts(const QStringList &names);
    void takePreparedSearchTexts() const;
    void onSearchTextsPrepared();

    static QList<AppItem *> createItemsFromScan(const AppInfoMonitor *monitor, const QStringList &excluded);
    static QList<AppItem *> createItems(const AppInfoMonitor::Entries &entries, const QStringList &excluded);
    void onMonitorChanged();
    void startScan();
    void onScanFinished();
    void merge(const QList<AppItem *> &newItems);

    AppInfoMonitor *m_monitor = nullptr;
    Ytk::Core::YConfig *m_config = nullptr;
    QStringList m_excludedAppIdList;
    // Display name -> transliteration and -> initials; the sort and search
    // proxies ask very often.
    mutable QHash<QString, QString> m_transliterations;
    mutable QHash<QString, QString> m_initials;
    // The search texts being read; taken in once, by whoever comes first.
    QFutureWatcher<SearchTexts> m_prepared;
    mutable bool m_preparing = false;
    // Names came in while reading: another read once this one is in.
    bool m_preparePending = false;
    // The scan of the latest change notification; a change during it asks for one more.
    QFutureWatcher<QList<AppItem *>> m_scan;
    bool m_rescanPending = false;
    // Bumped by every merge: a scan started before a merge is outdated by it.
    quint64 m_generation = 0;
    quint64 m_scanGeneration = 0;
};
