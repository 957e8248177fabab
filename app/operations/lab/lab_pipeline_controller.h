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

class LabPipelineController : public PatientListController
{
    Q_OBJECT
    QML_ELEMENT
    // A list never loaded shows the spinner; a reload keeps the last cards.
    Q_PROPERTY(bool firstLoad READ firstLoad NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool hasList READ hasList NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    // { orders, received, remakes, totalText }
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY changed)
public:
    explicit LabPipelineController(QObject *parent = nullptr);

    bool firstLoad() const;
    bool failed() const;
    bool hasList() const;
    QVariantList cards() const;
    QVariantMap summary() const;

    Q_INVOKABLE void refresh();
    // The order of a card for the QA dialog: { id, orderNumber, teethFdi, shadeBodyPrimary }.
    Q_INVOKABLE QVariantMap orderOf(int cardIndex) const;
    Q_INVOKABLE void markOrderCemented(int cardIndex);

private:
    QList<LabOrder> shownOrders() const;
};
