/*
 * Sends the application's requests and repairs an expired session once. The verb helpers build an
 * ApiRequest for send(), which runs transmit() and, when that throws, asks refreshOnUnauthorized()
 * for a second reply. A refresh goes out through a separate network manager, and the repetition
 * calls transmit() directly. The CSRF token captured from one reply is shared state that goes into
 * the headers of the next request.
 */
#include "api_client.h"

#include <QDateTime>
#include <algorithm>

#include "build_environment.h"
#include "build_settings.h"
#include "core/app_scope.h"
#include "http_exchange.h"
#include "json_read.h"
#include "request_pipeline.h"
#include "session_store.h"
#include "session_token_holder.h"

namespace {
QUrl urlFor(const QString &baseUrl, const ApiRequest &request)
{
    QString url = baseUrl + request.path;
    if (!request.query.empty()) {
        QByteArray query;
        for (const auto &[key, value] : request.query) {
            if (!query.isEmpty())
                query += '&';
            // Key and value are encoded before they are joined, so an "&" inside a value becomes
            // "%26" and cannot start a new parameter.
            query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        }
        // A path with a query of its own is extended: "list/?a=1" with b = "x y" becomes
        // "list/?a=1&b=x%20y".
        url += (request.path.contains(u'?') ? u'&' : u'?') + QString::fromLatin1(query);
    }
    return QUrl(url);
}

// The access token of a refresh reply: `access` at the top, or under `data`
// when the top has none. As at sign-in, only a text that is not empty is a
// token; anything else means the refresh gave none.
std::optional<QString> accessTokenOf(const Json &body)
{
    const Json *access = firstPresent(body, {"access"});
    const Json *data = firstPresent(body, {"data"});
    // An `access` found at the top decides alone: when it is not a usable text, `data` is not
    // tried.
    if (!access && data)
        access = firstPresent(*data, {"access"});
    if (!access || !access->is_string() || access->get_ref<const std::string &>().empty())
        return std::nullopt;
    return QString::fromStdString(access->get<std::string>());
}
}

ApiClient::ApiClient(ApiClientConfig config) : ApiClient(std::move(config), std::make_unique<QNetworkAccessManager>())
{
}

ApiClient::ApiClient(ApiClientConfig config, std::unique_ptr<QNetworkAccessManager> network)
    : m_config(std::move(config)), m_network(std::move(network))
{
}

QCoro::Task<ApiResponse> ApiClient::get(QString path, QueryParameters query, HeaderList headers)
{
    return send({"GET", std::move(path), std::move(query), {}, std::move(headers)});
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, RequestBody body, HeaderList headers)
{
    return send({"POST", std::move(path), {}, std::move(body), std::move(headers)});
}

QCoro::Task<ApiResponse> ApiClient::put(QString path, RequestBody body, HeaderList headers)
{
    return send({"PUT", std::move(path), {}, std::move(body), std::move(headers)});
}

QCoro::Task<ApiResponse> ApiClient::patch(QString path, RequestBody body, HeaderList headers)
{
    return send({"PATCH", std::move(path), {}, std::move(body), std::move(headers)});
}

QCoro::Task<ApiResponse> ApiClient::send(ApiRequest request)
{
    std::optional<ApiError> failure;
    try {
        // Passed as a copy: transmit() adds its headers to that copy, so the request kept here is
        // still as the caller made it when it is repeated.
        co_return co_await transmit(request);
    } catch (const ApiError &error) {
        failure = error;
    }
    // A coroutine cannot co_await inside a catch handler, so the error is copied out and the
    // refresh runs after the handler has ended.
    if (auto repeated = co_await refreshOnUnauthorized(std::move(request), *failure))
        co_return std::move(*repeated);
    throw *failure;
}

QCoro::Task<ApiResponse> ApiClient::transmit(ApiRequest request)
{
    // Encoded once: the headers are prepared from the same bytes that are sent as the body below.
    const QByteArray bodyText = encodeJsonBody(request);
    prepareRequestHeaders(request, bodyText,
                          {AppScope::instance().get<SessionTokenHolder>().token(), m_config.tenantId, m_csrfToken,
                           QByteArray(buildsettings::signingKey), QDateTime::currentMSecsSinceEpoch()});

    HttpExchange outgoing{urlFor(m_config.baseUrl, request),
                          request.method,
                          {{"Accept", "application/json"}, {"User-Agent", userAgent}},
                          std::nullopt,
                          std::nullopt,
                          request.replyForm,
                          request.maxReplyBytes};
    // Replaces by name, so a request's own Accept or User-Agent wins over the defaults above.
    for (const auto &[name, value] : request.headers)
        setHeader(outgoing.headers, name, value);
    if (auto *form = std::get_if<MultipartForm>(&request.body))
        outgoing.form = *form;
    else if (request.hasBody())
        outgoing.body = bodyText;

    ApiTimeouts limits = m_config.timeouts;
    // A request can only shorten the limit: 10 s stays 10 s, while 120 s is cut to the standard 90
    // s.
    if (request.deadline)
        limits.deadline = std::min(limits.deadline, *request.deadline);
    ApiResponse reply = co_await exchange(*m_network, std::move(outgoing), limits);
    captureCsrfToken(reply, m_csrfToken);
    co_return reply;
}

QCoro::Task<std::optional<ApiResponse>> ApiClient::refreshOnUnauthorized(ApiRequest request, ApiError failure)
{
    // A time-out or broken connection has status 0 and stops here too. The refresh path is
    // excluded so that its own 401 does not start another refresh.
    if (failure.status() != 401 || request.path.contains(u"token/refresh"))
        co_return std::nullopt;
    bool refreshFailed = false;
    try {
        const std::optional<QString> refreshToken = co_await readRefreshToken();
        if (!refreshToken || refreshToken->isEmpty())
            co_return std::nullopt;
        const ApiResponse refreshed = co_await postRefresh(*refreshToken);
        const std::optional<QString> access = refreshed.status == 200 ? accessTokenOf(refreshed.body) : std::nullopt;
        if (!access)
            co_return std::nullopt;
        co_await storeAccessToken(*access);
        setHeader(request.headers, "Authorization", "Bearer " + access->toUtf8());
        // Calls transmit(), not send(): a second 401 then throws into the handler below instead of
        // starting another refresh.
        co_return co_await transmit(std::move(request));
    } catch (...) {
        // Only noted here, because clearSession() has to be awaited outside the handler.
        refreshFailed = true;
    }
    if (refreshFailed) {
        // The caller is told about the first 401 whatever happens here.
        try {
            co_await clearSession();
        } catch (...) {
        }
    }
    co_return std::nullopt;
}

QCoro::Task<ApiResponse> ApiClient::postRefresh(QString refreshToken)
{
    Json body = Json::object();
    body["refresh"] = refreshToken.toStdString();
    // Without a Content-Type Qt would label the JSON as a form.
    HttpExchange refresh{QUrl(m_config.baseUrl + QStringLiteral("api/token/refresh/")),
                         "POST",
                         {{"Content-Type", "application/json"}},
                         compactJson(body),
                         std::nullopt,
                         ReplyForm::decoded};
    co_return co_await exchange(m_bareNetwork, std::move(refresh), m_config.timeouts);
}

std::shared_ptr<ApiClient> createApiClient()
{
    // The empty last member leaves the time-outs at their defaults.
    return std::make_shared<ApiClient>(ApiClientConfig{resolveBaseUrl(), readTenantId(), {}});
}

ApiClient &apiClientProvider()
{
    AppScope &scope = AppScope::instance();
    // Looked up before creating, so a client already installed in the scope is returned, not
    // replaced.
    if (ApiClient *client = scope.find<ApiClient>())
        return *client;
    scope.install(createApiClient());
    return *scope.find<ApiClient>();
}
