/*
 * Shares one live notifier per appointment id among its holders. The map keeps only weak pointers,
 * so the shared handles given out, such as the one a lease stores, decide how long a workspace
 * lives. A lease takes its handle once QML has finished setting its properties, and again at each
 * later change of id.
 */
#include "clinical_workspace_provider.h"

#include <QJSEngine>

#include "core/app_scope.h"
#include "net/api_client.h"

ClinicalWorkspaceProvider::ClinicalWorkspaceProvider(AppScope &scope)
{
    connect(&scope, &AppScope::userDataReset, this, &ClinicalWorkspaceProvider::resetUserData);
}

std::shared_ptr<ClinicalWorkspaceNotifier> ClinicalWorkspaceProvider::watch(int appointmentId)
{
    if (auto alive = watched(appointmentId))
        return alive;
    auto created = std::make_shared<ClinicalWorkspaceNotifier>(appointmentId, apiClientProvider());
    // Only the shared pointers may delete the notifier; the QML engine could otherwise claim a
    // parentless QObject and delete it as well.
    QJSEngine::setObjectOwnership(created.get(), QJSEngine::CppOwnership);
    m_notifiers[appointmentId] = created;
    created->loadWorkspace();
    return created;
}

std::shared_ptr<ClinicalWorkspaceNotifier> ClinicalWorkspaceProvider::watched(int appointmentId) const
{
    const auto it = m_notifiers.find(appointmentId);
    return it == m_notifiers.end() ? nullptr : it->second.lock();
}

void ClinicalWorkspaceProvider::resetUserData()
{
    // Expired entries are dropped here. `erase` returns the next iterator, so only the live branch
    // advances.
    for (auto it = m_notifiers.begin(); it != m_notifiers.end();) {
        if (auto alive = it->second.lock()) {
            alive->resetUserData();
            ++it;
        } else {
            it = m_notifiers.erase(it);
        }
    }
}

std::shared_ptr<ClinicalWorkspaceNotifier> clinicalWorkspaceProvider(int appointmentId)
{
    return AppScope::instance().get<ClinicalWorkspaceProvider>().watch(appointmentId);
}

void ClinicalWorkspaceLease::setAppointmentId(int appointmentId)
{
    if (m_appointmentId == appointmentId)
        return;
    m_appointmentId = appointmentId;
    // Before completion only the id is stored, so the default id 1 is not loaded when the
    // declaration sets another.
    if (m_complete)
        acquire();
    else
        emit notifierChanged();
}

void ClinicalWorkspaceLease::componentComplete()
{
    m_complete = true;
    acquire();
}

void ClinicalWorkspaceLease::acquire()
{
    m_notifier = clinicalWorkspaceProvider(m_appointmentId);
    emit notifierChanged();
}
