/*
 * Reads the lab's JSON replies into records, decides which action an order's card offers, and
 * builds what a dispatch and an audit send. Reading is strict about structure and lenient about
 * values: a list of the wrong shape refuses the whole reply, while a missing text, number or id
 * gets a default. A missing id is remembered in `hasId`, which labOrderAction() uses to withhold
 * the buttons that would need it.
 */
#include "lab_records.h"

#include <cmath>

#include "net/reply_envelope.h"

namespace {
// Reals are read from the value's text form, so 12.5 and "12.5" agree.
double realOf(const Json &item, JsonKeys keys)
{
    const Json *value = firstPresent(item, keys);
    if (!value)
        return 0.0;
    bool ok = false;
    const double number = jsonText(*value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

// The objects of a list value: empty for null or absent, none when the value
// is not a list or holds something else than objects.
std::optional<QList<const Json *>> objectsOf(const Json &item, JsonKeys keys)
{
    // The pointers lead into `item`, so they are valid only while that JSON value lives unchanged.
    QList<const Json *> objects;
    const Json *list = firstPresent(item, keys);
    if (!list)
        return objects;
    if (!list->is_array())
        return std::nullopt;
    for (const Json &element : *list) {
        if (!element.is_object())
            return std::nullopt;
        objects.append(&element);
    }
    return objects;
}

// All or nothing: among ten orders, a single one whose `quality_audits` is [3] makes the whole
// reply unreadable, so no shortened list is passed off as complete. The envelope is checked first,
// because `data` of a failed reply means nothing here.
template <typename Record>
std::optional<QList<Record>> readList(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    const auto items = objectsOf(body, {"data"});
    if (!items)
        return std::nullopt;
    QList<Record> records;
    for (const Json *item : *items) {
        std::optional<Record> record = Record::fromJson(*item);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}
}

std::optional<LabOrder> LabOrder::fromJson(const Json &item)
{
    // Checked before the record is filled, as a malformed audit list is the one thing that refuses
    // an order.
    const auto audits = objectsOf(item, {"quality_audits"});
    if (!audits)
        return std::nullopt;
    LabOrder order;
    const std::optional<qint64> id = strictIntegerOf(item, {"id"});
    order.id = id.value_or(0);
    // An order without a readable id is kept and still shown and counted; it just offers no
    // button. The 0 in `id` must not be used unless `hasId` is true.
    order.hasId = id.has_value();
    order.orderNumber = textOf(item, {"order_number"}, QString());
    order.labName = textOf(item, {"lab_name"}, QStringLiteral("معمل الأسنان"));
    order.teethFdi = textOf(item, {"teeth_numbers_fdi"}, QStringLiteral("All"));
    order.shadeBodyPrimary = textOf(item, {"shade_body_primary"}, QStringLiteral("2M2"));
    order.stumpShade = textOf(item, {"stump_prep_shade"}, QStringLiteral("ND2"));
    order.targetDeliveryDate = textOf(item, {"target_delivery_date"}, QString());
    order.labCostYer = realOf(item, {"lab_cost_yer"});
    // An order sent without a status is read as "impression_sent", so with an id its card offers
    // the quality gate.
    order.status = textOf(item, {"status"}, QStringLiteral("impression_sent"));
    order.statusDisplay = textOf(item, {"status_display"}, QStringLiteral("أرسلت للمعمل"));
    const Json *rush = firstPresent(item, {"is_rush_order"});
    // The type is tested before get<bool>(), which throws on any other type. A 1 or the text
    // "true" therefore reads as no rush.
    order.isRushOrder = rush && rush->is_boolean() && rush->get<bool>();
    for (const Json *audit : *audits)
        order.qualityAudits.append(LabQualityAudit::fromJson(*audit));
    return order;
}

LabCatalogItem LabCatalogItem::fromJson(const Json &item)
{
    LabCatalogItem catalogItem;
    const std::optional<qint64> id = strictIntegerOf(item, {"id"});
    catalogItem.id = id.value_or(0);
    catalogItem.hasId = id.has_value();
    catalogItem.name = textOf(item, {"name"}, QStringLiteral("تركيبة معملية"));
    catalogItem.substrateDisplay = textOf(item, {"substrate_display"}, QStringLiteral("مادة التركيبة"));
    catalogItem.labBaseCostYer = realOf(item, {"lab_base_cost_yer"});
    return catalogItem;
}

std::optional<LabPartner> LabPartner::fromJson(const Json &item)
{
    const auto items = objectsOf(item, {"catalog_items"});
    if (!items)
        return std::nullopt;
    LabPartner partner;
    const std::optional<qint64> id = strictIntegerOf(item, {"partner", "id"});
    partner.id = id.value_or(0);
    partner.hasId = id.has_value();
    partner.partnerName = textOf(item, {"partner_name"}, QStringLiteral("معمل الشريك"));
    // A catalog item cannot be refused once it is an object; its missing fields get defaults.
    for (const Json *catalogItem : *items)
        partner.catalogItems.append(LabCatalogItem::fromJson(*catalogItem));
    return partner;
}

std::optional<QList<LabOrder>> readLabOrders(const Json &body)
{
    return readList<LabOrder>(body);
}

std::optional<QList<LabPartner>> readLabPartners(const Json &body)
{
    return readList<LabPartner>(body);
}

bool isReceivedOrCemented(const QString &status)
{
    return status == u"received_in_clinic" || status == u"seated_and_cemented";
}

// The status decides before the audits do. A received order offers cementation even when it has
// audits, and the passed label appears only for the remaining statuses, for example a cemented
// order with one audit. The label needs no id, since pressing it sends nothing.
LabOrderAction labOrderAction(const LabOrder &order)
{
    if (order.status == u"impression_sent" || order.status == u"remake_warranty")
        return order.hasId ? LabOrderAction::qualityGate : LabOrderAction::none;
    if (order.status == u"received_in_clinic")
        return order.hasId ? LabOrderAction::cementation : LabOrderAction::none;
    return order.qualityAudits.isEmpty() ? LabOrderAction::none : LabOrderAction::passedLabel;
}

const QList<LabDefectClass> &labDefectClasses()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<LabDefectClass> classes{
        {QStringLiteral("shade_mismatch"), QStringLiteral("عدم تطابق لون التركيبة")},
        {QStringLiteral("open_margin"), QStringLiteral("تسريب هامشي / فتحة")},
        {QStringLiteral("high_occlusion"), QStringLiteral("ارتفاع في الإطباق")},
        {QStringLiteral("ceramic_fracture"), QStringLiteral("كسر في طبقة الخزف")},
    };
    return classes;
}

QString labCostText(double cost)
{
    // The JSON writer keeps the full value. QString::number() with its defaults has six
    // significant digits, so 1234567.5 would become "1.23457e+06" and 1500.0 would lose its ".0".
    return QString::fromStdString(Json(cost).dump());
}

MultipartForm labWorkOrderForm(const LabWorkOrder &order)
{
    // Form fields are text, so the two flags are spelled out as words.
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    MultipartForm form;
    form.addField(QStringLiteral("lab_partner_id"), QString::number(order.labPartnerId));
    // Left out altogether for a free-text order, rather than sent as empty or 0.
    if (order.catalogItemId)
        form.addField(QStringLiteral("catalog_item_id"), QString::number(*order.catalogItemId));
    form.addField(QStringLiteral("teeth_numbers_fdi"), order.teeth);
    form.addField(QStringLiteral("shade_body_primary"), order.bodyShade);
    form.addField(QStringLiteral("stump_prep_shade"), order.stumpShade);
    form.addField(QStringLiteral("target_delivery_date"), order.targetDeliveryDate);
    form.addField(QStringLiteral("lab_cost_yer"), labCostText(order.labCost));
    form.addField(QStringLiteral("is_rush_order"), flag(order.rushOrder));
    form.addField(QStringLiteral("is_implant_case"), flag(order.implantCase));
    form.addField(QStringLiteral("technician_special_notes"), order.notes);
    return form;
}

bool isApprovedForDelivery(bool remakeRequired, bool fitAcceptable, bool shadeMatch)
{
    return !remakeRequired && fitAcceptable && shadeMatch;
}

Json labQualityAuditBody(const LabQualityAuditInput &audit)
{
    Json body = Json::object();
    // Copied from the input and not worked out from the flags below, so the caller has to set
    // `approved` in line with isApprovedForDelivery().
    body["is_approved_for_patient_delivery"] = audit.approved;
    body["is_remake_required"] = audit.remakeRequired;
    body["fit_on_die_acceptable"] = audit.fitAcceptable;
    body["shade_verification_match"] = audit.shadeMatch;
    body["contact_points_acceptable"] = true;
    // Without a defect class the key is still sent, with an empty text. toStdString() gives UTF-8,
    // which the JSON writer needs for Arabic notes.
    body["defect_classification"] = audit.defectClass.value_or(QString()).toStdString();
    body["qa_narrative_notes"] = audit.notes.toStdString();
    return body;
}

// The order of the tests matters: `approved` wins, then a remake. What is left is a rejection
// without a remake, for example a good fit with a wrong shade and the remake box unticked.
LabAuditConfirmation labAuditConfirmation(bool approved, bool remakeRequired, bool isArabic)
{
    if (approved)
        return {QStringLiteral("تم اجتياز الفحص والجودة بنجاح واعتماد الاستلام."), true};
    if (remakeRequired)
        return {QStringLiteral("تم رفض العمل وتوليد أمر إعادة التصنيع (Remake)."), false};
    return {isArabic ? QStringLiteral("تم رفض العمل دون طلب إعادة تصنيع") : QStringLiteral("Rejected without a remake"),
            false};
}
