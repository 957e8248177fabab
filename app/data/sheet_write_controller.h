// The controller of a workspace sheet that posts one write at a time: busy
// from the press until the reply, and what came back, with whether the sheet
// was still shown by then (a sheet that closed meanwhile shows nothing).
#pragma once

#include <QString>
#include <exception>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/dialog_controller.h"
#include "net/json_read.h"

struct SheetWriteOutcome {
    std::optional<Json> reply;
    std::exception_ptr failure;
    // The controller still exists and its sheet is still shown.
    bool shown = false;
    // The reply's `status` is "success".
    bool accepted() const;
    // The failed request's own description ("Unknown error" without one).
    QString failureText() const;
};

class SheetWriteController : public DialogController
{
    Q_OBJECT
public:
    using DialogController::DialogController;

protected:
    // None without sending while the previous write runs.
    QCoro::Task<std::optional<SheetWriteOutcome>> postOnce(QString path, Json body);
};
