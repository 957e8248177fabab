#include "software_rendering.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <array>

bool isSoftwareRasterizer(QByteArrayView renderer)
{
    // Matched as written: "LLVM" alone is in the strings of hardware
    // drivers that compile their shaders with it.
    static constexpr std::array<QByteArrayView, 5> names = {"llvmpipe", "softpipe", "Software Rasterizer", "SWR",
                                                            "Microsoft Basic Render Driver"};
    for (const QByteArrayView name : names) {
        if (renderer.contains(name))
            return true;
    }
    return false;
}

void unthrottleSoftwareRendering()
{
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return;
    const auto *renderer = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const bool software = renderer && isSoftwareRasterizer(renderer);
    context.doneCurrent();
    if (!software)
        return;
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
}
