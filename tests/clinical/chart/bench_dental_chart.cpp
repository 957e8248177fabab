// Times the dental chart and prints it (no pass or fail): a recognised tap
// (after the double-tap wait) until the frame showing the repainted tooth is
// on screen, and a full repaint of all 52 teeth at zoom 1.25, once with looks
// already painted and once at a size whose looks are all new. Each prints the
// time until the frame is on screen next to the frame's own work, and next to
// the floor measured in the same run: one rectangle's colour changed in a
// window of the same size under the same GL.
//
//   bench_dental_chart                         the timings
//   bench_dental_chart --grab chart.png [--english] [--sheet]
//                                              a picture of the chart (with
//                                              the quick-control sheet of 26)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "clinical/chart/tooth_surface_painter.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "ui/locale_notifier.h"

namespace {
// Every state and every mark: 16, 26, 36, 46 and 55 carry a different state
// on each surface (O caries, M filled, D crown, B rct, L implant), so the
// picture shows which surface sits where; the others carry the marks.
QByteArray lookFixture()
{
    Json data = Json::array();
    const auto add = [&](int fdi, const char *letter, const char *state) {
        data.push_back({{"tooth_number_fdi", fdi}, {"surface", letter}, {"clinical_state", state}});
    };
    for (int fdi : {16, 26, 36, 46, 55}) {
        add(fdi, "O", "caries");
        add(fdi, "M", "filled");
        add(fdi, "D", "crown");
        add(fdi, "B", "rct");
        add(fdi, "L", "implant");
    }
    for (const char *letter : {"O", "M", "D", "B", "L"})
        add(18, letter, "missing");
    add(17, "O", "implant");
    add(17, "B", "caries");
    add(15, "B", "crown");
    add(15, "L", "crown");
    add(14, "O", "rct");
    add(47, "O", "missing");
    add(47, "B", "crown");
    add(47, "L", "crown");
    add(85, "O", "rct");
    add(85, "B", "implant");
    add(85, "L", "implant");
    return QByteArray::fromStdString(Json{{"status", "success"}, {"data", data}}.dump());
}

// Every state on some surface, so every kind of paint is in the frame.
QByteArray fixture()
{
    const char *states[] = {"caries", "filled", "crown", "rct", "implant", "missing"};
    const int teeth[] = {18, 17, 16, 26, 36, 46, 55, 65, 75, 85, 11, 21};
    const char *letters[] = {"O", "M", "D", "B", "L"};
    Json data = Json::array();
    int n = 0;
    for (int fdi : teeth)
        for (const char *letter : letters)
            data.push_back({{"tooth_number_fdi", fdi}, {"surface", letter}, {"clinical_state", states[n++ % 6]}});
    return QByteArray::fromStdString(Json{{"status", "success"}, {"data", data}}.dump());
}

// Items of type T under `item`, through the visual tree (the tiles are made by
// repeaters and are not QObject children of the chart).
template <typename T>
void collect(QQuickItem *item, std::vector<T *> &found)
{
    if (auto *match = qobject_cast<T *>(item))
        found.push_back(match);
    for (QQuickItem *child : item->childItems())
        collect(child, found);
}

QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *match = itemNamed(child, name))
            return match;
    return nullptr;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct FrameTimes {
    double untilShown;  // from start() until the frame is on screen
    double frameWork;   // synchronising and rendering that frame
};

template <typename Start>
FrameTimes timeFrame(QQuickView &view, Start start)
{
    QElapsedTimer timer;
    qint64 synchronising = -1, rendered = -1;
    const auto before = QObject::connect(
        &view, &QQuickWindow::beforeSynchronizing, &view,
        [&] {
            if (synchronising < 0)
                synchronising = timer.nsecsElapsed();
        },
        Qt::DirectConnection);
    const auto after = QObject::connect(
        &view, &QQuickWindow::afterRendering, &view,
        [&] {
            if (rendered < 0)
                rendered = timer.nsecsElapsed();
        },
        Qt::DirectConnection);
    QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
    timer.start();
    start();
    swapped.wait(2000);
    const double shown = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(before);
    QObject::disconnect(after);
    return {shown, (rendered - synchronising) / 1e6};
}

// The median time until the frame is on screen.
double report(const char *what, const std::vector<FrameTimes> &times, double floorShown = 0)
{
    std::vector<double> shown, work;
    for (const auto &t : times) {
        shown.push_back(t.untilShown);
        work.push_back(t.frameWork);
    }
    std::printf("%s: on screen after %.2f ms (median; max %.2f), of which the frame's own work %.2f ms "
                "(median; max %.2f)",
                what, median(shown), *std::max_element(shown.begin(), shown.end()), median(work),
                *std::max_element(work.begin(), work.end()));
    if (floorShown > 0)
        std::printf("; %.1f times the floor", median(shown) / floorShown);
    std::printf("\n");
    return median(shown);
}

// One rectangle's colour changed, 21 times, in a window of the chart's size.
std::vector<FrameTimes> floorFrames(QSize size)
{
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { color: \"white\"\n"
                      "    Rectangle { objectName: \"mark\"; width: 48; height: 48; color: \"red\" } }",
                      QUrl());
    view.setContent(QUrl(), &component, component.create());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(size);
    view.show();
    QTest::qWait(500);
    QQuickItem *mark = itemNamed(view.rootObject(), QStringLiteral("mark"));
    std::vector<FrameTimes> frames;
    for (int i = 0; i < 21; ++i) {
        frames.push_back(timeFrame(view, [&] { mark->setProperty("color", i % 2 ? "red" : "blue"); }));
        QTest::qWait(30);
    }
    return frames;
}
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int grabAt = args.indexOf("--grab");
    const QString grabFile = grabAt > 0 && grabAt + 1 < args.size() ? args[grabAt + 1] : QString();
    installFakePlugins();
    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/dental/workspace/1/odontogram/",
               ScriptedReply::json(200, grabFile.isEmpty() ? fixture() : lookFixture()));
    backend.on("POST", "/api/dental/workspace/1/odontogram/", ScriptedReply::json(200, R"({"status":"success"})"));
    AppScope::instance().install(
        std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), std::nullopt, {}}));

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral(ORVANE_DATA_DIR));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1500, 1000);
    if (args.contains("--english"))
        localeProvider().toggleLocale();
    view.setSource(QUrl::fromLocalFile(QStringLiteral(ORVANE_TEST_SOURCE_DIR "/ChartLook.qml")));
    if (!view.rootObject()) {
        for (const auto &error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.rootObject()->setProperty("zoom", grabFile.isEmpty() ? 1.25 : 1.0);
    view.show();
    QTest::qWait(1000);

    if (!grabFile.isEmpty()) {
        if (args.contains("--sheet")) {
            QMetaObject::invokeMethod(view.rootObject(), "openQuickControl", Q_ARG(QVariant, 26));
            QTest::qWait(800);
        }
        return view.grabWindow().save(grabFile) ? 0 : 1;
    }

    QQuickItem *tile = itemNamed(view.rootObject(), QStringLiteral("tooth16"));
    if (!tile)
        return 1;
    std::vector<FrameTimes> taps;
    for (int i = 0; i < 21; ++i) {
        taps.push_back(timeFrame(view, [&] { QMetaObject::invokeMethod(tile, "surfaceTapped", Q_ARG(QString, "O")); }));
        QTest::qWait(30);
    }

    std::vector<ToothSurfacePainter *> painters;
    collect(view.rootObject(), painters);
    std::vector<FrameTimes> repaints;
    for (int i = 0; i < 21; ++i) {
        repaints.push_back(timeFrame(view, [&] {
            for (ToothSurfacePainter *painter : painters)
                painter->update();
        }));
        QTest::qWait(30);
    }

    // A size not painted before: every tooth's look is painted anew.
    std::vector<FrameTimes> fresh;
    for (int i = 1; i <= 21; ++i) {
        fresh.push_back(timeFrame(view, [&] { view.rootObject()->setProperty("zoom", 1.25 - i * 0.001); }));
        QTest::qWait(30);
    }

    // The floor, alone on the screen as the chart was.
    const QSize size = view.size();
    view.hide();
    const std::vector<FrameTimes> floor = floorFrames(size);

    std::printf("teeth painted: %lld\n", static_cast<long long>(painters.size()));
    const double floorShown = report("floor, one rectangle's colour changed in a window of the same size", floor);
    report("recognised tap to repainted tooth", taps, floorShown);
    report("full repaint of all teeth at zoom 1.25", repaints, floorShown);
    report("full repaint at a size not painted before (about 1.25)", fresh, floorShown);
    return 0;
}
