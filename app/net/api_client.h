// The one shared HTTP client of the application. Every request passes the
// pipeline in this order: prepareRequestHeaders (content type, bearer token,
// tenant, CSRF header and cookie, signature), the network, captureCsrfToken
// on a reply of 200-299, and refreshOnUnauthorized on a failure. A status
// outside 200-299, a broken connection or a time-out is thrown as ApiError
// through the awaiting coroutine.
//
//   ApiResponse reply = co_await apiClientProvider().get("api/profile/");
#pragma once

#include <QNetworkAccessManager>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "api_request.h"

// The connect limit runs from the moment the socket starts connecting until
// the connection is up (a queued request is not connecting); an upload has no
// limit; the receive limit is the longest silence once the upload is done,
// and the deadline the longest the whole reply may take from then on, so
// that a reply dripping a byte at a time cannot keep its caller waiting for
// good. 90 s carries a reply of several megabytes over a slow clinic line.
struct ApiTimeouts {
    std::chrono::milliseconds connect{15000};
    std::chrono::milliseconds receive{25000};
    std::chrono::milliseconds deadline{90000};
};

struct ApiClientConfig {
    QString baseUrl;  // ends in "/"
    std::optional<QString> tenantId;
    ApiTimeouts timeouts;
};

class ApiClient
{
public:
    static constexpr const char *userAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Orvane360/1.0";

    explicit ApiClient(ApiClientConfig config);
    // Sends through `network` instead of a manager of its own (benchmarks answer from memory); refresh keeps its own.
    ApiClient(ApiClientConfig config, std::unique_ptr<QNetworkAccessManager> network);

    QCoro::Task<ApiResponse> send(ApiRequest request);
    QCoro::Task<ApiResponse> get(QString path, QueryParameters query = {}, HeaderList headers = {});
    QCoro::Task<ApiResponse> post(QString path, RequestBody body = {}, HeaderList headers = {});
    QCoro::Task<ApiResponse> put(QString path, RequestBody body = {}, HeaderList headers = {});
    QCoro::Task<ApiResponse> patch(QString path, RequestBody body = {}, HeaderList headers = {});

    QString baseUrl() const { return m_config.baseUrl; }
    const ApiTimeouts &timeouts() const { return m_config.timeouts; }
    // The CSRF token captured last (none before the service sent one). It
    // outlives clearSession and sign-out.
    const std::optional<QString> &csrfToken() const { return m_csrfToken; }

private:
    // One pass through prepareRequestHeaders, the network and captureCsrfToken.
    QCoro::Task<ApiResponse> transmit(ApiRequest request);
    // Resolves a 401 with the reply of a repetition after a token refresh, or
    // gives none: the caller then passes the first failure on.
    QCoro::Task<std::optional<ApiResponse>> refreshOnUnauthorized(ApiRequest request, ApiError failure);
    // POST api/token/refresh/ through the bare client: no default headers,
    // no interceptors, but the shared client's time-outs and reply limit, so
    // that a refresh that never answers cannot hold its caller for good.
    QCoro::Task<ApiResponse> postRefresh(QString refreshToken);

    ApiClientConfig m_config;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkAccessManager m_bareNetwork;
    std::optional<QString> m_csrfToken;
};

// A new client on the build's base URL with the standard limits.
std::shared_ptr<ApiClient> createApiClient();
// The shared client of the root scope, created by createApiClient on first
// read and kept for the process (tests install their own first).
ApiClient &apiClientProvider();
