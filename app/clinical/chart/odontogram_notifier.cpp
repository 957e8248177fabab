/*
 * Moves surface states between the service and a snapshot that each change replaces whole. A tap
 * reaches setTarget, which shows the target, books it on its user action and either starts
 * sendSaves for that surface or queues it behind the running one. An entry in m_saves means a
 * sendSaves loop owns that key, and m_actions counts the unsettled targets of each action, so each
 * booked target must be settled once. Both coroutines compare m_generation after their await,
 * which is how resetUserData cuts off late replies.
 */
#include "odontogram_notifier.h"

#include <QPointer>
#include <stdexcept>

#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "ui/locale_notifier.h"

namespace {
// Saves report in the UI language; the load keeps its error in Arabic.
bool saveFailuresInArabic()
{
    return localeProvider().isArabic();
}

// A save answered 2xx whose body still says it failed counts as failed, with
// the body's message (or the generic text when it has none).
void throwIfRefused(const Json &body)
{
    // Throwing sends a refusal down the same path as a failed request: the catch in sendSaves
    // makes the message and the surface rolls back.
    if (isFailureEnvelope(body))
        throw ApiError(ApiError::Kind::badResponse, QStringLiteral("refused by the service"),
                       ApiResponse{200, {}, body});
}
}

OdontogramNotifier::OdontogramNotifier(int recordId, ApiClient &client, QObject *parent)
    : QObject(parent), m_recordId(recordId), m_client(client)
{
}

QString OdontogramNotifier::odontogramPath(int recordId)
{
    return QStringLiteral("api/dental/workspace/%1/odontogram/").arg(recordId);
}

QList<int> OdontogramNotifier::stateCounts() const
{
    // Relies on Missing having the highest value. Only surfaces stored in the map are counted; an
    // absent one adds nothing to Sound.
    QList<int> counts(static_cast<int>(ToothSurfaceState::Missing) + 1, 0);
    for (const ToothSurfaceState state : m_state.surfaces)
        ++counts[static_cast<int>(state)];
    return counts;
}

int OdontogramNotifier::surfaceState(int fdi, const QString &surface) const
{
    return static_cast<int>(m_state.stateAt(surfaceKey(fdi, surface)));
}

void OdontogramNotifier::setState(OdontogramState next)
{
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<> OdontogramNotifier::loadOdontogram()
{
    // The coroutine can outlive the notifier. `self` is tested before m_generation because the
    // member may be read only while the object exists.
    QPointer<OdontogramNotifier> self(this);
    const int generation = m_generation;
    setState(m_state.copyWith(true, std::nullopt));
    try {
        const Json body = (co_await m_client.get(odontogramPath(m_recordId))).body;
        if (!self || generation != m_generation)
            co_return;
        const bool success = body.is_object() && body.contains("status") && body["status"] == "success";
        if (!success)
            co_return;  // the service did not say success: nothing changes
        // A named null value gives `list` something lasting to refer to; missing or null data then
        // loads as an empty chart.
        const Json none;
        const auto data = body.find("data");
        const Json &list = data == body.end() ? none : *data;
        if (!list.is_null() && !list.is_array())
            throw std::invalid_argument("the odontogram is not a list");
        // Filled apart from the members, so an exception part way leaves the chart as it was. If a
        // key repeats, the last record wins.
        SurfaceMap loaded;
        if (list.is_array())
            for (const Json &element : list) {
                const ToothSurfaceRecord record = ToothSurfaceRecord::fromJson(element);
                loaded.insert(record.key(), record.state);
            }
        // Takes the reply without the pending targets, since a failed save must fall back to what
        // the service holds.
        m_confirmed = loaded;
        setState(m_state.copyWith(false, withPendingTargets(std::move(loaded))));
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        setState(m_state.copyWith(false, std::nullopt, mapErrorToMessage(std::current_exception())));
    }
}

// Surfaces whose saves are still under way keep showing their latest target.
SurfaceMap OdontogramNotifier::withPendingTargets(SurfaceMap surfaces) const
{
    // With Caries in flight and Filled queued the surface shows Filled; with nothing queued it
    // shows Caries.
    for (const auto &[key, save] : m_saves)
        surfaces.insert(key, save.queued.value_or(save.inFlight));
    return surfaces;
}

void OdontogramNotifier::cycleSurfaceState(int fdi, const QString &surface)
{
    const QString letter = surface.toUpper();
    // Steps from the shown state, so two quick taps move two steps even while the first is still
    // being saved.
    const ToothSurfaceState next = nextSurfaceState(m_state.stateAt(surfaceKey(fdi, letter)));
    setTarget(fdi, letter, next, ++m_lastAction);
}

void OdontogramNotifier::applyStateToTooth(int fdi, ToothSurfaceState chosen)
{
    // One number for all the letters lets settle report the whole tooth as a single action.
    const int action = ++m_lastAction;
    for (const QString &letter : toothSurfaceLetters())
        if (m_state.stateAt(surfaceKey(fdi, letter)) != chosen)
            setTarget(fdi, letter, chosen, action);
}

void OdontogramNotifier::setTarget(int fdi, const QString &letter, ToothSurfaceState target, int action)
{
    const QString key = surfaceKey(fdi, letter);
    SurfaceMap surfaces = m_state.surfaces;
    surfaces.insert(key, target);
    setState(m_state.copyWith(std::nullopt, std::move(surfaces)));

    ++m_actions[action].outstanding;
    if (auto it = m_saves.find(key); it != m_saves.end()) {
        // A save of this surface is under way: this target replaces any
        // earlier one waiting behind it and goes out when the reply is in.
        SurfaceSave &save = it->second;
        // The replaced target will never be sent, so it is settled without failure to let its
        // action close.
        if (save.queued)
            settle(save.queuedAction, std::nullopt);
        save.queued = target;
        save.queuedAction = action;
        return;
    }
    // The entry must exist first: a QCoro task runs at once up to its first suspension, and
    // sendSaves reads the entry before that.
    m_saves.emplace(key, SurfaceSave{fdi, letter, target, action, std::nullopt, 0});
    sendSaves(key);
}

// Sends one surface's targets in turn until none waits. If Filled and then Crown are chosen while
// Caries is in flight, Filled is settled unsent and Crown goes out after the reply. The key is
// taken by value because the coroutine outlives the caller's string.
QCoro::Task<> OdontogramNotifier::sendSaves(QString key)
{
    QPointer<OdontogramNotifier> self(this);
    const int generation = m_generation;
    const QString path = odontogramPath(m_recordId);
    for (;;) {
        // A copy, because taps can change the entry during the await; `save` still tells what was
        // sent, while the queue must be read from `current`.
        const SurfaceSave save = m_saves.at(key);
        std::optional<QString> failure;
        try {
            Json body = Json::object();
            body["tooth_number_fdi"] = save.fdi;
            body["surface"] = save.letter.toStdString();
            body["clinical_state"] = wireText(save.inFlight).toStdString();
            throwIfRefused((co_await m_client.post(path, std::move(body))).body);
        } catch (...) {
            if (self && generation == m_generation)
                failure = mapErrorToMessage(std::current_exception(), saveFailuresInArabic());
        }
        if (!self || generation != m_generation)
            co_return;

        // The entry is still there: besides this loop, only a reset removes it, and that has just
        // been ruled out.
        auto it = m_saves.find(key);
        SurfaceSave &current = it->second;
        if (failure) {
            // The surface shows what the service holds; taps that waited
            // behind the failed save are dropped with it.
            if (current.queued)
                settle(current.queuedAction, std::nullopt);
            // Erased before the signals go out, so a tap made in response starts a new save
            // instead of queueing behind a loop that is ending.
            m_saves.erase(it);
            SurfaceMap surfaces = m_state.surfaces;
            if (m_confirmed.contains(key))
                surfaces.insert(key, m_confirmed.value(key));
            else
                surfaces.remove(key);
            setState(m_state.copyWith(std::nullopt, std::move(surfaces)));
            settle(save.inFlightAction, failure);
            co_return;
        }

        m_confirmed.insert(key, save.inFlight);
        settle(save.inFlightAction, std::nullopt);
        // If the waiting target equals the one just saved, a second request would change nothing,
        // so the loop ends.
        if (current.queued && *current.queued != save.inFlight) {
            current.inFlight = *current.queued;
            current.inFlightAction = current.queuedAction;
            current.queued.reset();
            continue;
        }
        if (current.queued)
            settle(current.queuedAction, std::nullopt);  // already what the service holds
        m_saves.erase(it);
        co_return;
    }
}

// One save of `action` is over; the first failure among its saves is the
// one reported.
void OdontogramNotifier::settle(int action, const std::optional<QString> &failure)
{
    auto it = m_actions.find(action);
    // An action already forgotten by a reset is ignored.
    if (it == m_actions.end())
        return;
    if (failure && !it->second.failed) {
        it->second.failed = true;
        emit saveFailed(*failure);
    }
    if (--it->second.outstanding <= 0)
        m_actions.erase(it);
}

// Clears without settling, so no saveFailed from the earlier user's saves is emitted. Requests
// already sent are not cancelled here; their coroutines end at the generation check. m_lastAction
// runs on, which keeps action numbers unique.
void OdontogramNotifier::resetUserData()
{
    ++m_generation;
    m_saves.clear();
    m_actions.clear();
    m_confirmed.clear();
    setState(OdontogramState{});
}
