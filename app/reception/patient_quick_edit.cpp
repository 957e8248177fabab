/*
 * Sends a quick edit of a patient's card to the server as one write of trimmed texts.
 */
#include "patient_quick_edit.h"

#include "patient_links.h"

QString quickUpdatePath(const QString &patientId)
{
    return QStringLiteral("api/patients/") + pathSegment(patientId) + QStringLiteral("/quick-update/");
}

Json quickUpdateBody(const PatientQuickEdit &edit)
{
    Json body = Json::object();
    body["full_name"] = edit.fullName.trimmed().toStdString();
    body["phone"] = edit.phone.trimmed().toStdString();
    body["allergies"] = edit.allergies.trimmed().toStdString();
    return body;
}

// `edit` is taken by value so that the coroutine frame owns it: the caller's temporary is gone
// once the task suspends.
QCoro::Task<bool> PatientQuickEditController::quickUpdateTask(PatientQuickEdit edit)
{
    // Without an id the path would name no patient, so nothing is sent.
    if (m_patientId.trimmed().isEmpty())
        co_return false;
    co_return co_await postWrite(quickUpdatePath(m_patientId), quickUpdateBody(edit),
                                 [](const Json &) { return QStringLiteral("✅ تم تحديث ملف المريض بنجاح"); });
}

void PatientQuickEditController::quickUpdatePatient(const QVariantMap &texts)
{
    const auto text = [&texts](const char *key) { return texts.value(QString::fromLatin1(key)).toString(); };
    quickUpdateTask({text("full_name"), text("phone"), text("allergies")});
}
