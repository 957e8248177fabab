// One request for the shared client: the method as text, a path relative to
// the base URL (it may carry its own query string), GET parameters, a body
// (nothing, a JSON object or a multipart form) and headers of its own.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "api_error.h"

// Text fields and files of a multipart form, in the order they are sent. The
// form is described, not built: every send (a repetition after a token
// refresh included) builds its parts afresh and reads the files again.
struct MultipartForm {
    struct Field {
        QString name;
        QString value;
    };
    struct File {
        QString name;
        QString filePath;
    };
    std::vector<Field> fields;
    std::vector<File> files;

    void addField(QString name, QString value) { fields.push_back({std::move(name), std::move(value)}); }
    void addFile(QString name, QString filePath) { files.push_back({std::move(name), std::move(filePath)}); }
};

// No body (std::monostate), a JSON value, or a multipart form. A null JSON
// value counts as no body.
using RequestBody = std::variant<std::monostate, Json, MultipartForm>;
// The largest reply body a request takes unless it names its own limit: far
// beyond any record or list the service sends, small enough that a reply
// that never ends cannot take the program's memory. Checked as the bytes
// arrive; past it the request is aborted.
constexpr qint64 defaultReplyLimit = 16 * 1024 * 1024;

// Query parameters in order; each key and value is percent-encoded on its own.
using QueryParameters = std::vector<std::pair<QString, QString>>;

struct ApiRequest {
    QByteArray method = "GET";
    QString path;
    QueryParameters query;
    RequestBody body;
    HeaderList headers;
    ReplyForm replyForm = ReplyForm::decoded;
    qint64 maxReplyBytes = defaultReplyLimit;
    // A deadline shorter than the client's for the whole reply (none: the
    // client's); a longer one is cut to the client's.
    std::optional<std::chrono::milliseconds> deadline;

    bool isMultipart() const { return std::holds_alternative<MultipartForm>(body); }
    bool hasBody() const
    {
        if (const auto *json = std::get_if<Json>(&body))
            return !json->is_null();
        return isMultipart();
    }
};

// Replaces every header of that name (compared without case) by one value.
void setHeader(HeaderList &headers, const QByteArray &name, const QByteArray &value);
// The first value of that header (compared without case), empty when absent.
QByteArray headerValue(const HeaderList &headers, const QByteArray &name);
