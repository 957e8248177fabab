/*
 * Loads what the front desk shows, keeps it in one state object and sends the desk's writes
 * through the repository. Each load takes a numbered ticket before it asks and applies its reply
 * only if no newer one of its kind has been applied, so overlapping loads cannot put old data over
 * new. Appointment and task writes mark their row busy, send, then reload the board; shift writes
 * are serialised by one flag and update the shift from their outcome. Code that resumes after an
 * await checks a QPointer before it touches members, since the last lease may have gone meanwhile.
 * The invokable methods at the end wrap the coroutines for QML.
 */
#include "front_desk_notifier.h"

#include <QJSEngine>
#include <stdexcept>

#include "core/app_scope.h"
#include "data/reply_lists.h"
#include "front_desk_repository.h"
#include "net/error_messages.h"
#include "network_connectivity.h"
#include "plugin_registry.h"
#include "reception/hub/lan_queue_hub.h"

namespace {
// Turns the filter value from QML into an id: 7 or "7" gives 7. Null, undefined and text that is
// no number, such as "abc", give no id, which the callers take as all doctors.
std::optional<int> doctorIdOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const int id = value.toInt(&ok);
    return ok ? std::optional(id) : std::nullopt;
}
}

FrontDeskNotifier::FrontDeskNotifier(AppScope &scope) : m_scope(scope), m_repository(frontDeskRepositoryProvider())
{
    // A desk that came up without the service shows a saved or borrowed
    // queue; it reads the real one again now and then, and at once when the
    // machine is connected again.
    m_liveQueueRetry.setInterval(liveQueueRetryInterval);
    connect(&m_liveQueueRetry, &QTimer::timeout, this, &FrontDeskNotifier::retryLiveQueue);
    // Without the connectivity plugin only the timer brings the live queue back. With it, passing
    // `this` as context ends the connection together with the notifier.
    if (auto *connectivity = PluginRegistry::instance().get<NetworkConnectivity>())
        connect(connectivity, &NetworkConnectivity::connectivityChanged, this,
                [this](const QList<ConnectivityResult> &kinds) {
                    // Connectivity reports that come before the first load are ignored:
                    // initFrontDeskTask reads everything itself.
                    if (m_started && NetworkConnectivity::isConnected(kinds))
                        retryLiveQueue();
                });
}

void FrontDeskNotifier::retryLiveQueue()
{
    // The counter covers reads started by any caller, so a slow read is not joined by another at
    // each timer tick. The retry reloads the dashboard, tasks and shift too, as they probably went
    // stale in the same outage.
    if (m_liveQueueReads == 0 && (m_state.queueFromCache || m_state.queueFromHub))
        refreshFrontDeskTask();
}

FrontDeskNotifier::~FrontDeskNotifier()
{
    // The hub may not exist if the desk was never initialised, hence the lookup with a null check.
    if (auto *hub = m_scope.find<LanQueueHub>())
        hub->stopQueueHub();
}

void FrontDeskNotifier::setState(FrontDeskState next)
{
    // The one place that assigns m_state, so every change is announced. The signal is sent even
    // when the new state equals the old one.
    m_state = std::move(next);
    emit stateChanged();
}

void FrontDeskNotifier::change(FrontDeskStateChange fields)
{
    // Fields that belong together go in one call: QML then gets one signal and never sees, for
    // instance, a new waiting list beside the old total.
    setState(copyFrontDeskState(m_state, std::move(fields)));
}

void FrontDeskNotifier::startQueueHub()
{
    LanQueueHub &hub = m_scope.get<LanQueueHub>();
    // The reader captures the repository and not `this`, so the hub's callback does not depend on
    // the notifier's lifetime.
    FrontDeskRepository *repository = &m_repository;
    hub.setLiveQueueCacheReader([repository] { return repository->liveQueueCacheView(); });
    hub.startQueueHub();
}

QCoro::Task<void> FrontDeskNotifier::initFrontDeskTask()
{
    m_started = true;
    change({.isLoading = true, .clearError = true});
    startQueueHub();
    const QPointer<FrontDeskNotifier> alive(this);
    // A QCoro task starts running when it is created, so these five loads run side by side and the
    // awaits below only collect them. Awaiting each call directly would run them one after
    // another. isLoading ends with the slowest.
    auto liveQueue = loadLiveQueue();
    auto dashboard = loadReceptionDashboard();
    auto shift = loadCurrentCashierShift();
    auto doctors = loadDoctors();
    auto tasks = loadQueueTasks();
    co_await liveQueue;
    co_await dashboard;
    co_await shift;
    co_await doctors;
    co_await tasks;
    if (alive)
        change({.isLoading = false});
}

QCoro::Task<void> FrontDeskNotifier::refreshFrontDeskTask()
{
    // All four are started before the first is awaited, as in initFrontDeskTask. The doctors are
    // left out, and isLoading is left to the callers that want it shown.
    auto liveQueue = loadLiveQueue();
    auto dashboard = loadReceptionDashboard();
    auto tasks = loadQueueTasks();
    auto shift = loadCurrentCashierShift();
    co_await liveQueue;
    co_await dashboard;
    co_await tasks;
    co_await shift;
}

QCoro::Task<void> FrontDeskNotifier::loadLiveQueue()
{
    const QPointer<FrontDeskNotifier> alive(this);
    // The filter is remembered as it was when asked, to be compared with the one in force when the
    // reply comes.
    const std::optional<int> doctorId = m_state.selectedDoctorId;
    const quint64 ticket = m_liveQueueOrder.next();
    std::optional<LiveQueueResult> result;
    std::exception_ptr failure;
    ++m_liveQueueReads;
    try {
        result = co_await m_repository.fetchLiveQueue(doctorId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The counter below is a member too, so this check has to come first.
    if (!alive)
        co_return;
    // Lowered before the early returns: a dropped reply that kept its count would block
    // retryLiveQueue for good.
    --m_liveQueueReads;
    // The ticket alone is not enough. Say ticket 4 was applied, 5 asks for doctor 7 and 6 for
    // doctor 9: if 5 answers first it is not stale by number, yet it holds the wrong doctor's
    // queue. Failures of such reads are dropped here as well, so they raise no message.
    if (m_liveQueueOrder.isStale(ticket) || doctorId != m_state.selectedDoctorId)
        co_return;
    if (result) {
        // A total that is no integer rejects the whole reply: the lists stay as they were and the
        // text set below is shown.
        if (const auto total = integerValue(result->total)) {
            m_liveQueueOrder.applied = ticket;
            const bool copy = result->fromHub() || result->source == LiveQueueSource::cache;
            change({.waiting = std::move(result->waiting),
                    .inChair = std::move(result->current),
                    .totalToday = *total,
                    .queueFromHub = result->fromHub(),
                    .queueFromCache = result->source == LiveQueueSource::cache,
                    .queueReplyUnreadable = result->replyUnreadable});
            // Only a queue from the service ends the retries. A running timer is not started
            // again, because that would restart its interval and frequent reloads could put the
            // retry off endlessly.
            if (!copy)
                m_liveQueueRetry.stop();
            else if (!m_liveQueueRetry.isActive())
                m_liveQueueRetry.start();
            co_return;
        }
        failure = std::make_exception_ptr(std::runtime_error("تعذرت قراءة إجمالي طابور اليوم."));
    }
    // No ticket is marked as applied for a failure, so an older read that is still running may yet
    // succeed and be shown.
    change({.errorMessage = mapErrorToMessage(failure)});
}

QCoro::Task<void> FrontDeskNotifier::loadReceptionDashboard()
{
    const QPointer<FrontDeskNotifier> alive(this);
    const std::optional<int> doctorId = m_state.selectedDoctorId;
    const quint64 ticket = m_dashboardOrder.next();
    auto dashboard = co_await m_repository.fetchReceptionDashboard(doctorId);
    // The repository reports a failed load as an empty optional; the dashboard shown then stays,
    // without a message.
    if (!alive || !dashboard || m_dashboardOrder.isStale(ticket) || doctorId != m_state.selectedDoctorId)
        co_return;
    m_dashboardOrder.applied = ticket;
    change({.dashboard = std::move(*dashboard)});
}

QCoro::Task<void> FrontDeskNotifier::loadQueueTasks()
{
    const QPointer<FrontDeskNotifier> alive(this);
    const quint64 ticket = m_tasksOrder.next();
    auto tasks = co_await m_repository.fetchQueueTasks();
    if (!alive || !tasks || m_tasksOrder.isStale(ticket))
        co_return;
    m_tasksOrder.applied = ticket;
    change({.pendingTasks = std::move(*tasks)});
}

QCoro::Task<void> FrontDeskNotifier::loadDoctors()
{
    const QPointer<FrontDeskNotifier> alive(this);
    const quint64 ticket = m_doctorsOrder.next();
    std::optional<QList<Json>> doctors;
    // The catalogue load throws when neither the service nor the stored list can be read. The
    // doctors already held are kept.
    try {
        doctors = co_await m_repository.fetchDoctorsCatalog();
    } catch (const std::exception &) {
    }
    if (!alive || !doctors || m_doctorsOrder.isStale(ticket))
        co_return;
    m_doctorsOrder.applied = ticket;
    change({.doctorList = std::move(*doctors)});
}

QCoro::Task<void> FrontDeskNotifier::loadCurrentCashierShift()
{
    const QPointer<FrontDeskNotifier> alive(this);
    const quint64 ticket = m_shiftOrder.next();
    auto answer = co_await m_repository.fetchCurrentCashierShift();
    // A failure, or an answer that a shift write ended after this load was
    // asked for, changes nothing; "no open shift" clears the held one.
    if (!alive || !answer || m_shiftOrder.isStale(ticket))
        co_return;
    m_shiftOrder.applied = ticket;
    // The inner optional separates an open shift from the answer that none is open.
    if (*answer)
        change({.currentShift = std::move(**answer)});
    else
        change({.clearShift = true});
}

QCoro::Task<void> FrontDeskNotifier::selectDoctorFilterTask(std::optional<int> doctorId)
{
    if (doctorId == m_state.selectedDoctorId)
        co_return;
    const QPointer<FrontDeskNotifier> alive(this);
    const quint64 filterChange = ++m_filterChange;
    // The filter is set before the reload because the loads read it from the state as they start.
    // A missing id has to be passed as clearDoctor, the explicit request to drop the filter.
    change({.isLoading = true, .selectedDoctorId = doctorId, .clearDoctor = !doctorId});
    co_await refreshFrontDeskTask();
    // If doctor 7 is change 1 and doctor 9 is change 2, the end of change 1 finds 2 here and
    // leaves isLoading on for the second.
    if (alive && filterChange == m_filterChange)
        change({.isLoading = false});
}

QCoro::Task<void> FrontDeskNotifier::searchPatientsTask(QString text)
{
    // Counted before the length check, so that shortening the text also outdates the lookup under
    // way.
    const quint64 textNumber = ++m_searchText;
    if (text.trimmed().size() < 2) {
        change({.searchResults = QList<Json>(), .searchMatchedNone = false});
        co_return;
    }
    const QPointer<FrontDeskNotifier> alive(this);
    m_searchRequest = textNumber;
    change({.isSearching = true, .searchMatchedNone = false});
    // Sent as typed: blanks around the text stay, "+967..." keeps its "+".
    auto found = co_await m_repository.fetchPatientSearch(text);
    // Typing "al" then "ali" makes requests 1 and 2; reply 1 stops here. If the text is then cut
    // to "a", the text number becomes 3 but the request stays 2, so reply 2 still ends isSearching
    // while its results are not shown.
    if (!alive || textNumber != m_searchRequest)
        co_return;
    FrontDeskStateChange fields{.isSearching = false};
    // The results shown belong to the latest text: when its lookup fails,
    // those of an earlier text go too.
    if (textNumber == m_searchText) {
        // Read before the list is moved out on the next step. A failed lookup is not reported as
        // "matched none".
        fields.searchMatchedNone = found && found->isEmpty();
        fields.searchResults = found ? std::move(*found) : QList<Json>();
    }
    change(std::move(fields));
}

QCoro::Task<bool> FrontDeskNotifier::runWrite(QSet<int> &busy, int id, std::function<QCoro::Task<void>()> send)
{
    // One tap, one request: a second write of the same row waits for nothing.
    // A row without its id writes to no other record.
    if (id < 1 || busy.contains(id))
        co_return false;
    // Nothing suspends between the check and this insert, so two quick taps cannot both pass.
    // `busy` refers to a member set, which is why it is touched again only after the alive check.
    busy.insert(id);
    emit busyChanged();
    const QPointer<FrontDeskNotifier> alive(this);
    std::exception_ptr failure;
    try {
        // `send` lives in this coroutine's frame until the end, and with it the captures that the
        // lambda's own coroutine reads after it resumes.
        co_await send();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return false;
    busy.remove(id);
    emit busyChanged();
    if (failure) {
        change({.errorMessage = mapErrorToMessage(failure)});
        co_return false;
    }
    // The row is already free while the board reloads. The result stays true even if the reload
    // fails, since the write itself went through.
    co_await refreshFrontDeskTask();
    co_return true;
}

QCoro::Task<bool> FrontDeskNotifier::setAppointmentStatusTask(int appointmentId, QString status)
{
    // All four appointment writes share m_busyAppointments, so a check-in under way also holds
    // back a status change of the same appointment. A status change the repository put in its
    // offline queue returns normally and counts as made.
    return runWrite(m_busyAppointments, appointmentId, [this, appointmentId, status]() -> QCoro::Task<void> {
        co_await m_repository.postAppointmentStatus(appointmentId, status);
    });
}

QCoro::Task<bool> FrontDeskNotifier::checkInAppointmentTask(int appointmentId)
{
    return runWrite(m_busyAppointments, appointmentId,
                    [this, appointmentId]() -> QCoro::Task<void> { co_await m_repository.postCheckIn(appointmentId); });
}

QCoro::Task<bool> FrontDeskNotifier::fastCheckInAndCollectTask(int appointmentId)
{
    return runWrite(m_busyAppointments, appointmentId, [this, appointmentId]() -> QCoro::Task<void> {
        co_await m_repository.postFastCheckIn(appointmentId);
    });
}

QCoro::Task<bool> FrontDeskNotifier::vipFastTrackTask(int appointmentId)
{
    return runWrite(m_busyAppointments, appointmentId, [this, appointmentId]() -> QCoro::Task<void> {
        co_await m_repository.postVipFastTrack(appointmentId);
    });
}

QCoro::Task<bool> FrontDeskNotifier::resolveQueueTaskAndRefreshTask(int taskId, Json body)
{
    // Tasks have a set of their own: task 5 and appointment 5 do not block each other.
    return runWrite(m_busyTasks, taskId, [this, taskId, body]() -> QCoro::Task<void> {
        co_await m_repository.postQueueTaskResolve(taskId, body);
    });
}

QCoro::Task<bool> FrontDeskNotifier::collectPendingBillTask(int taskId)
{
    for (const Json &bill : m_state.pendingTasks)
        if (integerField(bill, "id") == taskId) {
            Json body = Json::object();
            const auto amount = bill.find("expected_amount");
            // The amount is passed on as the JSON value received, without a trip through a double;
            // a bill without one sends null.
            body["amount"] = amount == bill.end() ? Json() : *amount;
            return resolveQueueTaskAndRefreshTask(taskId, std::move(body));
        }
    // The lambda captures nothing, so its coroutine does not depend on the temporary closure.
    return []() -> QCoro::Task<bool> { co_return false; }();
}

QCoro::Task<bool> FrontDeskNotifier::runShiftWrite(std::function<QCoro::Task<Json>()> send,
                                                   std::function<void(Json)> apply)
{
    // One flag serves opening and closing, as both change the same shift.
    if (m_shiftBusy)
        co_return false;
    m_shiftBusy = true;
    emit busyChanged();
    const QPointer<FrontDeskNotifier> alive(this);
    Json reply;
    std::exception_ptr failure;
    try {
        reply = co_await send();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return false;
    m_shiftBusy = false;
    emit busyChanged();
    if (failure) {
        change({.errorMessage = mapErrorToMessage(failure)});
        co_return false;
    }
    // The write's outcome is the newest word on the shift: it takes its
    // ticket as it ends, so a load asked for while it ran (which may have
    // seen the shift before it) is older, however soon it was answered.
    m_shiftOrder.applied = m_shiftOrder.next();
    apply(std::move(reply));
    co_return true;
}

QCoro::Task<bool> FrontDeskNotifier::openCashierShiftTask(double startingCash)
{
    const QPointer<FrontDeskNotifier> alive(this);
    bool withoutId = false;
    // `withoutId` is captured by reference, which holds because this frame waits until
    // runShiftWrite has finished with `apply`.
    const bool opened =
        co_await runShiftWrite([this, startingCash]() { return m_repository.postOpenCashierShift(startingCash); },
                               [this, &withoutId](Json shift) {
                                   if (integerField(shift, "id"))
                                       change({.currentShift = std::move(shift)});
                                   else
                                       withoutId = true;
                               });
    // A shift without its id could never be closed here: the service's own
    // record of the open shift is shown instead.
    if (alive && withoutId)
        co_await loadCurrentCashierShift();
    co_return opened;
}

QCoro::Task<bool> FrontDeskNotifier::closeCashierShiftTask(int shiftId, double countedCash)
{
    return runShiftWrite(
        [this, shiftId, countedCash]() { return m_repository.postCloseCashierShift(shiftId, countedCash); },
        [this](Json) { change({.clearShift = true}); });
}

QCoro::QmlTask FrontDeskNotifier::initFrontDesk()
{
    return initFrontDeskTask();
}

QCoro::QmlTask FrontDeskNotifier::refreshFrontDesk()
{
    return refreshFrontDeskTask();
}

QCoro::QmlTask FrontDeskNotifier::selectDoctorFilter(const QVariant &doctorId)
{
    return selectDoctorFilterTask(doctorIdOf(doctorId));
}

QCoro::QmlTask FrontDeskNotifier::searchPatients(const QString &text)
{
    // The coroutine takes its text by value; a reference to the caller's string could be gone when
    // it resumes.
    return searchPatientsTask(text);
}

QCoro::QmlTask FrontDeskNotifier::setAppointmentStatus(int appointmentId, const QString &status)
{
    return setAppointmentStatusTask(appointmentId, status);
}

QCoro::QmlTask FrontDeskNotifier::checkInAppointment(int appointmentId)
{
    return checkInAppointmentTask(appointmentId);
}

QCoro::QmlTask FrontDeskNotifier::fastCheckInAndCollect(int appointmentId)
{
    return fastCheckInAndCollectTask(appointmentId);
}

QCoro::QmlTask FrontDeskNotifier::vipFastTrack(int appointmentId)
{
    return vipFastTrackTask(appointmentId);
}

QCoro::QmlTask FrontDeskNotifier::resolveQueueTaskAndRefresh(int taskId, const QVariantMap &body)
{
    return resolveQueueTaskAndRefreshTask(taskId, variantToJson(body));
}

QCoro::QmlTask FrontDeskNotifier::collectPendingBill(int taskId)
{
    return collectPendingBillTask(taskId);
}

QCoro::QmlTask FrontDeskNotifier::openCashierShift(double startingCash)
{
    return openCashierShiftTask(startingCash);
}

QCoro::QmlTask FrontDeskNotifier::closeCashierShift(int shiftId, double countedCash)
{
    return closeCashierShiftTask(shiftId, countedCash);
}

std::shared_ptr<FrontDeskNotifier> frontDeskProvider()
{
    return AppScope::instance().lease<FrontDeskNotifier>();
}

// The notifier is leased in the initialiser list, so the constant `notifier` property is set
// before QML can read it.
FrontDeskLease::FrontDeskLease(QObject *parent) : QObject(parent), m_notifier(frontDeskProvider())
{
    // The lease owns it, not the QML engine.
    QJSEngine::setObjectOwnership(m_notifier.get(), QJSEngine::CppOwnership);
}
