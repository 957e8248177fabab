/*
 * Opens the reception overlays by QML file name and completes when they close. The free functions
 * pack their arguments into a property map and go through openOverlay. The methods called from QML
 * convert loosely typed values first and then call the free function of the same name; the leading
 * `::` is needed there, because the method's own name would otherwise be found first. An
 * appointment id that cannot be converted ends in a task that is already finished.
 */
#include "reception_launchers.h"

#include <limits>

#include "core/app_scope.h"
#include "data/patient_links.h"
#include "front_desk_notifier.h"
#include "ui/overlays.h"

namespace {
QCoro::Task<QVariant> openOverlay(QString file, QVariantMap properties, Overlays::Kind kind, bool barrierDismissible)
{
    return AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/reception/") + file,
                                                     std::move(properties), kind, barrierDismissible);
}

// Gives callers that must return a task one that completes at once, so awaiting it from QML does
// not hang.
QCoro::Task<void> nothingOpened()
{
    co_return;
}
}

// Going through text lets numbers and typed digits pass alike: 31 and " 31 " both give 31, while
// "31.5", an empty text and 3000000000 give nothing. The value is parsed as 64 bits so that one
// too large for int is refused by the range check instead of being cut down.
std::optional<int> wholeId(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok, 10);
    if (!ok || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(id);
}

QCoro::Task<void> showQuickAddPatientDialog(std::function<void()> onCreated)
{
    const QVariant created =
        co_await openOverlay(QStringLiteral("QuickAddPatientDialog.qml"), {}, Overlays::Kind::Dialog, false);
    // A dialog closed without a value converts to false, so cancelling does not run the callback.
    // The callback was taken by value and lives in the coroutine while the dialog is open.
    if (created.toBool() && onCreated)
        onCreated();
}

QCoro::Task<void> showTriageVitalsSheet(int appointmentId, QString patientName)
{
    QVariantMap properties{{QStringLiteral("appointmentId"), appointmentId},
                           {QStringLiteral("patientName"), patientName}};
    co_await openOverlay(QStringLiteral("TriageVitalsSheet.qml"), std::move(properties), Overlays::Kind::Sheet, true);
}

bool offersQuickEdit()
{
    const auto desk = AppScope::instance().leasedIfAlive<FrontDeskNotifier>();
    // Without a live front desk there are no hub rows to protect, so the answer is yes.
    return !desk || !desk->state().queueFromHub;
}

QCoro::Task<void> showPatientQuickEditSheet(QVariantMap initialValues, QString patientId)
{
    // Asked again at opening time, so a menu drawn before the rows' source changed still opens
    // nothing.
    if (!offersQuickEdit() || patientId.trimmed().isEmpty())
        co_return;
    QVariantMap properties{{QStringLiteral("initialValues"), initialValues}, {QStringLiteral("patientId"), patientId}};
    co_await openOverlay(QStringLiteral("PatientQuickEditSheet.qml"), std::move(properties), Overlays::Kind::Sheet,
                         true);
}

QCoro::Task<void> showInsuranceCheckDialog(QString patientId)
{
    QVariantMap properties{{QStringLiteral("patientId"), patientId}};
    co_await openOverlay(QStringLiteral("InsuranceCheckDialog.qml"), std::move(properties), Overlays::Kind::Dialog,
                         true);
}

QCoro::Task<void> showAppointmentFollowUpSheet(QString date, int appointmentId, QString time, QString doctorName,
                                               QString patientName)
{
    QVariantMap properties{{QStringLiteral("date"), date},
                           {QStringLiteral("appointmentId"), appointmentId},
                           {QStringLiteral("time"), time},
                           {QStringLiteral("doctorName"), doctorName},
                           {QStringLiteral("patientName"), patientName}};
    co_await openOverlay(QStringLiteral("AppointmentFollowUpSheet.qml"), std::move(properties), Overlays::Kind::Sheet,
                         true);
}

ReceptionLaunchers *ReceptionLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ReceptionLaunchers>(engine, js);
}

QCoro::QmlTask ReceptionLaunchers::showQuickAddPatientDialog(const QJSValue &onCreated)
{
    std::function<void()> callback;
    // The JS function is copied into the callback, because the reference passed in need not last
    // until the dialog closes. A value that is not callable leaves the callback empty, and it is
    // then skipped.
    if (onCreated.isCallable())
        callback = [onCreated]() mutable { onCreated.call(); };
    return ::showQuickAddPatientDialog(std::move(callback));
}

QCoro::QmlTask ReceptionLaunchers::showTriageVitalsSheet(const QVariant &appointmentId, const QString &patientName)
{
    const std::optional<int> id = wholeId(appointmentId);
    if (!id)
        return nothingOpened();
    return ::showTriageVitalsSheet(*id, patientName);
}

QCoro::QmlTask ReceptionLaunchers::showPatientQuickEditSheet(const QVariantMap &initialValues, const QString &patientId)
{
    return ::showPatientQuickEditSheet(initialValues, patientId);
}

QCoro::QmlTask ReceptionLaunchers::showInsuranceCheckDialog(const QString &patientId)
{
    return ::showInsuranceCheckDialog(patientId);
}

QCoro::QmlTask ReceptionLaunchers::showAppointmentFollowUpSheet(const QString &date, const QVariant &appointmentId,
                                                                const QString &time, const QString &doctorName,
                                                                const QString &patientName)
{
    const std::optional<int> id = wholeId(appointmentId);
    if (!id)
        return nothingOpened();
    return ::showAppointmentFollowUpSheet(date, *id, time, doctorName, patientName);
}

void ReceptionLaunchers::callPatientPhone(const QString &phone) const
{
    ::callPatientPhone(phone);
}
