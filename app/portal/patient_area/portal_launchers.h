// The patient-portal sheets and dialogs: the health passport (which other
// areas open too), the new dependant, the vitals reading and the dose.
// QML: `PortalLaunchers`. Each opens and returns at once.
#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class AppScope;

// The health-passport QR sheet, as a bottom sheet that may take the full height.
void showHealthPassportSheet();
// Over the family vault; a tap outside closes it.
void showAddDependentDialog();
void showLogVitalSheet();
void showLogDoseSheet();

class PortalLaunchers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PortalLaunchers(AppScope &) {}
    static PortalLaunchers *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE void showHealthPassportSheet() const { ::showHealthPassportSheet(); }
    Q_INVOKABLE void showAddDependentDialog() const { ::showAddDependentDialog(); }
    Q_INVOKABLE void showLogVitalSheet() const { ::showLogVitalSheet(); }
    Q_INVOKABLE void showLogDoseSheet() const { ::showLogDoseSheet(); }
    // A report or image link from the service: http and https only.
    Q_INVOKABLE bool openServiceLink(const QString &link) const;
    // The contact's phone, dialled as digits with one leading "+".
    Q_INVOKABLE void callPhone(const QString &phone) const;
};
