// The patient quick edit sheet's controller: the name, phone and allergies of
// a queued patient's card, sent trimmed to the patient's quick update.
//
//   PatientQuickEditController { patientId: "12" }
//   controller.quickUpdatePatient({ full_name: name, phone: phone, allergies: allergies })
#pragma once

#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include "net/json_read.h"
#include "row_sheet_controller.h"

struct PatientQuickEdit {
    QString fullName;
    QString phone;
    QString allergies;
};

// "api/patients/<id>/quick-update/", the id as one encoded segment; none for
// an id that cannot be one (empty, "." or "..").
std::optional<QString> quickUpdatePath(const QString &patientId);
Json quickUpdateBody(const PatientQuickEdit &edit);

class PatientQuickEditController : public RowSheetController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString patientId MEMBER m_patientId NOTIFY patientIdChanged)
public:
    using RowSheetController::RowSheetController;

    void setPatientId(const QString &id) { m_patientId = id; }

    // False without sending for a card without an id.
    QCoro::Task<bool> quickUpdateTask(PatientQuickEdit edit);
    // quickUpdatePatient: `texts` holds full_name, phone and allergies.
    Q_INVOKABLE void quickUpdatePatient(const QVariantMap &texts);

signals:
    void patientIdChanged();

private:
    QString m_patientId;
};
