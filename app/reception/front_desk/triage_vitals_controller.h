// The triage vitals sheet's controller: five readings typed at the front
// desk, stored in the appointment's medical file. A reading that is not a
// number is refused with a field error; nothing is sent in its place.
//
//   TriageVitalsController { appointmentId: 31 }
//   controller.saveTriageVitals({ systolic_bp: "120", ..., blood_glucose: "110" })
#pragma once

#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include "net/json_read.h"
#include "row_sheet_controller.h"

struct TriageVitalsTexts {
    QString systolic = QStringLiteral("120");
    QString diastolic = QStringLiteral("80");
    QString pulse = QStringLiteral("75");
    QString temperature = QStringLiteral("37.0");
    QString glucose = QStringLiteral("110");
};

// The request body, or the field errors keyed by the body's keys. The three
// pressures and the pulse are whole numbers; temperature and glucose are sent
// as reals (37 goes out as 37.0).
struct TriageVitalsReading {
    std::optional<Json> body;
    QVariantMap fieldErrors;
};
TriageVitalsReading readTriageVitals(const TriageVitalsTexts &texts);

class TriageVitalsController : public RowSheetController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int appointmentId MEMBER m_appointmentId NOTIFY appointmentIdChanged)
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged)
public:
    using RowSheetController::RowSheetController;

    QVariantMap fieldErrors() const { return m_fieldErrors; }
    void setAppointmentId(int id) { m_appointmentId = id; }

    // False without sending when a reading is not a number.
    QCoro::Task<bool> saveTask(TriageVitalsTexts texts);
    // saveTriageVitals: `texts` keyed by the body's keys.
    Q_INVOKABLE void saveTriageVitals(const QVariantMap &texts);

signals:
    void appointmentIdChanged();
    void fieldErrorsChanged();

private:
    int m_appointmentId = 0;
    QVariantMap m_fieldErrors;
};
