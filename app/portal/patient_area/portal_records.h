// How the patient's own pages read the service's replies and what their
// cards show: the health record and a dependant's dossier, the emergency
// card, the family's link records, the vitals readings, the dose log and the
// immunization schedule. A reader gives none for a reply that does not
// count (a failure envelope, another `status`, a value of the wrong shape),
// which the page shows as its error state; a successful empty reply stays
// empty.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "net/json_read.h"

// `data` of a success reply when it is an object whose list keys
// (`prescriptions`, `lab_results`, `radiology_reports`, `appointments`) are
// lists of objects or absent.
std::optional<Json> readPortalRecord(const Json &body);
// `data` of a success reply when it is a list of objects (null or missing:
// an empty list).
std::optional<Json> readPortalList(const Json &body);

// The text shown for a value: its text form, or `fallback` when missing.
QString shownText(const Json &object, JsonKeys keys, const QString &fallback);
// The part of a date-time before the first "T"; "--" when missing.
QString dayOf(const Json &object, JsonKeys keys);

// The sections of the patient's own dossier: prescriptions, labResults and
// radiologyReports, each [{ title, line, link }] ("" when there is no link).
QVariantMap ownDossierSections(const Json &record);
// A dependant's dossier: the same three lists plus appointments, with the
// dependant page's own default names and lines; no links.
QVariantMap dependentDossierSections(const Json &record);

// The emergency card: bloodGroup, allergies, conditions ("—" for a missing
// value), contactLine and contactPhone ("" without a phone: no call).
QVariantMap emergencyCard(const Json &record);

// One family link record: name, relation, id ("" without one) and location
// (the dependant's dossier route; "" without an id, so it opens nothing).
QVariantMap dependentLink(const Json &entry, bool arabic);

// One vitals reading: icon, colour, valueLine and dateLine.
QVariantMap vitalReadingCard(const Json &reading, bool arabic);

// One dose: title, timeLine, state ("taken", "skipped" or "delayed"), badge.
QVariantMap doseCard(const Json &entry, bool arabic);

// One immunization: title, line, completed, badge.
QVariantMap vaccinationCard(const Json &entry, bool arabic);

// Opens a report or image link from the service: http and https only, any
// other link refused with a red snack bar. False when refused.
bool openServiceLink(const QString &link);
