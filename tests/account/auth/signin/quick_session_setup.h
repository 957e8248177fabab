// What the Quick Tests of the sign-in screen and the shell stand on: fake
// plugins, HOME in a temporary folder, the fake backend behind the shared
// client, and `backend` in QML to script its replies and read its requests.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <memory>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"

class QmlBackend : public QObject
{
    Q_OBJECT
public:
    FakeBackend server;

    Q_INVOKABLE void on(const QString &method, const QString &path, int status, const QVariantMap &body,
                        int delayMs = 0)
    {
        server.on(method.toLatin1(), path,
                  ScriptedReply::json(status, QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(), delayMs));
    }
    Q_INVOKABLE int count(const QString &path) const { return int(server.requestsTo(path).size()); }
    // The JSON body of the last request to `path`, as an object.
    Q_INVOKABLE QVariantMap lastBody(const QString &path) const
    {
        const QList<RecordedRequest> sent = server.requestsTo(path);
        return sent.isEmpty() ? QVariantMap() : QJsonDocument::fromJson(sent.last().body).object().toVariantMap();
    }
    Q_INVOKABLE void clear() { server.clearRequests(); }
    Q_INVOKABLE QStringList launched() const
    {
        QStringList urls;
        for (const QUrl &url : fakes.urlLauncher->launched)
            urls.append(url.toString());
        return urls;
    }

    FakePlugins fakes;
};

class QuickSessionSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("HOME", m_home.path().toUtf8());
        m_backend = std::make_unique<QmlBackend>();
        m_backend->fakes = installFakePlugins();
        if (!m_backend->server.start())
            qFatal("the fake backend did not start");
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend->server.baseUrl().toString(), std::nullopt, {}}));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("backend"), m_backend.get());
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<QmlBackend> m_backend;
};
