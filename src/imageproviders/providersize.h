#pragma once

#include <QSize>

namespace ImageProviderSize {

// The size a pixmap provider paints: the requested one when usable, else what
// the engine already put in the out-parameter, else the provider's default.
inline QSize choose(const QSize *size, const QSize &requestedSize, const QSize &fallback)
{
    if (requestedSize.width() >= 0 && requestedSize.height() >= 0)
        return requestedSize;
    if (size && size->width() >= 0 && size->height() >= 0)
        return *size;
    return fallback;
}

} // namespace ImageProviderSize
