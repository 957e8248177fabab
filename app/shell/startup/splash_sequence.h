// The splash screen's start-up sequence: timed progress steps around the
// session restore, then the first screen of the user's role. The sequence
// belongs to one splash screen (`SplashSequence {}` inside it) and ends
// without touching anything once that screen is no longer shown.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <functional>

#include <QCoro/QCoroTask>

#include "account/auth/auth_state.h"

// What the sequence waits on and where it goes; the defaults are the real
// timers, AuthNotifier and the router. Tests replace them.
struct SplashServices {
    std::function<QCoro::Task<void>(int milliseconds)> wait;
    std::function<QCoro::Task<void>()> loadProfile;
    std::function<AuthState()> authState;
    std::function<void(const QString &location)> go;

    static SplashServices standard();
};

class SplashSequence : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress NOTIFY stepped)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stepped)
    // The screen binds its visibility here; a hidden splash ends the sequence.
    Q_PROPERTY(bool shown MEMBER m_shown NOTIFY shownChanged)
public:
    explicit SplashSequence(QObject *parent = nullptr);
    SplashSequence(SplashServices services, QObject *parent = nullptr);

    double progress() const { return m_progress; }
    QString statusText() const { return m_statusText; }

    // Started, not awaited, when the screen has been created.
    Q_INVOKABLE void start();
    QCoro::Task<void> runStartupSequence();

signals:
    void stepped();
    void shownChanged();

private:
    void step(double progress, QString status);

    SplashServices m_services;
    double m_progress = 0;
    QString m_statusText;
    bool m_shown = true;
};
