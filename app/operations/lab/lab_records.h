// The dental lab's records as the service sends them (work orders with their
// receipt audits, partner laboratories with their price lists), the rules
// that tie an order's status to the one action its card offers, and the
// request bodies of a dispatch and of a receipt audit.
//
//   std::optional<QList<LabOrder>> orders = readLabOrders(body);   // none: the reply does not count
//   LabOrderAction action = labOrderAction(orders->first());
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "net/api_request.h"
#include "net/json_read.h"

// One receipt audit; only how many an order has matters.
struct LabQualityAudit {
    static LabQualityAudit fromJson(const Json &) { return {}; }
};

struct LabOrder {
    qint64 id = 0;
    bool hasId = false;  // false: the reply gave no readable id
    QString orderNumber;
    QString labName;
    QString teethFdi;
    QString shadeBodyPrimary;
    QString stumpShade;
    QString targetDeliveryDate;
    double labCostYer = 0.0;
    QString status;
    QString statusDisplay;
    bool isRushOrder = false;
    QList<LabQualityAudit> qualityAudits;

    // None when `quality_audits` holds an element that is not an object.
    static std::optional<LabOrder> fromJson(const Json &item);
};

struct LabCatalogItem {
    qint64 id = 0;
    bool hasId = false;
    QString name;
    QString substrateDisplay;
    double labBaseCostYer = 0.0;

    static LabCatalogItem fromJson(const Json &item);
};

struct LabPartner {
    qint64 id = 0;
    bool hasId = false;
    QString partnerName;
    QList<LabCatalogItem> catalogItems;

    // None when `catalog_items` holds an element that is not an object.
    static std::optional<LabPartner> fromJson(const Json &item);
};

// The list in `data` of a reply whose `status` is "success" (null or absent:
// empty); none for any other reply, a `data` that is not a list, or an
// element that cannot be read.
std::optional<QList<LabOrder>> readLabOrders(const Json &body);
std::optional<QList<LabPartner>> readLabPartners(const Json &body);

// "received_in_clinic" and "seated_and_cemented" count as received.
bool isReceivedOrCemented(const QString &status);

enum class LabOrderAction { none, qualityGate, cementation, passedLabel };
// The one action a card offers for the order's status; an order without a
// readable id offers no button.
LabOrderAction labOrderAction(const LabOrder &order);

// The defect classes of a rejected restoration, in the dialog's order.
struct LabDefectClass {
    QString code;
    QString label;
};
const QList<LabDefectClass> &labDefectClasses();

struct LabWorkOrder {
    qint64 patientId = 0;
    qint64 labPartnerId = 0;
    std::optional<qint64> catalogItemId;
    QString teeth;
    QString bodyShade;
    QString stumpShade;
    QString targetDeliveryDate;  // "yyyy-MM-dd"
    double labCost = 0.0;
    bool rushOrder = false;
    bool implantCase = false;
    QString notes;
};
// The dispatch's text fields in the service's order; `catalog_item_id` only
// when an item was chosen.
MultipartForm labWorkOrderForm(const LabWorkOrder &order);
// The shortest text that reads back as the same real, a whole number with
// ".0" (1500 gives "1500.0", 1250.5 gives "1250.5").
QString labCostText(double cost);

struct LabQualityAuditInput {
    qint64 orderId = 0;
    qint64 patientId = 0;
    bool approved = true;
    bool remakeRequired = false;
    bool fitAcceptable = true;
    bool shadeMatch = true;
    std::optional<QString> defectClass;
    QString notes;
};
Json labQualityAuditBody(const LabQualityAuditInput &audit);
// Approved for delivery only with no remake asked, the fit and the shade right.
bool isApprovedForDelivery(bool remakeRequired, bool fitAcceptable, bool shadeMatch);

// The snack bar after a recorded audit: what was sent, in green only when
// the work was approved.
struct LabAuditConfirmation {
    QString text;
    bool success = false;
};
LabAuditConfirmation labAuditConfirmation(bool approved, bool remakeRequired, bool isArabic);
