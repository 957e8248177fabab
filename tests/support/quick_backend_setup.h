// Set-up of a Quick Test run against the fake backend: the fake plugins,
// the shared client pointed at the backend, the backend handed to QML as
// `backend` to script replies and read what was sent, and the links handed
// to the platform as `links` (`links.launched()`, `links.clear()`).
//
//   #include "quick_backend_setup.h"
//   ORVANE_QUICK_TEST_MAIN(tst_name, QuickBackendSetup)
//
// The header goes into the test's SOURCES so that its moc is generated.
#pragma once

#include "quick_test_main.h"
#include <QQmlContext>
#include <QQmlEngine>

#include "backend_for_qml.h"
#include "core/app_scope.h"
#include "fake_plugins.h"
#include "net/api_client.h"

class LaunchedLinks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QStringList launched() const
    {
        QStringList urls;
        for (const QUrl &url : launcher->launched)
            urls.append(url.toString());
        return urls;
    }
    Q_INVOKABLE void clear() { launcher->launched.clear(); }

    RecordingUrlLauncher *launcher = nullptr;
};

class QuickBackendSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        m_links.launcher = installFakePlugins().urlLauncher;
        QVERIFY(m_backend.start());
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend.baseUrl().toString(), std::nullopt, {}}));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty("backend", &m_forQml);
        engine->rootContext()->setContextProperty("links", &m_links);
    }
    void cleanupTestCase() { AppScope::instance().clear(); }

private:
    FakeBackend m_backend;
    BackendForQml m_forQml{m_backend};
    LaunchedLinks m_links;
};
