// Bytes as the content of "item-arrangement.ini", read by the arrangement
// model through the settings store. Whatever the file held, the model places
// every installed application exactly once, and what it leaves on disk loads
// back to the same arrangement.

#include "appsmodel.h"
#include "fuzzing.h"
#include "itemspage.h"
#include "multipageproxymodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace {

const char *const Installed[] = { "a", "b", "c", "d", "e" };

QString arrangementFile()
{
    return QDir(qEnvironmentVariable("STARTGRID_TEST_TOP", QDir::tempPath())).filePath(QStringLiteral("arrangement/item-arrangement.ini"));
}

AppsModel &apps()
{
    static AppsModel *model = [] {
        const QString dir = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QDir().mkpath(dir);
        for (const char *id : Installed) {
            QFile file(dir + QLatin1Char('/') + QLatin1String(id) + QStringLiteral(".desktop"));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + id + "\nExec=true\n");
        }
        return new AppsModel;
    }();
    return *model;
}

QString pagesOf(const ItemsPage *set)
{
    QString text;
    for (int p = 0; p < set->pageCount(); ++p)
        text += QLatin1Char('[') + set->items(p).join(QLatin1Char(' ')) + QLatin1Char(']');
    return text;
}

QString arrangement(const MultipageProxyModel &model)
{
    QString text = pagesOf(model.folderPage(0));
    for (const QString &id : model.folderIds()) {
        const ItemsPage *folder = model.folderPage(id.mid(17).toInt());
        text += QStringLiteral(" | ") + id + QLatin1Char(' ') + (folder ? folder->name() + pagesOf(folder) : QStringLiteral("?"));
    }
    return text;
}

void checkPlacement(const MultipageProxyModel &model)
{
    QStringList placed;
    const ItemsPage *top = model.folderPage(0);
    FUZZ_CHECK(top);
    for (int p = 0; p < top->pageCount(); ++p) {
        FUZZ_CHECK(top->items(p).size() <= top->maxItemCountPerPage());
        placed += top->items(p);
    }
    // A folder group the top level does not name stays a folder of its own,
    // unseen, with its applications.
    for (const QString &folderId : model.folderIds()) {
        const ItemsPage *folder = model.folderPage(folderId.mid(17).toInt());
        FUZZ_CHECK(folder);
        for (int p = 0; p < folder->pageCount(); ++p) {
            FUZZ_CHECK(folder->items(p).size() <= folder->maxItemCountPerPage());
            for (const QString &id : folder->items(p))
                FUZZ_CHECK(!id.startsWith(QLatin1String("internal/")));
            placed += folder->items(p);
        }
    }
    FUZZ_CHECK(QSet<QString>(placed.begin(), placed.end()).size() == placed.size());
    for (int row = 0; row < apps().rowCount(); ++row) {
        const QString id = apps().index(row, 0).data(AppItem::DesktopIdRole).toString();
        FUZZ_CHECK(placed.contains(id));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzzing::startApplication<QCoreApplication>("fuzz_arrangement");
    Fuzzing::silenceLog();
    FUZZ_CHECK(apps().rowCount() == int(std::size(Installed)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = arrangementFile();
    // Also the copies kept of unreadable files, one more each time.
    QDir(QFileInfo(file).absolutePath()).removeRecursively();
    FUZZ_CHECK(Fuzzing::writeInput(file, Fuzzing::bytes(data, size)));

    QString first;
    {
        MultipageProxyModel model(&apps(), file);
        checkPlacement(model);
        first = arrangement(model);
    }
    MultipageProxyModel again(&apps(), file);
    FUZZ_CHECK(arrangement(again) == first);
    return 0;
}
