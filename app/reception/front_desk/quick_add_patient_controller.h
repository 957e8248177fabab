// The walk-in registration's controller: creates the patient, then (unless
// the receptionist cleared the box) today's waiting walk-in appointment, and
// offers the new record in the clinical cockpit from a snack bar that stays
// until its action is tapped or it is swiped away; a role that may not open
// the cockpit (a receptionist) gets the message without the action. The
// field checks are the dialog's; a failed patient request fills `errorText`
// (Arabic texts).
//
//   QuickAddPatientController { router: Navigation; onCloseRequested: Overlays.closeCurrentRoute(true) }
//   controller.registerQuickPatient({ full_name, phone, gender, age, allergies, address, enqueue_today })
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <functional>

#include <QCoro/QCoroTask>

#include "data/dialog_controller.h"
#include "net/json_read.h"
#include "ui/navigation.h"

struct WalkInPatient {
    QString fullName;
    QString phone;
    QString gender = QStringLiteral("M");
    QString age;
    QString allergies;
    QString address;
    bool enqueueToday = true;
};

// The phone as sent: digits only, then a leading 967 or (only without it)
// a leading 0 dropped.
QString walkInPhone(const QString &typed);
Json walkInPatientBody(const WalkInPatient &patient);
Json walkInAppointmentBody(const WalkInPatient &patient, const QString &patientCode, const QString &displayName,
                           const QDateTime &now);
// The success text, which speaks of today's queue only when the walk-in
// appointment was made.
QString walkInSuccessText(const QString &displayName, bool enqueued);

class QuickAddPatientController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // What the snack bar's action navigates with, and asks whether the
    // signed-in role may open the cockpit: the application's router.
    Q_PROPERTY(Navigation *router READ router WRITE setRouter NOTIFY routerChanged)
public:
    static QString cockpitActionLabel() { return QStringLiteral("مخطط الأسنان \u2066360°\u2069"); }
    static QString enqueueFailedText() { return QStringLiteral("تعذر إدراج المريض في طابور اليوم"); }

    explicit QuickAddPatientController(QObject *parent = nullptr);

    QString errorText() const { return m_errorText; }
    Navigation *router() const { return m_router; }
    void setRouter(Navigation *router);
    // Tests fix the clock that dates the walk-in appointment.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // registerQuickPatient. True when the patient was created; one
    // registration at a time.
    QCoro::Task<bool> registerTask(WalkInPatient patient);
    Q_INVOKABLE void registerQuickPatient(const QVariantMap &form);

signals:
    void errorTextChanged();
    void routerChanged();

private:
    void setErrorText(const QString &text);

    QString m_errorText;
    QPointer<Navigation> m_router;
    std::function<QDateTime()> m_clock;
};
