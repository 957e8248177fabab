// The signed-in user (UserProfile, read leniently from a profile reply) and
// the session state of AuthNotifier (AuthState, replaced whole on a change).
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "net/json_read.h"

// The values of the profile built from storage when the service cannot be
// reached; the profile screen does not send a field still holding one.
namespace offlineprofile {
inline const QString fullName = QStringLiteral("طبيب الأسنان");
inline const QString username = QStringLiteral("dentist");
inline const QString phone = QStringLiteral("+967700000000");
inline const QString email = QStringLiteral("dentist@orvane.local");
}

struct UserProfile {
    Q_GADGET
    QML_VALUE_TYPE(userProfile)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString fullName MEMBER fullName)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString role MEMBER role)
    // The optional fields read as the empty text when absent.
    Q_PROPERTY(QString profilePicture READ profilePictureText)
    Q_PROPERTY(QString clinicId READ clinicIdText)
    Q_PROPERTY(QString clinicName READ clinicNameText)
    Q_PROPERTY(QString specialization READ specializationText)
    Q_PROPERTY(QString partnerId READ partnerIdText)
    Q_PROPERTY(QString partnerName READ partnerNameText)
    Q_PROPERTY(QString bio READ bioText)

public:
    QString id = QStringLiteral("0");
    QString fullName;
    QString username;
    QString phone;
    QString email;
    QString role = QStringLiteral("DENTIST");
    std::optional<QString> profilePicture;
    std::optional<QString> clinicId;
    std::optional<QString> clinicName;
    std::optional<QString> specialization;
    std::optional<QString> partnerId;
    std::optional<QString> partnerName;
    std::optional<QString> bio;

    // Tries the top level first, then a nested `user` object.
    static UserProfile fromJson(const Json &object);
    Json toJson() const;

    QString profilePictureText() const { return profilePicture.value_or(QString()); }
    QString clinicIdText() const { return clinicId.value_or(QString()); }
    QString clinicNameText() const { return clinicName.value_or(QString()); }
    QString specializationText() const { return specialization.value_or(QString()); }
    QString partnerIdText() const { return partnerId.value_or(QString()); }
    QString partnerNameText() const { return partnerName.value_or(QString()); }
    QString bioText() const { return bio.value_or(QString()); }

    bool operator==(const UserProfile &) const = default;
};

// A role as screens compare it: trimmed, upper case, DENTIST when missing.
QString normalizeRole(const std::optional<QString> &role);

struct AuthState {
    Q_GADGET
    QML_VALUE_TYPE(authState)
    Q_PROPERTY(bool isLoading MEMBER isLoading)
    Q_PROPERTY(bool isSubmitting MEMBER isSubmitting)
    Q_PROPERTY(bool isAuthenticated MEMBER isAuthenticated)
    Q_PROPERTY(bool hasUser READ hasUser)
    Q_PROPERTY(UserProfile user READ userOrEmpty)
    Q_PROPERTY(bool isOfflineProfile MEMBER isOfflineProfile)
    Q_PROPERTY(QString error READ errorText)
    Q_PROPERTY(QString successMessage READ successText)
    Q_PROPERTY(QString startLocation READ startLocation)
    Q_PROPERTY(bool isDentist READ isDentist)

public:
    bool isLoading = false;
    bool isSubmitting = false;
    bool isAuthenticated = false;
    // Once set, only a fresh initial state takes the user away (sign-out).
    std::optional<UserProfile> user;
    // The user was built from storage because the service could not be reached.
    bool isOfflineProfile = false;
    std::optional<QString> error;
    std::optional<QString> successMessage;

    bool hasUser() const { return user.has_value(); }
    UserProfile userOrEmpty() const { return user.value_or(UserProfile()); }
    QString errorText() const { return error.value_or(QString()); }
    QString successText() const { return successMessage.value_or(QString()); }

    // The role as screens compare it; DENTIST without a user.
    QString role() const { return normalizeRole(user ? std::optional(user->role) : std::nullopt); }
    // Where the splash and a sign-in send the user: /login signed out; the
    // front desk for RECEPTIONIST and CASHIER, the lab pipeline for
    // DENTAL_LAB and LABORATORY, the dossier for PATIENT, the clinical home
    // for every other role. The route table lands a role that may not open
    // it (its navigation lacks the entry) on its first entry instead.
    QString startLocation() const;
    // DENTIST, SURGEON or DOCTOR: the roles the home greets with the title.
    bool isDentist() const;

    bool operator==(const AuthState &) const = default;
};
