/*
 * Turns the registration form into a Registration, refuses it while AuthNotifier is already
 * submitting, and tells the user and the screen only when the account was created and this
 * controller still exists.
 */
#include "registration_controller.h"

#include <QPointer>

#include "core/app_scope.h"
#include "ui/snack_bar.h"

QCoro::Task<bool> RegistrationController::submitTask(Registration registration)
{
    AuthNotifier &auth = AppScope::instance().get<AuthNotifier>();
    if (auth.state().isSubmitting)
        co_return false;
    // The controller may be destroyed during the wait; the pointer then turns null, and the result
    // is returned without touching this object.
    QPointer<RegistrationController> alive(this);
    const bool created = co_await auth.registerTask(std::move(registration));
    if (created && alive) {
        AppScope::instance().get<SnackBar>().showSuccess(QStringLiteral("تم إنشاء الحساب بنجاح!"));
        emit registered();
    }
    co_return created;
}

void RegistrationController::submit(const QVariantMap &form)
{
    // A missing or null key gives no value, so role falls back to DENTIST while specialty stays
    // absent.
    const auto given = [&form](const char *key) -> std::optional<QString> {
        const QVariant value = form.value(QString::fromLatin1(key));
        if (!value.isValid() || value.isNull())
            return std::nullopt;
        return value.toString();
    };
    submitTask({
        .email = given("email"),
        .fullName = given("full_name").value_or(QString()),
        .organizationName = given("organization_name"),
        .password = given("password").value_or(QString()),
        .phone = given("phone").value_or(QString()),
        .role = given("role").value_or(QStringLiteral("DENTIST")),
        .specialty = given("specialty"),
    });
}
