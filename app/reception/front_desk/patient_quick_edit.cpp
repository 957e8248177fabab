/*
 * Sends the sheet's three texts to the patient's record: quickUpdatePatient gathers them from
 * QML's map, quickUpdateTask builds the path and body and hands both to the inherited postWrite.
 */
#include "patient_quick_edit.h"

#include "net/url_paths.h"

std::optional<QString> quickUpdatePath(const QString &patientId)
{
    const std::optional<QString> segment = encodePathSegment(patientId.trimmed());
    if (!segment)
        return std::nullopt;
    return QStringLiteral("api/patients/") + *segment + QStringLiteral("/quick-update/");
}

Json quickUpdateBody(const PatientQuickEdit &edit)
{
    Json body = Json::object();
    body["full_name"] = edit.fullName.trimmed().toStdString();
    body["phone"] = edit.phone.trimmed().toStdString();
    body["allergies"] = edit.allergies.trimmed().toStdString();
    return body;
}

QCoro::Task<bool> PatientQuickEditController::quickUpdateTask(PatientQuickEdit edit)
{
    const std::optional<QString> path = quickUpdatePath(m_patientId);
    if (!path)
        co_return false;
    co_return co_await postWrite(*path, quickUpdateBody(edit),
                                 [](const Json &) { return QStringLiteral("✅ تم تحديث ملف المريض بنجاح"); });
}

void PatientQuickEditController::quickUpdatePatient(const QVariantMap &texts)
{
    // A key missing from the map reads as an empty text and is sent as one.
    const auto text = [&texts](const char *key) { return texts.value(QString::fromLatin1(key)).toString(); };
    // Positional: the order must match PatientQuickEdit, whose fields are all QString, so a swap
    // would still compile.
    quickUpdateTask({text("full_name"), text("phone"), text("allergies")});
}
