// The front desk on its UI thread: (1) reading a live-queue reply of 2,000
// rows straight from its text and building the state from it, as
// loadLiveQueue does, which must fit in half a frame (8 ms); printed next to
// its floor, simdjson's own parse of the same text into its tape with no rows
// built, and the tree decode the rows were once read through; the cache
// write that follows an unfiltered load is timed apart (a durable SQLite
// write). (2) refreshFrontDesk (live queue, dashboard, tasks and shift
// together) against the fake backend on loopback, the backend sharing the
// event loop, next to its floor: the bare GET of the same reply through the
// same client. Floors and figures come from the same run, rounds interleaved.
//   bench_front_desk [rounds=50]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <simdjson.h>

#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "net/cache_box_access.h"
#include "net/sync_queue_manager.h"
#include "reception/front_desk_notifier.h"
#include "reception/front_desk_repository.h"
#include "reception/lan_queue_hub.h"
#include "reception/live_queue_reply.h"
#include "core/app_scope.h"
#include "task_outcome.h"

namespace {
QByteArray liveQueueReply(int rows)
{
    Json current = Json::array();
    Json waiting = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json row = {{"appointment_id", 10000 + i}, {"queue_number", i + 1},
                    {"status", i % 10 == 0 ? "with_doctor" : "waiting"}, {"doctor_name", "د. هدى الشامي"},
                    {"time_slot", "10:30"}, {"is_vip", i % 13 == 0}, {"check_in_time", "09:12"},
                    {"patient", {{"id", 50000 + i}, {"full_name", "أحمد علي صالح"}, {"phone", "+967711000111"},
                                 {"gender", "M"}, {"age", 20 + i % 60}, {"allergies", "بنسلين"},
                                 {"national_id", "01-998877"}, {"address", "شارع حدة"}}}};
        (i % 10 == 0 ? current : waiting).push_back(std::move(row));
    }
    const Json body = {{"status", "success"}, {"data", {{"current", current}, {"waiting", waiting}, {"total", rows}}}};
    return QByteArray::fromStdString(body.dump());
}

struct Figures {
    double median, p95, max;
};

Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[std::min(values.size() - 1, size_t(0.95 * double(values.size())))],
            values.back()};
}

double millisecondsOf(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = app.arguments().size() > 1 ? app.arguments()[1].toInt() : 50;
    const QByteArray reply = liveQueueReply(2000);

    // (1) Parse and state build, as loadLiveQueue does it with the reply.
    std::vector<double> build;
    std::vector<double> rows;
    std::vector<double> floor;
    std::vector<double> treeDecode;
    std::vector<double> cacheWrite;
    QTemporaryDir folder;
    BoxStore boxes(folder.path());
    Box &cache = boxes.openBox(QStringLiteral("orvane_cache_box"));
    FrontDeskState state;
    simdjson::dom::parser tapeParser;
    const simdjson::padded_string padded(reply.constData(), size_t(reply.size()));
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto read = readLiveQueueReply(reply);
        rows.push_back(millisecondsOf(clock));
        LiveQueueResult &result = read->result;
        state = copyFrontDeskState(state, {.waiting = std::move(result.waiting),
                                           .inChair = std::move(result.current),
                                           .totalToday = result.total.get<int>()});
        build.push_back(millisecondsOf(clock));

        clock.restart();
        const simdjson::dom::element tape = tapeParser.parse(padded);
        floor.push_back(millisecondsOf(clock));
        if (tape["data"]["current"].get_array().size() != size_t(state.inChair.size()))
            return 1;

        clock.restart();
        const Json body = Json::parse(reply.begin(), reply.end());
        treeDecode.push_back(millisecondsOf(clock));
        clock.restart();
        cache.put(QStringLiteral("live_queue_cache"), body.at("data"));
        cacheWrite.push_back(millisecondsOf(clock));
    }
    const Figures parse = figures(build);
    const Figures write = figures(cacheWrite);
    std::printf("2,000-row live queue (%lld kB of JSON), %d rounds\n", qlonglong(reply.size() / 1024), rounds);
    std::printf("  parse + state build: median %.2f ms, p95 %.2f ms, max %.2f ms (%zu waiting, %zu in a chair)\n",
                parse.median, parse.p95, parse.max, size_t(state.waiting.size()), size_t(state.inChair.size()));
    std::printf("    of which reading the rows from the text: median %.2f ms\n", figures(rows).median);
    std::printf("  floor, simdjson's parse of the text into its tape, no rows: median %.2f ms\n",
                figures(floor).median);
    std::printf("  baseline, the tree decode the rows were once read through: median %.2f ms\n",
                figures(treeDecode).median);
    std::printf("  live_queue_cache write: median %.2f ms, p95 %.2f ms, max %.2f ms\n", write.median, write.p95,
                write.max);

    // (2) refreshFrontDesk against the fake backend.
    FakePlugins plugins = installFakePlugins();
    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", QStringLiteral("/api/queue/live/"), ScriptedReply::json(200, reply));
    backend.on("GET", QStringLiteral("/api/reception/dashboard/"),
               ScriptedReply::json(200, R"({"status":"success","data":{"waiting":1800,"in_chair":200}})"));
    backend.on("GET", QStringLiteral("/api/queue/tasks/"),
               ScriptedReply::json(200, R"({"data":[{"id":1,"amount":5000},{"id":2,"amount":7500}]})"));
    backend.on("GET", QStringLiteral("/api/hospital/cashier/shifts/"),
               ScriptedReply::json(200, R"({"status":"success","data":{"id":3,"cashier_name":"Sara"}})"));
    AppScope &scope = AppScope::instance();
    scope.get<CacheBoxAccess>().setCacheBox(&cache);
    scope.install(std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), {}, {}}));
    Box &queueBox = boxes.openBox(QStringLiteral("sync_queue_box"));
    scope.install(std::make_shared<SyncQueueManager>(apiClientProvider(),
                                                     [&queueBox]() -> QCoro::Task<Box *> { co_return &queueBox; }));
    scope.install(std::make_shared<LanQueueHub>(QueueHubEndpoints{QHostAddress(QHostAddress::LocalHost), 0, 0}));
    auto desk = frontDeskProvider();
    settle(desk->refreshFrontDeskTask());
    auto bareRead = []() -> QCoro::Task<qsizetype> {
        ApiRequest request{.path = QStringLiteral("api/queue/live/"), .replyForm = ReplyForm::text};
        const ApiResponse response = co_await apiClientProvider().send(std::move(request));
        co_return response.text.size();
    };
    std::vector<double> refresh;
    std::vector<double> bare;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        settle(desk->refreshFrontDeskTask());
        refresh.push_back(millisecondsOf(clock));
        clock.restart();
        if (settle(bareRead()).value.value_or(0) != reply.size())
            return 1;
        bare.push_back(millisecondsOf(clock));
    }
    const Figures whole = figures(refresh);
    std::printf("refreshFrontDesk against the fake backend (same event loop), %d rounds\n", rounds);
    std::printf("  median %.2f ms, p95 %.2f ms, max %.2f ms; %zu rows shown\n", whole.median, whole.p95, whole.max,
                size_t(desk->state().waiting.size() + desk->state().inChair.size()));
    std::printf("  floor, the bare GET of the same reply through the same client: median %.2f ms\n",
                figures(bare).median);
    desk.reset();
    scope.clear();
    return 0;
}
