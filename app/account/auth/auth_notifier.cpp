/*
 * Keeps one session state and moves it through account requests to the service. Sign-in,
 * registration, password change and profile update share one path: beginSubmitting marks the state
 * busy, the reply is checked, and finishSubmitting or failSubmitting publishes the outcome. When a
 * reply signs someone in, the session is stored first, then other providers drop the former user's
 * data, and only then does the state show the new user. Start-up loading and sign-out build their
 * states themselves. State changes go through setState, which notifies only on a real difference.
 */
#include "auth_notifier.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <stdexcept>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "net/session_store.h"
#include "net/session_token_holder.h"
#include "secure_storage.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

namespace {
// The application's own refusal of a reply: the server's message or a default.
[[noreturn]] void refuse(const Json &body, const QString &fallback)
{
    // The chosen text travels as the exception's what(). Callers throw it inside their own try
    // block, so it ends in failSubmitting like a network error. The body may be null here, since
    // accepted() turns a null body away too.
    throw std::runtime_error(serverTextOf(body, {"message"}, fallback).toStdString());
}

// Accepted by the envelope, or by the HTTP status unless the envelope says it failed.
bool accepted(const ApiResponse &reply, int acceptedStatus)
{
    // A reply without a body is refused even when its status matches, because there is no envelope
    // to judge.
    if (reply.body.is_null())
        return false;
    // With acceptedStatus 201, a plain body passes with status 201 and is refused with 200, while
    // a success envelope passes whatever the status.
    return isSuccessEnvelope(reply.body) || (reply.status == acceptedStatus && !isFailureEnvelope(reply.body));
}

// An empty object stands for "no usable profile": callers test source.empty() and switch to
// stubProfile. A `user_profile` that is not an object counts as absent.
Json profileSource(const Json &payload)
{
    const Json *source = firstPresent(payload, {"user_profile"});
    return source && source->is_object() ? *source : Json::object();
}

// May return the payload itself, so the reference must not outlive the argument.
const Json &nestedUserOrTop(const Json &payload)
{
    const Json *nested = firstPresent(payload, {"user"});
    return nested && nested->is_object() ? *nested : payload;
}

// Looks in the same two places as UserProfile::fromJson, the top level and the nested `user`, so
// that both agree on whether a reply carried the key.
bool hasProfileKey(const Json &payload, std::string_view key)
{
    return firstPresent(payload, {key}) || firstPresent(nestedUserOrTop(payload), {key});
}

std::optional<QString> optionalText(const QVariant &value)
{
    // Covers null as well as undefined from QML. An empty string is a given value and is kept, so
    // profileForm sends it as an empty field.
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}

// The profile source used when a reply holds no `user_profile`.
Json stubProfile(const QString &fullName, const QString &username, const QString &phone, const QString &email,
                 const QString &role)
{
    // The keys are ones UserProfile::fromJson reads at the top level, so a stub goes through the
    // same parsing as a real profile.
    Json source = Json::object();
    source["id"] = "1";
    source["full_name"] = fullName.toStdString();
    source["username"] = username.toStdString();
    source["phone"] = phone.toStdString();
    source["email"] = email.toStdString();
    source["role"] = role.toStdString();
    return source;
}

// The given fields in their fixed order, then the picture when it exists on disk.
MultipartForm profileForm(const std::optional<QString> &picturePath, const ProfileUpdate &fields)
{
    MultipartForm form;
    const std::pair<const char *, const std::optional<QString> *> texts[] = {
        {"first_name", &fields.firstName},          {"email", &fields.email},
        {"phone_number", &fields.phoneNumber},      {"bio", &fields.bio},
        {"specialization", &fields.specialization}, {"clinic_name", &fields.clinicName}};
    // The first dereference tests whether the field was given, the second reads its text. An empty
    // text is therefore sent, and only an absent one is skipped.
    for (const auto &[key, value] : texts)
        if (*value)
            form.addField(QString::fromLatin1(key), **value);
    // A path that names no existing file is left out without an error, and the text fields still
    // go.
    if (picturePath && QFileInfo(*picturePath).isFile())
        form.addFile(QStringLiteral("profile_picture"), *picturePath);
    return form;
}
}

AuthNotifier::AuthNotifier(AppScope &scope) : m_scope(scope), m_api(apiClientProvider())
{
    // QCoro starts a task eagerly, so its body runs inside this constructor up to the first
    // suspension. The members it uses are initialised by then, but the first isLoading change is
    // emitted before anyone can have connected.
    loadProfileTask();
}

AuthNotifier *AuthNotifier::create(QQmlEngine *qml, QJSEngine *js)
{
    return scopeSingleton<AuthNotifier>(qml, js);
}

// The one place that assigns m_state. The new value is in place before the signal goes out, so a
// slot that reads state() sees it.
void AuthNotifier::setState(AuthState next)
{
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

void AuthNotifier::beginSubmitting()
{
    // Starts from a copy, so the user and the signed-in flag survive while the request runs.
    AuthState next = m_state;
    next.isSubmitting = true;
    next.error.reset();
    next.successMessage.reset();
    setState(std::move(next));
}

bool AuthNotifier::finishSubmitting(QString success, std::optional<UserProfile> user, bool signsIn)
{
    // Copies the state as it is now, not as it was when the submission began, so a change made
    // during the wait, such as a finished profile load, is kept.
    AuthState next = m_state;
    next.successMessage = std::move(success);
    // Without a user the present one stays, as after a password change. A new one replaces a
    // profile built from storage, so the offline mark goes with it.
    if (user) {
        next.user = std::move(user);
        next.isOfflineProfile = false;
    }
    // Can only raise the flag. A profile update passes false and leaves the signed-in status as it
    // was.
    if (signsIn)
        next.isAuthenticated = true;
    next.isSubmitting = false;
    setState(std::move(next));
    return true;
}

bool AuthNotifier::failSubmitting(std::exception_ptr failure)
{
    // The service's failures read in Arabic; the keyring's refusal is this
    // machine's, told in the UI language as the sign-out's is.
    bool storageRefused = false;
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. A null pointer must be
        // skipped, since rethrowing it is undefined.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const SecureStorageError &) {
        storageRefused = true;
    } catch (...) {
    }
    AuthState next = m_state;
    // The second argument is false only when the keyring refused and the UI is not Arabic. A
    // refused keyring under an English UI gives !true || false, which is false.
    next.error = mapErrorToMessage(failure, !storageRefused || localeProvider().isArabic());
    next.isSubmitting = false;
    setState(std::move(next));
    return false;
}

// Ends in one of three states: the service's profile, signed out when there is no token, or a
// profile built from storage when a token exists but the service gave no usable one.
QCoro::Task<void> AuthNotifier::loadProfileTask()
{
    // The notifier may be destroyed while a request or a storage read is pending, so this is
    // tested after the waits and before members are touched again.
    QPointer<AuthNotifier> alive(this);
    {
        AuthState next = m_state;
        next.isLoading = true;
        next.error.reset();
        setState(std::move(next));
    }
    std::optional<UserProfile> online;
    // A failure status, an unusable body and a thrown error all leave `online` empty. None of them
    // sets an error text; the token alone then decides between the two remaining outcomes.
    if (hasAccessToken()) {
        try {
            const ApiResponse reply = co_await m_api.get(QStringLiteral("api/profile/"));
            if (reply.status == 200 && !reply.body.is_null() && !isFailureEnvelope(reply.body)
                && replyPayload(reply.body).is_object())
                online = UserProfile::fromJson(replyPayload(reply.body));
        } catch (...) {
        }
        if (!alive)
            co_return;
    }
    if (online) {
        AuthState next = m_state;
        next.user = std::move(online);
        next.isOfflineProfile = false;
        next.isAuthenticated = true;
        next.isLoading = false;
        setState(std::move(next));
        co_return;
    }
    // Asked again because the token may have gone during the request, for instance through a
    // sign-out. Without this check such a user would be shown as signed in from storage.
    if (!hasAccessToken()) {
        AuthState next = m_state;
        next.isAuthenticated = false;
        next.isLoading = false;
        setState(std::move(next));
        co_return;
    }
    std::optional<QString> name, role, id;
    // The reads share one try, so the first that throws also skips those after it. If the role
    // read fails, the name is kept while role and id take their defaults.
    try {
        name = co_await readSessionFullName();
        role = co_await readSessionUserRole();
        id = co_await readSessionUserId();
    } catch (...) {
    }
    if (!alive)
        co_return;
    // Only name, role and id can come from storage. Username, phone and email are the fixed
    // offline values, which profileFieldsToSend later compares with to avoid sending them to the
    // service.
    UserProfile fallback;
    fallback.id = id.value_or(QStringLiteral("1"));
    fallback.fullName = name.value_or(offlineprofile::fullName);
    fallback.username = offlineprofile::username;
    fallback.phone = offlineprofile::phone;
    fallback.email = offlineprofile::email;
    fallback.role = role.value_or(QStringLiteral("DENTIST"));
    AuthState next = m_state;
    next.user = std::move(fallback);
    next.isOfflineProfile = true;
    // Holding a token is enough to count as signed in while the service is out of reach.
    next.isAuthenticated = true;
    next.isLoading = false;
    setState(std::move(next));
}

// The texts are taken by value because the coroutine outlives its caller's strings once it
// suspends.
QCoro::Task<bool> AuthNotifier::signInTask(QString login, QString password)
{
    // One sign-in at a time, whichever way it was asked for (button, Enter).
    if (m_state.isSubmitting)
        co_return false;
    // Nothing suspends between the check above and this call, so a second request already finds
    // the busy flag set.
    beginSubmitting();
    std::exception_ptr failure;
    try {
        // Only the login is trimmed; the password goes out exactly as typed.
        const QString trimmedLogin = login.trimmed();
        Json body = Json::object();
        body["username"] = trimmedLogin.toStdString();
        body["password"] = password.toStdString();
        const ApiResponse reply = co_await m_api.post(QStringLiteral("api/token/"), body);
        const Json &payload = replyPayload(reply.body);
        // A bare reply with `access` at its top level counts as an answer too, so no envelope is
        // required.
        const bool answered =
            !reply.body.is_null() && (isSuccessEnvelope(reply.body) || firstPresent(reply.body, {"access"}));
        // No session without a token, whatever the status says.
        const std::optional<QString> access = answered ? textOf(payload, {"access"}) : std::nullopt;
        if (!access || access->isEmpty())
            refuse(reply.body, QStringLiteral("بيانات الدخول غير صحيحة"));

        // Without a `user_profile` the login stands in for name, username and phone: signing in as
        // "sara" gives those three "sara", an empty email and the id "1".
        Json source = profileSource(payload);
        if (source.empty())
            source = stubProfile(trimmedLogin, trimmedLogin, trimmedLogin, QString(), QStringLiteral("DENTIST"));
        UserProfile user = UserProfile::fromJson(source);
        const QString refreshToken = textOf(payload, {"refresh"}, QString());
        // Must succeed before anything else changes. If storage throws, the reset and the
        // signed-in state are never reached and failSubmitting reports it.
        co_await saveSession(*access, user.fullName, refreshToken, user.role, user.id);
        // Runs before the state changes, so a screen that reacts to the new user does not find the
        // former one's data.
        m_scope.resetUserData();

        co_return finishSubmitting(QStringLiteral("تم تسجيل الدخول بنجاح"), std::move(user), true);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return failSubmitting(failure);
}

// The new password comes first and the current one second. Both are QString, so swapped arguments
// would still compile.
QCoro::Task<bool> AuthNotifier::changePasswordTask(QString newPassword, QString currentPassword)
{
    beginSubmitting();
    std::exception_ptr failure;
    try {
        Json body = Json::object();
        body["old_password"] = currentPassword.toStdString();
        body["new_password"] = newPassword.toStdString();
        const ApiResponse reply = co_await m_api.patch(QStringLiteral("api/profile/"), body);
        if (!accepted(reply, 200))
            refuse(reply.body, QStringLiteral("فشل تغيير كلمة المرور"));
        co_return finishSubmitting(QStringLiteral("تم تغيير كلمة المرور بنجاح"));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return failSubmitting(failure);
}

QCoro::Task<bool> AuthNotifier::updateProfileTask(std::optional<QString> picturePath, ProfileUpdate fields)
{
    beginSubmitting();
    std::exception_ptr failure;
    try {
        const ApiResponse reply =
            co_await m_api.patch(QStringLiteral("api/profile/"), profileForm(picturePath, fields));
        const Json &payload = replyPayload(reply.body);
        // An accepted reply must also hold an object. Otherwise parsing would yield default
        // values, and these would be written over the stored session.
        if (!accepted(reply, 200) || !payload.is_object())
            refuse(reply.body, QStringLiteral("فشل تحديث الملف الشخصي"));

        // fromJson fills a missing id with "0" and a missing role with DENTIST, so the result
        // cannot tell a default from an answer. That is why the payload itself is searched below.
        UserProfile user = UserProfile::fromJson(payload);
        // A reply without a role or an id keeps the ones of the session.
        if (!hasProfileKey(payload, "role"))
            user.role = (co_await readSessionUserRole()).value_or(m_state.user ? m_state.user->role : user.role);
        // Storage is asked first, then the user in the state, then the parsed default: with
        // nothing stored and "7" in the state, the id is "7".
        if (!hasProfileKey(payload, "id"))
            user.id = (co_await readSessionUserId()).value_or(m_state.user ? m_state.user->id : user.id);
        // saveSession takes the whole session, so the current tokens are passed back in along with
        // the new name, role and id.
        const QString token = AppScope::instance().get<SessionTokenHolder>().token().value_or(QString());
        const QString refreshToken = (co_await readRefreshToken()).value_or(QString());
        co_await saveSession(token, user.fullName, refreshToken, user.role, user.id);

        co_return finishSubmitting(QStringLiteral("تم تحديث الملف الشخصي والصورة بنجاح"), std::move(user));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return failSubmitting(failure);
}

// Has two good endings: a reply with a token signs the new user in, one without it only reports
// that the account exists.
QCoro::Task<bool> AuthNotifier::registerTask(Registration registration)
{
    beginSubmitting();
    std::exception_ptr failure;
    try {
        const QString phone = registration.phone.trimmed();
        const QString email = registration.email.value_or(QString());
        Json body = Json::object();
        body["first_name"] = registration.fullName.toStdString();
        body["phone"] = phone.toStdString();
        body["password"] = registration.password.toStdString();
        body["role"] = registration.role.toStdString();
        // Only an absent organisation gets the default, the Arabic word for clinic followed by the
        // full name. A given but empty text is sent as it is.
        body["organization_name"] =
            registration.organizationName.value_or(QStringLiteral("عيادة ") + registration.fullName).toStdString();
        body["specialization"] =
            registration.specialty.value_or(QStringLiteral("dentistry_orthodontics")).toStdString();
        body["email"] = email.toStdString();

        const ApiResponse reply = co_await m_api.post(QStringLiteral("api/auth/register/"), body);
        if (!accepted(reply, 201))
            refuse(reply.body, QStringLiteral("فشل إنشاء الحساب"));
        const Json &payload = replyPayload(reply.body);
        const std::optional<QString> access = textOf(payload, {"access"});

        if (access && !access->isEmpty()) {
            // The stub uses the phone as username as well, since the form has no separate one.
            Json source = profileSource(payload);
            if (source.empty())
                source = stubProfile(registration.fullName, phone, phone, email, registration.role);
            UserProfile user = UserProfile::fromJson(source);
            const QString refreshToken = textOf(payload, {"refresh"}, QString());
            co_await saveSession(*access, user.fullName, refreshToken, user.role, user.id);
            m_scope.resetUserData();
            co_return finishSubmitting(QStringLiteral("تم إنشاء الحساب بنجاح"), std::move(user), true);
        }
        // No token came, so nothing is stored, no data is reset and the state's user stays as it
        // was.
        co_return finishSubmitting(QStringLiteral("تم التسجيل بنجاح، يمكنك تسجيل الدخول الآن."));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return failSubmitting(failure);
}

QCoro::Task<bool> AuthNotifier::signOutTask()
{
    // Serves both as the failure flag and as the reason for the log.
    std::optional<QString> refused;
    try {
        co_await clearSession();
    } catch (const std::exception &error) {
        refused = QString::fromUtf8(error.what());
    } catch (...) {
        refused = QStringLiteral("unknown failure");
    }
    // The token is already out of memory and the cache box is empty: the
    // next user must not see this one's screens even when the keyring refused
    // the wipe, which the next sign-in or start completes.
    m_scope.resetUserData();
    // A fresh state instead of a copy, so the user, the busy flags and old texts all go at once.
    AuthState signedOut;
    if (refused) {
        qWarning().noquote() << QStringLiteral("Sign-out: the session could not be deleted from secure storage: ")
                + *refused;
        // The state's error is Arabic, as in the other operations, while the snack bar follows the
        // UI language.
        signedOut.error = signOutIncompleteText(true);
        m_scope.get<SnackBar>().showError(signOutIncompleteText(localeProvider().isArabic()));
    }
    setState(std::move(signedOut));
    co_return !refused;
}

QString AuthNotifier::signOutIncompleteText(bool isArabic)
{
    return isArabic ? QStringLiteral("لم يكتمل تسجيل الخروج: تعذر حذف بيانات الجلسة من مخزن النظام الآمن، "
                                     "وستُحذف قبل تسجيل الدخول أو التشغيل القادم.")
                    : QStringLiteral("Sign-out is not complete: the session could not be deleted from the system's "
                                     "secure storage. It will be deleted before the next sign-in or start.");
}

QCoro::QmlTask AuthNotifier::loadProfile()
{
    return loadProfileTask();
}

QCoro::QmlTask AuthNotifier::signIn(const QString &login, const QString &password)
{
    return signInTask(login, password);
}

QCoro::QmlTask AuthNotifier::changePassword(const QString &newPassword, const QString &currentPassword)
{
    return changePasswordTask(newPassword, currentPassword);
}

QCoro::QmlTask AuthNotifier::updateProfile(const QVariant &picturePath, const QVariantMap &fields)
{
    // A key missing from the map yields an invalid QVariant and so no value, which keeps that
    // field out of the form.
    const auto given = [&fields](const char *key) { return optionalText(fields.value(QString::fromLatin1(key))); };
    // The values are positional and must follow the member order of ProfileUpdate. All six have
    // the same type, so the compiler would not notice a swap.
    return updateProfileTask(optionalText(picturePath),
                             {given("first_name"), given("email"), given("phone_number"), given("bio"),
                              given("specialization"), given("clinic_name")});
}

QCoro::QmlTask AuthNotifier::registerAccount(const QVariant &email, const QString &fullName,
                                             const QVariant &organizationName, const QString &password,
                                             const QString &phone, const QString &role, const QVariant &specialty)
{
    // Positional as well, in the member order of Registration, where email comes first and
    // specialty last.
    return registerTask({optionalText(email), fullName, optionalText(organizationName), password, phone, role,
                         optionalText(specialty)});
}

QCoro::QmlTask AuthNotifier::signOut()
{
    return signOutTask();
}
