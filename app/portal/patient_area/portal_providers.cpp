/*
 * Turns each patient endpoint into a load that a page can bind to. A provider gives PortalLoad
 * three things: a path, a reader that accepts or refuses the reply body, and a view function that
 * turns the accepted JSON into what QML draws. The view is built from the stored JSON each time it
 * is read, so a language change needs no new request. The page providers come from AppScope, while
 * a dependant's dossier comes from a leased family keyed by id, and DependentDossier keeps its
 * lease through a shared pointer.
 */
#include "portal_providers.h"

#include "core/app_scope.h"
#include "core/leased_family.h"
#include "net/url_paths.h"
#include "portal_records.h"
#include "ui/locale_notifier.h"

namespace {
// Builds one map per entry, in the reply's order. `card` is a plain function pointer, so one loop
// serves the dependant, vitals, dose and vaccination lists.
QVariant listView(const Json &list, bool arabic, QVariantMap (*card)(const Json &, bool))
{
    QVariantList rows;
    for (const Json &entry : list)
        rows.append(card(entry, arabic));
    return rows;
}

}

// The base takes the Arabic default error and the body sets the English one; errorsInArabic says
// which language applies. A user reset drops the stored data, while a locale change only emits
// `changed`, which makes bindings read `view` again in the new language.
PortalLoad::PortalLoad(AppScope &scope, QString path, Reader reader, View view)
    : JsonLoad(std::move(path), std::move(reader), QStringLiteral("تعذر تحميل البيانات")), m_view(std::move(view))
{
    setEnglishDefaultError(QStringLiteral("Could not load the data"));
    connect(&scope, &AppScope::userDataReset, this, &JsonLoad::drop);
    connect(&scope.get<LocaleNotifier>(), &LocaleNotifier::localeChanged, this, &JsonLoad::changed);
}

bool PortalLoad::errorsInArabic() const
{
    return AppScope::instance().get<LocaleNotifier>().isArabic();
}

// Asks for the load before testing for data, so a first read starts the request and gives an
// invalid QVariant; the `changed` signal then brings the binding back to read the rows.
QVariant PortalLoad::view()
{
    ensureLoaded();
    if (!shown())
        return {};
    return m_view(value(), AppScope::instance().get<LocaleNotifier>().isArabic());
}

// The view ignores the language flag because ownDossierSections takes none.
MyHealthRecordProvider::MyHealthRecordProvider(AppScope &scope)
    : PortalLoad(scope, QStringLiteral("api/patient/my-health-record/"), readPortalRecord,
                 [](const Json &record, bool) { return QVariant(ownDossierSections(record)); })
{
}

MyHealthRecordProvider *MyHealthRecordProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<MyHealthRecordProvider>(engine, js);
}

EmergencyIdProvider::EmergencyIdProvider(AppScope &scope)
    : PortalLoad(scope, QStringLiteral("api/patient/emergency-id/"), readPortalRecord,
                 [](const Json &record, bool) { return QVariant(emergencyCard(record)); })
{
}

EmergencyIdProvider *EmergencyIdProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<EmergencyIdProvider>(engine, js);
}

// The reader guarantees a list of objects, so dependentLink can look up keys in each entry without
// checking its kind.
FamilyDependentsProvider::FamilyDependentsProvider(AppScope &scope)
    : PortalLoad(scope, QStringLiteral("api/patient/family/"), readPortalList,
                 [](const Json &list, bool arabic) { return listView(list, arabic, dependentLink); })
{
}

FamilyDependentsProvider *FamilyDependentsProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<FamilyDependentsProvider>(engine, js);
}

VitalsLogProvider::VitalsLogProvider(AppScope &scope)
    : PortalLoad(scope, QStringLiteral("api/patient/vitals/"), readPortalList,
                 [](const Json &list, bool arabic) { return listView(list, arabic, vitalReadingCard); })
{
}

VitalsLogProvider *VitalsLogProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<VitalsLogProvider>(engine, js);
}

AdherenceLogProvider::AdherenceLogProvider(AppScope &scope)
    : PortalLoad(scope, QStringLiteral("api/patient/adherence/"), readPortalList,
                 [](const Json &list, bool arabic) { return listView(list, arabic, doseCard); })
{
}

AdherenceLogProvider *AdherenceLogProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<AdherenceLogProvider>(engine, js);
}

VaccinationsProvider::VaccinationsProvider(AppScope &scope)
    : PortalLoad(scope, QStringLiteral("api/patient/vaccinations/"), readPortalList,
                 [](const Json &list, bool arabic) { return listView(list, arabic, vaccinationCard); })
{
}

VaccinationsProvider *VaccinationsProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<VaccinationsProvider>(engine, js);
}

MyHealthRecordProvider &myHealthRecordProvider()
{
    return AppScope::instance().get<MyHealthRecordProvider>();
}
EmergencyIdProvider &emergencyIdProvider()
{
    return AppScope::instance().get<EmergencyIdProvider>();
}
FamilyDependentsProvider &familyDependentsProvider()
{
    return AppScope::instance().get<FamilyDependentsProvider>();
}
VitalsLogProvider &vitalsLogProvider()
{
    return AppScope::instance().get<VitalsLogProvider>();
}
AdherenceLogProvider &adherenceLogProvider()
{
    return AppScope::instance().get<AdherenceLogProvider>();
}
VaccinationsProvider &vaccinationsProvider()
{
    return AppScope::instance().get<VaccinationsProvider>();
}

// An id of "12" gives "api/patient/family/12/dossier/". Encoding keeps a "/" inside an id from
// adding a path level.
std::optional<QString> dependentDossierPath(const QString &dependentId)
{
    const std::optional<QString> segment = encodePathSegment(dependentId);
    if (!segment)
        return std::nullopt;
    return QStringLiteral("api/patient/family/") + *segment + QStringLiteral("/dossier/");
}

DependentDossierLoad::DependentDossierLoad(AppScope &scope, const QString &path)
    : PortalLoad(scope, path, readPortalRecord,
                 [](const Json &record, bool) { return QVariant(dependentDossierSections(record)); })
{
}

// Callers asking for the same id while it is held share one load; the lambda runs only to make a
// new one. The path is checked first, so a refused id never becomes a key in the family.
std::shared_ptr<DependentDossierLoad> dependentDossierProvider(const QString &dependentId)
{
    const std::optional<QString> path = dependentDossierPath(dependentId);
    if (!path)
        return nullptr;
    return AppScope::instance().get<LeasedFamily<QString, DependentDossierLoad>>().member(
        dependentId, [&] { return std::make_shared<DependentDossierLoad>(AppScope::instance(), *path); });
}

// QML calls this after the initial properties are set. Waiting for it keeps the default id "1"
// from being requested before the screen's own id arrives.
void DependentDossier::componentComplete()
{
    m_complete = true;
    watch();
}

// An unchanged id keeps the current load and emits nothing. Before completion the id is only
// stored, and componentComplete announces it.
void DependentDossier::setDependentId(const QString &id)
{
    if (id == m_dependentId)
        return;
    m_dependentId = id;
    watch();
}

void DependentDossier::watch()
{
    if (!m_complete)
        return;
    // The new load is obtained before the old pointer is released. A refused id leaves `load`
    // null, and the signal still goes out so that the screen lets go of the previous dossier.
    m_load = dependentDossierProvider(m_dependentId);
    emit loadChanged();
}
