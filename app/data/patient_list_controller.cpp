/*
 * Works out which patient a screen shows and passes on the changes of that patient's load. A new
 * route id, a pick or news from the registered patients leads to watchShownPatient, which asks
 * m_listOf for the shown id's load and moves the connection when it is another one.
 */
#include "patient_list_controller.h"

#include "data/registered_patients_provider.h"

PatientListController::PatientListController(ListOf listOf, QObject *parent)
    : QObject(parent), m_listOf(std::move(listOf))
{
    connect(&registeredPatientsProvider(), &RegisteredPatientsProvider::changed, this, [this] {
        // Before completion the route's id may not be set yet, and the load of the default id 1
        // would be asked for.
        if (m_complete)
            watchShownPatient();
        emit changed();
    });
}

void PatientListController::componentComplete()
{
    m_complete = true;
    watchShownPatient();
}

void PatientListController::setPatientId(qint64 id)
{
    // Setting the same route id again keeps the patient picked since.
    if (m_routeId == id)
        return;
    m_routeId = id;
    m_selectedId = id;
    if (m_complete)
        watchShownPatient();
    emit changed();
}

void PatientListController::setPatientName(const QString &name)
{
    if (m_routeName == name)
        return;
    m_routeName = name;
    emit changed();
}

PatientNameIndex PatientListController::patientIndex() const
{
    PatientNameIndex names;
    indexPatientNames(registeredPatientsProvider().patients(), names);
    return names;
}

ShownPatient PatientListController::shown() const
{
    return shownPatient(m_selectedId, m_selectedName, m_routeName, patientIndex());
}

QList<ChoiceOption> PatientListController::patientOptions() const
{
    return patientPickerOptions(patientIndex());
}

void PatientListController::pickPatient(qint64 id)
{
    selectPickedPatient(id, patientIndex(), m_selectedId, m_selectedName);
    watchShownPatient();
    emit changed();
}

void PatientListController::watchShownPatient()
{
    // The shown id can move away from the selected one when the registered patients arrive, so it
    // is worked out anew on each call.
    JsonLoad *load = m_listOf(shown().id);
    if (load == m_load)
        return;
    disconnect(m_loadWatch);
    m_load = load;
    m_loadWatch = connect(m_load, &JsonLoad::changed, this, &PatientListController::changed);
    emit changed();
}
