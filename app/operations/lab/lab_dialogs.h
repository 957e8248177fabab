// The form state of the two lab dialogs. `LabWorkOrderForm` holds the chosen
// partner and catalog item, the cost text they set, the delivery date and
// its picker's bounds, and sends the work order; `LabQualityCheckForm` holds
// the three tick boxes and the defect class and records the audit. Each
// reports `sent` only after a success while the dialog still exists, so a
// dialog closed meanwhile shows nothing; `busy` while its request runs.
//
//   LabWorkOrderForm { id: form; patientId: 12; onSent: ... }   form.submit({ teeth: ..., ... })
//   LabQualityCheckForm { orderId: 5; patientId: 12; onSent: (text, success) => ... }
#pragma once

#include <QDate>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/choice_option.h"
#include "lab_records.h"

class LabWorkOrderForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 patientId READ patientId WRITE setPatientId NOTIFY changed)
    Q_PROPERTY(bool partnersLoading READ partnersLoading NOTIFY changed)
    // The failure's text when the partner list could not be loaded.
    Q_PROPERTY(QString partnersError READ partnersError NOTIFY changed)
    Q_PROPERTY(bool noPartners READ noPartners NOTIFY changed)
    // The partners and the chosen partner's catalog, each valued by its id
    // ("" stands for the free-text order).
    Q_PROPERTY(QList<ChoiceOption> partnerOptions READ partnerOptions NOTIFY changed)
    Q_PROPERTY(QList<ChoiceOption> catalogOptions READ catalogOptions NOTIFY changed)
    Q_PROPERTY(QVariant partnerValue READ partnerValue NOTIFY changed)
    Q_PROPERTY(QVariant catalogValue READ catalogValue NOTIFY changed)
    Q_PROPERTY(QString costText READ costText WRITE setCostText NOTIFY changed)
    Q_PROPERTY(QString costError READ costError NOTIFY changed)
    Q_PROPERTY(QString teethError READ teethError NOTIFY changed)
    // The picker's first and last days and the delivery day (year * 10000 +
    // month * 100 + day), and the date as sent.
    Q_PROPERTY(int firstDayKey READ firstDayKey NOTIFY changed)
    Q_PROPERTY(int lastDayKey READ lastDayKey NOTIFY changed)
    Q_PROPERTY(int deliveryDayKey READ deliveryDayKey NOTIFY changed)
    Q_PROPERTY(QString deliveryDateText READ deliveryDateText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    explicit LabWorkOrderForm(QObject *parent = nullptr);

    qint64 patientId() const { return m_patientId; }
    void setPatientId(qint64 id);
    bool partnersLoading() const;
    QString partnersError() const;
    bool noPartners() const;
    QList<ChoiceOption> partnerOptions() const;
    QList<ChoiceOption> catalogOptions() const;
    QVariant partnerValue() const;
    QVariant catalogValue() const;
    QString costText() const { return m_costText; }
    void setCostText(const QString &text);
    QString costError() const { return m_costError; }
    QString teethError() const { return m_teethError; }
    int firstDayKey() const;
    int lastDayKey() const;
    int deliveryDayKey() const;
    QString deliveryDateText() const { return m_deliveryDate.toString(QStringLiteral("yyyy-MM-dd")); }
    bool busy() const { return m_busy; }

    // The day the picker counts from (tests fix it); the delivery date starts
    // five days after it.
    void setToday(QDate today);

    Q_INVOKABLE void choosePartner(const QVariant &partnerId);
    Q_INVOKABLE void chooseCatalogItem(const QVariant &itemId);
    // A day the picker offered; any other day changes nothing.
    Q_INVOKABLE void pickDeliveryDay(int year, int month, int day);
    // { teeth, bodyShade, stumpShade, notes, implantCase, rushOrder }
    Q_INVOKABLE void submit(const QVariantMap &fields);

signals:
    void changed();
    void sent();

private:
    std::optional<LabPartner> chosenPartner() const;
    QCoro::Task<void> dispatch(LabWorkOrder order);

    qint64 m_patientId = 0;
    std::optional<qint64> m_partnerId;
    std::optional<qint64> m_catalogItemId;
    QString m_costText = QStringLiteral("0");
    QString m_costError;
    QString m_teethError;
    QDate m_today;
    QDate m_deliveryDate;
    bool m_busy = false;
};

class LabQualityCheckForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 orderId MEMBER m_orderId NOTIFY changed)
    Q_PROPERTY(qint64 patientId MEMBER m_patientId NOTIFY changed)
    Q_PROPERTY(bool fitAcceptable MEMBER m_fitAcceptable NOTIFY changed)
    Q_PROPERTY(bool shadeMatch MEMBER m_shadeMatch NOTIFY changed)
    Q_PROPERTY(bool remakeRequired MEMBER m_remakeRequired NOTIFY changed)
    // "" until a class is chosen.
    Q_PROPERTY(QString defectClass MEMBER m_defectClass NOTIFY changed)
    // The defect classes in the dialog's order; the value is the class's code.
    Q_PROPERTY(QList<ChoiceOption> defectOptions READ defectOptions CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    explicit LabQualityCheckForm(QObject *parent = nullptr) : QObject(parent) {}

    QList<ChoiceOption> defectOptions() const;
    bool busy() const { return m_busy; }

    // The audit as the tick boxes, the class and these notes make it.
    LabQualityAuditInput audit(const QString &notes) const;
    Q_INVOKABLE void submit(const QString &notes, bool isArabic);

signals:
    void changed();
    // The confirmation of what was sent; green only when approved.
    void sent(const QString &text, bool success);

private:
    qint64 m_orderId = 0;
    qint64 m_patientId = 0;
    bool m_fitAcceptable = true;
    bool m_shadeMatch = true;
    bool m_remakeRequired = false;
    QString m_defectClass;
    bool m_busy = false;
};
