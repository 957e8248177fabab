// `SessionTimerBar`'s countdown: a chair-side step (etching, impression
// setting, anaesthetic onset, a bleaching cycle) counted down second by
// second. Ticks come from a tick source, a 1 s timer unless a test puts its
// own in place. After the count reaches 0 the next tick gives the end signal
// and stops the ticks; a new preset cancels the running count first, and a
// timer removed while counting gives no end signal.
//
//   SessionTimer { id: timer }   // QML: timer.startSessionTimer(20, "تخريش حمضي Etch"); timer.chipText
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqml.h>

// Emits `tick` about once a second while started.
class SessionTickSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void tick();
};

// One entry of the timer's preset menu.
struct SessionTimerPreset {
    Q_GADGET
    QML_VALUE_TYPE(sessionTimerPreset)
    Q_PROPERTY(int seconds MEMBER seconds)
    // The menu's text, with the duration.
    Q_PROPERTY(QString item MEMBER item)
    // The chip's label while it counts.
    Q_PROPERTY(QString label MEMBER label)
public:
    int seconds = 0;
    QString item;
    QString label;

    bool operator==(const SessionTimerPreset &) const = default;
};

class SessionTimer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY changed)
    Q_PROPERTY(QString timerLabel READ timerLabel NOTIFY changed)
    // The label, a blank and "mm:ss".
    Q_PROPERTY(QString chipText READ chipText NOTIFY changed)
    // The presets in menu order.
    Q_PROPERTY(QList<SessionTimerPreset> presets READ presets CONSTANT)
public:
    // With the standard 1 s source when `ticks` is null; takes ownership.
    explicit SessionTimer(QObject *parent = nullptr, SessionTickSource *ticks = nullptr);

    int remainingSeconds() const { return m_remaining; }
    QString timerLabel() const { return m_label; }
    QString chipText() const;
    static QList<SessionTimerPreset> presets();

    Q_INVOKABLE void startSessionTimer(int seconds, const QString &label);
    // A tap on the chip: the count shows 0 at once; the end signal follows
    // on the next tick.
    Q_INVOKABLE void clear();

signals:
    void changed();
    // The count's end (a haptic pulse on devices that have one).
    void ended();

private:
    void onTick();

    SessionTickSource *m_ticks;
    int m_remaining = 0;
    QString m_label;
    bool m_running = false;
};
