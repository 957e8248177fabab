/*
 * Loads an implant's stability readings, exposes the newest to a dialog and records a typed value
 * as a new one. One parser serves both the field's error and the submission, so the two agree on
 * what may be sent. A submission marks the dialog busy, posts through the shared notifier and,
 * once recorded, asks the dialog to close while the watched readings load again. The controller
 * may be destroyed during the post, and the steps after it are ordered for that.
 */
#include "implant_stability.h"

#include <QPointer>
#include <cmath>
#include <limits>

#include "data/typed_number.h"
#include "ui/snack_bar.h"

namespace {
// Its own type, so that no other family keyed by an integer shares its map.
class StabilityReadingsFamily : public LeasedFamily<int, JsonLoad>
{
};

ImplantStabilityNotifier &implantStabilityUpdateProvider()
{
    return AppScope::instance().get<ImplantStabilityNotifier>();
}
}

QString implantStabilityPath(int implantId)
{
    return QStringLiteral("api/dental/implant/") + QString::number(implantId) + QStringLiteral("/rfa-warranty/");
}

ImplantStabilityReading readStabilityReading(const Json &object)
{
    ImplantStabilityReading reading;
    reading.measurementStage = textOf(object, {"measurement_stage"}, reading.measurementStage);
    reading.isqValue = wholeNumberOf(object, "isq_value", reading.isqValue);
    // No fallback here: a reading without a certificate must stay distinguishable, as latest()
    // leaves the key out for it.
    reading.warrantyCertificateId = textOf(object, {"warranty_certificate_id"});
    return reading;
}

std::optional<QList<ImplantStabilityReading>> readStabilityReadings(const Json &body)
{
    return readSuccessList(body, &readStabilityReading);
}

std::optional<int> typedStabilityReading(const QString &text)
{
    const std::optional<double> number = parseTypedNumber(text);
    // 75 passes and 75.5 does not. The size check has to precede the cast, because converting a
    // double that int cannot hold is undefined; it also stops infinity, which trunc leaves equal
    // to itself. NaN differs from itself, so the first comparison refuses it. Negative whole
    // numbers pass.
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

std::shared_ptr<JsonLoad> implantStabilityReadingsProvider(int implantId)
{
    return watchedRecords<StabilityReadingsFamily>(
        implantId, implantStabilityPath(implantId),
        [](const Json &body) { return readStabilityReadings(body) ? std::optional<Json>(body) : std::nullopt; },
        QStringLiteral("تعذر جلب قراءات ثبات الزرعة"));
}

void invalidateStabilityReadings(int implantId)
{
    reloadWatchedRecords<StabilityReadingsFamily>(implantId);
}

QCoro::Task<bool> ImplantStabilityNotifier::recordStabilityReading(int implantId, int isqValue)
{
    Json body = Json::object();
    body["isq_value"] = isqValue;
    body["stage"] = "Week 4 Loading Phase";
    const bool recorded =
        co_await post(implantStabilityPath(implantId), std::move(body), QStringLiteral("فشل تسجيل القراءة"));
    if (recorded)
        invalidateStabilityReadings(implantId);
    co_return recorded;
}

void ImplantStabilityController::componentComplete()
{
    m_complete = true;
    watch();
}

void ImplantStabilityController::setImplantId(int id)
{
    if (id == m_implantId)
        return;
    m_implantId = id;
    watch();
}

bool ImplantStabilityController::isLoading() const
{
    return !m_readings || m_readings->isLoading();
}

bool ImplantStabilityController::failed() const
{
    return m_readings && m_readings->failed();
}

QString ImplantStabilityController::errorText() const
{
    return m_readings ? m_readings->errorText() : QString();
}

QVariantMap ImplantStabilityController::latest() const
{
    // The map is built anew on each read with no copy kept, so it is empty whenever the load is
    // not in its loaded state.
    if (!m_readings || !m_readings->loaded())
        return {};
    const auto readings = readStabilityReadings(m_readings->value());
    if (!readings || readings->isEmpty())
        return {};
    const ImplantStabilityReading &newest = readings->first();
    QVariantMap shown{{QStringLiteral("isqValue"), newest.isqValue},
                      {QStringLiteral("measurementStage"), newest.measurementStage}};
    if (newest.warrantyCertificateId)
        shown.insert(QStringLiteral("warrantyCertificateId"), *newest.warrantyCertificateId);
    return shown;
}

QString ImplantStabilityController::fieldError(const QString &text) const
{
    // Blank text is reported as missing rather than as a wrong number, so it is tested before the
    // parser.
    if (text.trimmed().isEmpty())
        return QStringLiteral("مطلوب");
    return typedStabilityReading(text) ? QString() : QStringLiteral("أدخل رقماً صحيحاً");
}

QCoro::Task<bool> ImplantStabilityController::submitStabilityReading(QString text)
{
    const std::optional<int> isq = typedStabilityReading(text);
    // A second submission during the post ends here, before anything is sent.
    if (!isq || busy())
        co_return false;
    setBusy(true);
    const QPointer<ImplantStabilityController> alive(this);
    ImplantStabilityNotifier &update = implantStabilityUpdateProvider();
    const bool recorded = co_await update.recordStabilityReading(m_implantId, *isq);
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    // Comes before the `alive` test and uses no member, so a failure is reported even when the
    // dialog is gone.
    if (!recorded)
        snackBar.showError(update.errorText());
    if (!alive)
        co_return recorded;
    setBusy(false);
    if (recorded && shown()) {
        // A handler of this signal may destroy the controller, so no member is read after it. A
        // dialog already hidden gets neither the signal nor the message.
        emit closeRequested();
        snackBar.showSuccess(QStringLiteral("تم اعتماد الاستقرار العظمي وإصدار شهادة ضمان 10 سنوات"));
    }
    co_return recorded;
}

QCoro::QmlTask ImplantStabilityController::submit(const QString &text)
{
    return submitStabilityReading(text);
}

void ImplantStabilityController::retry()
{
    if (m_readings)
        m_readings->start();
}

void ImplantStabilityController::watch()
{
    if (!m_complete)
        return;
    disconnect(m_watch);
    m_readings = implantStabilityReadingsProvider(m_implantId);
    m_watch = connect(m_readings.get(), &JsonLoad::changed, this, &ImplantStabilityController::readingsChanged);
    // Emitted by hand, because a shared load that has already finished announces nothing new and
    // QML must drop the former implant's values.
    emit readingsChanged();
}
