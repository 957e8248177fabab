// The plan writes against the fake backend (which replies count, what is
// sent, what reloads), the builder's sums and rows, the plans screen's
// patient and filter rules, and the signature pad from drawn strokes to the
// uploaded image.
#include <QAccessible>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "booking_environment.h"
#include "clinical/plans/consent_signature_pad.h"
#include "clinical/plans/plan_builder_model.h"
#include "clinical/plans/treatment_plan_actions.h"
#include "clinical/plans/treatment_plans_screen.h"
#include "net/build_environment.h"
#include "ui/snack_bar.h"

namespace {
// Both the list (GET) and the create (POST) use this path, so counts on it have to look at the
// method.
const QString plansOf7 = QStringLiteral("/api/dental/patient/7/treatment-plans/");

// The value of a task run to its end on the event loop.
template <typename T>
T finish(QCoro::Task<T> task)
{
    // Stays empty until the task has delivered, which is what the wait below tests.
    std::optional<T> result;
    // The coroutine captures nothing and takes what it needs as parameters. Captures would live in
    // the lambda object rather than in the coroutine's frame, while the task parameter is moved
    // into the frame. The result is a reference to the local above, so this function must not
    // return before the coroutine is done.
    auto run = [](QCoro::Task<T> task, std::optional<T> &result) -> QCoro::Task<void> {
        result = co_await std::move(task);
    };
    // Keeping the returned task in a variable holds on to the running coroutine while the loop
    // turns.
    auto running = run(std::move(task), result);
    // There is no value to return after a timeout, so the test program stops here instead of
    // reading an empty optional.
    if (!runUntil([&] { return result.has_value(); }, 8000))
        qFatal("task did not finish");
    return *result;
}

// A pad of 300 × 120 in a window, for drawing with the mouse.
struct PadWindow {
    // Owns the pad through its content item, so the pad goes when the window does.
    QQuickWindow window;
    SignaturePadItem *pad = nullptr;
    PadWindow()
    {
        window.resize(320, 140);
        pad = new SignaturePadItem(window.contentItem());
        // The offset of 10 in both directions separates the two coordinate systems: window point
        // (30, 50) is pad point (20, 40).
        pad->setPosition({10, 10});
        pad->setSize({300, 120});
        window.show();
        // Input and rendering need a window that is on the display, so drawing must not start
        // earlier.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }
    // One drag through `points` (window coordinates).
    void drag(const QList<QPoint> &points)
    {
        // Needs at least one point. The press uses the first, the moves the rest, and the release
        // repeats the last, so a list of two points gives a single motion.
        QTest::mousePress(&window, Qt::LeftButton, {}, points.first());
        for (const QPoint &point : points.mid(1))
            QTest::mouseMove(&window, point);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, points.last());
    }
};

// Plan list loads of patient 7 (the create posts to the same path).
int planLoads(const BookingEnvironment &env)
{
    int loads = 0;
    // The method comparison adds 0 or 1, which leaves the POST of a create out of the count.
    for (const RecordedRequest &request : env.backend->requestsTo(plansOf7))
        loads += request.method == "GET";
    return loads;
}

// A bare HTTP peer that keeps the request line exactly as it came over the
// wire (the fake backend hands tests the decoded path) and answers 200 {}.
struct RequestLineServer {
    // Also the context object of the connection, so the handler goes away with the server.
    QTcpServer server;
    // Empty until a whole request has arrived, headers and body.
    QByteArray requestLine;
    // Collects the bytes of the request across reads. It is not cleared afterwards, so one
    // instance serves a single request.
    QByteArray received;
    bool start()
    {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request may arrive in several pieces; each read adds to the buffer, and the
                // checks below return until enough is there.
                received += socket->readAll();
                const qsizetype headerEnd = received.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                // Header names may come in any case, so the length is matched without regard to
                // it.
                const QRegularExpression length(QStringLiteral("content-length: *(\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
                const auto match = length.match(QString::fromLatin1(received.left(headerEnd)));
                // Complete means the headers, the four bytes of the blank line and the announced
                // body. Without a length header the body counts as empty. Answering earlier could
                // close the connection while the client is still sending.
                if (received.size() < headerEnd + 4 + (match.hasMatch() ? match.captured(1).toLongLong() : 0))
                    return;
                // Taken from the raw bytes before any URL parsing, so an escape such as %2F is
                // kept as it was sent.
                requestLine = received.left(received.indexOf("\r\n"));
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
                socket->disconnectFromHost();
            });
        });
        // With no port given the system picks a free one, which baseUrl() then reports.
        return server.listen(QHostAddress::LocalHost);
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()); }
};

// The item named `name` below `item` in the visual tree (Repeater rows are
// not QObject children of their view).
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    // The starting item is tested as well, and the first match in depth-first order is returned.
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    return nullptr;
}

// The shown controls a screen reader can act on that carry no name.
void collectNameless(QAccessibleInterface *node, QStringList &nameless)
{
    // An invisible node ends the walk for its whole subtree, so controls inside a hidden part are
    // not reported.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    // Roles a user can press, choose or type into. Plain text and containers may go without a
    // name.
    static const QList<QAccessible::Role> acting{QAccessible::Button, QAccessible::CheckBox, QAccessible::ComboBox,
                                                 QAccessible::EditableText, QAccessible::ListItem};
    // A name of blanks counts as missing. The entry is the object name and class, so a failure
    // says which control to look for; an interface without an object is listed as a question mark.
    if (acting.contains(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        nameless.append(node->object() ? node->object()->objectName() + QLatin1Char('/')
                                + QString::fromLatin1(node->object()->metaObject()->className())
                                       : QStringLiteral("?"));
    for (int i = 0; i < node->childCount(); ++i)
        collectNameless(node->child(i), nameless);
}

// The small margin below 255 forgives slight rounding in rendering and conversion.
bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

// Allows a dark colour with a touch of blue. The alpha test matters: a fully transparent pixel
// also reads as zero in red, green and blue.
bool isInk(QRgb pixel)
{
    return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 110 && qAlpha(pixel) > 200;
}
}

// The tests share one environment object, but it is started and stopped around each, so requests,
// snack messages and provider state begin anew.
class TestPlanActions : public QObject
{
    Q_OBJECT
    BookingEnvironment env;

private slots:
    void init() { QVERIFY(env.start()); }
    void cleanup() { env.stop(); }

    // Every 2xx counts unless the body says the call failed; a counted write
    // reloads the patient's plans, a refused one leaves them and keeps the
    // reply's text (or the write's own default).
    void writeAcceptance_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("errorText");
        // Creating and signing follow the same rules for a reply, so the same six replies are
        // tried on both, twelve rows in all. They differ in the fallback text, used when a refusal
        // brings no message.
        for (const QString &action : {QStringLiteral("create"), QStringLiteral("sign")}) {
            const QString fallback = action == u"create" ? QStringLiteral("فشل حفظ الخطة العلاجية")
                                                         : QStringLiteral("فشل اعتماد التوقيع الرقمي");
            const QByteArray name = action.toLatin1() + ' ';
            QTest::newRow(name + "200") << action << 200 << QByteArray("{}") << true << QString();
            QTest::newRow(name + "201") << action << 201 << QByteArray(R"({"id":5,"status":"draft"})") << true
                                        << QString();
            QTest::newRow(name + "202 without success")
                << action << 202 << QByteArray(R"({"message":"queued"})") << true << QString();
            QTest::newRow(name + "200 status error")
                << action << 200 << QByteArray(R"({"status":"error","message":"مرفوض"})") << false
                << QStringLiteral("مرفوض");
            QTest::newRow(name + "200 status failed, no message")
                << action << 200 << QByteArray(R"({"status":"failed"})") << false << fallback;
            QTest::newRow(name + "400") << action << 400 << QByteArray(R"({"message":"بيانات ناقصة"})") << false
                                        << QStringLiteral("بيانات ناقصة");
        }
    }
    void writeAcceptance()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        // Both write paths get the row's reply, so the rest of the test does not depend on the
        // action.
        env.on("GET", plansOf7, 200, R"({"status":"success","data":[]})");
        env.on("POST", plansOf7, status, body);
        env.on("POST", "/api/dental/treatment-plans/TP-7/sign/", status, body);
        // The list is loaded before the write: this is load number one, and a reload can then be
        // told apart as number two.
        JsonLoad *plans = treatmentPlansProvider().plansOf(7);
        QVERIFY(runUntil([&] { return plans->loaded(); }));
        const bool ok = action == u"create"
            ? finish(treatmentPlanActionsProvider().createPlan(7, {{QStringLiteral("قلع"), 100}},
                                                               QStringLiteral("ideal"), QStringLiteral("t"), 0, 0, 100))
            : finish(treatmentPlanActionsProvider().signPlan(7, QStringLiteral("TP-7"), QByteArray("\x89PNG")));
        QCOMPARE(ok, accepted);
        QTEST(treatmentPlanActionsProvider().errorText(), "errorText");
        QVERIFY(!treatmentPlanActionsProvider().isLoading());
        // The reload is not part of the write's task, so it is waited for separately.
        if (accepted)
            QVERIFY(runUntil([&] { return planLoads(env) == 2; }));
        // Time for a load too many to arrive, whether after a refusal or as a second reload,
        // before the count is taken as final.
        QTest::qWait(50);
        QCOMPARE(planLoads(env), accepted ? 2 : 1);
    }

    // Left unescaped, the slash in "TP/7" would split the reference into two path segments and
    // address another resource. The check needs the raw request line, hence the separate peer.
    void aReferenceWithASlashTravelsAsOneSegment()
    {
        RequestLineServer peer;
        QVERIFY(peer.start());
        // Must come before the write, so that the request goes to the peer instead of the fake
        // backend.
        env.useBaseUrl(peer.baseUrl());
        QVERIFY(finish(treatmentPlanActionsProvider().signPlan(7, QStringLiteral("TP/7"), QByteArray("PNG"))));
        QCOMPARE(peer.requestLine, QByteArray("POST /api/dental/treatment-plans/TP%2F7/sign/ HTTP/1.1"));
    }

    // The picture travels as a multipart form with a single file part, whose name carries the time
    // in milliseconds.
    void signSendsOnePngPart()
    {
        // Answers whatever path is asked for, so a wrong path shows in the comparison below rather
        // than as a failed write.
        env.backend->handleOthers([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
        // Read on either side of the call, the two times enclose the stamp in the file name
        // without fixing the clock.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(finish(treatmentPlanActionsProvider().signPlan(7, QStringLiteral("TP-7"), QByteArray("PNGBYTES"))));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const RecordedRequest sent = env.backend->requests().constLast();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, QStringLiteral("/api/dental/treatment-plans/TP-7/sign/"));
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
        const QRegularExpression part(QStringLiteral(R"(name="signature_image"; filename="sig_(\d+)\.png")"));
        // Latin-1 maps each byte to one character, so the binary part of the body cannot upset the
        // search.
        const QRegularExpressionMatch match = part.match(QString::fromLatin1(sent.body));
        QVERIFY2(match.hasMatch(), sent.body.left(400).constData());
        const qint64 stamp = match.captured(1).toLongLong();
        QVERIFY(stamp >= before && stamp <= after);
        QVERIFY(sent.body.contains("Content-Type: image/png"));
        QVERIFY(sent.body.contains("PNGBYTES"));
        // One file name in the body means that one file was sent.
        QCOMPARE(sent.body.count("filename="), 1);
    }

    // Starts from the builder's untouched defaults: four phases of 35000, 65000, 180000 and
    // 120000, which add up to the 400000 sent under both total keys.
    void createSendsTheDraftInOrder()
    {
        env.on("POST", plansOf7, 201, "{}");
        PlanBuilderController builder;
        // Set before saving, since the patient's id is part of the path the plan is posted to.
        builder.setProperty("patientId", 7);
        // The blanks around the title are trimmed in the body.
        builder.setTitle(QStringLiteral("  خطة زراعة  "));
        QVERIFY(finish(builder.save()));
        const RecordedRequest sent = env.backend->requestsTo(plansOf7).constLast();
        // The text is compared whole, which fixes the order of keys and phases and the decimal
        // form of the amounts.
        QCOMPARE(
            QString::fromUtf8(sent.body),
            QStringLiteral(
                R"json({"title":"خطة زراعة","plan_tier":"ideal","total_estimated_cost":400000.0,)json"
                R"json("estimated_total_cost":400000.0,"discount_percentage":10.0,"insurance_estimated_coverage":0.0,)json"
                R"json("status":"draft","phases":[{"phase_name":"المرحلة 1: الطوارئ وتسكين الألم والقلع الجراحي","estimated_cost":35000.0},)json"
                R"json({"phase_name":"المرحلة 2: علاج العصب والترميمات التجميلية (RCT & Core)","estimated_cost":65000.0},)json"
                R"json({"phase_name":"المرحلة 3: غرس الزرعات التيتانيوم وتطعيم العظم","estimated_cost":180000.0},)json"
                R"json({"phase_name":"المرحلة 4: التيجان والجسور الزيركونية النهائية والتسليم","estimated_cost":120000.0}]})json"));
        QCOMPARE(env.snacks, QStringList{QStringLiteral("تم حفظ الخطة العلاجية وإدراج مراحلها بنجاح!")});
    }

    // One row per cause: a blank title sets the title's own error, a bad cost refuses the save
    // while the title error stays empty.
    void builderRefusesWithoutSending_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("titleError");
        QTest::newRow("blank title") << "   "
                                     << "35000"
                                     << "مطلوب";
        QTest::newRow("cost not a number") << "خطة"
                                           << "12a"
                                           << "";
    }
    void builderRefusesWithoutSending()
    {
        QFETCH(QString, title);
        QFETCH(QString, cost);
        PlanBuilderController builder;
        builder.setTitle(title);
        builder.setPhaseCost(0, cost);
        QVERIFY(!finish(builder.save()));
        QTEST(builder.titleError(), "titleError");
        // A refusal must not leave the form locked in its busy state.
        QVERIFY(!builder.busy());
        // Both problems are found on the client; the backend sees no request.
        QVERIFY(env.backend->requests().isEmpty());
    }

    void refusedSaveKeepsTheEntriesAndSaysWhy()
    {
        // A refusal inside a 200 reply, so checking the HTTP status alone would take it for a
        // success.
        env.on("POST", plansOf7, 200, R"({"status":"error","message":"الخادم رفض الخطة"})");
        PlanBuilderController builder;
        builder.setProperty("patientId", 7);
        QSignalSpy closed(&builder, &PlanBuilderController::closeRequested);
        QVERIFY(!finish(builder.save()));
        QVERIFY(!builder.busy());
        // The dialog closes on this signal. Since it is not raised, the dentist keeps the form and
        // can try again.
        QCOMPARE(closed.count(), 0);
        // The four default phases are still there after the refusal.
        QCOMPARE(builder.phases()->rowCount(), 4);
        QCOMPARE(env.snacks, QStringList{QStringLiteral("الخادم رفض الخطة")});
        QCOMPARE(env.snackColours.constFirst(), SnackBar::errorColour());
    }

    // Net is the subtotal less the discount, less the insurance, and not below zero. With the
    // defaults, 400000 less 10 percent is 360000; an insurance of 500000 brings it to 0. A
    // negative discount is accepted and raises the share to 440000.
    void builderSums_data()
    {
        QTest::addColumn<bool>("addPhase");
        QTest::addColumn<QString>("cost1");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("insurance");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("net");
        QTest::newRow("defaults") << false << "35000"
                                  << "10"
                                  << "0" << true << 400000.0 << 360000.0;
        QTest::newRow("added phase") << true << "35000"
                                     << "10"
                                     << "0" << true << 425000.0 << 382500.0;
        QTest::newRow("discount 100") << false << "35000"
                                      << "100"
                                      << "0" << true << 400000.0 << 0.0;
        QTest::newRow("insurance above the total") << false << "35000"
                                                   << "10"
                                                   << "500000" << true << 400000.0 << 0.0;
        QTest::newRow("negative discount") << false << "35000"
                                           << "-10"
                                           << "0" << true << 400000.0 << 440000.0;
        QTest::newRow("spaces around discount") << false << "35000"
                                                << " 15 "
                                                << "0" << true << 400000.0 << 340000.0;
        // The grouping comma is accepted, and an emptied insurance field counts as 0 without
        // making the form invalid.
        QTest::newRow("grouped cost") << false << "35,000"
                                      << "10"
                                      << "" << true << 400000.0 << 360000.0;
        // The refused cost counts as 0 in the running sums: 400000 less 35000 is 365000, and 90
        // percent of that is 328500.
        QTest::newRow("cost 12a refused") << false << "12a"
                                          << "10"
                                          << "0" << false << 365000.0 << 328500.0;
        // An unreadable discount counts as none, so the net equals the subtotal, though the form
        // is marked invalid.
        QTest::newRow("discount with two marks refused") << false << "35000"
                                                         << "1.2.3"
                                                         << "0" << false << 400000.0 << 400000.0;
    }
    void builderSums()
    {
        QFETCH(bool, addPhase);
        QFETCH(QString, cost1);
        QFETCH(QString, discount);
        QFETCH(QString, insurance);
        PlanBuilderController builder;
        // The new phase adds its default of 25000: 425000 less 10 percent is 382500.
        if (addPhase)
            builder.addPlanPhase();
        builder.setPhaseCost(0, cost1);
        builder.setDiscountText(discount);
        builder.setInsuranceText(insurance);
        QTEST(builder.amountsValid(), "valid");
        QTEST(builder.subtotal(), "subtotal");
        QTEST(builder.netShare(), "net");
        if (addPhase) {
            // Rows count from 0, so index 4 is the added fifth phase. Its default name already
            // carries the number 5.
            const QModelIndex fifth = builder.phases()->index(4);
            QCOMPARE(fifth.data(PlanPhaseRowsModel::NameRole).toString(),
                     QStringLiteral("المرحلة 5: إجراء سريري جديد"));
            QCOMPARE(fifth.data(PlanPhaseRowsModel::CostTextRole).toString(), QStringLiteral("25000"));
        }
    }

    void removingTheSecondOfFourKeepsTheOthers()
    {
        PlanBuilderController builder;
        PlanPhaseRowsModel *rows = builder.phases();
        // Edits the third phase before the second is removed, to show that typed text moves up
        // with its row.
        builder.setPhaseName(2, QStringLiteral("الثالثة معدلة"));
        builder.removePlanPhase(1);
        QCOMPARE(rows->rowCount(), 3);
        QStringList names;
        QList<int> badges;
        for (int row = 0; row < rows->rowCount(); ++row) {
            // Nine characters are enough to tell the names apart, including the phase number.
            names.append(rows->index(row).data(PlanPhaseRowsModel::NameRole).toString().left(9));
            badges.append(rows->index(row).data(PlanPhaseRowsModel::PositionRole).toInt());
        }
        QCOMPARE(names,
                 (QStringList{QStringLiteral("المرحلة 1"), QStringLiteral("الثالثة م"), QStringLiteral("المرحلة 4")}));
        // The badges are renumbered by position, while the names keep their own text: the last row
        // has badge 3 and is still called phase 4.
        QCOMPARE(badges, (QList<int>{1, 2, 3}));
        // 400000 without the 65000 of the removed phase.
        QCOMPARE(builder.subtotal(), 335000.0);
        // Three rows and three removals leave one: the last remaining phase cannot be removed.
        builder.removePlanPhase(0);
        builder.removePlanPhase(0);
        builder.removePlanPhase(0);
        QCOMPARE(rows->rowCount(), 1);
    }

    // Phase 41 is accepted and phase 42 is refused by a failure envelope in a 200 reply.
    void toggleCountsEveryPassedReplyButAFailureEnvelope()
    {
        env.on("GET", plansOf7, 200, "[]");
        env.on("POST", "/api/dental/treatment-plans/phases/41/toggle/", 200, R"({"is_completed":true})");
        env.on("POST", "/api/dental/treatment-plans/phases/42/toggle/", 200, R"({"status":"error"})");
        JsonLoad *plans = treatmentPlansProvider().plansOf(7);
        QVERIFY(runUntil([&] { return plans->loaded(); }));
        // The refused toggle goes first, before the accepted one that is expected to reload the
        // list.
        QVERIFY(!finish(treatmentPlanActionsProvider().togglePhase(true, 7, 42)));
        QVERIFY(finish(treatmentPlanActionsProvider().togglePhase(true, 7, 41)));
        // The new state is sent explicitly instead of asking the server to flip whatever it has.
        QCOMPARE(
            env.backend->requestsTo(QStringLiteral("/api/dental/treatment-plans/phases/41/toggle/")).constLast().body,
            QByteArray(R"({"is_completed":true})"));
        // The opening load and the reload after phase 41 make two.
        QVERIFY(runUntil([&] { return planLoads(env) == 2; }));
    }

    // Goes through failure, retry and a change of user on one and the same load object.
    void planListFailureIsAnErrorAndAChangeOfUserDropsIt()
    {
        env.on("GET", plansOf7, 200, R"({"status":"error","message":"لا صلاحية"})");
        JsonLoad *plans = treatmentPlansProvider().plansOf(7);
        QVERIFY(runUntil([&] { return plans->failed(); }));
        QCOMPARE(plans->errorText(), QStringLiteral("لا صلاحية"));
        // Replaces the scripted reply, so the retry on the next line succeeds.
        env.on("GET", plansOf7, 200, R"([{"id":1}])");
        plans->start();
        QVERIFY(runUntil([&] { return plans->loaded(); }));
        AppScope::instance().resetUserData();
        // The object outlives the reset, so a view that holds the pointer stays valid, but the
        // plans of the previous user are gone from it.
        QVERIFY(!plans->loaded());
        QVERIFY(plans->value().is_null());
    }

    // The route's patient is not registered: the first registered patient
    // is shown, and the share link greets and addresses that same patient.
    void screenShowsAndSharesOnePatient()
    {
        // The phone of the first patient has a plus sign, a blank and a dash in it to test the
        // cleaning for the link; the second patient has none.
        env.on(
            "GET", "/api/patients/search/", 200,
            R"({"status":"success","data":[{"id":3,"full_name":"سارة","phone":"+967 771-234"},{"id":9,"full_name":"علي"}]})");
        env.on("GET", "/api/dental/patient/3/treatment-plans/", 200,
               R"([{"id":31,"plan_id":"TP-31","title":"خطة سارة","plan_tier":"ideal","net_patient_cost":1000}])");
        env.on("GET", "/api/dental/patient/9/treatment-plans/", 200,
               R"([{"id":91,"plan_id":"TP-91","title":"خطة علي","plan_tier":"phased"}])");
        TreatmentPlansController screen;
        // Id 42 is in none of the replies, so the screen has to fall back to patient 3, and the
        // name from the route must give way as well.
        screen.setPatientId(42);
        screen.setPatientName(QStringLiteral("من الرابط"));
        // Normally called by the QML engine once the properties are set. Created from C++, the
        // controller needs it by hand, and after the id and name.
        screen.componentComplete();
        QVERIFY(runUntil([&] { return screen.shownId() == 3 && screen.cards().size() == 1; }));
        QCOMPARE(screen.shownName(), QStringLiteral("سارة"));
        QUrl share = *screen.shareUrl(0);
        // The link takes digits alone: "+967 771-234" becomes 967771234.
        QCOMPARE(share.path(), QStringLiteral("/967771234"));
        QVERIFY(
            QUrl::fromPercentEncoding(share.query(QUrl::FullyEncoded).toUtf8()).contains(QStringLiteral("أ/ سارة 🌹")));

        screen.pickPatient(9);
        // Both patients have one plan, so the number of cards cannot tell them apart. The title
        // shows that the list of patient 9 has really arrived.
        QVERIFY(runUntil([&] {
            return screen.shownId() == 9 && screen.cards().size() == 1
                && screen.cards().constFirst().title == u"خطة علي";
        }));
        share = *screen.shareUrl(0);
        // No phone for this patient: the link carries no number.
        QCOMPARE(share.path(), QStringLiteral("/"));
        const QString text = QUrl::fromPercentEncoding(share.query(QUrl::FullyEncoded).toUtf8());
        QVERIFY(text.contains(QStringLiteral("أ/ علي 🌹")));
        // The shared link names the plan by its reference TP-91.
        QVERIFY(text.endsWith(productionWebAddress() + QStringLiteral("patient/plans/TP-91")));

        screen.printTreatmentPlan(0);
        // Printing, in contrast to sharing, addresses the plan by its numeric id, 91.
        QCOMPARE(env.fakes.urlLauncher->launched.constLast().toString(),
                 productionWebAddress() + QStringLiteral("dental/print/treatment-plan/91/"));
    }

    // The tier belongs to a shared provider, not to the screen, so a filter chosen on one screen
    // still applies when the next one opens.
    void tierFilterOutlivesTheScreen()
    {
        env.on("GET", plansOf7, 200, R"([{"id":1,"plan_tier":"ideal"},{"id":2,"plan_tier":"alternative"}])");
        {
            // The inner block destroys the first screen before the second is made.
            TreatmentPlansController first;
            first.setPatientId(7);
            first.componentComplete();
            QVERIFY(runUntil([&] { return first.cards().size() == 2; }));
            planTierFilterProvider().setTier(QStringLiteral("phased"));
            // The cards follow the filter at once, without a wait: neither plan has the tier
            // "phased".
            QVERIFY(first.cards().isEmpty());
        }
        TreatmentPlansController second;
        second.setPatientId(7);
        second.componentComplete();
        QCOMPARE(planTierFilterProvider().tier(), QStringLiteral("phased"));
        // Already loaded without turning the event loop: the second screen takes over the list the
        // first one fetched. Its cards are empty because of the filter, not because data is
        // missing.
        QVERIFY(second.load()->loaded());
        QVERIFY(second.cards().isEmpty());
        planTierFilterProvider().setTier(QStringLiteral("alternative"));
        QCOMPARE(second.cards().size(), 1);
        // Puts the shared filter back to showing every tier.
        planTierFilterProvider().setTier(QStringLiteral("all"));
    }

    // The first plan has no phases and no net cost, the second no numeric id, status or total, so
    // the figures come from derivation and fallbacks.
    void cardFigures()
    {
        env.on("GET", plansOf7, 200,
               R"([{"id":1,"status":"accepted","total_estimated_cost":400000,"discount_percentage":12.5},
                   {"plan_id":"P-2","discount_percentage":0,"phases":[{"id":5,"is_completed":true},{"phase_name":"بلا رقم"}]}])");
        TreatmentPlansController screen;
        screen.setPatientId(7);
        screen.componentComplete();
        QVERIFY(runUntil([&] { return screen.cards().size() == 2; }));
        const PlanCardRow accepted = screen.cards().at(0);
        // An accepted plan without phases shows a fixed 20 percent instead of a share of completed
        // phases.
        QCOMPARE(accepted.progressText, QStringLiteral("20%"));
        QVERIFY(accepted.isSigned);
        QVERIFY(accepted.showDiscount);
        // The label rounds 12.5 up to 13, but the net below uses the exact rate: 400000 times
        // 0.875 is 350000. Working from the label would give 348000.
        QCOMPARE(accepted.discountText, QStringLiteral("-13%"));
        QCOMPARE(accepted.netText, QStringLiteral("350,000 YER"));
        const PlanCardRow draft = screen.cards().at(1);
        QVERIFY(!draft.showDiscount);
        // No numeric id: no print; a phase without an id has no toggle.
        QVERIFY(!draft.canPrint);
        // Signing needs the reference "P-2", which is there, and not the numeric id that printing
        // lacks.
        QVERIFY(draft.canSign);
        const QList<PlanCardPhase> phases = draft.phases;
        QVERIFY(phases.at(0).canToggle);
        QVERIFY(!phases.at(1).canToggle);
        // One of two phases is completed; the phase without an id still counts in the total.
        QCOMPARE(draft.progressText, QStringLiteral("50%"));
    }

    // Each row is a piece of QML placed inside a common root item, so the screen and both dialogs
    // go through the same walk.
    void everyControlIsNamed_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("screen") << QByteArray("TreatmentPlansScreen { anchors.fill: parent; patientId: 7 }");
        QTest::newRow("builder") << QByteArray("TreatmentPlanCreateDialog { patientName: \"سارة\" }");
        QTest::newRow("pad") << QByteArray("ConsentSignaturePad { planTitle: \"خطة\"; planReference: \"TP-7\" }");
    }
    void everyControlIsNamed()
    {
        QFETCH(QByteArray, item);
        env.on("GET", "/api/patients/search/", 200, R"({"status":"success","data":[{"id":7,"full_name":"سارة"}]})");
        env.on("GET", plansOf7, 200,
               R"([{"id":1,"plan_id":"P-1","phases":[{"id":5,"phase_name":"قلع"}]},{"id":2,"status":"accepted"}])");
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        // Declared before the root item, so on leaving the test the root is destroyed first, then
        // the window, and the engine last.
        QQuickWindow window;
        window.resize(1200, 900);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport app\nItem { anchors.fill: parent\n" + item + "\n}\n", QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        // Sets the visual parent alone; the unique_ptr remains the owner.
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The screen's rows exist once the plans have arrived. Walking the tree earlier would miss
        // the controls inside the cards.
        if (item.startsWith("TreatmentPlansScreen"))
            QVERIFY(runUntil([&] { return itemNamed(root.get(), QStringLiteral("togglePhase_5")) != nullptr; }));
        // Switched on for the walk, with a short wait so that the interfaces and names are in
        // place.
        QAccessible::setActive(true);
        QTest::qWait(50);
        QStringList nameless;
        collectNameless(QAccessible::queryAccessibleInterface(&window), nameless);
        // Switched off before the check, because a failing QVERIFY2 returns at once and would
        // leave it on for the tests that follow.
        QAccessible::setActive(false);
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
    }

    // The floating "new plan" button opens the builder over the screen,
    // clicked where it is drawn or pressed from the keyboard, and rises above
    // the strip a shown message covers at the window's foot (a save just
    // before shows one, and it took the click at the button's middle).
    void newPlanButtonOpensTheBuilder_data()
    {
        // The key 0 stands for the mouse row; the others are sent as key presses.
        QTest::addColumn<int>("key");
        QTest::newRow("click") << 0;
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
    }
    void newPlanButtonOpensTheBuilder()
    {
        QFETCH(int, key);
        env.on("GET", "/api/patients/search/", 200, R"({"status":"success","data":[{"id":7,"full_name":"سارة"}]})");
        env.on("GET", plansOf7, 200, R"([{"id":1,"plan_id":"P-1","phases":[{"id":5,"phase_name":"قلع"}]}])");
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        QQuickWindow window;
        window.resize(1366, 700);
        QQmlComponent component(&engine);
        // OverlayHost is placed last, so it is drawn over the screen and gives the dialog a place
        // to open in.
        component.setData("import QtQuick\nimport app\nItem { anchors.fill: parent\nButtonEnterKeys {}\n"
                          "TreatmentPlansScreen { anchors.fill: parent; patientId: 7 }\n"
                          "OverlayHost {}\n}\n",
                          QUrl());
        // Creation is split in two so that the root already sits in the window when completion
        // handlers run; create() would run them first.
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext())));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        component.completeCreate();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A row of the loaded plan shows that the screen has settled before the button is looked
        // up.
        QVERIFY(runUntil([&] { return itemNamed(root.get(), QStringLiteral("togglePhase_5")) != nullptr; }));
        // A message at the window's foot covers its strip (as SnackBarHost
        // reports it): the button rises above it.
        const qreal covered = 56;
        AppScope::instance().get<SnackBar>().setCoveredHeight(covered);
        QTest::qWait(50);
        QQuickItem *button = itemNamed(root.get(), QStringLiteral("newPlanButton"));
        QVERIFY(button);
        // Compares the lower edge of the button in scene coordinates with the top of the strip.
        // The wait allows for a move that takes some time.
        QVERIFY(runUntil([&] { return button->mapToScene({0, button->height()}).y() <= window.height() - covered; }));
        if (key) {
            // Focus is given as if by the Tab key, which is how a keyboard user would arrive at
            // the button.
            button->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window, Qt::Key(key));
        } else {
            // The middle is computed after the button has moved; a point taken earlier would miss
            // it.
            QTest::mouseClick(&window, Qt::LeftButton, {},
                              button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
        }
        QVERIFY(runUntil([&] { return root->findChild<QObject *>(QStringLiteral("builder")) != nullptr; }));
        // The height was set by hand, so it is taken back by hand too.
        AppScope::instance().get<SnackBar>().setCoveredHeight(0);
    }

    // Follows the signature from mouse events to stroke entries to the encoded picture, and checks
    // the picture by its pixels.
    void drawnStrokesMakeThePng()
    {
        PadWindow view;
        // Two drags: a horizontal line at y 40 from x 20, and a quick one at
        // y 90 that the display reports with a single motion (pad coordinates).
        // Each stroke starts where the pen went down.
        view.drag({{30, 50}, {60, 50}, {90, 50}, {120, 50}, {150, 50}});
        view.drag({{30, 100}, {130, 100}});
        // A tap without movement adds nothing.
        QTest::mouseClick(&view.window, Qt::LeftButton, {}, {200, 70});
        const QList<StrokeEntry> strokes = view.pad->strokes();
        // Five points, a separator, two points and a separator make nine entries; the tap leaves
        // no trace. The separators sit at indexes 5 and 8 and are empty optionals.
        QCOMPARE(strokes.size(), 5 + 1 + 2 + 1);
        QVERIFY(!strokes.at(5) && !strokes.at(8));

        const QImage png = QImage::fromData(view.pad->toPng(), "PNG");
        // The picture has the size of the pad, so pad coordinates can be used as pixel positions
        // below.
        QCOMPARE(png.size(), QSize(300, 120));
        // Converted to a known format, so that the pixel tests do not depend on how the PNG was
        // decoded.
        const QImage image = png.convertToFormat(QImage::Format_ARGB32);
        // Samples the first line, which runs from x 20 to 140, a little inside its ends.
        for (int x = 25; x <= 135; x += 10)
            QVERIFY2(isInk(image.pixel(x, 40)), qPrintable(QString::number(x)));
        // The second line had one motion from x 20 to 120. Ink along all of it means that the
        // points are connected and not just dotted.
        for (int x = 25; x <= 115; x += 10)
            QVERIFY2(isInk(image.pixel(x, 90)), qPrintable(QString::number(x)));
        QVERIFY(isWhite(image.pixel(200, 60)));
        QVERIFY(isWhite(image.pixel(150, 110)));
        // The strokes are not joined: nothing between the end of the first
        // and the start of the second.
        QVERIFY(isWhite(image.pixel(100, 65)));
        // The accent border.
        const QRgb border = image.pixel(150, 0);
        QVERIFY(qBlue(border) > 150 && qRed(border) < 80);
    }

    // Covers a pad that was not touched and one that was drawn on and then cleared; both ask for a
    // signature.
    void sealingAnEmptyPadSendsNothing()
    {
        env.backend->handleOthers([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
        PadWindow view;
        ConsentSignatureController sealer;
        sealer.setProperty("patientId", 7);
        sealer.setProperty("planReference", QStringLiteral("TP-7"));
        // The pad is handed over as a plain pointer and stays owned by its window, which is
        // declared first and so outlives the controller.
        sealer.setProperty("pad", QVariant::fromValue(view.pad));
        QVERIFY(!finish(sealer.sealConsentSignature()));
        view.drag({{30, 50}, {90, 50}});
        view.pad->clear();
        QVERIFY(!finish(sealer.sealConsentSignature()));
        // Each attempt shows its own message, so the same text appears twice.
        QCOMPARE(env.snacks,
                 (QStringList{QStringLiteral("يرجى توقيع المريض في المربع أولاً"),
                              QStringLiteral("يرجى توقيع المريض في المربع أولاً")}));
        // The other replies are scripted to succeed, so a request that slipped out would be
        // recorded here.
        QVERIFY(env.backend->requests().isEmpty());
    }

    void refusedSealKeepsThePadUsable()
    {
        env.on("POST", "/api/dental/treatment-plans/TP-7/sign/", 200,
               R"({"status":"error","message":"التوقيع مرفوض"})");
        PadWindow view;
        ConsentSignatureController sealer;
        sealer.setProperty("patientId", 7);
        sealer.setProperty("planReference", QStringLiteral("TP-7"));
        sealer.setProperty("pad", QVariant::fromValue(view.pad));
        QSignalSpy closed(&sealer, &ConsentSignatureController::closeRequested);
        view.drag({{30, 50}, {90, 50}});
        QVERIFY(!finish(sealer.sealConsentSignature()));
        QVERIFY(!sealer.busy());
        // The strokes stay after the refusal, so the patient does not have to sign again for the
        // next attempt.
        QVERIFY(!view.pad->isEmpty());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(env.snacks, QStringList{QStringLiteral("التوقيع مرفوض")});
        const RecordedRequest sent = env.backend->requests().constLast();
        // A PNG file begins with the byte 0x89 and the letters PNG, so the refused request did
        // carry an encoded picture.
        QVERIFY(sent.body.contains("\x89PNG"));
    }
};

QTEST_MAIN(TestPlanActions)
#include "tst_plan_actions.moc"
