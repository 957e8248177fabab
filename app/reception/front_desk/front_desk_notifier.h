// The front desk's controller, shared by the front desk screen, the
// waiting-room TV, the till and the sheets that reload the queue. It loads the
// live queue, the dashboard, the pending tasks, the doctors and the open
// cashier shift, holds the doctor filter and the patient lookup, performs the
// queue writes and reloads after each, and starts the LAN queue hub when the
// front desk opens. Nothing fails out of it: a failed queue load or write
// leaves the queue as it was and keeps its text in `errorMessage`. While the
// board shows a saved or a hub copy of the queue, it reads the live queue
// again on its own (every liveQueueRetryInterval, and at once when the
// machine connects) until the service answers; a retry waits out a running
// read instead of piling up behind it.
//
// It lives while a screen holds a lease (FrontDeskLease in QML); the last
// lease to go discards it and stops the hub.
//
//   FrontDeskLease { id: desk }
//   desk.notifier.checkInAppointment(id).then(done => ...)
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "front_desk_state.h"

class AppScope;
class FrontDeskRepository;

class FrontDeskNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("reached through FrontDeskLease")
    Q_PROPERTY(FrontDeskState state READ state NOTIFY stateChanged)
    // Rows and tasks whose write is running: their buttons are disabled.
    Q_PROPERTY(QList<int> busyAppointments READ busyAppointments NOTIFY busyChanged)
    Q_PROPERTY(QList<int> busyTasks READ busyTasks NOTIFY busyChanged)
    // A shift open or close is running: the till's Open Shift and Commit
    // Close are disabled.
    Q_PROPERTY(bool shiftBusy READ shiftBusy NOTIFY busyChanged)

public:
    static constexpr std::chrono::milliseconds liveQueueRetryInterval{30000};

    explicit FrontDeskNotifier(AppScope &scope);
    // Stops the LAN queue hub, whoever started it.
    ~FrontDeskNotifier() override;

    const FrontDeskState &state() const { return m_state; }
    QList<int> busyAppointments() const { return m_busyAppointments.values(); }
    QList<int> busyTasks() const { return m_busyTasks.values(); }
    bool shiftBusy() const { return m_shiftBusy; }
    // In place of liveQueueRetryInterval (tests).
    void setLiveQueueRetryInterval(std::chrono::milliseconds interval) { m_liveQueueRetry.setInterval(interval); }

    // First load of an opened front desk; starts the LAN queue hub.
    QCoro::Task<void> initFrontDeskTask();
    // The live queue, the dashboard, the pending tasks and the shift together.
    QCoro::Task<void> refreshFrontDeskTask();
    QCoro::Task<void> loadLiveQueue();
    QCoro::Task<void> loadReceptionDashboard();
    QCoro::Task<void> loadQueueTasks();
    QCoro::Task<void> loadDoctors();
    QCoro::Task<void> loadCurrentCashierShift();
    QCoro::Task<void> selectDoctorFilterTask(std::optional<int> doctorId);
    QCoro::Task<void> searchPatientsTask(QString text);

    // True when the write was made (or queued offline) and the board reloaded;
    // false when it failed or the row's previous write still runs.
    QCoro::Task<bool> setAppointmentStatusTask(int appointmentId, QString status);
    QCoro::Task<bool> checkInAppointmentTask(int appointmentId);
    QCoro::Task<bool> fastCheckInAndCollectTask(int appointmentId);
    QCoro::Task<bool> vipFastTrackTask(int appointmentId);
    QCoro::Task<bool> resolveQueueTaskAndRefreshTask(int taskId, Json body);
    // The till's collect: resolves the first pending bill whose `id` is
    // `taskId` with {amount: its `expected_amount` as received}; false
    // without sending when no such bill is held.
    QCoro::Task<bool> collectPendingBillTask(int taskId);

    // The cashier's shift. True when the service took the write; a failure
    // keeps the shift shown and its Arabic text in `errorMessage`. One shift
    // write at a time: a press while one runs sends nothing.
    QCoro::Task<bool> openCashierShiftTask(double startingCash);
    QCoro::Task<bool> closeCashierShiftTask(int shiftId, double countedCash);

    Q_INVOKABLE QCoro::QmlTask initFrontDesk();
    Q_INVOKABLE QCoro::QmlTask refreshFrontDesk();
    // null or undefined: all doctors.
    Q_INVOKABLE QCoro::QmlTask selectDoctorFilter(const QVariant &doctorId);
    Q_INVOKABLE QCoro::QmlTask searchPatients(const QString &text);
    Q_INVOKABLE QCoro::QmlTask setAppointmentStatus(int appointmentId, const QString &status);
    Q_INVOKABLE QCoro::QmlTask checkInAppointment(int appointmentId);
    Q_INVOKABLE QCoro::QmlTask fastCheckInAndCollect(int appointmentId);
    Q_INVOKABLE QCoro::QmlTask vipFastTrack(int appointmentId);
    Q_INVOKABLE QCoro::QmlTask resolveQueueTaskAndRefresh(int taskId, const QVariantMap &body);
    Q_INVOKABLE QCoro::QmlTask collectPendingBill(int taskId);
    Q_INVOKABLE QCoro::QmlTask openCashierShift(double startingCash);
    Q_INVOKABLE QCoro::QmlTask closeCashierShift(int shiftId, double countedCash);

signals:
    void stateChanged();
    void busyChanged();

private:
    // Replies of one group of fields, numbered as they are asked for: a reply
    // older than the last one applied is dropped.
    struct ReplyOrder {
        quint64 issued = 0;
        quint64 applied = 0;
        quint64 next() { return ++issued; }
        bool isStale(quint64 ticket) const { return ticket < applied; }
    };

    void setState(FrontDeskState next);
    void change(FrontDeskStateChange fields);
    void startQueueHub();
    // Reads the queue again while a copy is shown and no read runs.
    void retryLiveQueue();
    QCoro::Task<bool> runWrite(QSet<int> &busy, int id, std::function<QCoro::Task<void>()> send);
    // Runs one shift write and hands its reply map to `apply`; a shift load
    // asked for before the write ended is not applied after it.
    QCoro::Task<bool> runShiftWrite(std::function<QCoro::Task<Json>()> send, std::function<void(Json)> apply);

    AppScope &m_scope;
    FrontDeskRepository &m_repository;
    FrontDeskState m_state;
    QSet<int> m_busyAppointments;
    QSet<int> m_busyTasks;
    bool m_shiftBusy = false;
    ReplyOrder m_liveQueueOrder;
    ReplyOrder m_dashboardOrder;
    ReplyOrder m_tasksOrder;
    ReplyOrder m_doctorsOrder;
    ReplyOrder m_shiftOrder;
    // The first load ran: from then on a reconnection reloads.
    bool m_started = false;
    // Runs while the board shows a copy of the queue.
    QTimer m_liveQueueRetry;
    int m_liveQueueReads = 0;
    // Every change of the lookup text takes a number; only the reply for the
    // latest text is shown, and only the latest request ends `isSearching`.
    quint64 m_searchText = 0;
    quint64 m_searchRequest = 0;
    // Only the latest doctor-filter change ends its `isLoading`.
    quint64 m_filterChange = 0;
};

// The notifier while a screen holds it; a new one after the last lease went.
std::shared_ptr<FrontDeskNotifier> frontDeskProvider();

// Holds the front desk's notifier while the QML item that declares it lives.
class FrontDeskLease : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FrontDeskNotifier *notifier READ notifier CONSTANT)
public:
    explicit FrontDeskLease(QObject *parent = nullptr);
    FrontDeskNotifier *notifier() const { return m_notifier.get(); }

private:
    std::shared_ptr<FrontDeskNotifier> m_notifier;
};
