#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QSize>
#include <QStringList>

#include <memory>

struct IconRequest;

// One app or folder icon request. Files, data URLs and the calendar page are
// read on a pool of their own, so a file that never answers (a dead network
// mount) holds a pool thread, never the GUI; theme lookups run on the GUI
// thread, as the theme loader is not thread-safe.
class IconImageResponse : public QQuickImageResponse
{
    Q_OBJECT
public:
    enum Layout {
        Single,     // the icon of names' only entry
        FolderGrid, // up to four in a two by two grid on a rounded square
    };

    IconImageResponse(const QStringList &names, const QSize &canvas, Layout layout);
    ~IconImageResponse() override;

    QQuickTextureFactory *textureFactory() const override;

private:
    friend struct IconRequest;
    void complete(const QList<QImage> &icons);

    std::shared_ptr<IconRequest> m_request;
    QSize m_canvas;
    Layout m_layout = Single;
    QImage m_image;
};
