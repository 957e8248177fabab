/*
 * Draws up to three paths from bottom to top: stroke, fill, overlay. The header's setters watch
 * each path or gradient, and a change there reaches redraw(), which schedules a new paint(). A
 * null path skips its layer.
 */
#include "path_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

PathPainter::PathPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PathPainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (m_strokePath && m_color.alpha() > 0) {
        painter->strokePath(m_strokePath->path(),
                            QPen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    if (m_fillPath) {
        // A gradient takes the place of the colour, so the fill is drawn even when the colour is
        // transparent.
        if (m_fillGradient) {
            QLinearGradient gradient(0, 0, width(), height());
            gradient.setStops(m_fillGradient->gradientStops());
            painter->fillPath(m_fillPath->path(), gradient);
        } else if (m_color.alpha() > 0) {
            painter->fillPath(m_fillPath->path(), m_color);
        }
    }
    if (m_overlayPath && m_overlayColor.alpha() > 0)
        painter->fillPath(m_overlayPath->path(), m_overlayColor);
}

void PathPainter::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the painted texture; a new size repaints, because the gradient spans the
    // item's width and height.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void PathPainter::redraw()
{
    emit drawingChanged();
    update();
}
