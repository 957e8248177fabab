// Start-up storage: the box store rooted in the user's Documents folder, the
// open cache box `orvane_cache_box` (also handed to CacheBoxAccess), and the
// access token read from secure storage into SessionTokenHolder, after a
// sign-out that could not wipe secure storage was finished (start-up fails at
// the secure-storage step while it cannot be). Lives in the root scope for the
// process:
//
//   Box &cache = AppScope::instance().get<StartupStorage>().cacheBox();
//
// QML sees it as the `StartupStorage` singleton. The host calls start() as
// soon as the module is loaded, so the box opens and secure storage is read
// while RootApp compiles; RootApp calls it too (a second call does nothing)
// and shows the route table only when `status` is Ready. Tests point HOME at a
// temporary folder and await initStartupStorage() themselves.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <memory>

#include <QCoro/QCoroTask>

#include "net/box_store.h"

class AppScope;

class StartupStorage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(FailedStep failedStep READ failedStep NOTIFY statusChanged)
    Q_PROPERTY(QString failureDetail READ failureDetail NOTIFY statusChanged)
public:
    enum class Status { NotStarted, Running, Ready, Failed };
    Q_ENUM(Status)
    enum class FailedStep { None, DocumentsFolder, CacheBox, SecureStorage };
    Q_ENUM(FailedStep)

    static constexpr const char *cacheBoxName = "orvane_cache_box";
    static constexpr const char *accessTokenKey = "orvane_access_token";

    explicit StartupStorage(AppScope &scope);
    ~StartupStorage() override;
    static StartupStorage *create(QQmlEngine *engine, QJSEngine *js);

    // Runs initStartupStorage once; later calls do nothing.
    Q_INVOKABLE void start();
    // The three storage steps in order; a failure stops at its step and is
    // kept in `status`, `failedStep` and `failureDetail`.
    QCoro::Task<void> initStartupStorage();

    Status status() const { return m_status; }
    FailedStep failedStep() const { return m_failedStep; }
    QString failureDetail() const { return m_failureDetail; }
    bool isReady() const { return m_status == Status::Ready; }

    // Both throw BoxError (kind open) before start-up has opened them.
    BoxStore &store();
    Box &cacheBox();

signals:
    void statusChanged();

private:
    void fail(FailedStep step, const QString &detail);

    AppScope &m_scope;
    std::unique_ptr<BoxStore> m_store;
    Box *m_cacheBox = nullptr;
    Status m_status = Status::NotStarted;
    FailedStep m_failedStep = FailedStep::None;
    QString m_failureDetail;
};
