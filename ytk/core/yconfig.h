#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Ytk {
namespace Core {

// Read-only view of one configuration schema: a JSON object in "<name>.json",
// looked up in $XDG_CONFIG_HOME/ytk/configs/[subpath/] and then in
// ytk/configs/[subpath/] under each $XDG_CONFIG_DIRS entry. The first file
// that holds a key wins.
class YConfig : public QObject
{
    Q_OBJECT
public:
    explicit YConfig(const QString &name, const QString &subpath = QString(), QObject *parent = nullptr);
    ~YConfig() override;

    QString name() const { return m_name; }
    QString subpath() const { return m_subpath; }

    // The stored value of key, else fallback. Files are read on every call;
    // missing, unreadable or invalid ones are logged and skipped.
    QVariant value(const QString &key, const QVariant &fallback = QVariant()) const;

    // The stored value of key when it is a list of strings, else fallback;
    // a value of any other type is logged and never half used.
    QStringList stringList(const QString &key, const QStringList &fallback = QStringList()) const;

    // The files consulted, in lookup order (existing or not).
    QStringList searchFiles() const;

private:
    QString m_name;
    QString m_subpath;
};

} // namespace Core
} // namespace Ytk
