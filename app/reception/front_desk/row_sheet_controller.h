// The controller of a front desk row sheet that sends one write (the triage
// vitals, the quick edit, the follow-up): the write counts when the reply's
// `status` is "success". While the sheet is still shown a success closes it,
// reloads the front desk and shows a green snack bar; a failed request shows
// a red "Error: " snack bar with the Arabic failure text; any other reply is
// silent. A reply that arrives after the sheet closed shows nothing.
#pragma once

#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/dialog_controller.h"
#include "net/json_read.h"

class RowSheetController : public DialogController
{
    Q_OBJECT
public:
    using DialogController::DialogController;

protected:
    // The success text from the accepted reply's body.
    using SuccessText = std::function<QString(const Json &reply)>;
    // Runs on an accepted reply whether or not the sheet is still shown.
    using OnAccepted = std::function<void(const Json &reply)>;

    // One write from the first press until its reply; false without sending
    // while the previous one runs. True when the reply was accepted.
    QCoro::Task<bool> postWrite(QString path, Json body, SuccessText successText, OnAccepted onAccepted = {});
};

// Reloads the front desk when one is open; not awaited by the sheets.
void refreshOpenFrontDesk();
