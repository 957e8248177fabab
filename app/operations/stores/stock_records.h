// The two records of the stores service, a storage location and one stock
// item of it, and the screen's stock filter. Values are read through their
// text form (numbers may arrive as texts); of several keys the first present
// one counts. A record without a readable id has none: nothing is written
// against it. The expiry and low-stock flags are the service's when it sends
// JSON true, else computed against the clock the reader is given.
#pragma once

#include <QDateTime>
#include <QString>
#include <QtQml/qqml.h>
#include <optional>

#include "net/json_read.h"

struct StoreLocation {
    std::optional<int> id;
    QString name;
    QString code;
    QString storeType;
    QString typeLabel;
    std::optional<QString> assignedDoctorName;
    std::optional<QString> keeperName;
    int activeItemsCount = 0;

    static StoreLocation fromJson(const Json &object);
};

struct StockItem {
    std::optional<int> id;
    QString name;
    QString category;
    QString batchNumber;
    double quantity = 0;
    QString unitOfMeasure;
    double unitCost = 0;  // YER per unit
    double minimumStock = 5;
    std::optional<QString> expiryDate;
    bool isExpired = false;
    bool isLowStock = false;
    std::optional<QString> lastUpdated;

    static StockItem fromJson(const Json &object, const QDateTime &now = QDateTime::currentDateTime());
};

// True when the text is an ISO 8601 date (local midnight) or date-time whose
// moment has come by `now`; any other form of date is not read.
bool isExpiryReached(const QString &expiryDate, const QDateTime &now);

// The screen's stock filter. QML reaches no enum value whose name starts in
// lower case, so each value has a capitalised twin that QML writes
// (WmsFilterStatus.LowStock); the text form takes the first name of a value.
namespace WmsFilters {
Q_NAMESPACE
QML_NAMED_ELEMENT(WmsFilterStatus)
enum Status { all, lowStock, expired, All = all, LowStock = lowStock, Expired = expired };
Q_ENUM_NS(Status)
}
using WmsFilterStatus = WmsFilters::Status;

// "WmsFilterStatus." followed by the value's name.
QString wmsFilterStatusText(WmsFilterStatus status);
