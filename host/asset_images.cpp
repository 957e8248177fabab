/*
 * Takes local PNG and JPEG URLs below one folder to a provider that decodes them by suffix. The
 * interceptor rewrites such a URL to the image scheme, and the engine then passes the remaining
 * path to the provider, which joins it to its own folder. Both must therefore be built with the
 * same folder.
 */
#include "asset_images.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {
// Must equal the name HostEngine registers the provider under, or rewritten URLs find no provider.
const QString providerId = QStringLiteral("assets");

// The built-in reader's format for a suffix this provider reads, else empty.
QByteArray formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return "png";
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "jpeg";
    return {};
}
}

QSize assetReadSize(const QSize &original, const QSize &requested)
{
    if (original.isEmpty())
        return original;
    qreal ratio = 1;
    if (requested.width() > 0)
        ratio = std::min(ratio, qreal(requested.width()) / original.width());
    if (requested.height() > 0)
        ratio = std::min(ratio, qreal(requested.height()) / original.height());
    if (ratio >= 1)
        return original;
    // A 1000x4 image asked for at width 50 has ratio 0.05; its height of 0.2 rounds to 0 and is
    // held at 1.
    return {std::max(1, qRound(original.width() * ratio)), std::max(1, qRound(original.height() * ratio))};
}

AssetImageProvider::AssetImageProvider(QString assetsDir)
    : QQuickImageProvider(QQuickImageProvider::Image), m_assetsDir(QDir(assetsDir).absolutePath())
{
}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // The id is a path below the folder; one that leaves it reads nothing.
    const QString path = QDir::cleanPath(m_assetsDir + u'/' + id);
    const QByteArray format = formatOf(path);
    // Tested after cleanPath has resolved any "..", and with the slash, so a sibling folder
    // sharing the prefix does not match.
    if (!path.startsWith(m_assetsDir + u'/') || format.isEmpty())
        return {};
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    const QSize original = reader.size();
    const QSize readSize = assetReadSize(original, requestedSize);
    if (readSize.isValid() && readSize != original)
        reader.setScaledSize(readSize);
    const QImage image = reader.read();
    if (size)
        *size = image.size();
    return image;
}

AssetUrlInterceptor::AssetUrlInterceptor(QString assetsDir) : m_prefix(QDir(assetsDir).absolutePath() + u'/') {}

QUrl AssetUrlInterceptor::intercept(const QUrl &url, DataType type)
{
    if (type != UrlString || !url.isLocalFile())
        return url;
    const QString path = url.toLocalFile();
    if (!path.startsWith(m_prefix) || formatOf(path).isEmpty() || path.contains(u"/../"))
        return url;
    QUrl rewritten;
    rewritten.setScheme(QStringLiteral("image"));
    rewritten.setHost(providerId);
    // Keeps the prefix's last slash, since a path after a host must start with one:
    // "/d/assets/logos/icon.png" gives "/logos/icon.png".
    rewritten.setPath(path.mid(m_prefix.size() - 1));
    return rewritten;
}
