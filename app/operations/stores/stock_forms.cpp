/*
 * Turns the raw field map of each stock dialog into a typed request. A reader function pulls its
 * fields through one FormFieldReader, which collects refusals by field key, and then hands the
 * filled input to `result`. A refused quantity still puts 0 into the input, so the numbers mean
 * something only together with the refusals. The new-store form stands apart: it answers with a
 * request or nothing and records no refusal.
 */
#include "stock_forms.h"

#include <cmath>
#include <limits>

namespace {
// A quantity: empty is `whenEmpty` where the form has a default for it and
// "Required" where it has none; not a number or below the least allowed is
// refused.
double quantityOf(FormFieldReader &read, const char *key, bool zeroAllowed,
                  std::optional<double> whenEmpty = std::nullopt)
{
    if (read.trimmed(key).isEmpty()) {
        if (whenEmpty)
            return *whenEmpty;
        // The comma operator records the refusal first and then returns 0 as a filler.
        return read.refuse(key, "مطلوب", "Required"), 0;
    }
    const std::optional<double> value = read.number(key, "أدخل كمية صحيحة", "Enter a valid quantity");
    if (!value)
        return 0;
    // With `zeroAllowed`, 0 passes and -1 is refused; without it 0 is refused too, while 0.5
    // passes.
    if (*value < 0 || (!zeroAllowed && *value == 0))
        return read.refuse(key, "أدخل كمية أكبر من صفر", "Enter a quantity above zero"), 0;
    return *value;
}

// The text is compared untrimmed, so only a truly empty field takes the fallback. The fallback is
// read as Latin-1 and must stay a plain code.
QString chosen(const FormFieldReader &read, const char *key, const char *fallback)
{
    const QString value = read.text(key);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}
}

FormReading<StockAdjustmentInput> readStockAdjustmentForm(const QVariantMap &fields, bool isArabic)
{
    FormFieldReader read(fields, isArabic);
    StockAdjustmentInput input;
    input.quantity = quantityOf(read, "quantity", true);
    input.adjustmentType = chosen(read, "adjustmentType", "SET");
    input.reason = chosen(read, "reason", "PHYSICAL_AUDIT");
    return read.result(std::move(input));
}

FormReading<RequisitionInput> readRequisitionForm(const QVariantMap &fields, bool isArabic)
{
    FormFieldReader read(fields, isArabic);
    RequisitionInput input;
    const qint64 itemId = read.recordId("itemId");
    // An id above the int range becomes 0; a bare cast would wrap 2147483648 to -2147483648 and
    // name another record.
    input.itemId = itemId <= std::numeric_limits<int>::max() ? int(itemId) : 0;
    input.quantity = quantityOf(read, "quantity", false, 1);
    input.purpose = read.trimmed("purpose");
    return read.result(std::move(input));
}

std::optional<NewStoreRequest> readNewStoreForm(const QVariantMap &fields)
{
    // The reader is const because this form only reads and never refuses a field.
    const FormFieldReader read(fields, true);
    const QString name = read.trimmed("name");
    const QString code = read.trimmed("code");
    if (name.isEmpty() || code.isEmpty())
        return std::nullopt;
    return NewStoreRequest{.name = name,
                           .code = code.toUpper(),
                           .storeType = chosen(read, "storeType", "chair_room"),
                           .roomOrChairNumber = read.trimmed("room")};
}

FormReading<StockIntakeRequest> readStockIntakeForm(const QVariantMap &fields, int storeId, bool isArabic)
{
    FormFieldReader read(fields, isArabic);
    StockIntakeRequest input;
    input.storeId = storeId;
    input.itemName = read.trimmed("name");
    if (input.itemName.isEmpty())
        read.refuse("name", "مطلوب", "Required");
    input.batchNumber = read.trimmed("batch");
    input.quantity = quantityOf(read, "quantity", false, 1);
    // `number` gives no value for an empty field or for unreadable text, so the fallback fills
    // both cases.
    input.unitCost = read.number("unitCost", "أدخل مبلغاً صحيحاً", "Enter a valid amount").value_or(0);
    input.minimumStock = read.number("minimumStock", "أدخل رقماً صحيحاً", "Enter a valid number").value_or(5);
    input.unitOfMeasure = chosen(read, "unit", "Piece");
    input.category = QStringLiteral("مستهلكات أسنان عامة");
    return read.result(std::move(input));
}

FormReading<WriteOffInput> readWriteOffForm(const QVariantMap &fields)
{
    FormFieldReader read(fields, true);
    WriteOffInput input;
    input.quantity = quantityOf(read, "quantity", false);
    input.reason = chosen(read, "reason", "DAMAGED_SCRAP");
    input.notes = read.trimmed("notes");
    return read.result(std::move(input));
}

QString wholeQuantityText(double quantity)
{
    // Halves round away from zero, so 2.5 gives "3". The 'f' format keeps large balances out of
    // exponent form: the default would write 1234567 as 1.23457e+06.
    return QString::number(std::round(quantity), 'f', 0);
}

QString writeOffReport(double quantity, const QString &itemName)
{
    return QStringLiteral("تم توثيق إتلاف/خصم ") + QString::fromUtf8(compactJson(Json(double(quantity))))
        + QStringLiteral(" من صنف \"") + itemName + QStringLiteral("\" وضبط الرصيد.");
}
