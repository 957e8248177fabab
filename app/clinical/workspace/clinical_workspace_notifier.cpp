/*
 * Loads one appointment's workspace, saves its notes and adds prescriptions, publishing each step
 * as a new state object. The coroutines that call the client remember the notifier through a
 * QPointer along with the generation they began in. After the request they give up if the notifier
 * is gone or resetUserData has moved the generation on, and no member may be touched between the
 * await and that check. Saved notes and accepted prescriptions both finish with a fresh load, so
 * the state shown afterwards comes from the server.
 */
#include "clinical_workspace_notifier.h"

#include <QPointer>
#include <stdexcept>

#include "data/reply_lists.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"

namespace {
// A reply whose `data` holds a value of the wrong kind: reported with the
// generic processing text.
struct MalformedWorkspace {
};

// The reply's `message`, else `fallback`, as the failure of a refused call.
[[noreturn]] void refuse(const Json &reply, const QString &fallback)
{
    // Throwing sends a refused reply down the same path as a failed request, so callers handle
    // both in one place.
    throw std::runtime_error(serverTextOf(reply, {"message"}, fallback).toStdString());
}

// A JSON object or none; anything else is a malformed reply.
std::optional<Json> objectOrNone(const Json &data, std::string_view key)
{
    const Json *value = firstPresent(data, {key});
    if (!value)
        return std::nullopt;
    if (!value->is_object())
        throw MalformedWorkspace{};
    return *value;
}

// A list (none gives the empty list); anything else is a malformed reply.
QList<Json> listOrEmpty(const Json &data, std::string_view key)
{
    const Json *value = firstPresent(data, {key});
    if (!value)
        return {};
    if (!value->is_array())
        throw MalformedWorkspace{};
    return QList<Json>(value->begin(), value->end());
}

MacroMap macrosOf(const Json &data)
{
    MacroMap macros;
    const Json *value = firstPresent(data, {"macros"});
    // Macros are optional extras: if they are absent or not an object, the load goes on with none.
    if (!value || !value->is_object())
        return macros;
    for (const auto &[key, list] : value->items()) {
        // A single entry that is not a list is skipped, but a list that cannot be read as objects
        // fails the whole load: {"a": 5, "b": [{}]} keeps only "b", while {"b": [1]} is malformed.
        if (!list.is_array())
            continue;
        const auto objects = listOfObjects(list);
        if (!objects)
            throw MalformedWorkspace{};
        macros.append({QString::fromStdString(key), *objects});
    }
    return macros;
}

std::string trimmedText(const QString &text)
{
    return text.trimmed().toStdString();
}
}

Json prescriptionItem(const QString &name, const QString &dose, const QString &frequency, const QString &duration)
{
    Json item = Json::object();
    item["medication_id"] = 1;
    item["medication_name"] = name.toStdString();
    item["dose"] = dose.toStdString();
    item["frequency"] = frequency.toStdString();
    item["duration"] = duration.toStdString();
    return item;
}

// Sends nothing by itself; the first load is up to the caller. The client is held by reference and
// has to outlive the notifier.
ClinicalWorkspaceNotifier::ClinicalWorkspaceNotifier(int appointmentId, ApiClient &client, QObject *parent)
    : QObject(parent), m_appointmentId(appointmentId), m_client(client)
{
}

QString ClinicalWorkspaceNotifier::workspacePath(qint64 id)
{
    return QStringLiteral("api/doctor/workspace/") + QString::number(id) + u'/';
}

void ClinicalWorkspaceNotifier::setState(ClinicalWorkspaceState next)
{
    // Stored before the signal, so slots that read the state back get the new one.
    m_state = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> ClinicalWorkspaceNotifier::loadWorkspace()
{
    QPointer<ClinicalWorkspaceNotifier> alive(this);
    // Taken before the request: a load begun in generation 3 finds 4 after a reset and discards
    // its reply.
    const quint64 generation = m_generation;
    setState(m_state.copyWith({.isLoading = true, .clearError = true}));
    // Collected aside and published in one step, so a reply that turns out malformed halfway
    // leaves the workspace on screen as it was.
    ClinicalWorkspaceChange loaded;
    std::exception_ptr failure;
    try {
        const ApiResponse reply = co_await m_client.get(workspacePath(m_appointmentId));
        if (!isSuccessEnvelope(reply.body))
            refuse(reply.body, loadFailedText());
        const Json *data = firstPresent(reply.body, {"data"});
        if (!data || !data->is_object())
            throw MalformedWorkspace{};
        // Vitals of the wrong kind are passed over, whereas a wrong kind in the record, the
        // patient or the lists below fails the load.
        if (const Json *vitals = firstPresent(*data, {"vitals"}); vitals && vitals->is_object())
            loaded.vitals = VitalSigns::fromJson(*vitals);
        loaded.macros = macrosOf(*data);
        loaded.record = objectOrNone(*data, "record");
        loaded.patient = objectOrNone(*data, "patient");
        loaded.prescriptions = listOrEmpty(*data, "prescriptions");
        loaded.labOrders = listOrEmpty(*data, "lab_orders");
        loaded.radiologyOrders = listOrEmpty(*data, "radiology_orders");
        loaded.procedures = listOrEmpty(*data, "procedures");
        loaded.pastRecords = listOrEmpty(*data, "past_records");
    } catch (...) {
        failure = std::current_exception();
    }
    // Both outcomes pass this check, which is why the exception is kept and not handled in the
    // catch block. `alive` is tested first because `m_generation` is itself a member.
    if (!alive || generation != m_generation)
        co_return;
    if (failure) {
        const QString message = mapErrorToMessage(failure);
        setState(m_state.copyWith({.isLoading = false, .errorMessage = message}));
        // Sent after the state is set, so a listener already finds the message and the ended
        // loading there.
        emit loadFailed(message);
        co_return;
    }
    loaded.isLoading = false;
    // Without a record, neither this one nor an earlier one, there is nothing
    // to draw or to save into: the rest of the reply (the macros) is kept,
    // but the load counts as failed and the screen offers a retry.
    const bool withoutRecord = !loaded.record && !m_state.record;
    if (withoutRecord)
        loaded.errorMessage = loadFailedText();
    // `loaded` is moved away here, so whether a record is lacking has to be settled before.
    setState(m_state.copyWith(std::move(loaded)));
    if (withoutRecord)
        emit loadFailed(loadFailedText());
}

QCoro::Task<bool> ClinicalWorkspaceNotifier::saveClinicalNotes(Json body)
{
    QPointer<ClinicalWorkspaceNotifier> alive(this);
    const quint64 generation = m_generation;
    // Both old messages go at the start, so a success text from an earlier save does not stand
    // beside a new failure.
    setState(m_state.copyWith({.isSaving = true, .clearError = true, .clearSuccess = true}));
    std::exception_ptr failure;
    try {
        const ApiResponse reply = co_await m_client.post(workspacePath(m_appointmentId), std::move(body));
        if (!isSuccessEnvelope(reply.body))
            refuse(reply.body, saveFailedText());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation != m_generation)
        co_return false;
    if (failure) {
        setState(m_state.copyWith({.isSaving = false, .errorMessage = mapErrorToMessage(failure)}));
        co_return false;
    }
    setState(m_state.copyWith({.isSaving = false, .successMessage = savedText()}));
    // loadWorkspace clears the error but not the success text, so the confirmation survives the
    // reload. The result stays true even if that reload fails, because the notes were already
    // accepted.
    co_await loadWorkspace();
    co_return true;
}

QCoro::Task<bool> ClinicalWorkspaceNotifier::addPrescription(Json item)
{
    const PrescriptionOutcome outcome = co_await addPrescriptionItem(std::move(item));
    co_return outcome.added;
}

QCoro::Task<ClinicalWorkspaceNotifier::PrescriptionOutcome> ClinicalWorkspaceNotifier::addPrescriptionItem(Json item)
{
    QPointer<ClinicalWorkspaceNotifier> alive(this);
    const quint64 generation = m_generation;
    std::optional<qint64> pathId = m_appointmentId;
    // The record's own id takes precedence over the appointment's: with appointment 12 and a
    // record id of 40 the post goes to workspace 40, and without a record or an id in it to 12.
    if (m_state.record && firstPresent(*m_state.record, {"id"}))
        pathId = intOf(*m_state.record, {"id"});
    std::exception_ptr failure;
    // A refusal is kept apart from a failure: its text goes only to the caller, while a failure's
    // message is also put into the state.
    std::optional<Json> refused;
    try {
        // A record id that is not an integer is not put into the path.
        if (!pathId)
            throw MalformedWorkspace{};
        const ApiResponse reply =
            co_await m_client.post(workspacePath(*pathId) + QStringLiteral("add-prescription-ajax/"), std::move(item));
        if (!isSuccessEnvelope(reply.body))
            refused = reply.body;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation != m_generation)
        co_return PrescriptionOutcome{};
    if (failure) {
        const QString message = mapErrorToMessage(failure);
        setState(m_state.copyWith({.errorMessage = message}));
        co_return PrescriptionOutcome{false, message};
    }
    if (refused)
        co_return PrescriptionOutcome{false, serverTextOf(*refused, {"message"}, prescriptionRefusedText())};
    co_await loadWorkspace();
    // Added stays true whatever the reload brought, since the server had already accepted the
    // item.
    co_return PrescriptionOutcome{true, {}};
}

void ClinicalWorkspaceNotifier::reload()
{
    loadWorkspace();
}

QCoro::QmlTask ClinicalWorkspaceNotifier::saveNotes(const QString &diagnosis, const QString &icd10Code,
                                                    const QString &presentIllness, const QString &dentalExam,
                                                    const QString &treatmentNotes, const QString &educationalNotes)
{
    // Blank fields are sent as empty strings and not left out, so a text the user cleared reaches
    // the server as cleared.
    Json body = Json::object();
    body["primary_diagnosis"] = trimmedText(diagnosis);
    body["icd_10_code"] = trimmedText(icd10Code);
    body["history_of_present_illness"] = trimmedText(presentIllness);
    body["dental_exam"] = trimmedText(dentalExam);
    body["treatment_notes"] = trimmedText(treatmentNotes);
    body["educational_notes"] = trimmedText(educationalNotes);
    // The body is complete before the coroutine starts and is moved into it, so nothing refers to
    // the QML strings once this method has returned.
    return saveClinicalNotes(std::move(body));
}

QCoro::Task<QVariant> ClinicalWorkspaceNotifier::addFromForm(Json item)
{
    const PrescriptionOutcome outcome = co_await addPrescriptionItem(std::move(item));
    // Wrapped in a map because QML needs both the result and the text to show beside the form.
    co_return QVariantMap{{QStringLiteral("added"), outcome.added}, {QStringLiteral("error"), outcome.failure}};
}

QCoro::QmlTask ClinicalWorkspaceNotifier::addPrescriptionFromForm(const QString &name, const QString &dose,
                                                                  const QString &frequency, const QString &duration)
{
    return addFromForm(prescriptionItem(name.trimmed(), dose.trimmed(), frequency.trimmed(), duration.trimmed()));
}

void ClinicalWorkspaceNotifier::resetUserData()
{
    // Raised before the new load starts: replies to earlier requests are then dropped, while the
    // load below begins in the new generation and is kept.
    ++m_generation;
    // Emptying the state also removes the earlier record, so a following load without one counts
    // as failed instead of leaning on the old user's data.
    setState(ClinicalWorkspaceState{});
    loadWorkspace();
}
