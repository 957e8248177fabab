/*
 * Builds what a caller needs to talk to the stores service: a relative path from one function and,
 * where the request has content, a JSON body from another. The functions share no state and send
 * nothing themselves; the caller pairs path and body and posts them. Values are copied into the
 * body unchecked, so a default id of 0 goes out as 0.
 */
#include "stock_requests.h"

namespace {
std::string utf8(const QString &text)
{
    return text.toStdString();
}
}

QString storesListPath()
{
    return QStringLiteral("api/dental/wms/stores/");
}

// Store 12 gives "api/dental/wms/stores/12/inventory/"; it extends the list path, so changing that
// path moves this one too.
QString storeInventoryPath(int storeId)
{
    return storesListPath() + QString::number(storeId) + QStringLiteral("/inventory/");
}

QString stockAdjustPath()
{
    return QStringLiteral("dental_financial/stores/ajax/adjust-stock/");
}

QString requisitionPath()
{
    return QStringLiteral("api/dental/wms/requisition/");
}

QString createStorePath()
{
    return QStringLiteral("dental_financial/stores/ajax/create-store/");
}

QString seedSuppliesPath()
{
    return QStringLiteral("dental_financial/stores/ajax/seed-turnkey-supplies/");
}

QString stockIntakePath()
{
    return QStringLiteral("dental_financial/stores/ajax/add-stock-item/");
}

Json stockAdjustBody(const StockAdjustRequest &request)
{
    Json body = Json::object();
    body["inventory_item_id"] = request.itemId;
    // The value must stay a double in the body, because an integer would be written without its
    // fraction part.
    body["quantity"] = double(request.quantity);
    body["adjustment_type"] = utf8(request.adjustmentType);
    body["reason"] = utf8(request.reason);
    body["notes"] = utf8(request.notes);
    return body;
}

// The direction lies in the type, not in the sign: subtracting 2 is sent as quantity 2.0 with
// "SUB". The quantity is passed on as given, so callers hand over a positive amount.
StockAdjustRequest stockSubtraction(int itemId, double quantity, QString reason, QString notes)
{
    return {.itemId = itemId,
            .quantity = quantity,
            .adjustmentType = QStringLiteral("SUB"),
            .reason = std::move(reason),
            .notes = std::move(notes)};
}

Json requisitionBody(int sourceStoreId, const QList<RequisitionLine> &items, const QString &purpose)
{
    // Starting from an array makes a requisition without lines go out as [] and not as null.
    Json lines = Json::array();
    for (const RequisitionLine &line : items) {
        Json entry = Json::object();
        entry["inventory_item_id"] = line.itemId;
        entry["quantity"] = double(line.quantity);
        lines.push_back(std::move(entry));
    }
    Json body = Json::object();
    body["source_store_id"] = sourceStoreId;
    // The key is sent with an explicit null instead of being left out.
    body["target_store_id"] = nullptr;
    body["items"] = std::move(lines);
    body["purpose"] = utf8(purpose);
    return body;
}

Json createStoreBody(const NewStoreRequest &request)
{
    Json body = Json::object();
    body["name"] = utf8(request.name);
    body["code"] = utf8(request.code);
    body["store_type"] = utf8(request.storeType);
    body["room_or_chair_number"] = utf8(request.roomOrChairNumber);
    return body;
}

// The name, quantity, cost and minimum go out under the keys that StockItem::fromJson tries first
// when it reads an item back.
Json stockIntakeBody(const StockIntakeRequest &request)
{
    Json body = Json::object();
    body["store_id"] = request.storeId;
    body["custom_item_name"] = utf8(request.itemName);
    body["batch_number"] = utf8(request.batchNumber);
    body["quantity_on_hand"] = double(request.quantity);
    body["unit_cost_price_yer"] = double(request.unitCost);
    body["minimum_safety_stock"] = double(request.minimumStock);
    body["unit_of_measure"] = utf8(request.unitOfMeasure);
    body["category"] = utf8(request.category);
    return body;
}
