// A front desk notifier that only holds a state: the board under measure
// redraws from it, and the calls the screen makes on opening do nothing.
#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include "reception/front_desk/front_desk_state.h"

class BenchDesk : public QObject
{
    Q_OBJECT
    Q_PROPERTY(FrontDeskState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QList<int> busyAppointments READ busyAppointments CONSTANT)
public:
    const FrontDeskState &state() const { return m_state; }
    QList<int> busyAppointments() const { return {}; }
    void setState(FrontDeskState next)
    {
        m_state = std::move(next);
        emit stateChanged();
    }
    Q_INVOKABLE void initFrontDesk() {}

signals:
    void stateChanged();

private:
    FrontDeskState m_state;
};
