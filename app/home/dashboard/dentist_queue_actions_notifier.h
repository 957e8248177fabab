// `dentistQueueActionsProvider`: the dentist home's writes to today's queue.
// It changes the queue status of one appointment of the day and puts a
// registered patient into today's queue as a walk-in; each success reloads
// the day. Failures never leave it: they become the state's error text and a
// false. One request per appointment or patient at a time: a second press
// while the first runs sends nothing and gives false. A write goes after the
// writes to the same record still in the offline queue (a check-in queued at
// the front desk of this PC), and fails while those cannot be sent.
//
//   DentistQueueActions.updateDoctorDayStatus(id, "with_doctor").then(ok => ...)   // QML
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "net/api_error.h"

class AppScope;
class ApiClient;
class SyncQueueManager;

class DentistQueueActionsNotifier : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DentistQueueActions)
    QML_SINGLETON
    // Idle, loading while a call runs, or an error carrying a user text.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // What is being written now: appointment ids (status changes) and patient
    // ids in their text form (enqueues); their buttons are disabled.
    Q_PROPERTY(QList<int> busyAppointments READ busyAppointments NOTIFY busyChanged)
    Q_PROPERTY(QStringList busyPatients READ busyPatients NOTIFY busyChanged)

public:
    static constexpr const char *enqueueComplaint = "كشفية أسنان فورية (دخول مباشر للطابور)";

    explicit DentistQueueActionsNotifier(AppScope &scope);
    static DentistQueueActionsNotifier *create(QQmlEngine *engine, QJSEngine *js);

    bool isLoading() const { return m_state == State::loading; }
    QString error() const { return m_state == State::error ? m_error : QString(); }
    QList<int> busyAppointments() const { return m_busyAppointments.values(); }
    QStringList busyPatients() const;

    QCoro::Task<bool> updateDoctorDayStatusTask(int appointmentId, QString status);
    QCoro::Task<bool> enqueueRegisteredPatientTask(QString patientName, QString patientPhone, QString patientId);

    Q_INVOKABLE QCoro::QmlTask updateDoctorDayStatus(int appointmentId, const QString &status);
    // `patientId` in its text form.
    Q_INVOKABLE QCoro::QmlTask enqueueRegisteredPatient(const QString &patientName, const QString &patientPhone,
                                                        const QString &patientId);
    // Reloads the day and the registered patients without waiting for them.
    Q_INVOKABLE void refreshDentistDashboard();

    // The clock the enqueue reads its date and time from (tests fix it).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

signals:
    void stateChanged();
    void busyChanged();

private:
    enum class State { idle, loading, error };
    using ReplyCheck = bool (*)(const ApiResponse &);
    void setState(State state, QString error = {});
    // Posts one write; `accepted` tells whether the reply made the change,
    // else it fails with the reply's message or `refusal`. A success reloads
    // the day.
    QCoro::Task<bool> postQueueWrite(QString path, Json body, ReplyCheck accepted, QString refusal);
    bool fail(std::exception_ptr failure);

    ApiClient &m_client;
    SyncQueueManager &m_syncQueue;
    State m_state = State::idle;
    QString m_error;
    QSet<int> m_busyAppointments;
    QSet<QString> m_busyPatients;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};

// Invalidates doctorTodayProvider and registeredPatientsProvider, so that
// their watchers load again; returns at once.
void refreshDentistDashboard();
