// The brand images under data/assets (the splash's logo first) read with the
// format their suffix names. The toolkit's own file loader asks every image
// format plugin whether it reads a file before it tries its built-in PNG
// reader: the first image of a run loads ten plugins and the libraries behind
// them (TIFF, WebP, MNG, SVG, ...) on the UI thread, on the path to the
// splash's first frame. The engine's URL interceptor hands these images to a
// provider that names the format, so none of those plugins is loaded for
// them. Other URLs are left as they are.
#pragma once

#include <QQmlAbstractUrlInterceptor>
#include <QQuickImageProvider>
#include <QString>

class QQmlEngine;

// "image://assets/<path below data/assets>": the image, scaled down to fit
// the requested size with its aspect kept (as the file loader scales a
// bitmap); a null image for a path outside the folder or a file that is no
// image of its suffix's format.
class AssetImageProvider : public QQuickImageProvider
{
public:
    explicit AssetImageProvider(QString assetsDir);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QString m_assetsDir;
};

// Rewrites a local file URL of a PNG or JPEG inside `assetsDir` to the
// provider's URL.
class AssetUrlInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    explicit AssetUrlInterceptor(QString assetsDir);
    QUrl intercept(const QUrl &url, DataType type) override;

private:
    QString m_prefix;  // the folder's path with a trailing slash
};

// The size an image of `original` pixels is read at for a request of
// `requested` (a side of 0 or less is free): scaled down to fit, never up.
QSize assetReadSize(const QSize &original, const QSize &requested);
