// The catalogs, the English cockpit, the dentist directory and the advanced
// suite opened against the stand-in service (its fixtures, on its own thread
// of this process, on loopback), each open in a fresh process so that it pays what a user's
// first open pays: compiling and building the screen, its requests and
// drawing their data. A screen's data is on screen when a frame shows a text
// that only the service's reply holds. The floor is the same requests sent
// together through the program's client straight after, without a screen.
// Screens and rounds alternate.
//   xvfb-run -a -s "-screen 0 1366x768x24" bench_screens [rounds=10]
// Target: the data on screen within 300 ms of the last reply.
// One open alone: bench_screens --one <catalogs|cockpit-en|directory|suite>;
// BENCH_SCREENS_DETAIL=1 adds when the screen was built, the requests went
// out and came back and the first frame was drawn; BENCH_SCREENS_PROBE="<QML>"
// opens that QML instead of the screen (to time one part of it; it must show
// the screen's text).
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <QCoro/QCoroTask>

#include "bench_figures.h"
#include "core/app_scope.h"
#include "demo_service.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "net/request_pipeline.h"
#include "shell/startup/app_fonts.h"
#include "ui/locale_notifier.h"

namespace {
const QByteArray signingKey = "bench-signing-key";

struct Screen {
    const char *name;
    const char *qml;        // the screen as its route builds it
    bool english;
    QStringList needles;    // a text only the service's reply holds
};

const std::vector<Screen> &screens()
{
    static const std::vector<Screen> list{
        {"catalogs", "FormulariesCatalogScreen {}", false,
         {QStringLiteral("Amoxicillin 500 mg"), QStringLiteral("أموكسيسيلين 500 ملغ")}},
        {"cockpit-en", "ClinicalCockpitScreen { recordId: 1; patientId: 1 }", true,
         {QStringLiteral("سلوى الحكيمي")}},
        {"directory", "DentistDirectoryScreen {}", false, {QStringLiteral("ريم الأهدل")}},
        {"suite", "AdvancedSuiteScreen { recordId: 1; patientId: 1 }", false,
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
    const QByteArray body = QJsonDocument(QJsonObject{{"username", "dentist"}, {"password", "demo1234"}})
                                .toJson(QJsonDocument::Compact);
    RecordedRequest request{"POST", "/api/token/", {}, {{"Content-Type", "application/json"}}, body};
    request.headers.append({"X-Timestamp", QByteArray::number(now)});
    request.headers.append({"X-Request-Signature", requestSignature(signingKey, now, body)});
    const QJsonObject session = QJsonDocument::fromJson(service.answer(request).body).object();
    return session.value("data").toObject().value("access").toString().toUtf8();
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

// One open of `screen`: prints "work floor afterReply" in ms.
int openOnce(const Screen &screen)
{
    installFakePlugins();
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
    QMetaObject::invokeMethod(&serviceContext, [&] {
        service = std::make_unique<DemoService>(QStringLiteral(ORVANE_DEMO_FIXTURES), signingKey);
        const QByteArray token = signIn(*service);
        backend = std::make_unique<FakeBackend>();
        backend->setRecording(false);
        backend->handleOthers([&, token](const RecordedRequest &request) {
            RecordedRequest signedIn = request;
            signedIn.headers.append({"Authorization", "Bearer " + token});
            const ScriptedReply reply = service->answer(signedIn);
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
    }, Qt::BlockingQueuedConnection);
    const auto stopService = qScopeGuard([&] {
        QMetaObject::invokeMethod(&serviceContext, [&] {
            backend.reset();
            service.reset();
        }, Qt::BlockingQueuedConnection);
        serviceThread.quit();
        serviceThread.wait();
    });
    if (baseUrl.isEmpty())
        return 1;
    AppScope::instance().install(
        std::make_shared<ApiClient>(ApiClientConfig{baseUrl.toString(), std::nullopt, {}}));
    if (screen.english)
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
    window.show();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
    // The user reaches these screens from the home screen: the window has
    // drawn frames in the app's font, and the shared controls are compiled.
    {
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
    std::unique_ptr<QQuickItem> root;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        if (firstFrame < 0 && root)
            firstFrame = clock.nsecsElapsed() / 1e6;
        if (shown < 0 && root && showsNeedle(root.get(), screen.needles))
            shown = clock.nsecsElapsed() / 1e6;
    });
    QQmlComponent component(&engine);
    const QByteArray probe = qgetenv("BENCH_SCREENS_PROBE");
    component.setData(QByteArray("import QtQuick\nimport app\n") + (probe.isEmpty() ? QByteArray(screen.qml) : probe), QUrl());
    root.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    const double built = clock.nsecsElapsed() / 1e6 - start;
    QElapsedTimer limit;
    limit.start();
    while (shown < 0 && limit.elapsed() < 10000) {
        window.update();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    if (shown < 0) {
        std::fprintf(stderr, "%s: its data never showed\n", screen.name);
        return 1;
    }
    double afterReply = 0;
    QStringList screenPaths;
    {
        const std::lock_guard guard(lock);
        recordPaths = false;
        afterReply = shown - lastReply;
        screenPaths = paths;
    }

    // The floor: the same requests sent together through the same client.
    int left = int(screenPaths.size());
    const double floorStart = clock.nsecsElapsed() / 1e6;
    for (const QString &path : screenPaths)
        getOne(path, &left);
    while (left > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double floor = clock.nsecsElapsed() / 1e6 - floorStart;

    std::printf("%.3f %.3f %.3f %s\n", shown - start, floor, afterReply, qPrintable(screenPaths.join(u',')));
    if (qEnvironmentVariableIsSet("BENCH_SCREENS_DETAIL"))
        std::fprintf(stderr, "%s: built %.1f, first request %.1f, last reply %.1f, first frame %.1f, data %.1f ms\n",
                     screen.name, built, firstRequest - start, lastReply - start, firstFrame - start, shown - start);
    root.reset();
    AppScope::instance().clear();
    return 0;
}
}

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    if (argc > 2 && qstrcmp(argv[1], "--one") == 0) {
        QGuiApplication app(argc, argv);
        for (const Screen &screen : screens())
            if (qstrcmp(screen.name, argv[2]) == 0)
                return openOnce(screen);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    struct Samples {
        std::vector<double> work, floor, afterReply;
        QString paths;
    };
    std::map<std::string, Samples> samples;
    std::vector<double> allWork, allFloor;
    for (int round = 0; round < rounds; ++round) {
        for (const Screen &screen : screens()) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), QString::fromLatin1(screen.name)});
            if (!child.waitForFinished(30000) || child.exitCode() != 0) {
                std::fprintf(stderr, "%s: the open failed\n", screen.name);
                return 1;
            }
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() < 3)
                return 1;
            Samples &s = samples[screen.name];
            s.work.push_back(fields[0].toDouble());
            s.floor.push_back(fields[1].toDouble());
            s.afterReply.push_back(fields[2].toDouble());
            s.paths = fields.size() > 3 ? QString::fromUtf8(fields[3]) : QString();
            allWork.push_back(s.work.back());
            allFloor.push_back(s.floor.back());
        }
    }
    std::printf("Screens opened against the stand-in, %d fresh processes each, open to data on screen\n", rounds);
    for (const Screen &screen : screens()) {
        const Samples &s = samples[screen.name];
        const Spread work = spreadOf(s.work), floor = spreadOf(s.floor), after = spreadOf(s.afterReply);
        std::printf("  %-11s open to data %7.1f/%7.1f/%7.1f ms; bare requests %6.1f/%6.1f/%6.1f ms;"
                    " last reply to data %6.1f/%6.1f/%6.1f ms; requests: %s\n",
                    screen.name, work.min, work.median, work.max, floor.min, floor.median, floor.max, after.min,
                    after.median, after.max, qPrintable(s.paths));
    }
    printFloorLine("Screens, open to data on screen against their bare requests", "ms", allFloor, allWork);
    return 0;
}
