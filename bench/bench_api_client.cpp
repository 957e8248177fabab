// Cost of the request pipeline: signing and header preparation of a 1 KB
// JSON body, one round trip to the fake backend on loopback, and 200
// requests in flight at once (all must succeed; memory must not grow). Each
// is printed next to its floor, measured in the same run: the body's HMAC
// alone, and the same requests sent by a bare QNetworkAccessManager (no
// headers, signature, time-outs or decoding) to the same fake backend. The
// last line is the signing against the bare HMAC, in interleaved batches.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <benchmark/benchmark.h>

#include <QCoro/QCoroNetworkReply>

#include "bench_figures.h"
#include "build_settings.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "heap_policy.h"
#include "net/api_client.h"
#include "net/delete_later.h"
#include "net/json_read.h"
#include "net/request_pipeline.h"
#include "net/session_token_holder.h"
#include "task_outcome.h"

namespace {
// Set by main() before the benchmarks run. The backend is borrowed from main()'s stack, while the
// client is shared with the application scope.
FakeBackend *backend = nullptr;
std::shared_ptr<ApiClient> client;

Json kilobyteBody()
{
    Json body = Json::object();
    body["patient_id"] = 1042;
    // The filler brings the body to about 1 KB: 944 characters, plus roughly 80 for the other
    // fields and the punctuation when written compactly.
    body["notes"] = std::string(944, 'x');
    body["tooth_number_fdi"] = 16;
    body["surface"] = "O";
    body["fee"] = 12500.0;
    return body;
}

// Resident memory of this process in kilobytes, from the VmRSS line of Linux's /proc. 0 when the
// file cannot be opened or has no such line.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Fixed values, so every iteration prepares its headers from the same input.
const RequestCredentials benchCredentials{QStringLiteral("eyJhbGciOiJIUzI1NiJ9.token"), QStringLiteral("clinic-7"),
                                          QStringLiteral("csrf123"), QByteArray(buildsettings::signingKey),
                                          1760000000000};

void signOnce(const ApiRequest &base)
{
    // A fresh copy each time, because preparing works on the request itself and must not start
    // from the previous round's headers. The copy is therefore part of the measured cost.
    ApiRequest request = base;
    const QByteArray bodyText = encodeJsonBody(request);
    prepareRequestHeaders(request, bodyText, benchCredentials);
    // Keeps the compiler from dropping work whose result nobody reads.
    benchmark::DoNotOptimize(request.headers);
}

void signAndPrepareHeaders(benchmark::State &state)
{
    // Built outside the loop, so making the JSON body is not timed; encoding it is, inside
    // signOnce().
    const ApiRequest base{"POST", "api/dental/workspace/", {}, kilobyteBody(), {}};
    for (auto _ : state)
        signOnce(base);
    state.counters["body_bytes"] = static_cast<double>(encodeJsonBody(base).size());
}
BENCHMARK(signAndPrepareHeaders);

// Floor: the signature's HMAC-SHA256 of the encoded body, nothing else.
void signAndPrepareHeaders_floor_hmacOnly(benchmark::State &state)
{
    // Encoding and the key copy happen before the loop, which leaves the hash alone in the timing.
    const QByteArray bodyText = compactJson(kilobyteBody());
    const QByteArray key(buildsettings::signingKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(QMessageAuthenticationCode::hash(bodyText, key, QCryptographicHash::Sha256));
}
BENCHMARK(signAndPrepareHeaders_floor_hmacOnly);

QNetworkRequest bareRequest(const QString &path)
{
    // The path is appended to the base URL as text and may carry its own query, as the GET floor
    // does.
    QNetworkRequest request(QUrl(backend->baseUrl().toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return request;
}

// Points at the manager on main()'s stack, valid only while the benchmarks run.
QNetworkAccessManager *bareNetwork = nullptr;

void roundTrip(benchmark::State &state)
{
    const Json body = kilobyteBody();
    for (auto _ : state) {
        const auto outcome = settle(client->post(QStringLiteral("api/echo/"), body));
        // One failure ends the benchmark with an error, since a request that fails early would
        // otherwise pass for a fast one.
        if (!outcome.value) {
            state.SkipWithError("request failed");
            break;
        }
        // Dropped each round so the fake's record does not grow with the iteration count. The
        // floor clears it too, so both timings carry this cost.
        backend->clearRequests();
    }
}
// Real time, because a round trip is mostly waiting, which CPU time would not show.
BENCHMARK(roundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Floor: the same POST from a bare QNetworkAccessManager.
void roundTrip_floor_bareNetwork(benchmark::State &state)
{
    const QByteArray bodyText = compactJson(kilobyteBody());
    // The coroutine holds references to this function's locals, which is sound because settle() is
    // given the task and used for its outcome before they go out of scope.
    auto post = [&]() -> QCoro::Task<bool> {
        LaterPtr<QNetworkReply> reply(bareNetwork->post(bareRequest(QStringLiteral("api/echo/")), bodyText));
        co_await qCoro(reply.get()).waitForFinished();
        co_return reply->error() == QNetworkReply::NoError;
    };
    for (auto _ : state) {
        const auto outcome = settle(post());
        // Two ways to fail: no value when the task itself did not complete, or false when the
        // reply carries a network error.
        if (!outcome.value || !*outcome.value) {
            state.SkipWithError("request failed");
            break;
        }
        // Deferred deletions are carried out now, so finished replies do not pile up from one
        // iteration to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        backend->clearRequests();
    }
}
BENCHMARK(roundTrip_floor_bareNetwork)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Runs one batch of 200 requests to its end and releases what it left; false,
// with the benchmark stopped, when a request failed.
bool ranWholeBatch(benchmark::State &state, QCoro::Task<int> batch)
{
    const auto outcome = settle(std::move(batch));
    // A batch returns how many requests succeeded, so 199 is as much a failure as a task that
    // ended without a value.
    if (!outcome.value || *outcome.value != 200) {
        state.SkipWithError("a request of the batch failed");
        return false;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    backend->clearRequests();  // the fake's own record of requests is not the client's memory
    return true;
}

void countRequests(benchmark::State &state)
{
    // Google Benchmark divides a rate counter by the elapsed time: 10 batches in 2 s give 2000 / 2
    // = 1000 requests per second.
    state.counters["requests"] =
        benchmark::Counter(200.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void inFlight200(benchmark::State &state)
{
    auto batch = []() -> QCoro::Task<int> {
        std::vector<QCoro::Task<ApiResponse>> running;
        running.reserve(200);
        // QCoro tasks start when created, so all 200 requests are under way before the first is
        // awaited below.
        for (int i = 0; i < 200; ++i)
            running.push_back(client->get(QStringLiteral("api/echo/"), {{"i", QString::number(i)}}));
        int succeeded = 0;
        for (auto &task : running) {
            // A failed request is left out of the count, but the loop goes on to await the rest;
            // ranWholeBatch() then reports the shortfall.
            try {
                co_await std::move(task);
                ++succeeded;
            } catch (const ApiError &) {
            }
        }
        co_return succeeded;
    };
    // The baseline is read after the first batch, so buffers and connections set up once do not
    // count as growth. What remains is what later batches add, and it can be negative if memory is
    // given back.
    long before = 0;
    for (auto _ : state) {
        if (!ranWholeBatch(state, batch()))
            break;
        if (before == 0)
            before = residentKilobytes();
    }
    state.counters["rss_growth_kb"] = static_cast<double>(residentKilobytes() - before);
    countRequests(state);
}
// At least 3 seconds, to fit in several batches; growth cannot show with just one.
BENCHMARK(inFlight200)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Floor: 200 bare GETs in flight at once.
void inFlight200_floor_bareNetwork(benchmark::State &state)
{
    auto batch = []() -> QCoro::Task<int> {
        // The replies stay owned here until the coroutine ends, so none is destroyed while another
        // is awaited.
        std::vector<LaterPtr<QNetworkReply>> running;
        running.reserve(200);
        for (int i = 0; i < 200; ++i)
            running.emplace_back(bareNetwork->get(bareRequest(QStringLiteral("api/echo/?i=%1").arg(i))));
        int succeeded = 0;
        for (auto &reply : running) {
            // Replies that finished while an earlier one was awaited are counted at once, with
            // nothing left to wait for.
            if (!reply->isFinished())
                co_await qCoro(reply.get()).waitForFinished();
            succeeded += reply->error() == QNetworkReply::NoError ? 1 : 0;
        }
        co_return succeeded;
    };
    for (auto _ : state)
        if (!ranWholeBatch(state, batch()))
            break;
    countRequests(state);
}
BENCHMARK(inFlight200_floor_bareNetwork)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
}

int main(int argc, char **argv)
{
    // Applied before the application object and the fake backend make their allocations.
    applyHeapPolicy();
    QCoreApplication app(argc, argv);
    installFakePlugins();
    FakeBackend fake;
    if (!fake.start())
        return 1;
    // Both answers are scripted before any benchmark sends a request to this path.
    fake.on("POST", "/api/echo/", ScriptedReply::json(200, R"({"status":"success"})"));
    fake.on("GET", "/api/echo/", ScriptedReply::json(200, R"({"status":"success"})"));
    backend = &fake;
    client = std::make_shared<ApiClient>(ApiClientConfig{fake.baseUrl().toString(), std::nullopt, {}});
    // The scope shares ownership of the client, and the session token is set up front so the
    // requests run with a session in place.
    AppScope::instance().install(client);
    AppScope::instance().get<SessionTokenHolder>().setToken(QStringLiteral("eyJhbGciOiJIUzI1NiJ9.token"));
    QNetworkAccessManager bare;
    bareNetwork = &bare;

    // Takes the library's own options out of argc and argv before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Signing against the bare HMAC, batch by batch, side by side.
    {
        // The same body on both sides: the floor hashes it already encoded, while signOnce()
        // encodes it on each call.
        const ApiRequest base{"POST", "api/dental/workspace/", {}, kilobyteBody(), {}};
        const QByteArray bodyText = compactJson(kilobyteBody());
        const QByteArray key(buildsettings::signingKey);
        constexpr int batch = 2000;
        std::vector<double> floor, work;
        // Each round times one batch of either kind back to back, so a change in clock speed or
        // machine load falls on both rather than skewing their ratio.
        for (int round = 0; round < 30; ++round) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < batch; ++i)
                benchmark::DoNotOptimize(QMessageAuthenticationCode::hash(bodyText, key, QCryptographicHash::Sha256));
            // Microseconds per call: a batch of 10,000,000 ns is 10,000 us, and over 2000 calls
            // that makes 5 us.
            floor.push_back(double(clock.nsecsElapsed()) / 1e3 / batch);
            clock.restart();
            for (int i = 0; i < batch; ++i)
                signOnce(base);
            work.push_back(double(clock.nsecsElapsed()) / 1e3 / batch);
        }
        printFloorLine("Signing and headers against the bare HMAC of the body", "us", floor, work);
    }
    // Cleared while the application, the backend and the bare manager still exist: the scope lets
    // go first, then this reference to the client, so neither is left to static destruction after
    // main().
    bareNetwork = nullptr;
    AppScope::instance().clear();
    client.reset();
    return 0;
}
