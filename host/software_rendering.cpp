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

bool quickDrawsWithOpenGL()
{
    // The software backend draws with QPainter, yet graphicsApi() reports
    // the hardware interface's default, OpenGL, under it. Until the first
    // window exists sceneGraphBackend() names only a backend set in code:
    // the one a user picks is read from the environment the way Qt Quick
    // reads it when it makes that window.
    QString backend = QQuickWindow::sceneGraphBackend();
    if (backend.isEmpty())
        backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (backend.isEmpty())
        backend = qEnvironmentVariable("QMLSCENE_DEVICE");
    return backend != QLatin1String("software") && QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
}

void unthrottleSoftwareRendering()
{
    if (!quickDrawsWithOpenGL())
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
