/*
 * Turns profile replies of varying shape into a UserProfile, writes one back as JSON, and answers
 * questions about the session by role. Reading tolerates gaps: absent values become defaults or
 * stay empty instead of failing. The role questions compare the normalised role, so case and
 * surrounding spaces do not matter there.
 */
#include "auth_state.h"

namespace {
// The first present value among (object, key) pairs, as text.
std::optional<QString> firstText(std::initializer_list<std::pair<const Json *, std::string_view>> candidates)
{
    // Order is priority: the first candidate that yields a text wins, even if a later one holds
    // something different.
    for (const auto &[object, key] : candidates)
        if (auto text = textOf(*object, {key}))
            return text;
    return std::nullopt;
}

Json optionalJson(const std::optional<QString> &value)
{
    // An absent value is written as JSON null, so the key is there either way.
    return value ? Json(value->toStdString()) : Json(nullptr);
}
}

UserProfile UserProfile::fromJson(const Json &object)
{
    const Json *nested = firstPresent(object, {"user"});
    const Json &top = object;
    // Without a nested `user` both names refer to the same object, so the lookups below need no
    // special case.
    const Json &inner = nested && nested->is_object() ? *nested : object;

    UserProfile profile;
    profile.id = firstText({{&top, "id"}, {&inner, "id"}}).value_or(QStringLiteral("0"));
    // The joined name uses the top level only. Trimming drops the spare space: "Sara" without a
    // last name gives "Sara", and neither name gives an empty text.
    profile.fullName =
        firstText({{&top, "full_name"}, {&inner, "full_name"}})
            .value_or(
                (textOf(top, {"first_name"}, QString()) + u' ' + textOf(top, {"last_name"}, QString())).trimmed());
    profile.username = firstText({{&top, "username"}, {&inner, "username"}}).value_or(QString());
    // Both spellings are tried at the top level before the nested user.
    profile.phone = firstText({{&top, "phone_number"}, {&top, "phone"}, {&inner, "phone_number"}, {&inner, "phone"}})
                        .value_or(QString());
    profile.email = firstText({{&top, "email"}, {&inner, "email"}}).value_or(QString());
    profile.role = firstText({{&top, "role"}, {&inner, "role"}}).value_or(QStringLiteral("DENTIST")).toUpper();
    // Here the key outranks the level: a nested `profile_picture` wins over a top-level `avatar`.
    profile.profilePicture =
        firstText({{&top, "profile_picture"}, {&inner, "profile_picture"}, {&top, "avatar"}, {&inner, "avatar"}});
    // An empty address counts as no picture.
    if (profile.profilePicture && profile.profilePicture->isEmpty())
        profile.profilePicture.reset();
    profile.clinicId = textOf(top, {"clinic_id", "clinic"});
    profile.clinicName = textOf(top, {"clinic_name", "organization_name"});
    profile.specialization = textOf(top, {"specialization", "specialty"});
    profile.partnerId = textOf(top, {"partner_id", "partner_organization"});
    profile.partnerName = textOf(top, {"partner_name"});
    profile.bio = firstText({{&top, "bio"}, {&inner, "bio"}});
    return profile;
}

Json UserProfile::toJson() const
{
    Json written = Json::object();
    written["id"] = id.toStdString();
    written["full_name"] = fullName.toStdString();
    written["username"] = username.toStdString();
    written["phone"] = phone.toStdString();
    written["email"] = email.toStdString();
    written["role"] = role.toStdString();
    written["profile_picture"] = optionalJson(profilePicture);
    written["clinic_id"] = optionalJson(clinicId);
    written["clinic_name"] = optionalJson(clinicName);
    written["specialization"] = optionalJson(specialization);
    written["partner_id"] = optionalJson(partnerId);
    written["partner_name"] = optionalJson(partnerName);
    written["bio"] = optionalJson(bio);
    return written;
}

QString normalizeRole(const std::optional<QString> &role)
{
    // " surgeon " becomes "SURGEON", and a role of spaces only becomes DENTIST.
    const QString normalized = role.value_or(QString()).trimmed().toUpper();
    return normalized.isEmpty() ? QStringLiteral("DENTIST") : normalized;
}

QString AuthState::startLocation() const
{
    if (!isAuthenticated)
        return QStringLiteral("/login");
    const QString who = role();
    if (who == u"RECEPTIONIST" || who == u"CASHIER")
        return QStringLiteral("/reception/queue");
    if (who == u"DENTAL_LAB" || who == u"LABORATORY")
        return QStringLiteral("/lab-orders");
    if (who == u"PATIENT")
        return QStringLiteral("/dossier");
    return QStringLiteral("/home");
}

bool AuthState::isDentist() const
{
    const QString who = role();
    return who == u"DENTIST" || who == u"SURGEON" || who == u"DOCTOR";
}
