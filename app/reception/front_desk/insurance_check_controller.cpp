/*
 * Runs one cover request for the dialog and publishes its outcome in a single resultChanged.
 * verifyInsurance lets only the first call through to verifyTask, which reads patientId at once,
 * so the id must be set before.
 */
#include "insurance_check_controller.h"

#include <QPointer>

#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "net/url_paths.h"

namespace {
QVariantMap coverageTexts(const Json &data)
{
    QVariantMap texts;
    // All four keys are inserted whatever the reply holds, so hasCover is true even for an empty
    // `data` object.
    for (const char *key : {"company_name", "policy_number", "coverage_percentage", "expiry_date"})
        texts.insert(QString::fromLatin1(key), textOf(data, {key}, QStringLiteral("—")));
    return texts;
}
}

QCoro::Task<void> InsuranceCheckController::verifyTask()
{
    QPointer<InsuranceCheckController> alive(this);
    QVariantMap coverage;
    // Stands unless a cover clears it or a failure replaces it.
    QString error = noCoverText();
    const std::optional<QString> segment = encodePathSegment(m_patientId.trimmed());
    if (!segment) {
        m_isLoading = false;
        m_errorText = error;
        emit resultChanged();
        co_return;
    }
    try {
        const ApiResponse reply =
            co_await apiClientProvider().get(QStringLiteral("api/reception/insurance/verify/") + *segment + u'/');
        const Json *data = firstPresent(reply.body, {"data"});
        if (isSuccessEnvelope(reply.body) && data && data->is_object()) {
            coverage = coverageTexts(*data);
            error.clear();
        }
    } catch (...) {
        error = mapErrorToMessage(std::current_exception());
    }
    // The controller may be gone after the wait; alive is tested first because shown() is a member
    // call.
    if (!alive || !shown())
        co_return;
    m_isLoading = false;
    m_coverage = coverage;
    m_errorText = error;
    emit resultChanged();
}

void InsuranceCheckController::verifyInsurance()
{
    if (m_started)
        return;
    m_started = true;
    verifyTask();
}
