// Opens FeaturePendingPage, which stands in for a dialog or sheet whose own
// screen is not part of the application yet; completes when it closes.
#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include "ui/overlays.h"

QCoro::Task<void> showFeaturePending(Overlays::Kind kind, bool barrierDismissible, QString featureAr,
                                     QString featureEn);
