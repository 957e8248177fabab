// What the cashier till tab draws of the front desk's state: the open
// shift's card and one row per pending bill, with the service's values
// printed as received. The till keeps no state of its own; its writes are
// the front desk notifier's (openCashierShift, closeCashierShift,
// collectPendingBill). QML: `CashierTill`.
//
//   readonly property var shift: CashierTill.shiftCard(desk.state)
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include "reception/front_desk/front_desk_state.h"

class AppScope;

// None without a shift; else { idText, shiftId (an int, absent unless the
// `id` is an integer), cashierName ("--" when absent), floatText }.
QVariantMap tillShiftCard(const FrontDeskState &state);
// One pending bill's row.
struct TillBillRow {
    Q_GADGET
    QML_VALUE_TYPE(tillBillRow)
    // The bill's `id` when it is an integer; without one it cannot be collected.
    Q_PROPERTY(bool hasBillId MEMBER hasBillId)
    Q_PROPERTY(int billId MEMBER billId)
    // The patient's name, or "مريض".
    Q_PROPERTY(QString title MEMBER title)
    // The task type (or "كشفية"), " • Due: " and the expected amount as received.
    Q_PROPERTY(QString subtitle MEMBER subtitle)
public:
    bool hasBillId = false;
    int billId = 0;
    QString title;
    QString subtitle;

    bool operator==(const TillBillRow &) const = default;
};

// One row per bill, in list order; a task type this client knows is named in
// the UI language, any other is shown as it came.
QList<TillBillRow> tillBillRows(const FrontDeskState &state, bool isArabic);

class CashierTill : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit CashierTill(AppScope &) {}
    static CashierTill *create(QQmlEngine *engine, QJSEngine *js);

    // An empty map without a shift.
    Q_INVOKABLE QVariantMap shiftCard(const FrontDeskState &state) const { return tillShiftCard(state); }
    Q_INVOKABLE QList<TillBillRow> billRows(const FrontDeskState &state, bool isArabic) const
    {
        return tillBillRows(state, isArabic);
    }
};
