// What the cashier till tab draws of the front desk's state: the open
// shift's card and one row per pending bill, with the service's values
// printed as received. The till keeps no state of its own; its writes are
// the front desk notifier's (openCashierShift, closeCashierShift,
// collectPendingBill). QML: `CashierTill`.
//
//   readonly property var shift: CashierTill.shiftCard(desk.state)
#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include "reception/front_desk/front_desk_state.h"

class AppScope;

// None without a shift; else { idText, shiftId (an int, absent unless the
// `id` is an integer), cashierName ("--" when absent), floatText }.
QVariantMap tillShiftCard(const FrontDeskState &state);
// Per bill, in list order: { billId (absent unless an integer), title,
// subtitle }.
QVariantList tillBillRows(const FrontDeskState &state);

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
    Q_INVOKABLE QVariantList billRows(const FrontDeskState &state) const { return tillBillRows(state); }
};
