// Set-up of the account's Qt Quick Tests (auth, staff, formularies): fake
// plugins, HOME in a temporary folder, the shared client pointed at the fake
// backend, and the backend handed to QML as `AccountTestBackend`.
//
//   #include "account_quick_setup.h"
//   ORVANE_QUICK_TEST_MAIN(tst_name, AccountQuickSetup)
//
// The header goes into the test's SOURCES so that its moc is generated.
#pragma once

#include "quick_test_main.h"
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "ui/file_picker.h"

class TestBackend : public QObject
{
    Q_OBJECT
public:
    FakeBackend backend;

    // Scripts one reply (the body is compact JSON text).
    Q_INVOKABLE void reply(const QString &method, const QString &path, int status, const QString &body, int delayMs = 0)
    {
        backend.on(method.toLatin1(), path, ScriptedReply::json(status, body.toUtf8(), delayMs));
    }
    Q_INVOKABLE int count(const QString &path) const { return int(backend.requestsTo(path).size()); }
    Q_INVOKABLE QString lastBody(const QString &path) const
    {
        const auto sent = backend.requestsTo(path);
        return sent.isEmpty() ? QString() : QString::fromUtf8(sent.constLast().body);
    }
    Q_INVOKABLE void clear() { backend.clearRequests(); }
};

class AccountQuickSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("HOME", m_home.path().toUtf8());
        installFakePlugins();
        m_backend.backend.start();
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend.backend.baseUrl().toString(), std::nullopt, {}}));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("AccountTestBackend"), &m_backend);
    }

private:
    QTemporaryDir m_home;
    TestBackend m_backend;
};
