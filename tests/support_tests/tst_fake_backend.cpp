// The fake backend itself: scripted replies, delays and the request record
// that every other suite relies on.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include "fake_backend.h"

// Each test starts a FakeBackend of its own, scripts it, sends it real HTTP requests through the
// shared `nam` and compares the replies, or the recorded request, with the script. send() only
// starts a request; finished() runs the event loop until the reply is complete, so a test wraps
// one in the other and owns the reply it gets back.
class TestFakeBackend : public QObject
{
    Q_OBJECT
    QNetworkAccessManager nam;

    static QNetworkReply *finished(QNetworkReply *reply)
    {
        QSignalSpy spy(reply, &QNetworkReply::finished);
        // The wait needs a new signal: a reply that had already finished would sit out the full 10
        // seconds. After a timeout the reply is returned unfinished, for the caller's checks to
        // catch.
        if (!reply->isFinished())
            spy.wait(10000);
        return reply;
    }

    QNetworkReply *send(FakeBackend &backend, const QByteArray &verb, const QString &pathAndQuery,
                        const QByteArray &body = {})
    {
        // Paths are given without a leading slash and resolved against the base URL: "x" is
        // scripted as "/x".
        QNetworkRequest request(backend.baseUrl().resolved(QUrl(pathAndQuery)));
        request.setRawHeader("X-Test", "1");
        return nam.sendCustomRequest(request, verb, body);
    }

private slots:
    void scriptsAndRecords()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("POST", "/api/token/", ScriptedReply::json(201, R"({"status":"success"})"));
        std::unique_ptr<QNetworkReply> reply(
            finished(send(backend, "POST", "api/token/?q=%2B967&x=a%20b", R"({"a":1})")));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        QCOMPARE(reply->readAll(), QByteArray(R"({"status":"success"})"));
        QCOMPARE(backend.requests().size(), 1);
        const auto recorded = backend.requests().first();
        QCOMPARE(recorded.method, QByteArray("POST"));
        QCOMPARE(recorded.path, QStringLiteral("/api/token/"));
        // The script matched on the path alone; the query is kept apart and decoded, so %2B967
        // reads as +967.
        QCOMPARE(recorded.queryValue("q"), QStringLiteral("+967"));
        QCOMPARE(recorded.queryValue("x"), QStringLiteral("a b"));
        QCOMPARE(recorded.header("x-test"), QByteArray("1"));
        QCOMPARE(recorded.body, QByteArray(R"({"a":1})"));
    }

    void onceRepliesComeFirstThenTheStandingOne()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/x", ScriptedReply::json(200, "standing"));
        // Registered after the standing reply yet served before it, and used up by one request.
        backend.once("GET", "/x", ScriptedReply::json(500, "first"));
        std::unique_ptr<QNetworkReply> a(finished(send(backend, "GET", "x")));
        std::unique_ptr<QNetworkReply> b(finished(send(backend, "GET", "x")));
        QCOMPARE(a->readAll(), QByteArray("first"));
        QCOMPARE(b->readAll(), QByteArray("standing"));
        // Same path, other verb: neither script applies, hence the 404.
        std::unique_ptr<QNetworkReply> missing(finished(send(backend, "DELETE", "x")));
        QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    void delaysAReply()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/slow", ScriptedReply::json(200, "{}", 300));
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QNetworkReply> reply(finished(send(backend, "GET", "slow")));
        // Only a lower bound, with 10 ms of tolerance, so a slow machine does not fail it.
        QVERIFY(timer.elapsed() >= 290);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
    }

    void handlerSeesTheRequest()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.handle("PUT", "/echo", [](const RecordedRequest &r) { return ScriptedReply::json(200, r.body); });
        std::unique_ptr<QNetworkReply> reply(finished(send(backend, "PUT", "echo", "ping")));
        QCOMPARE(reply->readAll(), QByteArray("ping"));
    }
};

QTEST_GUILESS_MAIN(TestFakeBackend)
#include "tst_fake_backend.moc"
