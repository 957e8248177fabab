// What Quick tests need of the fake backend, handed to QML as a context
// property: script a reply, count the requests to a path, read the last body.
#pragma once

#include <QObject>
#include <QString>

#include "fake_backend.h"

class BackendForQml : public QObject
{
    Q_OBJECT
public:
    explicit BackendForQml(FakeBackend &backend) : m_backend(backend) {}

    Q_INVOKABLE void reply(const QString &method, const QString &path, int status, const QString &body, int delayMs = 0)
    {
        m_backend.on(method.toLatin1(), path, ScriptedReply::json(status, body.toUtf8(), delayMs));
    }
    Q_INVOKABLE int count(const QString &method, const QString &path) const
    {
        int found = 0;
        for (const auto &request : m_backend.requestsTo(path))
            found += request.method == method.toLatin1();
        return found;
    }
    // The body of the last request to `path`, or of the last one with
    // `method` when one is named.
    Q_INVOKABLE QString lastBody(const QString &path, const QString &method = QString()) const
    {
        const auto requests = m_backend.requestsTo(path);
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (method.isEmpty() || it->method == method.toLatin1())
                return QString::fromUtf8(it->body);
        return QString();
    }
    Q_INVOKABLE void clear() { m_backend.clearRequests(); }

private:
    FakeBackend &m_backend;
};
