// A front desk notifier that only holds a state: the board under measure
// redraws from it, and the calls the screen makes on opening do nothing. It
// is the real notifier's type, so the screen's typed `desk` takes it; its own
// `state` and `initFrontDesk` hide the real ones from QML.
#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include "core/app_scope.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "reception/front_desk/front_desk_state.h"

class BenchDesk : public FrontDeskNotifier
{
    Q_OBJECT
    Q_PROPERTY(FrontDeskState state READ shownState NOTIFY stateChanged)
public:
    BenchDesk() : FrontDeskNotifier(AppScope::instance()) {}
    const FrontDeskState &shownState() const { return m_state; }
    void setShownState(FrontDeskState next)
    {
        m_state = std::move(next);
        emit stateChanged();
    }
    Q_INVOKABLE void initFrontDesk() {}
    Q_INVOKABLE void refreshFrontDesk() {}

private:
    FrontDeskState m_state;
};
