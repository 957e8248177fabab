// The one root scope of the application: it owns every process-wide provider
// (services and notifiers), each created on first use and kept until the
// process ends, plus the leased providers that live only while a screen
// watches them.
//
//   ApiClient &client = AppScope::instance().get<ApiClient>();
//
// A provider type is built with `T(AppScope &)` when it has such a
// constructor, else with `T()`. Providers that hold one user's data connect
// to `userDataReset` where they are built and forget that data when it fires
// (a change of user). QML reaches a provider through a QML_SINGLETON whose
// static create() returns the scope's instance with C++ ownership.
#pragma once

#include <QJSEngine>
#include <QObject>
#include <QtQml/qqml.h>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

class AppScope : public QObject
{
    Q_OBJECT
public:
    static AppScope &instance();

    template <typename T>
    T &get()
    {
        const std::type_index key(typeid(T));
        if (auto it = m_providers.find(key); it != m_providers.end())
            return *static_cast<T *>(it->second.get());
        std::shared_ptr<T> created;
        if constexpr (std::constructible_from<T, AppScope &>)
            created = std::make_shared<T>(*this);
        else
            created = std::make_shared<T>();
        T &ref = *created;
        m_providers.emplace(key, created);
        m_creationOrder.push_back(key);
        return ref;
    }

    template <typename T>
    T *find()
    {
        auto it = m_providers.find(std::type_index(typeid(T)));
        return it == m_providers.end() ? nullptr : static_cast<T *>(it->second.get());
    }

    // Installs a ready-made provider (tests use it to put fakes in place).
    template <typename T>
    void install(std::shared_ptr<T> provider)
    {
        const std::type_index key(typeid(T));
        if (!m_providers.count(key))
            m_creationOrder.push_back(key);
        m_providers[key] = std::move(provider);
    }

    // A provider discarded when nobody watches it: the scope keeps a weak
    // handle, the watching screens hold the strong ones; the last to go
    // disposes it (and its timers and sockets).
    template <typename T>
    std::shared_ptr<T> lease()
    {
        const std::type_index key(typeid(T));
        if (auto it = m_leased.find(key); it != m_leased.end())
            if (auto alive = std::static_pointer_cast<T>(it->second.lock()))
                return alive;
        std::shared_ptr<T> created;
        if constexpr (std::constructible_from<T, AppScope &>)
            created = std::make_shared<T>(*this);
        else
            created = std::make_shared<T>();
        m_leased[key] = created;
        return created;
    }

    template <typename T>
    std::shared_ptr<T> leasedIfAlive()
    {
        auto it = m_leased.find(std::type_index(typeid(T)));
        return it == m_leased.end() ? nullptr : std::static_pointer_cast<T>(it->second.lock());
    }

    // A change of user: every provider that holds one user's data resets.
    void resetUserData() { emit userDataReset(); }

    // Destroys every provider, newest first (tests start from a clean scope).
    void clear();

signals:
    void userDataReset();

private:
    AppScope();
    std::map<std::type_index, std::shared_ptr<void>> m_providers;
    std::vector<std::type_index> m_creationOrder;
    std::map<std::type_index, std::weak_ptr<void>> m_leased;
};

// For QML_SINGLETON types owned by the scope: hands QML the scope's instance.
template <typename T>
T *scopeSingleton(QQmlEngine *, QJSEngine *)
{
    T *provider = &AppScope::instance().get<T>();
    QJSEngine::setObjectOwnership(provider, QJSEngine::CppOwnership);
    return provider;
}
