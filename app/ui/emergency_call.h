// The emergency call: the top bar's emergency button and the patient's
// emergency card dial the same number. QML: `EmergencyCall.dial()`.
#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class AppScope;

// The number the emergency button dials.
inline constexpr const char *emergencyNumberUrl = "tel:195";

// Dials tel:195 through the operating system; the outcome is not reported.
void callEmergencyNumber();

class EmergencyCall : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Qt 6.4 builds a default-constructible QML singleton itself instead of
    // calling create(): taking the scope keeps QML on the scope's instance.
    explicit EmergencyCall(AppScope &) {}
    static EmergencyCall *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE void dial() const { callEmergencyNumber(); }
};
