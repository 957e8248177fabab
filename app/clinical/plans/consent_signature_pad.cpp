/*
 * Records a signature as points with break markers, paints it, and sends it as a PNG to approve a
 * treatment plan. Mouse and touch events both run through startDrag, dragTo and endDrag, which
 * fill one stroke list; the screen and the exported image are painted from that list by the same
 * function. The controller takes the pad's image, sends it with the plan's signature request and
 * reports the outcome, while a busy flag keeps a second request out.
 */
#include "consent_signature_pad.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <utility>

#include "core/app_scope.h"
#include "treatment_plan_actions.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

namespace {
const QColor strokeColour(15, 23, 42);
constexpr qreal borderWidth = 2;
constexpr qreal cornerRadius = 12;
// Snack bars without a colour of their own.
const QColor plainSnackColour(0x32, 0x32, 0x32);
}

void paintSignatureStrokes(QPainter &painter, const QList<StrokeEntry> &strokes)
{
    painter.setPen(QPen(strokeColour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // With the entries A, B, none, C, D the loop draws A-B and C-D. An empty list or a lone point
    // draws nothing.
    for (qsizetype i = 0; i + 1 < strokes.size(); ++i)
        if (strokes.at(i) && strokes.at(i + 1))
            painter.drawLine(*strokes.at(i), *strokes.at(i + 1));
}

void paintSignaturePad(QPainter &painter, const QSizeF &size, const QList<StrokeEntry> &strokes,
                       const QColor &borderColour)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so the box is inset by half the border: on a 300 by 150
    // pad it runs from (1, 1) to (299, 149), and the 2 px border ends at the pad's edge instead of
    // being cut off by it.
    const QRectF box =
        QRectF(QPointF(0, 0), size).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QPainterPath outline;
    outline.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(outline, Qt::white);
    painter.save();
    painter.setClipPath(outline);
    paintSignatureStrokes(painter, strokes);
    // The clip must go before the border is drawn: it follows the border's centre line and would
    // cut away the outer half.
    painter.restore();
    painter.setPen(QPen(borderColour, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

QImage signaturePadImage(const QSizeF &size, const QList<StrokeEntry> &strokes, const QColor &borderColour)
{
    // Rounds to whole pixels; a pad without width or height gives a null image, which toPng turns
    // into an empty result.
    const QSize pixels = size.toSize();
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSignaturePad(painter, size, strokes, borderColour);
    painter.end();
    return image;
}

SignaturePadItem::SignaturePadItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setAntialiasing(true);
}

void SignaturePadItem::paint(QPainter *painter)
{
    paintSignaturePad(*painter, size(), m_strokes, m_borderColor);
}

void SignaturePadItem::setBorderColor(const QColor &colour)
{
    if (colour == m_borderColor)
        return;
    m_borderColor = colour;
    emit borderColorChanged();
    update();
}

void SignaturePadItem::clear()
{
    m_strokes.clear();
    m_dragStart.reset();
    m_dragMoved = false;
    update();
    emit strokesChanged();
}

QByteArray SignaturePadItem::toPng() const
{
    const QImage image = signaturePadImage(size(), m_strokes, m_borderColor);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

void SignaturePadItem::startDrag(const QPointF &position)
{
    m_dragStart = position;
    m_dragMoved = false;
}

void SignaturePadItem::dragTo(const QPointF &position)
{
    // A stroke starts where the pen went down: its first motion draws from
    // there (a quick stroke the display reports with one motion is a line,
    // not a single point that paints nothing).
    if (m_dragStart)
        m_strokes.append(*std::exchange(m_dragStart, std::nullopt));
    // Pressing at (10, 10) and moving to (12, 14) stores both points; the next motion adds only
    // its own, since the start was taken out above.
    m_strokes.append(position);
    m_dragMoved = true;
    update();
    emit strokesChanged();
}

void SignaturePadItem::endDrag()
{
    // A tap without movement leaves nothing; a drag ends its stroke.
    m_dragStart.reset();
    if (!m_dragMoved)
        return;
    m_dragMoved = false;
    // The marker keeps this stroke's last point from being joined to the next stroke's first. It
    // adds no segment, so no repaint is needed.
    m_strokes.append(std::nullopt);
    emit strokesChanged();
}

void SignaturePadItem::mousePressEvent(QMouseEvent *event)
{
    startDrag(event->position());
    // Accepting the press is what brings the following moves and the release to this item.
    event->accept();
}

void SignaturePadItem::mouseMoveEvent(QMouseEvent *event)
{
    // Keeps recording outside the pad; the painting clips those parts.
    dragTo(event->position());
    event->accept();
}

void SignaturePadItem::mouseReleaseEvent(QMouseEvent *event)
{
    endDrag();
    event->accept();
}

void SignaturePadItem::touchEvent(QTouchEvent *event)
{
    if (event->points().isEmpty())
        return;
    const QEventPoint &point = event->points().constFirst();
    switch (point.state()) {
    case QEventPoint::Pressed:
        startDrag(point.position());
        break;
    case QEventPoint::Updated:
        dragTo(point.position());
        break;
    case QEventPoint::Released:
        endDrag();
        break;
    default:
        break;
    }
    event->accept();
}

void ConsentSignatureController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ConsentSignatureController::seal()
{
    // The task's handle is dropped: the outcome reaches the user through the snack bars and
    // closeRequested.
    [[maybe_unused]] auto running = sealConsentSignature();
}

QCoro::Task<bool> ConsentSignatureController::sealConsentSignature()
{
    if (m_busy)
        co_return false;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (!m_pad || m_pad->isEmpty()) {
        snackBar.show(QStringLiteral("يرجى توقيع المريض في المربع أولاً"), plainSnackColour);
        co_return false;
    }
    setBusy(true);
    // Taken before the wait, so strokes added while the request runs do not change what is sent.
    const QByteArray png = m_pad->toPng();
    if (png.isEmpty()) {
        setBusy(false);
        snackBar.showError(QStringLiteral("خطأ: ")
                           + (localeProvider().isArabic() ? QStringLiteral("تعذر التقاط صورة التوقيع")
                                                          : QStringLiteral("The signature could not be captured")));
        co_return false;
    }
    const QPointer<ConsentSignatureController> alive(this);
    const bool signedPlan = co_await treatmentPlanActionsProvider().signPlan(m_patientId, m_planReference, png);
    if (!alive)
        co_return signedPlan;
    // Busy stays set after a success, so this controller cannot send the plan again while the pad
    // closes; a failure clears it for another try.
    if (signedPlan) {
        snackBar.showSuccess(QStringLiteral("تم توثيق واعتماد الخطة العلاجية وبصمة التوقيع الرقمي بنجاح!"));
        emit closeRequested();
    } else {
        setBusy(false);
        snackBar.showError(treatmentPlanActionsProvider().errorText());
    }
    co_return signedPlan;
}
