/*
 * Counts a labelled number of seconds down to 0 and then signals the end. startSessionTimer sets
 * the count and starts the tick source, and onTick takes one second off per tick. The tick after 0
 * stops the source and emits ended, so a count of 20 ends on the 21st tick.
 */
#include "session_timer.h"

namespace {
class SecondTicks : public SessionTickSource
{
public:
    explicit SecondTicks(QObject *parent) : SessionTickSource(parent)
    {
        m_timer.setInterval(1000);
        connect(&m_timer, &QTimer::timeout, this, &SessionTickSource::tick);
    }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}
}

SessionTimer::SessionTimer(QObject *parent, SessionTickSource *ticks)
    : QObject(parent), m_ticks(ticks ? ticks : new SecondTicks(this))
{
    m_ticks->setParent(this);
    connect(m_ticks, &SessionTickSource::tick, this, &SessionTimer::onTick);
}

// For 125 seconds the division gives 2 and the remainder 5, shown as 02:05 after the label.
QString SessionTimer::chipText() const
{
    return m_label + QLatin1Char(' ') + twoDigits(m_remaining / 60) + QLatin1Char(':') + twoDigits(m_remaining % 60);
}

QList<SessionTimerPreset> SessionTimer::presets()
{
    const auto preset = [](int seconds, const char *item, const char *label) {
        return SessionTimerPreset{seconds, QString::fromUtf8(item), QString::fromUtf8(label)};
    };
    return {preset(20, "تخريش حمضي Etch (20 ثانية)", "تخريش حمضي Etch"),
            preset(120, "تصلب طبعة PVS (دقيقتان)", "تصلب مطاطي PVS"),
            preset(300, "سريان مفعول البنج (5 دقائق)", "سريان مفعول البنج"),
            preset(900, "دورة تبييض ليزر (15 دقيقة)", "تبييض ليزر Bleach")};
}

void SessionTimer::startSessionTimer(int seconds, const QString &label)
{
    // Restarting the source drops the old count's next tick with it.
    m_ticks->stop();
    m_remaining = seconds;
    m_label = label;
    emit changed();
    m_running = true;
    m_ticks->start();
}

void SessionTimer::clear()
{
    // m_running is left as it is, so after a clear the next tick finds 0 in onTick and emits
    // ended.
    if (m_remaining == 0)
        return;
    m_remaining = 0;
    emit changed();
}

void SessionTimer::onTick()
{
    if (!m_running)
        return;
    if (m_remaining < 1) {
        // Both are settled before ended goes out, so a handler can start a new count without it
        // being stopped here.
        m_running = false;
        m_ticks->stop();
        emit ended();
        return;
    }
    --m_remaining;
    emit changed();
}
