// The patient's own forms: a new family dependant, a vitals reading and a
// dose. Each sends one POST at a time (the button is disabled meanwhile);
// any reply that does not fail counts, unless its body is a failure
// envelope. While the form is still shown a success closes it, reloads its
// list and shows a green snack bar; a failure shows a red "Error: " and the
// failure's text and keeps what was typed. A reply that arrives after the
// form closed changes nothing.
//
//   LogVitalController { id: form }
//   form.applyVitalTypeDefaults("glucose"); form.saveVitalReading()
#pragma once

#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/dialog_controller.h"
#include "net/json_read.h"

class PortalLoad;

// A request body, or the field errors keyed by the body's keys.
struct PortalForm {
    std::optional<Json> body;
    QVariantMap fieldErrors;
};

// The new dependant: four texts. An empty name gives neither body nor
// errors (nothing is sent); an age that is not a number is refused, one that
// is goes in Western digits with "." as its decimal mark; an empty age is
// sent empty.
PortalForm newDependent(const QString &name, const QString &relation, const QString &gender, const QString &age,
                        bool arabic);
// The new reading of `vitalType`: the pressures, pulse and SpO2 as integers,
// glucose and temperature as reals (110 goes out as 110.0). A text that is
// not such a number is refused with a field error.
PortalForm newVitalReading(const QString &vitalType, const QString &first, const QString &second, bool arabic);
// The texts a type's fields start with: { first, second } ("" where the
// type keeps the second text).
QVariantMap vitalTypeDefaults(const QString &vitalType);
Json newDose(const QString &medication, const QString &status, const QString &notes);

class PortalFormController : public DialogController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged)
public:
    using DialogController::DialogController;
    QVariantMap fieldErrors() const { return m_fieldErrors; }

signals:
    void fieldErrorsChanged();

protected:
    // Sends `form` unless it holds errors (shown instead) or a write runs.
    QCoro::Task<bool> submit(QString path, PortalForm form, QString successText, PortalLoad &reload);

private:
    QVariantMap m_fieldErrors;
};

class AddDependentController : public PortalFormController
{
    Q_OBJECT
    QML_ELEMENT
public:
    using PortalFormController::PortalFormController;
    QCoro::Task<bool> saveDependentTask(QString name, QString relation, QString gender, QString age);
    // saveDependent: the dialog's Save.
    Q_INVOKABLE void saveDependent(const QString &name, const QString &relation, const QString &gender,
                                   const QString &age);
};

class LogVitalController : public PortalFormController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString vitalType READ vitalType NOTIFY textsChanged)
    Q_PROPERTY(QString firstText READ firstText WRITE setFirstText NOTIFY textsChanged)
    Q_PROPERTY(QString secondText READ secondText WRITE setSecondText NOTIFY textsChanged)
public:
    using PortalFormController::PortalFormController;
    QString vitalType() const { return m_type; }
    QString firstText() const { return m_first; }
    QString secondText() const { return m_second; }
    void setFirstText(const QString &text);
    void setSecondText(const QString &text);

    // The type chosen in the drop-down: its default texts replace the typed ones.
    Q_INVOKABLE void applyVitalTypeDefaults(const QString &vitalType);
    QCoro::Task<bool> saveVitalReadingTask();
    Q_INVOKABLE void saveVitalReading();

signals:
    void textsChanged();

private:
    QString m_type = QStringLiteral("blood_pressure");
    QString m_first = QStringLiteral("120");
    QString m_second = QStringLiteral("80");
};

class LogDoseController : public PortalFormController
{
    Q_OBJECT
    QML_ELEMENT
public:
    using PortalFormController::PortalFormController;
    QCoro::Task<bool> saveDoseLogTask(QString medication, QString status, QString notes);
    Q_INVOKABLE void saveDoseLog(const QString &medication, const QString &status, const QString &notes);
};
