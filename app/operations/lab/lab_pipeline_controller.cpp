/*
 * Turns the shown patient's loaded reply into order cards and a summary, and passes a reload or a
 * cementation on to the providers. No parsed order is stored: the getters go through
 * shownOrders(), which parses the reply held by the load again. A card's index is therefore its
 * order's index in that reply, and QML hands this index back to orderOf() and markOrderCemented().
 * Both check it again, because the list may have changed since the card was drawn.
 */
#include "lab_pipeline_controller.h"

#include "data/money.h"
#include "lab_providers.h"

// The counts need not add up to `orders`: one cemented, one remake and one freshly sent order give
// orders 3, received 1, remakes 1. The cost takes in the remakes too.
LabSummary labSummary(const QList<LabOrder> &orders)
{
    LabSummary summary;
    for (const LabOrder &order : orders) {
        ++summary.orders;
        if (isReceivedOrCemented(order.status))
            ++summary.received;
        if (order.status == u"remake_warranty")
            ++summary.remakes;
        summary.totalCost += order.labCostYer;
    }
    return summary;
}

namespace {
QString actionName(LabOrderAction action)
{
    switch (action) {
    case LabOrderAction::qualityGate:
        return QStringLiteral("qualityGate");
    case LabOrderAction::cementation:
        return QStringLiteral("cementation");
    case LabOrderAction::passedLabel:
        return QStringLiteral("passed");
    case LabOrderAction::none:
        break;
    }
    // Reached by `none`. The switch has no default label, so a compiler that checks enum switches
    // can point out an action added later.
    return QStringLiteral("none");
}

// "received", "remake" or "other": the card's border, icon and chip colours.
QString toneOf(const LabOrder &order)
{
    if (isReceivedOrCemented(order.status))
        return QStringLiteral("received");
    if (order.status == u"remake_warranty")
        return QStringLiteral("remake");
    return QStringLiteral("other");
}

// The card carries neither the raw status nor the id, just what is derived from them; whoever
// needs the id asks orderOf() with the card's index.
LabOrderCardRow orderCard(const LabOrder &order)
{
    LabOrderCardRow card;
    card.orderNumber = order.orderNumber;
    card.labName = order.labName;
    card.statusDisplay = order.statusDisplay;
    card.tone = toneOf(order);
    card.teethFdi = order.teethFdi;
    card.shadeBodyPrimary = order.shadeBodyPrimary;
    card.stumpShade = order.stumpShade;
    card.targetDeliveryDate = order.targetDeliveryDate;
    card.isRushOrder = order.isRushOrder;
    card.costText = moneyGrouped(order.labCostYer);
    card.action = actionName(labOrderAction(order));
    return card;
}
}

LabPipelineController::LabPipelineController(QObject *parent)
    : PatientListController([](qint64 patientId) { return patientLabOrdersProvider().ordersOf(patientId); }, parent)
{
}

bool LabPipelineController::hasList() const
{
    // The value of the last load that counted stays while a reload runs.
    return load() && !load()->failed() && !load()->value().is_null();
}

bool LabPipelineController::firstLoad() const
{
    // With no load at all this is true while failed() and hasList() are false, so the screen has a
    // state to show before a patient's list exists.
    return !load() || (load()->isLoading() && load()->value().is_null());
}

bool LabPipelineController::failed() const
{
    return load() && load()->failed();
}

QList<LabOrder> LabPipelineController::shownOrders() const
{
    // hasList() must come first: it rules out the null load that is dereferenced here.
    return hasList() ? labOrdersOf(*load()) : QList<LabOrder>();
}

QList<LabOrderCardRow> LabPipelineController::cards() const
{
    QList<LabOrderCardRow> cards;
    for (const LabOrder &order : shownOrders())
        cards.append(orderCard(order));
    return cards;
}

QVariantMap LabPipelineController::summary() const
{
    const LabSummary summary = labSummary(shownOrders());
    return {{QStringLiteral("orders"), summary.orders},
            {QStringLiteral("received"), summary.received},
            {QStringLiteral("remakes"), summary.remakes},
            {QStringLiteral("totalText"), moneyGrouped(summary.totalCost)}};
}

void LabPipelineController::refresh()
{
    patientLabOrdersProvider().invalidate(shown().id);
}

QVariantMap LabPipelineController::orderOf(int cardIndex) const
{
    const QList<LabOrder> orders = shownOrders();
    // The range test stands before at(), which must not get an index outside the list. An order
    // without an id gives an empty map, so its default id 0 is not handed to the dialog.
    if (cardIndex < 0 || cardIndex >= orders.size() || !orders.at(cardIndex).hasId)
        return {};
    const LabOrder &order = orders.at(cardIndex);
    return {{QStringLiteral("id"), order.id},
            {QStringLiteral("orderNumber"), order.orderNumber},
            {QStringLiteral("teethFdi"), order.teethFdi},
            {QStringLiteral("shadeBodyPrimary"), order.shadeBodyPrimary}};
}

void LabPipelineController::markOrderCemented(int cardIndex)
{
    const QList<LabOrder> orders = shownOrders();
    // The action is worked out again from the current list. `cementation` implies a readable id,
    // so the default 0 is not sent, and a write already running makes a second press do nothing.
    if (cardIndex < 0 || cardIndex >= orders.size()
        || labOrderAction(orders.at(cardIndex)) != LabOrderAction::cementation
        || labActionsProvider().state()->isLoading())
        return;
    // A QCoro task starts at once and runs on after its Task object is gone, so the result can be
    // dropped; on success the action itself reloads the patient's orders.
    [[maybe_unused]] auto running = labActionsProvider().markOrderCemented(orders.at(cardIndex).id, shown().id);
}
