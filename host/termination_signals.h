// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal)
// turned into an event of the main thread, so that the program ends as when
// its window is closed: the event loop returns and everything is taken down
// in order (a recording stops and its private folder goes, the boxes are
// closed), where the default action would end the process on the spot.
//
// The handler only writes a byte to a socket pair; a socket notifier reads it
// on the main thread and emits `received`, once. One instance at a time; it puts
// the previous actions back when destroyed. Elsewhere than on POSIX systems
// it does nothing.
#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Whether one of the signals has arrived (and been read).
    bool wasReceived() const { return m_received; }

signals:
    void received();

private:
    void readSignals();

    bool m_received = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
