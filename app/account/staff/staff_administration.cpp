/*
 * Sends the requests behind three staff dialogs and builds the welcome message for a new
 * receptionist. The two account forms arrive from QML as a map, become a plain struct, and are
 * turned into a request body by a submit task. postAccepted hands back any failure as a value
 * instead of throwing, so each task can clear its busy flag before deciding what to show. After
 * the wait the order matters: first whether the controller still exists, then busy, then whether
 * the dialog is still shown.
 */
#include "staff_administration.h"

#include <QFileInfo>
#include <QPointer>
#include <stdexcept>

#include "build_settings.h"
#include "core/app_scope.h"
#include "data/typed_number.h"
#include "net/api_client.h"
#include "net/build_environment.h"
#include "net/client_links.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "ui/file_picker.h"
#include "ui/locale_notifier.h"
#include "ui/overlays.h"
#include "ui/snack_bar.h"

namespace {
// A 2xx reply whose body says the call failed is a failure all the same;
// `fallback` is the text when the body carries no message of its own.
void requireAccepted(const ApiResponse &reply, const std::optional<QString> &fallback = std::nullopt)
{
    if (!isFailureEnvelope(reply.body))
        return;
    // With a fallback, the error holds the body's own message or else that text. Without one, the
    // ApiError below carries the whole reply along.
    if (fallback)
        throw std::runtime_error(serverTextOf(reply.body, {"message"}, *fallback).toStdString());
    throw ApiError(ApiError::Kind::badResponse, QStringLiteral("the reply reports a failure"), reply);
}

// The failure of a post, none when its reply was accepted.
struct PostOutcome {
    std::exception_ptr failure;
};

// Posts through the shared client.
QCoro::Task<PostOutcome> postAccepted(QString path, RequestBody body, std::optional<QString> fallback = std::nullopt)
{
    try {
        const ApiResponse reply = co_await apiClientProvider().post(std::move(path), std::move(body));
        // Checked inside the try, so a refusal in the body reaches the caller by the same path as
        // a failed request.
        requireAccepted(reply, fallback);
    } catch (...) {
        co_return PostOutcome{std::current_exception()};
    }
    co_return PostOutcome{};
}

// A typed amount: the Part's preset for an empty field, none for a text
// that is not a number.
std::optional<double> typedAmountOr(const QString &text, double preset)
{
    // Spaces alone count as empty: with a preset of 5000 they give 5000.
    if (text.trimmed().isEmpty())
        return preset;
    return parseTypedNumber(text);
}

SnackBar &snackBar()
{
    return AppScope::instance().get<SnackBar>();
}

bool isArabic()
{
    return localeProvider().isArabic();
}

const QString dialogFolder = QStringLiteral("qrc:/app/account/");
}

QString staffWelcomeText(const QString &username)
{
    QString address = productionWebAddress();
    // Removes every trailing slash, because the path added below begins with one; an address
    // ending in "//" would otherwise give three in a row.
    while (address.endsWith(u'/'))
        address.chop(1);
    return QStringLiteral("مرحباً بك في فريق العيادة!\nاسم المستخدم: ") + username + QStringLiteral("\nرابط الدخول: ")
        + address + QStringLiteral("/accounts/login/");
}

QUrl staffWelcomeLink(const QString &phone, const QString &username)
{
    // The country code is put straight before the phone, so the phone must be passed without it.
    return whatsAppChatUrl(QStringLiteral("967") + phone, staffWelcomeText(username));
}

bool shareStaffWelcome(const QString &phone, const QString &username)
{
    return launchClientLink(staffWelcomeLink(phone, username));
}

AccountDialogs *AccountDialogs::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<AccountDialogs>(engine, js);
}

QList<ChoiceOption> AccountDialogs::dentistSpecialtyLabels()
{
    // The first value is also NewDentist's default specialty, so keep the two in step.
    return choiceOptions({
        {"dentistry_orthodontics", "تقويم وجراحة الفكين (Orthodontics)"},
        {"implantology", "زراعة وتثبيت الأسنان (Implantology)"},
        {"endodontics", "علاج الجذور والعصب (Endodontics)"},
        {"prosthodontics_fixed", "تركيبات وتيجان (Prosthodontics)"},
        {"periodontics", "أمراض وجراحة اللثة (Periodontics)"},
        {"pediatric", "طب أسنان الأطفال (Pediatrics)"},
        {"general_dentistry", "طب الأسنان العام (General)"},
    });
}

QCoro::QmlTask AccountDialogs::showAddDentistDialog()
{
    // The final false keeps an outside tap from closing the form; the code-blue dialog passes
    // true.
    return AppScope::instance().get<Overlays>().open(dialogFolder + QStringLiteral("AddDentistDialog.qml"), {},
                                                     Overlays::Kind::Dialog, false);
}

QCoro::QmlTask AccountDialogs::showHireReceptionistDialog()
{
    return AppScope::instance().get<Overlays>().open(dialogFolder + QStringLiteral("HireReceptionistDialog.qml"), {},
                                                     Overlays::Kind::Dialog, false);
}

QCoro::QmlTask AccountDialogs::showCodeBlueDialog(const QString &location)
{
    return AppScope::instance().get<Overlays>().open(dialogFolder + QStringLiteral("CodeBlueDialog.qml"),
                                                     {{QStringLiteral("location"), location}}, Overlays::Kind::Dialog,
                                                     true);
}

QString AddDentistController::defaultPassword()
{
    return QString::fromUtf8(buildsettings::defaultDentistPassword);
}

QCoro::Task<bool> AddDentistController::submitTask(NewDentist dentist)
{
    // Both amounts are read before busy is set, so a refusal here leaves no state to undo. Empty
    // fields give a fee of 5000 and a share of 40.
    const std::optional<double> fee = typedAmountOr(dentist.feeText, 5000);
    const std::optional<double> share = typedAmountOr(dentist.shareText, 40);
    if (busy() || !fee || !share)
        co_return false;
    setBusy(true);
    QPointer<AddDentistController> alive(this);
    Json body = Json::object();
    body["full_name"] = dentist.fullName.trimmed().toStdString();
    body["phone"] = dentistPhone(dentist.phone).toStdString();
    body["specialization"] = dentist.specialty.toStdString();
    body["consultation_fee"] = *fee;
    body["default_doctor_percent"] = *share;
    body["password"] = dentist.password.trimmed().toStdString();
    const std::exception_ptr failure =
        (co_await postAccepted(QStringLiteral("dental/ajax/quick-create-dentist/"), body)).failure;
    // The controller may have gone during the wait, so nothing of this object may be read before
    // this check; the result comes from a local.
    if (!alive)
        co_return !failure;
    setBusy(false);
    // The dialog was closed but the controller lives on: busy is already cleared, and the outcome
    // is returned without a message.
    if (!shown())
        co_return !failure;
    if (failure) {
        snackBar().showError(mapErrorToMessage(failure, isArabic()));
        co_return false;
    }
    emit closeRequested();
    snackBar().showSuccess(isArabic() ? QStringLiteral("تم تسجيل وتفعيل حساب الطبيب بنجاح!")
                                      : QStringLiteral("Dentist registered successfully!"));
    co_return true;
}

void AddDentistController::submitAddDentist(const QVariantMap &form)
{
    const auto text = [&form](const char *key) { return form.value(QString::fromLatin1(key)).toString(); };
    // The order must follow NewDentist's members. A missing key gives an empty text, which
    // replaces the struct's own default: a missing fee still becomes 5000 in submitTask, but a
    // missing specialty is sent empty.
    submitTask({text("full_name"), text("phone"), text("specialty"), text("fee"), text("share"), text("password")});
}

QString HireReceptionistController::defaultPassword()
{
    return QString::fromUtf8(buildsettings::defaultReceptionistPassword);
}

void HireReceptionistController::setErrorText(const QString &text)
{
    // Signals only a real change, so clearing an already empty error on submit does not notify
    // QML.
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

QCoro::Task<void> HireReceptionistController::pickPhotoTask(QObject *context, QString title)
{
    QPointer<HireReceptionistController> alive(this);
    const std::optional<QString> picked = co_await filePickerProvider().pickImage(context, std::move(title));
    // The existence check comes first because the picker can outlive the dialog's controller. A
    // cancel keeps the picture chosen earlier.
    if (!alive || !picked)
        co_return;
    m_pictureFile = *picked;
    emit pictureFileChanged();
}

void HireReceptionistController::pickPhoto(QObject *context, const QString &title)
{
    pickPhotoTask(context, title);
}

QCoro::Task<bool> HireReceptionistController::submitTask(NewReceptionist receptionist)
{
    if (busy())
        co_return false;
    setBusy(true);
    // Removes the message of an earlier attempt, so it does not stand beside the running one.
    setErrorText(QString());
    QPointer<HireReceptionistController> alive(this);
    const QString phone = receptionistPhone(receptionist.phone);
    const QString customName = receptionist.username.trimmed();
    // Without a typed user name the receptionist signs in with the phone as receptionistPhone
    // returns it; a name of spaces alone counts as none.
    const QString username = customName.isEmpty() ? phone : customName;
    MultipartForm form;
    form.addField(QStringLiteral("first_name"), receptionist.firstName.trimmed());
    form.addField(QStringLiteral("last_name"), receptionist.lastName.trimmed());
    form.addField(QStringLiteral("phone_number"), phone);
    form.addField(QStringLiteral("phone_code"), QStringLiteral("+967"));
    form.addField(QStringLiteral("username"), username);
    form.addField(QStringLiteral("password"), receptionist.password.trimmed());
    // The file may have been removed since it was picked; the account is then requested without a
    // picture instead of failing.
    if (!m_pictureFile.isEmpty() && QFileInfo(m_pictureFile).isFile())
        form.addFile(QStringLiteral("profile_picture"), m_pictureFile);
    const std::exception_ptr failure = (co_await postAccepted(QStringLiteral("api/doctor/receptionists/quick-create/"),
                                                              form, QStringLiteral("فشل إنشاء الحساب")))
                                           .failure;
    if (!alive)
        co_return !failure;
    setBusy(false);
    if (!shown())
        co_return !failure;
    if (failure) {
        // The error goes into the dialog, which stays open with what was typed so the user can try
        // again.
        setErrorText(mapErrorToMessage(failure, isArabic()));
        co_return false;
    }
    emit closeRequested();
    const bool arabic = isArabic();
    const QString text = arabic ? QStringLiteral("تم إنشاء حساب موظف الاستقبال بنجاح!\nاسم المستخدم: ") + username
                                : QStringLiteral("Receptionist created successfully!\nUser: ") + username;
    // The action copies phone and username, because it can be pressed after the dialog and this
    // controller are gone.
    snackBar().showWithAction(text, SnackBar::successColour(),
                              arabic ? QStringLiteral("إرسال واتساب") : QStringLiteral("Share WhatsApp"),
                              [phone, username] { shareStaffWelcome(phone, username); }, 8000,
                              {QStringLiteral("check_circle"), true, SnackBar::amberColour()});
    co_return true;
}

void HireReceptionistController::submitHireReceptionist(const QVariantMap &form)
{
    const auto text = [&form](const char *key) { return form.value(QString::fromLatin1(key)).toString(); };
    submitTask({text("first_name"), text("last_name"), text("phone"), text("username"), text("password")});
}

QColor CodeBlueController::confirmationColour()
{
    return QColor(0xF4, 0x43, 0x36);
}

QCoro::Task<bool> CodeBlueController::broadcastTask()
{
    if (busy())
        co_return false;
    setBusy(true);
    QPointer<CodeBlueController> alive(this);
    // The location is read before the wait, so a later change to it does not affect this call.
    Json body = Json::object();
    body["location"] = m_location.toStdString();
    body["emergency_type"] = "cardiac_arrest";
    const std::exception_ptr failure =
        (co_await postAccepted(QStringLiteral("api/hospital/emergency/code-blue/"), body)).failure;
    // A failed call for help is reported wherever the user now is.
    if (failure)
        snackBar().showError(mapErrorToMessage(failure));
    // The error report above uses nothing of this object and can therefore come before this check;
    // everything below needs the controller alive.
    if (!alive)
        co_return !failure;
    setBusy(false);
    if (!shown())
        co_return !failure;
    // Closes after a failure as well, unlike the two account dialogs, which stay open for another
    // attempt.
    emit closeRequested();
    if (!failure)
        snackBar().show(QStringLiteral("🚨 تم إرسال إشعار CODE BLUE العاجل لجميع الأطباء والممرضين المناوبين!"),
                        confirmationColour(), confirmationMs);
    co_return !failure;
}

void CodeBlueController::broadcast()
{
    // The task starts at once and runs on after its handle is dropped; its result is not used
    // here.
    broadcastTask();
}
