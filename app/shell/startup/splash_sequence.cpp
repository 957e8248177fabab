/*
 * Runs start-up as one coroutine: wait, publish progress, restore the session, then navigate by
 * the resulting auth state. Timers, profile loading and navigation are reached through
 * SplashServices. Control returns to the event loop at each co_await, where the screen may be
 * hidden or destroyed, so stillShown() is checked after every one before a member is used.
 */
#include "splash_sequence.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

#include "account/auth/auth_notifier.h"
#include "core/app_scope.h"
#include "shell/router/app_router.h"

namespace {
const QString initialStatus = QStringLiteral("جاري تهيئة بيئة العمل السريرية...");
}

SplashServices SplashServices::standard()
{
    return {
        // A precise timer: a coarse one may end each wait up to 5 % early or
        // late, and the four waits are the sequence's 1.6 s.
        [](int ms) -> QCoro::Task<void> {
            QTimer timer;
            timer.setTimerType(Qt::PreciseTimer);
            timer.setSingleShot(true);
            timer.start(ms);
            co_await timer;
        },
        []() { return AppScope::instance().get<AuthNotifier>().loadProfileTask(); },
        []() { return AppScope::instance().get<AuthNotifier>().state(); },
        [](const QString &location) { appRouter().go(location); },
    };
}

SplashSequence::SplashSequence(QObject *parent) : SplashSequence(SplashServices::standard(), parent) {}

SplashSequence::SplashSequence(SplashServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_statusText(initialStatus)
{
}

void SplashSequence::step(double progress, QString status)
{
    // Both values are set before the signal, because the two properties share it and bindings may
    // read either one.
    m_progress = progress;
    m_statusText = std::move(status);
    emit stepped();
}

void SplashSequence::start()
{
    runStartupSequence();
}

QCoro::Task<void> SplashSequence::runStartupSequence()
{
    // The services are copied: the sequence may outlive this object.
    const SplashServices services = m_services;
    QPointer<SplashSequence> self(this);
    // The pointer is tested first: it turns null when the object is destroyed, and m_shown may not
    // be read then.
    const auto stillShown = [&self] { return self && self->m_shown; };

    co_await services.wait(400);
    if (!stillShown())
        co_return;
    step(0.30, QStringLiteral("تحميل الكتالوجات السريرية ومخازن الكراسي..."));

    co_await services.wait(450);
    if (!stillShown())
        co_return;
    step(0.65, QStringLiteral("التحقق من جلسة وصلاحيات الطبيب..."));

    // Progress stays at 0.65 for as long as the restore takes, on top of the fixed waits.
    co_await services.loadProfile();
    if (!stillShown())
        co_return;

    co_await services.wait(400);
    if (!stillShown())
        co_return;
    step(1.0, QStringLiteral("اكتملت التهيئة، جاري الانتقال..."));

    co_await services.wait(350);
    if (!stillShown())
        co_return;
    // The state is read only now, after the restore has finished, so the location reflects its
    // result.
    services.go(services.authState().startLocation());
}
