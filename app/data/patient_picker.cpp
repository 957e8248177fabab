/*
 * Keeps patients' names by id in an ordered list and settles which patient and name a screen
 * shows. indexPatientNames fills the index from the service's records; the options, a pick and
 * shownPatient then read it. The order matters, since the first entry stands in for a selected id
 * that the index lacks.
 */
#include "patient_picker.h"

#include <QVariantMap>

const std::pair<qint64, QString> *PatientNameIndex::find(qint64 id) const
{
    for (const auto &entry : m_entries)
        if (entry.first == id)
            return &entry;
    return nullptr;
}

std::optional<QString> PatientNameIndex::nameOf(qint64 id) const
{
    if (const auto *entry = find(id))
        return entry->second;
    return std::nullopt;
}

void PatientNameIndex::insert(qint64 id, const QString &name)
{
    // Overwriting in place keeps the position: ids 5, 8, 5 give 5, 8, with the last name for 5.
    for (auto &entry : m_entries)
        if (entry.first == id) {
            entry.second = name;
            return;
        }
    m_entries.emplace_back(id, name);
}

void indexPatientNames(const QList<Json> &patients, PatientNameIndex &names)
{
    for (const Json &patient : patients) {
        const std::optional<qint64> id = strictIntegerOf(patient, {"id", "patient_id"});
        if (!id)
            continue;
        names.insert(*id, textOf(patient, {"full_name", "name"}, QStringLiteral("مريض #") + QString::number(*id)));
    }
}

void selectPickedPatient(qint64 chosenId, const PatientNameIndex &names, qint64 &selectedId,
                         std::optional<QString> &selectedName)
{
    selectedId = chosenId;
    selectedName = names.nameOf(chosenId);
}

ShownPatient shownPatient(qint64 selectedId, const std::optional<QString> &selectedName, const QString &routeName,
                          const PatientNameIndex &names)
{
    ShownPatient shown{selectedId, {}};
    // firstId needs an entry, so emptiness is tested first. With 5 and 8 indexed, a selected 1
    // shows 5; with nothing indexed, 1 stays.
    if (!names.isEmpty() && !names.contains(selectedId))
        shown.id = names.firstId();
    // An id moved to the first entry has its name in the index, so selectedName can't label the
    // wrong patient.
    shown.name = names.nameOf(shown.id).value_or(selectedName.value_or(routeName));
    return shown;
}

QList<ChoiceOption> patientPickerOptions(const PatientNameIndex &names)
{
    // "#" and the id are isolated left to right, so "#" stays before the
    // number beside an Arabic name.
    QList<ChoiceOption> options;
    for (const auto &[id, name] : names.entries())
        options.append({id, name + QStringLiteral(" (\u2066#") + QString::number(id) + QStringLiteral("\u2069)")});
    return options;
}
