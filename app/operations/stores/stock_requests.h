// The request forms of the stores service: paths relative to the base URL
// and JSON bodies with their keys in the service's order. Reals always go out
// with a fraction part (1 as 1.0), ids as integers. The adjust request is
// also how a write-off and the implant scan book stock out (type "SUB").
//
//   Json body = stockAdjustBody({.itemId = 7, .quantity = 1, .adjustmentType = "SUB", .reason = "DAMAGED_SCRAP"});
//   co_await client.post(stockAdjustPath(), std::move(body));
#pragma once

#include <QList>
#include <QString>

#include "net/json_read.h"

QString storesListPath();
QString storeInventoryPath(int storeId);
QString stockAdjustPath();
QString requisitionPath();
QString createStorePath();
QString seedSuppliesPath();  // posted without a body
QString stockIntakePath();

// Adjustment types "SET", "ADD", "SUB"; reasons "PHYSICAL_AUDIT",
// "DAMAGED_SCRAP", "EXPIRED_DISPOSAL", "CONTAMINATION".
struct StockAdjustRequest {
    int itemId = 0;
    double quantity = 0;
    QString adjustmentType;
    QString reason;
    QString notes;
};
Json stockAdjustBody(const StockAdjustRequest &request);

// A subtraction of `quantity` from one stock item: the adjust request of type "SUB".
StockAdjustRequest stockSubtraction(int itemId, double quantity, QString reason, QString notes = {});

struct RequisitionLine {
    int itemId = 0;
    double quantity = 0;
};
// The material leaves the source store without a target store.
Json requisitionBody(int sourceStoreId, const QList<RequisitionLine> &items, const QString &purpose);

// Store types "chair_room", "central", "sterilization", "implant_surgical".
struct NewStoreRequest {
    QString name;
    QString code;
    QString storeType;
    QString roomOrChairNumber;
};
Json createStoreBody(const NewStoreRequest &request);

// Units "Carpule", "Syringe", "Box", "Bottle", "Piece".
struct StockIntakeRequest {
    int storeId = 0;
    QString itemName;
    QString batchNumber;
    double quantity = 1;
    double unitCost = 0;
    double minimumStock = 5;
    QString unitOfMeasure;
    QString category;
};
Json stockIntakeBody(const StockIntakeRequest &request);
