/*
 * Both setters signal only on a real change, so repeated values cause no notifications.
 */
#include "dialog_controller.h"

void DialogController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

void DialogController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
