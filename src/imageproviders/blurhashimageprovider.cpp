/*
 * Answers each blurhash request with a new response that decodes on the provider's own pool.
 */
#include "blurhashimageprovider.h"

#include "asyncimageresponse.h"

BlurhashImageProvider::BlurhashImageProvider() = default;

QQuickImageResponse *BlurhashImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    return new AsyncImageResponse(id, requestedSize, &m_pool);
}
