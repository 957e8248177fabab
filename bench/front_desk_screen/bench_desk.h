// A front desk notifier that only holds a state: the board under measure
// redraws from it, and the calls the screen makes on opening do nothing
// (they hide the real ones from QML, as the state does).
#pragma once

#include "front_desk_notifier_base.h"

class BenchDesk : public FrontDeskNotifierBase
{
    Q_OBJECT
public:
    Q_INVOKABLE void initFrontDesk() {}
    Q_INVOKABLE void refreshFrontDesk() {}
};
