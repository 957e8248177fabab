// The lab pipeline screen's state: the patient given by the route or picked,
// the patient actually shown, that patient's order cards with the one action
// each status allows, the summary of the list, refresh and cementation.
//
//   LabPipelineController { patientId: 1; patientName: "..." }   // .cards, .summary, .shownName
#pragma once

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include "data/patient_list_controller.h"
#include "lab_records.h"

// The summary bar of one list: counts and the total lab cost as "#,##0 YER".
struct LabSummary {
    int orders = 0;
    int received = 0;
    int remakes = 0;
    double totalCost = 0.0;
};
LabSummary labSummary(const QList<LabOrder> &orders);

// One order card as the lab pipeline draws it.
struct LabOrderCardRow {
    Q_GADGET
    QML_VALUE_TYPE(labOrderCardRow)
    Q_PROPERTY(QString orderNumber MEMBER orderNumber)
    Q_PROPERTY(QString labName MEMBER labName)
    Q_PROPERTY(QString statusDisplay MEMBER statusDisplay)
    // "received", "remake" or "other": the card's border, icon and chip colours.
    Q_PROPERTY(QString tone MEMBER tone)
    Q_PROPERTY(QString teethFdi MEMBER teethFdi)
    Q_PROPERTY(QString shadeBodyPrimary MEMBER shadeBodyPrimary)
    Q_PROPERTY(QString stumpShade MEMBER stumpShade)
    Q_PROPERTY(QString targetDeliveryDate MEMBER targetDeliveryDate)
    Q_PROPERTY(bool isRushOrder MEMBER isRushOrder)
    // The lab cost as "#,##0 YER".
    Q_PROPERTY(QString costText MEMBER costText)
    // The one action the status allows: "qualityGate", "cementation",
    // "passed" (a label) or "none".
    Q_PROPERTY(QString action MEMBER action)
public:
    QString orderNumber;
    QString labName;
    QString statusDisplay;
    QString tone;
    QString teethFdi;
    QString shadeBodyPrimary;
    QString stumpShade;
    QString targetDeliveryDate;
    bool isRushOrder = false;
    QString costText;
    QString action;

    bool operator==(const LabOrderCardRow &) const = default;
};

class LabPipelineController : public PatientListController
{
    Q_OBJECT
    QML_ELEMENT
    // A list never loaded shows the spinner; a reload keeps the last cards.
    Q_PROPERTY(bool firstLoad READ firstLoad NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool hasList READ hasList NOTIFY changed)
    Q_PROPERTY(QList<LabOrderCardRow> cards READ cards NOTIFY changed)
    // { orders, received, remakes, totalText }
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY changed)
public:
    explicit LabPipelineController(QObject *parent = nullptr);

    bool firstLoad() const;
    bool failed() const;
    bool hasList() const;
    QList<LabOrderCardRow> cards() const;
    QVariantMap summary() const;

    Q_INVOKABLE void refresh();
    // The order of a card for the QA dialog: { id, orderNumber, teethFdi, shadeBodyPrimary }.
    Q_INVOKABLE QVariantMap orderOf(int cardIndex) const;
    Q_INVOKABLE void markOrderCemented(int cardIndex);

private:
    QList<LabOrder> shownOrders() const;
};
