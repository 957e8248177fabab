// The stock dialogs' fields read strictly (typed numbers in either digit
// set; a quantity that is not a number or is negative is a field error,
// never sent as 0 or a preset; an emptied requisition or intake quantity
// goes out as 1), and the texts the dialogs start with or report.
//
//   FormReading<StockAdjustmentInput> read = readStockAdjustmentForm(fields, isArabic);
#pragma once

#include <QString>
#include <QVariantMap>

#include "data/form_reading.h"
#include "stock_requests.h"

struct StockAdjustmentInput {
    double quantity = 0;
    QString adjustmentType;
    QString reason;
};
struct RequisitionInput {
    int itemId = 0;
    double quantity = 0;
    QString purpose;
};
struct WriteOffInput {
    double quantity = 0;
    QString reason;
    QString notes;
};

// Keys: quantity (required, 0 or more), adjustmentType, reason.
FormReading<StockAdjustmentInput> readStockAdjustmentForm(const QVariantMap &fields, bool isArabic);
// Keys: itemId, quantity (above 0; empty: 1), purpose (trimmed, may be empty).
FormReading<RequisitionInput> readRequisitionForm(const QVariantMap &fields, bool isArabic);
// Keys: name, code, storeType, room. None when the trimmed name or code is
// empty (nothing is sent); the code goes out in upper case.
std::optional<NewStoreRequest> readNewStoreForm(const QVariantMap &fields);
// Keys: name (required), batch, quantity (above 0; empty: 1), unitCost
// (empty: 0), minimumStock (empty: 5), unit. The category is the fixed one.
FormReading<StockIntakeRequest> readStockIntakeForm(const QVariantMap &fields, int storeId, bool isArabic);
// Keys: quantity (required, above 0), reason, notes (trimmed). Arabic only.
FormReading<WriteOffInput> readWriteOffForm(const QVariantMap &fields);

// The quantity an adjustment starts with: the balance rounded to a whole number.
QString wholeQuantityText(double quantity);
// "تم توثيق إتلاف/خصم 2.0 من صنف "…" وضبط الرصيد."
QString writeOffReport(double quantity, const QString &itemName);
