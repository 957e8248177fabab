// The post-operative care cards: three ready-made after-care instructions
// that the service sends to the patient over WhatsApp. The recipient is the
// phone of the patient in the practice's patient list whose id is the
// patient id the opener gives (never a record or appointment number) and
// whose name is the one on screen; without such a phone nothing is sent. A
// list that could not be read is said to be so, never taken for a patient
// without a phone, and is read again on a retry or the next send. Arabic
// only.
//
//   PostOpCareCardController { patientId: 12; patientName: "..." }   // QML: .dispatchCareCard(title, body)
#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/sheet_write_controller.h"

// One care card.
struct PostOpCareCard {
    Q_GADGET
    QML_VALUE_TYPE(postOpCareCard)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    // "#RRGGBB".
    Q_PROPERTY(QString accent MEMBER accent)
    Q_PROPERTY(QString icon MEMBER icon)
    // What is sent: the procedure's title and the instructions, one per line.
    Q_PROPERTY(QString procedureTitle MEMBER procedureTitle)
    Q_PROPERTY(QString careBody MEMBER careBody)
public:
    QString key;
    QString title;
    QString accent;
    QString icon;
    QString procedureTitle;
    QString careBody;

    bool operator==(const PostOpCareCard &) const = default;
};
// The cards in the order shown.
QList<PostOpCareCard> postOpCareCards();
// The phone of the listed patient whose id is `patientId` and whose name is
// `patientName` (both trimmed), or none without such a patient or phone.
std::optional<QString> careCardRecipient(const QList<Json> &patients, int patientId, const QString &patientName);
// { phone, patient_name, procedure_title, care_body }.
Json careCardBody(const QString &phone, const QString &patientName, const QString &procedureTitle,
                  const QString &careBody);

class PostOpCareCardController : public SheetWriteController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int patientId MEMBER m_patientId NOTIFY recipientChanged)
    Q_PROPERTY(QString patientName MEMBER m_patientName NOTIFY recipientChanged)
    Q_PROPERTY(QList<PostOpCareCard> cards READ cards CONSTANT)
    // Empty until the patient list was read, and when the patient has none.
    Q_PROPERTY(QString recipientPhone READ recipientPhone NOTIFY recipientChanged)
    // The patient list was read: recipientPhone is the patient's phone or none.
    Q_PROPERTY(bool recipientKnown READ recipientKnown NOTIFY recipientChanged)
    // The last reading of the patient list failed.
    Q_PROPERTY(bool listFailed READ listFailed NOTIFY recipientChanged)
    Q_PROPERTY(QString noPhoneText READ noPhoneText CONSTANT)
    Q_PROPERTY(QString listFailedText READ listFailedText CONSTANT)
public:
    static QString noPhoneText()
    {
        return QStringLiteral("لا يوجد رقم هاتف مسجل في ملف هذا المريض؛ تعذر إرسال بطاقة العناية");
    }
    static QString listFailedText()
    {
        return QStringLiteral("تعذر تحميل قائمة المرضى لمعرفة رقم هاتف المريض؛ لم تُرسل بطاقة العناية");
    }
    static QString sentText() { return QStringLiteral("تم إرسال بطاقة العناية عبر Meta WhatsApp بنجاح!"); }

    explicit PostOpCareCardController(QObject *parent = nullptr);

    static QList<PostOpCareCard> cards() { return postOpCareCards(); }
    QString recipientPhone() const { return m_recipient.value_or(QString()); }
    bool recipientKnown() const { return m_looked; }
    bool listFailed() const { return m_listFailed; }

    // Reads the patient list again after it could not be read.
    Q_INVOKABLE void retryRecipient();

    // Sends one card to the patient's phone; true when the service took it.
    QCoro::Task<bool> dispatchCareCardTask(QString procedureTitle, QString careBody);
    Q_INVOKABLE void dispatchCareCard(const QString &procedureTitle, const QString &careBody);

signals:
    void recipientChanged();

private:
    QCoro::Task<std::optional<QString>> recipient();

    int m_patientId = 0;
    QString m_patientName;
    std::optional<QString> m_recipient;
    bool m_looked = false;
    bool m_listFailed = false;
};
