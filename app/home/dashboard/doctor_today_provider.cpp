/*
 * Holds today's day for the dentist screens and reloads it on demand. Each load carries a
 * generation number, and only the newest may change the state, so an older reply cannot overwrite
 * a later one. A user data reset empties the state and leaves loading to the next hasDay read or
 * invalidate.
 */
#include "doctor_today_provider.h"

#include <QPointer>
#include <QTimer>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"

DoctorTodayProvider::DoctorTodayProvider(AppScope &scope) : m_client(apiClientProvider())
{
    connect(&scope, &AppScope::userDataReset, this, &DoctorTodayProvider::forgetUser);
    startLoad();
}

DoctorTodayProvider *DoctorTodayProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<DoctorTodayProvider>(engine, js);
}

bool DoctorTodayProvider::hasDay()
{
    if (m_dropped)
        // Not from inside a read: a QML binding may be evaluating.
        QTimer::singleShot(0, this, [this] {
            // Several reads may queue a timer each before the first fires; that one clears
            // `m_dropped`, and the rest do nothing.
            if (m_dropped)
                startLoad();
        });
    return m_hasDay;
}

void DoctorTodayProvider::invalidate()
{
    startLoad();
}

void DoctorTodayProvider::startLoad()
{
    m_dropped = false;
    m_loading = true;
    emit changed();
    [[maybe_unused]] auto running = load(++m_generation);
}

QCoro::Task<void> DoctorTodayProvider::load(quint64 generation)
{
    const QPointer<DoctorTodayProvider> alive(this);
    std::optional<DoctorDay> day;
    std::exception_ptr failure;
    Json refused;
    try {
        const ApiResponse reply = co_await m_client.get(QString::fromLatin1(path));
        day = readDoctorDay(reply.body);
        refused = reply.body;
    } catch (...) {
        failure = std::current_exception();
    }
    // If invalidate runs during load 1, the generation becomes 2 and the reply to load 1 is
    // ignored. `alive` is tested first, since m_generation is a member.
    if (!alive || generation != m_generation)
        co_return;
    m_loading = false;
    if (day) {
        m_day = std::move(*day);
        m_hasDay = true;
        m_errorArabic.clear();
        m_errorEnglish.clear();
    } else if (failure) {
        // The last loaded day stays in place, so a failed reload adds an error without dropping
        // the rows.
        m_errorArabic = mapErrorToMessage(failure, true);
        m_errorEnglish = mapErrorToMessage(failure, false);
    } else {
        const auto serverText = serverTextOf(refused, {"message"});
        m_errorArabic = serverText.value_or(QStringLiteral("تعذر تحميل مواعيد اليوم"));
        m_errorEnglish = serverText.value_or(QStringLiteral("Could not load today's appointments"));
    }
    emit changed();
    emit settled();
}

void DoctorTodayProvider::forgetUser()
{
    // Makes a load begun for the previous user stale, so its reply cannot fill the state again.
    ++m_generation;
    m_dropped = true;
    m_loading = false;
    m_hasDay = false;
    m_day = DoctorDay();
    m_errorArabic.clear();
    m_errorEnglish.clear();
    emit changed();
    // The abandoned load returns before its own `settled`, so the signal is sent here.
    emit settled();
}

DoctorTodayProvider &doctorTodayProvider()
{
    return AppScope::instance().get<DoctorTodayProvider>();
}
