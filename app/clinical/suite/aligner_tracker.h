// The clear-aligner tracker of a patient: the plans the service keeps for
// them, what the panel shows of the first one, and the move to the next
// tray. The plans of a patient are shared while a panel watches them and
// discarded after. A failed or refused load is an error, not an empty list:
// the panel then offers a retry and never moves a plan it did not read.
//
//   AlignerTrackerController { patientId: 7 }   // QML: .planName, .currentStage, .advance()
#pragma once

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqml.h>
#include <memory>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "tracker_records.h"

struct AlignerPlan {
    QString planName = QStringLiteral("سلسلة التقويم الشفاف");
    int totalStages = 30;
    int currentStage = 1;
    int daysPerStage = 14;
};

// "api/dental/patient/<patient>/aligner-tracker/", for the load and the update.
QString alignerTrackerPath(int patientId);
// One plan object; each integer is its value's text read as a whole number
// (so 12 and "12" give 12, while 12.0 and "abc" give the default).
AlignerPlan readAlignerPlan(const Json &object);
// The plans of a success reply (no `data`: none); nothing for any other reply
// and for one whose `data` is not a list of objects.
std::optional<QList<AlignerPlan>> readAlignerPlans(const Json &body);

// What the card shows of the first plan, or of none.
struct AlignerCard {
    QString planName;
    int currentStage = 1;
    int totalStages = 30;
    int daysPerStage = 14;
    // current / total within [0, 1]; 0 when total is below 1.
    double progress = 0;
    // A next tray exists (current below total).
    bool hasNextStage = false;
};
AlignerCard alignerCardOf(const std::optional<AlignerPlan> &plan);

std::shared_ptr<JsonLoad> alignerPlansProvider(int patientId);
// The watched plans of the patient load again; unwatched ones load on next use.
void invalidateAlignerPlans(int patientId);

// The one update of aligner plans at a time, for the process.
class AlignerUpdateNotifier : public TrackerWrite
{
    Q_OBJECT
public:
    explicit AlignerUpdateNotifier(AppScope &) {}

    // Posts the plan with its new current stage; true when the service saved
    // it, and the patient's plans then load again.
    QCoro::Task<bool> advanceAlignerStage(int patientId, QString planName, int totalStages, int currentStage,
                                          int daysPerStage);
};

// The panel's view of one patient's plans: loading, failed (with its text)
// or the card of the first plan, and whether the next tray may be posted.
class AlignerTrackerController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int patientId READ patientId WRITE setPatientId NOTIFY plansChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY plansChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY plansChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY plansChanged)
    // A card can be drawn: plans were read (a reload keeps the last ones).
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY plansChanged)
    Q_PROPERTY(QString planName READ planName NOTIFY plansChanged)
    Q_PROPERTY(int currentStage READ currentStage NOTIFY plansChanged)
    Q_PROPERTY(int totalStages READ totalStages NOTIFY plansChanged)
    Q_PROPERTY(int daysPerStage READ daysPerStage NOTIFY plansChanged)
    Q_PROPERTY(double progress READ progress NOTIFY plansChanged)
    Q_PROPERTY(bool canAdvance READ canAdvance NOTIFY canAdvanceChanged)
public:
    using QObject::QObject;
    void classBegin() override {}
    void componentComplete() override;

    int patientId() const { return m_patientId; }
    void setPatientId(int id);
    bool isLoading() const;
    bool failed() const;
    QString errorText() const;
    bool hasCard() const { return m_card.has_value(); }
    QString planName() const { return card().planName; }
    int currentStage() const { return card().currentStage; }
    int totalStages() const { return card().totalStages; }
    int daysPerStage() const { return card().daysPerStage; }
    double progress() const { return card().progress; }
    // Plans were read and none is loading, no update runs, a next tray exists.
    bool canAdvance() const;

    // Posts the shown plan at the next tray; a failure shows its text in red.
    QCoro::Task<bool> advanceTask();
    Q_INVOKABLE QCoro::QmlTask advance();
    Q_INVOKABLE void retry();

signals:
    void plansChanged();
    void canAdvanceChanged();

private:
    void watch();
    void readCard();
    AlignerCard card() const { return m_card.value_or(AlignerCard{}); }

    bool m_complete = false;
    int m_patientId = 1;
    std::shared_ptr<JsonLoad> m_plans;
    std::optional<AlignerCard> m_card;
    QMetaObject::Connection m_watch;
};
