/*
 * Turns the JSON kept in the workspace state into the values QML shows, and makes the changed
 * copies that replace that state. The raw JSON stays the stored form: cards, macros, record and
 * patient are converted anew at each read, so no converted copy can fall out of step with it.
 * Missing card texts get their fallbacks during this conversion.
 */
#include "clinical_workspace_state.h"

#include "data/reply_lists.h"

namespace {
// A missing key gives an invalid QVariant, which keeps it apart from an empty text; a value of
// another JSON type is passed on converted rather than turned into text.
QVariant receivedValue(const Json &object, const char *key)
{
    const Json *value = firstPresent(object, {key});
    return value ? jsonToVariant(*value) : QVariant();
}

QList<ClinicalMacro> macrosOfField(const QString &field, const QList<Json> &list)
{
    QList<ClinicalMacro> macros;
    for (const Json &macro : list)
        macros.append(ClinicalMacro::fromJson(field, macro));
    return macros;
}

template <typename Card>
QList<Card> cardsOf(const QList<Json> &list)
{
    QList<Card> cards;
    for (const Json &entry : list)
        cards.append(Card::fromJson(entry));
    return cards;
}
}

ClinicalMacro ClinicalMacro::fromJson(const QString &field, const Json &macro)
{
    return {field, receivedValue(macro, "text_ar"), receivedValue(macro, "text_en")};
}

WorkspacePrescription WorkspacePrescription::fromJson(const Json &prescription)
{
    return {textOf(prescription, {"medication__name", "medication_name"}, QStringLiteral("دواء")),
            textOf(prescription, {"dose"}, QString()), textOf(prescription, {"frequency"}, QString()),
            textOf(prescription, {"duration"}, QString())};
}

WorkspacePastRecord WorkspacePastRecord::fromJson(const Json &record)
{
    QString date = QStringLiteral("--");
    const Json *appointment = firstPresent(record, {"appointment"});
    // An appointment without a `date` still falls through to `created_at`. There
    // "2024-05-01T09:30:00" gives "2024-05-01", and a text without "T" is kept whole, since
    // `split` then returns it as its single part.
    if (const auto appointmentDate = appointment ? textOf(*appointment, {"date"}) : std::nullopt)
        date = *appointmentDate;
    else if (const auto created = textOf(record, {"created_at"}))
        date = created->split(u'T').constFirst();
    return {textOf(record, {"primary_diagnosis"}, QStringLiteral("معاينة عامة")), date,
            textOf(record, {"treatment_notes"}, QString())};
}

// Starts from a full copy and overwrites only the fields that hold a value. The change is taken by
// value so that its lists can be moved into the copy instead of copied again.
ClinicalWorkspaceState ClinicalWorkspaceState::copyWith(ClinicalWorkspaceChange change) const
{
    ClinicalWorkspaceState next = *this;
    next.isLoading = change.isLoading.value_or(isLoading);
    next.isSaving = change.isSaving.value_or(isSaving);
    // The optional is tested first because moving it over unconditionally would erase the present
    // record whenever the change leaves it out.
    if (change.record)
        next.record = std::move(change.record);
    if (change.patient)
        next.patient = std::move(change.patient);
    if (change.vitals)
        next.vitals = std::move(change.vitals);
    if (change.macros)
        next.macros = std::move(*change.macros);
    if (change.prescriptions)
        next.prescriptions = std::move(*change.prescriptions);
    if (change.labOrders)
        next.labOrders = std::move(*change.labOrders);
    if (change.radiologyOrders)
        next.radiologyOrders = std::move(*change.radiologyOrders);
    if (change.procedures)
        next.procedures = std::move(*change.procedures);
    if (change.pastRecords)
        next.pastRecords = std::move(*change.pastRecords);
    if (change.errorMessage)
        next.errorMessage = std::move(change.errorMessage);
    if (change.successMessage)
        next.successMessage = std::move(change.successMessage);
    // The clear flags run after the messages are set, so a change holding both an `errorMessage`
    // and `clearError` ends with no error.
    if (change.clearError)
        next.errorMessage.reset();
    if (change.clearSuccess)
        next.successMessage.reset();
    return next;
}

// Scans the pairs in order and returns the first match; if a field were listed twice, its second
// list would be seen only through `savedMacros`.
QList<Json> ClinicalWorkspaceState::macrosFor(const QString &field) const
{
    for (const auto &[key, list] : macros)
        if (key == field)
            return list;
    return {};
}

QList<ClinicalMacro> ClinicalWorkspaceState::macrosOf(const QString &field) const
{
    return macrosOfField(field, macrosFor(field));
}

QVariant ClinicalWorkspaceState::recordValue() const
{
    // A `nullptr` variant reaches QML as null, where an invalid QVariant would read as undefined.
    return record ? jsonToVariant(*record) : QVariant::fromValue(nullptr);
}

QVariant ClinicalWorkspaceState::patientValue() const
{
    return patient ? jsonToVariant(*patient) : QVariant::fromValue(nullptr);
}

QList<ClinicalMacro> ClinicalWorkspaceState::savedMacros() const
{
    QList<ClinicalMacro> all;
    for (const auto &[key, list] : macros)
        all.append(macrosOfField(key, list));
    return all;
}

QList<WorkspacePrescription> ClinicalWorkspaceState::prescriptionCards() const
{
    return cardsOf<WorkspacePrescription>(prescriptions);
}

QList<WorkspacePastRecord> ClinicalWorkspaceState::pastRecordCards() const
{
    return cardsOf<WorkspacePastRecord>(pastRecords);
}
