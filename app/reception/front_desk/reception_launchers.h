// The reception dialogs and sheets that other areas open: the walk-in
// registration (the shell, the drawer, the dentist home and the front desk)
// and the sheets of a front desk queue row. QML: `ReceptionLaunchers`. Each
// completes when its dialog or sheet closes.
//
//   ReceptionLaunchers.showQuickAddPatientDialog(() => desk.refreshFrontDesk())
//   ReceptionLaunchers.showTriageVitalsSheet(row.appointmentId, row.patient.fullName)
#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

class AppScope;

// The walk-in registration, in a dialog that a tap outside does not close.
// `onCreated` runs once after a successful registration closed the dialog.
QCoro::Task<void> showQuickAddPatientDialog(std::function<void()> onCreated = {});
QCoro::Task<void> showTriageVitalsSheet(int appointmentId, QString patientName);
// Opens nothing while the front desk shows another desk's rows (their names
// are shortened and their phones masked), or for a card without an id.
QCoro::Task<void> showPatientQuickEditSheet(QVariantMap initialValues, QString patientId);
QCoro::Task<void> showInsuranceCheckDialog(QString patientId);
QCoro::Task<void> showAppointmentFollowUpSheet(QString date, int appointmentId, QString time, QString doctorName,
                                               QString patientName);
// Whether a queue row may be corrected in place: not when the front desk's
// rows came from another desk's hub.
bool offersQuickEdit();

class ReceptionLaunchers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ReceptionLaunchers(AppScope &) {}
    static ReceptionLaunchers *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE QCoro::QmlTask showQuickAddPatientDialog(const QJSValue &onCreated = QJSValue());
    // An appointment id that is not a whole number opens nothing.
    Q_INVOKABLE QCoro::QmlTask showTriageVitalsSheet(const QVariant &appointmentId, const QString &patientName);
    Q_INVOKABLE QCoro::QmlTask showPatientQuickEditSheet(const QVariantMap &initialValues, const QString &patientId);
    Q_INVOKABLE QCoro::QmlTask showInsuranceCheckDialog(const QString &patientId);
    Q_INVOKABLE QCoro::QmlTask showAppointmentFollowUpSheet(const QString &date, const QVariant &appointmentId,
                                                            const QString &time, const QString &doctorName,
                                                            const QString &patientName);
    Q_INVOKABLE bool offersQuickEdit() const { return ::offersQuickEdit(); }
    // callPatientPhone: dials the number; nothing is reported.
    Q_INVOKABLE void callPatientPhone(const QString &phone) const;
};

// An integer id handed over from QML (a number or a text of decimal digits).
std::optional<int> wholeId(const QVariant &value);
