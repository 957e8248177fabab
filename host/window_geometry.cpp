#include "window_geometry.h"

#include <cmath>

WindowGeometry initialWindowGeometry(const WorkArea &area)
{
    const int availableWidth = area.right - area.left;
    const int availableHeight = area.bottom - area.top;
    WindowGeometry geometry;
    geometry.width = availableWidth >= 1366 ? 1366 : availableWidth - 40;
    geometry.height = availableHeight >= 768 ? 768 : availableHeight - 60;
    // Integer division truncates toward zero, as the placement rule asks.
    geometry.x = area.left + (availableWidth - geometry.width) / 2;
    geometry.y = area.top + (availableHeight - geometry.height) / 2;
    return geometry;
}

int minimumLogicalExtent(int pixels, double devicePixelRatio)
{
    if (devicePixelRatio <= 0)
        return pixels;
    return static_cast<int>(std::ceil(pixels / devicePixelRatio - 1e-9));
}
