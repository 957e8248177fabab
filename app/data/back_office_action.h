// The frame every back-office write runs through (commissions, stores and
// the lab alike): send one request (a POST unless the action names another
// method, with no body, a JSON body or a multipart form), count it only when
// the reply's `status` is "success" (or when the action's own test accepts
// the reply, such as `acceptsAnyNotFailed`), else fail with the
// body's `message` or the action's own text; on success invalidate what the
// action names. The state is done, loading or
// error with the failure's Arabic text; a failure is never raised to the
// caller, which gets false.
//
//   BackOfficeAction action{path, body, QStringLiteral("فشل ..."), [] { reloadLedger(); }};
//   bool ok = co_await actions.run(std::move(action));
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "net/api_error.h"
#include "net/api_request.h"
#include "net/json_read.h"

// Any 2xx reply whose body does not say the call failed.
bool acceptsAnyNotFailed(const ApiResponse &reply);

struct BackOfficeAction {
    QString path;                      // relative to the base URL
    std::optional<Json> body;          // none: the request carries no JSON body
    QString failureText;               // when the reply has no `message`
    std::function<void()> invalidate;  // runs only after a success
    // Whether a 2xx reply counts; none: its `status` must be "success".
    std::function<bool(const ApiResponse &)> accepts = {};
    QByteArray method = "POST";
    std::optional<MultipartForm> form;  // sent instead of a JSON body
};

class BackOfficeActionState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
public:
    using QObject::QObject;

    bool isLoading() const { return m_running > 0; }
    bool hasError() const { return !isLoading() && m_phase == Phase::error; }
    QString errorText() const { return m_errorText; }

    // Loading while the request runs; done or error when it ends. Several
    // actions may run at once: the state is loading until the last one ends
    // and then shows the outcome of the last to finish.
    QCoro::Task<bool> run(BackOfficeAction action);

signals:
    void stateChanged();

private:
    enum class Phase { done, error };
    Phase m_phase = Phase::done;
    int m_running = 0;
    QString m_errorText;
};
