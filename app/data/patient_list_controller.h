// The part that the screens showing one patient's list share (the treatment
// plans, the lab pipeline): the patient given by the route or picked in the
// drop-down of registered patients, the patient actually shown (shownPatient),
// the drop-down's entries, and the shown patient's list, taken from the
// screen's own provider family. Watchers hear `changed` when any of these
// moves, the list's own reloads included.
#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>

#include "data/json_load.h"
#include "patient_picker.h"

class PatientListController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    // The route's values.
    Q_PROPERTY(qint64 patientId READ patientId WRITE setPatientId NOTIFY changed)
    Q_PROPERTY(QString patientName READ patientName WRITE setPatientName NOTIFY changed)
    Q_PROPERTY(qint64 shownId READ shownId NOTIFY changed)
    Q_PROPERTY(QString shownName READ shownName NOTIFY changed)
    // The registered patients, each valued by the id; empty hides the picker.
    Q_PROPERTY(QList<ChoiceOption> patientOptions READ patientOptions NOTIFY changed)
    Q_PROPERTY(JsonLoad *load READ load NOTIFY changed)
public:
    using ListOf = std::function<JsonLoad *(qint64 patientId)>;

    PatientListController(ListOf listOf, QObject *parent);
    void classBegin() override {}
    void componentComplete() override;

    qint64 patientId() const { return m_routeId; }
    void setPatientId(qint64 id);
    QString patientName() const { return m_routeName; }
    void setPatientName(const QString &name);
    qint64 shownId() const { return shown().id; }
    QString shownName() const { return shown().name; }
    QList<ChoiceOption> patientOptions() const;
    JsonLoad *load() const { return m_load; }

    Q_INVOKABLE void pickPatient(qint64 id);

signals:
    void changed();

protected:
    ShownPatient shown() const;
    PatientNameIndex patientIndex() const;

private:
    void watchShownPatient();

    ListOf m_listOf;
    bool m_complete = false;
    qint64 m_routeId = 1;
    QString m_routeName = QStringLiteral("المريض السريري");
    qint64 m_selectedId = 1;
    std::optional<QString> m_selectedName;
    JsonLoad *m_load = nullptr;
    QMetaObject::Connection m_loadWatch;
};
