// `clinicalWorkspaceProvider`: one ClinicalWorkspaceNotifier per appointment
// id while something watches it. The first watch creates it and starts its
// load; when the last watch goes the notifier goes with its state, and a
// later watch starts again from the start. At a change of user every
// watched workspace forgets the previous user's visit and loads again.
//
//   ClinicalWorkspaceLease { id: workspace; appointmentId: 42 }    // QML
//   workspace.notifier.state.isLoading
#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqml.h>
#include <map>
#include <memory>

#include "clinical_workspace_notifier.h"

class AppScope;

class ClinicalWorkspaceProvider : public QObject
{
    Q_OBJECT
public:
    explicit ClinicalWorkspaceProvider(AppScope &scope);

    std::shared_ptr<ClinicalWorkspaceNotifier> watch(int appointmentId);
    // The notifier of a watched workspace, none when nobody watches it.
    std::shared_ptr<ClinicalWorkspaceNotifier> watched(int appointmentId) const;

private:
    void resetUserData();

    std::map<int, std::weak_ptr<ClinicalWorkspaceNotifier>> m_notifiers;
};

// The workspace of an appointment, watched while the handle is held.
std::shared_ptr<ClinicalWorkspaceNotifier> clinicalWorkspaceProvider(int appointmentId);

// Watches the workspace of `appointmentId` while the QML object that
// declares it lives.
class ClinicalWorkspaceLease : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int appointmentId READ appointmentId WRITE setAppointmentId NOTIFY notifierChanged)
    Q_PROPERTY(ClinicalWorkspaceNotifier *notifier READ notifier NOTIFY notifierChanged)
public:
    explicit ClinicalWorkspaceLease(QObject *parent = nullptr) : QObject(parent) {}

    int appointmentId() const { return m_appointmentId; }
    void setAppointmentId(int appointmentId);
    ClinicalWorkspaceNotifier *notifier() const { return m_notifier.get(); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void notifierChanged();

private:
    void acquire();

    int m_appointmentId = 1;
    bool m_complete = false;
    std::shared_ptr<ClinicalWorkspaceNotifier> m_notifier;
};
