// The quick sick-leave dialog's controller: records the leave of a visit in
// one request and offers the printable certificate the service returns. The
// certificate is opened only when its address is http or https. Arabic only.
//
//   SickLeaveController { appointmentId: 42 }   // QML: controller.issueSickLeave(days, reason)
#pragma once

#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include "data/choice_option.h"
#include "data/sheet_write_controller.h"

// Opens a certificate link from the service; a link that is not http or
// https with a host is refused with the red "تعذر فتح الرابط".
void openSickLeaveCertificate(const QUrl &printUrl);

class SickLeaveController : public SheetWriteController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int appointmentId MEMBER m_appointmentId NOTIFY appointmentIdChanged)
    // The five day choices, in order; the value is the number of days.
    Q_PROPERTY(QList<ChoiceOption> dayChoices READ dayChoices CONSTANT)
    // The reason the dialog starts with.
    Q_PROPERTY(QString defaultReason READ defaultReason CONSTANT)
public:
    static QString defaultReason() { return QStringLiteral("راحة سريرية تامة إثر عملية خلع جراحي وعلاج أسنان"); }
    static QString refusedText() { return QStringLiteral("تعذر إصدار الإجازة المرضية"); }

    using SheetWriteController::SheetWriteController;

    static QList<ChoiceOption> dayChoices();
    static QString issuePath(int appointmentId);

    // True when the leave was recorded.
    QCoro::Task<bool> issueSickLeaveTask(int days, QString reason);
    Q_INVOKABLE void issueSickLeave(int days, const QString &reason);

signals:
    void appointmentIdChanged();

private:
    int m_appointmentId = 1;
};
