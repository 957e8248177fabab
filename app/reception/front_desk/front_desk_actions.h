// What the front desk screen opens outside the application: the printed
// medical report of an appointment, handed to the operating system's
// browser. QML: `FrontDeskActions`.
//
//   FrontDeskActions.printMedicalReport(row.appointmentId)
#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>

class AppScope;

// The base URL + "clinic/print/medical-report/" + the id + "/".
QUrl medicalReportUrl(int appointmentId);

class FrontDeskActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit FrontDeskActions(AppScope &) {}
    static FrontDeskActions *create(QQmlEngine *engine, QJSEngine *js);

    // Opens the report without waiting for the browser. An id that is not a
    // whole number opens nothing; a link the rule refuses (not http or https)
    // or that no handler takes shows the red "could not open" snack bar.
    Q_INVOKABLE void printMedicalReport(const QVariant &appointmentId) const;
};
