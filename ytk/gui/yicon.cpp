/*
 * Loads an icon file as an image or pixmap, preferring the variant for a device pixel ratio; the
 * pixmap overloads are thin wrappers that convert the result of loadNxImage.
 */
#include "yicon.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QIcon>
#include <QDebug>

#include <yregularfile.h>

namespace Ytk {
namespace Gui {

using Ytk::Core::YRegularFile;

namespace {
const char FileContext[] = "icon file not read";
}

QPixmap YIcon::loadNxPixmap(const QString &path)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return loadNxPixmap(path, ratio);
}

QPixmap YIcon::loadNxPixmap(const QString &path, qreal devicePixelRatio)
{
    return QPixmap::fromImage(loadNxImage(path, devicePixelRatio));
}

QImage YIcon::loadNxImage(const QString &path, qreal devicePixelRatio)
{
    if (path.isEmpty())
        return QImage();

    qreal sourceRatio = 1.0;
    const QString variant = qt_findAtNxFile(path, devicePixelRatio, &sourceRatio);
    QFile file;
    YRegularFile::Status status = YRegularFile::open(file, variant, YRegularFile::IconLimit, FileContext);
    if (status != YRegularFile::Regular && variant != path) {
        // The plain file is drawn for ratio 1; keeping a variant's 2 would show it at half size.
        sourceRatio = 1.0;
        status = YRegularFile::open(file, path, YRegularFile::IconLimit, FileContext);
    }
    if (status != YRegularFile::Regular)
        return QImage();

    QImageReader reader(&file);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        qDebug() << "Failed to load image" << file.fileName() << reader.errorString();
        return QImage();
    }
    // A 64x64 "@2x" file with ratio 2 is laid out as 32x32, the size of its plain counterpart.
    image.setDevicePixelRatio(sourceRatio);
    return image;
}

} // namespace Gui
} // namespace Ytk
