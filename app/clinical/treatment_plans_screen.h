// The plans screen's state: the patient picked (or given by the route), the
// patient actually shown, the tier filter that outlives the screen, the plan
// cards of the shown patient, and the card actions (toggle a phase, print,
// share on WhatsApp).
//
//   TreatmentPlansController { patientId: 7; patientName: "..." }   // .cards, .shownName, .patientOptions
#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include "patient_picker.h"
#include "reception/json_load.h"
#include "treatment_plan_records.h"

class AppScope;

// `planTierFilterProvider`: "all", "ideal", "alternative" or "phased"; starts
// as "all" and lives for the process.
class PlanTierFilter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString tier READ tier WRITE setTier NOTIFY tierChanged)
public:
    explicit PlanTierFilter(AppScope &) {}
    static PlanTierFilter *create(QQmlEngine *engine, QJSEngine *js);
    QString tier() const { return m_tier; }
    void setTier(const QString &tier);

signals:
    void tierChanged();

private:
    QString m_tier = QStringLiteral("all");
};
PlanTierFilter &planTierFilterProvider();

// The plans whose tier is `filter` (every plan for "all"), in list order.
QList<TreatmentPlan> plansOfTier(const QList<TreatmentPlan> &plans, const QString &filter);
// The progress as shown beside the bar: cut to a whole percent, then "%".
QString planProgressText(double progress);
// The production web address, "dental/print/treatment-plan/", the id and "/".
QUrl treatmentPlanPrintUrl(qint64 planId);
// The WhatsApp message about `plan` greeting `patientName`; none when the
// plan's reference cannot travel as one path segment.
std::optional<QString> planShareMessage(const TreatmentPlan &plan, const QString &patientName);
// The recipient for the click-to-chat link: digits only.
QString whatsAppRecipient(const QString &phone);

// The patient shown for the selected id: the selected id, or the index's
// first id when the index is not empty and lacks it; the index's name for
// it, else the selected name, else the route's name.
struct ShownPatient {
    qint64 id = 1;
    QString name;
};
ShownPatient shownPatient(qint64 selectedId, const std::optional<QString> &selectedName, const QString &routeName,
                          const PatientNameIndex &names);

class TreatmentPlansController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The route's values.
    Q_PROPERTY(qint64 patientId READ patientId WRITE setPatientId NOTIFY changed)
    Q_PROPERTY(QString patientName READ patientName WRITE setPatientName NOTIFY changed)
    Q_PROPERTY(qint64 shownId READ shownId NOTIFY changed)
    Q_PROPERTY(QString shownName READ shownName NOTIFY changed)
    // [{ id, label }] of the registered patients; empty hides the picker.
    Q_PROPERTY(QVariantList patientOptions READ patientOptions NOTIFY changed)
    Q_PROPERTY(JsonLoad *load READ load NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
public:
    explicit TreatmentPlansController(QObject *parent = nullptr);
    void classBegin() override {}
    void componentComplete() override;

    qint64 patientId() const { return m_routeId; }
    void setPatientId(qint64 id);
    QString patientName() const { return m_routeName; }
    void setPatientName(const QString &name);
    qint64 shownId() const { return shown().id; }
    QString shownName() const { return shown().name; }
    QVariantList patientOptions() const;
    JsonLoad *load() const { return m_load; }
    QVariantList cards() const;

    Q_INVOKABLE void pickPatient(qint64 id);
    Q_INVOKABLE void refresh();
    // Toggles the phase of the shown patient's plan; its button is disabled
    // while the request runs.
    Q_INVOKABLE void togglePhase(qint64 phaseId, bool completed);
    Q_INVOKABLE void printTreatmentPlan(int cardIndex);
    Q_INVOKABLE void sharePlanOnWhatsApp(int cardIndex);
    // { title, reference } of a card, for the signature pad.
    Q_INVOKABLE QVariantMap signTarget(int cardIndex) const;

    // The shown patient's plans that pass the filter, as on screen.
    QList<TreatmentPlan> shownPlans() const;
    // What sharing that card would open.
    std::optional<QUrl> shareUrl(int cardIndex) const;

signals:
    void changed();

private:
    ShownPatient shown() const;
    PatientNameIndex patientIndex() const;
    void watchShownPatient();

    bool m_complete = false;
    qint64 m_routeId = 1;
    QString m_routeName = QStringLiteral("المريض السريري");
    qint64 m_selectedId = 1;
    std::optional<QString> m_selectedName;
    JsonLoad *m_load = nullptr;
    QMetaObject::Connection m_loadWatch;
    QSet<qint64> m_pendingToggles;
};
