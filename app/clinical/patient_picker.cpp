/*
 * Builds the id-to-name index of a patient drop-down and records a choice against it.
 */
#include "patient_picker.h"

void indexPatientNames(const QList<Json> &patients, std::map<qint64, QString> &names)
{
    // Names already in the index stay unless overwritten; the map is not cleared first.
    for (const Json &patient : patients) {
        const std::optional<QString> idText = textOf(patient, {"id", "patient_id"});
        bool ok = false;
        const qint64 id = idText ? idText->toLongLong(&ok, 10) : 0;
        if (!ok)
            continue;
        names[id] = textOf(patient, {"full_name", "name"}, QStringLiteral("مريض #") + QString::number(id));
    }
}

void selectPickedPatient(PatientPick &pick, qint64 chosenId)
{
    pick.selectedId = chosenId;
    const auto found = pick.names.find(chosenId);
    // Unlike operator[], find adds no empty name for an unknown id.
    pick.selectedName = found == pick.names.end() ? std::nullopt : std::optional<QString>(found->second);
}
