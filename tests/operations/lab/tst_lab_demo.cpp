// The demo stand-in's dental lab, as the lab user walks through it: its own
// partner entry, the patient's orders made with it (not another lab's), a
// dispatched work order joining the list, an
// approved audit moving it into the clinic, its cementation, and a second
// cementation refused; then the same walk with the program's own client and
// lab actions, so that the stand-in accepts what the program really sends.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "build_settings.h"
#include "core/app_scope.h"
#include "demo_service.h"
#include "fake_backend.h"
#include "net/api_client.h"
#include "net/request_pipeline.h"
#include "net/session_token_holder.h"
#include "operations/lab/lab_providers.h"
#include "task_outcome.h"

namespace {
const QByteArray signingKey = "test-signing-key-0030";
const qint64 now = 1'800'000'000'000;

RecordedRequest request(const QByteArray &method, const QString &path, const QByteArray &body = {},
                        const QString &token = {}, const QByteArray &type = "application/json")
{
    RecordedRequest made{method, path, {}, {{"Content-Type", type}}, body};
    if (!token.isEmpty())
        made.headers.append({"Authorization", "Bearer " + token.toUtf8()});
    if (method != "GET") {
        // A multipart request is signed as if its body were empty, while any other body is signed
        // in full.
        const bool multipart = type.startsWith("multipart/");
        made.headers.append({"X-Timestamp", QByteArray::number(now)});
        made.headers.append(
            {"X-Request-Signature", requestSignature(signingKey, now, multipart ? QByteArray() : body)});
    }
    return made;
}

// A body that is not a JSON object becomes an empty one, so lookups in it give empty values and
// the checks that follow fail instead of crashing.
QJsonObject bodyOf(const ScriptedReply &reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}

// Writes the fields as multipart parts, in the order given and with CRLF line ends. The boundary
// b0 is fixed here and has to match the one named in the request's content type.
QByteArray formOf(const QList<std::pair<QByteArray, QByteArray>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields)
        body += "--b0\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    return body + "--b0--\r\n";
}
}

// Takes an order from dispatch to cementation twice. The first walk hands made-up requests
// directly to a DemoService with a frozen clock; the second lets the program's ApiClient and lab
// actions talk over HTTP to a FakeBackend that passes requests on to a DemoService. Both sign in
// first, since the token decides whose partners and orders are visible, and both build their later
// steps on the id of the order they dispatched.
class LabDemoTest : public QObject
{
    Q_OBJECT

private slots:
    void labUserWalksThroughThePipeline()
    {
        DemoService demo(QStringLiteral(ORVANE_DEMO_FIXTURES), signingKey, [] { return now; });
        const QString token =
            bodyOf(demo.answer(request("POST", "/api/token/", R"({"username":"lab","password":"demo1234"})")))
                .value("data")
                .toObject()
                .value("access")
                .toString();
        QVERIFY(!token.isEmpty());
        const QJsonArray partners =
            bodyOf(demo.answer(request("GET", "/api/dental/lab/partners/", {}, token))).value("data").toArray();
        // The lab user is the partner 9: it sees its own entry and the two
        // of the patient's three orders made with it.
        QCOMPARE(partners.size(), 1);
        QCOMPARE(partners.first().toObject().value("partner").toInt(), 9);
        const auto orders = [&] {
            return bodyOf(demo.answer(request("GET", "/api/dental/patient/101/lab-orders/", {}, token)))
                .value("data")
                .toArray();
        };
        QCOMPARE(orders().size(), 2);
        for (const QJsonValue &order : orders())
            QCOMPARE(order.toObject().value("lab_partner_id").toInt(), 9);

        const ScriptedReply sent = demo.answer(request("POST", "/api/dental/lab/work-orders/dispatch/101/",
                                                       formOf({{"lab_partner_id", "9"},
                                                               {"catalog_item_id", "31"},
                                                               {"teeth_numbers_fdi", "11, 21"},
                                                               {"shade_body_primary", "2M2"},
                                                               {"stump_prep_shade", "ND2"},
                                                               {"target_delivery_date", "2026-12-21"},
                                                               {"lab_cost_yer", "25000.0"},
                                                               {"is_rush_order", "false"},
                                                               {"is_implant_case", "true"},
                                                               {"technician_special_notes", ""}}),
                                                       token, "multipart/form-data; boundary=b0"));
        QCOMPARE(sent.status, 201);
        QCOMPARE(orders().size(), 3);
        // The new order is expected at the head of the list, and the later checks keep reading it
        // from there.
        const QJsonObject added = orders().first().toObject();
        QCOMPARE(added.value("status").toString(), QStringLiteral("impression_sent"));
        QCOMPARE(added.value("lab_cost_yer").toDouble(), 25000.0);
        const QString id = QString::number(added.value("id").toInt());

        // The audit's approval moves the order from impression_sent to received_in_clinic, and the
        // cementation below starts from that status.
        QCOMPARE(demo.answer(request("POST", "/api/dental/lab-orders/" + id + "/qa-audit/",
                                     R"({"is_approved_for_patient_delivery":true,"is_remake_required":false})", token))
                     .status,
                 200);
        QCOMPARE(orders().first().toObject().value("status").toString(), QStringLiteral("received_in_clinic"));
        const QString statusPath = "/api/dental/lab-orders/" + id + "/status/";
        QCOMPARE(demo.answer(request("PATCH", statusPath, R"({"status":"seated_and_cemented"})", token)).status, 200);
        QCOMPARE(orders().first().toObject().value("status").toString(), QStringLiteral("seated_and_cemented"));
        // The identical request that was just accepted is now refused, because the order is
        // already cemented.
        QCOMPARE(demo.answer(request("PATCH", statusPath, R"({"status":"seated_and_cemented"})", token)).status, 400);
    }

    void programsRequestsAreAccepted()
    {
        // The scope outlives a single test, so it is emptied first to keep earlier providers out
        // of this walk.
        AppScope::instance().clear();
        const QByteArray key(buildsettings::signingKey);
        // No clock is passed this time, and the sign-in below is accordingly stamped with the
        // current time.
        DemoService demo(QStringLiteral(ORVANE_DEMO_FIXTURES), key);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.handleOthers([&demo](const RecordedRequest &request) { return demo.answer(request); });
        const QByteArray signIn = R"({"username":"lab","password":"demo1234"})";
        const qint64 at = QDateTime::currentMSecsSinceEpoch();
        RecordedRequest made{"POST",
                             "/api/token/",
                             {},
                             {{"Content-Type", "application/json"},
                              {"X-Timestamp", QByteArray::number(at)},
                              {"X-Request-Signature", requestSignature(key, at, signIn)}},
                             signIn};
        // The sign-in goes directly to the same DemoService that later answers over HTTP, so the
        // token it issues is known there.
        const QString token = bodyOf(demo.answer(made)).value("data").toObject().value("access").toString();
        QVERIFY(!token.isEmpty());
        // The token is put in the holder before the first lab action, which needs it to be
        // recognised as the lab user.
        AppScope::instance().get<SessionTokenHolder>().setToken(token);
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), {}, {}}));

        LabActionsNotifier &actions = labActionsProvider();
        const auto succeeds = [](QCoro::Task<bool> task) { return settle(std::move(task)).value.value_or(false); };
        // The positional values follow LabWorkOrder's members; partner 9 is the lab that signed
        // in, so the new order shows up in its own list.
        QVERIFY(succeeds(actions.dispatchWorkOrder(
            LabWorkOrder{101, 9, 31, "11, 21", "2M2", "ND2", "2026-12-21", 25000, false, true, "مع العناية"})));
        JsonLoad *orders = patientLabOrdersProvider().ordersOf(101);
        // The list is first asked for after the dispatch: two orders from the fixtures and the new
        // one make three.
        QVERIFY(QTest::qWaitFor([&] { return orders->loaded() && labOrdersOf(*orders).size() == 3; }));
        const LabOrder added = labOrdersOf(*orders).first();
        QCOMPARE(added.teethFdi, QStringLiteral("11, 21"));
        QCOMPARE(added.labCostYer, 25000.0);
        // Only the ids are given. The remaining members keep their defaults, which amount to an
        // approval, as the status awaited next shows.
        QVERIFY(succeeds(actions.recordQualityAudit(LabQualityAuditInput{.orderId = added.id, .patientId = 101})));
        // The list is loaded again in the background after the audit, so the test waits for the
        // new status and not merely for a loaded list.
        QVERIFY(QTest::qWaitFor(
            [&] { return orders->loaded() && labOrdersOf(*orders).first().status == u"received_in_clinic"; }));
        QVERIFY(succeeds(actions.markOrderCemented(added.id, 101)));
        QVERIFY(!succeeds(actions.markOrderCemented(added.id, 101)));
        QCOMPARE(actions.state()->errorText(), QStringLiteral("لا يمكن تغيير حالة هذا الطلب"));
        // The installed client points at the local backend, so the scope is emptied before backend
        // and demo go away at the end of the function.
        AppScope::instance().clear();
    }
};

QTEST_GUILESS_MAIN(LabDemoTest)
#include "tst_lab_demo.moc"
