#include "arrangementstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSettings>

#include <yregularfile.h>

#include "messagefloodguard.h"

namespace {

const QString groupPrefix = QStringLiteral("fullscreen/");
const QString topLevelGroup = QStringLiteral("toplevel");

// A folder group name is a positive number in its plain decimal form, so
// that the group, the folder id and the folder number name the same folder.
bool isFolderGroupName(const QString &group)
{
    bool ok = false;
    const int number = group.toInt(&ok);
    return ok && number >= 1 && QString::number(number) == group;
}

bool isPageKey(const QString &key, int *page)
{
    bool ok = false;
    *page = key.toInt(&ok);
    return ok && *page >= 0 && QString::number(*page) == key;
}

// Live stores, so that a load first writes what another one queued for its file.
QList<ArrangementStore *> &liveStores()
{
    static QList<ArrangementStore *> stores;
    return stores;
}

} // namespace

ArrangementStore::ArrangementStore(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
    liveStores().append(this);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ArrangementStore::flush);
}

ArrangementStore::~ArrangementStore()
{
    flush();
    liveStores().removeOne(this);
}

QString ArrangementStore::file() const
{
    return m_file;
}

bool ArrangementStore::hasQueuedSave() const
{
    return m_queued.has_value();
}

void ArrangementStore::scheduleSave(const Arrangement &arrangement)
{
    m_queued = arrangement;
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushPosted = false;
            flush();
        },
        Qt::QueuedConnection);
}

void ArrangementStore::flush()
{
    if (!m_queued)
        return;
    const Arrangement queued = *std::exchange(m_queued, std::nullopt);
    if (!m_backupPending && m_onDisk && *m_onDisk == queued)
        return;
    save(queued);
}

Arrangement ArrangementStore::load(Arrangement::Index *index)
{
    for (ArrangementStore *other : std::as_const(liveStores())) {
        if (other != this && other->hasQueuedSave() && QFileInfo(other->m_file) == QFileInfo(m_file))
            other->flush();
    }

    // Neither read nor, later, written over: the grid starts from the catalogue.
    if (!Ytk::Core::YRegularFile::mayStore(m_file, "item arrangement")) {
        m_backupPending = false;
        m_onDisk.reset();
        QStringList repairs;
        return Arrangement().repaired(&repairs, index);
    }

    const QFileInfo fileInfo(m_file);
    // The settings store warns once per unreadable value.
    MessageFloodGuard flood(QStringLiteral("item arrangement"));
    // A junk file can have thousands of problems; a few tell the story.
    constexpr int loggedProblems = 10;
    int problems = 0;
    auto reject = [&problems](const QString &what) {
        if (++problems <= loggedProblems)
            qWarning().noquote() << "item arrangement:" << what.left(200);
    };

    // A crash inside the settings store's lock can leave an empty lock file,
    // which the store itself would wait 30 s for before breaking it. Taking
    // the lock syncs it to disk, so only a lock file that is there is dealt with.
    const QString lockFile = m_file + QStringLiteral(".lock");
    if (QFileInfo::exists(lockFile)) {
        QLockFile lock(lockFile);
        lock.setStaleLockTime(1000);
        if (lock.tryLock(3000))
            lock.unlock();
    }

    QSettings settings(m_file, QSettings::IniFormat);
    // Every value is parsed here, while the guard holds.
    const bool holdsSettings = !settings.allKeys().isEmpty();
    const int unreadable = flood.finish();
    if (settings.status() != QSettings::NoError)
        reject(QStringLiteral("file could not be read"));
    else if (fileInfo.size() > 0 && !holdsSettings)
        reject(QStringLiteral("file holds no settings"));
    if (unreadable > 0)
        reject(QStringLiteral("the settings store reported %1 problems reading the file").arg(unreadable));
    if (!settings.childKeys().isEmpty())
        reject(QStringLiteral("ignoring keys outside any group"));
    for (const QString &group : settings.childGroups()) {
        if (group != QLatin1String("fullscreen"))
            reject(QStringLiteral("ignoring group ") + group);
    }

    settings.beginGroup(QStringLiteral("fullscreen"));
    if (!settings.childKeys().isEmpty())
        reject(QStringLiteral("ignoring keys of group fullscreen"));

    // What the file holds as read: pages unsplit, empty ones kept.
    Arrangement read;
    bool rewrite = false;
    for (const QString &group : settings.childGroups()) {
        const bool isTopLevel = group == topLevelGroup;
        if (!isTopLevel && !isFolderGroupName(group)) {
            reject(QStringLiteral("ignoring group fullscreen/") + group);
            continue;
        }
        settings.beginGroup(group);

        const QVariant nameValue = settings.value(QStringLiteral("name"));
        // An unquoted name with commas reads back as a list, and is written back quoted.
        const bool nameIsList = nameValue.typeId() == QMetaType::QStringList;
        const QString name = nameIsList ? nameValue.toStringList().join(QLatin1String(", ")) : nameValue.toString();
        rewrite = rewrite || nameIsList;
        if (isTopLevel && nameValue.isValid())
            reject(QStringLiteral("ignoring the name of the top level"));

        int pageCount = 0;
        const QVariant countValue = settings.value(QStringLiteral("pageCount"));
        if (countValue.isValid()) {
            bool ok = false;
            pageCount = countValue.toInt(&ok);
            if (!ok || pageCount < 0) {
                reject(QStringLiteral("bad pageCount in group ") + group);
                pageCount = 0;
            }
        }
        qDebug() << "item arrangement group" << group << name << pageCount;

        for (const QString &key : settings.childKeys()) {
            if (key != QLatin1String("name") && key != QLatin1String("pageCount"))
                reject(QStringLiteral("ignoring key %1 in group %2").arg(key, group));
        }
        for (const QString &child : settings.childGroups()) {
            if (child != QLatin1String("pageItems"))
                reject(QStringLiteral("ignoring group %1 in group %2").arg(child, group));
        }

        // Only the keys that exist are read, so a huge pageCount costs nothing.
        settings.beginGroup(QStringLiteral("pageItems"));
        QMap<int, QStringList> pages;
        for (const QString &key : settings.childKeys()) {
            int page = -1;
            if (!isPageKey(key, &page) || page >= pageCount) {
                reject(QStringLiteral("ignoring page %1 of group %2").arg(key, group));
                continue;
            }
            const QVariant value = settings.value(key);
            const int type = value.typeId();
            if (value.isValid() && type != QMetaType::QString && type != QMetaType::QStringList) {
                reject(QStringLiteral("ignoring page %1 of group %2").arg(key, group));
                continue;
            }
            pages.insert(page, value.toStringList());
        }
        if (!settings.childGroups().isEmpty())
            reject(QStringLiteral("ignoring subgroups of pageItems in group ") + group);
        if (pages.size() != pageCount)
            reject(QStringLiteral("pageCount does not match the pages of group ") + group);
        settings.endGroup();
        settings.endGroup();

        Arrangement::Folder &target = isTopLevel ? read.topLevel : read.addFolder(group.toInt());
        target.name = name;
        target.pages.setPages(pages.values());
    }
    settings.endGroup();

    QStringList repairs;
    const Arrangement loaded = read.repaired(&repairs, index);
    for (const QString &repair : std::as_const(repairs))
        reject(repair);

    if (problems > loggedProblems)
        qWarning().noquote() << "item arrangement:" << problems - loggedProblems << "more problems";
    m_backupPending = fileInfo.exists() && problems > 0;
    m_onDisk.reset();
    if (fileInfo.exists() && problems == 0 && !rewrite)
        m_onDisk = read;
    return loaded;
}

bool ArrangementStore::backUpUnreadableFile()
{
    if (!QFileInfo::exists(m_file))
        return true;
    QString backup = m_file + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = m_file + QStringLiteral(".bak.") + QString::number(n);
    if (!QFile::copy(m_file, backup)) {
        qWarning().noquote() << "item arrangement: could not keep a copy of" << m_file << "as" << backup;
        return false;
    }
    qWarning().noquote() << "item arrangement: kept the unreadable file as" << backup;
    return true;
}

void ArrangementStore::save(const Arrangement &arrangement)
{
    // Whatever was queued is older than this.
    m_queued.reset();
    if (!Ytk::Core::YRegularFile::mayStore(m_file, "item arrangement not saved")) {
        Q_EMIT saved();
        return;
    }
    if (m_backupPending) {
        // Never write over a file we could not read without keeping it.
        if (!backUpUnreadableFile()) {
            qWarning() << "item arrangement not saved";
            Q_EMIT saved();
            return;
        }
        m_backupPending = false;
    }

    // Clearing a file full of unreadable values parses them once more.
    MessageFloodGuard flood(QStringLiteral("item arrangement"));
    QSettings settings(m_file, QSettings::IniFormat);
    // A file that did not parse keeps reporting FormatError although the
    // write goes through, so only a new error counts.
    const QSettings::Status statusBefore = settings.status();
    settings.clear();
    auto writePages = [&settings](const PageList &pages) {
        settings.setValue(QStringLiteral("pageCount"), pages.pageCount());
        for (int page = 0; page < pages.pageCount(); ++page)
            settings.setValue(QStringLiteral("pageItems/%1").arg(page), pages.items(page));
    };

    settings.beginGroup(groupPrefix + topLevelGroup);
    writePages(arrangement.topLevel.pages);
    settings.endGroup();

    for (const Arrangement::Folder &folder : arrangement.folders) {
        settings.beginGroup(groupPrefix + QString::number(folder.number));
        settings.setValue(QStringLiteral("name"), folder.name);
        writePages(folder.pages);
        settings.endGroup();
    }

    settings.sync();
    flood.finish();
    if (settings.status() != QSettings::NoError && settings.status() != statusBefore) {
        qWarning().noquote() << "item arrangement could not be written to" << m_file;
        m_onDisk.reset();
    } else {
        m_onDisk = arrangement;
    }
    Q_EMIT saved();
}
