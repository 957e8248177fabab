// The patient-portal sheets that other areas open. QML: `PortalLaunchers`.
#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class AppScope;

// The health-passport QR sheet, as a bottom sheet; returns at once.
void showHealthPassportSheet();

class PortalLaunchers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PortalLaunchers(AppScope &) {}
    static PortalLaunchers *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE void showHealthPassportSheet() const { ::showHealthPassportSheet(); }
};
