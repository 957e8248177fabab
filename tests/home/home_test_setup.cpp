// Quick tests of the dentist home: the application module against the fake
// backend, which QML reaches as `backend` to script replies and read what
// was sent, and the recording URL launcher as `launcher`.
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "shell/app_scope.h"

// Lets QML tests script the backend and inspect its traffic through small QObject wrappers around
// C++ fakes. Setup first installs the fakes, starts the backend and points the API client at it,
// then exposes the wrappers to each QML engine as context properties. The backend is shared by
// those engines, so its recorded requests add up until clear() is called.
class BackendForQml : public QObject
{
    Q_OBJECT
public:
    explicit BackendForQml(FakeBackend &backend) : m_backend(backend) {}

    Q_INVOKABLE void reply(const QString &method, const QString &path, int status, const QString &body,
                           int delayMs = 0)
    {
        m_backend.on(method.toLatin1(), path, ScriptedReply::json(status, body.toUtf8(), delayMs));
    }
    Q_INVOKABLE int count(const QString &method, const QString &path) const
    {
        int found = 0;
        // Each match adds 1: two GETs and one POST to the path give 2 for "GET".
        for (const auto &request : m_backend.requestsTo(path))
            found += request.method == method.toLatin1();
        return found;
    }
    Q_INVOKABLE QString lastBody(const QString &path) const
    {
        // The method is not considered, and an empty result means either no request or an empty
        // body.
        const auto requests = m_backend.requestsTo(path);
        return requests.isEmpty() ? QString() : QString::fromUtf8(requests.last().body);
    }
    Q_INVOKABLE void clear() { m_backend.clearRequests(); }

private:
    FakeBackend &m_backend;
};

class LauncherForQml : public QObject
{
    Q_OBJECT
public:
    // Borrowed, and null until applicationAvailable() sets it, which must come before launched().
    RecordingUrlLauncher *launcher = nullptr;
    Q_INVOKABLE QStringList launched() const
    {
        QStringList urls;
        // URLs are returned percent-encoded, so a space reads as %20 in a test's expected value.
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
        // The base URL is read below, after the server has started.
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
    // Holds a reference to m_backend, which must therefore stay declared first.
    BackendForQml m_forQml{m_backend};
    LauncherForQml m_launcher;
    ScopeForQml m_scope;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_dentist_home, Setup)
#include "home_test_setup.moc"
