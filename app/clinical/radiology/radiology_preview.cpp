/*
 * Shows one picture, from a local file or a web address, fitted and centred in the item with
 * adjustable contrast and brightness. A new source cancels the running download, empties the
 * picture and loads again; the result goes through setImage(), which asks for a repaint. Painting
 * builds two cached copies on demand, first the scaled one and from it the filtered one. A null
 * copy means "build again", so code that changes an input of a copy has to empty it.
 */
#include "radiology_preview.h"

#include <QNetworkReply>
#include <QPainter>
#include <QQuickWindow>

#include "net/client_links.h"
#include "radiology_colour_matrix.h"

RadiologyPreview::RadiologyPreview(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void RadiologyPreview::setSource(const QUrl &source)
{
    // Setting the same address again starts no new load, not even after an error.
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    load();
}

void RadiologyPreview::setContrast(double contrast)
{
    if (qFuzzyCompare(m_contrast, contrast))
        return;
    m_contrast = contrast;
    m_filtered = {};
    emit filterChanged();
    update();
}

void RadiologyPreview::setBrightness(double brightness)
{
    // qFuzzyCompare works relative to the smaller value, so next to 0.0 it finds almost nothing
    // equal. Adding 1 to both sides makes the default comparable: 0.1 against 0.0 is tested as 1.1
    // against 1.0.
    if (qFuzzyCompare(1.0 + m_brightness, 1.0 + brightness))
        return;
    m_brightness = brightness;
    m_filtered = {};
    emit filterChanged();
    update();
}

void RadiologyPreview::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void RadiologyPreview::load()
{
    // The running download is let go of before it is aborted: the abort
    // finishes it at once, and its handler then takes it for a reply of an
    // earlier picture (and deletes it) instead of clearing this one's.
    if (QNetworkReply *running = m_reply.data()) {
        m_reply.clear();
        running->abort();
    }
    setImage({});
    if (m_source.isEmpty()) {
        setStatus(Status::Error);
        return;
    }
    setStatus(Status::Loading);
    if (m_source.isLocalFile()) {
        // A picked file that is not an image shows nothing.
        setImage(QImage(m_source.toLocalFile()));
        return;
    }
    // An address from the service: http or https only, as for every link it sends.
    if (!isServiceLink(m_source)) {
        setStatus(Status::Error);
        return;
    }
    QNetworkRequest request(m_source);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply *reply = m_network.get(request);
    m_reply = reply;
    // Counts the bytes received, so a reply that announces no length is stopped too. The abort
    // leads to the finished handler below, which reports Error.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (m_reply != reply)
            return;
        m_reply.clear();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QImage image;
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
            image.loadFromData(reply->readAll());
        if (image.isNull())
            setStatus(Status::Error);
        else
            setImage(std::move(image));
    });
}

// An empty image leaves the status of a remote source alone: load() and the download handler set
// it themselves.
void RadiologyPreview::setImage(QImage image)
{
    m_image = std::move(image);
    m_scaled = {};
    m_filtered = {};
    if (!m_image.isNull())
        setStatus(Status::Ready);
    else if (m_source.isLocalFile())
        setStatus(Status::Ready);
    update();
}

void RadiologyPreview::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_scaled = {};
        m_filtered = {};
    }
}

const QImage &RadiologyPreview::shown()
{
    if (m_scaled.isNull() && !m_image.isNull()) {
        const qreal ratio = window() ? window()->devicePixelRatio() : 1.0;
        const QSize target = (size() * ratio).toSize();
        // Only shrinks; a picture that already fits is taken as it is. With a 600 x 600 item at
        // ratio 2 the target is 1200 x 1200, and a 3000 x 2000 picture becomes 1200 x 800.
        m_scaled = m_image.size().width() > target.width() || m_image.size().height() > target.height()
            ? m_image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : m_image;
        m_scaled.setDevicePixelRatio(ratio);
    }
    if (m_filtered.isNull() && !m_scaled.isNull()) {
        m_filtered = applyContrastBrightness(m_scaled, m_contrast, m_brightness);
        m_filtered.setDevicePixelRatio(m_scaled.devicePixelRatio());
    }
    return m_filtered;
}

void RadiologyPreview::paint(QPainter *painter)
{
    const QImage &image = shown();
    if (image.isNull())
        return;
    // A picture smaller than the item is enlarged only here: at ratio 1, 300 x 200 in a 600 x 600
    // item is drawn 600 x 400, starting at y = 100.
    const QSizeF drawn = image.deviceIndependentSize().scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}
