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
    // [{ field, macros: [...] }] in the reply's order.
    Q_PROPERTY(QVariantList macroFields READ macroFields CONSTANT)
    Q_PROPERTY(QVariantList prescriptions READ prescriptionsValue CONSTANT)
    Q_PROPERTY(QVariantList pastRecords READ pastRecordsValue CONSTANT)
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
    Q_INVOKABLE QVariantList macrosOf(const QString &field) const;

    bool hasRecord() const { return record.has_value(); }
    bool hasVitals() const { return vitals.has_value(); }
    QString errorText() const { return errorMessage.value_or(QString()); }
    QString successText() const { return successMessage.value_or(QString()); }

private:
    QVariant recordValue() const;
    QVariant patientValue() const;
    VitalSigns vitalsValue() const { return vitals.value_or(VitalSigns{}); }
    QVariantList macroFields() const;
    QVariantList prescriptionsValue() const;
    QVariantList pastRecordsValue() const;
};
