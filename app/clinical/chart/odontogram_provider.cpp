/*
 * Connects the per-record charts to the application: the shared API client goes in, failed saves
 * come out as snack bars, and a user-data reset reaches every notifier. Access runs through
 * forRecord, which tracks creation and loading separately, so m_loaded can be emptied while the
 * notifiers live on. The selected tooth is a separate scope singleton.
 */
#include "odontogram_provider.h"

#include "core/app_scope.h"
#include "net/api_client.h"
#include "ui/snack_bar.h"

namespace {
// The red snack bar of a failed save.
void showSaveFailure(const QString &message)
{
    AppScope::instance().get<SnackBar>().showError(message);
}
}

OdontogramProvider::OdontogramProvider(AppScope &scope) : m_client(apiClientProvider())
{
    connect(&scope, &AppScope::userDataReset, this, &OdontogramProvider::resetUserData);
}

OdontogramProvider *OdontogramProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<OdontogramProvider>(engine, js);
}

OdontogramNotifier *OdontogramProvider::forRecord(int recordId)
{
    auto it = m_notifiers.find(recordId);
    if (it == m_notifiers.end()) {
        auto notifier = std::make_unique<OdontogramNotifier>(recordId, m_client);
        // Without this, the QML engine could take over a parentless object returned from an
        // invokable and delete it while the unique_ptr still owns it.
        QJSEngine::setObjectOwnership(notifier.get(), QJSEngine::CppOwnership);
        connect(notifier.get(), &OdontogramNotifier::saveFailed, this, &showSaveFailure);
        it = m_notifiers.emplace(recordId, std::move(notifier)).first;
    }
    if (!m_loaded[recordId]) {
        // Set before the load starts, so a nested call does not start another.
        m_loaded[recordId] = true;
        it->second->loadOdontogram();
    }
    return it->second.get();
}

void OdontogramProvider::applyStateToTooth(int recordId, int fdi, Odontogram::ToothSurfaceState chosen)
{
    // Going through forRecord means a first use also starts the load; withPendingTargets keeps the
    // new targets visible when it finishes.
    forRecord(recordId)->applyStateToTooth(fdi, chosen);
}

// The notifiers stay (a chart on screen still watches its own) but hold
// nothing of the previous user; each loads again at its next use.
void OdontogramProvider::resetUserData()
{
    for (auto &[recordId, notifier] : m_notifiers)
        notifier->resetUserData();
    m_loaded.clear();
}

SelectedToothProvider *SelectedToothProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<SelectedToothProvider>(engine, js);
}

void SelectedToothProvider::setFdi(int fdi)
{
    if (m_fdi == fdi)
        return;
    m_fdi = fdi;
    emit fdiChanged();
}

OdontogramProvider &odontogramProvider()
{
    return AppScope::instance().get<OdontogramProvider>();
}

SelectedToothProvider &selectedToothProvider()
{
    return AppScope::instance().get<SelectedToothProvider>();
}
