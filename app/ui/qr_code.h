// QR codes for QML, drawn from libqrencode (8-bit mode, error correction
// level M) through the "qrcode" image provider. The ticket and the health
// passport both draw theirs with the QrCode item:
//
//   QrCode { text: "https://…/appointment/57"; width: 140; height: 140 }
//
// The provider is added to the engine by the first QrCodeSource it builds,
// so no start-up code has to know about it.
#pragma once

#include <QImage>
#include <QObject>
#include <QQmlParserStatus>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

// The code of `text` on a white square of at least `side` pixels with the
// standard quiet zone of four modules, each module a whole number of pixels;
// a null image when the text does not fit a QR code.
QImage renderQrCode(const QString &text, int side);

// The provider's image id for `text` (base64url of its UTF-8, so no
// character of the text is read as part of the URL).
QString qrCodeImageId(const QString &text);

class QrCodeImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char *name = "qrcode";
    QrCodeImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// The image source of one text; empty for an empty text.
class QrCodeSource : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY sourceChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
public:
    using QObject::QObject;

    void classBegin() override;
    void componentComplete() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QUrl source() const;

signals:
    void sourceChanged();

private:
    QString m_text;
    bool m_ready = false;
};
