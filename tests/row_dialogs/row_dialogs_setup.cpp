// Quick tests of the front desk's row dialogs: the application module
// against the fake backend, which QML reaches as `backend` to script replies
// and read what was sent.
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "backend_for_qml.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "core/app_scope.h"

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        installFakePlugins();
        QVERIFY(m_backend.start());
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend.baseUrl().toString(), std::nullopt, {}}));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty("backend", &m_forQml);
    }
    void cleanupTestCase() { AppScope::instance().clear(); }

private:
    FakeBackend m_backend;
    BackendForQml m_forQml{m_backend};
};

QUICK_TEST_MAIN_WITH_SETUP(tst_row_dialogs_quick, Setup)
#include "row_dialogs_setup.moc"
