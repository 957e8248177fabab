// Where the host window opens and how small it may become. Pure functions of
// the work area, kept free of the toolkit so the rules can be tested alone.
#pragma once

struct WorkArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// 1366 x 768, or the work area less 40 x 60 where it is smaller, centred in
// the work area (halves rounded toward zero). The window's own minimum size
// (set on the window) may make it larger once it is placed. All values are in
// the units of the work area; the toolkit's units are already device
// independent, so no further DPI scaling is applied.
WindowGeometry initialWindowGeometry(const WorkArea &area);

// `placed` grown to at least `minWidth` x `minHeight` and kept on the work
// area: it grows from its origin, then moves back left and up as far as it
// passes the area's right or bottom edge, never beyond its left or top. A
// window grown from the centred place of a small work area (1024 x 640: at
// 20, 30) would otherwise hang off the screen by that much.
WindowGeometry grownToMinimum(const WindowGeometry &placed, int minWidth, int minHeight, const WorkArea &area);

// The smallest size the user may drag the window to, in physical pixels.
inline constexpr int minimumWidthPixels = 1024;
inline constexpr int minimumHeightPixels = 640;

// The minimum in device-independent units for a screen of `devicePixelRatio`,
// rounded up so the physical minimum is never undercut.
int minimumLogicalExtent(int pixels, double devicePixelRatio);
