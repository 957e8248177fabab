/*
 * Posts a documented procedure to its record's workflow path and turns the outcome into state that
 * QML can bind to. savePathway builds a sheet's payload and hands it to submitWorkflow, which
 * counts the submissions still running. The shared state follows that count, while each caller
 * gets its own result back. A success also reloads the record's chart.
 */
#include "procedure_workflow_notifier.h"

#include <stdexcept>

#include "clinical/chart/odontogram_provider.h"
#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "pathway_sheets.h"

QString procedureWorkflowPath(int recordId, const QString &category)
{
    return QStringLiteral("api/dental/workspace/") + QString::number(recordId) + QStringLiteral("/workflow/") + category
        + QLatin1Char('/');
}

void reloadOdontogram(int recordId)
{
    odontogramProvider().forRecord(recordId)->loadOdontogram();
}

ProcedureWorkflowNotifier::ProcedureWorkflowNotifier(AppScope &) : m_client(apiClientProvider()) {}

ProcedureWorkflowNotifier *ProcedureWorkflowNotifier::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ProcedureWorkflowNotifier>(engine, js);
}

void ProcedureWorkflowNotifier::setState(State state, QString errorText)
{
    m_state = state;
    m_errorText = std::move(errorText);
    emit stateChanged();
}

QCoro::Task<WorkflowSubmission> ProcedureWorkflowNotifier::submitWorkflow(Json payload, int recordId, QString category)
{
    // Submissions may overlap: with two running, the first to end brings the count from 2 to 1 and
    // the state stays loading; the second brings it to 0 and decides between idle and error.
    ++m_running;
    setState(State::loading);
    bool succeeded = false;
    QString failure;
    try {
        const ApiResponse reply = co_await m_client.post(procedureWorkflowPath(recordId, category), std::move(payload));
        // A reply that is not a success is thrown, so it takes the same way through the catch as a
        // failed post.
        if (!isSuccessEnvelope(reply.body))
            throw std::runtime_error(
                serverTextOf(reply.body, {"message"}, QStringLiteral("فشل توثيق الإجراء")).toStdString());
        succeeded = true;
    } catch (...) {
        failure = mapErrorToMessage(std::current_exception(), true);
    }
    --m_running;
    setState(m_running > 0 ? State::loading : succeeded ? State::idle : State::error, failure);
    if (succeeded)
        reloadOdontogram(recordId);
    co_return WorkflowSubmission{succeeded, failure};
}

QVariantMap ProcedureWorkflowNotifier::pathwayErrors(const QString &category, int tooth,
                                                     const QVariantMap &values) const
{
    const PathwaySheetDefinition *sheet = pathwaySheet(category);
    return sheet ? buildPathwayPayload(*sheet, tooth, values).fieldErrors : QVariantMap();
}

QCoro::QmlTask ProcedureWorkflowNotifier::savePathway(const QString &category, int recordId, int tooth,
                                                      const QVariantMap &values)
{
    // A coroutine lambda without captures: its arguments are copied into the coroutine frame, so
    // category and values outlive the caller's references across the co_await. Captures would be
    // gone with the lambda object once this call returns.
    return [](ProcedureWorkflowNotifier *self, QString category, int recordId, int tooth,
              QVariantMap values) -> QCoro::Task<bool> {
        const PathwaySheetDefinition *sheet = pathwaySheet(category);
        if (!sheet)
            co_return false;
        PathwayPayload payload = buildPathwayPayload(*sheet, tooth, values);
        if (!payload.ok())
            co_return false;
        const WorkflowSubmission done = co_await self->submitWorkflow(std::move(payload.body), recordId, category);
        co_return done.succeeded;
    }(this, category, recordId, tooth, values);
}

ProcedureWorkflowNotifier &procedureWorkflowProvider()
{
    return AppScope::instance().get<ProcedureWorkflowNotifier>();
}
