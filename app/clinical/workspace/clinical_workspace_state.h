// The workspace of one visit as an immutable record, replaced whole by a
// changed copy. `copyWith` keeps every field it is not given (a field given
// as none keeps its value too), so only the two messages can go back to none,
// through `clearError` and `clearSuccess`.
//
//   state = state.copyWith({.isLoading = true, .clearError = true});
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

#include "net/json_read.h"
#include "vital_signs.h"

// The doctor's macros per notes field, in the order the reply listed them.
using MacroMap = QList<QPair<QString, QList<Json>>>;

// One auto-text macro as QML reads it: its notes field and its two texts as
// the reply gave them (ClinicalMacros picks the one a card shows).
struct ClinicalMacro {
    Q_GADGET
    QML_VALUE_TYPE(clinicalMacro)
    // The key of the notes field it belongs to.
    Q_PROPERTY(QString field MEMBER field)
public:
    QString field;
    // `text_ar` and `text_en` as the reply gave them: null when missing, a
    // text, or whatever other value the reply held.
    QVariant textAr;
    QVariant textEn;

    static ClinicalMacro fromJson(const QString &field, const Json &macro);
    bool operator==(const ClinicalMacro &) const = default;
};

// One card of the Orders & Rx tab, its texts read from the prescription (a
// number or other value in its JSON text form).
struct WorkspacePrescription {
    Q_GADGET
    QML_VALUE_TYPE(workspacePrescription)
    // `medication__name`, else `medication_name`, else "دواء".
    Q_PROPERTY(QString title MEMBER title)
    // Each the empty text when the prescription has none.
    Q_PROPERTY(QString dose MEMBER dose)
    Q_PROPERTY(QString frequency MEMBER frequency)
    Q_PROPERTY(QString duration MEMBER duration)
public:
    QString title;
    QString dose;
    QString frequency;
    QString duration;

    static WorkspacePrescription fromJson(const Json &prescription);
    bool operator==(const WorkspacePrescription &) const = default;
};

// One card of the Timeline tab, its texts read from the earlier record as the
// prescription's are.
struct WorkspacePastRecord {
    Q_GADGET
    QML_VALUE_TYPE(workspacePastRecord)
    // `primary_diagnosis`, else "معاينة عامة".
    Q_PROPERTY(QString diagnosis MEMBER diagnosis)
    // The `date` of its `appointment`, else `created_at` up to its "T", else "--".
    Q_PROPERTY(QString date MEMBER date)
    // The empty text when the record has none.
    Q_PROPERTY(QString treatmentNotes MEMBER treatmentNotes)
public:
    QString diagnosis;
    QString date;
    QString treatmentNotes;

    static WorkspacePastRecord fromJson(const Json &record);
    bool operator==(const WorkspacePastRecord &) const = default;
};

struct ClinicalWorkspaceChange {
    std::optional<bool> isLoading;
    std::optional<bool> isSaving;
    std::optional<Json> record;
    std::optional<Json> patient;
    std::optional<VitalSigns> vitals;
    std::optional<MacroMap> macros;
    std::optional<QList<Json>> prescriptions;
    std::optional<QList<Json>> labOrders;
    std::optional<QList<Json>> radiologyOrders;
    std::optional<QList<Json>> procedures;
    std::optional<QList<Json>> pastRecords;
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;
    bool clearError = false;
    bool clearSuccess = false;
};

struct ClinicalWorkspaceState {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(bool isSaving MEMBER isSaving CONSTANT)
    Q_PROPERTY(bool hasRecord READ hasRecord CONSTANT)
    // JSON objects as maps, lists as lists; null when none.
    Q_PROPERTY(QVariant record READ recordValue CONSTANT)
    Q_PROPERTY(QVariant patient READ patientValue CONSTANT)
    Q_PROPERTY(bool hasVitals READ hasVitals CONSTANT)
    Q_PROPERTY(VitalSigns vitals READ vitalsValue CONSTANT)
    // Every macro, field after field in the reply's order.
    Q_PROPERTY(QList<ClinicalMacro> savedMacros READ savedMacros CONSTANT)
    Q_PROPERTY(QList<WorkspacePrescription> prescriptions READ prescriptionCards CONSTANT)
    Q_PROPERTY(QList<WorkspacePastRecord> pastRecords READ pastRecordCards CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorText CONSTANT)
    Q_PROPERTY(QString successMessage READ successText CONSTANT)

public:
    bool isLoading = true;
    bool isSaving = false;
    std::optional<Json> record;
    std::optional<Json> patient;
    std::optional<VitalSigns> vitals;
    MacroMap macros;
    QList<Json> prescriptions;
    QList<Json> labOrders;
    QList<Json> radiologyOrders;
    QList<Json> procedures;
    QList<Json> pastRecords;
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;

    ClinicalWorkspaceState copyWith(ClinicalWorkspaceChange change) const;

    // The macros of one notes field (empty when it has none).
    QList<Json> macrosFor(const QString &field) const;
    Q_INVOKABLE QList<ClinicalMacro> macrosOf(const QString &field) const;

    bool hasRecord() const { return record.has_value(); }
    bool hasVitals() const { return vitals.has_value(); }
    QString errorText() const { return errorMessage.value_or(QString()); }
    QString successText() const { return successMessage.value_or(QString()); }
    QList<ClinicalMacro> savedMacros() const;
    QList<WorkspacePrescription> prescriptionCards() const;
    QList<WorkspacePastRecord> pastRecordCards() const;

private:
    QVariant recordValue() const;
    QVariant patientValue() const;
    VitalSigns vitalsValue() const { return vitals.value_or(VitalSigns{}); }
};
