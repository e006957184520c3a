// GIO first: its headers use "signals" as an identifier, which Qt defines as a macro.
#include <gio/gio.h>
#include <gio/gdesktopappinfo.h>

#include "appinfomonitor.h"

#include <QByteArray>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const char VendorKey[] = "X-Tavrin-Vendor";
const char OwnVendor[] = "tavrin";

// A read of the database started ahead of the first scan.
struct Prefetch
{
    QFuture<QList<AppInfoRecord>> records;
    // GIO tells of a change only the monitors that exist when it happens: one
    // is held from the start of the read until the first scan takes it, so a
    // change made meanwhile still reaches the model's monitor.
    GAppInfoMonitor *monitor = nullptr;
};

Prefetch &prefetch()
{
    static Prefetch p;
    return p;
}

inline QString fromGio(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Hands out the desktop entry for a desktop id, or null when the database has none.
GDesktopAppInfo *desktopAppInfo(const QString &desktopId)
{
    if (desktopId.isEmpty())
        return nullptr;
    const QByteArray id = desktopId.toUtf8();
    return g_desktop_app_info_new(id.constData());
}

void onGioChanged(GAppInfoMonitor *, gpointer userData)
{
    Q_EMIT static_cast<AppInfoMonitor *>(userData)->changed();
}

} // namespace

AppInfoMonitor::AppInfoMonitor(QObject *parent)
    : QObject(parent)
{
    // The monitor delivers in the thread-default main context of this call:
    // the GUI thread's, which Qt's glib event dispatcher runs.
    GAppInfoMonitor *monitor = g_app_info_monitor_get();
    m_gioMonitor = monitor;
    m_handlerId = g_signal_connect_data(monitor, "changed", G_CALLBACK(onGioChanged), this,
                                        nullptr, GConnectFlags(0));
}

AppInfoMonitor::~AppInfoMonitor()
{
    auto *monitor = static_cast<GAppInfoMonitor *>(m_gioMonitor);
    if (!monitor)
        return;
    // GIO's monitor is process-wide and outlives us: never let it call into a dead object.
    if (m_handlerId)
        g_signal_handler_disconnect(monitor, m_handlerId);
    g_object_unref(monitor);
}

QFuture<QList<AppInfoRecord>> AppInfoMonitor::prefetchDesktopEntries()
{
    Prefetch &p = prefetch();
    if (!p.monitor) {
        p.monitor = g_app_info_monitor_get();
        // GIO's desktop-entry database may be read from any thread.
        p.records = QtConcurrent::run(&AppInfoMonitor::readDesktopEntries);
    }
    return p.records;
}

QList<AppInfoRecord> AppInfoMonitor::initialScan() const
{
    Prefetch &p = prefetch();
    if (!p.monitor)
        return readDesktopEntries();
    const QList<AppInfoRecord> records = p.records.result();
    p.records = {};
    g_object_unref(p.monitor);
    p.monitor = nullptr;
    return records;
}

QList<AppInfoRecord> AppInfoMonitor::scanDesktopEntries() const
{
    return readDesktopEntries();
}

QList<AppInfoRecord> AppInfoMonitor::readDesktopEntries()
{
    QList<AppInfoRecord> records;
    GList *all = g_app_info_get_all();
    records.reserve(int(g_list_length(all)));

    for (GList *l = all; l; l = l->next) {
        auto *appInfo = static_cast<GAppInfo *>(l->data);
        if (!g_app_info_should_show(appInfo))
            continue;

        QString icon;
        if (GIcon *gicon = g_app_info_get_icon(appInfo)) {
            if (gchar *s = g_icon_to_string(gicon)) {
                icon = QString::fromUtf8(s);
                g_free(s);
            }
        }

        QString name = fromGio(g_app_info_get_display_name(appInfo));
        QString categories;
        QString keywords;
        QString filePath;

        if (G_IS_DESKTOP_APP_INFO(appInfo)) {
            auto *desktopInfo = G_DESKTOP_APP_INFO(appInfo);

            // The desktop's own entries carry a technical Name; their GenericName is what users know.
            gchar *vendor = g_desktop_app_info_get_string(desktopInfo, VendorKey);
            if (vendor && qstrcmp(vendor, OwnVendor) == 0) {
                const QString genericName = fromGio(g_desktop_app_info_get_generic_name(desktopInfo));
                if (!genericName.isEmpty())
                    name = genericName;
            }
            g_free(vendor);

            categories = fromGio(g_desktop_app_info_get_categories(desktopInfo));

            if (const char *const *words = g_desktop_app_info_get_keywords(desktopInfo)) {
                QStringList list;
                for (const char *const *w = words; *w; ++w)
                    list.append(QString::fromUtf8(*w));
                keywords = list.join(QLatin1Char(';'));
            }

            filePath = fromGio(g_desktop_app_info_get_filename(desktopInfo));
        }

        AppInfoRecord record;
        record.reserve(6);
        record.insert(QStringLiteral("id"), fromGio(g_app_info_get_id(appInfo)));
        record.insert(QStringLiteral("name"), name);
        record.insert(QStringLiteral("icon"), icon);
        record.insert(QStringLiteral("categories"), categories);
        record.insert(QStringLiteral("keywords"), keywords);
        record.insert(QStringLiteral("filepath"), filePath);
        records.append(record);
    }

    g_list_free_full(all, g_object_unref);
    return records;
}

QString AppInfoMonitor::desktopFilePath(const QString &desktopId)
{
    GDesktopAppInfo *info = desktopAppInfo(desktopId);
    if (!info)
        return QString();
    const QString path = fromGio(g_desktop_app_info_get_filename(info));
    g_object_unref(info);
    return path;
}

bool AppInfoMonitor::launchDesktopEntry(const QString &desktopId)
{
    GDesktopAppInfo *info = desktopAppInfo(desktopId);
    if (!info)
        return false;
    // The caller only needs to know the entry exists; a failed spawn is GIO's to report.
    g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, nullptr);
    g_object_unref(info);
    return true;
}
