// Bytes as the user's copy of the launcher's configuration schema. A file
// that is not a JSON object is skipped, and so is a key it lacks: the value
// then comes from the next file in the lookup, here the installed defaults.

#include "fuzzing.h"
#include "yconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Schema = QStringLiteral("org.tavrin.kyx.startgrid.appsmodel");
const QString Installed = QStringLiteral(STARTGRID_DATA_SOURCE_DIR "/org.tavrin.kyx.startgrid.appsmodel.json");
const QStringList Keys = { QStringLiteral("excludeAppIdList"), QStringLiteral("compulsoryAppIdList"),
                           QStringLiteral("") };
QJsonObject installedValues;

QString schemaFile(const QString &base)
{
    return base + QStringLiteral("/ytk/configs/") + Schema + QStringLiteral(".json");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzzing::silenceLog();
    const QString system = schemaFile(qEnvironmentVariable("XDG_CONFIG_DIRS").section(QLatin1Char(':'), 0, 0));
    QDir().mkpath(QFileInfo(system).absolutePath());
    QFile::remove(system);
    FUZZ_CHECK(QFile::copy(Installed, system));
    QFile file(Installed);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    installedValues = QJsonDocument::fromJson(file.readAll()).object();
    FUZZ_CHECK(installedValues.contains(Keys.at(1)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = Fuzzing::bytes(data, size);
    FUZZ_CHECK(Fuzzing::writeInput(schemaFile(qEnvironmentVariable("XDG_CONFIG_HOME")), content));
    const QJsonDocument doc = QJsonDocument::fromJson(content);

    const Ytk::Core::YConfig config(Schema);
    for (const QString &key : Keys) {
        const QVariant value = config.value(key, QStringLiteral("fallback"));
        // What the launcher makes of it.
        const QStringList ids = value.toStringList();
        Q_UNUSED(ids);
        if (!doc.isObject() || !doc.object().contains(key)) {
            const QVariant expected = installedValues.contains(key) ? installedValues.value(key).toVariant()
                                                                    : QVariant(QStringLiteral("fallback"));
            FUZZ_CHECK(value == expected);
        }
    }
    return 0;
}
