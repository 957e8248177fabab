// The shared client against the fake backend: the headers and signature of
// each kind of request, the CSRF capture, the token refresh and its failures,
// concurrent 401s, and the connect and receive limits.
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "build_settings.h"
#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/session_store.h"
#include "net/session_token_holder.h"
#include "session_environment.h"
#include "task_outcome.h"

using namespace std::chrono_literals;

namespace {
// Recomputes the signature a write must carry: HMAC-SHA256 with the build's signing key over
// stamp, dot and body, as lower-case hex. A stamp of 1700 and the body {} give the input
// "1700.{}". The stamp is read from the recorded request, so the check holds whenever the client
// signed. The body text is a parameter of its own because a multipart request is signed over an
// empty text, not over the bytes it sends.
QByteArray expectedSignature(const RecordedRequest &request, const QByteArray &bodyText)
{
    return QMessageAuthenticationCode::hash(request.header("X-Timestamp") + '.' + bodyText,
                                            QByteArray(buildsettings::signingKey), QCryptographicHash::Sha256)
        .toHex();
}

// Takes the headers as a list, so that one reply can carry Set-Cookie twice, as two rows of
// csrfTokenCapture need.
ScriptedReply withHeaders(int status, const QByteArray &body, HeaderList headers)
{
    return {status, body, std::move(headers), 0};
}
}

// QtTest uses one object of this class for every test function, so the members outlive a single
// test; init() and cleanup() bracket each function and each data row. Tests script the backend
// first, then run a client call to its end with settle(), then look at the requests the backend
// recorded and at the storage, cache and token holder.
class TestApiClient : public QObject
{
    Q_OBJECT
    SessionEnvironment env;
    // These are references to the environment's own pointers, not copies: init() starts the
    // environment long after this object is built, and a pointer assigned then is seen through
    // them. Members are initialised in the order of declaration, so env has to stay above them.
    std::unique_ptr<FakeBackend> &backend = env.backend;
    FakePlugins &fakes = env.fakes;
    Box *&cache = env.cache;
    std::shared_ptr<ApiClient> client;

    // Needs a started backend, whose address it reads. A test that wants a tenant or other limits
    // calls it again after init(), and the new client takes the place of the default one both here
    // and in AppScope. Call it before captureToken(), which sends through the client held at that
    // moment.
    void makeClient(ApiTimeouts limits = {}, std::optional<QString> tenant = std::nullopt)
    {
        client = std::make_shared<ApiClient>(ApiClientConfig{backend->baseUrl().toString(), tenant, limits});
        AppScope::instance().install(client);
    }

    SessionTokenHolder &holder() { return AppScope::instance().get<SessionTokenHolder>(); }

    // A signed-in session: token held and the five keys stored.
    void signedIn(const QString &refreshToken = QStringLiteral("refresh-1"))
    {
        // settle() turns an exception from the save into false, which fails the check. QVERIFY
        // returns from this helper alone, so the calling test carries on after a failure here.
        QVERIFY(settle(saveSession("access-old", "Dr Salem", refreshToken, "DENTIST", "7")));
    }

    // A first reply that hands out a CSRF token.
    void captureToken(const QByteArray &setCookie)
    {
        // Scripted with once(), so the reply is used up by this request and a test can script its
        // own next reply for the same path, as csrfTokenCapture does.
        backend->once("GET", "/api/csrf/", withHeaders(200, "{}", {{"Set-Cookie", setCookie}}));
        QVERIFY(settle(client->get("api/csrf/")).value);
    }

private slots:
    void init()
    {
        // Has to come first: the cache entry and the client's base address below both depend on
        // what the environment has started.
        QVERIFY(env.start());
        // Gives the cache something to lose. Tests of a refused refresh expect the cache to be
        // empty afterwards, the others expect it untouched.
        cache->put("doctors_cache", Json::array({1, 2}));
        makeClient();
    }

    // QtTest calls this after a failed check too, where the test function has returned early, so
    // the next init() does not meet an environment that still runs.
    void cleanup()
    {
        env.stop();
        client.reset();
    }

    void getCarriesBearerTenantAndDefaultsButNoWriteHeaders()
    {
        makeClient({}, QStringLiteral("clinic-7"));
        holder().setToken(QStringLiteral("tok-1"));
        // The token is captured before the request under test. Without it the absence of
        // X-CSRFToken and Cookie would prove nothing, since the client would have no token to
        // send; with it, their absence shows that a GET leaves them out.
        captureToken("csrftoken=abc; Path=/");
        backend->on("GET", "/api/patients/search/", ScriptedReply::json(200, R"({"status":"success"})"));

        // The query value mixes a plus sign, a space and an Arabic letter, three things that a
        // wrong encoding would change. It is checked below both as raw text, with %2B and %20, and
        // decoded again.
        const auto outcome = settle(client->get("api/patients/search/", {{"q", "+967 77 م"}, {"page", "2"}}));
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->status, 200);
        QVERIFY(outcome.value->body["status"] == "success");

        const RecordedRequest sent = backend->requestsTo("/api/patients/search/").constFirst();
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(sent.header("X-Tenant-ID"), QByteArray("clinic-7"));
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
        QCOMPARE(sent.header("User-Agent"), QByteArray(ApiClient::userAgent));
        for (const char *absent :
             {"Content-Type", "X-CSRFToken", "Cookie", "X-Timestamp", "X-Request-Signature", "X-Is-Multipart"})
            QVERIFY2(!sent.hasHeader(absent), absent);
        // "+" is percent-encoded, so the phone is not read as a space.
        QVERIFY(sent.rawQuery.startsWith("q=%2B967%2077%20"));
        QCOMPARE(sent.queryValue("q"), QStringLiteral("+967 77 م"));
        QCOMPARE(sent.queryValue("page"), QStringLiteral("2"));
    }

    void writingRequestsAreSignedOverTheBytesSent_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("bodyKind");  // 0 none, 1 JSON, 2 form
        // The text the signature must cover, which is not always the body sent: it is empty for a
        // request without a body and also for a multipart form. For JSON it is the exact body
        // text.
        QTest::addColumn<QByteArray>("signedBody");
        QTest::newRow("POST without body") << QByteArray("POST") << 0 << QByteArray();
        // Fixes two details of the JSON text: zeta stays ahead of alpha, as inserted, and 12.0
        // keeps its decimal. Sorted keys or a fee written as 12 would change the bytes and with
        // them the signature.
        QTest::newRow("PUT keeps key order")
            << QByteArray("PUT") << 1 << QByteArray(R"({"zeta":1,"alpha":"سن 16","fee":12.0})");
        QTest::newRow("multipart PATCH") << QByteArray("PATCH") << 2 << QByteArray();
    }

    // Sends one request per row and compares both the signature and, for JSON, the recorded body
    // with the same signedBody. Passing both shows that the text signed and the bytes sent are one
    // and the same.
    void writingRequestsAreSignedOverTheBytesSent()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, bodyKind);
        QFETCH(QByteArray, signedBody);
        holder().setToken(QStringLiteral("tok-1"));
        backend->on(method, "/api/profile/", ScriptedReply::json(200, "{}"));

        ApiRequest request{method, "api/profile/", {}, {}, {}};
        if (bodyKind == 1) {
            Json body = Json::object();
            body["zeta"] = 1;
            body["alpha"] = "سن 16";
            body["fee"] = 12.0;
            request.body = body;
        } else if (bodyKind == 2) {
            // The directory and its picture are deleted when this branch ends, so the form is sent
            // and settled in here, while the file exists, and not by the common send further down.
            QTemporaryDir files;
            MultipartForm form;
            form.addField("first_name", "سالم");
            QFile picture(files.filePath("face.png"));
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write("PNGDATA");
            // QFile buffers what is written; closing puts the bytes on disk before the form refers
            // to the file by its name.
            picture.close();
            form.addFile("profile_picture", picture.fileName());
            request.body = form;
            QVERIFY(settle(client->send(request)).value);
        }
        if (bodyKind != 2)
            QVERIFY(settle(client->send(request)).value);

        const RecordedRequest sent = backend->requests().constLast();
        // Milliseconds since the epoch. A missing or unreadable header converts to 0, which is far
        // more than the allowed 60000 ms from now, so it fails as well.
        const qint64 stamp = sent.header("X-Timestamp").toLongLong();
        QVERIFY(qAbs(QDateTime::currentMSecsSinceEpoch() - stamp) < 60000);
        QCOMPARE(sent.header("X-Request-Signature"), expectedSignature(sent, signedBody));
        // The header is expected on every write, with "false" for JSON and for no body; it is not
        // simply left out.
        QCOMPARE(sent.header("X-Is-Multipart"), QByteArray(bodyKind == 2 ? "true" : "false"));
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok-1"));
        if (bodyKind == 0) {
            QVERIFY(!sent.hasHeader("Content-Type"));
            QVERIFY(sent.body.isEmpty());
        } else if (bodyKind == 1) {
            QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(sent.body, signedBody);
        } else {
            QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
            QVERIFY(sent.body.contains("name=\"first_name\"\r\n\r\n" + QStringLiteral("سالم").toUtf8()));
            // The part names the bare file, face.png, although the form was given the full path in
            // the temporary directory.
            QVERIFY(sent.body.contains("name=\"profile_picture\"; filename=\"face.png\""));
            QVERIFY(sent.body.contains("PNGDATA"));
        }
    }

    void emptyTokenSendsNoAuthorization()
    {
        // The holder is given a token here, but an empty one. It must count as no token, or the
        // request would go out with a bearer header that has nothing after the word Bearer.
        holder().setToken(QString());
        backend->on("POST", "/api/x/", ScriptedReply::json(200, "{}"));
        QVERIFY(settle(client->post("api/x/", Json{{"a", 1}})).value);
        QVERIFY(!backend->requests().constLast().hasHeader("Authorization"));
    }

    void csrfTokenCapture_data()
    {
        QTest::addColumn<HeaderList>("cookies");
        QTest::addColumn<int>("status");
        // By then the client already holds the token "first", so a row that expects "first" says
        // that the second reply left the token alone.
        QTest::addColumn<QByteArray>("expected");  // X-CSRFToken sent afterwards
        QTest::newRow("token with attributes")
            << HeaderList{{"Set-Cookie", "csrftoken=Tok9; expires=Thu, 01 Jan 2037 00:00:00 GMT; Path=/"}} << 200
            << QByteArray("Tok9");
        // An empty value is a capture too: it replaces "first", and the next write still sends
        // X-CSRFToken, with nothing in it.
        QTest::newRow("empty token") << HeaderList{{"Set-Cookie", "csrftoken=; Path=/"}} << 200 << QByteArray("");
        QTest::newRow("another cookie") << HeaderList{{"Set-Cookie", "sessionid=s1; HttpOnly"}} << 200
                                        << QByteArray("first");
        // What counts is the text after the last "=" of the cookie's own name and value:
        // "csrftoken=a=b=c" gives "c". The "=" in "Path=/" plays no part, so the attributes are
        // cut off at the semicolon before that.
        QTest::newRow("token holding =") << HeaderList{{"Set-Cookie", "csrftoken=a=b=c; Path=/"}} << 200
                                         << QByteArray("c");
        QTest::newRow("two cookies, token second")
            << HeaderList{{"Set-Cookie", "sessionid=s1; Path=/"}, {"Set-Cookie", "csrftoken=second; Path=/"}} << 200
            << QByteArray("second");
        // The status is 201 here, which shows that a token is also read from a successful reply
        // other than 200.
        QTest::newRow("two tokens, later wins")
            << HeaderList{{"Set-Cookie", "csrftoken=one; Path=/"}, {"Set-Cookie", "csrftoken=two; Path=/"}} << 201
            << QByteArray("two");
        QTest::newRow("failed reply is not read")
            << HeaderList{{"Set-Cookie", "csrftoken=bad; Path=/"}} << 400 << QByteArray("first");
    }

    void csrfTokenCapture()
    {
        QFETCH(HeaderList, cookies);
        QFETCH(int, status);
        QFETCH(QByteArray, expected);
        captureToken("csrftoken=first; Path=/");
        backend->once("GET", "/api/csrf/", withHeaders(status, "{}", cookies));
        // The outcome is not checked, because the row with status 400 ends in an exception by
        // design; what matters is the token the next write carries.
        settle(client->get("api/csrf/"));
        backend->on("POST", "/api/write/", ScriptedReply::json(200, "{}"));
        QVERIFY(settle(client->post("api/write/")).value);

        const RecordedRequest sent = backend->requestsTo("/api/write/").constFirst();
        // Presence is checked by itself, since for the empty token a comparison of values alone
        // may not tell an empty header from a missing one.
        QVERIFY(sent.hasHeader("X-CSRFToken"));
        QCOMPARE(sent.header("X-CSRFToken"), expected);
        // The cookie is built from the bare token, such as "csrftoken=Tok9", without the
        // attributes that came along with it.
        QCOMPARE(sent.header("Cookie"), "csrftoken=" + expected);
    }

    void unauthorizedWithoutRefreshTokenIsPassedOn()
    {
        // The session is stored with an empty refresh token, so there is nothing to refresh with.
        // The 401 must then reach the caller with its own body, no refresh request may go out, and
        // the session stays: unlike a refresh refused with 401, this case clears neither storage
        // nor cache.
        signedIn(QString());
        backend->on("GET", "/api/profile/", ScriptedReply::json(401, R"({"detail":"expired"})"));
        const auto outcome = settle(client->get("api/profile/"));
        const ApiError failure = outcome.apiError();
        QCOMPARE(failure.kind(), ApiError::Kind::badResponse);
        QCOMPARE(failure.status(), 401);
        QVERIFY(failure.reply()->body["detail"] == "expired");
        QVERIFY(backend->requestsTo("/api/token/refresh/").isEmpty());
        QCOMPARE(fakes.secureStorage->values.value(sessionkeys::accessToken), QStringLiteral("access-old"));
        QVERIFY(hasAccessToken());
        QCOMPARE(cache->size(), 2);
    }

    // The refresh request goes through the bare client: JSON with its
    // Content-Type, no bearer, no tenant, no signature, not the app's agent.
    void successfulRefreshRepeatsTheRequestSignedAnew_data()
    {
        QTest::addColumn<QByteArray>("refreshReply");
        // This reply also offers a new refresh token, "refresh-2". The last check of the test
        // expects it to be ignored: the stored one is still "refresh-1".
        QTest::newRow("access at the top") << QByteArray(R"({"access":"access-new","refresh":"refresh-2"})");
        QTest::newRow("access under data") << QByteArray(R"({"data":{"access":"access-new"}})");
    }

    void successfulRefreshRepeatsTheRequestSignedAnew()
    {
        QFETCH(QByteArray, refreshReply);
        makeClient({}, QStringLiteral("clinic-7"));
        signedIn();
        // The answer depends on the bearer and not on the order of calls, so a repetition that
        // still carried the old token would get a second 401 and the test would fail.
        backend->handle("PUT", "/api/plan/", [](const RecordedRequest &request) {
            return request.header("Authorization") == "Bearer access-new"
                ? ScriptedReply::json(200, R"({"status":"success","n":2})")
                : ScriptedReply::json(401, R"({"detail":"expired"})");
        });
        backend->on("POST", "/api/token/refresh/", ScriptedReply::json(200, refreshReply));

        const auto outcome = settle(client->put("api/plan/", Json{{"title", "خطة"}, {"tier", "ideal"}}));
        QVERIFY(outcome.value);
        QVERIFY(outcome.value->body["n"] == 2);

        const auto refreshes = backend->requestsTo("/api/token/refresh/");
        QCOMPARE(refreshes.size(), 1);
        const RecordedRequest &refresh = refreshes.constFirst();
        QCOMPARE(refresh.body, QByteArray(R"({"refresh":"refresh-1"})"));
        QCOMPARE(refresh.header("Content-Type"), QByteArray("application/json"));
        for (const char *absent : {"Authorization", "X-Tenant-ID", "X-Timestamp", "X-Request-Signature"})
            QVERIFY2(!refresh.hasHeader(absent), absent);
        QVERIFY(refresh.header("User-Agent") != QByteArray(ApiClient::userAgent));

        const auto puts = backend->requestsTo("/api/plan/");
        QCOMPARE(puts.size(), 2);
        const RecordedRequest &repeated = puts.constLast();
        QCOMPARE(repeated.header("Authorization"), QByteArray("Bearer access-new"));
        QCOMPARE(repeated.header("X-Tenant-ID"), QByteArray("clinic-7"));
        // The repetition must send the same bytes as the first attempt, while its signature is
        // checked against the stamp it carries itself.
        QCOMPARE(repeated.body, puts.constFirst().body);
        QCOMPARE(repeated.header("X-Request-Signature"), expectedSignature(repeated, repeated.body));

        // The new token has to reach both places: the holder, from which the bearer header is
        // filled, and the secure storage, where the old one must be replaced.
        QCOMPARE(holder().token(), std::optional<QString>(QStringLiteral("access-new")));
        QCOMPARE(fakes.secureStorage->values.value(sessionkeys::accessToken), QStringLiteral("access-new"));
        QCOMPARE(fakes.secureStorage->values.value(sessionkeys::refreshToken), QStringLiteral("refresh-1"));
    }

    void multipartFormIsRebuiltForTheRepetition()
    {
        signedIn();
        QTemporaryDir files;
        QFile scan(files.filePath("xray.jpg"));
        QVERIFY(scan.open(QIODevice::WriteOnly));
        scan.write("JPEGBYTES");
        scan.close();
        MultipartForm form;
        form.addField("note", "upper");
        form.addFile("image", scan.fileName());
        // The single reply is served first and the lasting one afterwards, so the first upload
        // gets 401 and the repetition 200.
        backend->once("PATCH", "/api/upload/", ScriptedReply::json(401, "{}"));
        backend->on("PATCH", "/api/upload/", ScriptedReply::json(200, "{}"));
        backend->on("POST", "/api/token/refresh/", ScriptedReply::json(200, R"({"access":"access-new"})"));

        QVERIFY(settle(client->patch("api/upload/", form)).value);
        const auto uploads = backend->requestsTo("/api/upload/");
        QCOMPARE(uploads.size(), 2);
        // The second upload must hold the file's bytes and the field again. A body that the first
        // attempt had read to its end would leave the repetition empty.
        QVERIFY(uploads.constLast().body.contains("JPEGBYTES"));
        QVERIFY(uploads.constLast().body.contains("name=\"note\""));
        QCOMPARE(uploads.constLast().header("X-Is-Multipart"), QByteArray("true"));
    }

    void failedRefreshClearsTheSessionAndPassesTheFirst401_data()
    {
        QTest::addColumn<QByteArray>("refreshScript");  // refresh status + body
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<bool>("repetitionFails");
        // True just for the two rows in which a 401 comes back once more, from the refresh itself
        // or from the repeated request. A refresh that merely brings no usable token leaves the
        // session as it was.
        QTest::addColumn<bool>("cleared");
        QTest::newRow("refresh answered 401") << QByteArray(R"({"detail":"bad refresh"})") << 401 << false << true;
        QTest::newRow("repetition answered 401") << QByteArray(R"({"access":"access-new"})") << 200 << true << true;
        // Only the status differs from a good refresh: a 201 is not accepted, even though its body
        // holds a token.
        QTest::newRow("refresh answered 201") << QByteArray(R"({"access":"access-new"})") << 201 << false << false;
        QTest::newRow("refresh without access") << QByteArray(R"({"status":"success"})") << 200 << false << false;
        // As at sign-in, only a text that is not empty is a token: no token
        // is stored and the request is not repeated without one.
        QTest::newRow("empty access") << QByteArray(R"({"access":""})") << 200 << false << false;
        QTest::newRow("access a number") << QByteArray(R"({"access":12345})") << 200 << false << false;
        QTest::newRow("access an object") << QByteArray(R"({"access":{"token":"x"}})") << 200 << false << false;
        QTest::newRow("empty access under data")
            << QByteArray(R"({"access":null,"data":{"access":""}})") << 200 << false << false;
        // An empty text at the top already decides the matter. The good token under data is not
        // used, so the request is not repeated.
        QTest::newRow("empty access at the top, data not read")
            << QByteArray(R"({"access":"","data":{"access":"access-new"}})") << 200 << false << false;
    }

    // Traced for "repetition answered 401": the queue answers 401 "first", the refresh gives
    // access-new, the repetition gets 401 "second", the session is cleared and the caller receives
    // "first". In the rows without a usable token the chain ends after the refresh, and the queue
    // has been asked once.
    void failedRefreshClearsTheSessionAndPassesTheFirst401()
    {
        QFETCH(QByteArray, refreshScript);
        QFETCH(int, refreshStatus);
        QFETCH(bool, repetitionFails);
        QFETCH(bool, cleared);
        signedIn();
        captureToken("csrftoken=keep; Path=/");
        backend->once("GET", "/api/queue/live/", ScriptedReply::json(401, R"({"message":"first"})"));
        // Where no repetition is expected it would succeed with 200, so one sent by mistake shows
        // up twice over: no 401 reaches the caller, and the request count is wrong.
        backend->on("GET", "/api/queue/live/",
                    repetitionFails ? ScriptedReply::json(401, R"({"message":"second"})")
                                    : ScriptedReply::json(200, "{}"));
        backend->on("POST", "/api/token/refresh/", ScriptedReply::json(refreshStatus, refreshScript));

        const ApiError failure = settle(client->get("api/queue/live/")).apiError();
        QCOMPARE(failure.status(), 401);
        QVERIFY(failure.reply()->body["message"] == "first");
        QCOMPARE(backend->requestsTo("/api/token/refresh/").size(), 1);
        QCOMPARE(backend->requestsTo("/api/queue/live/").size(), repetitionFails ? 2 : 1);

        if (cleared) {
            QVERIFY(fakes.secureStorage->values.isEmpty());
            QVERIFY(cache->isEmpty());
            QVERIFY(!hasAccessToken());
        } else {
            QCOMPARE(fakes.secureStorage->values.size(), 5);
            QCOMPARE(fakes.secureStorage->values.value(sessionkeys::accessToken), QStringLiteral("access-old"));
            QCOMPARE(cache->size(), 2);
            QCOMPARE(holder().token(), std::optional<QString>(QStringLiteral("access-old")));
        }
        // The CSRF token outlives both endings: clearing the session removes the stored keys and
        // the cache but not the token this client captured.
        QCOMPARE(client->csrfToken(), std::optional<QString>(QStringLiteral("keep")));
    }

    void unauthorizedRefreshCallIsNotRefreshedAgain()
    {
        signedIn();
        backend->on("POST", "/api/token/refresh/", ScriptedReply::json(401, "{}"));
        // The refresh address is called here through the shared client, with a refresh token
        // stored, so a refresh would be possible. The 401 must still be final: answering it with
        // another refresh would send a second request to the same address. The session is kept
        // too.
        const ApiError failure = settle(client->post("api/token/refresh/", Json{{"refresh", "x"}})).apiError();
        QCOMPARE(failure.status(), 401);
        QCOMPARE(backend->requestsTo("/api/token/refresh/").size(), 1);
        QCOMPARE(fakes.secureStorage->values.size(), 5);
    }

    void concurrent401sEachRefreshOnTheirOwn()
    {
        signedIn();
        for (const QString &path : {QStringLiteral("/api/a/"), QStringLiteral("/api/b/")})
            backend->handle("GET", path, [](const RecordedRequest &request) {
                // Just the old token is refused, so a repetition passes with either of the two new
                // ones. The delay keeps both first attempts under way at the same time.
                return request.header("Authorization") == "Bearer access-old"
                    ? ScriptedReply::json(401, "{}", 50)
                    : ScriptedReply::json(200, R"({"ok":true})");
            });
        int issued = 0;
        backend->handle("POST", "/api/token/refresh/", [&issued](const RecordedRequest &) {
            ++issued;
            // Every refresh hands out a token of its own, access-1 and then access-2.
            return ScriptedReply::json(200, QStringLiteral(R"({"access":"access-%1"})").arg(issued).toUtf8(), 20);
        });

        auto both = [](ApiClient &api) -> QCoro::Task<int> {
            // A QCoro task starts running when it is called, not when it is awaited. Both requests
            // are therefore on their way before the first co_await; awaiting each call directly
            // would run them one after the other.
            auto first = api.get("api/a/");
            auto second = api.get("api/b/");
            const ApiResponse a = co_await std::move(first);
            const ApiResponse b = co_await std::move(second);
            co_return a.status + b.status;
        };
        const auto outcome = settle(both(*client));
        QVERIFY(outcome.value);
        // The sum of two statuses of 200, not an HTTP status of 400.
        QCOMPARE(*outcome.value, 400);
        // Two refreshes are the expected number: the requests do not share one. Each address is
        // then asked twice, once with the old token and once with a new one.
        QCOMPARE(backend->requestsTo("/api/token/refresh/").size(), 2);
        QCOMPARE(backend->requestsTo("/api/a/").size(), 2);
        QCOMPARE(backend->requestsTo("/api/b/").size(), 2);
        QVERIFY(fakes.secureStorage->values.value(sessionkeys::accessToken).startsWith("access-"));
        QCOMPARE(fakes.secureStorage->values.value(sessionkeys::refreshToken), QStringLiteral("refresh-1"));
    }

    void sharedClientWaitsFifteenSecondsToConnectAndTwentyFiveForData()
    {
        // Reads the configured limits without sending a request, since waiting them out would take
        // up to 25 seconds.
        const std::shared_ptr<ApiClient> shared = createApiClient();
        QCOMPARE(shared->timeouts().connect, std::chrono::milliseconds(15s));
        QCOMPARE(shared->timeouts().receive, std::chrono::milliseconds(25s));
    }

    void silentServerGivesAReceiveTimeout()
    {
        makeClient({5000ms, 300ms});
        backend->on("POST", "/api/slow/", ScriptedReply::json(200, "{}", 3000));
        QElapsedTimer clock;
        clock.start();
        const ApiError failure = settle(client->post("api/slow/", Json{{"a", 1}})).apiError();
        QCOMPARE(failure.kind(), ApiError::Kind::receiveTimeout);
        // The bound lies between the 300 ms limit and the 3000 ms reply, so the error must come
        // from the limit and not from the end of the wait.
        QVERIFY(clock.elapsed() < 2500);
    }

    // A client dropped while its request waits for the reply (a change of
    // user replaces the client) takes the reply with it: the receive limit
    // must not fire into the reply that is gone.
    void droppedClientStopsTheLimitsOfItsWaitingRequest()
    {
        backend->on("POST", "/api/slow/", ScriptedReply::json(200, "{}", 1500));
        // Held by a unique_ptr and not installed in AppScope as makeClient() would do, so that the
        // reset below really destroys the client.
        auto dropped =
            std::make_unique<ApiClient>(ApiClientConfig{backend->baseUrl().toString(), std::nullopt, {5000ms, 200ms}});
        auto waiting = dropped->post("api/slow/", Json{{"a", 1}});
        // Waits until the backend has the request, so that the client is dropped while it waits
        // for the reply and not while it is still connecting.
        QTRY_VERIFY_WITH_TIMEOUT(!backend->requestsTo("/api/slow/").isEmpty(), 5000);
        dropped.reset();
        // Long enough for the 200 ms receive limit to run out, yet well before the reply due at
        // 1500 ms. If the limit were still running it would fire in this time.
        QTest::qWait(600);
        // With the reply gone nothing resumes the task, so it stays unfinished; it ends with
        // neither a value nor a time-out.
        QVERIFY(!waiting.isReady());
    }

    // The connect limit ends once the connection is up, and a reply that
    // comes within the receive limit is not a time-out however slow.
    void slowReplyWithinTheReceiveLimitSucceeds()
    {
        // The reply comes after 500 ms, five times the connect limit but within the receive limit.
        // A connect limit left running after the connection is up would end the request at 100 ms.
        makeClient({100ms, 2000ms});
        backend->on("GET", "/api/slow/", ScriptedReply::json(200, R"({"late":true})", 500));
        const auto outcome = settle(client->get("api/slow/"));
        QVERIFY(outcome.value);
        QVERIFY(outcome.value->body["late"] == true);
    }

    // A local server that accepts the TCP connection but never answers the
    // TLS handshake: the connection never comes up.
    void connectionThatNeverComesUpGivesAConnectTimeout()
    {
        // Without TLS support the request would fail at once for another reason, and the connect
        // limit would not be tested.
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        // The connect limit has to cover the TLS handshake as well, as TCP alone does connect
        // here. The receive limit of 5000 ms lies above the 4000 ms bound checked below, so it
        // cannot be what ended the request.
        ApiClient tls(
            {QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort()), std::nullopt, {300ms, 5000ms}});
        QElapsedTimer clock;
        clock.start();
        const ApiError failure = settle(tls.post("api/token/", Json{{"username", "a"}})).apiError();
        QCOMPARE(failure.kind(), ApiError::Kind::connectTimeout);
        QVERIFY(clock.elapsed() < 4000);
    }

    void refusedConnectionIsAConnectionError()
    {
        // Listening on port 0 lets the system pick a free port; once the server is closed nothing
        // listens there and the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        ApiClient unreachable({QStringLiteral("http://127.0.0.1:%1/").arg(port), std::nullopt, {}});
        const ApiError failure = settle(unreachable.get("api/profile/")).apiError();
        QCOMPARE(failure.kind(), ApiError::Kind::connectionError);
        QVERIFY(!failure.reply());
    }

    void nonJsonReplyIsKeptAsText()
    {
        backend->on("GET", "/api/page/", withHeaders(500, "<html>oops</html>", {{"Content-Type", "text/html"}}));
        const ApiError failure = settle(client->get("api/page/")).apiError();
        QCOMPARE(failure.status(), 500);
        // The text is held as a JSON string, so the body is still a Json value and code that looks
        // for keys must expect one that is not an object.
        QVERIFY(failure.reply()->body == Json("<html>oops</html>"));
    }

    // A reply nested deeper than 64 levels is kept as its text, never built
    // into a tree, so the user is told the generic failure instead of the
    // program running out of stack.
    void deeplyNestedReplyIsKeptAsText_data()
    {
        // The reply's object is a level of its own: a depth of 63 makes 64 levels and is still
        // parsed, 64 makes 65 and is kept as text.
        QTest::addColumn<int>("depth");  // of `message`, inside the reply's object
        QTest::addColumn<QString>("shown");
        QTest::newRow("63") << 63 << QString(63, '[') + QString(63, ']');
        QTest::newRow("64") << 64 << QStringLiteral("حدث خطأ أثناء معالجة الطلب.");
        QTest::newRow("50,000") << 50000 << QStringLiteral("حدث خطأ أثناء معالجة الطلب.");
    }

    void deeplyNestedReplyIsKeptAsText()
    {
        QFETCH(int, depth);
        QFETCH(QString, shown);
        // For a depth of 2 this gives {"message":[[]]}.
        const QByteArray body = R"({"message":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
        backend->on("POST", "/api/notes/", ScriptedReply::json(400, body));
        const ApiError failure = settle(client->post("api/notes/", Json::object())).apiError();
        QCOMPARE(failure.status(), 400);
        QCOMPARE(failure.reply()->body.is_string(), depth >= 64);
        // At 63 the message is a list and is shown as its JSON text. From 64 on the body is one
        // string without a message key, which leads to the generic text.
        QCOMPARE(mapErrorToMessage(failure), shown);
    }
};

QTEST_MAIN(TestApiClient)
#include "tst_api_client.moc"
