/*
 * Computes the window's opening rectangle, its growth to a minimum size and that minimum in
 * logical units, keeping no state.
 */
#include "window_geometry.h"

#include <algorithm>

#include <cmath>

WindowGeometry initialWindowGeometry(const WorkArea &area)
{
    const int availableWidth = area.right - area.left;
    const int availableHeight = area.bottom - area.top;
    WindowGeometry geometry;
    // The margin applies only below 1366: an area 1366 wide is filled edge to edge, one 1365 wide
    // gives 1325.
    geometry.width = availableWidth >= 1366 ? 1366 : availableWidth - 40;
    geometry.height = availableHeight >= 768 ? 768 : availableHeight - 60;
    // Integer division truncates toward zero, as the placement rule asks.
    geometry.x = area.left + (availableWidth - geometry.width) / 2;
    geometry.y = area.top + (availableHeight - geometry.height) / 2;
    return geometry;
}

WindowGeometry grownToMinimum(const WindowGeometry &placed, int minWidth, int minHeight, const WorkArea &area)
{
    WindowGeometry geometry = placed;
    geometry.width = std::max(geometry.width, minWidth);
    geometry.height = std::max(geometry.height, minHeight);
    // The outer max wins when the window is wider than the area, so the overflow falls on the
    // right.
    geometry.x = std::max(area.left, std::min(geometry.x, area.right - geometry.width));
    geometry.y = std::max(area.top, std::min(geometry.y, area.bottom - geometry.height));
    return geometry;
}

int minimumLogicalExtent(int pixels, double devicePixelRatio)
{
    if (devicePixelRatio <= 0)
        return pixels;
    // Subtracting 1e-9 stops floating-point noise above a whole number from adding a unit; 1024 at
    // 1.5 gives 683.
    return static_cast<int>(std::ceil(pixels / devicePixelRatio - 1e-9));
}
