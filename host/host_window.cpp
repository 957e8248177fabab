#include "host_window.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include "window_geometry.h"

HostWindow::HostWindow(QString dataDir, QStringList arguments)
    : m_dataDir(std::move(dataDir)), m_arguments(std::move(arguments))
{
    setTitle(QString::fromUtf8(hostWindowTitle));
    setColor(QColor(0xF8, 0xFA, 0xFC));
    connect(this, &QWindow::screenChanged, this, &HostWindow::applyMinimumSize);
}

HostWindow::~HostWindow()
{
    // The root item belongs to the engine's world: release it first.
    delete m_root;
    m_engine.reset();
}

bool HostWindow::open()
{
    placeOnPrimaryScreen();
    applyMinimumSize();
    show();
    return createContent();
}

void HostWindow::placeOnPrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const WorkArea area{available.left(), available.top(), available.left() + available.width(),
                        available.top() + available.height()};
    const QSize minimum = minimumLogicalSize(screen->devicePixelRatio());
    const WindowGeometry geometry = initialWindowGeometry(area, minimum.width(), minimum.height());
    setGeometry(geometry.x, geometry.y, geometry.width, geometry.height);
}

void HostWindow::applyMinimumSize()
{
    setMinimumSize(minimumLogicalSize(screen() ? screen()->devicePixelRatio() : 1.0));
}

// The minimum is fixed in physical pixels; the toolkit works in device
// independent units, so it is divided by the screen's pixel ratio.
QSize HostWindow::minimumLogicalSize(qreal devicePixelRatio)
{
    return {minimumLogicalExtent(minimumWidthPixels, devicePixelRatio),
            minimumLogicalExtent(minimumHeightPixels, devicePixelRatio)};
}

bool HostWindow::createContent()
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(m_dataDir);
    // Relative asset paths ("assets/logos/icon.png") resolve inside data/.
    m_engine->setBaseUrl(QUrl::fromLocalFile(QDir(m_dataDir).absolutePath() + QLatin1Char('/')));
    m_engine->setProperty("entryPointArguments", m_arguments);
    connect(m_engine.get(), &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    // The module first (its types and resources), and with it start-up
    // storage: the cache box opens and the secure-storage read begins (on
    // the keychain's own thread). Then RootApp compiles from the module's
    // resources on the engine's loader thread while this thread handles the
    // window's first exposure (the graphics set-up). RootApp still shows the
    // route table only once start-up has finished.
    QQmlComponent module(m_engine.get());
    module.setData("import QtQml\nimport app\nQtObject { Component.onCompleted: StartupStorage.start() }\n", QUrl());
    if (module.isError()) {
        qWarning().noquote() << module.errorString();
        return false;
    }
    delete module.create();
    // The style modules RootApp imports load here, on this thread, before
    // the window's first exposure keeps it busy: a module with a plugin
    // imported from the loader thread waits until this thread is free to set
    // it up. The layout, shape and popup modules are not among them: what
    // imports them is built after the first screen is shown.
    QQmlComponent styles(m_engine.get());
    styles.setData("import QtQuick.Controls\nimport QtQuick.Controls.Material\nimport QtQml\nQtObject {}\n", QUrl());
    if (styles.isError())
        qWarning().noquote() << styles.errorString();
    QQmlComponent component(m_engine.get());
    component.loadUrl(QUrl(QStringLiteral("qrc:/app/shell/RootApp.qml")), QQmlComponent::Asynchronous);
    if (component.isLoading()) {
        QEventLoop compiled;
        connect(&component, &QQmlComponent::statusChanged, &compiled, &QEventLoop::quit);
        compiled.exec();
    }
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    // Closed while it compiled: there is nothing left to show.
    if (!component.isReady() || !isVisible())
        return false;
    // In the window before it completes: what RootApp builds at once (the
    // route table, when start-up has already finished) sees a shown window
    // and leaves to the next frames what the first frame does not draw.
    QObject *created = component.beginCreate(m_engine->rootContext());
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
