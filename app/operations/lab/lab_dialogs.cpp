/*
 * Backs two lab dialogs, one that dispatches a work order and one that records a quality check.
 * The order form keeps only the user's choices and reads the partners from the shared provider,
 * whose changes it passes on as its own `changed`. Each `submit` copies the state into a record
 * and starts a coroutine that awaits `labActionsProvider()`. `m_busy` turns away a second submit
 * meanwhile, and `sent` follows only a success.
 */
#include "lab_dialogs.h"

#include <QDateTime>
#include <QPointer>

#include "data/money.h"
#include "data/typed_number.h"
#include "lab_providers.h"

namespace {
// Packs a date into one integer that sorts in calendar order: year 2000, month 3, day 7 give
// 20000307.
int dayKey(QDate date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// Gives no id for a null, empty or non-numeric choice, so that a failed conversion's 0 is not
// taken for an id; the text "12" gives 12.
std::optional<qint64> idOfChoice(const QVariant &choice)
{
    bool ok = false;
    const qint64 id = choice.toLongLong(&ok);
    if (!choice.isValid() || choice.isNull() || choice.toString().isEmpty() || !ok)
        return std::nullopt;
    return id;
}
}

LabWorkOrderForm::LabWorkOrderForm(QObject *parent) : QObject(parent)
{
    m_today = QDate::currentDate();
    // 432000 seconds are 5 × 86400, five days ahead.
    m_deliveryDate = QDateTime::currentDateTime().addSecs(432000).date();
    LabPartnersProvider &partners = labPartnersProvider();
    // Connected before the watch starts, so that a change announced during that call is not
    // missed.
    connect(&partners, &JsonLoad::changed, this, &LabWorkOrderForm::changed);
    partners.watchForDispatch();
}

void LabWorkOrderForm::setPatientId(qint64 id)
{
    if (m_patientId == id)
        return;
    m_patientId = id;
    emit changed();
}

// Also replaces a delivery day already picked, which could lie outside the new range.
void LabWorkOrderForm::setToday(QDate today)
{
    m_today = today;
    m_deliveryDate = today.addDays(5);
    emit changed();
}

bool LabWorkOrderForm::partnersLoading() const
{
    return labPartnersProvider().isLoading();
}

QString LabWorkOrderForm::partnersError() const
{
    const LabPartnersProvider &partners = labPartnersProvider();
    return partners.failed() ? partners.errorText() : QString();
}

// True only after a load, so a list still loading or failed is not shown as empty. Partners
// without an id count as present here.
bool LabWorkOrderForm::noPartners() const
{
    const LabPartnersProvider &partners = labPartnersProvider();
    return partners.loaded() && partners.partners().isEmpty();
}

// Works out the partner anew at each call, so a chosen one that vanished in a reload gives way to
// the first. With ids 4 and 9, a choice of 9 gives 9, and a choice of 5 gives 4.
std::optional<LabPartner> LabWorkOrderForm::chosenPartner() const
{
    // Only partners with a readable id can be chosen; until one is, the
    // first of them is.
    std::optional<LabPartner> first;
    for (const LabPartner &partner : labPartnersProvider().partners()) {
        if (!partner.hasId)
            continue;
        if (m_partnerId && partner.id == *m_partnerId)
            return partner;
        if (!first)
            first = partner;
    }
    return first;
}

QList<ChoiceOption> LabWorkOrderForm::partnerOptions() const
{
    QList<ChoiceOption> options;
    for (const LabPartner &partner : labPartnersProvider().partners())
        if (partner.hasId)
            options.append({partner.id, partner.partnerName});
    return options;
}

// Lists the items of the partner that `chosenPartner` gives, so even the default partner's items
// show before a choice is made.
QList<ChoiceOption> LabWorkOrderForm::catalogOptions() const
{
    QList<ChoiceOption> options{{QString(), QStringLiteral("وصف حر (Custom Free-Text)")}};
    if (const std::optional<LabPartner> partner = chosenPartner())
        for (const LabCatalogItem &item : partner->catalogItems)
            if (item.hasId)
                options.append({item.id,
                                item.name + QStringLiteral(" (") + item.substrateDisplay + QStringLiteral(") - ")
                                    + wholeAmountText(item.labBaseCostYer) + QStringLiteral(" YER")});
    return options;
}

QVariant LabWorkOrderForm::partnerValue() const
{
    const std::optional<LabPartner> partner = chosenPartner();
    return partner ? QVariant(partner->id) : QVariant();
}

// Without an item it gives the same empty text as the first catalog option, so that the free-text
// entry shows as selected.
QVariant LabWorkOrderForm::catalogValue() const
{
    return m_catalogItemId ? QVariant(*m_catalogItemId) : QVariant(QString());
}

// Typing clears the old error; the text is judged again only in `submit`.
void LabWorkOrderForm::setCostText(const QString &text)
{
    if (m_costText == text)
        return;
    m_costText = text;
    m_costError.clear();
    emit changed();
}

int LabWorkOrderForm::firstDayKey() const
{
    return dayKey(m_today);
}

// The last day allowed, today plus 60. `pickDeliveryDay` has the same bound, so change both
// together.
int LabWorkOrderForm::lastDayKey() const
{
    return dayKey(m_today.addDays(60));
}

int LabWorkOrderForm::deliveryDayKey() const
{
    return dayKey(m_deliveryDate);
}

void LabWorkOrderForm::choosePartner(const QVariant &partnerId)
{
    const std::optional<qint64> id = idOfChoice(partnerId);
    if (!id)
        return;
    m_partnerId = id;
    // The item belonged to the former partner's catalog, so it and its price must go along with
    // that partner.
    m_catalogItemId.reset();
    m_costText = QStringLiteral("0");
    m_costError.clear();
    emit changed();
}

// A choice that is no id means free text: it clears the item but leaves the cost as it was.
void LabWorkOrderForm::chooseCatalogItem(const QVariant &itemId)
{
    const std::optional<qint64> id = idOfChoice(itemId);
    m_catalogItemId = id;
    if (id) {
        if (const std::optional<LabPartner> partner = chosenPartner())
            for (const LabCatalogItem &item : partner->catalogItems)
                if (item.hasId && item.id == *id) {
                    // Replaces whatever was typed with the catalog price; the user can still
                    // change it through `setCostText`.
                    m_costText = wholeAmountText(item.labBaseCostYer);
                    m_costError.clear();
                }
    }
    emit changed();
}

// Ignores a day that does not exist, such as 31 April, or one outside today to today plus 60, both
// ends included.
void LabWorkOrderForm::pickDeliveryDay(int year, int month, int day)
{
    const QDate picked(year, month, day);
    if (!picked.isValid() || picked < m_today || picked > m_today.addDays(60))
        return;
    m_deliveryDate = picked;
    emit changed();
}

// Sets the errors of both fields before the first return after the busy check, so that the user
// sees them together. The order goes out only with teeth given, a readable cost and a partner.
void LabWorkOrderForm::submit(const QVariantMap &fields)
{
    if (m_busy)
        return;
    const QString teeth = fields.value(QStringLiteral("teeth")).toString();
    m_teethError = teeth.isEmpty() ? QStringLiteral("مطلوب") : QString();
    // An empty cost is 0 as before; anything typed must read as a number.
    const QString cost = m_costText.trimmed();
    const std::optional<double> typedCost = cost.isEmpty() ? std::optional<double>(0.0) : parseTypedNumber(cost);
    m_costError = typedCost ? QString() : QStringLiteral("أدخل رقماً صحيحاً");
    emit changed();
    const std::optional<LabPartner> partner = chosenPartner();
    if (!m_teethError.isEmpty() || !typedCost || !partner)
        return;
    LabWorkOrder order;
    order.patientId = m_patientId;
    order.labPartnerId = partner->id;
    order.catalogItemId = m_catalogItemId;
    order.teeth = teeth.trimmed();
    order.bodyShade = fields.value(QStringLiteral("bodyShade")).toString().trimmed();
    order.stumpShade = fields.value(QStringLiteral("stumpShade")).toString().trimmed();
    order.notes = fields.value(QStringLiteral("notes")).toString().trimmed();
    order.targetDeliveryDate = deliveryDateText();
    order.labCost = *typedCost;
    order.rushOrder = fields.value(QStringLiteral("rushOrder")).toBool();
    order.implantCase = fields.value(QStringLiteral("implantCase")).toBool();
    // `dispatch` sets `m_busy` before it first suspends, so the form is already busy when this
    // returns.
    [[maybe_unused]] auto running = dispatch(std::move(order));
}

QCoro::Task<void> LabWorkOrderForm::dispatch(LabWorkOrder order)
{
    m_busy = true;
    emit changed();
    const QPointer<LabWorkOrderForm> alive(this);
    const bool ok = co_await labActionsProvider().dispatchWorkOrder(std::move(order));
    // The dialog may be closed during the request; its outcome is then dropped.
    if (!alive)
        co_return;
    m_busy = false;
    emit changed();
    if (ok)
        emit sent();
}

QList<ChoiceOption> LabQualityCheckForm::defectOptions() const
{
    QList<ChoiceOption> options;
    for (const LabDefectClass &defect : labDefectClasses())
        options.append({defect.code, defect.label});
    return options;
}

// Approval is worked out from the three flags, not entered by the user, and the defect class is
// set only when one was chosen.
LabQualityAuditInput LabQualityCheckForm::audit(const QString &notes) const
{
    LabQualityAuditInput audit;
    audit.orderId = m_orderId;
    audit.patientId = m_patientId;
    audit.approved = isApprovedForDelivery(m_remakeRequired, m_fitAcceptable, m_shadeMatch);
    audit.remakeRequired = m_remakeRequired;
    audit.fitAcceptable = m_fitAcceptable;
    audit.shadeMatch = m_shadeMatch;
    if (!m_defectClass.isEmpty())
        audit.defectClass = m_defectClass;
    audit.notes = notes.trimmed();
    return audit;
}

void LabQualityCheckForm::submit(const QString &notes, bool isArabic)
{
    if (m_busy)
        return;
    const LabQualityAuditInput input = audit(notes);
    // Made from the same input before the wait, so the message matches what was sent even if the
    // flags change meanwhile.
    const LabAuditConfirmation confirmation = labAuditConfirmation(input.approved, input.remakeRequired, isArabic);
    // Captures nothing on purpose: the lambda object dies when `submit` returns, while parameters
    // are copied into the coroutine and last until its end.
    auto record = [](QPointer<LabQualityCheckForm> alive, LabQualityAuditInput input,
                     LabAuditConfirmation confirmation) -> QCoro::Task<void> {
        // Not checked for null here, since this part runs within `submit`, before any wait; after
        // the wait the check is needed.
        alive->m_busy = true;
        emit alive->changed();
        const bool ok = co_await labActionsProvider().recordQualityAudit(std::move(input));
        if (!alive)
            co_return;
        alive->m_busy = false;
        emit alive->changed();
        if (ok)
            emit alive->sent(confirmation.text, confirmation.success);
    };
    [[maybe_unused]] auto running = record(QPointer<LabQualityCheckForm>(this), input, confirmation);
}
