// orvane-demo-service [--port N] [--fixtures DIR]
// Serves the development stand-in of the service on 127.0.0.1 and logs each
// request on one line: time, method, path and status (never a header or a
// body, so no token and no password), and each signalling connection's
// room as it joins and leaves (never its query, which holds the token).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <QUrl>
#include <memory>
#include <stdexcept>

#include "build_settings.h"
#include "demo_service.h"
#include "demo_signaling.h"
#include "fake_backend.h"

namespace {
// A request larger than this is cut off (a profile picture fits well).
constexpr qint64 maxRequestBytes = 16 * 1024 * 1024;
// A connection silent for this long is closed.
constexpr int idleMs = 60 * 1000;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-demo-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development stand-in of the service"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8000)."),
                                        QStringLiteral("port"), QStringLiteral("8000"));
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Folder of the fixture files."),
                                            QStringLiteral("folder"), QStringLiteral(ORVANE_DEMO_FIXTURES));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535) {
        err << "orvane-demo-service: --port takes a number from 1 to 65535\n";
        return 2;
    }

    std::unique_ptr<DemoService> service;
    try {
        service = std::make_unique<DemoService>(parser.value(fixturesOption), QByteArray(buildsettings::signingKey));
    } catch (const std::exception &error) {
        err << "orvane-demo-service: " << error.what() << '\n';
        return 1;
    }

    FakeBackend backend;
    backend.setRecording(false);
    backend.setConnectionLimits(maxRequestBytes, idleMs);
    backend.handleOthers([&service, &out](const RecordedRequest &request) {
        const ScriptedReply reply = service->answer(request);
        // Encoded again, so that no decoded control character reaches the log.
        out << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) << ' ' << request.method << ' '
            << QUrl::toPercentEncoding(request.path, "/") << ' ' << reply.status;
        // What a write carried: its fields' names (never their values) and
        // whether it came from the offline queue.
        if (request.method != "GET")
            out << " keys=" << QUrl::toPercentEncoding(DemoService::bodyKeys(request).join(u','), ",");
        if (request.hasHeader("X-Sync-ID"))
            out << " sync=" << QUrl::toPercentEncoding(QString::fromLatin1(request.header("X-Sync-ID").left(64)));
        out << Qt::endl;
        return reply;
    });
    // Video consultations: websockets on the same port.
    DemoSignaling signaling(
        backend, [&service](const QByteArray &token, const QString &room) { return service->roomSeat(token, room); },
        [&out](const QString &line) {
            out << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) << ' ' << line << Qt::endl;
        });
    if (!backend.start(quint16(port))) {
        err << "orvane-demo-service: 127.0.0.1:" << port << " is taken by another program\n";
        return 1;
    }
    out << "orvane-demo-service: serving http://127.0.0.1:" << port << "/ from " << parser.value(fixturesOption)
        << Qt::endl;
    return app.exec();
}
