// The two small cashier writes of the back office: a direct item added to an
// appointment's invoice (AdHocChargeDialog) and an advance payment receipt
// paid into the till (AdvanceDepositDialog). Each dialog holds one
// controller, which sends one request at a time and reports the outcome in a
// snack bar while its dialog is shown. Opened without an appointment or a
// patient, a dialog asks for its number: nothing is ever posted to a
// default record.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "data/choice_option.h"
#include "data/dialog_controller.h"

// A typed appointment or patient file number: a whole number of 1 or more
// that fits an int, in Western or Arabic-Indic digits; none otherwise.
std::optional<int> typedRecordNumber(const QString &text);
// A typed amount above 0; none for anything else (a text that is not a
// number included).
std::optional<double> typedPositiveAmount(const QString &text);

class AdHocChargeController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<ChoiceOption> categories READ categories CONSTANT)
public:
    using DialogController::DialogController;
    static QList<ChoiceOption> categories();

    // False without sending when the appointment number is not one, the
    // amount is not above 0 or the item name is blank.
    QCoro::Task<bool> submitAdHocChargeTask(QString appointmentText, QString itemName, QString amountText,
                                            QString category);
    Q_INVOKABLE QCoro::QmlTask submitAdHocCharge(const QString &appointmentText, const QString &itemName,
                                                 const QString &amountText, const QString &category);
};

class AdvanceDepositController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<ChoiceOption> paymentMethods READ paymentMethods CONSTANT)
public:
    using DialogController::DialogController;
    static QList<ChoiceOption> paymentMethods();

    // False without sending when the patient file number is not one or the
    // amount is not above 0.
    QCoro::Task<bool> submitAdvanceDepositTask(QString patientText, QString amountText, QString paymentMethod,
                                               QString notes);
    Q_INVOKABLE QCoro::QmlTask submitAdvanceDeposit(const QString &patientText, const QString &amountText,
                                                    const QString &paymentMethod, const QString &notes);
};
