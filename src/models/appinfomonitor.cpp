// GIO first: its headers use "signals" as an identifier, which Qt defines as a macro.
#include <gio/gio.h>
#include <gio/gdesktopappinfo.h>

#include "appinfomonitor.h"
#include "fiforelease.h"

#include <QByteArray>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const char VendorKey[] = "X-Tavrin-Vendor";
const char OwnVendor[] = "tavrin";

// A read of the database started ahead of the first scan.
struct Prefetch
{
    QFuture<AppInfoMonitor::Entries> entries;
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
    const FifoRelease fifos;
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

QFuture<AppInfoMonitor::Entries> AppInfoMonitor::prefetchDesktopEntries()
{
    Prefetch &p = prefetch();
    if (!p.monitor) {
        p.monitor = g_app_info_monitor_get();
        // GIO's desktop-entry database may be read from any thread.
        p.entries = QtConcurrent::run(&AppInfoMonitor::readDesktopEntries);
    }
    return p.entries;
}

AppInfoMonitor::Entries AppInfoMonitor::initialScan() const
{
    Prefetch &p = prefetch();
    if (!p.monitor)
        return readDesktopEntries();
    // A copy, not taken: a continuation of the read may still be reading it.
    const Entries entries = p.entries.result();
    p.entries = {};
    g_object_unref(p.monitor);
    p.monitor = nullptr;
    return entries;
}

void AppInfoMonitor::Entries::append(const char *text)
{
    if (text)
        m_text.append(text);
}

QString AppInfoMonitor::Entries::value(qsizetype entry, Field field) const
{
    const qsizetype k = entry * FieldCount + field;
    const int from = k == 0 ? 0 : m_ends.at(k - 1);
    const int to = m_ends.at(k);
    return to > from ? QString::fromUtf8(m_text.constData() + from, to - from) : QString();
}

QList<AppInfoRecord> AppInfoMonitor::Entries::records() const
{
    static const QString keys[FieldCount] = {
        QStringLiteral("id"),
        QStringLiteral("name"),
        QStringLiteral("icon"),
        QStringLiteral("categories"),
        QStringLiteral("keywords"),
        QStringLiteral("filepath"),
    };
    QList<AppInfoRecord> records;
    records.reserve(size());
    for (qsizetype entry = 0, n = size(); entry < n; ++entry) {
        AppInfoRecord record;
        record.reserve(FieldCount);
        for (int f = 0; f < FieldCount; ++f)
            record.insert(keys[f], value(entry, Field(f)));
        records.append(record);
    }
    return records;
}

AppInfoMonitor::Entries AppInfoMonitor::readDesktopEntries()
{
    Entries entries;
    GList *all = nullptr;
    {
        const FifoRelease fifos;
        all = g_app_info_get_all();
    }
    const int count = int(g_list_length(all));
    // Room for typical entries, so that the buffer is rarely moved while it grows.
    entries.m_text.reserve(count * 192);
    entries.m_ends.reserve(count * Entries::FieldCount);
    const auto add = [&entries](const char *text) {
        entries.append(text);
        entries.endField();
    };

    for (GList *l = all; l; l = l->next) {
        auto *appInfo = static_cast<GAppInfo *>(l->data);
        if (!g_app_info_should_show(appInfo))
            continue;

        const char *name = g_app_info_get_display_name(appInfo);
        const char *categories = nullptr;
        const char *const *words = nullptr;
        const char *filePath = nullptr;
        if (G_IS_DESKTOP_APP_INFO(appInfo)) {
            auto *desktopInfo = G_DESKTOP_APP_INFO(appInfo);

            // The desktop's own entries carry a technical Name; their GenericName is what users know.
            gchar *vendor = g_desktop_app_info_get_string(desktopInfo, VendorKey);
            if (vendor && qstrcmp(vendor, OwnVendor) == 0) {
                const char *genericName = g_desktop_app_info_get_generic_name(desktopInfo);
                if (genericName && *genericName)
                    name = genericName;
            }
            g_free(vendor);

            categories = g_desktop_app_info_get_categories(desktopInfo);
            words = g_desktop_app_info_get_keywords(desktopInfo);
            filePath = g_desktop_app_info_get_filename(desktopInfo);
        }

        add(g_app_info_get_id(appInfo));
        add(name);
        gchar *icon = nullptr;
        if (GIcon *gicon = g_app_info_get_icon(appInfo))
            icon = g_icon_to_string(gicon);
        add(icon);
        g_free(icon);
        add(categories);
        for (const char *const *w = words; w && *w; ++w) {
            if (w != words)
                entries.m_text.append(';');
            entries.append(*w);
        }
        entries.endField();
        add(filePath);
    }

    g_list_free_full(all, g_object_unref);
    return entries;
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
