/*
 * Draws a tooth as four trapezoids around a centre box, each coloured by its surface's state, and
 * a red diagonal cross as a separate item. paint describes the look as a text key and copies a
 * stored image when one exists; otherwise paintSurfaces draws the look into a new image, calling
 * drawSurface for each surface. The image table is shared by all teeth, so whatever affects the
 * drawing must also be part of the key.
 */
#include "tooth_surface_painter.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>

namespace {
struct GradientColours {
    QColor first, second;
};

// Gives the start and end colour of a state's gradient. The return after the switch gives a value
// outside the enum the look of a sound surface.
GradientColours coloursOf(ToothSurfaceState state)
{
    switch (state) {
    case ToothSurfaceState::Sound:
        return {QColor(0xFFFFFF), QColor(0xF1F5F9)};
    case ToothSurfaceState::Caries:
        return {QColor(0xEF4444), QColor(0xB91C1C)};
    case ToothSurfaceState::Filled:
        return {QColor(0x38BDF8), QColor(0x0284C7)};
    case ToothSurfaceState::Crown:
        return {QColor(0xFBBF24), QColor(0xD97706)};
    case ToothSurfaceState::Rct:
        return {QColor(0xA78BFA), QColor(0x7C3AED)};
    case ToothSurfaceState::Implant:
        return {QColor(0x34D399), QColor(0x059669)};
    case ToothSurfaceState::Missing:
        return {QColor(0x94A3B8), QColor(0x64748B)};
    }
    return {QColor(0xFFFFFF), QColor(0xF1F5F9)};
}

// A QColor built from a plain RGB number is opaque, so translucent strokes get their alpha here.
QColor withOpacity(QColor colour, qreal opacity)
{
    colour.setAlphaF(opacity);
    return colour;
}

// Fills one surface with its state's gradient over `box` (from `from` to
// `to`, clamped beyond), gives caries its own thin rim, then outlines it.
void drawSurface(QPainter &painter, const QPainterPath &path, ToothSurfaceState state, QPointF from, QPointF to,
                 const QPen &outline)
{
    const auto colours = coloursOf(state);
    QLinearGradient gradient(from, to);
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0, colours.first);
    gradient.setColorAt(1, colours.second);
    // The fill is not antialiased: its edges lie under the antialiased
    // outline, and an antialiased gradient fill costs many times more.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(path);
    // The brush is removed before stroking; otherwise each drawPath below would fill the surface
    // again.
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (state == ToothSurfaceState::Caries) {
        QPen rim(withOpacity(QColor(0x7F1D1D), 0.35), 1.0);
        rim.setCapStyle(Qt::RoundCap);
        rim.setJoinStyle(Qt::RoundJoin);
        painter.setPen(rim);
        painter.drawPath(path);
    }
    painter.setPen(outline);
    painter.drawPath(path);
}

// Needs at least one point, as the first is read unchecked. Closing the path makes the outline run
// along the last edge too.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    return path;
}
}

ToothSurfacePainter::ToothSurfacePainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Teeth with the same inputs at the same size look the same: each look is
// painted once and then copied, so a repaint of the whole chart (a zoom, a
// new load) paints only the looks it has not met yet.
void ToothSurfacePainter::paint(QPainter *painter)
{
    // An item that is not in a window yet has no pixel ratio to ask for, so 1 is used.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A 40 by 40 tooth at ratio 2 gives "40x40@2:" followed by the five states and the selection
    // flag. These have no separator, so each state number must stay a single digit for keys to be
    // distinct. A new drawing input needs a place here, or teeth that differ in it would share an
    // image.
    const QString look = QStringLiteral("%1x%2@%3:%4%5%6%7%8%9")
                             .arg(width())
                             .arg(height())
                             .arg(ratio)
                             .arg(int(m_top))
                             .arg(int(m_left))
                             .arg(int(m_right))
                             .arg(int(m_bottom))
                             .arg(int(m_centre))
                             .arg(m_selected);
    static QHash<QString, QImage> looks;
    auto it = looks.find(look);
    if (it == looks.end()) {
        // Bounds the memory by dropping the whole table; looks still in use are painted again when
        // next needed. The insert below renews `it`, which clear() has made invalid.
        if (looks.size() >= 512)
            looks.clear();
        // At ratio 2 a 40 by 40 item gets 80 by 80 pixels. The ratio set on the image lets
        // paintSurfaces go on working in item units.
        QImage image((QSizeF(width(), height()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, and the surfaces do not cover its whole edge.
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        paintSurfaces(imagePainter, width(), height(), m_top, m_left, m_right, m_bottom, m_centre, m_selected);
        imagePainter.end();
        it = looks.insert(look, image);
    }
    painter->drawImage(QPointF(0, 0), *it);
}

void ToothSurfacePainter::paintSurfaces(QPainter &painter, qreal w, qreal h, ToothSurfaceState top,
                                        ToothSurfaceState left, ToothSurfaceState right, ToothSurfaceState bottom,
                                        ToothSurfaceState centre, bool selected)
{
    if (w <= 0 || h <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // The centre box runs from 26% to 74% of each side: with w = 50, l is 13 and r is 37.
    const qreal l = 0.26 * w, r = w - 0.26 * w, t = 0.26 * h, b = h - 0.26 * h;

    QPen outline(selected ? QColor(0x0284C7) : QColor(0x64748B), selected ? 1.8 : 1.1);
    outline.setCapStyle(Qt::RoundCap);
    outline.setJoinStyle(Qt::RoundJoin);

    // The outer corners sit 1 unit inside the item, so half of the widest outline, 0.9, still
    // fits. Neighbours share their slanted edges, and each gradient runs from left to right or
    // from top to bottom within its own band.
    drawSurface(painter, polygon({{1, 1}, {w - 1, 1}, {r, t}, {l, t}}), top, {0, 0}, {0, t}, outline);
    drawSurface(painter, polygon({{1, 1}, {l, t}, {l, b}, {1, h - 1}}), left, {0, 0}, {l, 0}, outline);
    drawSurface(painter, polygon({{w - 1, 1}, {w - 1, h - 1}, {r, b}, {r, t}}), right, {r, 0}, {w, 0}, outline);
    drawSurface(painter, polygon({{1, h - 1}, {l, b}, {r, b}, {w - 1, h - 1}}), bottom, {0, b}, {0, h}, outline);
    QPainterPath inner;
    const QRectF innerRect(QPointF(l, t), QPointF(r, b));
    inner.addRoundedRect(innerRect, 2, 2);
    // Drawn last so that its outline lies whole over the inner edges of the four bands.
    drawSurface(painter, inner, centre, {0, t}, {0, b}, outline);

    // A sound centre is marked with a faint cross and dot. In a centre box 24 wide each arm
    // reaches 8.4 from the middle and the dot's radius is 1.2; below a width of 20 the radius
    // stays at 1.
    if (centre == ToothSurfaceState::Sound) {
        const QPointF middle = innerRect.center();
        QPen cross(withOpacity(QColor(0x94A3B8), 0.5), 0.8);
        cross.setCapStyle(Qt::RoundCap);
        painter.setPen(cross);
        const qreal dx = 0.35 * innerRect.width(), dy = 0.35 * innerRect.height();
        painter.drawLine(QPointF(middle.x() - dx, middle.y()), QPointF(middle.x() + dx, middle.y()));
        painter.drawLine(QPointF(middle.x(), middle.y() - dy), QPointF(middle.x(), middle.y() + dy));
        const qreal radius = std::max(0.05 * innerRect.width(), 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(QColor(0x64748B), 0.6));
        painter.drawEllipse(middle, radius, radius);
    }

    if (selected) {
        // The dot above may have left its brush set, which would fill the whole tooth with grey.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(QColor(0x0284C7), 0.35), 2.4));
        // The frame follows the item's very edge, so the image cuts off the outer half of its 2.4
        // stroke.
        painter.drawRoundedRect(QRectF(0, 0, w, h), 6, 6);
    }
}

MissingToothCrossPainter::MissingToothCrossPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MissingToothCrossPainter::paint(QPainter *painter)
{
    const qreal w = width(), h = height();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xEF4444), 2.2);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    // Ends 2 units in from the corners leave room for the round caps, which reach 1.1 further.
    painter->drawLine(QPointF(2, 2), QPointF(w - 2, h - 2));
    painter->drawLine(QPointF(w - 2, 2), QPointF(2, h - 2));
}
