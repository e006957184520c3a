#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace Ytk {
namespace Gui {

class YIcon
{
public:
    // Loads path, preferring a variant drawn for the application's device
    // pixel ratio ("name@2x.png" beside "name.png"); the pixmap carries the
    // ratio of the file it came from. Null when nothing could be read.
    static QPixmap loadNxPixmap(const QString &path);
    // Same for an explicit target ratio.
    static QPixmap loadNxPixmap(const QString &path, qreal devicePixelRatio);
    // The same as an image, safe on any thread. Only regular files of icon
    // size are opened; anything else is logged and gives a null image.
    static QImage loadNxImage(const QString &path, qreal devicePixelRatio);
};

} // namespace Gui
} // namespace Ytk
