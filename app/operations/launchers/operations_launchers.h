// The back-office sheets that other areas open: the point-of-sale booking,
// the ad-hoc charge, the advance deposit and the pricing catalog, each in a
// bottom sheet that may take most of the window. Every launcher returns at
// once. The charge and the deposit receive no appointment or patient: their
// dialogs ask for the number. QML: `OperationsLaunchers`.
//
//   OperationsLaunchers.showPosBookingSheet({ id: "12", full_name: name, phone: phone })
#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

class AppScope;

// `patient`: `id` (or `patient_id`), `full_name` and `phone`.
void showPosBookingSheet(const QVariantMap &patient);
void showAdHocChargeDialog();
void showAdvanceDepositDialog();
void showProcedureCatalogSheet();

// Stock intake into a store (the selected store, else the first loaded, when
// none is given); `onDone` runs after a recorded intake. Completes when the
// dialog closes.
QCoro::Task<void> showStockIntakeDialog(std::optional<int> storeId = std::nullopt, std::function<void()> onDone = {});
// Write-off of one stock item; without an item nothing can be subtracted.
QCoro::Task<void> showScrapWriteOffDialog(std::optional<int> itemId, double quantity = 1,
                                          QString materialName = QStringLiteral("مادة سنية"),
                                          QString lot = QStringLiteral("LOT-01"));
// Posts the turnkey supplies pack and reports the service's answer.
QCoro::Task<void> seedTurnkeySuppliesPack();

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
    // `storeId` and `itemId` are null or undefined for none; `onDone` a function or undefined.
    Q_INVOKABLE QCoro::QmlTask showStockIntakeDialog(const QVariant &storeId = QVariant(),
                                                     const QJSValue &onDone = QJSValue()) const;
    Q_INVOKABLE QCoro::QmlTask showScrapWriteOffDialog(const QVariant &itemId, double quantity,
                                                       const QString &materialName, const QString &lot) const;
    Q_INVOKABLE QCoro::QmlTask seedTurnkeySuppliesPack() const { return ::seedTurnkeySuppliesPack(); }
};
