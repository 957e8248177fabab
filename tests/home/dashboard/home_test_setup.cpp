// Quick tests of the dentist home: the application module against the fake
// backend, which QML reaches as `backend` to script replies and read what
// was sent, and the recording URL launcher as `launcher`.
#include "quick_test_main.h"
#include <QQmlContext>
#include <QQmlEngine>

#include "backend_for_qml.h"
#include "core/app_scope.h"
#include "fake_plugins.h"
#include "net/api_client.h"

class LauncherForQml : public QObject
{
    Q_OBJECT
public:
    RecordingUrlLauncher *launcher = nullptr;
    Q_INVOKABLE QStringList launched() const
    {
        QStringList urls;
        for (const QUrl &url : launcher->launched)
            urls.append(QString::fromLatin1(url.toEncoded()));
        return urls;
    }
};

class ScopeForQml : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void resetUserData() { AppScope::instance().resetUserData(); }
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        m_launcher.launcher = installFakePlugins().urlLauncher;
        QVERIFY(m_backend.start());
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend.baseUrl().toString(), std::nullopt, {}}));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty("backend", &m_forQml);
        engine->rootContext()->setContextProperty("launcher", &m_launcher);
        engine->rootContext()->setContextProperty("scope", &m_scope);
    }
    void cleanupTestCase() { AppScope::instance().clear(); }

private:
    FakeBackend m_backend;
    BackendForQml m_forQml{m_backend};
    LauncherForQml m_launcher;
    ScopeForQml m_scope;
};

ORVANE_QUICK_TEST_MAIN(tst_dentist_home, Setup)
#include "home_test_setup.moc"
