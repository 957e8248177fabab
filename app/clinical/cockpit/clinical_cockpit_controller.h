// The clinical cockpit's own logic: the favourite procedures applied to the
// selected tooth, the import of the practice's procedure bundle, the chart's
// refresh, and the registered-patients switch. The screen itself is
// ClinicalCockpitScreen.qml.
//
//   ClinicalCockpitController { recordId: 12; patientId: 4 }   // QML: .seedCdtBundle(), .patientRows
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "net/json_read.h"

struct ProcedureCatalogItem;

// The workflow category of a catalog category, by case-sensitive substring
// tests where the last matching test wins ("restorative" when none does).
QString favoriteWorkflowCategory(const QString &catalogCategory);
// { tooth_number_fdi, fee_yer (a number), cdt_code, surfaces_involved "O",
// treatment_done_today (the Arabic name) }.
Json favoritePayload(const ProcedureCatalogItem &item, int tooth);
// The chip's label: the name in the language, then " (" the fee rounded to
// a whole number " YER)" (beside an Arabic name the fee is isolated left
// to right).
QString favoriteChipLabel(const ProcedureCatalogItem &item, bool isArabic);
// "/cockpit?record_pk=<id>&patient_pk=<id>&name=<name percent-encoded>".
QString cockpitSwitchLocation(const QString &patientId, const QString &name);

// One row of the cockpit's registered-patients card.
struct CockpitPatientRow {
    Q_GADGET
    QML_VALUE_TYPE(cockpitPatientRow)
    // The patient has an id; without one the row has no link and no record line.
    Q_PROPERTY(bool hasId MEMBER hasId)
    Q_PROPERTY(QString id MEMBER id)
    // "" when the patient has no name.
    Q_PROPERTY(QString name MEMBER name)
    // The phone, else "MRN: #" and the id, else "".
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(bool isCurrent MEMBER isCurrent)
    // The cockpit of this patient, "" for the current one and for a row without an id.
    Q_PROPERTY(QString location MEMBER location)
public:
    bool hasId = false;
    QString id;
    QString name;
    QString phone;
    bool isCurrent = false;
    QString location;

    bool operator==(const CockpitPatientRow &) const = default;
};

// The first five registered patients as the switch lists them: { hasId, id,
// name (empty without one), phone, isCurrent, location }. A patient without
// an id gets no Switch link and no record line; one without a name is
// linked as "مريض مسجل" / "Patient", in the UI language as the row shows it.
QList<CockpitPatientRow> cockpitPatientRows(const QList<Json> &patients, int currentPatientId, bool isArabic = true);

class ClinicalCockpitController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int recordId MEMBER m_recordId NOTIFY recordChanged)
    Q_PROPERTY(int patientId MEMBER m_patientId NOTIFY patientsChanged)
    Q_PROPERTY(bool isSeeding READ isSeeding NOTIFY isSeedingChanged)
    Q_PROPERTY(int patientCount READ patientCount NOTIFY patientsChanged)
    Q_PROPERTY(QList<CockpitPatientRow> patientRows READ patientRows NOTIFY patientsChanged)
public:
    explicit ClinicalCockpitController(QObject *parent = nullptr);

    bool isSeeding() const { return m_isSeeding; }
    int patientCount() const;
    QList<CockpitPatientRow> patientRows() const;

    // Posts the bundle import; the snack bar reports it in the UI language.
    Q_INVOKABLE void seedCdtBundle();
    // Documents a favourite catalog item on `tooth` and reports it in a
    // snack bar; true once the service took it.
    Q_INVOKABLE QCoro::QmlTask applyFavoriteProcedure(const QVariant &item, int tooth);
    Q_INVOKABLE QString favoriteLabel(const QVariant &item, bool isArabic) const;
    // Starts the chart's load of the record without waiting.
    Q_INVOKABLE void refreshChart() const;

signals:
    void recordChanged();
    void patientsChanged();
    void isSeedingChanged();

private:
    QCoro::Task<void> seed(bool isArabic);
    void setSeeding(bool seeding);

    int m_recordId = 1;
    int m_patientId = 1;
    bool m_isSeeding = false;
};
