// The patient drop-down of the clinical screens: the practice's registered
// patients indexed by id (in list order) and the choice of one of them.
//
//   PatientNameIndex names;
//   indexPatientNames(registeredPatientsProvider().patients(), names);
//   selectPickedPatient(chosenId, names, selectedId, selectedName);
#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "choice_option.h"
#include "net/json_read.h"

// Id-to-name entries in the order the ids first appeared.
class PatientNameIndex
{
public:
    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    bool contains(qint64 id) const { return find(id) != nullptr; }
    std::optional<QString> nameOf(qint64 id) const;
    // A later name for an id already held replaces the earlier one in place.
    void insert(qint64 id, const QString &name);
    qint64 firstId() const { return m_entries.front().first; }
    const std::vector<std::pair<qint64, QString>> &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    const std::pair<qint64, QString> *find(qint64 id) const;
    std::vector<std::pair<qint64, QString>> m_entries;
};

// One entry per patient object in list order: the key is `id`, else
// `patient_id`, as text parsed as an integer (an object whose id does not
// parse is skipped); the name is `full_name`, else `name`, else "مريض #" and
// the id.
void indexPatientNames(const QList<Json> &patients, PatientNameIndex &names);

// Stores the chosen id as the selected id and the index's name for it (none
// when the index lacks it) as the selected name.
void selectPickedPatient(qint64 chosenId, const PatientNameIndex &names, qint64 &selectedId,
                         std::optional<QString> &selectedName);

// The patient shown for the selected id: the selected id, or the index's
// first id when the index is not empty and lacks it; the index's name for
// it, else the selected name, else the route's name.
struct ShownPatient {
    qint64 id = 1;
    QString name;
};
ShownPatient shownPatient(qint64 selectedId, const std::optional<QString> &selectedName, const QString &routeName,
                          const PatientNameIndex &names);

// The drop-down's entries in the index's order, each valued by the patient's
// id and labelled with the name, " (#", the id and ")".
QList<ChoiceOption> patientPickerOptions(const PatientNameIndex &names);
