#include "host_window.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include "host_engine.h"
#include "window_geometry.h"

HostWindow::HostWindow(HostEngine &engine) : m_engine(engine)
{
    setTitle(QString::fromUtf8(hostWindowTitle));
    setColor(QColor(0xF8, 0xFA, 0xFC));
    connect(this, &QWindow::screenChanged, this, &HostWindow::applyMinimumSize);
}

HostWindow::~HostWindow()
{
    // The root item belongs to the engine's world: release it while both
    // are alive.
    delete m_root;
}

QQmlEngine *HostWindow::engine() const
{
    return m_engine.engine();
}

namespace {
// The screen's area that windows may take (without panels and docks).
WorkArea workAreaOf(const QScreen &screen)
{
    const QRect available = screen.availableGeometry();
    return {available.left(), available.top(), available.left() + available.width(),
            available.top() + available.height()};
}
}

bool HostWindow::open()
{
    placeOnPrimaryScreen();
    applyMinimumSize();
    // Before the window is shown, so no exposure is handled while it waits.
    QQmlComponent *component = m_engine.compiledRoot();
    if (!component)
        return false;
    show();
    return createContent(*component);
}

void HostWindow::placeOnPrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const WindowGeometry geometry = initialWindowGeometry(workAreaOf(*screen));
    setGeometry(geometry.x, geometry.y, geometry.width, geometry.height);
}

// A window placed smaller than its minimum grows to it, kept on the screen's
// work area (grownToMinimum).
void HostWindow::applyMinimumSize()
{
    setMinimumSize(minimumLogicalSize(screen() ? screen()->devicePixelRatio() : 1.0));
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) {
        resize(size().expandedTo(minimumSize()));
        return;
    }
    const WindowGeometry grown =
        grownToMinimum({x(), y(), width(), height()}, minimumWidth(), minimumHeight(), workAreaOf(*shown));
    setGeometry(grown.x, grown.y, grown.width, grown.height);
}

// The minimum is fixed in physical pixels; the toolkit works in device
// independent units, so it is divided by the screen's pixel ratio.
QSize HostWindow::minimumLogicalSize(qreal devicePixelRatio)
{
    return {minimumLogicalExtent(minimumWidthPixels, devicePixelRatio),
            minimumLogicalExtent(minimumHeightPixels, devicePixelRatio)};
}

// Shown before RootApp is created, and in the window before it completes:
// what RootApp builds at once (the route table, when start-up has already
// finished) sees a shown window and leaves to the next frames what the first
// frame does not draw. The window's exposure is handled only once RootApp is
// in it, so its first frame draws RootApp.
bool HostWindow::createContent(QQmlComponent &component)
{
    QObject *created = component.beginCreate(m_engine.engine()->rootContext());
    auto *item = qobject_cast<QQuickItem *>(created);
    if (item)
        item->setParentItem(contentItem());
    component.completeCreate();
    if (!item) {
        if (component.isError())
            qWarning().noquote() << component.errorString();
        delete created;
        return false;
    }
    m_root = item;
    return true;
}
