// `procedureWorkflowProvider`: the one ProcedureWorkflowNotifier of the
// process. It posts a documented procedure to its clinical record's workflow
// path under a category; the service records it, bills it and credits the
// dentist. Its busy state is shared by every pathway sheet and the cockpit's
// favourite procedures. A successful post reloads the record's chart without
// waiting for it.
//
//   co_await procedureWorkflowProvider().submitWorkflow(payload, 12, "rct");   // C++
//   ProcedureWorkflow.savePathway("rct", 12, 36, values).then(ok => ...)     // QML
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "net/json_read.h"

class AppScope;
class ApiClient;

// "api/dental/workspace/<record>/workflow/<category>/".
QString procedureWorkflowPath(int recordId, const QString &category);

// How one submission ended, with its own failure text (empty on success):
// several may run at once, and each caller reports its own.
struct WorkflowSubmission {
    bool succeeded = false;
    QString errorText;
};

class ProcedureWorkflowNotifier : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProcedureWorkflow)
    QML_SINGLETON
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    // Arabic, as the sheets speak.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
public:
    explicit ProcedureWorkflowNotifier(AppScope &scope);
    static ProcedureWorkflowNotifier *create(QQmlEngine *engine, QJSEngine *js);

    bool isLoading() const { return m_state == State::loading; }
    bool hasError() const { return m_state == State::error; }
    QString errorText() const { return m_errorText; }

    // Loading while any submission runs; when the last one ends, idle after
    // a reply whose `status` is "success", else error with this submission's
    // text (the reply's `message`, "فشل توثيق الإجراء", or the mapped
    // failure). Never raises.
    QCoro::Task<WorkflowSubmission> submitWorkflow(Json payload, int recordId, QString category);

    // The field errors a save of these working values would meet (empty
    // when it can go), by control key.
    Q_INVOKABLE QVariantMap pathwayErrors(const QString &category, int tooth, const QVariantMap &values) const;
    // Builds the sheet's payload and submits it; false without sending when
    // a field is refused.
    Q_INVOKABLE QCoro::QmlTask savePathway(const QString &category, int recordId, int tooth, const QVariantMap &values);

signals:
    void stateChanged();

private:
    enum class State { idle, loading, error };
    void setState(State state, QString errorText = {});

    ApiClient &m_client;
    State m_state = State::idle;
    QString m_errorText;
    // Submissions still waiting for their reply.
    int m_running = 0;
};

ProcedureWorkflowNotifier &procedureWorkflowProvider();

// Starts the load of the record's chart and does not wait for it.
void reloadOdontogram(int recordId);
