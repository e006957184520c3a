#pragma once

#include <QHash>
#include <QStandardItemModel>
#include <QStringList>

#include "appitem.h"

class AppInfoMonitor;
namespace Ytk { namespace Core { class YConfig; } }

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

    AppItem *itemFromDesktopId(const QString &desktopId) const;

    // Test seam: rescan and merge exactly as a change notification does.
    void refresh();

    // Constructible for tests; the process uses instance().
    explicit AppsModel(QObject *parent = nullptr);
    ~AppsModel() override;

private:
    QList<AppItem *> createItemsFromScan() const;
    QString transliterate(const QString &displayName) const;

    AppInfoMonitor *m_monitor = nullptr;
    Ytk::Core::YConfig *m_config = nullptr;
    QStringList m_excludedAppIdList;
    // Display name -> transliteration; the sort and search proxies ask very often.
    mutable QHash<QString, QString> m_transliterations;
};
