#include "clinical_workspace_state.h"

#include "data/reply_lists.h"

ClinicalWorkspaceState ClinicalWorkspaceState::copyWith(ClinicalWorkspaceChange change) const
{
    ClinicalWorkspaceState next = *this;
    next.isLoading = change.isLoading.value_or(isLoading);
    next.isSaving = change.isSaving.value_or(isSaving);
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
    if (change.clearError)
        next.errorMessage.reset();
    if (change.clearSuccess)
        next.successMessage.reset();
    return next;
}

QList<Json> ClinicalWorkspaceState::macrosFor(const QString &field) const
{
    for (const auto &[key, list] : macros)
        if (key == field)
            return list;
    return {};
}

QVariantList ClinicalWorkspaceState::macrosOf(const QString &field) const
{
    return jsonListToVariant(macrosFor(field));
}

QVariant ClinicalWorkspaceState::recordValue() const
{
    return record ? jsonToVariant(*record) : QVariant::fromValue(nullptr);
}

QVariant ClinicalWorkspaceState::patientValue() const
{
    return patient ? jsonToVariant(*patient) : QVariant::fromValue(nullptr);
}

QVariantList ClinicalWorkspaceState::macroFields() const
{
    QVariantList fields;
    for (const auto &[key, list] : macros)
        fields.append(QVariantMap{{QStringLiteral("field"), key}, {QStringLiteral("macros"), jsonListToVariant(list)}});
    return fields;
}

QVariantList ClinicalWorkspaceState::prescriptionsValue() const
{
    return jsonListToVariant(prescriptions);
}
QVariantList ClinicalWorkspaceState::pastRecordsValue() const
{
    return jsonListToVariant(pastRecords);
}
