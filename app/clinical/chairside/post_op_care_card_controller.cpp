/*
 * Sends a ready-made care card to a patient, once a phone number has been found for them. The
 * constructor queues a first recipient lookup, and a send awaits the same lookup, which answers
 * from memory after the patient list was read once. dispatchCareCardTask then posts the card and
 * judges the reply, closing the sheet only on success. The lookup keeps three states apart: not
 * read yet, read (with or without a phone) and failed, and one signal announces changes to them.
 */
#include "post_op_care_card_controller.h"

#include <QPointer>
#include <QRegularExpression>

#include "core/app_scope.h"
#include "data/registered_patients_provider.h"
#include "net/reply_envelope.h"
#include "ui/snack_bar.h"

namespace {
// Arabic texts are decoded as UTF-8, while key, accent and icon are plain Latin-1. The lines
// become one body separated by line breaks.
PostOpCareCard card(const char *key, const char *title, const char *accent, const char *icon,
                    const char *procedureTitle, QStringList lines)
{
    return {QString::fromLatin1(key),  QString::fromUtf8(title),          QString::fromLatin1(accent),
            QString::fromLatin1(icon), QString::fromUtf8(procedureTitle), lines.join(QLatin1Char('\n'))};
}

}

QList<PostOpCareCard> postOpCareCards()
{
    return {card("extraction", "تعليمات ما بعد خلع وجراحة الأسنان", "#607D8B", "medical_services", "الخلع الجراحي",
                 {QStringLiteral("• العض على الشاش لمدة ساعة."),
                  QStringLiteral("• الامتناع عن المضمضة والبصق والتدخين أول 24 ساعة."),
                  QStringLiteral("• تناول الأطعمة اللينة والباردة.")}),
            card("rct", "تعليمات ما بعد علاج وحشو العصب (RCT)", "#9C27B0", "bolt", "علاج العصب والجذور",
                 {QStringLiteral("• تجنب المضغ على السن حتى موعد وضع التاج."),
                  QStringLiteral("• تناول المسكنات الموصوفة عند الحاجة.")}),
            card("implant", "تعليمات العناية بزراعة الأسنان الفورية", "#009688", "straighten", "زراعة الأسنان",
                 {QStringLiteral("• وضع كمادات باردة على الخد."),
                  QStringLiteral("• عدم لمس مكان الزرعة باللسان أو الأصابع."),
                  QStringLiteral("• الالتزام بالمضاد الحيوي.")})};
}

std::optional<QString> careCardRecipient(const QList<Json> &patients, int patientId, const QString &patientName)
{
    const QString name = patientName.trimmed();
    for (const Json &patient : patients) {
        // Id and name must both agree, so an id paired with another patient's name yields no
        // phone. Names are compared trimmed: "Sara " in the list matches "Sara" on screen, but
        // "sara" does not.
        if (intOf(patient, {"id", "patient_id"}) != patientId
            || textOf(patient, {"full_name", "name"}, QString()).trimmed() != name)
            continue;
        const QString phone = textOf(patient, {"phone", "phone_number"}, QString()).trimmed();
        // A number counts only if it holds a digit from 0 to 9, so an entry such as "-" means no
        // phone. The search ends at the first matching patient either way.
        if (phone.contains(QRegularExpression(QStringLiteral("[0-9]"))))
            return phone;
        return std::nullopt;
    }
    return std::nullopt;
}

Json careCardBody(const QString &phone, const QString &patientName, const QString &procedureTitle,
                  const QString &careBody)
{
    Json body = Json::object();
    body["phone"] = phone.toStdString();
    body["patient_name"] = patientName.toStdString();
    body["procedure_title"] = procedureTitle.toStdString();
    body["care_body"] = careBody.toStdString();
    return body;
}

PostOpCareCardController::PostOpCareCardController(QObject *parent) : SheetWriteController(parent)
{
    // The phone is looked up once the sheet's properties are set.
    QMetaObject::invokeMethod(
        this, [this] { recipient(); }, Qt::QueuedConnection);
}

QCoro::Task<std::optional<QString>> PostOpCareCardController::recipient()
{
    // Copies: QCoro's co_return moves from any lvalue it is given.
    if (m_looked)
        co_return std::optional<QString>(m_recipient);
    QPointer<PostOpCareCardController> alive(this);
    // An earlier failure is withdrawn before the list is read again, so the sheet stops showing it
    // during the retry.
    if (m_listFailed) {
        m_listFailed = false;
        emit recipientChanged();
    }
    const std::optional<QList<Json>> patients = co_await registeredPatientsProvider().loadedPatients();
    if (!alive)
        co_return std::nullopt;
    if (!patients) {
        m_listFailed = true;
        emit recipientChanged();
        co_return std::nullopt;
    }
    m_recipient = careCardRecipient(*patients, m_patientId, m_patientName);
    // Set only after a list came back: a failed read is not remembered and the next call tries
    // again, while a patient without a phone is remembered as having none.
    m_looked = true;
    emit recipientChanged();
    co_return std::optional<QString>(m_recipient);
}

void PostOpCareCardController::retryRecipient()
{
    if (!m_looked)
        recipient();
}

QCoro::Task<bool> PostOpCareCardController::dispatchCareCardTask(QString procedureTitle, QString careBody)
{
    if (busy())
        co_return false;
    QPointer<PostOpCareCardController> alive(this);
    const std::optional<QString> phone = co_await recipient();
    if (!alive)
        co_return false;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (!phone) {
        // An empty recipient can mean an unread list or a patient without a phone; m_listFailed
        // decides which of the two is reported.
        if (shown())
            snackBar.showError(m_listFailed ? listFailedText() : noPhoneText());
        co_return false;
    }
    const auto outcome = co_await postOnce(QStringLiteral("api/dental/whatsapp/dispatch-care-card/"),
                                           careCardBody(*phone, m_patientName, procedureTitle, careBody));
    // With no outcome, or a sheet no longer shown, no message appears and no close is requested.
    // The result still tells the truth about the send: true only for a reply that is not a failure
    // envelope.
    if (!outcome || !outcome->shown)
        co_return outcome && outcome->reply && !isFailureEnvelope(*outcome->reply);
    if (!outcome->reply) {
        snackBar.showError(QStringLiteral("Error: ") + outcome->failureText());
        co_return false;
    }
    const Json *message = firstPresent(*outcome->reply, {"message"});
    if (isFailureEnvelope(*outcome->reply)) {
        snackBar.showError(QStringLiteral("Error: ")
                           + serverTextOf(*outcome->reply, {"message"}, QStringLiteral("تعذر إرسال بطاقة العناية")));
        co_return false;
    }
    // A missing message is accepted and sentText stands in for it below, but one of another type,
    // such as a number, is treated as an error and leaves the sheet open.
    if (message && !message->is_string()) {
        snackBar.showError(QStringLiteral("Error: the reply's message is not a text"));
        co_return false;
    }
    emit closeRequested();
    snackBar.showSuccess(serverTextOf(*outcome->reply, {"message"}, sentText()));
    co_return true;
}

void PostOpCareCardController::dispatchCareCard(const QString &procedureTitle, const QString &careBody)
{
    // The task is not awaited, so QML learns the outcome from the snack bar and closeRequested
    // rather than from a return value.
    dispatchCareCardTask(procedureTitle, careBody);
}
