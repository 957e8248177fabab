// Times two things of the dental chart and prints them (no pass or fail):
// a recognised tap (after the double-tap wait) until the frame showing the
// repainted tooth, and a full repaint of all 52 teeth at zoom 1.25.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "clinical/tooth_surface_painter.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "shell/app_scope.h"

namespace {
// Every state on some surface, so every kind of paint is in the frame.
QByteArray fixture()
{
    // The six states are dealt out in turn over 12 teeth times 5 letters, which makes 60 entries.
    // Tooth 18 takes the first five states and tooth 17 starts with "missing". Because 5 and 6
    // share no factor, the start shifts on each tooth, so over twelve teeth every letter carries
    // every state twice.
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

// Works on its own copy, so the caller's samples keep their order. It needs at least one value;
// with the 21 samples taken here it picks index 10, the true middle.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from `start()` until the next frame is on screen.
template <typename Start>
double timeToFrame(QQuickView &view, Start start)
{
    // The spy has to exist before `start()` runs, or a frame swapped straight away would be
    // missed. If no frame comes, the wait ends after 2000 ms and that time is recorded as the
    // sample.
    QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
    QElapsedTimer timer;
    timer.start();
    start();
    swapped.wait(2000);
    return timer.nsecsElapsed() / 1e6;
}
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    installFakePlugins();
    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/dental/workspace/1/odontogram/", ScriptedReply::json(200, fixture()));
    backend.on("POST", "/api/dental/workspace/1/odontogram/", ScriptedReply::json(200, R"({"status":"success"})"));
    AppScope::instance().install(
        std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), std::nullopt, {}}));

    QQuickView view;
    // The import path must be known before the source is set, because the inline QML resolves
    // `import app` while it loads.
    view.engine()->addImportPath(QStringLiteral(ORVANE_DATA_DIR));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1500, 1000);
    view.setSource(QUrl(QStringLiteral("data:text/plain,import app; DentalChart { recordId: 1; zoom: 1.25 }")));
    if (!view.rootObject()) {
        for (const auto &error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.show();
    // Leaves time for the scripted chart to be fetched and first painted, so that this work does
    // not fall into the samples.
    QTest::qWait(1000);

    QObject *tile = view.rootObject()->findChild<QObject *>(QStringLiteral("tooth16"));
    std::vector<double> taps;
    for (int i = 0; i < 21; ++i) {
        // Raises the tile's signal directly, so no pointer event and no double-tap wait is part of
        // the time.
        taps.push_back(timeToFrame(view, [&] { QMetaObject::invokeMethod(tile, "surfaceTapped", Q_ARG(QString, "O")); }));
        // The pause lets trailing frames pass before the next sample starts its spy.
        QTest::qWait(30);
    }

    const auto painters = view.rootObject()->findChildren<ToothSurfacePainter *>();
    std::vector<double> repaints;
    for (int i = 0; i < 21; ++i) {
        // `update()` only schedules a paint, so all the calls are gathered into the next frame and
        // one sample covers the whole set.
        repaints.push_back(timeToFrame(view, [&] {
            for (ToothSurfacePainter *painter : painters)
                painter->update();
        }));
        QTest::qWait(30);
    }

    // The count shows how many painters the repaint figure really covers.
    std::printf("teeth painted: %lld\n", static_cast<long long>(painters.size()));
    std::printf("recognised tap to repainted tooth: median %.2f ms (max %.2f ms)\n", median(taps),
                *std::max_element(taps.begin(), taps.end()));
    std::printf("full repaint of all teeth at zoom 1.25: median %.2f ms (max %.2f ms)\n", median(repaints),
                *std::max_element(repaints.begin(), repaints.end()));
    // Empties the scope while the application object and the backend still exist, since both are
    // destroyed when main returns.
    AppScope::instance().clear();
    return 0;
}
