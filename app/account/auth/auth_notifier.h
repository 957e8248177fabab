// Who is signed in: restores the session at start-up (from the service, or
// from storage when it cannot be reached), signs in, registers, changes the
// password, updates the profile and signs out. Failures never leave the
// notifier: they become an Arabic text in the state's error and a false.
//
// A change of user (sign-out, a sign-in, a registration that signs someone
// in) calls AppScope::resetUserData(). Every process-lived provider that holds
// one user's data (patients, charts, plans, appointments, ...) connects to
// AppScope::userDataReset where it is built and forgets that data:
//
//   connect(&scope, &AppScope::userDataReset, this, &PatientsNotifier::forget);
//
// Not reset, by design: the UI language, the captured CSRF token, the
// edition, the offline write queue, and this session state itself.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "account/auth/auth_state.h"

class AppScope;
class ApiClient;

// Text fields of a profile update; a field left none is not sent.
struct ProfileUpdate {
    std::optional<QString> firstName;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    std::optional<QString> bio;
    std::optional<QString> specialization;
    std::optional<QString> clinicName;
};

struct Registration {
    std::optional<QString> email;
    QString fullName;
    std::optional<QString> organizationName;
    QString password;
    QString phone;
    QString role;
    std::optional<QString> specialty;
};

class AuthNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AuthState state READ state NOTIFY stateChanged)

public:
    // Starts loadProfile at once, without waiting for it.
    explicit AuthNotifier(AppScope &scope);
    static AuthNotifier *create(QQmlEngine *qml, QJSEngine *js);

    const AuthState &state() const { return m_state; }

    // C++ callers await these; QML calls the invokables below.
    QCoro::Task<void> loadProfileTask();
    QCoro::Task<bool> signInTask(QString login, QString password);
    QCoro::Task<bool> changePasswordTask(QString newPassword, QString currentPassword);
    QCoro::Task<bool> updateProfileTask(std::optional<QString> picturePath, ProfileUpdate fields);
    QCoro::Task<bool> registerTask(Registration registration);
    // Signs out on screen whatever secure storage does. False when the
    // stored session could not be wiped: the state's error and a red snack
    // bar then say so, and the wipe is left pending (see clearSession).
    QCoro::Task<bool> signOutTask();

    // QML: AuthNotifier.signIn(login, password).then(ok => ...). Optional
    // arguments are null or undefined when not given.
    Q_INVOKABLE QCoro::QmlTask loadProfile();
    Q_INVOKABLE QCoro::QmlTask signIn(const QString &login, const QString &password);
    Q_INVOKABLE QCoro::QmlTask changePassword(const QString &newPassword, const QString &currentPassword);
    // `fields` holds the keys given: first_name, email, phone_number, bio,
    // specialization, clinic_name.
    Q_INVOKABLE QCoro::QmlTask updateProfile(const QVariant &picturePath, const QVariantMap &fields);
    Q_INVOKABLE QCoro::QmlTask registerAccount(const QVariant &email, const QString &fullName,
                                               const QVariant &organizationName, const QString &password,
                                               const QString &phone, const QString &role, const QVariant &specialty);
    // Resolves to signOutTask's result.
    Q_INVOKABLE QCoro::QmlTask signOut();

    // What the user is told when sign-out could not wipe the stored session,
    // in the UI language only: the technical reason goes to the log.
    static QString signOutIncompleteText(bool isArabic);

signals:
    void stateChanged();

private:
    void setState(AuthState next);
    // The state at the start of a submission: busy, no old texts.
    void beginSubmitting();
    // A submission's end: its success text, the new user when there is one
    // (and signed in when `signsIn`); or the mapped failure text.
    bool finishSubmitting(QString success, std::optional<UserProfile> user = std::nullopt, bool signsIn = false);
    bool failSubmitting(std::exception_ptr failure);

    AppScope &m_scope;
    ApiClient &m_api;
    AuthState m_state;
};
