/*
 * Binds the lab's service paths to the shared load and action classes. A loaded reply is kept as
 * raw JSON once it has proved readable, and labOrdersOf() and partners() parse it again when
 * asked. The writes share one action state and differ in path, body and failure text; on success
 * they invalidate the orders of the one patient concerned, which brings the new status to the
 * cards.
 */
#include "lab_providers.h"

#include "core/app_scope.h"

namespace {
const QString loadFailure = QStringLiteral("خطأ أثناء تحميل الطلبات");

// Order 5 with "status" gives "api/dental/lab-orders/5/status/", closing slash included.
QString labOrderPath(qint64 orderId, const char *action)
{
    return QStringLiteral("api/dental/lab-orders/") + QString::number(orderId) + u'/' + QString::fromLatin1(action)
        + u'/';
}

// Parsing serves here as a test: the records are thrown away and the body itself is kept, so a
// stored value is one that readLabOrders() has accepted.
std::optional<Json> readOrdersReply(const Json &body)
{
    return readLabOrders(body) ? std::optional<Json>(body) : std::nullopt;
}

std::optional<Json> readPartnersReply(const Json &body)
{
    return readLabPartners(body) ? std::optional<Json>(body) : std::nullopt;
}

// The id is captured by value because the function runs after the request, when the caller's
// variables may be gone.
std::function<void()> reloadOrdersOf(qint64 patientId)
{
    return [patientId] { patientLabOrdersProvider().invalidate(patientId); };
}
}

PatientLabOrdersProvider::PatientLabOrdersProvider(AppScope &scope)
    : JsonLoadFamily(
        scope,
        [](qint64 patientId) {
            return QStringLiteral("api/dental/patient/") + QString::number(patientId) + QStringLiteral("/lab-orders/");
        },
        readOrdersReply, loadFailure)
{
}

PatientLabOrdersProvider &patientLabOrdersProvider()
{
    return AppScope::instance().get<PatientLabOrdersProvider>();
}

QList<LabOrder> labOrdersOf(const JsonLoad &list)
{
    return readLabOrders(list.value()).value_or(QList<LabOrder>());
}

LabPartnersProvider::LabPartnersProvider(AppScope &scope)
    : JsonLoad(QStringLiteral("api/dental/lab/partners/"), readPartnersReply,
               QStringLiteral("تعذر تحميل شركاء المعامل"))
{
    // The partner list is a single load outside the per-patient family, so it has to be tied to
    // the change of user here.
    connect(&scope, &AppScope::userDataReset, this, &JsonLoad::drop);
}

void LabPartnersProvider::watchForDispatch()
{
    // A failed load is started again outright; in other states ensureLoaded() decides, so a list
    // already there is kept.
    if (failed())
        start();
    else
        ensureLoaded();
}

QList<LabPartner> LabPartnersProvider::partners() const
{
    // Empty while loading and after a failure as well, so an empty result alone does not mean that
    // there are no partners.
    if (!loaded())
        return {};
    return readLabPartners(value()).value_or(QList<LabPartner>());
}

LabPartnersProvider &labPartnersProvider()
{
    return AppScope::instance().get<LabPartnersProvider>();
}

LabActionsNotifier::LabActionsNotifier(AppScope &) {}

LabActionsNotifier *LabActionsNotifier::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<LabActionsNotifier>(engine, js);
}

// The order is taken by value: the coroutine outlives the call, and a reference could dangle after
// the first suspension.
QCoro::Task<bool> LabActionsNotifier::dispatchWorkOrder(LabWorkOrder order)
{
    BackOfficeAction action{
        .path = QStringLiteral("api/dental/lab/work-orders/dispatch/") + QString::number(order.patientId) + u'/',
        .body = std::nullopt,
        .failureText = QStringLiteral("فشل إرسال طلب المعمل"),
        .invalidate = reloadOrdersOf(order.patientId),
        .accepts = acceptsAnyNotFailed,
        .form = labWorkOrderForm(order),
    };
    co_return co_await m_state.run(std::move(action));
}

QCoro::Task<bool> LabActionsNotifier::recordQualityAudit(LabQualityAuditInput audit)
{
    BackOfficeAction action{
        .path = labOrderPath(audit.orderId, "qa-audit"),
        .body = labQualityAuditBody(audit),
        .failureText = QStringLiteral("فشل توثيق فحص الجودة"),
        .invalidate = reloadOrdersOf(audit.patientId),
    };
    co_return co_await m_state.run(std::move(action));
}

QCoro::Task<bool> LabActionsNotifier::markOrderCemented(qint64 orderId, qint64 patientId)
{
    Json body = Json::object();
    // An order that comes back with this status counts as received and no longer offers
    // cementation.
    body["status"] = "seated_and_cemented";
    BackOfficeAction action{
        .path = labOrderPath(orderId, "status"),
        .body = std::move(body),
        .failureText = QStringLiteral("فشل التحديث"),
        .invalidate = reloadOrdersOf(patientId),
        .method = "PATCH",
    };
    co_return co_await m_state.run(std::move(action));
}

LabActionsNotifier &labActionsProvider()
{
    return AppScope::instance().get<LabActionsNotifier>();
}
