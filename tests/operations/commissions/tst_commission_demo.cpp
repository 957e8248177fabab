// The demo stand-in's commissions, as the accountant walks through them:
// the ledger, a batch payout and a second payout of the same entry refused,
// a void, and a manual split that joins the ledger with its shares.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "demo_service.h"
#include "fake_backend.h"
#include "net/request_pipeline.h"

namespace {
// The same key signs the requests and is given to the demo service, so the signatures match.
const QByteArray signingKey = "test-signing-key-0028";
// One fixed time serves as both the request's timestamp and the service's clock, so the result
// does not depend on when the test runs.
const qint64 now = 1'800'000'000'000;
const QString actions = QStringLiteral("/dental_financial/commissions/ajax/");

// Builds a request as the client would send it. The token is left out when empty, as for the
// login, and everything except a GET is signed over the same timestamp and body that are sent. A
// changed body therefore needs a new request.
RecordedRequest request(const QByteArray &method, const QString &path, const QByteArray &body = {},
                        const QString &token = {})
{
    RecordedRequest made{method, path, {}, {{"Content-Type", "application/json"}}, body};
    if (!token.isEmpty())
        made.headers.append({"Authorization", "Bearer " + token.toUtf8()});
    if (method != "GET") {
        made.headers.append({"X-Timestamp", QByteArray::number(now)});
        made.headers.append({"X-Request-Signature", requestSignature(signingKey, now, body)});
    }
    return made;
}

QJsonObject bodyOf(const ScriptedReply &reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}
}

class CommissionDemoTest : public QObject
{
    Q_OBJECT

private slots:
    void accountantWalksThroughTheLedger()
    {
        DemoService demo(QStringLiteral(ORVANE_DEMO_FIXTURES), signingKey, [] { return now; });
        // The access token from the login is used by every later call.
        const QString token =
            bodyOf(demo.answer(request("POST", "/api/token/", R"({"username":"accountant","password":"demo1234"})")))
                .value("data")
                .toObject()
                .value("access")
                .toString();
        QVERIFY(!token.isEmpty());
        // This and the next helper ask the service again on each call, so they show the state
        // after the latest action.
        const auto ledger = [&] {
            return bodyOf(demo.answer(request("GET", "/api/dental/commissions/ledger/", {}, token)))
                .value("data")
                .toArray();
        };
        const auto pending = [&] {
            return bodyOf(demo.answer(request("GET", "/api/dental/commissions/summary/", {}, token)))
                .value("data")
                .toObject()
                .value("unsettled_balance_yer")
                .toDouble();
        };
        // The demo ledger: fifteen entries, settled and pending.
        const qsizetype entries = ledger().size();
        QCOMPARE(entries, 15);
        const double pendingBefore = pending();
        // The pending total must exceed the payout below, so that something is still owed after
        // it.
        QVERIFY(pendingBefore > 75800.0);

        QCOMPARE(demo.answer(request("POST", actions + "batch-settle/", R"({"split_ids":[301,303]})", token)).status,
                 200);
        QCOMPARE(pending(), pendingBefore - 75800.0);  // 301 and 303: 71,000 and 4,800
        // Entry 301 was already paid in the batch, so paying it singly must be refused.
        const ScriptedReply again = demo.answer(request("POST", actions + "settle-payout/301/", {}, token));
        QCOMPARE(again.status, 400);
        QCOMPARE(bodyOf(again).value("status").toString(), QStringLiteral("error"));

        QCOMPARE(demo.answer(request("POST", actions + "void-split/302/", R"({"reason":"x"})", token)).status, 200);
        // The voided entry leaves the list, which drops from 15 to 14.
        QCOMPARE(ledger().size(), entries - 1);

        // A gross of 50,000 less the 5,000 discount and 10,000 lab cost leaves 35,000; the
        // doctor's 14,000 checked below is 40 percent of that.
        const ScriptedReply saved = demo.answer(request(
            "POST", actions + "save-split/",
            R"({"doctor_id":1,"patient_id":1,"procedure_name":"حشوة","gross_tariff":50000.0,"discount_amount":5000.0,"discount_mode":"SHARED","lab_cost":10000.0})",
            token));
        QCOMPARE(saved.status, 201);
        QCOMPARE(ledger().size(), entries);
        // The new entry is expected at the front of the ledger.
        QCOMPARE(ledger().first().toObject().value("doctor_share_amount").toDouble(), 14000.0);
        // Only the payout and the new share change the total, so voiding entry 302 must have left
        // the pending balance as it was.
        QCOMPARE(pending(), pendingBefore - 75800.0 + 14000.0);
    }
};

QTEST_GUILESS_MAIN(CommissionDemoTest)
#include "tst_commission_demo.moc"
