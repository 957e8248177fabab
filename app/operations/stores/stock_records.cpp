/*
 * Turns the stores service's JSON objects into plain location and stock item values, and gives the
 * filter values a text form. Each reader fills its record field by field and puts a default where
 * a key is missing, so a sparse object still gives a usable record. The item's two flags come
 * after quantity, minimum and expiry date because they are worked out from them.
 */
#include "stock_records.h"

#include <QMetaEnum>
#include <limits>

#include "data/record_reading.h"

namespace {
// The range is checked on the 64-bit value before narrowing: 3000000000 fits qint64 but not int,
// and gives no id instead of a wrapped, different one.
std::optional<int> idOf(const Json &object)
{
    const std::optional<qint64> id = strictIntegerOf(object, {"id"});
    if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*id);
}

// The value of `key` inside the object under `holder`, when both are there.
std::optional<QString> nestedTextOf(const Json &object, const char *holder, const char *key)
{
    const Json *inner = firstPresent(object, {holder});
    return inner ? textOf(*inner, {key}) : std::nullopt;
}

// An empty or unlisted type takes the last label, which agrees with the "chair_room" default that
// StoreLocation::fromJson gives a store without a type.
QString labelOfStoreType(const QString &storeType)
{
    if (storeType == u"central")
        return QStringLiteral("المخزن الرئيسي");
    if (storeType == u"sterilization")
        return QStringLiteral("غرفة التعقيم");
    return QStringLiteral("مخزن كرسي عيادة");
}
}

StoreLocation StoreLocation::fromJson(const Json &object)
{
    StoreLocation store;
    store.id = idOf(object);
    store.name = textOf(object, {"name"}, QStringLiteral("المخزن"));
    store.code = textOf(object, {"code"}, QStringLiteral("WH-01"));
    store.storeType = textOf(object, {"store_type"}, QStringLiteral("chair_room"));
    store.typeLabel = textOf(object, {"type_display", "store_type_display"})
                          .value_or(labelOfStoreType(textOf(object, {"store_type"}, QString())));
    store.assignedDoctorName = textOf(object, {"assigned_doctor_name"});
    // The flat key wins; the nested object is consulted only when the flat key gives no text. The
    // keeper below follows the same order.
    if (!store.assignedDoctorName)
        store.assignedDoctorName = nestedTextOf(object, "assigned_doctor", "full_name");
    store.keeperName = textOf(object, {"keeper_name"});
    if (!store.keeperName)
        store.keeperName = nestedTextOf(object, "keeper_staff", "username");
    const std::optional<qint64> count = strictIntegerOf(object, {"active_items_count"});
    // A missing, negative or too large count becomes 0, so -3 and 3000000000 both show no active
    // items.
    store.activeItemsCount = count && *count >= 0 && *count <= std::numeric_limits<int>::max() ? int(*count) : 0;
    return store;
}

// A plain date counts from the start of its own day: "2025-03-10" is already reached at 09:00 on
// 10 March. Blank or unreadable text is never reached.
bool isExpiryReached(const QString &expiryDate, const QDateTime &now)
{
    const QString text = expiryDate.trimmed();
    if (text.isEmpty())
        return false;
    QDateTime moment;
    if (const QDate day = QDate::fromString(text, Qt::ISODate); day.isValid())
        moment = day.startOfDay();
    else
        moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    return moment.isValid() && moment <= now;
}

StockItem StockItem::fromJson(const Json &object, const QDateTime &now)
{
    StockItem item;
    item.id = idOf(object);
    item.name = textOf(object, {"custom_item_name", "item_name", "material_name", "name"}, QStringLiteral("مادة سنية"));
    item.category = textOf(object, {"category"}, QStringLiteral("مستهلكات عامة"));
    item.batchNumber = textOf(object, {"batch_number"}, QStringLiteral("DEFAULT"));
    item.quantity = realOf(object, {"quantity_on_hand", "quantity_in_stock"}, 0);
    item.unitOfMeasure = textOf(object, {"unit_of_measure"}, QStringLiteral("Piece"));
    item.unitCost = realOf(object, {"unit_cost_price_yer", "unit_cost_price", "cost"}, 0);
    item.minimumStock = realOf(object, {"minimum_safety_stock", "safety_stock_level"}, 5);
    item.expiryDate = textOf(object, {"expiry_date"});
    // The service can only raise this flag: when it sends false, a date that has come still marks
    // the item expired.
    item.isExpired = isJsonTrue(object, {"is_expired"}) || (item.expiryDate && isExpiryReached(*item.expiryDate, now));
    // Reaching the minimum already counts as low, as with 5 on hand and a minimum of 5. An item
    // sent without either number is low too, since 0 <= 5.
    item.isLowStock = isJsonTrue(object, {"is_low_stock"}) || item.quantity <= item.minimumStock;
    item.lastUpdated = textOf(object, {"last_updated"});
    return item;
}

// lowStock gives "WmsFilterStatus.lowStock". A value outside the enum has no key and leaves only
// the prefix.
QString wmsFilterStatusText(WmsFilterStatus status)
{
    return QStringLiteral("WmsFilterStatus.")
        + QString::fromLatin1(QMetaEnum::fromType<WmsFilterStatus>().valueToKey(status));
}
