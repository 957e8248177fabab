// The dental lab's data and writes: each patient's work orders, loaded when
// first watched and kept for the process until invalidated; the partner
// laboratories with their price lists, loaded once and loaded again only
// after a failed load when the dispatch dialog opens; and the three writes
// (dispatch a work order, record a receipt audit, mark an order cemented)
// on the back office's action frame, each reloading only its patient's
// orders on success. A change of user forgets every list.
//
//   JsonLoad *orders = patientLabOrdersProvider().ordersOf(patientId);  // value(): the reply body
//   bool sent = co_await labActionsProvider().dispatchWorkOrder(order);
#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include "data/back_office_action.h"
#include "data/json_load.h"
#include "lab_records.h"

class AppScope;

class PatientLabOrdersProvider : public JsonLoadFamily
{
    Q_OBJECT
public:
    explicit PatientLabOrdersProvider(AppScope &scope);
    // The orders of that patient, loading on first use.
    JsonLoad *ordersOf(qint64 patientId) { return of(patientId); }
};
PatientLabOrdersProvider &patientLabOrdersProvider();
// The orders of a list that counted (empty otherwise).
QList<LabOrder> labOrdersOf(const JsonLoad &list);

class LabPartnersProvider : public JsonLoad
{
    Q_OBJECT
public:
    explicit LabPartnersProvider(AppScope &scope);
    // The dispatch dialog opens: the first use loads the list, a failed
    // load is tried again, a loaded list stays.
    void watchForDispatch();
    QList<LabPartner> partners() const;
};
LabPartnersProvider &labPartnersProvider();

class LabActionsNotifier : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LabActions)
    QML_SINGLETON
    // Done, loading or error (Arabic text); the cards disable their buttons
    // while it is loading, and no message is shown for a failure.
    Q_PROPERTY(BackOfficeActionState *state READ state CONSTANT)
public:
    explicit LabActionsNotifier(AppScope &scope);
    static LabActionsNotifier *create(QQmlEngine *engine, QJSEngine *js);

    BackOfficeActionState *state() { return &m_state; }

    // Any 2xx reply counts unless its body says the call failed.
    QCoro::Task<bool> dispatchWorkOrder(LabWorkOrder order);
    QCoro::Task<bool> recordQualityAudit(LabQualityAuditInput audit);
    QCoro::Task<bool> markOrderCemented(qint64 orderId, qint64 patientId);

private:
    BackOfficeActionState m_state;
};
LabActionsNotifier &labActionsProvider();
