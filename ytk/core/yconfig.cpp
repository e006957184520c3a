/*
 * Looks up single keys in JSON files spread over the standard configuration directories. The name
 * and subpath form one relative path, searchFiles joins it to each directory, and value reads the
 * results in order until an object holds the key. Nothing is kept between calls, so the next
 * lookup sees an edited file. stringList builds on value and adds a strict type check.
 */
#include "yconfig.h"
#include "yregularfile.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStandardPaths>

namespace Ytk {
namespace Core {

YConfig::YConfig(const QString &name, const QString &subpath, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_subpath(subpath)
{
}

YConfig::~YConfig() = default;

QStringList YConfig::searchFiles() const
{
    // Outer slashes of the subpath are dropped: "/a/b/" with the name "x" gives
    // "ytk/configs/a/b/x.json", and a subpath of "/" gives "ytk/configs/x.json".
    QString relative = QStringLiteral("ytk/configs/");
    if (!m_subpath.isEmpty()) {
        QString sub = m_subpath;
        while (sub.startsWith(QLatin1Char('/')))
            sub.remove(0, 1);
        while (sub.endsWith(QLatin1Char('/')))
            sub.chop(1);
        if (!sub.isEmpty())
            relative += sub + QLatin1Char('/');
    }
    relative += m_name + QStringLiteral(".json");

    // The user's configuration directory first, then $XDG_CONFIG_DIRS in order.
    QStringList files;
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &dir : dirs) {
        const QString file = dir + QLatin1Char('/') + relative;
        // A directory listed twice would otherwise be read, and its problems logged, twice.
        if (!files.contains(file))
            files.append(file);
    }
    return files;
}

QVariant YConfig::value(const QString &key, const QVariant &fallback) const
{
    // An empty name or one with a slash ends in the fallback before a file is touched. searchFiles
    // does not make this check itself.
    if (m_name.isEmpty() || m_name.contains(QLatin1Char('/'))) {
        qWarning() << "invalid config name:" << m_name;
        return fallback;
    }
    for (const QString &path : searchFiles()) {
        YRegularFile::Status status = YRegularFile::Missing;
        const QByteArray contents = YRegularFile::read(path, YRegularFile::SchemaLimit, &status,
                                                       "config file unreadable");
        if (status == YRegularFile::Missing) {
            qDebug() << "config file missing:" << path;
            continue;
        }
        if (status != YRegularFile::Regular)
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(contents, &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning() << "config file invalid:" << path << error.errorString() << "at offset" << error.offset;
            continue;
        }
        if (!doc.isObject()) {
            qWarning() << "config file invalid:" << path << "top level is not an object";
            continue;
        }
        const QJsonObject object = doc.object();
        const auto it = object.constFind(key);
        // Presence decides, not content: a key set to null here still hides the same key in later
        // files.
        if (it != object.constEnd())
            return it->toVariant();
    }
    return fallback;
}

QStringList YConfig::stringList(const QString &key, const QStringList &fallback) const
{
    // Called without a fallback, so an invalid variant means that no file gave the key, which is
    // not worth a warning.
    const QVariant stored = value(key);
    if (!stored.isValid())
        return fallback;
    // A string where a list belongs would otherwise read as a one-element
    // list, and a number as an empty one.
    bool ok = stored.typeId() == QMetaType::QVariantList;
    QStringList result;
    if (ok) {
        const QVariantList elements = stored.toList();
        for (const QVariant &element : elements) {
            // One wrong element rejects the whole list: ["a", 1] yields the fallback, not ["a"].
            // An empty list passes and is returned as it is.
            if (element.typeId() != QMetaType::QString) {
                ok = false;
                break;
            }
            result.append(element.toString());
        }
    }
    if (!ok) {
        qWarning().noquote() << "config key" << key << "of" << m_name
                             << "is not a list of strings, using the default";
        return fallback;
    }
    return result;
}

} // namespace Core
} // namespace Ytk
