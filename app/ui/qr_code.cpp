/*
 * Turns a text into an image URL and that URL back into a picture. QrCodeSource packs the text
 * into the URL's id; when QML loads the URL, requestImage() unpacks the id and renderQrCode()
 * draws it. The URL stays empty until the provider is registered with the engine, so no image is
 * asked for too early.
 */
#include "qr_code.h"

#include <QPainter>
#include <QQmlEngine>
#include <memory>

#include <qrencode.h>

namespace {
constexpr int quietZone = 4;
}

QImage renderQrCode(const QString &text, int side)
{
    const QByteArray data = text.toUtf8();
    if (data.isEmpty())
        return {};
    // Version 0 lets the library pick the smallest symbol that fits; the deleter frees it on every
    // return path.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return {};
    const int modules = code->width + 2 * quietZone;
    // For side 280 and a code 29 modules wide: 29 + 8 = 37 modules, scale 280 / 37 = 7, and origin
    // (280 - 259) / 2 + 28 = 38. When side is below the module count, scale stays 1 and the image
    // grows past side.
    const int scale = std::max(1, side / modules);
    const int extent = std::max(side, modules * scale);
    const int origin = (extent - modules * scale) / 2 + quietZone * scale;
    QImage image(extent, extent, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(origin + x * scale, origin + y * scale, scale, scale, Qt::black);
    return image;
}

QString qrCodeImageId(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QImage QrCodeImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // An id that is not valid base64url gives a null image instead of a code for damaged text.
    const auto decoded = QByteArray::fromBase64Encoding(
        id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    const int side = requestedSize.isValid() ? std::max(requestedSize.width(), requestedSize.height()) : 280;
    const QImage image = decoded ? renderQrCode(QString::fromUtf8(*decoded), side) : QImage();
    if (size)
        *size = image.size();
    return image;
}

void QrCodeSource::classBegin() {}

void QrCodeSource::componentComplete()
{
    if (QQmlEngine *engine = qmlEngine(this);
        engine && !engine->imageProvider(QString::fromLatin1(QrCodeImageProvider::name)))
        engine->addImageProvider(QString::fromLatin1(QrCodeImageProvider::name), new QrCodeImageProvider);
    // Set only after the provider is in place; the signal then makes bindings read the URL again,
    // now filled.
    m_ready = true;
    emit sourceChanged();
}

void QrCodeSource::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit sourceChanged();
}

QUrl QrCodeSource::source() const
{
    if (!m_ready || m_text.isEmpty())
        return {};
    return QUrl(
        QStringLiteral("image://%1/%2").arg(QString::fromLatin1(QrCodeImageProvider::name), qrCodeImageId(m_text)));
}
