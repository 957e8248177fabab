// The radiology preview: an X-ray from a local file or from the service (a
// plain image request without the bearer token), drawn through the contrast
// and brightness matrix. The colour work runs on a copy scaled down to the
// item's size once per image and size, so moving a slider filters only the
// pixels that are shown.
//
//   RadiologyPreview { source: ...; contrast: 1.2; brightness: 0.1 }
#pragma once

#include <QImage>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>

class QNetworkReply;

class RadiologyPreview : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY filterChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY filterChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
public:
    enum class Status { Loading, Ready, Error };
    Q_ENUM(Status)

    // A remote image larger than this is not loaded.
    static constexpr qint64 maxImageBytes = 32 * 1024 * 1024;

    explicit RadiologyPreview(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    double contrast() const { return m_contrast; }
    void setContrast(double contrast);
    double brightness() const { return m_brightness; }
    void setBrightness(double brightness);
    Status status() const { return m_status; }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void filterChanged();
    void statusChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void load();
    void setImage(QImage image);
    void setStatus(Status status);
    // The image scaled to fit the item (kept until the image or size changes)
    // and its filtered copy (kept until a slider moves).
    const QImage &shown();

    QUrl m_source;
    double m_contrast = 1.0;
    double m_brightness = 0.0;
    Status m_status = Status::Loading;
    QImage m_image;
    QImage m_scaled;
    QImage m_filtered;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
};
