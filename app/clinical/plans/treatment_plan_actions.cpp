/*
 * Sends the writes on treatment plans and reduces each outcome to a bool. Creating and signing
 * collect a failure as an optional text, where none means success, and end in settleWrite, which
 * publishes the shared loading and error state. Toggling a phase leaves that state alone. A
 * successful write invalidates the patient's cached plan list, so the figures on screen come from
 * the service again and not from a local edit.
 */
#include "treatment_plan_actions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "treatment_plan_records.h"

namespace {
// A reply that the shared client passed (2xx) and whose body does not say
// it failed: none; otherwise the failure text.
std::optional<QString> refusalOf(const ApiResponse &reply, const QString &defaultText)
{
    if (!isFailureEnvelope(reply.body))
        return std::nullopt;
    return serverTextOf(reply.body, {"message"}, defaultText);
}
}

std::optional<Json> readTreatmentPlanReply(const Json &body)
{
    if (body.is_object()) {
        // A missing status passes; only one that is present and differs from "success" rejects the
        // body. A bare list has no status to check.
        const std::optional<QString> status = textOf(body, {"status"});
        if (status && *status != u"success")
            return std::nullopt;
    }
    // The parsed plans serve only as a check and are dropped; the raw body is what gets returned,
    // so a user of it reads the plans again.
    if (!readTreatmentPlans(body))
        return std::nullopt;
    return body;
}

TreatmentPlansProvider::TreatmentPlansProvider(AppScope &scope)
    : JsonLoadFamily(scope, treatmentPlanPath, readTreatmentPlanReply, QStringLiteral("تعذر قراءة الخطط العلاجية"))
{
}

TreatmentPlansProvider &treatmentPlansProvider()
{
    return AppScope::instance().get<TreatmentPlansProvider>();
}

TreatmentPlanActionsNotifier::TreatmentPlanActionsNotifier(AppScope &) {}

// Sets both values before the one signal, so a listener never sees a new loading flag beside an
// old error text.
void TreatmentPlanActionsNotifier::setState(bool loading, QString errorText)
{
    m_loading = loading;
    m_errorText = std::move(errorText);
    emit stateChanged();
}

// Without a refusal the error text becomes empty, which clears an earlier failure. Uses members,
// so after an await the caller must first make sure the notifier still exists.
bool TreatmentPlanActionsNotifier::settleWrite(qint64 patientId, const std::optional<QString> &refusal)
{
    setState(false, refusal.value_or(QString()));
    if (refusal)
        return false;
    treatmentPlansProvider().invalidate(patientId);
    return true;
}

// The arguments are taken by value because the coroutine outlives the call expression: references
// could dangle once it suspends.
QCoro::Task<bool> TreatmentPlanActionsNotifier::createPlan(qint64 patientId, QList<PlanPhaseRow> phases, QString tier,
                                                           QString title, double discountPercentage,
                                                           double insuranceCoverage, double total)
{
    const QPointer<TreatmentPlanActionsNotifier> alive(this);
    setState(true, {});
    // Made an array explicitly, so a plan without phases sends an empty list and not null.
    Json phaseList = Json::array();
    for (const PlanPhaseRow &phase : phases)
        phaseList.push_back({{"phase_name", phase.name.toStdString()}, {"estimated_cost", phase.cost}});
    // The total goes out under two of the keys that readTreatmentPlan looks for. The net share is
    // not sent; the reader can work it out from total, discount and insurance.
    Json body = {{"title", title.toStdString()},
                 {"plan_tier", tier.toStdString()},
                 {"total_estimated_cost", total},
                 {"estimated_total_cost", total},
                 {"discount_percentage", discountPercentage},
                 {"insurance_estimated_coverage", insuranceCoverage},
                 {"status", "draft"},
                 {"phases", std::move(phaseList)}};
    std::optional<QString> refusal;
    // A thrown error and a 2xx reply that reports failure both end up in refusal, so one path
    // below handles them.
    try {
        const ApiResponse reply = co_await apiClientProvider().post(treatmentPlanPath(patientId), std::move(body));
        refusal = refusalOf(reply, QStringLiteral("فشل حفظ الخطة العلاجية"));
    } catch (...) {
        refusal = mapErrorToMessage(std::current_exception());
    }
    // With the notifier gone, its state cannot be set and the list is not invalidated, but the
    // caller still learns whether the write went through.
    if (!alive)
        co_return !refusal;
    co_return settleWrite(patientId, refusal);
}

// Reports only through its result: neither isLoading() nor errorText() changes. No member is used
// after the await, hence no QPointer here.
QCoro::Task<bool> TreatmentPlanActionsNotifier::togglePhase(bool completed, qint64 patientId, qint64 phaseId)
{
    Json body = {{"is_completed", completed}};
    try {
        const ApiResponse reply =
            co_await apiClientProvider().post(QStringLiteral("api/dental/treatment-plans/phases/")
                                                  + QString::number(phaseId) + QStringLiteral("/toggle/"),
                                              std::move(body));
        if (isFailureEnvelope(reply.body))
            co_return false;
    } catch (...) {
        co_return false;
    }
    treatmentPlansProvider().invalidate(patientId);
    co_return true;
}

QCoro::Task<bool> TreatmentPlanActionsNotifier::signPlan(qint64 patientId, QString planReference, QByteArray png)
{
    const QPointer<TreatmentPlanActionsNotifier> alive(this);
    setState(true, {});
    std::optional<QString> refusal;
    const std::optional<QString> path = planSignPath(planReference);
    // The form reads its file from disk on every send (a repetition after a
    // token refresh too): the image waits in a private folder until the
    // request is over.
    QTemporaryDir folder;
    // The folder is a local of the coroutine, so it lives across the await and is deleted when the
    // coroutine ends. It is declared before the file, which is therefore destroyed first.
    const QString file = QDir(folder.path()).filePath(signatureFileName(QDateTime::currentMSecsSinceEpoch()));
    QFile image(file);
    // A reference that gives no path is refused before the image is written or a request sent.
    if (!path) {
        refusal = QStringLiteral("فشل اعتماد التوقيع الرقمي");
    } else if (!folder.isValid() || !image.open(QIODevice::WriteOnly) || image.write(png) != png.size()) {
        // The conditions run in order: folder, open, write. A write that stores fewer bytes than
        // the image has counts as a failure, so a cut-off signature is not sent.
        refusal = QStringLiteral("تعذر تجهيز صورة التوقيع للإرسال");
    } else {
        // Flushes buffered bytes to disk. The form gets only the path, so an open file could be
        // read incomplete.
        image.close();
        MultipartForm form;
        form.addFile(QStringLiteral("signature_image"), file);
        try {
            const ApiResponse reply = co_await apiClientProvider().post(*path, std::move(form));
            refusal = refusalOf(reply, QStringLiteral("فشل اعتماد التوقيع الرقمي"));
        } catch (...) {
            refusal = mapErrorToMessage(std::current_exception());
        }
    }
    if (!alive)
        co_return !refusal;
    // Also reached when nothing was sent, so loading ends for those refusals too.
    co_return settleWrite(patientId, refusal);
}

TreatmentPlanActionsNotifier &treatmentPlanActionsProvider()
{
    return AppScope::instance().get<TreatmentPlanActionsNotifier>();
}

QString signatureFileName(qint64 msecsSinceEpoch)
{
    return QStringLiteral("sig_") + QString::number(msecsSinceEpoch) + QStringLiteral(".png");
}
