/*
 * Presents the shared list of registered patients to QML as cards. No copy is kept here: the total
 * and the cards are read from the provider at each call. The provider's change signal is passed on
 * so that bindings read both again.
 */
#include "home_patient_cards.h"

#include "core/app_scope.h"
#include "data/registered_patients_provider.h"

RegisteredPatientCard RegisteredPatientCard::fromJson(const Json &patient)
{
    RegisteredPatientCard card;
    card.id = textOf(patient, {"id", "patient_id"});
    // Read apart from the text id: an id of 0 or below leaves chartId empty, whatever `id` holds.
    if (const std::optional<qint64> id = strictIntegerOf(patient, {"id", "patient_id"}); id && *id > 0)
        card.chartId = id;
    card.name = textOf(patient, {"full_name", "name"});
    card.phone = textOf(patient, {"phone", "phone_number"}, QString());
    card.allergies = textOf(patient, {"allergies"}, QString());
    return card;
}

HomePatientCards::HomePatientCards(AppScope &)
{
    connect(&registeredPatientsProvider(), &RegisteredPatientsProvider::changed, this, &HomePatientCards::changed);
}

HomePatientCards *HomePatientCards::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<HomePatientCards>(engine, js);
}

int HomePatientCards::total()
{
    return int(registeredPatientsProvider().patients().size());
}

QList<RegisteredPatientCard> HomePatientCards::cards()
{
    const QList<Json> patients = registeredPatientsProvider().patients();
    QList<RegisteredPatientCard> cards;
    // Bounded by both sizes, so a list of three gives three cards.
    for (qsizetype i = 0; i < patients.size() && i < shown; ++i)
        cards.append(RegisteredPatientCard::fromJson(patients.at(i)));
    return cards;
}
