// The patient's own pages' loads: one GET each, kept for the process once
// made and dropped at a change of user, so the next user's first visit loads
// their own. `view` is what the page draws (rebuilt for the language);
// `shown` stays true from the first good reply on, so a reload keeps the
// page on screen until the new reply arrives. Their errors are in the UI
// language.
//
//   MyHealthRecord.view.prescriptions     // QML
//   VitalsLog.start()                      // reload after a save
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqml.h>
#include <functional>
#include <memory>
#include <optional>

#include "data/json_load.h"

class AppScope;

class PortalLoad : public JsonLoad
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per patient page, from the page's provider")
    Q_PROPERTY(QVariant view READ view NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
public:
    using View = std::function<QVariant(const Json &value, bool arabic)>;
    PortalLoad(AppScope &scope, QString path, Reader reader, View view);

    // Reading it starts a dropped load.
    QVariant view();
    bool shown() const { return !value().is_null(); }

protected:
    bool errorsInArabic() const override;

private:
    View m_view;
};

// `view`: ownDossierSections of the record.
class MyHealthRecordProvider : public PortalLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MyHealthRecord)
    QML_SINGLETON
public:
    explicit MyHealthRecordProvider(AppScope &scope);
    static MyHealthRecordProvider *create(QQmlEngine *engine, QJSEngine *js);
};

// `view`: emergencyCard of the record.
class EmergencyIdProvider : public PortalLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(EmergencyId)
    QML_SINGLETON
public:
    explicit EmergencyIdProvider(AppScope &scope);
    static EmergencyIdProvider *create(QQmlEngine *engine, QJSEngine *js);
};

// `view`: [dependentLink].
class FamilyDependentsProvider : public PortalLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FamilyDependents)
    QML_SINGLETON
public:
    explicit FamilyDependentsProvider(AppScope &scope);
    static FamilyDependentsProvider *create(QQmlEngine *engine, QJSEngine *js);
};

// `view`: [vitalReadingCard].
class VitalsLogProvider : public PortalLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VitalsLog)
    QML_SINGLETON
public:
    explicit VitalsLogProvider(AppScope &scope);
    static VitalsLogProvider *create(QQmlEngine *engine, QJSEngine *js);
};

// `view`: [doseCard].
class AdherenceLogProvider : public PortalLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AdherenceLog)
    QML_SINGLETON
public:
    explicit AdherenceLogProvider(AppScope &scope);
    static AdherenceLogProvider *create(QQmlEngine *engine, QJSEngine *js);
};

// `view`: [vaccinationCard].
class VaccinationsProvider : public PortalLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Vaccinations)
    QML_SINGLETON
public:
    explicit VaccinationsProvider(AppScope &scope);
    static VaccinationsProvider *create(QQmlEngine *engine, QJSEngine *js);
};

MyHealthRecordProvider &myHealthRecordProvider();
EmergencyIdProvider &emergencyIdProvider();
FamilyDependentsProvider &familyDependentsProvider();
VitalsLogProvider &vitalsLogProvider();
AdherenceLogProvider &adherenceLogProvider();
VaccinationsProvider &vaccinationsProvider();

// One dependant's dossier, shared while a screen watches it and discarded
// after, so each opening loads it again. The id goes into the path as one
// encoded segment.
class DependentDossierLoad : public PortalLoad
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    DependentDossierLoad(AppScope &scope, const QString &path);
};
// None for an id that cannot be one path segment (empty, "." or ".."): no
// request is sent for it.
std::optional<QString> dependentDossierPath(const QString &dependentId);
std::shared_ptr<DependentDossierLoad> dependentDossierProvider(const QString &dependentId);

// The dependant dossier screen's hold on its load.
//
//   DependentDossier { dependentId: screen.dependentId }   // .load.view, .load.shown
//
// `load` is null for an id that no request can carry.
class DependentDossier : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString dependentId READ dependentId WRITE setDependentId NOTIFY loadChanged)
    Q_PROPERTY(DependentDossierLoad *load READ load NOTIFY loadChanged)
public:
    using QObject::QObject;
    void classBegin() override {}
    void componentComplete() override;

    QString dependentId() const { return m_dependentId; }
    void setDependentId(const QString &id);
    DependentDossierLoad *load() const { return m_load.get(); }

signals:
    void loadChanged();

private:
    void watch();

    bool m_complete = false;
    QString m_dependentId = QStringLiteral("1");
    std::shared_ptr<DependentDossierLoad> m_load;
};
