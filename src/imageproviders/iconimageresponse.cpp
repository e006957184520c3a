/*
 * Loads the icons of one request and paints them into a single image. The constructor sends theme
 * names to the GUI thread and other names to a reader pool; a source that yields no image there
 * goes on to the GUI thread for a theme or generic icon. Results meet in a shared, mutex-guarded
 * request, and the last one posts complete() to the response, which paints and emits finished().
 * Workers hold on to the request and not to the response, so the response may die first.
 */
#include "iconimageresponse.h"

#include "iconutils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QQuickTextureFactory>
#include <QThreadPool>

namespace {

// Never waited for, not even at exit: a read stuck on a dead mount must not
// hold the process. Its threads only ever block in a read.
QThreadPool *fileReaders()
{
    // Built once, on first use, and never deleted: a static pool object would wait for its threads
    // in its destructor.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(4);
        return p;
    }();
    return pool;
}

} // namespace

// What the workers hand in; outlives the response when a worker is stuck.
struct IconRequest
{
    QMutex mutex;
    IconImageResponse *response = nullptr; // null once it is gone
    QList<QImage> icons;
    // Icons still to be delivered; counted in full before the first worker starts.
    int pending = 0;

    // Each non-empty name has to deliver exactly once, or the count does not reach zero and the
    // response stays unfinished.
    void deliver(int index, const QImage &icon)
    {
        const QMutexLocker locker(&mutex);
        icons[index] = icon;
        if (--pending > 0 || !response)
            return;
        // Posted while the response is known to live; dropped if it dies before.
        IconImageResponse *target = response;
        const QList<QImage> all = icons;
        QMetaObject::invokeMethod(
            target, [target, all] { target->complete(all); }, Qt::QueuedConnection);
    }
};

namespace {

// On the GUI thread: the theme, else the generic icon.
void resolveOnGuiThread(const std::shared_ptr<IconRequest> &request, int index, const IconUtils::IconSource &source,
                        int side, qreal ratio)
{
    // Gone only while the process ends; the response then never finishes.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [request, index, source, side, ratio] {
            // A source of another kind has no theme lookup and goes straight to the generic icon.
            QImage icon = source.kind == IconUtils::IconSource::Theme
                ? IconUtils::themeIconImage(source.name, side)
                : QImage();
            if (icon.isNull())
                icon = IconUtils::fallbackIconImage(source.name, side);
            request->deliver(index, IconUtils::finishIcon(std::move(icon), side, ratio));
        },
        Qt::QueuedConnection);
}

} // namespace

IconImageResponse::IconImageResponse(const QStringList &names, const QSize &canvas, Layout layout)
    : m_request(std::make_shared<IconRequest>())
    , m_canvas(canvas)
    , m_layout(layout)
{
    const int spacing = int(canvas.width() * 0.08);
    // A folder canvas 64 wide gives a spacing of int(5.12) = 5 and cells of (64 - 15) / 2 = 24;
    // complete() repeats this sum and has to agree.
    const int size = layout == Single ? canvas.width() : (canvas.width() - 3 * spacing) / 2;
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int side = IconUtils::iconSide(size, ratio);

    m_request->response = this;
    m_request->icons.resize(names.size());
    for (const QString &name : names) {
        if (!name.isEmpty())
            ++m_request->pending;
    }
    if (m_request->pending == 0 || canvas.isEmpty()) {
        m_request->pending = 0;
        // Queued, so finished() is not emitted inside the constructor, before the engine could
        // connect to it.
        QMetaObject::invokeMethod(
            this, [this] { complete({}); }, Qt::QueuedConnection);
        return;
    }

    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty())
            continue;
        if (IconUtils::isThemeName(name)) {
            resolveOnGuiThread(m_request, i, { IconUtils::IconSource::Theme, name }, side, ratio);
            continue;
        }
        // The worker gets the request, not this, which may be gone by the time a read returns.
        std::shared_ptr<IconRequest> request = m_request;
        fileReaders()->start([request, i, name, side, ratio] {
            const IconUtils::IconSource source = IconUtils::iconSource(name);
            QImage icon = IconUtils::readIconSource(source, side, ratio);
            if (icon.isNull())
                resolveOnGuiThread(request, i, source, side, ratio);
            else
                request->deliver(i, IconUtils::finishIcon(std::move(icon), side, ratio));
        });
    }
}

IconImageResponse::~IconImageResponse()
{
    // Waits for a deliver() in progress; later ones see null and post nothing.
    const QMutexLocker locker(&m_request->mutex);
    m_request->response = nullptr;
}

QQuickTextureFactory *IconImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void IconImageResponse::complete(const QList<QImage> &icons)
{
    if (m_layout == Single) {
        // value() gives a null image for an empty list; a transparent canvas then takes its place
        // if there is an area to fill.
        m_image = icons.value(0);
        if (m_image.isNull() && !m_canvas.isEmpty()) {
            m_image = QImage(m_canvas, QImage::Format_ARGB32_Premultiplied);
            m_image.fill(Qt::transparent);
        }
        Q_EMIT finished();
        return;
    }

    if (m_canvas.isEmpty()) {
        Q_EMIT finished();
        return;
    }
    const int spacing = int(m_canvas.width() * 0.08);
    const int cell = (m_canvas.width() - 3 * spacing) / 2;
    m_image = QImage(m_canvas, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 38));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_canvas)), 12, 12);
    for (int i = 0; i < icons.size(); ++i) {
        if (icons.at(i).isNull())
            continue;
        // With spacing 5 and cell 24, index 3 lands at 34, 34. Empty names keep their index and
        // leave a gap.
        const int x = spacing + (i % 2) * (cell + spacing);
        const int y = spacing + (i / 2) * (cell + spacing);
        painter.drawImage(QRect(x, y, cell, cell), icons.at(i));
    }
    // Painting has to end before the image is handed out.
    painter.end();
    Q_EMIT finished();
}
