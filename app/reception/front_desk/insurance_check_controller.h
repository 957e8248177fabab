// The insurance check dialog's controller: asks the backend once whether a
// queued patient has active cover. The four lines of a cover, the no-cover
// text when the service says there is none, or the failure's own text when
// the request failed.
//
//   InsuranceCheckController { patientId: "12"; Component.onCompleted: verifyInsurance() }
#pragma once

#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include "data/dialog_controller.h"

class InsuranceCheckController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString patientId MEMBER m_patientId NOTIFY patientIdChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY resultChanged)
    // company_name, policy_number, coverage_percentage and expiry_date as
    // texts ("—" for one the service left out); empty without cover.
    Q_PROPERTY(QVariantMap coverage READ coverage NOTIFY resultChanged)
    // True only when the reply carried a cover; otherwise errorText says why.
    Q_PROPERTY(bool hasCover READ hasCover NOTIFY resultChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY resultChanged)
public:
    static QString noCoverText() { return QStringLiteral("لا توجد تغطية تأمينية نشطة للمريض."); }

    using DialogController::DialogController;

    void setPatientId(const QString &id) { m_patientId = id; }
    bool isLoading() const { return m_isLoading; }
    QVariantMap coverage() const { return m_coverage; }
    bool hasCover() const { return !m_coverage.isEmpty(); }
    QString errorText() const { return m_errorText; }

    QCoro::Task<void> verifyTask();
    // verifyInsurance: started once when the dialog opens; a second call
    // does nothing.
    Q_INVOKABLE void verifyInsurance();

signals:
    void patientIdChanged();
    void resultChanged();

private:
    QString m_patientId;
    bool m_started = false;
    bool m_isLoading = true;
    QVariantMap m_coverage;
    QString m_errorText;
};
