// The back-office sheets that other areas open: the point-of-sale booking,
// the ad-hoc charge, the advance deposit and the pricing catalog, each in a
// bottom sheet that may take most of the window. Every launcher returns at
// once. The charge and the deposit receive no appointment or patient: their
// dialogs ask for the number. QML: `OperationsLaunchers`.
//
//   OperationsLaunchers.showPosBookingSheet({ id: "12", full_name: name, phone: phone })
#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

class AppScope;

// `patient`: `id` (or `patient_id`), `full_name` and `phone`.
void showPosBookingSheet(const QVariantMap &patient);
void showAdHocChargeDialog();
void showAdvanceDepositDialog();
void showProcedureCatalogSheet();

class OperationsLaunchers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit OperationsLaunchers(AppScope &) {}
    static OperationsLaunchers *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE void showPosBookingSheet(const QVariantMap &patient) const { ::showPosBookingSheet(patient); }
    Q_INVOKABLE void showAdHocChargeDialog() const { ::showAdHocChargeDialog(); }
    Q_INVOKABLE void showAdvanceDepositDialog() const { ::showAdvanceDepositDialog(); }
    Q_INVOKABLE void showProcedureCatalogSheet() const { ::showProcedureCatalogSheet(); }
};
