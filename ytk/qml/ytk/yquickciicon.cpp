/*
 * Resolves an icon name to one of three sources, an SVG renderer, a QIcon or a QImage, and paints
 * it into a scene graph texture. A new name goes through reload(), which clears the old source,
 * lets loadName() fill in a new one and then publishes status and implicit size. Changes of
 * colour, mode or size only call update(), so the source already loaded is drawn again. On each
 * paint render() builds the image and updatePaintNode() uploads it.
 */
#include "yquickciicon.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSvgRenderer>
#include <QUrl>

#include "yquickapplicationhelper.h"
#include "yquickproperty.h"

namespace {
const QString builtInDir = QStringLiteral(":/ytk/built-in-icons/");
const QString yciSuffix = QStringLiteral(".yci");
constexpr int defaultSize = 16;
}

YQuickCiIcon::YQuickCiIcon(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
    connect(YQuickApplicationHelper::instance(), &YQuickApplicationHelper::themeTypeChanged, this,
            [this] {
                // An explicit colour does not depend on the theme, and an icon that is not
                // symbolic is not painted with color(), so neither needs a repaint.
                if (!m_color.isValid() && m_symbolic) {
                    Q_EMIT colorChanged();
                    update();
                }
            });
    // render() takes the pixel ratio from the window, so another window can need another texture.
    connect(this, &QQuickItem::windowChanged, this, [this] { update(); });
    updateImplicitSize();
}

YQuickCiIcon::~YQuickCiIcon() = default;

QString YQuickCiIcon::builtInPath(const QString &name)
{
    // A name with a slash is a path or URL; the empty result sends loadName() on to its path
    // branch.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString path = builtInDir + name + yciSuffix;
    return QFile::exists(path) ? path : QString();
}

void YQuickCiIcon::setName(const QString &name)
{
    if (writeProperty(this, m_name, name, &YQuickCiIcon::nameChanged))
        reload();
}

void YQuickCiIcon::setFallbackName(const QString &name)
{
    // the fallback matters only while the name does not load
    if (writeProperty(this, m_fallbackName, name, &YQuickCiIcon::fallbackNameChanged) && m_status != Ready)
        reload();
}

void YQuickCiIcon::setSourceSize(const QSize &size)
{
    if (!writeProperty(this, m_sourceSize, size, &YQuickCiIcon::sourceSizeChanged))
        return;
    updateImplicitSize();
    update();
}

QColor YQuickCiIcon::color() const
{
    // An invalid QColor stands for "not set" and makes the icon follow the palette; resetColor()
    // stores exactly that.
    if (m_color.isValid())
        return m_color;
    return YQuickApplicationHelper::instance()->palette().color(QPalette::WindowText);
}

void YQuickCiIcon::setColor(const QColor &color)
{
    if (writeProperty(this, m_color, color, &YQuickCiIcon::colorChanged))
        update();
}

void YQuickCiIcon::resetColor()
{
    setColor(QColor());
}

void YQuickCiIcon::setMode(Mode mode)
{
    if (writeProperty(this, m_mode, mode, &YQuickCiIcon::modeChanged))
        update();
}

void YQuickCiIcon::updateImplicitSize()
{
    // A source size counts only when both sides are positive: 24x0 is treated like no size at all.
    QSize s = m_sourceSize;
    if (s.width() <= 0 || s.height() <= 0) {
        if (m_svg && m_svg->isValid())
            s = m_svg->defaultSize();
        else if (!m_image.isNull())
            s = m_image.size();
        // SVG documents wider than 256 give their canvas size rather than a useful icon size:
        // 48x48 is kept, 512x512 becomes 16x16.
        if (s.width() <= 0 || s.height() <= 0 || (m_status == Ready && m_svg && s.width() > 256))
            s = QSize(defaultSize, defaultSize);
        // A QIcon can hold many sizes and has no natural one, so it gets the default.
        if (!m_icon.isNull())
            s = QSize(defaultSize, defaultSize);
    }
    setImplicitSize(s.width(), s.height());
}

// Tries the built-in icons, then a path, then the theme. Success fills one of m_svg, m_image and
// m_icon; failure changes no member, so reload() can call it again with the fallback name. The
// members must have been cleared before.
bool YQuickCiIcon::loadName(const QString &name)
{
    if (name.isEmpty())
        return false;

    const QString builtIn = builtInPath(name);
    if (!builtIn.isEmpty()) {
        QFile f(builtIn);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            auto svg = std::make_unique<QSvgRenderer>(data);
            if (svg->isValid()) {
                m_svg = std::move(svg);
                // The mark is searched as plain text through the whole data, so it must be spelled
                // exactly like this, double quotes included.
                m_symbolic = !data.contains("ytk-color-mode=\"full\"");
                // The path already starts with ":/", so the prefix gives a URL such as
                // "qrc:/ytk/built-in-icons/edit.yci".
                m_resolvedSource = QStringLiteral("qrc") + builtIn;
                return true;
            }
        }
        // A broken built-in icon does not end the search: the theme is still asked for the same
        // name.
        qWarning() << "invalid built-in icon:" << builtIn;
    }

    QString path;
    if (name.startsWith(QLatin1String("file:")))
        path = QUrl(name).toLocalFile();
    else if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String(":/")))
        path = name;
    if (!path.isEmpty()) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")
            || suffix == QLatin1String("yci")) {
            auto svg = std::make_unique<QSvgRenderer>(path);
            if (svg->isValid()) {
                m_svg = std::move(svg);
                m_symbolic = suffix == QLatin1String("yci");
                m_resolvedSource = path;
                return true;
            }
        } else {
            QImageReader reader(path);
            QImage img = reader.read();
            if (!img.isNull()) {
                m_image = img;
                m_resolvedSource = path;
                return true;
            }
        }
        // A path that does not load is not looked up in the theme; returning false gives the
        // fallback name its turn.
        return false;
    }

    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) {
        m_icon = icon;
        m_symbolic = name.endsWith(QLatin1String("-symbolic"));
        m_resolvedSource = QStringLiteral("theme:") + name;
        return true;
    }
    // scalable-only theme entries list no sizes; ask for a pixmap instead
    if (!icon.isNull() && !icon.pixmap(QSize(defaultSize, defaultSize)).isNull()) {
        m_icon = icon;
        m_symbolic = name.endsWith(QLatin1String("-symbolic"));
        m_resolvedSource = QStringLiteral("theme:") + name;
        return true;
    }
    return false;
}

void YQuickCiIcon::reload()
{
    // render() picks the source by which member is set, SVG first, so a leftover renderer would
    // hide a newly loaded image or theme icon.
    m_svg.reset();
    m_icon = QIcon();
    m_image = QImage();
    m_resolvedSource.clear();
    m_symbolic = false;

    Status status = Null;
    if (!m_name.isEmpty() || !m_fallbackName.isEmpty()) {
        // The fallback is tried only when the name fails. With both names empty the status stays
        // Null, not Error.
        status = (loadName(m_name) || loadName(m_fallbackName)) ? Ready : Error;
        if (status == Error && !m_name.isEmpty())
            qDebug() << "icon not found:" << m_name;
    }
    // Must be set before updateImplicitSize(), which reads it.
    m_status = status;
    // Emitted even when the status stays the same, because resolvedSource and symbolic share this
    // signal and may have changed.
    Q_EMIT statusChanged();
    updateImplicitSize();
    update();
}

// The icon at the window's pixel ratio, and where it goes in the item; null when there is nothing to draw.
QImage YQuickCiIcon::render(QRectF *target) const
{
    if (m_status != Ready || width() <= 0 || height() <= 0)
        return {};

    // Keep the aspect ratio and centre in the item.
    QSizeF content(width(), height());
    // A QIcon keeps this value and so fills the item; SVG and image replace it with their own
    // proportions.
    QSizeF natural = content;
    if (m_svg)
        natural = m_svg->defaultSize();
    else if (!m_image.isNull())
        natural = m_image.size();
    if (natural.isEmpty())
        natural = content;
    // A 48x24 source in a 32x32 item is drawn at 32x16, and the target starts at y = 8.
    const QSizeF drawn = natural.scaled(content, Qt::KeepAspectRatio);
    *target = QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);

    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : qApp->devicePixelRatio();
    // Sizes are in device pixels: 16x16 at a ratio of 1.25 gives 20x20. The lower bound of one
    // pixel keeps a tiny item from producing a null image.
    const QSize pixelSize = (drawn * dpr).toSize().expandedTo(QSize(1, 1));

    QImage layer(pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the blending below relies on the alpha outside the
    // icon being zero.
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF r(QPointF(0, 0), QSizeF(pixelSize));
    if (m_svg) {
        m_svg->render(&p, r);
    } else if (!m_icon.isNull()) {
        // Only a QIcon has variants for these modes; for SVG and image sources just DisabledMode
        // makes a difference, further down.
        const QIcon::Mode mode = m_mode == DisabledMode ? QIcon::Disabled
            : m_mode == ActiveMode                      ? QIcon::Active
            : m_mode == SelectedMode                    ? QIcon::Selected
                                                        : QIcon::Normal;
        const QPixmap pm = m_icon.pixmap(drawn.toSize(), dpr, mode);
        p.drawPixmap(r, pm, QRectF(pm.rect()));
    } else {
        p.drawImage(r, m_image);
    }
    if (m_symbolic) {
        // SourceIn keeps the alpha already drawn and replaces the colour, which turns the icon
        // into a mask.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(r, color());
    }
    // DestinationIn scales the alpha by 102/255, that is to 40 %: 200 becomes 80. A plain theme
    // icon is left out because QIcon has already supplied its disabled look; a symbolic one is
    // included because the colour fill has painted over that look.
    if (m_mode == DisabledMode && (m_svg || !m_image.isNull() || m_symbolic)) {
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(r, QColor(0, 0, 0, 102));
    }
    p.end();
    return layer;
}

// Qt blocks the GUI thread during this call, so the item's members can be read without a lock.
QSGNode *YQuickCiIcon::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QRectF target;
    const QImage layer = render(&target);
    if (layer.isNull() || !window()) {
        // Returning null without deleting the node would leak it.
        delete oldNode;
        return nullptr;
    }
    // The cast holds because this method returns no other kind of node.
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    // An owning node may or may not delete the texture it replaces: the pointer tells.
    const QPointer<QSGTexture> old = node->texture();
    node->setTexture(window()->createTextureFromImage(layer, QQuickWindow::TextureHasAlphaChannel));
    // If setTexture() has already deleted the old texture, the pointer is null and this does
    // nothing.
    delete old.data();
    node->setRect(target);
    return node;
}

void YQuickCiIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Moving the item changes its transform, not the image; only a new size needs another
    // render().
    if (newGeometry.size() != oldGeometry.size())
        update();
}
