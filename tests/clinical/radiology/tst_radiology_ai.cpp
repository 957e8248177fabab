// The radiology AI sheet's logic: the colour matrix, the event-stream line
// splitter, the narrative lines, a stream served in pieces, and the upload.
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "clinical/radiology/radiology_ai_analysis.h"
#include "clinical/radiology/radiology_ai_controller.h"
#include "clinical/radiology/radiology_colour_matrix.h"
#include "clinical/radiology/radiology_narrative_stream.h"
#include "clinical/radiology/radiology_preview.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "net/session_token_holder.h"
#include "task_outcome.h"
#include "ui/file_picker.h"
#include "ui/snack_bar.h"

namespace {
// Stands in for the file dialog: the answer is set beforehand in next, and pick hands it back
// without opening anything. init() installs a new one before each test.
class FakeFilePicker : public FilePicker
{
public:
    // Left empty, it plays a dialog the user cancelled; upload() sets it only for rows where a
    // file is picked.
    std::optional<QString> next;
    QStringList asked;
    QCoro::Task<std::optional<QString>> pick(QObject *, FileDialogRequest request) override
    {
        // Kept so that upload() can check which file extensions the controller offered.
        asked = request.extensions;
        co_return next;
    }
};

// Serves one event stream in timed pieces, then closes the connection.
class PiecemealServer : public QTcpServer
{
public:
    // Read when the request arrives, so a test must fill it before the client connects. Each entry
    // becomes one separate write.
    QList<QByteArray> pieces;
    // There is no Content-Length, so the body ends where the connection closes; that close is the
    // client's only sign that the stream is over.
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n";
    QByteArray requestSeen;

    PiecemealServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                requestSeen += socket->readAll();
                // Request headers may arrive over several reads, so nothing is sent until the
                // blank line that ends them. The property keeps later reads from scheduling the
                // pieces a second time.
                if (!requestSeen.contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write(head);
                int delay = 0;
                // The delay grows by 30 ms a piece: four pieces leave at 30, 60, 90 and 120 ms,
                // and the close follows at 150. The gaps make it likely that the client reads them
                // separately, and with the socket as context a timer does nothing once the socket
                // is gone.
                for (const QByteArray &piece : pieces)
                    QTimer::singleShot(delay += 30, socket, [socket, piece] { socket->write(piece); });
                QTimer::singleShot(delay + 30, socket, [socket] { socket->disconnectFromHost(); });
            });
        });
    }
};
}

// Each private slot is a test, run once for every row of its _data partner where it has one. The
// tests share the process-wide AppScope: init() puts the fake backend's client and an empty picker
// back before each row, so a test may swap either of them freely.
class TestRadiologyAi : public QObject
{
    Q_OBJECT
private:
    FakeBackend m_backend;
    std::shared_ptr<FakeFilePicker> m_picker;

    // Replaces the ApiClient in the scope. Call it before the code under test sends a request, as
    // streamInPiecesWithoutDone() does to reach its own server.
    void useBackend(const QString &baseUrl)
    {
        AppScope::instance().install(std::make_shared<ApiClient>(ApiClientConfig{baseUrl, std::nullopt, {}}));
    }

private slots:
    // A new picture asked for while the last one still loads drops the
    // running download: the abort finishes that reply at once, and the
    // preview must not reach for it afterwards.
    void previewDropsTheRunningDownloadForANewPicture()
    {
        // Accepts connections but never answers, which keeps a download in the Loading state for
        // as long as the test needs.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> held;
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *socket = silent.nextPendingConnection())
                held.append(socket);
        });
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort());
        // Turns any later warning with this text into a failure, so it has to be set before the
        // preview starts its first download.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("null receiver")));
        RadiologyPreview preview;
        preview.setSource(QUrl(base + QStringLiteral("first.png")));
        // Waits until the first download has really reached the server; otherwise the second
        // setSource might find nothing running to drop.
        QTRY_COMPARE(held.size(), 1);
        QCOMPARE(preview.status(), RadiologyPreview::Status::Loading);
        preview.setSource(QUrl(base + QStringLiteral("second.png")));
        QCOMPARE(preview.status(), RadiologyPreview::Status::Loading);
        // Gives late signals from the aborted reply time to arrive. They must not turn the second
        // picture's Loading into an error.
        QTest::qWait(50);
        QCOMPARE(preview.status(), RadiologyPreview::Status::Loading);
        qDeleteAll(held);
    }

    void initTestCase()
    {
        installFakePlugins();
        QVERIFY(m_backend.start());
    }
    void init()
    {
        // Requests pile up in the shared backend, and upload() compares exact counts, so each row
        // has to start from zero.
        m_backend.clearRequests();
        useBackend(m_backend.baseUrl().toString());
        m_picker = std::make_shared<FakeFilePicker>();
        AppScope::instance().install<FilePicker>(m_picker);
    }

    // The expected values follow channel x contrast + brightness x 255, rounded and clamped to
    // 0..255, with alpha untouched. For contrast 2.0 and brightness 0.5, 50 gives 100 + 127.5 =
    // 228, while 100 gives 327.5 and stops at 255.
    void colourMatrix_data()
    {
        QTest::addColumn<double>("contrast");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<QRgb>("in");
        QTest::addColumn<QRgb>("out");
        QTest::newRow("identity") << 1.0 << 0.0 << qRgba(10, 128, 250, 200) << qRgba(10, 128, 250, 200);
        QTest::newRow("double and lift") << 2.0 << 0.5 << qRgba(0, 50, 100, 255) << qRgba(128, 228, 255, 255);
        QTest::newRow("halve and drop") << 0.5 << -0.5 << qRgba(255, 200, 100, 90) << qRgba(0, 0, 0, 90);
        QTest::newRow("halve and drop, bright") << 0.5 << -0.2 << qRgba(255, 200, 100, 255) << qRgba(77, 49, 0, 255);
    }
    void colourMatrix()
    {
        QFETCH(double, contrast);
        QFETCH(double, brightness);
        QFETCH(QRgb, in);
        // ARGB32 stores colours without multiplying them by alpha, so the half-transparent rows go
        // in exactly as written.
        QImage image(2, 1, QImage::Format_ARGB32);
        image.fill(QColor::fromRgba(in));
        const QImage filtered = applyContrastBrightness(image, contrast, brightness);
        QFETCH(QRgb, out);
        // Reads the second pixel, so a filter that stopped after the first one would fail.
        QCOMPARE(filtered.pixel(1, 0), out);
    }

    void lineSplitter_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QList<QByteArray>{"data: a\ndata: b\n"} << QStringList{"data: a", "data: b"};
        // The LF that opens the second chunk belongs to the CR that closed the first. Taken as a
        // line end of its own, it would add an empty line between a and b.
        QTest::newRow("CRLF split between chunks")
            << QList<QByteArray>{"data: a\r", "\ndata: b\r\n"} << QStringList{"data: a", "data: b"};
        QTest::newRow("CR alone") << QList<QByteArray>{"data: a\rdata: b\r"} << QStringList{"data: a", "data: b"};
        // Here the LF LF and the CRLF pairs are real blank lines: one comes from the first chunk
        // and two from the second, which makes three empty strings before b.
        QTest::newRow("blank lines kept")
            << QList<QByteArray>{"a\n\n", "\r\n\r\nb\n"} << QStringList{"a", "", "", "", "b"};
        QTest::newRow("line split in the middle") << QList<QByteArray>{"da", "ta: x", "y\n"} << QStringList{"data: xy"};
        // The bytes d8 b3 form one letter. Decoding chunk by chunk would spoil it, so the bytes
        // must be joined before they become text.
        QTest::newRow("UTF-8 character split")
            << QList<QByteArray>{"data: \xd8", "\xb3\xd9\x86\n"} << QStringList{QStringLiteral("data: سن")};
        QTest::newRow("last line without end")
            << QList<QByteArray>{"data: a\ndata: b"} << QStringList{"data: a", "data: b"};
    }
    void lineSplitter()
    {
        QFETCH(QList<QByteArray>, chunks);
        EventStreamLineSplitter splitter;
        QStringList got;
        for (const QByteArray &chunk : chunks)
            got << splitter.feed(chunk);
        // Hands over an unfinished last line. Rows that already end in a line break expect nothing
        // more from it.
        got << splitter.finish();
        QFETCH(QStringList, lines);
        QCOMPARE(got, lines);
    }

    void overlongLineIsDropped()
    {
        EventStreamLineSplitter splitter;
        // Six quarters make one and a half times the limit with no line break in sight. The later
        // "tail" still belongs to that overlong line and goes with it, and reading resumes at the
        // next line.
        const QByteArray big(EventStreamLineSplitter::maxLineBytes / 4, 'x');
        for (int i = 0; i < 6; ++i)
            QVERIFY(splitter.feed(big).isEmpty());
        QCOMPARE(splitter.feed("tail\ndata: ok\n"), QStringList{"data: ok"});
    }

    void narrativeLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("narrative");
        QTest::addColumn<bool>("streaming");
        QTest::newRow("tokens then done")
            << QStringList{R"(data: {"token":"Bone "})", R"(data: {"token":"loss"})", "data: [DONE]"} << "Bone loss"
            << false;
        // The space after "data:" is required: without it both the token and the end mark are
        // ignored, so streaming stays on.
        QTest::newRow("no space after the colon") << QStringList{R"(data:{"token":"x"})", "data:[DONE]"} << "" << true;
        QTest::newRow("done with spaces") << QStringList{"data:   [DONE]  "} << "" << false;
        // A number is appended as its text, while null adds nothing.
        QTest::newRow("number and null") << QStringList{R"(data: {"token":5})", R"(data: {"token":null})"} << "5"
                                         << true;
        // Broken JSON, an array, other fields and blank lines are skipped without ending the
        // stream, so the token after them still counts.
        QTest::newRow("malformed and others")
            << QStringList{"data: {nope", R"(data: ["token"])", "event: x", ": comment", "", R"(data: {"token":"ok"})"}
            << "ok" << true;
    }
    void narrativeLines()
    {
        // Nothing listens here: the stream opened by the controller fails
        // quietly, and the lines are handed over by the test.
        RadiologyAiController controller;
        controller.setProperty("orderId", 4);
        bool streamingNow = true;
        QFETCH(QStringList, lines);
        controller.streamRadiologyNarrative();
        for (const QString &line : lines)
            controller.handleNarrativeLine(line);
        // Read straight after the last line, with no waiting in between, so the outcome of the
        // network request has no chance to change it first.
        streamingNow = controller.streaming();
        QFETCH(QString, narrative);
        QFETCH(bool, streaming);
        QCOMPARE(controller.narrative(), narrative);
        QCOMPARE(streamingNow, streaming);
    }

    void streamInPiecesWithoutDone()
    {
        PiecemealServer server;
        // The cuts fall at the awkward places: between CR and LF, inside the word "loss", and
        // between the two bytes of one Arabic letter. There is no [DONE], so only the closing
        // connection can end the stream.
        server.pieces = {"data: {\"token\":\"Bone \"}\r", "\ndata: {\"token\":\"lo", "ss \xd8", "\xb3\"}\n"};
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        useBackend(base);
        AppScope::instance().get<SessionTokenHolder>().setToken(QStringLiteral("tok-9"));
        RadiologyAiController controller;
        controller.setProperty("orderId", 8);
        // The spy has to exist before the stream starts, or an early signal would be missed.
        // Exactly one is expected, even though the stream ends without its end mark.
        QSignalSpy invalidated(&AppScope::instance().get<RadiologyAnalysisInvalidation>(),
                               &RadiologyAnalysisInvalidation::invalidated);
        // The task finishes while the stream is still being read, hence streaming() is true on the
        // next line and the text is awaited with QTRY.
        QVERIFY(settle(controller.streamRadiologyNarrative()));
        QVERIFY(controller.streaming());
        QTRY_COMPARE(controller.narrative(), QStringLiteral("Bone loss س"));
        QTRY_VERIFY(!controller.streaming());
        QCOMPARE(invalidated.size(), 1);
        QVERIFY(server.requestSeen.startsWith("GET /api/dental/radiology/8/ai-stream/ "));
        QVERIFY(server.requestSeen.contains("Accept: text/event-stream"));
        QVERIFY(server.requestSeen.contains("Authorization: Bearer tok-9"));
        // The token holder lives in the shared scope, so a token left here would stay for the
        // tests that follow.
        AppScope::instance().get<SessionTokenHolder>().clear();
    }

    void refusedStreamShowsTheError()
    {
        m_backend.on("GET", "/api/dental/radiology/3/ai-stream/",
                     ScriptedReply::json(403, R"({"message":"غير مصرح"})"));
        RadiologyAiController controller;
        controller.setProperty("orderId", 3);
        controller.setProperty("isArabic", true);
        // The 403 body's message ends up in narrativeError and the narrative stays empty. The
        // "Error: " prefix is expected even with isArabic set.
        controller.streamRadiologyNarrative();
        QTRY_VERIFY(!controller.streaming());
        QCOMPARE(controller.narrativeError(), QStringLiteral("Error: غير مصرح"));
        QCOMPARE(controller.narrative(), QString());
    }

    void analysisTiles_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("colours");
        // Lower case matters, because QColor::name() returns lower-case hex and the test compares
        // strings.
        const QString grey = "#94a3b8", red = "#ef4444", green = "#10b981", blue = "#0284c7";
        // Bone loss is sent as a string here and must be read like a number. At 3.1 it is over the
        // limit of 3 and red, while a lesion of 0 is green.
        QTest::newRow("findings") << QByteArray(R"({"status":"success","data":{"bone_loss_mm":"3.1",
            "periapical_lesion_diameter_mm":0,"ai_confidence_score":96.5}})")
                                  << QStringList{"3.1 mm", "0.0 mm", "96.5%"} << QStringList{red, green, blue};
        // Pins the edges: bone loss of exactly 3 is still green, whereas any lesion above 0, such
        // as 0.1, is red. A missing score shows a grey dash.
        QTest::newRow("at the limits") << QByteArray(R"({"status":"success","data":{"bone_loss_mm":3,
            "periapical_lesion_diameter_mm":0.1}})")
                                       << QStringList{"3.0 mm", "0.1 mm", "—"} << QStringList{green, red, grey};
        QTest::newRow("unreadable finding") << QByteArray(R"({"status":"success","data":{"bone_loss_mm":"n/a"}})")
                                            << QStringList{"—", "—", "—"} << QStringList{grey, grey, grey};
        // The bone loss of 5 is readable, but a status other than success hides the data, so the
        // tiles show dashes.
        QTest::newRow("not a success") << QByteArray(R"({"status":"pending","data":{"bone_loss_mm":5}})")
                                       << QStringList{"—", "—", "—"} << QStringList{grey, grey, grey};
    }
    void analysisTiles()
    {
        QFETCH(QByteArray, reply);
        const auto analysis = readRadiologyAiAnalysis(Json::parse(reply.toStdString()));
        QStringList shownValues, shownColours;
        for (const MetricTile &tile : {boneLossTile(analysis), lesionTile(analysis), confidenceTile(analysis)}) {
            shownValues << tile.value;
            shownColours << tile.colour.name();
        }
        QFETCH(QStringList, values);
        QFETCH(QStringList, colours);
        QCOMPARE(shownValues, values);
        QCOMPARE(shownColours, colours);
    }

    void upload_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<QByteArray>("uploadBody");
        QTest::addColumn<int>("analysisRequests");
        QTest::addColumn<int>("streamRequests");
        QTest::addColumn<bool>("green");
        QTest::newRow("cancelled") << false << 200 << QByteArray("{}") << 0 << 0 << false;
        QTest::newRow("upload fails") << true << 500 << QByteArray(R"({"message":"تعذر"})") << 0 << 0 << false;
        // HTTP 200 is not enough: an error status inside the body counts as a failed upload, so
        // neither the analysis nor the stream may start.
        QTest::newRow("error envelope") << true << 200 << QByteArray(R"({"status":"error","message":"x"})") << 0 << 0
                                        << false;
        QTest::newRow("success") << true << 201 << QByteArray(R"({"status":"success"})") << 1 << 1 << true;
    }
    void upload()
    {
        QTemporaryDir dir;
        const QString scan = dir.filePath(QStringLiteral("scan.dcm"));
        QFile file(scan);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("DICM-bytes");
        file.close();
        QFETCH(bool, picked);
        if (picked)
            m_picker->next = scan;
        QFETCH(int, uploadStatus);
        QFETCH(QByteArray, uploadBody);
        m_backend.on("POST", "/api/patients/upload-external/", ScriptedReply::json(uploadStatus, uploadBody));
        m_backend.on("POST", "/api/dental/radiology/6/ai-analysis/", ScriptedReply::json(200, "{}"));
        // The end mark comes as the first line, so the narrative stream that a successful upload
        // opens finishes at once.
        m_backend.on("GET", "/api/dental/radiology/6/ai-stream/",
                     {200, "data: [DONE]\n", {{"Content-Type", "text/event-stream"}}, 0});

        RadiologyAiController controller;
        controller.setProperty("orderId", 6);
        auto &snack = AppScope::instance().get<SnackBar>();
        // The snack bar is shared between rows; clearing it makes showing() below speak for this
        // upload alone.
        snack.dismiss();
        QVERIFY(settle(controller.uploadRadiologyScan(nullptr, {})));
        QVERIFY(!controller.uploading());
        QCOMPARE(m_picker->asked, (QStringList{"jpg", "jpeg", "png", "webp", "dcm", "pdf"}));

        QFETCH(int, analysisRequests);
        QFETCH(int, streamRequests);
        QFETCH(bool, green);
        QCOMPARE(m_backend.requestsTo("/api/patients/upload-external/").size(), picked ? 1 : 0);
        // The request list for this path may hold other methods as well, so only the POSTs that
        // start an analysis are counted.
        int analysisPosts = 0;
        for (const auto &request : m_backend.requestsTo("/api/dental/radiology/6/ai-analysis/"))
            analysisPosts += request.method == "POST";
        QCOMPARE(analysisPosts, analysisRequests);
        QCOMPARE(m_backend.requestsTo("/api/dental/radiology/6/ai-stream/").size(), streamRequests);
        // The picked file is previewed from disk even when its upload fails; after a cancelled
        // dialog there is no local preview.
        QCOMPARE(controller.previewSource().isLocalFile(), picked);
        // A cancelled dialog stays silent, and with no upload request there is no body to inspect,
        // so first() further down would have nothing to return.
        if (!picked) {
            QVERIFY(!snack.showing());
            return;
        }
        QVERIFY(snack.showing());
        QCOMPARE(snack.colour(), green ? snack.successColour() : snack.errorColour());
        const QByteArray body = m_backend.requestsTo("/api/patients/upload-external/").first().body;
        // Pins the order of the multipart fields: inv_type, custom_name, then the file under its
        // own name.
        QVERIFY(body.indexOf("name=\"inv_type\"") < body.indexOf("name=\"custom_name\""));
        QVERIFY(body.indexOf("name=\"custom_name\"") < body.indexOf("name=\"report_file\"; filename=\"scan.dcm\""));
        QVERIFY(body.contains("DICM-bytes"));
    }

    void findingTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal") << 2.4 << "2.4";
        QTest::newRow("whole") << 3.0 << "3.0";
        // The sum is not exactly 0.3 in binary. The text must have just enough digits to read back
        // as the same double, while a whole number keeps its ".0".
        QTest::newRow("shortest") << 0.1 + 0.2 << "0.30000000000000004";
    }
    void findingTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(findingText(value), text);
    }
};

QTEST_MAIN(TestRadiologyAi)
#include "tst_radiology_ai.moc"
