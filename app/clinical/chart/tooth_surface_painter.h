// The five-surface drawing of one tooth: four trapezoids round a centre
// square (the surfaces drawn at the top, left, right, bottom and centre),
// each filled with its state's gradient. It repaints only when one of
// its six inputs changes. MissingToothCrossPainter draws the red cross laid
// over a missing tooth.
#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

#include "tooth_surface_state.h"

class ToothSurfacePainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Odontogram::ToothSurfaceState topSurface READ topSurface WRITE setTopSurface NOTIFY inputsChanged)
    Q_PROPERTY(Odontogram::ToothSurfaceState leftSurface READ leftSurface WRITE setLeftSurface NOTIFY inputsChanged)
    Q_PROPERTY(Odontogram::ToothSurfaceState rightSurface READ rightSurface WRITE setRightSurface NOTIFY inputsChanged)
    Q_PROPERTY(
        Odontogram::ToothSurfaceState bottomSurface READ bottomSurface WRITE setBottomSurface NOTIFY inputsChanged)
    Q_PROPERTY(
        Odontogram::ToothSurfaceState centreSurface READ centreSurface WRITE setCentreSurface NOTIFY inputsChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setSelected NOTIFY inputsChanged)

public:
    explicit ToothSurfacePainter(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    ToothSurfaceState topSurface() const { return m_top; }
    ToothSurfaceState leftSurface() const { return m_left; }
    ToothSurfaceState rightSurface() const { return m_right; }
    ToothSurfaceState bottomSurface() const { return m_bottom; }
    ToothSurfaceState centreSurface() const { return m_centre; }
    bool isSelected() const { return m_selected; }
    void setTopSurface(ToothSurfaceState state) { change(m_top, state); }
    void setLeftSurface(ToothSurfaceState state) { change(m_left, state); }
    void setRightSurface(ToothSurfaceState state) { change(m_right, state); }
    void setBottomSurface(ToothSurfaceState state) { change(m_bottom, state); }
    void setCentreSurface(ToothSurfaceState state) { change(m_centre, state); }
    void setSelected(bool selected) { change(m_selected, selected); }

signals:
    void inputsChanged();

private:
    // Draws the tooth into a square of w × h.
    static void paintSurfaces(QPainter &painter, qreal w, qreal h, ToothSurfaceState top, ToothSurfaceState left,
                              ToothSurfaceState right, ToothSurfaceState bottom, ToothSurfaceState centre,
                              bool selected);

    template <typename T>
    void change(T &field, T value)
    {
        if (field == value)
            return;
        field = value;
        emit inputsChanged();
        update();
    }

    ToothSurfaceState m_top = ToothSurfaceState::Sound;
    ToothSurfaceState m_left = ToothSurfaceState::Sound;
    ToothSurfaceState m_right = ToothSurfaceState::Sound;
    ToothSurfaceState m_bottom = ToothSurfaceState::Sound;
    ToothSurfaceState m_centre = ToothSurfaceState::Sound;
    bool m_selected = false;
};

class MissingToothCrossPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MissingToothCrossPainter(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};
