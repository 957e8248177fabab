// Vector drawings painted with QPainter into the item's texture, antialiased
// by coverage: the icons drawn on a 24 x 24 grid and the diagonal gradient
// band. They were Shapes in multisampled layers, and each such layer is an
// offscreen multisampled render target whose pipelines the software
// rasteriser compiles when it first draws one: a screen's first frame came
// out tens of milliseconds later for a few small icons. A painted item is
// drawn as a texture like any image.
//
//   PathPainter { color: "black"; strokePath: Path { PathSvg { path: "M4 12 L20 12" } } }
#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>
// Complete types for the properties' meta types: the toolkit's own Path and Gradient.
#include <QtQuick/private/qquickpath_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

class PathPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // Stroked in `color`, `strokeWidth` wide with round caps and joins.
    Q_PROPERTY(QQuickPath *strokePath READ strokePath WRITE setStrokePath NOTIFY drawingChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY drawingChanged)
    // Filled (odd-even) in `color`, or with `fillGradient` when one is set.
    Q_PROPERTY(QQuickPath *fillPath READ fillPath WRITE setFillPath NOTIFY drawingChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY drawingChanged)
    // The gradient's stops run from the item's top left corner to its bottom right corner.
    Q_PROPERTY(QQuickGradient *fillGradient READ fillGradient WRITE setFillGradient NOTIFY drawingChanged)
    // Filled in `overlayColor` over the rest.
    Q_PROPERTY(QQuickPath *overlayPath READ overlayPath WRITE setOverlayPath NOTIFY drawingChanged)
    Q_PROPERTY(QColor overlayColor READ overlayColor WRITE setOverlayColor NOTIFY drawingChanged)

public:
    explicit PathPainter(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QQuickPath *strokePath() const { return m_strokePath; }
    void setStrokePath(QQuickPath *path) { follow(m_strokePath, path, &QQuickPath::changed); }
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width) { change(m_strokeWidth, width); }
    QQuickPath *fillPath() const { return m_fillPath; }
    void setFillPath(QQuickPath *path) { follow(m_fillPath, path, &QQuickPath::changed); }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { change(m_color, color); }
    QQuickGradient *fillGradient() const { return m_fillGradient; }
    void setFillGradient(QQuickGradient *gradient) { follow(m_fillGradient, gradient, &QQuickGradient::updated); }
    QQuickPath *overlayPath() const { return m_overlayPath; }
    void setOverlayPath(QQuickPath *path) { follow(m_overlayPath, path, &QQuickPath::changed); }
    QColor overlayColor() const { return m_overlayColor; }
    void setOverlayColor(const QColor &color) { change(m_overlayColor, color); }

signals:
    void drawingChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void redraw();

    template <typename T>
    void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        redraw();
    }

    // Takes `source` and redraws whenever it emits `changed`.
    template <typename T>
    void follow(QPointer<T> &field, T *source, void (T::*changed)())
    {
        if (field == source)
            return;
        if (field)
            disconnect(field, nullptr, this, nullptr);
        field = source;
        if (source)
            connect(source, changed, this, &PathPainter::redraw);
        redraw();
    }

    QPointer<QQuickPath> m_strokePath;
    QPointer<QQuickPath> m_fillPath;
    QPointer<QQuickPath> m_overlayPath;
    QPointer<QQuickGradient> m_fillGradient;
    qreal m_strokeWidth = 2;
    QColor m_color = Qt::black;
    QColor m_overlayColor = Qt::transparent;
};
