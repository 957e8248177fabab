// The queue board's cost under a refresh of an N-row board (2,000, 10,000,
// 50,000): each round hands the desk (1) the same day read again from the
// reply's text, as a refresh with nothing new gives it (the floor), (2) the
// day with one visible row's status changed and (3) the day with every row's
// time changed, each read from its own reply text beforehand, and takes the
// time from the new state to the model and delegates updated and to the next
// frame on screen. The three are interleaved round by round. Run under Xvfb
// (a real X window, OpenGL through Mesa), the board at 1366 x 768 in Arabic
// as the program shows it.
//   xvfb-run -a -s "-screen 0 1366x768x24" bench_front_desk_screen [rows=2000] [rounds=30]
// Targets: an unchanged state under 2 ms and one row under 16 ms of model
// and delegates at 50,000 rows; every row's frame under 50 ms at 2,000.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_desk.h"
#include "bench_figures.h"
#include "fake_plugins.h"
#include "heap_policy.h"
#include "live_queue_day.h"
#include "reception/hub/live_queue_reply.h"
#include "ui/app_fonts.h"

namespace {
// The state a load of `reply` gives the desk.
FrontDeskState stateOf(const QByteArray &reply)
{
    auto read = readLiveQueueReply(reply);
    FrontDeskState state;
    state.totalToday = read->result.total.get<int>();
    state.inChair = std::move(read->result.current);
    state.waiting = std::move(read->result.waiting);
    return state;
}

// Waits for the next frame the window puts on screen; false after 2 s.
// `prepared` is set to the time of `clock` when the scene was ready to be
// drawn (the model updated, the delegates rebound, the layouts polished).
bool nextFrame(QQuickWindow &window, const QElapsedTimer *clock = nullptr, double *prepared = nullptr)
{
    QEventLoop loop;
    bool swapped = false;
    const auto ready = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &loop,
        [&] {
            if (clock && prepared)
                *prepared = clock->nsecsElapsed() / 1e6;
        },
        Qt::DirectConnection);
    const auto shown = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
    QObject::disconnect(ready);
    QObject::disconnect(shown);
    return swapped;
}

struct Samples {
    std::vector<double> frame;    // the new state until the frame is shown
    std::vector<double> prepare;  // the new state until the scene is ready to draw
    std::vector<double> update;   // the model's update and the delegates' new values
};

// Hands `state` to the desk and times it to its frame.
void measure(BenchDesk &desk, QQuickWindow &window, FrontDeskState state, Samples &samples)
{
    QElapsedTimer clock;
    clock.start();
    desk.setShownState(state);
    samples.update.push_back(clock.nsecsElapsed() / 1e6);
    double prepared = 0;
    if (!nextFrame(window, &clock, &prepared))
        std::fprintf(stderr, "no frame\n");
    samples.frame.push_back(clock.nsecsElapsed() / 1e6);
    samples.prepare.push_back(prepared);
}
}

int main(int argc, char **argv)
{
    applyHeapPolicy();
    // Frames are drawn on this thread, so frameSwapped marks the frame shown.
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication app(argc, argv);
    installFakePlugins();
    loadAppFonts(QStringLiteral(ORVANE_DATA_DIR "/fonts"));
    QGuiApplication::setFont(appBaseFont());

    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 30;
    // The fourth waiting row is the first in a chair's neighbour on screen.
    constexpr int changedRow = 3;
    const QByteArray dayReply = liveQueueDayReply(rows);
    BenchDesk desk;
    desk.setShownState(stateOf(dayReply));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
    // Relative asset paths ("assets/logos/icon.png") resolve inside data/.
    engine.setBaseUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_DATA_DIR "/")));
    engine.rootContext()->setContextProperty(QStringLiteral("benchDesk"), &desk);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport app\n"
                      "Item { LayoutMirroring.enabled: AppLocale.isArabic; LayoutMirroring.childrenInherit: true\n"
                      "  FrontDeskView { anchors.fill: parent; desk: benchDesk } }",
                      QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(1366, 768);
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();
    for (int i = 0; i < 5; ++i)
        nextFrame(window);
    // A board bound to nothing would be timed as an empty screen.
    const auto *board = root->findChild<QObject *>(QStringLiteral("queueList"));
    if (!board || board->property("count").toInt() == 0) {
        std::fprintf(stderr, "the board shows no rows: it is not bound to the desk\n");
        return 1;
    }

    Samples floor, one, all, untimed;
    for (int round = 0; round < rounds; ++round) {
        measure(desk, window, stateOf(dayReply), untimed);
        // The same day again, as a refresh with nothing new reads it.
        measure(desk, window, stateOf(dayReply), floor);
        measure(desk, window, stateOf(liveQueueDayReply(rows, "10:30", changedRow)), one);
        measure(desk, window, stateOf(dayReply), untimed);
        measure(desk, window, stateOf(liveQueueDayReply(rows, round % 2 == 0 ? "11:45" : "12:15")), all);
    }

    std::printf("Queue board, %d rows, %d rounds interleaved, new state to frame (window %dx%d, %s)\n", rows, rounds,
                window.width(), window.height(), qPrintable(QGuiApplication::platformName()));
    const auto line = [](const char *name, const Samples &r) {
        const Spread frame = spreadOf(r.frame), prepare = spreadOf(r.prepare), update = spreadOf(r.update);
        std::printf("  %-20s model and delegates min/median/max %7.2f/%7.2f/%7.2f ms; scene ready median %7.2f ms;"
                    " frame min/median/max %7.2f/%7.2f/%7.2f ms\n",
                    name, update.min, update.median, update.max, prepare.median, frame.min, frame.median, frame.max);
    };
    line("unchanged (floor):", floor);
    line("one row changed:", one);
    line("every row changed:", all);
    printFloorLine("Board, model and delegates, every row changed against an unchanged state", "ms", floor.update,
                   all.update);
    printFloorLine("Board, frame, one row changed against an unchanged state", "ms", floor.frame, one.frame);
    return 0;
}
