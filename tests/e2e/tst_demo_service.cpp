// The demo service: its fixtures load, it speaks the program's signing and
// token rules, and its writes stay in memory. Requests are signed with the
// program's own signing function, so a change on either side shows here.
#include <QDir>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "demo_service.h"
#include "fake_backend.h"
#include "net/request_pipeline.h"

namespace {
// The service checks signatures with this key and request() signs with it by default, so a test
// that wants a refusal has to pass a different one.
const QByteArray signingKey = "test-signing-key-0021";
// The macro must expand to a plain string literal, because QStringLiteral works on it at compile
// time.
const QString fixtures = QStringLiteral(ORVANE_DEMO_FIXTURES);

// A body that is not a JSON object comes back as an empty object, so later lookups yield empty
// strings and zeros, and the caller's comparison fails instead of the test crashing.
QJsonObject bodyOf(const ScriptedReply &reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}

// The ids of the rows of one list of the live queue.
QList<int> idsIn(const QJsonObject &queue, const char *list)
{
    // A missing list reads as an empty one, so a check that an id is absent means most beside a
    // check that finds it in another list.
    QList<int> ids;
    for (const QJsonValue &row : queue.value("data").toObject().value(list).toArray())
        ids.append(row.toObject().value("id").toInt());
    return ids;
}
}

class TestDemoService : public QObject
{
    Q_OBJECT

    qint64 m_now = 1'800'000'000'000;

    // The lambda reads m_now at each call, so moving m_now ahead ages the tokens of a service that
    // already exists. Qt Test runs the slots on one object and nothing sets m_now back, so a test
    // must sign in under the time it finds rather than count on the initial value.
    std::unique_ptr<DemoService> service(const QString &folder = fixtures)
    {
        return std::make_unique<DemoService>(folder, signingKey, [this] { return m_now; });
    }

    // A request as the program sends it: JSON, bearer token, signed writes.
    RecordedRequest request(const QByteArray &method, const QString &path, const QByteArray &body = {},
                            const QString &token = {}, const QByteArray &key = signingKey)
    {
        // Content-Type has to stay the first header: plansAreCreatedToggledAndSigned() overwrites
        // headers[0] to turn a request into a form.
        RecordedRequest made{method, path, {}, {{"Content-Type", "application/json"}}, body};
        if (!token.isEmpty())
            made.headers.append({"Authorization", "Bearer " + token.toUtf8()});
        // Reads go out unsigned. For a write, the timestamp header and the signature must use the
        // same m_now, and the signature covers the body as it is here; a test that edits the body
        // afterwards leaves the signature belonging to the old bytes.
        if (method != "GET") {
            made.headers.append({"X-Timestamp", QByteArray::number(m_now)});
            made.headers.append({"X-Request-Signature", requestSignature(key, m_now, body)});
        }
        return made;
    }

    // Returns the access token, or an empty string when the sign-in is refused, since the lookups
    // then find nothing. request() sends no Authorization header for an empty token, so callers
    // check for it first where a later refusal could be mistaken for something else.
    QString signIn(DemoService &service, const QString &username)
    {
        const QByteArray body =
            QJsonDocument(QJsonObject{{"username", username}, {"password", "demo1234"}}).toJson(QJsonDocument::Compact);
        const QJsonObject session = bodyOf(service.answer(request("POST", "/api/token/", body)));
        return session.value("data").toObject().value("access").toString();
    }

private slots:
    // Checks in both directions: each file the service names must be in the folder, and each JSON
    // file in the folder must parse, whether or not the service names it.
    void everyFixtureIsJson()
    {
        const QStringList files = QDir(fixtures).entryList({QStringLiteral("*.json")}, QDir::Files);
        for (const QString &name : DemoService::fixtureFiles())
            QVERIFY2(files.contains(name), qPrintable(name + QStringLiteral(" is missing")));
        for (const QString &name : files) {
            QFile file(QDir(fixtures).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error{};
            // The parsed document is dropped, as just the error record matters here.
            QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError,
                     qPrintable(name + QStringLiteral(": ") + error.errorString()));
        }
        // Building a service loads the fixtures and throws on a bad one, so this line fails the
        // test if they parse but cannot be loaded.
        service();
    }

    void aBrokenFixtureIsNamedAtStart()
    {
        // The damage is done to a copy in a temporary folder, which is removed at the end, so the
        // real fixtures stay as they are for the other tests.
        QTemporaryDir copy;
        for (const QString &name : DemoService::fixtureFiles())
            QVERIFY(QFile::copy(QDir(fixtures).filePath(name), copy.filePath(name)));
        QFile broken(copy.filePath(QStringLiteral("appointments.json")));
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The comma before the closing brace makes this invalid JSON, while the file itself is
        // present and readable.
        broken.write("[{\"id\": 1,}]");
        // Closing flushes the buffered bytes to disk; without it the service could read an empty
        // file.
        broken.close();
        try {
            service(copy.path());
            // Reached just when the constructor did not throw. The catch below then asks that the
            // message names the damaged file, so whoever starts the service knows which one to
            // mend.
            QFAIL("a broken fixture was accepted");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(u"appointments.json"), error.what());
        }
    }

    // The columns tamper and drop act after signing, so each refused row differs from the accepted
    // one in a single respect.
    void signature_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("tamper");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("status");
        QTest::newRow("signed as the program signs") << signingKey << false << false << 200;
        QTest::newRow("body changed after signing") << signingKey << true << false << 403;
        // This key has 21 characters like the usual one, so the refusal comes from its content and
        // not from its length.
        QTest::newRow("signed with another key") << QByteArray("another-key-of-21-ch!") << false << false << 403;
        QTest::newRow("no signature") << signingKey << false << true << 403;
    }

    void signature()
    {
        QFETCH(QByteArray, key);
        QFETCH(bool, tamper);
        QFETCH(bool, drop);
        QFETCH(int, status);
        auto demo = service();
        const QString token = signIn(*demo, QStringLiteral("reception"));
        QVERIFY(!token.isEmpty());
        // Path and body both name appointment 504, which the fixtures hold as "scheduled"; that
        // starting state is what the last comparison relies on.
        RecordedRequest post =
            request("POST", "/api/check-in-patient-ajax/504/", R"({"appointment_id":504,"is_paid":false})", token, key);
        // The new body is valid JSON of the same length, with 503 in place of 504, so the
        // signature is the one thing that no longer fits.
        if (tamper)
            post.body = R"({"appointment_id":503,"is_paid":false})";
        // The timestamp header stays, so this row tests a missing signature alone.
        if (drop)
            post.headers.removeIf([](const auto &header) { return header.first == "X-Request-Signature"; });
        const ScriptedReply reply = demo->answer(post);
        QCOMPARE(reply.status, status);
        // A refused write changes nothing.
        const QJsonObject queue = bodyOf(demo->answer(request("GET", "/api/queue/live/", {}, token)));
        // A booked patient is already in this list before arriving, so the row's status, not its
        // presence, tells whether the check-in was taken. The read needs no signature and works in
        // the refused rows too.
        const QJsonArray waiting = queue.value("data").toObject().value("waiting").toArray();
        for (const QJsonValue &row : waiting)
            if (row.toObject().value("id").toInt() == 504)
                QCOMPARE(row.toObject().value("status").toString(), status == 200 ? "waiting" : "scheduled");
    }

    // The voice scribe's client signs nothing: its analysis and its commit
    // are taken on a clinician's bearer token alone, and nothing else is.
    void voiceClientWritesUnsigned_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<int>("status");
        const QString analyze = QStringLiteral("/api/dental/voice-assistant/503/analyze/");
        const QString commit = QStringLiteral("/api/dental/voice-assistant/503/commit/");
        // The two accepted rows differ in status: an analysis answers 200, while a commit creates
        // something and answers 201.
        QTest::newRow("the dentist's analysis") << "dentist" << analyze << true << 200;
        QTest::newRow("the dentist's commit") << "dentist" << commit << true << 201;
        QTest::newRow("a receptionist's analysis") << "reception" << analyze << true << 403;
        // A missing token gives 403 on this write, whereas an unauthenticated read of the profile
        // gives 401 in signInAndTokens().
        QTest::newRow("without a token") << "dentist" << analyze << false << 403;
        QTest::newRow("a patient's analysis") << "patient" << analyze << true << 403;
        QTest::newRow("a lab's commit") << "lab" << commit << true << 403;
        // Token and role are good here, but this path is not one of the two exempt ones, so the
        // missing signature alone refuses it.
        QTest::newRow("another write of the dentist")
            << "dentist" << QStringLiteral("/api/dental/workspace/503/odontogram/") << true << 403;
    }

    void voiceClientWritesUnsigned()
    {
        QFETCH(QString, user);
        QFETCH(QString, path);
        QFETCH(bool, bearer);
        QFETCH(int, status);
        auto demo = service();
        const QString token = signIn(*demo, user);
        QVERIFY(!token.isEmpty());
        // Built by hand because request() signs whatever is not a GET, and these calls must carry
        // neither timestamp nor signature.
        RecordedRequest post{
            "POST", path, {}, {{"Content-Type", "application/json"}}, R"({"format":"wav","data":"UklGRg=="})"};
        if (bearer)
            post.headers.append({"Authorization", "Bearer " + token.toUtf8()});
        QCOMPARE(demo->answer(post).status, status);
        // An expired token is no token.
        m_now += DemoService::accessLifetimeMs + 1;
        // The same request goes out again one millisecond past the token's lifetime, so the two
        // rows accepted above turn into refusals as well. The clock stays advanced, and the next
        // row signs in anew under it.
        QCOMPARE(demo->answer(post).status, 403);
    }

    void refusesABadSignatureOnTheWire()
    {
        // The service is declared before the backend so that it is destroyed after it; the
        // backend's handler holds a reference to this pointer.
        auto demo = service();
        FakeBackend backend;
        backend.setRecording(false);
        backend.handleOthers([&demo](const RecordedRequest &r) { return demo->answer(r); });
        QVERIFY(backend.start());
        QNetworkAccessManager network;
        QNetworkRequest post(backend.baseUrl().resolved(QUrl(QStringLiteral("api/token/"))));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        post.setRawHeader("X-Timestamp", QByteArray::number(m_now));
        // 64 hex digits are the length of a hex SHA-256 digest, so the value has the right shape
        // and just the wrong content. The timestamp is the service's current time, which leaves
        // the signature as the sole reason to refuse.
        post.setRawHeader("X-Request-Signature", QByteArray(64, 'a'));
        // The reply is declared after the network manager and so is destroyed before it.
        std::unique_ptr<QNetworkReply> reply(network.post(post, R"({"username":"dentist","password":"demo1234"})"));
        // Client and server share this thread; waiting here runs the event loop that both need.
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
        // The name and password are valid ones, so a service that skipped the signature check
        // would have put a token in this body.
        QVERIFY(!reply->readAll().contains("access"));
    }

    void connectionLimits_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("answered");
        QTest::newRow("a request within the limits") << QByteArray("GET /x HTTP/1.1\r\nHost: a\r\n\r\n") << true;
        // The 4096 body bytes that are sent already exceed the limit of 1024, and the promised
        // 100000 never arrive. The server has to cut the connection on what it has received
        // instead of waiting for the rest.
        QTest::newRow("a request over the size limit")
            << QByteArray("POST /x HTTP/1.1\r\nHost: a\r\nContent-Length: 100000\r\n\r\n") + QByteArray(4096, 'a')
            << false;
        // With no bytes to judge, the idle limit alone can end this connection.
        QTest::newRow("a connection that sends nothing") << QByteArray() << false;
    }

    // The service's server cuts off what would hold its memory or a socket.
    void connectionLimits()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, answered);
        FakeBackend backend;
        // At most 1024 bytes of request and 300 milliseconds of silence, both small enough to be
        // met well inside the five-second wait below.
        backend.setConnectionLimits(1024, 300);
        backend.handleOthers([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
        QVERIFY(backend.start());
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, backend.port());
        QVERIFY(peer.waitForConnected(2000));
        peer.write(sent);
        QByteArray received;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The answer may arrive in pieces, so each poll adds what is there before looking
                // at the state. The wait ends when the server closes, which is needed in all three
                // rows, the answered one included.
                received += peer.readAll();
                return peer.state() == QAbstractSocket::UnconnectedState;
            },
            5000));
        // A connection cut without an answer leaves this buffer empty, which counts as not
        // answered.
        QCOMPARE(received.startsWith("HTTP/1.1 200"), answered);
    }

    // A form goes out as the program sends one (Qt's multipart encoding,
    // signed over an empty body) and the new account can sign in at once.
    void aHiredReceptionistCanSignIn()
    {
        auto demo = service();
        const QString dentist = signIn(*demo, QStringLiteral("dentist"));
        FakeBackend backend;
        backend.setRecording(false);
        backend.handleOthers([&demo](const RecordedRequest &r) { return demo->answer(r); });
        QVERIFY(backend.start());

        // The form must live until the upload is over, so it is created on the heap and handed to
        // the reply further down.
        auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        const std::pair<const char *, const char *> fields[] = {
            {"first_name", "ليلى"}, {"last_name", "القدسي"}, {"username", "desk2"}, {"password", "s3cret!"}};
        for (const auto &[name, value] : fields) {
            QHttpPart part;
            // The service finds a field by the name in this header; the parts carry no file name,
            // as they are plain values.
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
            part.setBody(QByteArray(value));
            form->append(part);
        }
        // No content type is set here, because posting a QHttpMultiPart adds the multipart type
        // together with the boundary it generated.
        QNetworkRequest post(
            backend.baseUrl().resolved(QUrl(QStringLiteral("api/doctor/receptionists/quick-create/"))));
        post.setRawHeader("Authorization", "Bearer " + dentist.toUtf8());
        post.setRawHeader("X-Timestamp", QByteArray::number(m_now));
        // The signature covers an empty body, not the encoded form, so it can be computed before
        // Qt has written the parts and their boundary.
        post.setRawHeader("X-Request-Signature", requestSignature(signingKey, m_now, {}));
        post.setRawHeader("X-Is-Multipart", "true");
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.post(post, form));
        // As a child of the reply the form is deleted along with it, and not before the transfer
        // has ended.
        form->setParent(reply.get());
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);

        // This sign-in skips the wire and asks the same service object, so it sees the account the
        // form has just created. The profile must join first and last name with one space.
        const QByteArray login = R"({"username":"desk2","password":"s3cret!"})";
        const QJsonObject session = bodyOf(demo->answer(request("POST", "/api/token/", login)));
        const QJsonObject profile = session.value("data").toObject().value("user_profile").toObject();
        QCOMPARE(profile.value("role").toString(), QStringLiteral("RECEPTIONIST"));
        QCOMPARE(profile.value("full_name").toString(), QStringLiteral("ليلى القدسي"));
    }

    void signInAndTokens()
    {
        auto demo = service();
        const QByteArray wrong = R"({"username":"dentist","password":"not-it"})";
        // The request is properly signed, so a wrong password shows as 401, apart from the 403
        // that a bad signature gets.
        const ScriptedReply refused = demo->answer(request("POST", "/api/token/", wrong));
        QCOMPARE(refused.status, 401);
        QCOMPARE(bodyOf(refused).value("message").toString(), QStringLiteral("بيانات الدخول غير صحيحة"));

        QCOMPARE(demo->answer(request("GET", "/api/profile/")).status, 401);
        const QByteArray login = R"({"username":"dentist","password":"demo1234"})";
        const QJsonObject session =
            bodyOf(demo->answer(request("POST", "/api/token/", login))).value("data").toObject();
        const QString access = session.value("access").toString();
        const QJsonObject profile = bodyOf(demo->answer(request("GET", "/api/profile/", {}, access)));
        QCOMPARE(profile.value("data").toObject().value("role").toString(), QStringLiteral("DENTIST"));

        // A token is the stand-in's own: another key's or an edited one is refused.
        QString forged = access;
        // Swaps the user name inside the token and leaves the rest alone. If the token did not
        // contain this text, nothing would be replaced and the next line would fail with 200.
        forged.replace(QStringLiteral("ZGVudGlzdA"), QStringLiteral("cmVjZXB0aW9u"));  // "dentist" -> "reception"
        QCOMPARE(demo->answer(request("GET", "/api/profile/", {}, forged)).status, 401);
        // A second service that never issued this token takes it, since it has the same key and
        // clock. Tokens are therefore checked by what they carry and not against a list kept by
        // the issuing object.
        QCOMPARE(service()->answer(request("GET", "/api/profile/", {}, access)).status, 200);

        // Expired, then renewed through the unsigned refresh the program sends.
        m_now += DemoService::accessLifetimeMs + 1;
        // One millisecond past its lifetime the access token is refused, while the refresh token
        // issued with it still works below.
        QCOMPARE(demo->answer(request("GET", "/api/profile/", {}, access)).status, 401);
        RecordedRequest renew{"POST",
                              "/api/token/refresh/",
                              {},
                              {{"Content-Type", "application/json"}},
                              QJsonDocument(QJsonObject{{"refresh", session.value("refresh")}}).toJson()};
        const ScriptedReply renewed = demo->answer(renew);
        QCOMPARE(renewed.status, 200);
        // The refresh answer carries "access" at its top level, unlike the sign-in answer, which
        // wraps it in "data".
        const QString fresh = bodyOf(renewed).value("access").toString();
        QCOMPARE(demo->answer(request("GET", "/api/profile/", {}, fresh)).status, 200);
    }

    void alignerPlanMovesToTheNextTray()
    {
        auto demo = service();
        const QString dentist = signIn(*demo, QStringLiteral("dentist"));
        const QString path = QStringLiteral("/api/dental/patient/101/aligner-tracker/");
        // Asks the service again at each call, so the comparisons see stored state and not the
        // answer to the write.
        const auto firstPlan = [&] {
            return bodyOf(demo->answer(request("GET", path, {}, dentist))).value("data").toArray().at(0).toObject();
        };
        QCOMPARE(firstPlan().value("current_stage").toInt(), 17);
        // Stage 18 of 18 is the last tray. The request says nothing about completion, so
        // is_completed must be worked out by the service from the two numbers.
        const QByteArray next =
            R"({"plan_name":"تقويم شفاف للفك العلوي","total_stages":18,"current_stage":18,"days_per_stage":14})";
        QCOMPARE(demo->answer(request("POST", path, next, dentist)).status, 200);
        QCOMPARE(firstPlan().value("current_stage").toInt(), 18);
        QVERIFY(firstPlan().value("is_completed").toBool());
        // Stage 19 of 18 is out of range; the 400 must also leave the stored stage at 18.
        const QByteArray beyond = R"({"plan_name":"x","total_stages":18,"current_stage":19,"days_per_stage":14})";
        QCOMPARE(demo->answer(request("POST", path, beyond, dentist)).status, 400);
        QCOMPARE(firstPlan().value("current_stage").toInt(), 18);
    }

    void plansAreCreatedToggledAndSigned()
    {
        auto demo = service();
        const QString dentist = signIn(*demo, QStringLiteral("dentist"));
        const auto plans = [&] {
            return bodyOf(demo->answer(request("GET", "/api/dental/patient/103/treatment-plans/", {}, dentist)))
                .value("data")
                .toArray();
        };
        // Patient 103 has to start without plans, because the steps below take the first plan to
        // be the one created here.
        QVERIFY(plans().isEmpty());
        // The net cost is derived by the service: 100 less 10 percent is 90, less an insurance
        // share of 0 is 90. The body is two adjacent raw strings that the compiler joins.
        const ScriptedReply created = demo->answer(request(
            "POST", "/api/dental/patient/103/treatment-plans/",
            R"({"title":"خطة","plan_tier":"ideal","total_estimated_cost":100.0,"discount_percentage":10.0,)"
            R"("insurance_estimated_coverage":0.0,"status":"draft","phases":[{"phase_name":"قلع","estimated_cost":100.0}]})",
            dentist));
        QCOMPARE(created.status, 201);
        // This is a snapshot used for its ids; later checks call plans() again to see the changes.
        const QJsonObject plan = plans().at(0).toObject();
        QCOMPARE(plan.value("net_patient_cost").toDouble(), 90.0);
        const int phaseId = plan.value("phases").toArray().at(0).toObject().value("id").toInt();
        QCOMPARE(
            demo->answer(request("POST", QStringLiteral("/api/dental/treatment-plans/phases/%1/toggle/").arg(phaseId),
                                 R"({"is_completed":true})", dentist))
                .status,
            200);
        QVERIFY(plans().at(0).toObject().value("phases").toArray().at(0).toObject().value("is_completed").toBool());

        const QString signPath =
            QStringLiteral("/api/dental/treatment-plans/%1/sign/").arg(plan.value("plan_id").toString());
        // Signed while the body is still empty, then given its form content below. That order
        // matters: a form is signed over an empty body, so signing after filling it in would give
        // a different signature.
        RecordedRequest sign = request("POST", signPath, {}, dentist);
        sign.headers[0] = {"Content-Type", "multipart/form-data; boundary=b"};
        // The parts are framed by hand, and "--b" must match the boundary named in the header just
        // above.
        sign.body = "--b\r\nContent-Disposition: form-data; name=\"signature_image\"; "
                    "filename=\"sig_1.png\"\r\n\r\nPNG\r\n--b--\r\n";
        QCOMPARE(demo->answer(sign).status, 200);
        QCOMPARE(plans().at(0).toObject().value("status").toString(), QStringLiteral("accepted"));
        // The plan is already accepted, and this body is JSON without an image. Its signature is
        // right, so the answer is 400 and not 403.
        QCOMPARE(demo->answer(request("POST", signPath, "{}", dentist)).status, 400);
    }

    void writesMoveTheRowsOfTheDay()
    {
        auto demo = service();
        const QString desk = signIn(*demo, QStringLiteral("reception"));
        const QString dentist = signIn(*demo, QStringLiteral("dentist"));
        QVERIFY(!desk.isEmpty() && !dentist.isEmpty());
        // The queue is read as the receptionist and the day as the dentist, so each write is
        // checked from both sides of the desk.
        const auto live = [&] { return bodyOf(demo->answer(request("GET", "/api/queue/live/", {}, desk))); };
        const auto day = [&] {
            return bodyOf(demo->answer(request("GET", "/api/doctor/appointments/today/", {}, dentist)))
                .value("data")
                .toObject();
        };
        const auto inDay = [&](const char *list) {
            QList<int> ids;
            for (const QJsonValue &row : day().value(list).toArray())
                ids.append(row.toObject().value("id").toInt());
            return ids;
        };
        QVERIFY(idsIn(live(), "waiting").contains(504));
        QVERIFY(!idsIn(live(), "current").contains(504));
        QVERIFY(!inDay("appointments").contains(504));  // booked, not arrived
        // Counts are compared with this starting value, so the test does not depend on how many
        // other patients the fixtures hold.
        const int pendingBefore = day().value("kpis").toObject().value("pending_count").toInt();

        // Arrival comes first and the move to the doctor second. The pending count rises by one
        // over the two steps together.
        QCOMPARE(demo->answer(request("POST", "/api/check-in-patient-ajax/504/",
                                      R"({"appointment_id":504,"is_paid":false})", desk))
                     .status,
                 200);
        QCOMPARE(demo->answer(request("POST", "/api/appointments/504/status/", R"({"status":"with_doctor"})", dentist))
                     .status,
                 200);
        QVERIFY(idsIn(live(), "current").contains(504));
        QVERIFY(!idsIn(live(), "waiting").contains(504));
        QVERIFY(inDay("appointments").contains(504));
        QCOMPARE(day().value("kpis").toObject().value("pending_count").toInt(), pendingBefore + 1);

        // Completing takes the patient out of the pending count again and moves the row from one
        // list of the day to the other.
        QCOMPARE(
            demo->answer(request("POST", "/api/appointments/504/status/", R"({"status":"completed"})", dentist)).status,
            200);
        QCOMPARE(day().value("kpis").toObject().value("pending_count").toInt(), pendingBefore);
        QVERIFY(inDay("day_completed_appts").contains(504));
        QVERIFY(!inDay("appointments").contains(504));
        // An unknown status on a known appointment is 400, while the next line's unknown
        // appointment is 404; both are properly signed.
        QCOMPARE(demo->answer(request("POST", "/api/appointments/504/status/", R"({"status":"gone"})", dentist)).status,
                 400);
        QCOMPARE(demo->answer(request("POST", "/api/check-in-patient-ajax/999/", R"({})", desk)).status, 404);
    }
};

// A core application without a GUI is enough, and it supplies the event loop the sockets need. The
// moc include that follows is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDemoService)
#include "tst_demo_service.moc"
