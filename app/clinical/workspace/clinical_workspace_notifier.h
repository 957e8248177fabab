// The workspace of one visit (one appointment): loads it from the backend,
// saves the clinical notes and adds prescription items, each followed by a
// reload that is awaited before the result is given. Nothing fails out of
// it: a failure becomes the state's `errorMessage` (Arabic) and a false
// result. Operations may overlap; each writes its copy of the current state
// as its steps complete, so the last write wins.
//
//   notifier.saveNotes(diagnosis, icd, hpi, exam, plan, instructions).then(saved => ...)   // QML
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "clinical_workspace_state.h"

class ApiClient;

// One prescription item as the callers send it: medication 1 for every item.
Json prescriptionItem(const QString &name, const QString &dose, const QString &frequency, const QString &duration);

class ClinicalWorkspaceNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per appointment, from ClinicalWorkspaceLease")
    Q_PROPERTY(int appointmentId READ appointmentId CONSTANT)
    Q_PROPERTY(ClinicalWorkspaceState state READ state NOTIFY stateChanged)

public:
    static QString loadFailedText() { return QStringLiteral("فشل تحميل بيانات الملف الطبي"); }
    static QString saveFailedText() { return QStringLiteral("فشل حفظ الملاحظات"); }
    static QString savedText() { return QStringLiteral("تم حفظ وتوثيق الملاحظات السريرية بنجاح"); }
    static QString prescriptionRefusedText() { return QStringLiteral("تعذر إضافة الدواء إلى الروشتة"); }

    // An added item, or the text of why it was not added.
    struct PrescriptionOutcome {
        bool added = false;
        QString failure;
    };

    ClinicalWorkspaceNotifier(int appointmentId, ApiClient &client, QObject *parent = nullptr);

    int appointmentId() const { return m_appointmentId; }
    const ClinicalWorkspaceState &state() const { return m_state; }

    static QString workspacePath(qint64 id);

    QCoro::Task<void> loadWorkspace();
    QCoro::Task<bool> saveClinicalNotes(Json body);
    QCoro::Task<bool> addPrescription(Json item);
    // addPrescription with the failure's text: the request failure's (also
    // kept in the state), or the refusing reply's `message`.
    QCoro::Task<PrescriptionOutcome> addPrescriptionItem(Json item);

    // loadWorkspace, not awaited (the refresh button, a retry).
    Q_INVOKABLE void reload();
    // saveClinicalNotes with the six notes, surrounding blanks removed.
    Q_INVOKABLE QCoro::QmlTask saveNotes(const QString &diagnosis, const QString &icd10Code,
                                         const QString &presentIllness, const QString &dentalExam,
                                         const QString &treatmentNotes, const QString &educationalNotes);
    // addPrescriptionItem with the four texts, surrounding blanks removed;
    // resolves with { added, error }.
    Q_INVOKABLE QCoro::QmlTask addPrescriptionFromForm(const QString &name, const QString &dose,
                                                       const QString &frequency, const QString &duration);

    // A change of user: the state goes back to its start, replies made for
    // the earlier user are dropped, and the workspace loads again.
    void resetUserData();

signals:
    void stateChanged();
    // A load ended in failure (its text is also the state's errorMessage).
    void loadFailed(const QString &message);

private:
    void setState(ClinicalWorkspaceState next);
    QCoro::Task<QVariant> addFromForm(Json item);

    int m_appointmentId;
    ApiClient &m_client;
    ClinicalWorkspaceState m_state;
    // Bumped at a change of user: a step of an earlier user's operation
    // writes nothing.
    quint64 m_generation = 0;
};
