// The queue board's model, which updates rows in place as the front desk's
// state changes, and the lifetime of the front desk's notifier and LAN hub
// while the front desk screen and the waiting-room TV open and close.
#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

#include "front_desk_environment.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "reception/front_desk/queue_board_model.h"
#include "reception/hub/lan_queue_hub.h"
#include "reception/hub/live_queue_reply.h"

namespace {
LiveQueueEntry entry(int appointmentId, const QString &status = QStringLiteral("scheduled"))
{
    LiveQueueEntry row;
    row.appointmentId = appointmentId;
    row.queueNumber = appointmentId;
    row.queueStatus = status;
    row.patientCard.fullName = QStringLiteral("Patient %1").arg(appointmentId);
    return row;
}

QList<LiveQueueEntry> entries(const QList<int> &ids)
{
    QList<LiveQueueEntry> rows;
    for (int id : ids)
        rows.append(entry(id));
    return rows;
}

FrontDeskState waitingState(const QList<LiveQueueEntry> &waiting, const QList<LiveQueueEntry> &inChair = {})
{
    FrontDeskState state;
    state.waiting = waiting;
    state.inChair = inChair;
    return state;
}

// Three waiting rows as the service sends them.
const char *const digestDay = R"({"status":"success","data":{"current":[],"waiting":[
    {"appointment_id":1,"status":"waiting","patient":{"full_name":"Ahmed","age":30}},
    {"appointment_id":2,"status":"waiting","patient":{"full_name":"Mona","age":null}},
    {"appointment_id":3,"status":"waiting","patient":{"full_name":"Sara"}}]}})";

QList<int> shownIds(const QueueBoardModel &model)
{
    QList<int> ids;
    for (int i = 0; i < model.rowCount(); ++i)
        ids.append(model.data(model.index(i), QueueBoardModel::AppointmentIdRole).toInt());
    return ids;
}
}

// The real screens in a shown window over the fake backend, with a hub on
// loopback ports.
struct ScreenHost {
    FrontDeskEnvironment env;
    std::shared_ptr<LanQueueHub> hub;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    bool start(const char *liveQueue)
    {
        if (!env.start())
            return false;
        env.onLiveQueue(liveQueue);
        hub = std::make_shared<LanQueueHub>(QueueHubEndpoints{QHostAddress(QHostAddress::LocalHost), 0, 0});
        AppScope::instance().install(hub);
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        window = std::make_unique<QQuickWindow>();
        window->resize(1366, 768);
        window->show();
        return true;
    }

    std::unique_ptr<QQuickItem> create(const char *type)
    {
        QQmlComponent component(engine.get());
        component.setData(QByteArray("import app\n") + type + " {}", QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (!item)
            qWarning() << component.errorString();
        else
            item->setParentItem(window->contentItem());
        return item;
    }

    ~ScreenHost()
    {
        window.reset();
        engine.reset();
        env.stop();
    }
};

class TestFrontDeskScreen : public QObject
{
    Q_OBJECT

private slots:
    void init() { AppScope::instance().clear(); }
    void cleanup() { AppScope::instance().clear(); }

    void boardListsTheChairsThenTheWaitingRows()
    {
        QueueBoardModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(waitingState(entries({3, 4}), {entry(1, QStringLiteral("with_doctor"))}));
        QCOMPARE(shownIds(model), (QList<int>{1, 3, 4}));
        QCOMPARE(model.waitingCount(), 2);
        QCOMPARE(model.inChairCount(), 1);
        QCOMPARE(model.firstInChair().value<LiveQueueEntry>().appointmentId, 1);

        // The TV's waiting list leaves the chairs out.
        model.setIncludeInChair(false);
        QCOMPARE(shownIds(model), (QList<int>{3, 4}));
        model.setState(waitingState(entries({3, 4})));
        QVERIFY(!model.firstInChair().isValid());
    }

    // One row changed: that row alone reports new data; nothing is rebuilt.
    void oneChangedRowIsReportedAlone()
    {
        QueueBoardModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(waitingState(entries({1, 2, 3, 4, 5})));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

        auto next = entries({1, 2, 3, 4, 5});
        next[3].queueStatus = QStringLiteral("with_doctor");
        model.setState(waitingState(next));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 3);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 3);
        QCOMPARE(reset.size() + inserted.size() + removed.size() + moved.size(), 0);

        // The same state again changes nothing.
        changed.clear();
        model.setState(waitingState(next));
        QCOMPARE(changed.size(), 0);
    }

    // Rows read from the service's text carry digests: a refresh that reads
    // the same day again reports nothing, and a changed value is found by
    // its digest alone; a row built by hand is compared value by value.
    void rowsReadAgainAreComparedByDigest_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<int>("changedRow");  // -1: nothing reported
        QTest::addColumn<QString>("status");
        QTest::newRow("the same day again") << QByteArray(digestDay) << -1 << QStringLiteral("waiting");
        QByteArray called = digestDay;
        called.replace(R"("appointment_id":2,"status":"waiting")", R"("appointment_id":2,"status":"with_doctor")");
        QTest::newRow("one status") << called << 1 << QStringLiteral("with_doctor");
        QByteArray aged = digestDay;
        aged.replace(R"("age":null)", R"("age":0)");
        QTest::newRow("a missing age now 0") << aged << 1 << QStringLiteral("waiting");
    }
    void rowsReadAgainAreComparedByDigest()
    {
        QFETCH(QByteArray, next);
        QFETCH(int, changedRow);
        QFETCH(QString, status);
        const auto read = [](const QByteArray &text) { return readLiveQueueReply(text)->result.waiting; };
        QueueBoardModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(waitingState(read(digestDay)));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setState(waitingState(read(next)));
        QCOMPARE(changed.size(), changedRow < 0 ? 0 : 1);
        if (changedRow >= 0)
            QCOMPARE(changed.at(0).at(0).toModelIndex().row(), changedRow);
        QCOMPARE(model.data(model.index(1), QueueBoardModel::QueueStatusRole).toString(), status);

        // A hand-built copy of the shown rows (no digest) changes nothing; a
        // hand-built change is still seen.
        changed.clear();
        QList<LiveQueueEntry> byHand = read(next);
        for (LiveQueueEntry &row : byHand)
            row.digest = 0;
        model.setState(waitingState(byHand));
        QCOMPARE(changed.size(), 0);
        byHand[2].patientCard.fullName = QStringLiteral("Sara K.");
        model.setState(waitingState(byHand));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
    }

    // After rows moved or changed, the board compares the next refresh with
    // the rows as they now stand: the same day again reports nothing, a moved
    // row's change is reported at its new place, and so is its change back.
    void digestsFollowMovedRows()
    {
        const auto reversed = [](const QByteArray &text) {
            QList<LiveQueueEntry> rows = readLiveQueueReply(text)->result.waiting;
            std::reverse(rows.begin(), rows.end());
            return rows;
        };
        QueueBoardModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(waitingState(readLiveQueueReply(digestDay)->result.waiting));
        model.setState(waitingState(reversed(digestDay)));
        QCOMPARE(shownIds(model), (QList<int>{3, 2, 1}));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setState(waitingState(reversed(digestDay)));
        QCOMPARE(changed.size(), 0);
        QByteArray called = digestDay;
        called.replace(R"("appointment_id":3,"status":"waiting")", R"("appointment_id":3,"status":"with_doctor")");
        model.setState(waitingState(reversed(called)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(model.data(model.index(0), QueueBoardModel::QueueStatusRole).toString(),
                 QStringLiteral("with_doctor"));
        model.setState(waitingState(reversed(called)));
        QCOMPARE(changed.size(), 1);
        // And back: the row's new digest was kept with it.
        model.setState(waitingState(reversed(digestDay)));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(model.data(model.index(0), QueueBoardModel::QueueStatusRole).toString(), QStringLiteral("waiting"));
    }

    void rowsAreMatchedByAppointment_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<bool>("structural");
        QTest::newRow("checked-in row moves to the chairs") << QList<int>{1, 2, 3, 4} << QList<int>{3, 1, 2, 4} << true;
        QTest::newRow("a walk-in in the middle") << QList<int>{1, 2, 3} << QList<int>{1, 9, 2, 3} << true;
        QTest::newRow("completed rows leave") << QList<int>{1, 2, 3, 4, 5} << QList<int>{1, 3, 5} << true;
        QTest::newRow("reversed") << QList<int>{1, 2, 3, 4} << QList<int>{4, 3, 2, 1} << true;
        QTest::newRow("rows without an id share 0") << QList<int>{0, 0, 5} << QList<int>{5, 0, 7, 0, 0} << true;
        QTest::newRow("everything new") << QList<int>{1, 2} << QList<int>{7, 8, 9} << true;
        QTest::newRow("the queue empties") << QList<int>{1, 2} << QList<int>{} << true;
    }
    void rowsAreMatchedByAppointment()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QueueBoardModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setState(waitingState(entries(before)));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        auto next = entries(after);
        for (auto &row : next)
            row.timeSlot = QStringLiteral("12:00");
        model.setState(waitingState(next));
        QCOMPARE(shownIds(model), after);
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(model.data(model.index(i), QueueBoardModel::TimeSlotRole).toString(), QStringLiteral("12:00"));
        // Only an empty list on either side is a reset.
        QCOMPARE(reset.size(), after.isEmpty() ? 1 : 0);
    }

    void busyRowsAreReportedOneByOne()
    {
        QueueBoardModel model;
        model.setState(waitingState(entries({1, 2, 3})));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setBusyAppointments({2});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{QueueBoardModel::BusyRole});
        QVERIFY(model.data(model.index(1), QueueBoardModel::BusyRole).toBool());
        QVERIFY(!model.data(model.index(0), QueueBoardModel::BusyRole).toBool());
        changed.clear();
        model.setBusyAppointments({3});
        QCOMPARE(changed.size(), 2);
    }

    // The TV keeps the front desk's notifier, and with it the hub, after the
    // front desk under it closed; closing the TV discards both.
    void theTvKeepsTheHubOfAClosedFrontDesk()
    {
        ScreenHost host;
        QVERIFY(host.start(R"({"status":"success","data":{"current":[],"waiting":[],"total":0}})"));
        auto desk = host.create("FrontDeskScreen");
        QVERIFY(desk);
        QVERIFY(runUntil([&] { return host.hub->isRunning(); }));
        auto tv = host.create("QueueTvDisplayScreen");
        QVERIFY(tv);
        const FrontDeskNotifier *notifier = AppScope::instance().leasedIfAlive<FrontDeskNotifier>().get();
        QVERIFY(notifier);

        desk.reset();
        QTest::qWait(20);
        QCOMPARE(AppScope::instance().leasedIfAlive<FrontDeskNotifier>().get(), notifier);
        QVERIFY(host.hub->isRunning());

        tv.reset();
        QVERIFY(!AppScope::instance().leasedIfAlive<FrontDeskNotifier>());
        QVERIFY(!host.hub->isRunning());
    }

    // Opened alone, the TV shows the queue after its first reload, loads no
    // doctors and starts no hub.
    void theTvAloneStartsNoHub()
    {
        ScreenHost host;
        QVERIFY(host.start(
            R"({"status":"success","data":{"current":[],"waiting":[{"id":5,"queue_number":2}],"total":1}})"));
        auto tv = host.create("QueueTvDisplayScreen");
        QVERIFY(tv);
        QVERIFY(runUntil([] {
            const auto desk = AppScope::instance().leasedIfAlive<FrontDeskNotifier>();
            return desk && desk->state().waiting.size() == 1;
        }));
        QVERIFY(!host.hub->isRunning());
        QCOMPARE(host.env.backend->requestsTo(QStringLiteral("/api/catalog/doctors/")).size(), 0);
    }
};

QTEST_MAIN(TestFrontDeskScreen)
#include "tst_front_desk_screen.moc"
