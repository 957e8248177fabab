// One HTTP exchange over a QNetworkAccessManager: sends a request exactly as
// given (method as text, headers, JSON bytes or a multipart form), enforces
// the optional connect, receive and deadline limits and always the size
// limit, and gives the reply or throws ApiError. A large body is decoded on
// the reply reader's thread. Both the shared client and the bare refresh
// client use it.
#pragma once

#include <QNetworkAccessManager>
#include <QUrl>
#include <optional>

#include <QCoro/QCoroTask>

#include "api_client.h"

struct HttpExchange {
    QUrl url;
    QByteArray method;
    HeaderList headers;
    // Sent when `form` is none and the request has a body.
    std::optional<QByteArray> body;
    std::optional<MultipartForm> form;
    ReplyForm replyForm = ReplyForm::decoded;
    qint64 maxReplyBytes = defaultReplyLimit;
};

// Manual cookies and redirects, HTTP/2 off: the request goes out with
// exactly the headers given (Qt adds only its transport headers).
QCoro::Task<ApiResponse> exchange(QNetworkAccessManager &network, HttpExchange request,
                                  std::optional<ApiTimeouts> limits);
