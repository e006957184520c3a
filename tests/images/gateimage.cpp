/*
 * Registers a static Qt image plugin whose reader blocks on a process-wide semaphore before it
 * decodes, so a test decides when a decoding on another thread ends. The reader counts itself as
 * waiting, takes a permit or runs out of time, then strips the magic and lets QImage decode the
 * rest. The GateImage functions act on the same semaphore, counter and deadline.
 */
#define QT_STATICPLUGIN
#include "gateimage.h"

#include <QAtomicInt>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QIODevice>
#include <QSemaphore>
#include <QtPlugin>

namespace {

const QByteArray Magic("GATE\n");
QSemaphore gate;
QAtomicInt waitingReaders;
QAtomicInt deadlineMs(10000);

class GateHandler : public QImageIOHandler
{
public:
    bool canRead() const override { return device() && device()->peek(Magic.size()) == Magic; }

    bool read(QImage *image) override
    {
        waitingReaders.ref();
        // The result is not looked at, since a timeout and a permit lead to the same decoding.
        gate.tryAcquire(1, deadlineMs.loadRelaxed());
        waitingReaders.deref();
        const QByteArray bytes = device()->readAll();
        if (!bytes.startsWith(Magic))
            return false;
        *image = QImage::fromData(bytes.mid(Magic.size()));
        return !image->isNull();
    }
};

} // namespace

class GateImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "gateimage.json")
public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        if (format == "gate")
            return CanRead;
        // A format named otherwise is refused; without a name the content decides.
        if (!format.isEmpty() || !device || !device->isOpen())
            return {};
        return device->peek(Magic.size()) == Magic ? CanRead : Capabilities();
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new GateHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

Q_IMPORT_PLUGIN(GateImagePlugin)

namespace GateImage {

QByteArray wrap(const QByteArray &imageBytes)
{
    return Magic + imageBytes;
}

int waiting()
{
    return waitingReaders.loadRelaxed();
}

void release(int n)
{
    gate.release(n);
}

void setDeadline(int ms)
{
    deadlineMs.storeRelaxed(ms);
}

} // namespace GateImage

#include "gateimage.moc"
