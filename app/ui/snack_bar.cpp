/*
 * Shows queued messages one at a time. Every show function ends in enqueue(), and showNext() moves
 * the front message into m_current and starts the timer if it has a duration. Time-out, swipe and
 * action all go through dismiss(), which brings up the next message.
 */
#include "ui/snack_bar.h"

#include "core/app_scope.h"

SnackBar::SnackBar(AppScope &)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBar::dismiss);
}

SnackBar *SnackBar::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<SnackBar>(engine, js);
}

void SnackBar::showSuccess(const QString &text)
{
    show(text, successColour());
}

void SnackBar::showError(const QString &text)
{
    show(text, errorColour());
}

void SnackBar::show(const QString &text, const QColor &colour, int durationMs)
{
    show(text, colour, durationMs, {});
}

void SnackBar::show(const QString &text, const QColor &colour, int durationMs, Emphasis emphasis)
{
    // At least 1 ms, since 0 would mean a message that stays, and this one has no action to end
    // it.
    enqueue({text, colour, qMax(1, durationMs), {}, {}, std::move(emphasis)});
}

void SnackBar::showWithAction(const QString &text, const QColor &colour, const QString &actionLabel,
                              const QJSValue &onAction)
{
    showWithAction(text, colour, actionLabel, [onAction]() mutable {
        if (onAction.isCallable())
            onAction.call();
    });
}

void SnackBar::showWithAction(const QString &text, const QColor &colour, const QString &actionLabel,
                              std::function<void()> onAction, int durationMs, Emphasis emphasis)
{
    // A negative duration becomes 0, so the message stays.
    enqueue({text, colour, qMax(0, durationMs), actionLabel, std::move(onAction), std::move(emphasis)});
}

void SnackBar::triggerAction()
{
    if (!m_current || !m_current->onAction)
        return;
    // Moved out first, because dismiss() destroys the current message. The action runs last, so a
    // message it shows queues behind those already waiting.
    auto action = std::move(m_current->onAction);
    dismiss();
    action();
}

void SnackBar::dismiss()
{
    if (!m_current)
        return;
    // A timer left running would cut short a following message that has no duration of its own.
    m_timer.stop();
    m_current.reset();
    showNext();
}

void SnackBar::setCoveredHeight(qreal height)
{
    height = qMax<qreal>(0, height);
    // Both sides are raised by 1 because qFuzzyCompare does not work against 0.
    if (qFuzzyCompare(m_coveredHeight + 1, height + 1))
        return;
    m_coveredHeight = height;
    emit coveredHeightChanged();
}

void SnackBar::enqueue(Message message)
{
    m_waiting.push_back(std::move(message));
    if (!m_current)
        showNext();
}

void SnackBar::showNext()
{
    if (!m_waiting.empty()) {
        m_current = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (m_current->durationMs > 0)
            m_timer.start(m_current->durationMs);
    }
    // Emitted with an empty queue too, so that `showing` turns false.
    emit currentChanged();
}
