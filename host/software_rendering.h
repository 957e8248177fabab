// Frame pacing on a software rasterizer. Its swap does not wait for the
// display's refresh, and Qt Quick's render loop paces the animations by the
// refresh it expects until it has seen about twenty frames come too early: in
// those frames each animation moves on by a whole refresh interval while the
// frames come three times as often (a 1.4 s entrance plays its first half in
// a quarter of a second), and the processor draws three frames for each one
// the display shows. A window that asks for no swap interval is driven by the
// render loop's timer from its first frame.
#pragma once

#include <QByteArrayView>

// Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that
// draws on the processor: Mesa's llvmpipe (also under zink and D3D12),
// softpipe and swrast, OpenSWR, and the Windows basic render driver.
bool isSoftwareRasterizer(QByteArrayView renderer);

// Whether Qt Quick's scene graph will draw with OpenGL: not under the
// software backend, whether set in code or by QT_QUICK_BACKEND.
bool quickDrawsWithOpenGL();

// When Qt Quick draws with OpenGL and the context it gets is a software
// rasterizer, makes the default surface format ask for no swap interval.
// Called after the application object and before the first window: the
// check makes one context on an offscreen surface, whose driver load the
// toolkit's own probe of the driver, at the first window, then finds done.
void unthrottleSoftwareRendering();
