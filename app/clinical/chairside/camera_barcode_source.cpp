/*
 * Turns camera frames into barcode texts. Once the QML item is complete a camera is opened and a
 * capture session feeds the sink; frames the sink publishes reach takeFrame, which drops them or
 * extracts a picture and starts a decode on the thread pool. The future watcher brings the texts
 * back to this object, which emits detected when there are any. The sink may be set before or
 * after the camera starts, since both paths join it to the session.
 */
#include "camera_barcode_source.h"

#include <QCamera>
#include <QDateTime>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QtConcurrent/QtConcurrentRun>

#include <ZXing/ReadBarcode.h>

QStringList decodeBarcodes(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage grey =
        image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the pixels, so grey has to stay alive through the read. Rows can be padded,
    // hence the explicit stride: a converted picture 638 pixels wide has rows of 640 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    QStringList codes;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid())
            codes.append(QString::fromStdWString(result.text()));
    return codes;
}

QImage barcodeImageOf(const QVideoFrame &frame)
{
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_Y8: {
        QVideoFrame mapped(frame);
        if (!mapped.map(QVideoFrame::ReadOnly))
            return {};
        // The first plane of these formats is the luminance, one byte a pixel.
        const QImage plane(mapped.bits(0), mapped.width(), mapped.height(), mapped.bytesPerLine(0),
                           QImage::Format_Grayscale8);
        // The plane only borrows the mapped memory, so the pixels are copied before unmap; the
        // decode on another thread would otherwise read memory that is no longer mapped.
        QImage copy = plane.copy();
        mapped.unmap();
        return copy;
    }
    default:
        return frame.toImage();
    }
}

CameraBarcodeSource::CameraBarcodeSource(QObject *parent) : BarcodeSource(parent)
{
    connect(&m_decode, &QFutureWatcherBase::finished, this, [this] {
        const QStringList codes = m_decode.result();
        if (!codes.isEmpty())
            emit detected(codes);
    });
}

CameraBarcodeSource::~CameraBarcodeSource()
{
    // A decode still running finishes on the pool; its result is dropped
    // with the watcher.
    if (m_camera)
        m_camera->stop();
}

void CameraBarcodeSource::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (m_sink)
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &CameraBarcodeSource::takeFrame);
    if (m_session)
        m_session->setVideoSink(m_sink);
    emit videoSinkChanged();
}

void CameraBarcodeSource::componentComplete()
{
    startCamera();
}

void CameraBarcodeSource::startCamera()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty())
        return;
    QCameraDevice chosen = cameras.first();
    for (const QCameraDevice &camera : cameras)
        if (camera.position() == QCameraDevice::BackFace) {
            chosen = camera;
            break;
        }
    m_session = std::make_unique<QMediaCaptureSession>();
    m_camera = std::make_unique<QCamera>(chosen);
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink);
    m_camera->start();
    emit hasCameraChanged();
}

void CameraBarcodeSource::takeFrame(const QVideoFrame &frame)
{
    // Frames that arrive during a decode are dropped, because setFuture would replace the watched
    // future and its result would never be emitted.
    if (!frame.isValid() || m_decode.isRunning())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A negative time means nothing was decoded yet. With an interval of 250 and a last decode at
    // 1000, a frame at 1200 is dropped and one at 1250 is taken.
    if (m_lastDecodeMs >= 0 && now - m_lastDecodeMs < m_intervalMs)
        return;
    const QImage image = barcodeImageOf(frame);
    if (image.isNull())
        return;
    // Set only once a picture was obtained, so an unreadable frame does not use up the interval.
    m_lastDecodeMs = now;
    m_decode.setFuture(QtConcurrent::run(decodeBarcodes, image));
}
