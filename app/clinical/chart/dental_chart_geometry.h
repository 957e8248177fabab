// Where things sit on the dental chart: which arch and side a tooth is on,
// which surface is drawn on which side of its square, which surface a tap
// falls on, which teeth each arch filter shows, and when a tooth as a whole
// counts as being in a state.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include "tooth_surface_state.h"

namespace dentalchart {

// The FDI quadrant: upper are 1, 2 (permanent) and 5, 6 (deciduous).
bool isUpperArch(int fdi);
// The patient's right: 1, 4, 5 and 8. Seen from the front it is the viewer's left.
bool isPatientRightSide(int fdi);

enum class Side { Top, Left, Right, Bottom, Centre };
// The surface letter drawn on `side` of the tooth's square.
QString surfaceOnSide(int fdi, Side side);
// The surface a tap at (x, y) falls on, relative to a square of side `size`.
QString surfaceAtPosition(int fdi, double x, double y, double size);

// A tooth counts as `state` when its O surface is, or both B and L are.
bool toothCountsAs(ToothSurfaceState state, ToothSurfaceState o, ToothSurfaceState b, ToothSurfaceState l);

// The rows of the chart, left to right as drawn.
struct ChartRows {
    bool upperShown = false;
    QList<int> upperLeft, upperRight;
    bool deciduousShown = false;
    QList<int> upperDeciduousLeft, upperDeciduousRight, lowerDeciduousLeft, lowerDeciduousRight;
    bool lowerShown = false;
    QList<int> lowerLeft, lowerRight;
};
ChartRows rowsFor(ArchFilterQuadrant filter, bool showDeciduous);

}

// The same rules for the chart's QML.
class DentalChartGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    Q_INVOKABLE static QString surfaceAtPosition(int fdi, double x, double y, double size)
    {
        return dentalchart::surfaceAtPosition(fdi, x, y, size);
    }
    // { upperShown, upperLeft, upperRight, deciduousShown, upperDeciduousLeft, ... }
    Q_INVOKABLE static QVariantMap rowsFor(int filter, bool showDeciduous);
};
