// What a patient drop-down needs of the registered patients: an id-to-name
// index and the chosen patient. Screens that pick a patient (the cockpit,
// the treatment plans, the lab pipeline) share these.
//
//   PatientPick pick;
//   indexPatientNames(registeredPatientsProvider().patients(), pick.names);
//   selectPickedPatient(pick, 7);   // pick.selectedId 7, pick.selectedName its name or none
#pragma once

#include <QList>
#include <QString>
#include <map>
#include <optional>

#include "net/json_read.h"

struct PatientPick {
    std::map<qint64, QString> names;
    std::optional<qint64> selectedId;
    std::optional<QString> selectedName;
};

// One entry per patient in list order: the key is `id`, else `patient_id`,
// read as a text holding a decimal integer (a patient without one is
// skipped); the name is `full_name`, else `name`, else "مريض #" and the id.
// A later patient with the same id replaces the earlier name.
void indexPatientNames(const QList<Json> &patients, std::map<qint64, QString> &names);
// The chosen id and the index's name for it (none when the index lacks it).
void selectPickedPatient(PatientPick &pick, qint64 chosenId);
