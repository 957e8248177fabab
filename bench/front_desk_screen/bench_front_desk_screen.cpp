// The queue board's frame time under a refresh of a 2,000-row board: the
// state is replaced with (1) one visible row changed and (2) every row
// changed, and the time from the new state to the next frame on screen is
// taken 50 times each, beside the floor: a frame of the same window with an
// unchanged board. Run under Xvfb (a real X window, OpenGL through
// Mesa), the board at 1366 x 768 in Arabic as the program shows it.
//   xvfb-run -a -s "-screen 0 1366x768x24" bench_front_desk_screen [rounds=50]
// Targets: one row under 16 ms, every row under 50 ms (the worst round).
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
#include "fake_plugins.h"
#include "shell/app_fonts.h"

namespace {
LiveQueueEntry benchRow(int i, const QString &timeSlot)
{
    LiveQueueEntry row;
    row.appointmentId = 10000 + i;
    row.queueNumber = i + 1;
    row.queueStatus = i % 10 == 0 ? QStringLiteral("with_doctor") : QStringLiteral("scheduled");
    row.isVip = i % 13 == 0;
    row.doctorName = QStringLiteral("هدى الشامي");
    row.timeSlot = timeSlot;
    row.patientCard.patientId = QString::number(50000 + i);
    row.patientCard.fullName = QStringLiteral("أحمد علي صالح %1").arg(i);
    row.patientCard.phone = QStringLiteral("+967711000111");
    row.patientCard.allergies = i % 4 == 0 ? QStringLiteral("بنسلين") : QString();
    return row;
}

FrontDeskState boardState(int rows, const QString &timeSlot)
{
    FrontDeskState state;
    state.totalToday = rows;
    for (int i = 0; i < rows; ++i)
        (i % 10 == 0 ? state.inChair : state.waiting).append(benchRow(i, timeSlot));
    return state;
}

struct Figures {
    double median, worst;
};

Figures figures(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

// Waits for the next frame the window puts on screen; false after 2 s.
// `prepared` is set to the time of `clock` when the scene was ready to be
// drawn (the model updated, the delegates rebound, the layouts polished).
bool nextFrame(QQuickWindow &window, const QElapsedTimer *clock = nullptr, double *prepared = nullptr)
{
    QEventLoop loop;
    bool swapped = false;
    const auto ready = QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &loop, [&] {
        if (clock && prepared)
            *prepared = clock->nsecsElapsed() / 1e6;
    }, Qt::DirectConnection);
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

struct Round {
    Figures frame;    // the new state until the frame is shown
    Figures prepare;  // the new state until the scene is ready to draw
    Figures update;   // the model's update and the delegates' new values
};

// The time from handing `next(round)` to the desk until that frame is shown.
template <typename Next>
Round measure(BenchDesk &desk, QQuickWindow &window, int rounds, Next next)
{
    std::vector<double> frames;
    std::vector<double> prepares;
    std::vector<double> updates;
    for (int round = 0; round < rounds; ++round) {
        FrontDeskState state = next(round);
        QElapsedTimer clock;
        clock.start();
        desk.setState(std::move(state));
        updates.push_back(clock.nsecsElapsed() / 1e6);
        double prepared = 0;
        if (!nextFrame(window, &clock, &prepared))
            std::fprintf(stderr, "no frame in round %d\n", round);
        frames.push_back(clock.nsecsElapsed() / 1e6);
        prepares.push_back(prepared);
    }
    return {figures(frames), figures(prepares), figures(updates)};
}
}

int main(int argc, char **argv)
{
    // Frames are drawn on this thread, so frameSwapped marks the frame shown.
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    installFakePlugins();
    loadAppFonts(QStringLiteral(ORVANE_DATA_DIR "/fonts"));
    QGuiApplication::setFont(appBaseFont());

    constexpr int rows = 2000;
    BenchDesk desk;
    desk.setState(boardState(rows, QStringLiteral("10:30")));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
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

    // The floor: a frame drawn with no change to the board.
    const FrontDeskState base = desk.state();
    const Round floor = measure(desk, window, rounds, [&](int) { return base; });
    // One visible row (the fourth) changes its status each round.
    const Round one = measure(desk, window, rounds, [&](int round) {
        FrontDeskState state = base;
        state.waiting[2].queueStatus = round % 2 == 0 ? QStringLiteral("waiting") : QStringLiteral("scheduled");
        return state;
    });
    // Every row changes its time each round.
    const Round all = measure(desk, window, rounds, [&](int round) {
        return boardState(rows, round % 2 == 0 ? QStringLiteral("11:45") : QStringLiteral("10:30"));
    });

    std::printf("Queue board, %d rows, %d rounds, frame after the new state (window %dx%d, %s)\n", rows, rounds,
                window.width(), window.height(), qPrintable(QGuiApplication::platformName()));
    const auto line = [](const char *name, const Round &r, const char *target) {
        std::printf("  %-18s frame median %6.2f ms, worst %6.2f ms%s; scene ready median %5.2f ms, worst %5.2f ms;"
                    " model and delegates median %5.2f ms, worst %5.2f ms\n",
                    name, r.frame.median, r.frame.worst, target, r.prepare.median, r.prepare.worst, r.update.median,
                    r.update.worst);
    };
    line("no change (floor):", floor, "");
    line("one row changed:", one, " (target 16)");
    line("every row changed:", all, " (target 50)");
    return 0;
}
