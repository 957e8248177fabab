// The demo stand-in's dental lab, as the lab user walks through it: the
// partners, a patient's orders, a dispatched work order joining the list, an
// approved audit moving it into the clinic, its cementation, and a second
// cementation refused.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "demo_service.h"
#include "fake_backend.h"
#include "net/request_pipeline.h"

namespace {
// Each step is built by request(), handed straight to DemoService::answer(), and its JSON read
// back through bodyOf(). The steps share one service and must keep their order: the login's token
// goes into each later request, and the dispatched order's id into the audit and both status
// changes. The order list is fetched again after each accepted change, so the checks see what the
// service kept, not just what it replied.
const QByteArray signingKey = "test-signing-key-0030";
// Serves as the service's clock and as the timestamp of the signed requests, so the two always
// agree, whatever the real time.
const qint64 now = 1'800'000'000'000;

RecordedRequest request(const QByteArray &method, const QString &path, const QByteArray &body = {},
                        const QString &token = {}, const QByteArray &type = "application/json")
{
    RecordedRequest made{method, path, {}, {{"Content-Type", type}}, body};
    if (!token.isEmpty())
        made.headers.append({"Authorization", "Bearer " + token.toUtf8()});
    // A GET carries neither timestamp nor signature.
    if (method != "GET") {
        const bool multipart = type.startsWith("multipart/");
        made.headers.append({"X-Timestamp", QByteArray::number(now)});
        // The signature of a multipart request is computed over an empty body; any other body is
        // signed byte for byte, so it must not change afterwards.
        made.headers.append({"X-Request-Signature", requestSignature(signingKey, now, multipart ? QByteArray() : body)});
    }
    return made;
}

// A body that is not a JSON object gives an empty object, so lookups end in empty values and a
// check fails rather than the program crashing.
QJsonObject bodyOf(const ScriptedReply &reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}

// The delimiter b0 must match the boundary in the caller's content type. Values are written
// unescaped, so none may contain a delimiter line.
QByteArray formOf(const QList<std::pair<QByteArray, QByteArray>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields)
        body += "--b0\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    return body + "--b0--\r\n";
}
}

class LabDemoTest : public QObject
{
    Q_OBJECT

private slots:
    void labUserWalksThroughThePipeline()
    {
        DemoService demo(QStringLiteral(ORVANE_DEMO_FIXTURES), signingKey, [] { return now; });
        const QString token = bodyOf(demo.answer(request("POST", "/api/token/", R"({"username":"lab","password":"demo1234"})")))
                                  .value("data").toObject().value("access").toString();
        QVERIFY(!token.isEmpty());
        const QJsonArray partners = bodyOf(demo.answer(request("GET", "/api/dental/lab/partners/", {}, token))).value("data").toArray();
        QCOMPARE(partners.size(), 2);
        const auto orders = [&] {
            return bodyOf(demo.answer(request("GET", "/api/dental/patient/101/lab-orders/", {}, token))).value("data").toArray();
        };
        QCOMPARE(orders().size(), 3);

        const ScriptedReply sent = demo.answer(request(
            "POST", "/api/dental/lab/work-orders/dispatch/101/",
            formOf({{"lab_partner_id", "9"}, {"catalog_item_id", "31"}, {"teeth_numbers_fdi", "11, 21"},
                    {"shade_body_primary", "2M2"}, {"stump_prep_shade", "ND2"}, {"target_delivery_date", "2026-12-21"},
                    {"lab_cost_yer", "25000.0"}, {"is_rush_order", "false"}, {"is_implant_case", "true"},
                    {"technician_special_notes", ""}}),
            token, "multipart/form-data; boundary=b0"));
        QCOMPARE(sent.status, 201);
        QCOMPARE(orders().size(), 4);
        // The new order is expected at the front of the list, and the later first() checks rely on
        // that too.
        const QJsonObject added = orders().first().toObject();
        QCOMPARE(added.value("status").toString(), QStringLiteral("impression_sent"));
        QCOMPARE(added.value("lab_cost_yer").toDouble(), 25000.0);
        const QString id = QString::number(added.value("id").toInt());

        QCOMPARE(demo.answer(request("POST", "/api/dental/lab-orders/" + id + "/qa-audit/",
                                     R"({"is_approved_for_patient_delivery":true,"is_remake_required":false})", token))
                     .status,
                 200);
        QCOMPARE(orders().first().toObject().value("status").toString(), QStringLiteral("received_in_clinic"));
        const QString statusPath = "/api/dental/lab-orders/" + id + "/status/";
        QCOMPARE(demo.answer(request("PATCH", statusPath, R"({"status":"seated_and_cemented"})", token)).status, 200);
        QCOMPARE(orders().first().toObject().value("status").toString(), QStringLiteral("seated_and_cemented"));
        // The same change that just returned 200 is now refused, because the order already has
        // that status.
        QCOMPARE(demo.answer(request("PATCH", statusPath, R"({"status":"seated_and_cemented"})", token)).status, 400);
    }
};

QTEST_GUILESS_MAIN(LabDemoTest)
#include "tst_lab_demo.moc"
