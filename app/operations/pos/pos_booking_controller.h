// The point-of-sale booking of a paid visit at the front desk: one
// controller per open PosBookingSheet. It loads the doctors and the
// procedure catalog, holds the chosen doctor, the consultation fee, the
// ticked procedures (a set of procedure ids, so a catalog listing one id twice
// ticks, bills and sends it once) and the payment method, and posts the
// booking with its payment. The total shown is the fee plus each ticked
// procedure's fee; its figures and words come from the same whole amount.
// After a booking the front desk, when one is open, reloads.
//
//   PosBookingController { id: pos; patient: sheet.patient; Component.onCompleted: load() }
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "data/choice_option.h"
#include "data/dialog_controller.h"
#include "net/json_read.h"

// The doctors of a doctors-list reply body: `data`.`results`, a `data` list
// or the body's own `results`; objects only, empty for any other shape.
QList<Json> posDoctorsOfReply(const Json &body);
// The procedures of a catalog reply body: its `data`, or the body when it is
// a list; objects only.
QList<Json> posProceduresOfReply(const Json &body);

// One procedure line of the booking sheet.
struct PosProcedureRow {
    Q_GADGET
    QML_VALUE_TYPE(posProcedureRow)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString feeText MEMBER feeText)
    // The procedure has an id, so it can be billed and ticked.
    Q_PROPERTY(bool chargeable MEMBER chargeable)
    Q_PROPERTY(bool ticked MEMBER ticked)
public:
    QString title;
    QString feeText;
    bool chargeable = false;
    bool ticked = false;

    bool operator==(const PosProcedureRow &) const = default;
};

class PosBookingController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap patient READ patient WRITE setPatient NOTIFY patientChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // The doctors with a readable id; the value is the id.
    Q_PROPERTY(QList<ChoiceOption> doctorOptions READ doctorOptions NOTIFY changed)
    Q_PROPERTY(QVariant chosenDoctorId READ chosenDoctorIdForQml NOTIFY changed)
    Q_PROPERTY(QString feeText READ feeText NOTIFY changed)
    Q_PROPERTY(QString feeError READ feeError NOTIFY changed)
    Q_PROPERTY(QList<PosProcedureRow> procedureRows READ procedureRows NOTIFY changed)
    Q_PROPERTY(QList<ChoiceOption> paymentOptions READ paymentOptions CONSTANT)
    Q_PROPERTY(QString paymentMethod READ paymentMethod NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString totalWords READ totalWords NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    // At most this many catalog procedures are offered.
    static constexpr int shownProcedures = 8;

    using DialogController::DialogController;

    QVariantMap patient() const { return m_patientForQml; }
    void setPatient(const QVariantMap &patient);
    bool isLoading() const { return m_loading; }
    QList<ChoiceOption> doctorOptions() const;
    std::optional<int> chosenDoctorId() const { return m_chosenDoctorId; }
    QString feeText() const { return m_feeText; }
    QString feeError() const { return m_feeError; }
    double consultationFee() const { return m_consultationFee; }
    QList<PosProcedureRow> procedureRows() const;
    static QList<ChoiceOption> paymentOptions();
    QString paymentMethod() const { return m_paymentMethod; }
    double total() const;
    QString totalText() const;
    QString totalWords() const;
    // A doctor is chosen, the fee is a number not below 0, the patient has an
    // id and no booking runs.
    bool canSubmit() const;

    QCoro::Task<void> loadPosCatalogsTask();
    // True when the booking was taken.
    QCoro::Task<bool> submitPosBookingTask(QString complaint);

    Q_INVOKABLE void loadPosCatalogs();
    Q_INVOKABLE void chooseDoctor(const QVariant &doctorId);
    Q_INVOKABLE void setFeeText(const QString &text);
    Q_INVOKABLE void setProcedureTicked(int row, bool ticked);
    Q_INVOKABLE void choosePaymentMethod(const QString &code);
    Q_INVOKABLE QCoro::QmlTask submitPosBooking(const QString &complaint);

signals:
    void patientChanged();
    void changed();

private:
    struct Procedure {
        std::optional<int> id;
        double fee = 0;
        QString title;
    };
    QVariant chosenDoctorIdForQml() const;
    void applyDoctor(const Json &doctor);

    Json m_patient = Json::object();
    QVariantMap m_patientForQml;
    bool m_loading = true;
    QList<Json> m_doctors;
    QList<Procedure> m_procedures;
    std::optional<int> m_chosenDoctorId;
    double m_consultationFee = 5000;
    QString m_feeText = QStringLiteral("5000");
    QString m_feeError;
    // The ticked procedure ids, each once, in the order they were ticked.
    QList<int> m_selectedProcedureIds;
    QString m_paymentMethod = QStringLiteral("cash");
};
