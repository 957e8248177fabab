#include "host_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QUrl>

HostEngine::HostEngine(QString dataDir, QStringList arguments)
    : m_dataDir(std::move(dataDir)), m_arguments(std::move(arguments))
{
}

bool HostEngine::begin()
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(m_dataDir);
    // Relative asset paths ("assets/logos/icon.png") resolve inside data/.
    m_engine->setBaseUrl(QUrl::fromLocalFile(QDir(m_dataDir).absolutePath() + QLatin1Char('/')));
    m_engine->setProperty("entryPointArguments", m_arguments);
    // The brand images are read by their suffix's format (asset_images.h).
    const QString assets = QDir(m_dataDir).filePath(QStringLiteral("assets"));
    m_engine->addImageProvider(QStringLiteral("assets"), new AssetImageProvider(assets));
    m_assetUrls = std::make_unique<AssetUrlInterceptor>(assets);
    m_engine->addUrlInterceptor(m_assetUrls.get());
    QObject::connect(m_engine.get(), &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QQmlComponent module(m_engine.get());
    module.setData("import QtQml\nimport app\nQtObject { Component.onCompleted: StartupStorage.start() }\n", QUrl());
    if (module.isError()) {
        qWarning().noquote() << module.errorString();
        return false;
    }
    delete module.create();
    // The style modules RootApp imports load here, on this thread: a module
    // with a plugin imported from the loader thread waits until this thread
    // is free to set it up, and the window's creation keeps it busy next.
    // The layout, shape and popup modules are not among them: what imports
    // them is built after the first screen is shown.
    QQmlComponent styles(m_engine.get());
    styles.setData("import QtQuick.Controls\nimport QtQuick.Controls.Material\nimport QtQml\nQtObject {}\n", QUrl());
    if (styles.isError())
        qWarning().noquote() << styles.errorString();
    m_root = std::make_unique<QQmlComponent>(m_engine.get());
    m_root->loadUrl(QUrl(QStringLiteral("qrc:/app/shell/RootApp.qml")), QQmlComponent::Asynchronous);
    return true;
}

QQmlComponent *HostEngine::compiledRoot()
{
    if (!m_root)
        return nullptr;
    if (m_root->isLoading()) {
        QEventLoop compiled;
        QObject::connect(m_root.get(), &QQmlComponent::statusChanged, &compiled, &QEventLoop::quit);
        compiled.exec();
    }
    if (!m_root->isReady()) {
        qWarning().noquote() << m_root->errorString();
        return nullptr;
    }
    return m_root.get();
}
