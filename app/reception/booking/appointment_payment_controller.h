// The appointment fee payment notice: the patient reports how they pay (a
// bank transfer, two wallets, or cash at the desk) and the screen posts it
// as a multipart form; a picked receipt image is streamed from its file, not
// read into memory. A 2xx reply whose `status` says error is a failure.
//
//   AppointmentPaymentController { appointmentId: 57; fee: 5000; onSubmitted: Navigation.pop() }
//   controller.submitAppointmentPaymentReceipt(transferField.text, senderField.text, phoneField.text)
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/choice_option.h"
#include "net/api_request.h"

// "api/appointments/<id>/submit-payment/".
QString appointmentPaymentPath(qint64 appointmentId);
// The fee as a real number: 5000.0, 7499.6.
QString paymentAmountText(double fee);
// provider_type, amount, transaction_reference, sender_name, sender_phone
// and, with a receipt, receipt_image (the file under its base name).
MultipartForm buildPaymentNotice(const QString &channel, double fee, qint64 appointmentId,
                                 const QString &transferNumber, const QString &senderName, const QString &senderPhone,
                                 const QString &receiptImage);

class AppointmentPaymentController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 appointmentId MEMBER m_appointmentId NOTIFY changed)
    Q_PROPERTY(QString doctorName MEMBER m_doctorName NOTIFY changed)
    Q_PROPERTY(double fee MEMBER m_fee NOTIFY changed)
    Q_PROPERTY(QString feeText READ feeText NOTIFY changed)
    Q_PROPERTY(QString paymentChannel MEMBER m_channel NOTIFY changed)
    Q_PROPERTY(bool isRemote READ isRemote NOTIFY changed)
    Q_PROPERTY(QString receiptImage READ receiptImage NOTIFY changed)
    Q_PROPERTY(QString receiptName READ receiptName NOTIFY changed)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)
    // The payment channels in the drop-down's order.
    Q_PROPERTY(QList<ChoiceOption> channels READ channels CONSTANT)
public:
    static constexpr const char *cashDesk = "cash_desk";

    using QObject::QObject;

    QString feeText() const;
    bool isRemote() const { return m_channel != QLatin1String(cashDesk); }
    QString receiptImage() const { return m_receiptImage; }
    QString receiptName() const;
    bool isSubmitting() const { return m_isSubmitting; }
    static QList<ChoiceOption> channels();
    void setReceiptImage(const QString &path);

    QCoro::Task<void> pickReceiptTask(QObject *context, QString title);
    // Opens the image picker over `context`'s window, titled `title` (the
    // field's name); a cancel keeps the receipt.
    Q_INVOKABLE void pickReceiptImage(QObject *context, const QString &title);

    QCoro::Task<void> submitTask(QString transferNumber, QString senderName, QString senderPhone);
    // Sends nothing while a notice runs, nor for a remote channel without
    // a transfer number (a red warning instead).
    Q_INVOKABLE void submitAppointmentPaymentReceipt(const QString &transferNumber, const QString &senderName,
                                                     const QString &senderPhone);

signals:
    void changed();
    // The notice was accepted: the screen closes.
    void submitted();

private:
    qint64 m_appointmentId = 1;
    QString m_doctorName = QStringLiteral("الطبيب المعالج");
    double m_fee = 5000;
    QString m_channel = QStringLiteral("kuraimi");
    QString m_receiptImage;
    bool m_isSubmitting = false;
};
