/*
 * Start-up runs as one coroutine that opens the store, then the cache box, then restores the
 * access token, and each step needs the one before it. A failing step reports through fail() and
 * ends the run, leaving what was already opened in place. Listeners follow progress through
 * statusChanged, while store() and cacheBox() throw until their pointer is set.
 */
#include "net/startup_storage.h"

#include <QPointer>

#include "core/app_scope.h"
#include "net/cache_box_access.h"
#include "net/session_store.h"
#include "net/session_token_holder.h"
#include "plugin_registry.h"
#include "secure_storage.h"

StartupStorage::StartupStorage(AppScope &scope) : m_scope(scope) {}

StartupStorage::~StartupStorage() = default;

StartupStorage *StartupStorage::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<StartupStorage>(engine, js);
}

void StartupStorage::start()
{
    // The coroutine runs at once up to its first suspension, so the status has left NotStarted
    // before this call returns. A failed start-up is not repeated from here either.
    if (m_status != Status::NotStarted)
        return;
    initStartupStorage();
}

QCoro::Task<void> StartupStorage::initStartupStorage()
{
    // On a repeated run the box pointers go before the store they came from, so neither is left
    // pointing into a destroyed store.
    m_cacheBox = nullptr;
    m_scope.get<CacheBoxAccess>().setCacheBox(nullptr);
    m_store.reset();
    m_status = Status::Running;
    m_failedStep = FailedStep::None;
    m_failureDetail.clear();
    emit statusChanged();

    const QString documents = BoxStore::documentsFolder();
    if (documents.isEmpty()) {
        fail(FailedStep::DocumentsFolder, QStringLiteral("the system reports no Documents folder"));
        co_return;
    }
    try {
        m_store = std::make_unique<BoxStore>(documents);
    } catch (const BoxError &error) {
        fail(FailedStep::DocumentsFolder, QString::fromStdString(error.what()));
        co_return;
    }

    try {
        m_cacheBox = &m_store->openBox(QString::fromLatin1(cacheBoxName));
    } catch (const BoxError &error) {
        fail(FailedStep::CacheBox, QString::fromStdString(error.what()));
        co_return;
    }
    // Must precede completePendingWipe, which finds the box through CacheBoxAccess: with null
    // there it would return without wiping, and a signed-out token would be restored.
    m_scope.get<CacheBoxAccess>().setCacheBox(m_cacheBox);

    auto *secureStorage = PluginRegistry::instance().get<SecureStorage>();
    if (!secureStorage) {
        fail(FailedStep::SecureStorage, QStringLiteral("no secure storage is registered"));
        co_return;
    }
    // The read may outlive this provider when the program quits meanwhile.
    const QPointer<StartupStorage> alive(this);
    std::optional<QString> token;
    std::optional<QString> readFailure;
    // A sign-out whose wipe was refused is finished before any stored
    // session is restored; while it cannot be, nothing is restored.
    try {
        co_await completePendingWipe();
    } catch (const std::exception &error) {
        readFailure = QStringLiteral("the last sign-out could not be completed: ") + QString::fromUtf8(error.what());
    }
    if (!alive)
        co_return;
    if (!readFailure) {
        try {
            token = co_await secureStorage->read(QString::fromLatin1(accessTokenKey));
        } catch (const std::exception &error) {
            readFailure = QString::fromStdString(error.what());
        }
        if (!alive)
            co_return;
    }
    if (readFailure) {
        fail(FailedStep::SecureStorage, *readFailure);
        co_return;
    }
    // A missing token is no failure: the holder stays empty and start-up still ends Ready. Set
    // before the signal, so listeners to Ready already find the token.
    m_scope.get<SessionTokenHolder>().setToken(std::move(token));

    m_status = Status::Ready;
    emit statusChanged();
}

void StartupStorage::fail(FailedStep step, const QString &detail)
{
    m_status = Status::Failed;
    m_failedStep = step;
    m_failureDetail = detail;
    emit statusChanged();
}

BoxStore &StartupStorage::store()
{
    if (!m_store)
        throw BoxError(BoxError::Kind::open, QStringLiteral("the box store is not open yet"));
    return *m_store;
}

Box &StartupStorage::cacheBox()
{
    // Depends on the pointer, not the status: after a failure at the secure-storage step the box
    // is still returned.
    if (!m_cacheBox)
        throw BoxError(BoxError::Kind::open, QStringLiteral("the cache box is not open yet"));
    return *m_cacheBox;
}
