// The stand-in's reply envelope and its lenient reading of request values,
// shared by the files of the demo service.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "fake_backend.h"

namespace demo {
// The refusal of a write that would grow the stand-in's memory past its bounds.
inline const QString fullRefusal = QStringLiteral("The demo service holds as much as it keeps; restart it");

inline ScriptedReply replyWith(int status, const QJsonObject &body)
{
    return ScriptedReply::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// {"status": "success", "data": ..., "message": ...}, as the service answers.
inline ScriptedReply success(const QJsonValue &data, int status = 200, const QString &message = {})
{
    QJsonObject body{{"status", "success"}, {"data", data}};
    if (!message.isEmpty())
        body.insert("message", message);
    return replyWith(status, body);
}

// {"status": "error", "message": ...}: the message is what the screens show.
inline ScriptedReply failure(int status, const QString &message)
{
    return replyWith(status, {{"status", "error"}, {"message", message}});
}

// A number that may come as text.
inline int intOf(const QJsonValue &value)
{
    return value.isString() ? value.toString().toInt() : value.toInt();
}
}
