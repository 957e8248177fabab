// Set-up of the back office's Qt Quick Tests (till, point of sale, catalog,
// charges): fake plugins, HOME in a temporary folder, the shared client
// pointed at the fake backend, and the backend handed to QML as `OpsBackend`.
//
//   #include "ops_quick_setup.h"
//   ORVANE_QUICK_TEST_MAIN(tst_name, OpsQuickSetup)
//
// The header goes into the test's SOURCES so that its moc is generated.
#pragma once

#include "quick_test_main.h"
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>

#include "backend_for_qml.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"

class OpsQuickSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("HOME", m_home.path().toUtf8());
        installFakePlugins();
        m_backend.start();
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend.baseUrl().toString(), std::nullopt, {}}));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("OpsBackend"), &m_forQml);
    }

private:
    QTemporaryDir m_home;
    FakeBackend m_backend;
    BackendForQml m_forQml{m_backend};
};
