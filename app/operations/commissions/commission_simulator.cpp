/*
 * Runs the simulator's preview: `runSplitPreview` admits one readable form at a time, and
 * `preview` posts it, then stores the service's split or the local one before it ends the busy
 * state.
 */
#include "commission_simulator.h"

#include <QPointer>

#include "commission_forms.h"
#include "net/api_client.h"
#include "net/reply_envelope.h"

QVariantMap CommissionSimulator::fieldErrors(const QVariantMap &fields, bool isArabic) const
{
    return readSplitPreviewForm(fields, isArabic).errors;
}

void CommissionSimulator::runSplitPreview(const QVariantMap &fields)
{
    if (m_busy || !readSplitPreviewForm(fields, true).input)
        return;
    [[maybe_unused]] auto running = preview(fields);
}

QCoro::Task<void> CommissionSimulator::preview(QVariantMap fields)
{
    // Dereferenced unchecked: the caller must have read the same fields successfully.
    const SplitPreviewInput input = *readSplitPreviewForm(fields, true).input;
    m_busy = true;
    emit changed();
    const QPointer<CommissionSimulator> alive(this);
    std::optional<CommissionSplitResult> answered;
    bool failed = false;
    try {
        RequestBody body = splitPreviewBody(input);
        const ApiResponse reply = co_await apiClientProvider().post(
            QStringLiteral("dental_financial/commissions/ajax/preview-split/"), std::move(body));
        if (isSuccessEnvelope(reply.body)) {
            const Json *data = firstPresent(reply.body, {"data"});
            if (data && data->is_object())
                answered = CommissionSplitResult::fromJson(*data);
            else
                failed = true;
        }
    } catch (...) {
        failed = true;
    }
    // The dialog may have gone during the request, so members are touched only after this check.
    if (!alive)
        co_return;
    // A reply that is not a success sets neither flag, so the earlier result stays.
    if (answered)
        m_result = answered;
    else if (failed)
        m_result = computeLocalSplit(input.grossTariff, input.discountAmount, input.labCost,
                                     input.doctorPercent.value_or(40), input.policy);
    m_busy = false;
    emit changed();
}
