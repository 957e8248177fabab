// Quick tests of the dental chart: the application module against the fake
// backend, which QML reaches as `backend` to script replies and read what
// was sent.
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "shell/app_scope.h"

// What the QML tests need of the fake backend.
class BackendForQml : public QObject
{
    Q_OBJECT
public:
    explicit BackendForQml(FakeBackend &backend) : m_backend(backend) {}

    Q_INVOKABLE void reply(const QString &method, const QString &path, int status, const QString &body)
    {
        m_backend.on(method.toLatin1(), path, ScriptedReply::json(status, body.toUtf8()));
    }
    Q_INVOKABLE int count(const QString &method, const QString &path) const
    {
        int found = 0;
        for (const auto &request : m_backend.requestsTo(path))
            found += request.method == method.toLatin1();
        return found;
    }
    Q_INVOKABLE QString lastBody(const QString &path) const
    {
        const auto requests = m_backend.requestsTo(path);
        return requests.isEmpty() ? QString() : QString::fromUtf8(requests.last().body);
    }
    Q_INVOKABLE void clear() { m_backend.clearRequests(); }

private:
    FakeBackend &m_backend;
};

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

QUICK_TEST_MAIN_WITH_SETUP(tst_dental_chart, Setup)
#include "chart_test_setup.moc"
