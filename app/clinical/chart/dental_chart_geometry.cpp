/*
 * Turns an FDI tooth number and a filter into what the chart draws and what a tap hits. The tens
 * digit picks arch and side, surfaceOnSide turns those into a letter, and surfaceAtPosition first
 * reduces a point to a side and then asks surfaceOnSide, so drawing and tapping share one letter
 * table. rowsFor fills the tooth rows, and the QML class at the end repacks them as a map. Nothing
 * here keeps changing state.
 */
#include "dental_chart_geometry.h"

namespace dentalchart {

bool isUpperArch(int fdi)
{
    // Integer division leaves the quadrant: 36 gives 3, a lower tooth, and 55 gives 5, an upper
    // one.
    const int q = fdi / 10;
    return q == 1 || q == 2 || q == 5 || q == 6;
}

bool isPatientRightSide(int fdi)
{
    const int q = fdi / 10;
    return q == 1 || q == 4 || q == 5 || q == 8;
}

QString surfaceOnSide(int fdi, Side side)
{
    const bool upper = isUpperArch(fdi);
    const bool right = isPatientRightSide(fdi);
    switch (side) {
    case Side::Top:
        return upper ? QStringLiteral("B") : QStringLiteral("L");
    case Side::Bottom:
        return upper ? QStringLiteral("L") : QStringLiteral("B");
    // M always faces the middle of the chart: on 16 it is the right side, on 26 the left.
    case Side::Left:
        return right ? QStringLiteral("D") : QStringLiteral("M");
    case Side::Right:
        return right ? QStringLiteral("M") : QStringLiteral("D");
    case Side::Centre:
        break;
    }
    return QStringLiteral("O");
}

// Straight bands of a quarter of the side; the centre wins on its edges, the
// top and bottom bands take the whole width (so the corners go to them).
QString surfaceAtPosition(int fdi, double x, double y, double size)
{
    // With size 40 the bands end at 10 and 30. On tooth 16, (5, 5) is Top and gives B, while (35,
    // 20) is Right and gives M.
    const double low = 0.25 * size;
    const double high = 0.75 * size;
    if (x >= low && x <= high && y >= low && y <= high)
        return surfaceOnSide(fdi, Side::Centre);
    if (y < low)
        return surfaceOnSide(fdi, Side::Top);
    if (y > high)
        return surfaceOnSide(fdi, Side::Bottom);
    if (x > high)
        return surfaceOnSide(fdi, Side::Right);
    // Only x below `low` with y between the bands is left by now.
    return surfaceOnSide(fdi, Side::Left);
}

bool toothCountsAs(ToothSurfaceState state, ToothSurfaceState o, ToothSurfaceState b, ToothSurfaceState l)
{
    // Two states can hold at once: O sound with B and L filled counts as both.
    return o == state || (b == state && l == state);
}

ChartRows rowsFor(ArchFilterQuadrant filter, bool showDeciduous)
{
    static const QList<int> upperLeft{18, 17, 16, 15, 14, 13, 12, 11};
    static const QList<int> upperRight{21, 22, 23, 24, 25, 26, 27, 28};
    static const QList<int> lowerLeft{48, 47, 46, 45, 44, 43, 42, 41};
    static const QList<int> lowerRight{31, 32, 33, 34, 35, 36, 37, 38};

    using F = ArchFilterQuadrant;
    ChartRows rows;
    rows.upperShown = filter == F::All || filter == F::Maxillary || filter == F::Q1 || filter == F::Q2;
    if (rows.upperShown) {
        // Left and right are the viewer's, so Q1 keeps 18 to 11 and drops 21 to 28.
        if (filter != F::Q2)
            rows.upperLeft = upperLeft;
        if (filter != F::Q1)
            rows.upperRight = upperRight;
    }
    rows.lowerShown = filter == F::All || filter == F::Mandibular || filter == F::Q3 || filter == F::Q4;
    if (rows.lowerShown) {
        if (filter != F::Q3)
            rows.lowerLeft = lowerLeft;
        if (filter != F::Q4)
            rows.lowerRight = lowerRight;
    }
    // Pediatric matches neither permanent arch, so with showDeciduous off it yields no rows.
    rows.deciduousShown = showDeciduous && (filter == F::All || filter == F::Pediatric);
    if (rows.deciduousShown) {
        rows.upperDeciduousLeft = {55, 54, 53, 52, 51};
        rows.upperDeciduousRight = {61, 62, 63, 64, 65};
        rows.lowerDeciduousLeft = {85, 84, 83, 82, 81};
        rows.lowerDeciduousRight = {71, 72, 73, 74, 75};
    }
    return rows;
}

}

namespace {
QVariantList toVariant(const QList<int> &teeth)
{
    QVariantList list;
    for (int fdi : teeth)
        list.append(fdi);
    return list;
}
}

QVariantMap DentalChartGeometry::rowsFor(int filter, bool showDeciduous)
{
    // The cast is unchecked, so QML must pass an ArchFilterQuadrant value.
    const auto rows = dentalchart::rowsFor(static_cast<ArchFilterQuadrant>(filter), showDeciduous);
    return {
        {"upperShown", rows.upperShown},
        {"upperLeft", toVariant(rows.upperLeft)},
        {"upperRight", toVariant(rows.upperRight)},
        {"deciduousShown", rows.deciduousShown},
        {"upperDeciduousLeft", toVariant(rows.upperDeciduousLeft)},
        {"upperDeciduousRight", toVariant(rows.upperDeciduousRight)},
        {"lowerDeciduousLeft", toVariant(rows.lowerDeciduousLeft)},
        {"lowerDeciduousRight", toVariant(rows.lowerDeciduousRight)},
        {"lowerShown", rows.lowerShown},
        {"lowerLeft", toVariant(rows.lowerLeft)},
        {"lowerRight", toVariant(rows.lowerRight)},
    };
}
