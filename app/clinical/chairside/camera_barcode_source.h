// The camera as a barcode source: the first (back-facing when there is one)
// camera feeds the dialog's video sink; frames are decoded with ZXing-cpp
// on the thread pool, one at a time and at most every `intervalMs`, so a
// slow decoder never queues frames or freezes the window. Started when the
// item is complete, stopped and released when it is destroyed.
//
//   CameraBarcodeSource { id: camera; videoSink: videoOutput.videoSink }
#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVideoSink>
#include <memory>

#include "barcode_source.h"

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;

// The texts of every barcode of any format in the picture, in reading order.
QStringList decodeBarcodes(const QImage &image);
// The picture a frame shows, for decoding: the luminance plane of the usual
// camera formats (a copy, cheap enough for the window's thread), else the
// frame converted by Qt; a null image when it cannot be read.
QImage barcodeImageOf(const QVideoFrame &frame);

class CameraBarcodeSource : public BarcodeSource, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(int intervalMs MEMBER m_intervalMs NOTIFY intervalChanged)
public:
    explicit CameraBarcodeSource(QObject *parent = nullptr);
    ~CameraBarcodeSource() override;

    bool hasCamera() const override { return m_camera != nullptr; }
    QVideoSink *videoSink() const { return m_sink; }
    // The sink whose frames are decoded; with a camera it also shows them.
    void setVideoSink(QVideoSink *sink);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void videoSinkChanged();
    void intervalChanged();

private:
    void startCamera();
    void takeFrame(const QVideoFrame &frame);

    QPointer<QVideoSink> m_sink;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    int m_intervalMs = 250;
    qint64 m_lastDecodeMs = -1;
    // The one decode under way; a source that goes away drops its result.
    QFutureWatcher<QStringList> m_decode;
};
