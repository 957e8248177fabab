// A front desk notifier whose state and busy rows are set from outside: its
// own `state` and `busyAppointments` hide the real ones from QML, so a screen
// that takes the real notifier's type shows what a test or a benchmark hands
// it. The header goes into the SOURCES of its user, so that its moc is made.
#pragma once

#include <QList>
#include <QObject>

#include "core/app_scope.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "reception/front_desk/front_desk_state.h"

class FrontDeskNotifierBase : public FrontDeskNotifier
{
    Q_OBJECT
    Q_PROPERTY(FrontDeskState state READ shownState WRITE setShownState NOTIFY stateChanged)
    Q_PROPERTY(QList<int> busyAppointments READ shownBusy WRITE setShownBusy NOTIFY busyChanged)
public:
    explicit FrontDeskNotifierBase(QObject *parent = nullptr) : FrontDeskNotifier(AppScope::instance())
    {
        setParent(parent);
    }
    FrontDeskState shownState() const { return m_shownState; }
    void setShownState(const FrontDeskState &state)
    {
        m_shownState = state;
        emit stateChanged();
    }
    QList<int> shownBusy() const { return m_shownBusy; }
    void setShownBusy(const QList<int> &busy)
    {
        m_shownBusy = busy;
        emit busyChanged();
    }

private:
    FrontDeskState m_shownState;
    QList<int> m_shownBusy;
};
