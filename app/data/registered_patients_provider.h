// The practice's registered patients, for every screen that lets a dentist
// pick a patient. Loaded on first use and kept until invalidated (the dentist
// home's refresh) or until the user changes, when the previous user's list is
// dropped and the next read loads the new user's. A list that could not be
// read is not kept: the screens that only list patients see an empty list,
// loadFailed says so, and the next wait for the list (or an invalidation)
// loads it again.
//
//   co_await registeredPatientsProvider().loadedPatients()   // C++: the rows, none when unread
//   RegisteredPatientsProvider.isLoading                     // QML: true while they load
#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>
#include <optional>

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
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)

public:
    explicit RegisteredPatientsProvider(AppScope &scope);
    static RegisteredPatientsProvider *create(QQmlEngine *engine, QJSEngine *js);

    // Loading until the first reply of the current load has been read.
    bool isLoading() const { return m_state == State::loading || m_state == State::dropped; }
    // The last load's list could not be read.
    bool loadFailed() const { return m_state == State::failed; }
    // The list once loaded (empty while loading and after a failed load);
    // starts a load when the list was dropped. A read never retries a failed
    // load by itself: a binding that reads again on every change would retry
    // without pause while the service refuses.
    QList<Json> patients();
    // Waits for the current load (a new one after a failed load) and gives
    // its list; none when it could not be read or the user changed meanwhile.
    QCoro::Task<std::optional<QList<Json>>> loadedPatients();

    // Loads again; the watchers see the new list when it arrives.
    Q_INVOKABLE void invalidate();

signals:
    void changed();
    void loaded();

private:
    enum class State { dropped, loading, data, failed };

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
// none for a reply that does not count, another shape or a failure.
QCoro::Task<std::optional<QList<Json>>> loadRegisteredPatients(ApiClient &client);
// The patient list of a reply body (the rules of loadRegisteredPatients).
std::optional<QList<Json>> readRegisteredPatients(int httpStatus, const Json &body);

// The process-wide provider, created on first use.
RegisteredPatientsProvider &registeredPatientsProvider();
