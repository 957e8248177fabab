// The consent signature: the pad the patient draws on (mouse, touch or
// stylus) and the seal that sends the drawing as a PNG with the plan's
// signature request. The pad paints itself and its exported image from the
// same strokes, so the image is exactly the pad: white, the accent border,
// the strokes clipped to it.
//
//   SignaturePadItem { id: pad }            // pad.isEmpty, pad.clear()
//   ConsentSignatureController { patientId: 7; planReference: "TP-7"; pad: pad }   // .seal()
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

// A point of a stroke, or a break marker (none) between two strokes.
using StrokeEntry = std::optional<QPointF>;

// Draws the segments between consecutive points: dark slate, width 3, round
// caps; a break marker on either side suppresses the segment.
void paintSignatureStrokes(QPainter &painter, const QList<StrokeEntry> &strokes);
// The edition's accent of the standard edition, the pad's border until the
// screen gives it its own.
inline const QColor defaultPadBorder{0x02, 0x84, 0xC7};
// The whole pad of `size` logical pixels: white rounded box, 2 px border in
// `borderColour` (the edition's accent), the strokes clipped inside it.
void paintSignaturePad(QPainter &painter, const QSizeF &size, const QList<StrokeEntry> &strokes,
                       const QColor &borderColour = defaultPadBorder);
// The pad as an image at one image pixel per logical pixel.
QImage signaturePadImage(const QSizeF &size, const QList<StrokeEntry> &strokes,
                         const QColor &borderColour = defaultPadBorder);

class SignaturePadItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY strokesChanged)
    Q_PROPERTY(int strokeEntryCount READ strokeEntryCount NOTIFY strokesChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
public:
    explicit SignaturePadItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    bool isEmpty() const { return m_strokes.isEmpty(); }
    int strokeEntryCount() const { return int(m_strokes.size()); }
    const QList<StrokeEntry> &strokes() const { return m_strokes; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &colour);

    Q_INVOKABLE void clear();
    // The PNG of the pad; empty when it cannot be made.
    QByteArray toPng() const;

signals:
    void strokesChanged();
    void borderColorChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    void startDrag(const QPointF &position);
    void dragTo(const QPointF &position);
    void endDrag();

    QList<StrokeEntry> m_strokes;
    QColor m_borderColor = defaultPadBorder;
    // Where the pen went down, until the drag's first motion.
    std::optional<QPointF> m_dragStart;
    bool m_dragMoved = false;
};

class ConsentSignatureController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 patientId MEMBER m_patientId NOTIFY targetChanged)
    Q_PROPERTY(QString planReference MEMBER m_planReference NOTIFY targetChanged)
    Q_PROPERTY(SignaturePadItem *pad MEMBER m_pad NOTIFY targetChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using QObject::QObject;
    bool busy() const { return m_busy; }

    // An empty pad only shows the reminder; otherwise the image is sent, and
    // a success closes the pad (closeRequested) with a green snack bar.
    Q_INVOKABLE void seal();
    QCoro::Task<bool> sealConsentSignature();

signals:
    void targetChanged();
    void busyChanged();
    void closeRequested();

private:
    void setBusy(bool busy);

    qint64 m_patientId = 1;
    QString m_planReference;
    QPointer<SignaturePadItem> m_pad;
    bool m_busy = false;
};
