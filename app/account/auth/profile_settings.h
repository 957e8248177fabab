// The profile screen's actions: saving the six fields, replacing the
// picture, and the change-password dialog. Each controller belongs to its
// screen or dialog and reports nothing once that is gone.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "account/auth/auth_notifier.h"
#include "data/dialog_controller.h"

// The six texts of the profile form as typed.
struct ProfileTexts {
    QString fullName;
    QString email;
    QString phone;
    QString clinicName;
    QString specialization;
    QString bio;
};

// Every field trimmed, empty ones included. Of a profile that came from the
// offline fallback, a field still holding the fallback's value (its
// placeholder name, phone and e-mail, its empty clinic, specialization and
// biography) is left out, so the placeholders never reach the service.
ProfileUpdate profileFieldsToSend(const AuthState &session, const ProfileTexts &texts);

// A picture address as the avatar loads it (serviceAddress): https, or http
// on the service's own origin, unchanged; anything else percent-encoded as a
// path under the base URL; empty when there is nothing safe to load.
QUrl profilePictureUrl(const QString &address, const QString &baseUrl);

class ProfileSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pickedPicture READ pickedPicture NOTIFY pickedPictureChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY uploadingChanged)
public:
    using QObject::QObject;

    QString pickedPicture() const { return m_pickedPicture; }
    bool uploading() const { return m_uploading; }

    // The avatar's image: the picked picture, else the user's address, else
    // an empty URL (the person icon).
    Q_INVOKABLE QUrl avatarSource(const QString &userPicture) const;

    QCoro::Task<bool> saveTask(ProfileTexts texts);
    // `texts`: full_name, email, phone, clinic_name, specialization, bio.
    Q_INVOKABLE void save(const QVariantMap &texts);

    // Picks a picture and uploads it alone. `context` is the screen.
    QCoro::Task<void> pickPictureTask(QObject *context, QString title);
    Q_INVOKABLE void pickPicture(QObject *context, const QString &title);

    // Signs out; `signedOut` then takes the screen to the sign-in screen.
    QCoro::Task<void> signOutTask();
    Q_INVOKABLE void signOut();

signals:
    void pickedPictureChanged();
    void uploadingChanged();
    void signedOut();

private:
    void setUploading(bool uploading);

    QString m_pickedPicture;
    bool m_uploading = false;
};

// The change-password dialog: the new password and its confirmation compared
// exactly; empty passwords are sent.
class PasswordChangeController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
public:
    using DialogController::DialogController;

    QCoro::Task<bool> submitTask(QString current, QString newPassword, QString confirmation);
    Q_INVOKABLE void submit(const QString &current, const QString &newPassword, const QString &confirmation);
};
