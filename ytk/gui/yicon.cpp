#include "yicon.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QIcon>
#include <QDebug>

namespace Ytk {
namespace Gui {

QPixmap YIcon::loadNxPixmap(const QString &path)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return loadNxPixmap(path, ratio);
}

QPixmap YIcon::loadNxPixmap(const QString &path, qreal devicePixelRatio)
{
    if (path.isEmpty())
        return QPixmap();

    qreal sourceRatio = 1.0;
    QString file = qt_findAtNxFile(path, devicePixelRatio, &sourceRatio);
    if (!QFileInfo(file).isFile()) {
        if (!QFileInfo(path).isFile())
            return QPixmap();
        file = path;
        sourceRatio = 1.0;
    }

    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        qDebug() << "Failed to load image" << file << reader.errorString();
        return QPixmap();
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(sourceRatio);
    return pixmap;
}

} // namespace Gui
} // namespace Ytk
