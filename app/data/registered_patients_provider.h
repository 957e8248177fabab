// The practice's registered patients, for every screen that lets a dentist
// pick a patient. Loaded on first use and kept until invalidated (the dentist
// home's refresh) or until the user changes, when the previous user's list is
// dropped and the next read loads the new user's. It never fails: a failed
// load is an empty list.
//
//   co_await registeredPatientsProvider().loadedPatients()   // C++: the rows, [] after a failure
//   RegisteredPatientsProvider.isLoading                     // QML: true while they load
#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "net/json_read.h"

class AppScope;
class ApiClient;

class RegisteredPatientsProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)

public:
    explicit RegisteredPatientsProvider(AppScope &scope);
    static RegisteredPatientsProvider *create(QQmlEngine *engine, QJSEngine *js);

    // Loading until the first reply of the current load has been read.
    bool isLoading() const { return m_state != State::data; }
    // The list once loaded (empty while loading); starts a load when the
    // list was dropped.
    QList<Json> patients();
    // Waits for the current load and gives its list.
    QCoro::Task<QList<Json>> loadedPatients();

    // Loads again; the watchers see the new list when it arrives.
    Q_INVOKABLE void invalidate();

signals:
    void changed();
    void loaded();

private:
    enum class State { dropped, loading, data };

    void startLoad();
    QCoro::Task<void> load(quint64 generation);
    void forgetUser();

    ApiClient &m_client;
    State m_state = State::dropped;
    QList<Json> m_patients;
    // Bumped by every new load and by a change of user: a reply made for an
    // older one is dropped.
    quint64 m_generation = 0;
};

// GET api/patients/search/ without a query: the list read from the reply, or
// an empty list for a reply that does not count, another shape or a failure.
QCoro::Task<QList<Json>> loadRegisteredPatients(ApiClient &client);
// The patient list of a reply body (the rules of loadRegisteredPatients).
QList<Json> readRegisteredPatients(int httpStatus, const Json &body);

// The process-wide provider, created on first use.
RegisteredPatientsProvider &registeredPatientsProvider();
