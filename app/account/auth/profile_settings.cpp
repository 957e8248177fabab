/*
 * Connects the profile and password screens to AuthNotifier. The controllers prepare what was
 * typed or picked, await the notifier's task, and then show a snack bar or emit a signal if they
 * still exist. The notifier keeps the session state and puts a failed request's text there, so
 * these methods mostly report success themselves.
 */
#include "profile_settings.h"

#include <QPointer>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/url_paths.h"
#include "ui/file_picker.h"
#include "ui/snack_bar.h"

namespace {
AuthNotifier &auth()
{
    return AppScope::instance().get<AuthNotifier>();
}

SnackBar &snackBar()
{
    return AppScope::instance().get<SnackBar>();
}

const QString mismatchText = QStringLiteral("كلمتا المرور غير متطابقتين");
}

ProfileUpdate profileFieldsToSend(const AuthState &session, const ProfileTexts &texts)
{
    const bool offline = session.isOfflineProfile && session.user;
    const UserProfile fallback = session.userOrEmpty();
    const auto field = [offline](const QString &typed, const QString &fallbackValue) -> std::optional<QString> {
        const QString trimmed = typed.trimmed();
        if (offline && trimmed == fallbackValue.trimmed())
            return std::nullopt;
        return trimmed;
    };
    return {
        .firstName = field(texts.fullName, fallback.fullName),
        .email = field(texts.email, fallback.email),
        .phoneNumber = field(texts.phone, fallback.phone),
        .bio = field(texts.bio, fallback.bioText()),
        .specialization = field(texts.specialization, fallback.specializationText()),
        .clinicName = field(texts.clinicName, fallback.clinicNameText()),
    };
}

QUrl profilePictureUrl(const QString &address, const QString &baseUrl)
{
    // An address that cannot be resolved gives an empty URL.
    return QUrl(serviceAddress(address, baseUrl).value_or(QString()));
}

QUrl ProfileSettingsController::avatarSource(const QString &userPicture) const
{
    // The local file wins over the service's picture, so a new choice shows before its upload
    // ends.
    if (!m_pickedPicture.isEmpty())
        return QUrl::fromLocalFile(m_pickedPicture);
    if (userPicture.isEmpty())
        return {};
    return profilePictureUrl(userPicture, apiClientProvider().baseUrl());
}

void ProfileSettingsController::setUploading(bool uploading)
{
    if (m_uploading == uploading)
        return;
    m_uploading = uploading;
    emit uploadingChanged();
}

QCoro::Task<bool> ProfileSettingsController::saveTask(ProfileTexts texts)
{
    AuthNotifier &notifier = auth();
    if (notifier.state().isSubmitting)
        co_return false;
    // The screen may close during the request. The result is still returned, but the snack bar is
    // skipped.
    QPointer<ProfileSettingsController> alive(this);
    // A picked picture goes along with the texts.
    const std::optional<QString> picture =
        m_pickedPicture.isEmpty() ? std::nullopt : std::optional<QString>(m_pickedPicture);
    const bool saved = co_await notifier.updateProfileTask(picture, profileFieldsToSend(notifier.state(), texts));
    if (saved && alive)
        snackBar().showSuccess(QStringLiteral("تم تحديث البيانات بنجاح"));
    co_return saved;
}

void ProfileSettingsController::save(const QVariantMap &texts)
{
    const auto text = [&texts](const char *key) { return texts.value(QString::fromLatin1(key)).toString(); };
    // The values are positional, and clinic_name comes fourth here although it is last in
    // ProfileUpdate. A missing key becomes an empty text.
    saveTask(
        {text("full_name"), text("email"), text("phone"), text("clinic_name"), text("specialization"), text("bio")});
}

QCoro::Task<void> ProfileSettingsController::pickPictureTask(QObject *context, QString title)
{
    if (m_uploading)
        co_return;
    QPointer<ProfileSettingsController> alive(this);
    QString failure;
    try {
        const std::optional<QString> picked = co_await filePickerProvider().pickImage(context, std::move(title));
        // No picture means the choice was cancelled, which ends quietly.
        if (!alive || !picked)
            co_return;
        m_pickedPicture = *picked;
        emit pickedPictureChanged();
        setUploading(true);
        // The empty braces leave all text fields absent, so only the picture is sent. A refused
        // upload returns false instead of throwing, so the flag is cleared below without a message
        // from here.
        const bool uploaded = co_await auth().updateProfileTask(m_pickedPicture, {});
        if (!alive)
            co_return;
        setUploading(false);
        if (uploaded)
            snackBar().showSuccess(QStringLiteral("تم تحديث الصورة الشخصية بنجاح!"));
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!alive)
        co_return;
    // Does nothing when the picker itself failed, because the flag was not raised yet.
    setUploading(false);
    snackBar().showError(QStringLiteral("تعذر تحميل الصورة: ") + failure);
}

void ProfileSettingsController::pickPicture(QObject *context, const QString &title)
{
    pickPictureTask(context, title);
}

QCoro::Task<void> ProfileSettingsController::signOutTask()
{
    QPointer<ProfileSettingsController> alive(this);
    co_await auth().signOutTask();
    // Emitted even when the stored session could not be wiped, since the user is signed out on
    // screen either way.
    if (alive)
        emit signedOut();
}

void ProfileSettingsController::signOut()
{
    signOutTask();
}

QCoro::Task<bool> PasswordChangeController::submitTask(QString current, QString newPassword, QString confirmation)
{
    // Compared before any request, so a typing slip never reaches the service or changes the
    // session state.
    if (newPassword != confirmation) {
        snackBar().showError(mismatchText);
        co_return false;
    }
    AuthNotifier &notifier = auth();
    if (notifier.state().isSubmitting)
        co_return false;
    QPointer<PasswordChangeController> alive(this);
    // The order turns round here: changePasswordTask wants the new password first.
    const bool changed = co_await notifier.changePasswordTask(newPassword, current);
    // A form that was closed meanwhile gets neither the close request nor the message, yet the
    // caller still learns the result.
    if (changed && alive && shown()) {
        emit closeRequested();
        snackBar().showSuccess(QStringLiteral("تم تغيير كلمة المرور بنجاح"));
    }
    co_return changed;
}

void PasswordChangeController::submit(const QString &current, const QString &newPassword, const QString &confirmation)
{
    submitTask(current, newPassword, confirmation);
}
