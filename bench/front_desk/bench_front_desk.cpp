// The front desk on its UI thread, for a day of N rows (2,000, 10,000,
// 50,000): (1) reading a live-queue reply straight from its text and building
// the state from it, as loadLiveQueue does (the state it replaces freed in
// the round when the queue board frees it on the UI thread, a short day),
// beside its floor, simdjson's own parse of the same text into
// its tape with no rows built; per row, so that growth beyond linear shows;
// for a day whose rows each carry their own texts and for one whose rows all
// carry the same (live_queue_day.h). (2) The cache write the program makes,
// the reply's `data` bytes stored by the cache writer's own connection (on its
// thread, not the UI's). (3) refreshFrontDesk (live queue, dashboard, tasks
// and shift together) for the distinct day against the fake backend on
// loopback, the backend sharing the event loop, beside its floor, the bare GET
// of the same reply through the same client, and how long the UI thread stays
// taken once the rows are in (a zero timer's wait). Queued work (the cache
// writes) is drained before every round of either; rounds interleaved; the
// process runs under the program's allocator policy (heap_policy.h).
//   bench_front_desk [rows=2000] [rounds=30]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include <simdjson.h>

#include "bench_figures.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "heap_policy.h"
#include "live_queue_day.h"
#include "net/api_client.h"
#include "net/cache_box_access.h"
#include "net/sync_queue_manager.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "reception/front_desk/front_desk_repository.h"
#include "reception/front_desk/queue_board_model.h"
#include "reception/hub/lan_queue_hub.h"
#include "reception/hub/live_queue_reply.h"
#include "task_outcome.h"

namespace {
double millisecondsOf(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// How long the event loop takes to run a zero timer: what the UI thread
// still has queued.
double zeroTimerWait()
{
    QElapsedTimer clock;
    clock.start();
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    while (!fired)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return millisecondsOf(clock);
}

void printSpread(const char *what, const std::vector<double> &samples, int rows)
{
    const Spread s = spreadOf(samples);
    std::printf("  %-58s min %8.2f  median %8.2f  max %8.2f ms  (median %.2f us/row)\n", what, s.min, s.median, s.max,
                1000.0 * s.median / rows);
}
}

int main(int argc, char **argv)
{
    applyHeapPolicy();
    QCoreApplication app(argc, argv);
    const int rows = app.arguments().size() > 1 ? std::max(1, app.arguments()[1].toInt()) : 2000;
    const int rounds = app.arguments().size() > 2 ? std::max(1, app.arguments()[2].toInt()) : 30;
    const QByteArray reply = distinctLiveQueueDayReply(rows);

    QTemporaryDir folder;
    BoxStore boxes(folder.path());
    Box &cache = boxes.openBox(QStringLiteral("orvane_cache_box"));

    // (1) Parse and state build as loadLiveQueue does it, (2) the cache
    // write, for the distinct day and for the uniform one, rounds of both
    // interleaved.
    struct Day {
        const char *name;
        QByteArray reply;
        std::vector<double> build, floor, write;
    };
    std::array<Day, 2> days{Day{"distinct texts per row", reply, {}, {}, {}},
                            Day{"every row the same texts", liveQueueDayReply(rows), {}, {}, {}}};
    FrontDeskState state;
    simdjson::dom::parser tapeParser;
    const auto writer = cache.openSecondConnection();
    for (int i = 0; i < rounds; ++i) {
        for (Day &day : days) {
            const simdjson::padded_string padded(day.reply.constData(), size_t(day.reply.size()));
            QElapsedTimer clock;
            clock.start();
            const simdjson::dom::element tape = tapeParser.parse(padded);
            day.floor.push_back(millisecondsOf(clock));

            // The day this one replaces: in the program the queue board holds
            // its last reference and frees a long day on a pool thread, not
            // on the UI thread this times, and a short one on the UI thread.
            FrontDeskState replaced = state;
            // The program hands the reader the reply it alone holds.
            QByteArray text(day.reply.constData(), day.reply.size());
            clock.restart();
            auto read = readLiveQueueReply(std::move(text));
            LiveQueueResult &result = read->result;
            state = copyFrontDeskState(state,
                                       {.waiting = std::move(result.waiting),
                                        .inChair = std::move(result.current),
                                        .totalToday = result.total.get<int>()});
            if (replaced.waiting.size() + replaced.inChair.size() <= queueBoardReleasedAsideRows)
                replaced = {};
            day.build.push_back(millisecondsOf(clock));
            replaced = {};
            if (tape["data"]["current"].get_array().size() != size_t(state.inChair.size()))
                return 1;

            clock.restart();
            if (!writer->putJsonTextUnlessCleared(QStringLiteral("live_queue_cache"), read->data, cache.clearCount()))
                return 1;
            day.write.push_back(millisecondsOf(clock));
        }
    }
    // The structural scan, simdjson's SIMD stage, runs the kernel chosen for
    // this processor at run time; the on-demand reading on top of it is
    // compiled for the build's baseline processor.
    std::printf("simdjson scan kernel (chosen at run time): %s; on-demand reading compiled for: %s\n",
                simdjson::get_active_implementation()->name().c_str(),
                SIMDJSON_STRINGIFY(SIMDJSON_BUILTIN_IMPLEMENTATION));
    for (const Day &day : days) {
        std::printf("%d-row live queue, %s (%lld kB of JSON), %d rounds\n", rows, day.name,
                    qlonglong(day.reply.size() / 1024), rounds);
        printSpread("parse + state build (UI thread):", day.build, rows);
        printSpread("floor, simdjson's parse into its tape, no rows:", day.floor, rows);
        printSpread("cache write of the reply's data (writer's thread):", day.write, rows);
    }

    // (3) refreshFrontDesk against the fake backend.
    installFakePlugins();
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
    FrontDeskRepository &repository = frontDeskRepositoryProvider();
    const auto drain = [&repository] {
        repository.waitForCacheWrites();
        QCoreApplication::processEvents();
    };
    settle(desk->refreshFrontDeskTask());
    auto bareRead = []() -> QCoro::Task<qsizetype> {
        // The live queue's own size limit: a long day is over the default one.
        ApiRequest request{.path = QStringLiteral("api/queue/live/"),
                           .replyForm = ReplyForm::text,
                           .maxReplyBytes = liveQueueReplyLimit};
        const ApiResponse response = co_await apiClientProvider().send(std::move(request));
        co_return response.text.size();
    };
    std::vector<double> refresh, bare, afterRows;
    for (int i = 0; i < rounds; ++i) {
        drain();
        QElapsedTimer clock;
        clock.start();
        if (settle(bareRead()).value.value_or(0) != reply.size())
            return 1;
        bare.push_back(millisecondsOf(clock));

        drain();
        clock.restart();
        settle(desk->refreshFrontDeskTask());
        refresh.push_back(millisecondsOf(clock));
        afterRows.push_back(zeroTimerWait());
    }
    std::printf("refreshFrontDesk against the fake backend (same event loop), %d rounds, %zu rows shown\n", rounds,
                size_t(desk->state().waiting.size() + desk->state().inChair.size()));
    printSpread("refreshFrontDesk:", refresh, rows);
    printSpread("floor, the bare GET of the same reply, same client:", bare, rows);
    printSpread("UI thread still taken once the rows are in:", afterRows, rows);
    printFloorLine("live queue parse + state, every row the same texts, against simdjson's parse", "ms", days[1].floor,
                   days[1].build);
    printFloorLine("live queue parse + state, distinct texts per row, against simdjson's parse", "ms", days[0].floor,
                   days[0].build);
    printFloorLine("refreshFrontDesk, distinct texts per row, against the bare GET", "ms", bare, refresh);
    drain();
    desk.reset();
    scope.clear();
    return 0;
}
