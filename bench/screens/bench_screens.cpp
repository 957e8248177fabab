// The catalogs, the English cockpit, the dentist directory and the advanced
// suite opened against the stand-in service (its fixtures, on its own thread
// of this process, on loopback), each open in a fresh process so that it pays what a user's
// first open pays: compiling and building the screen, its requests and
// drawing their data. Each is opened two ways: through the program's root,
// router and shell (RootApp in a window, start-up and the splash run, the
// dentist's home shown, then the screen's route opened as the sidebar opens
// it), and alone in a window (the screen built outside the router and shell).
// A screen's data is on screen when a frame shows a text
// that only the service's reply holds. The floor is the same open, in a fresh
// process laid out the same, with the replies in hand: the program's client
// sends through a network manager that serves the screen's replies, fetched
// from the stand-in before the open, from memory, so the screen is built and
// drawn as for a user with no socket and no service behind it. Their ratio is
// what the data path costs. Beside it stays the screen's requests sent
// together through the client straight after the open, without a screen.
// Screens, ways, the open and its floor, and rounds alternate.
//   xvfb-run -a -s "-screen 0 1366x768x24" bench_screens [rounds=10]
// Target: the data on screen within 300 ms of the last reply.
// One open alone: bench_screens --one <catalogs|cockpit-en|directory|suite> [--alone]
// [--held <path,...>] (--held: the floor, those GETs' replies in hand);
// BENCH_SCREENS_DETAIL=1 adds when the screen was built, the requests went
// out and came back and the first frame was drawn; BENCH_SCREENS_PROBE="<QML>"
// opens that QML instead of the screen (to time one part of it; it must show
// the screen's text).
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "bench_figures.h"
#include "core/app_scope.h"
#include "demo_service.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "heap_policy.h"
#include "held_network.h"
#include "net/api_client.h"
#include "net/request_pipeline.h"
#include "shell/router/app_router.h"
#include "ui/app_fonts.h"
#include "ui/locale_notifier.h"

namespace {
const QByteArray signingKey = "bench-signing-key";

struct Screen {
    const char *name;
    const char *qml;       // the screen as its route builds it
    const char *location;  // its route
    bool english;
    QStringList needles;  // a text only the service's reply holds
};

const std::vector<Screen> &screens()
{
    static const std::vector<Screen> list{
        {"catalogs",
         "FormulariesCatalogScreen {}",
         "/catalogs",
         false,
         {QStringLiteral("Amoxicillin 500 mg"), QStringLiteral("أموكسيسيلين 500 ملغ")}},
        {"cockpit-en",
         "ClinicalCockpitScreen { recordId: 1; patientId: 1 }",
         "/cockpit?record_pk=1&patient_pk=1",
         true,
         {QStringLiteral("سلوى الحكيمي")}},
        {"directory", "DentistDirectoryScreen {}", "/directory", false, {QStringLiteral("ريم الأهدل")}},
        {"suite",
         "AdvancedSuiteScreen { recordId: 1; patientId: 1 }",
         "/advanced-suite?record_pk=1&patient_pk=1",
         false,
         {QStringLiteral("Comprehensive")}},
    };
    return list;
}

bool showsNeedle(QQuickItem *item, const QStringList &needles)
{
    if (!item->isVisible())
        return false;
    const QVariant text = item->property("text");
    if (text.isValid())
        for (const QString &needle : needles)
            if (text.toString().contains(needle))
                return true;
    for (QQuickItem *child : item->childItems())
        if (showsNeedle(child, needles))
            return true;
    return false;
}

// A bearer token of the stand-in's dentist, signed in as the program does.
QByteArray signIn(DemoService &service)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QByteArray body =
        QJsonDocument(QJsonObject{{"username", "dentist"}, {"password", "demo1234"}}).toJson(QJsonDocument::Compact);
    RecordedRequest request{"POST", "/api/token/", {}, {{"Content-Type", "application/json"}}, body};
    request.headers.append({"X-Timestamp", QByteArray::number(now)});
    request.headers.append({"X-Request-Signature", requestSignature(signingKey, now, body)});
    const QJsonObject session = QJsonDocument::fromJson(service.answer(request).body).object();
    return session.value("data").toObject().value("access").toString().toUtf8();
}

// The stand-in's reply to `request` as the dentist signed in with `token`.
ScriptedReply answerSignedIn(DemoService &service, const QByteArray &token, const RecordedRequest &request)
{
    RecordedRequest signedIn = request;
    signedIn.headers.removeIf(
        [](const auto &header) { return header.first.compare("Authorization", Qt::CaseInsensitive) == 0; });
    signedIn.headers.append({"Authorization", "Bearer " + token});
    return service.answer(signedIn);
}

// The GET of `path` ("a/b/?x=1") as the client sends it.
RecordedRequest getOf(const QString &path)
{
    const qsizetype mark = path.indexOf(u'?');
    return {"GET", u'/' + path.left(mark), mark < 0 ? QByteArray() : path.mid(mark + 1).toUtf8(), {}, {}};
}

// One GET of `path` ("a/b/?x=1&y=2") through the program's client.
QCoro::Task<void> getOne(QString path, int *left)
{
    QueryParameters query;
    const qsizetype mark = path.indexOf(u'?');
    if (mark >= 0) {
        for (const QString &pair : path.mid(mark + 1).split(u'&', Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(u'=');
            query.emplace_back(QUrl::fromPercentEncoding(pair.left(equals).toLatin1()),
                               equals < 0 ? QString() : QUrl::fromPercentEncoding(pair.mid(equals + 1).toLatin1()));
        }
        path.truncate(mark);
    }
    try {
        co_await apiClientProvider().get(path, std::move(query));
    } catch (...) {
        // A refused request still counts as answered for the floor.
    }
    --*left;
}

// Runs the event loop, drawing, until `done` or `timeoutMs`; false on the timeout.
template <typename Done>
bool drawUntil(QQuickWindow &window, Done done, int timeoutMs)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > timeoutMs)
            return false;
        window.update();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QStringLiteral("?");
}

// One open of `screen`, through the root, router and shell (`routed`) or
// alone. Against the stand-in it prints "work bareRequests afterReply paths"
// in ms; with `held` GETs ("a/b/?x=1") it is the floor: the program's client
// answered from memory, those replies fetched before the open, and it prints
// "work unheld", unheld counting the screen's requests that found no reply
// in hand.
int openOnce(const Screen &screen, bool routed, const std::optional<QStringList> &held)
{
    const FakePlugins fakes = installFakePlugins();
    // Routed, start-up finds a stored session and restores it from the
    // service, as on a signed-in user's next start.
    if (routed)
        fakes.secureStorage->values.insert(QStringLiteral("orvane_access_token"), QStringLiteral("stored"));
    loadAppFonts(QStringLiteral(ORVANE_DATA_DIR "/fonts"));
    QGuiApplication::setFont(appBaseFont());

    // The service answers on its own thread, as the stand-in does in its own
    // process: a reply is not held back while the screen is being built.
    QElapsedTimer clock;
    clock.start();
    std::mutex lock;
    QStringList paths;
    double lastReply = 0, firstRequest = -1;
    bool recordPaths = false;
    QObject serviceContext;
    QThread serviceThread;
    serviceContext.moveToThread(&serviceThread);
    serviceThread.start();
    std::unique_ptr<DemoService> service;
    std::unique_ptr<FakeBackend> backend;
    QUrl baseUrl;
    HeldNetwork *heldNetwork = nullptr;
    if (held) {
        // The floor: no socket and no service behind the client. What the
        // screen asks for is fetched now; start-up's and the home's requests
        // are answered as they are sent, before the open is timed.
        auto heldService = std::make_shared<DemoService>(QStringLiteral(ORVANE_DEMO_FIXTURES), signingKey);
        const QByteArray token = signIn(*heldService);
        auto network = std::make_unique<HeldNetwork>([heldService, token](const RecordedRequest &request) {
            return answerSignedIn(*heldService, token, request);
        });
        for (const QString &path : *held)
            network->hold(getOf(path));
        heldNetwork = network.get();
        AppScope::instance().install(std::make_shared<ApiClient>(
            ApiClientConfig{QStringLiteral("http://stand-in.invalid/"), std::nullopt, {}}, std::move(network)));
    }
    QMetaObject::invokeMethod(
        &serviceContext,
        [&] {
            if (held)
                return;
            service = std::make_unique<DemoService>(QStringLiteral(ORVANE_DEMO_FIXTURES), signingKey);
            const QByteArray token = signIn(*service);
            backend = std::make_unique<FakeBackend>();
            backend->setRecording(false);
            backend->handleOthers([&, token](const RecordedRequest &request) {
                const ScriptedReply reply = answerSignedIn(*service, token, request);
                const std::lock_guard guard(lock);
                if (recordPaths) {
                    if (firstRequest < 0)
                        firstRequest = clock.nsecsElapsed() / 1e6;
                    QString path = request.path.mid(1);
                    if (!request.rawQuery.isEmpty())
                        path += u'?' + QString::fromLatin1(request.rawQuery);
                    paths.append(path);
                    lastReply = clock.nsecsElapsed() / 1e6;
                }
                return reply;
            });
            if (backend->start())
                baseUrl = backend->baseUrl();
        },
        Qt::BlockingQueuedConnection);
    const auto stopService = qScopeGuard([&] {
        QMetaObject::invokeMethod(
            &serviceContext,
            [&] {
                backend.reset();
                service.reset();
            },
            Qt::BlockingQueuedConnection);
        serviceThread.quit();
        serviceThread.wait();
    });
    if (!held) {
        if (baseUrl.isEmpty())
            return 1;
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{baseUrl.toString(), std::nullopt, {}}));
    }
    if (screen.english && !routed)
        AppScope::instance().get<LocaleNotifier>().toggleLocale();

    // A warm connection, as a signed-in user's client has.
    {
        int left = 1;
        getOne(QStringLiteral("api/profile/"), &left);
        while (left > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    QQuickWindow window;
    window.resize(1366, 768);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
    engine.setBaseUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_DATA_DIR "/")));
    std::unique_ptr<QQuickItem> appRoot;
    AppRouter *router = nullptr;
    if (routed) {
        // The program's root in the window: start-up, the splash and its
        // delays, then the dentist's home, whose requests are let finish.
        QQmlComponent rootApp(&engine);
        rootApp.setData("import app\nRootApp {}\n", QUrl());
        appRoot.reset(qobject_cast<QQuickItem *>(rootApp.create()));
        if (!appRoot) {
            std::fprintf(stderr, "%s\n", qPrintable(rootApp.errorString()));
            return 1;
        }
        appRoot->setParentItem(window.contentItem());
        window.show();
        router = engine.singletonInstance<AppRouter *>(qmlTypeId("app", 1, 0, "AppRouter"));
        if (!router
            || !drawUntil(
                window, [&] { return router->routeName() == u"home"; }, 15000)) {
            std::fprintf(stderr, "%s: the home screen never opened\n", screen.name);
            return 1;
        }
        if (screen.english)
            if (auto *locale = engine.singletonInstance<LocaleNotifier *>(qmlTypeId("app.ui", 1, 0, "AppLocale")))
                locale->toggleLocale();
        QElapsedTimer settle;
        settle.start();
        drawUntil(
            window, [&] { return settle.elapsed() > 1500; }, 3000);
    } else {
        window.show();
        // The user reaches these screens from the home screen: the window has
        // drawn frames in the app's font, and the shared controls are compiled.
        QQmlComponent warm(&engine);
        warm.setData("import QtQuick\nimport QtQuick.Controls\nimport app\n"
                     "Column { AppBar { titleItem: BrandedTitle { title: \"الرئيسية Home\" } }\n"
                     "  AppCard { AppText { text: \"لوحة التحكم Dashboard 123\" } }\n"
                     "  Button { text: \"تحديث Refresh\" } LoadingIndicator { width: 40; height: 40 } }",
                     QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(warm.create()));
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(warm.errorString()));
            return 1;
        }
        item->setParentItem(window.contentItem());
        for (int i = 0; i < 3; ++i) {
            QEventLoop loop;
            QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
            window.update();
            loop.exec();
        }
    }

    double shown = -1, firstFrame = -1;
    {
        const std::lock_guard guard(lock);
        recordPaths = true;
    }
    const double start = clock.nsecsElapsed() / 1e6;
    const int unheldBefore = heldNetwork ? heldNetwork->unheld() : 0;
    std::unique_ptr<QQuickItem> root;
    // Routed, the needle is looked for in the whole window: the home screen
    // the route replaces is hidden at once.
    const auto searched = [&]() -> QQuickItem * { return routed ? window.contentItem() : root.get(); };
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        if (firstFrame < 0 && (root || routed))
            firstFrame = clock.nsecsElapsed() / 1e6;
        if (shown < 0 && searched() && showsNeedle(searched(), screen.needles))
            shown = clock.nsecsElapsed() / 1e6;
    });
    QQmlComponent component(&engine);
    if (routed) {
        // As the sidebar's entry opens it.
        router->go(QString::fromLatin1(screen.location));
    } else {
        const QByteArray probe = qgetenv("BENCH_SCREENS_PROBE");
        component.setData(
            QByteArray("import QtQuick\nimport app\n") + (probe.isEmpty() ? QByteArray(screen.qml) : probe), QUrl());
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        root->setParentItem(window.contentItem());
        root->setSize(window.size());
    }
    const double built = clock.nsecsElapsed() / 1e6 - start;
    if (!drawUntil(
            window, [&] { return shown >= 0; }, 10000)) {
        std::fprintf(stderr, "%s: its data never showed\n", screen.name);
        return 1;
    }
    if (heldNetwork) {
        std::printf("%.3f %d\n", shown - start, heldNetwork->unheld() - unheldBefore);
    } else {
        double afterReply = 0;
        QStringList screenPaths;
        {
            const std::lock_guard guard(lock);
            recordPaths = false;
            afterReply = shown - lastReply;
            screenPaths = paths;
        }

        // The bare requests: the same requests sent together through the same client.
        int left = int(screenPaths.size());
        const double bareStart = clock.nsecsElapsed() / 1e6;
        for (const QString &path : screenPaths)
            getOne(path, &left);
        while (left > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double bare = clock.nsecsElapsed() / 1e6 - bareStart;
        std::printf("%.3f %.3f %.3f %s\n", shown - start, bare, afterReply, qPrintable(screenPaths.join(u',')));
    }
    if (qEnvironmentVariableIsSet("BENCH_SCREENS_DETAIL")) {
        const QString requests = heldNetwork ? QStringLiteral("replies in hand")
                                             : QStringLiteral("first request %1, last reply %2")
                                                   .arg(firstRequest - start, 0, 'f', 1)
                                                   .arg(lastReply - start, 0, 'f', 1);
        std::fprintf(stderr, "%s: built %.1f, %s, first frame %.1f, data %.1f ms\n", screen.name, built,
                     qPrintable(requests), firstFrame - start, shown - start);
    }
    root.reset();
    appRoot.reset();
    AppScope::instance().clear();
    return 0;
}
}

int main(int argc, char **argv)
{
    applyHeapPolicy();
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    if (argc > 2 && qstrcmp(argv[1], "--one") == 0) {
        QGuiApplication app(argc, argv);
        const QStringList arguments = QCoreApplication::arguments();
        const bool alone = arguments.contains(QStringLiteral("--alone"));
        std::optional<QStringList> held;
        if (const qsizetype at = arguments.indexOf(QStringLiteral("--held")); at >= 0)
            held = at + 1 < arguments.size() ? arguments[at + 1].split(u',', Qt::SkipEmptyParts) : QStringList();
        for (const Screen &screen : screens())
            if (qstrcmp(screen.name, argv[2]) == 0)
                return openOnce(screen, !alone, held);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    struct Samples {
        std::vector<double> work, held, bare, afterReply;
        QString paths;
        int unheld = 0;
    };
    // By way of opening ("routed", "alone"), then by screen.
    std::map<std::string, std::map<std::string, Samples>> samples;
    std::map<std::string, std::vector<double>> allWork, allHeld, allBare;
    const char *ways[] = {"routed", "alone"};
    // One open in a fresh process: its printed fields, none when it failed.
    const auto openInChild = [](const Screen &screen, const char *way,
                                const std::optional<QString> &held) -> std::optional<QList<QByteArray>> {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--one"), QString::fromLatin1(screen.name)};
        if (qstrcmp(way, "alone") == 0)
            arguments.append(QStringLiteral("--alone"));
        if (held)
            arguments << QStringLiteral("--held") << *held;
        // Start-up opens its cache box in the Documents folder of a HOME of
        // its own.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
            environment.remove(QString::fromLatin1(name));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(40000) || child.exitCode() != 0) {
            std::fprintf(stderr, "%s (%s%s): the open failed\n", screen.name, way, held ? ", replies in hand" : "");
            return std::nullopt;
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() < (held ? 2 : 3))
            return std::nullopt;
        return fields;
    };
    for (int round = 0; round < rounds; ++round) {
        for (const Screen &screen : screens()) {
            for (const char *way : ways) {
                Samples &s = samples[way][screen.name];
                const auto openAgainstService = [&] {
                    const auto fields = openInChild(screen, way, std::nullopt);
                    if (!fields)
                        return false;
                    s.work.push_back(fields->at(0).toDouble());
                    s.bare.push_back(fields->at(1).toDouble());
                    s.afterReply.push_back(fields->at(2).toDouble());
                    s.paths = fields->size() > 3 ? QString::fromUtf8(fields->at(3)) : QString();
                    return true;
                };
                // The floor holds the requests the last open against the
                // service made.
                const auto openWithRepliesInHand = [&] {
                    const auto fields = openInChild(screen, way, s.paths);
                    if (!fields)
                        return false;
                    s.held.push_back(fields->at(0).toDouble());
                    s.unheld = std::max(s.unheld, fields->at(1).toInt());
                    return true;
                };
                // The first round learns the requests; later ones alternate
                // which of the two opens runs first.
                const bool ok = round % 2 == 0 ? openAgainstService() && openWithRepliesInHand()
                                               : openWithRepliesInHand() && openAgainstService();
                if (!ok)
                    return 1;
                allWork[way].push_back(s.work.back());
                allHeld[way].push_back(s.held.back());
                allBare[way].push_back(s.bare.back());
            }
        }
    }
    std::printf("Screens opened against the stand-in, and with their replies in hand, %d fresh processes each,"
                " open to data on screen (load %s)\n",
                rounds, qPrintable(loadAverage()));
    for (const char *way : ways) {
        std::printf(qstrcmp(way, "routed") == 0 ? "Through the root, router and shell, from the dentist's home:\n"
                                                : "Alone in a window, outside the router and shell:\n");
        for (const Screen &screen : screens()) {
            const Samples &s = samples[way][screen.name];
            const Spread work = spreadOf(s.work), held = spreadOf(s.held), ratio = spreadOf(ratiosOf(s.work, s.held)),
                         bare = spreadOf(s.bare), after = spreadOf(s.afterReply);
            std::printf("  %-11s open to data %6.1f/%6.1f/%6.1f ms; replies in hand %6.1f/%6.1f/%6.1f ms"
                        " (x%.2f/%.2f/%.2f); bare requests %5.1f/%5.1f/%5.1f ms;"
                        " last reply to data %5.1f/%5.1f/%5.1f ms; requests: %s\n",
                        screen.name, work.min, work.median, work.max, held.min, held.median, held.max, ratio.min,
                        ratio.median, ratio.max, bare.min, bare.median, bare.max, after.min, after.median, after.max,
                        qPrintable(s.paths));
            if (s.unheld > 0)
                std::printf("    (%d of its requests found no reply in hand and were answered as sent)\n", s.unheld);
        }
    }
    printFloorLine("Screens alone in a window, open to data on screen against the same open with its replies in hand",
                   "ms", allHeld["alone"], allWork["alone"]);
    printFloorLine("Screens through the router and shell, open to data on screen against their bare requests (the"
                   " network alone, no screen)",
                   "ms", allBare["routed"], allWork["routed"]);
    printFloorLine("Screens through the router and shell, open to data on screen against the same open with its"
                   " replies in hand",
                   "ms", allHeld["routed"], allWork["routed"]);
    return 0;
}
