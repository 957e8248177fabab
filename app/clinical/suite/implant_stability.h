// The stability readings of one implant (ISQ from a resonance frequency
// analysis) with the warranty certificate the service issues, and the
// recording of a new reading. The readings of an implant are shared while a
// dialog watches them and discarded when it closes; a failed or refused load
// is shown as an error, not as "no readings". The typed reading is read by
// the shared typed-number rule: a text that is not a whole number is refused
// in the field, never sent as a preset value.
//
//   ImplantStabilityController { implantId: 3 }   // QML: .latest, .submitStabilityReading(text)
#pragma once

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <memory>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "data/dialog_controller.h"
#include "tracker_records.h"

struct ImplantStabilityReading {
    QString measurementStage = QStringLiteral("Placement (Week 0)");
    int isqValue = 75;
    std::optional<QString> warrantyCertificateId;
};

// "api/dental/implant/<implant>/rfa-warranty/", for the load and the recording.
QString implantStabilityPath(int implantId);
// One reading object; `isq_value` is its value's text read as a whole number.
ImplantStabilityReading readStabilityReading(const Json &object);
// The readings of a success reply, newest first as sent (no `data`: none);
// nothing for any other reply and for one whose `data` is not a list of objects.
std::optional<QList<ImplantStabilityReading>> readStabilityReadings(const Json &body);
// The typed reading as a whole number; none for an empty text, one that is
// not a number and one with a fraction. No range check: the service judges.
std::optional<int> typedStabilityReading(const QString &text);

std::shared_ptr<JsonLoad> implantStabilityReadingsProvider(int implantId);
void invalidateStabilityReadings(int implantId);

// The one recording of a reading at a time, for the process.
class ImplantStabilityNotifier : public TrackerWrite
{
    Q_OBJECT
public:
    explicit ImplantStabilityNotifier(AppScope &) {}

    // True when the service recorded it; the implant's readings then load again.
    QCoro::Task<bool> recordStabilityReading(int implantId, int isqValue);
};

// The stability dialog's controller: the readings of its implant and the
// submission of the typed value.
class ImplantStabilityController : public DialogController, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int implantId READ implantId WRITE setImplantId NOTIFY readingsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY readingsChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY readingsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY readingsChanged)
    // { isqValue, measurementStage, warrantyCertificateId (absent for none) }
    // of the newest reading; empty when there is none.
    Q_PROPERTY(QVariantMap latest READ latest NOTIFY readingsChanged)
public:
    using DialogController::DialogController;
    void classBegin() override {}
    void componentComplete() override;

    int implantId() const { return m_implantId; }
    void setImplantId(int id);
    bool isLoading() const;
    bool failed() const;
    QString errorText() const;
    QVariantMap latest() const;

    // The field's error for `text` ("" when it may be sent).
    Q_INVOKABLE QString fieldError(const QString &text) const;
    // Records the typed reading; on success the dialog closes with the green
    // confirmation, on a failure the dialog stays and the text shows in red.
    // A text refused by fieldError sends nothing.
    QCoro::Task<bool> submitStabilityReading(QString text);
    Q_INVOKABLE QCoro::QmlTask submit(const QString &text);
    Q_INVOKABLE void retry();

signals:
    void readingsChanged();

private:
    void watch();

    bool m_complete = false;
    int m_implantId = 1;
    std::shared_ptr<JsonLoad> m_readings;
    QMetaObject::Connection m_watch;
};
