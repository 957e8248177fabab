/*
 * Reshapes the front desk's state into values QML can draw, one map for the open shift and one
 * list of rows for the pending bills. Nothing is cached, so a changed state shows only after the
 * functions are called again with it.
 */
#include "cashier_till.h"

#include "core/app_scope.h"
#include "data/money.h"

namespace {
// The value of `key` as received; JSON null when it is missing.
Json received(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? Json() : *it;
}

// Without an integer id the key is left out of the map, so QML reads undefined rather than a false
// 0.
void insertId(QVariantMap &map, const char *name, const Json &object)
{
    if (const auto id = integerField(object, "id"))
        map.insert(QString::fromLatin1(name), *id);
}
}

QVariantMap tillShiftCard(const FrontDeskState &state)
{
    if (!state.currentShift)
        return {};
    const Json &shift = *state.currentShift;
    // idText prints the id in whatever JSON type it came, while shiftId needs an integer; a card
    // can therefore show an id and still lack shiftId.
    QVariantMap card{
        {QStringLiteral("idText"), jsonText(received(shift, "id"))},
        {QStringLiteral("cashierName"), textOf(shift, {"cashier_name"}, QStringLiteral("--"))},
        {QStringLiteral("floatText"), moneyAsReceived(received(shift, "starting_cash"))},
    };
    insertId(card, "shiftId", shift);
    return card;
}

namespace {
QString taskTypeName(const Json &bill, bool isArabic)
{
    const QString code = textOf(bill, {"task_type"}, QStringLiteral("كشفية"));
    if (code == u"consultation_bill")
        return isArabic ? QStringLiteral("فاتورة كشفية") : QStringLiteral("Consultation bill");
    return code;
}
}

QList<TillBillRow> tillBillRows(const FrontDeskState &state, bool isArabic)
{
    QList<TillBillRow> rows;
    for (const Json &bill : state.pendingTasks) {
        const std::optional<int> id = integerField(bill, "id");
        // A billId of 0 stands for a missing id here, so hasBillId must be checked before billId
        // is used.
        rows.append({id.has_value(), id.value_or(0), textOf(bill, {"patient_name"}, QStringLiteral("مريض")),
                     taskTypeName(bill, isArabic) + QStringLiteral(" • Due: ")
                         + moneyAsReceived(received(bill, "expected_amount"))});
    }
    return rows;
}

// QML builds the singleton through this factory because the constructor needs an AppScope.
CashierTill *CashierTill::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<CashierTill>(engine, js);
}
