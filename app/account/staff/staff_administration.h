// Accounts for new colleagues and the centre-wide code-blue call, each in a
// dialog opened from the quick actions:
//
//   AccountDialogs.showAddDentistDialog()          // QML
//   AppScope::instance().get<AccountDialogs>().showCodeBlueDialog(location)
//
// Each dialog holds one controller (AddDentistController,
// HireReceptionistController, CodeBlueController) that sends its request
// through the shared client. A controller's `shown` turns false when its
// dialog closes; a reply that arrives after that is not shown (except a
// failed code blue, which is always reported). Every 2xx reply counts as
// success unless its body says the call failed.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "data/choice_option.h"
#include "data/dialog_controller.h"
#include "data/national_phone.h"

class AppScope;

// The welcome text sent to a new receptionist: greeting, user name, sign-in
// link. It never holds the password.
QString staffWelcomeText(const QString &username);
// The click-to-chat link to 967 + phone carrying the welcome text.
QUrl staffWelcomeLink(const QString &phone, const QString &username);
// Opens the link with the platform's URL launcher; false when it could not.
bool shareStaffWelcome(const QString &phone, const QString &username);

class AccountDialogs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The specialties a new dentist may be given; the value is the specialty's code.
    Q_PROPERTY(QList<ChoiceOption> dentistSpecialtyLabels READ dentistSpecialtyLabels CONSTANT)
public:
    explicit AccountDialogs(AppScope &) {}
    static AccountDialogs *create(QQmlEngine *engine, QJSEngine *js);

    // [{ value, label }] in the order offered; the value is the key sent.
    static QList<ChoiceOption> dentistSpecialtyLabels();

    // Modal: a tap outside does not close them.
    Q_INVOKABLE QCoro::QmlTask showAddDentistDialog();
    Q_INVOKABLE QCoro::QmlTask showHireReceptionistDialog();
    // An ordinary dialog: a tap outside closes it.
    Q_INVOKABLE QCoro::QmlTask showCodeBlueDialog(const QString &location);
};

struct NewDentist {
    QString fullName;
    QString phone;
    QString specialty = QStringLiteral("dentistry_orthodontics");
    QString feeText = QStringLiteral("5000");
    QString shareText = QStringLiteral("40");
    QString password;
};

class AddDentistController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString defaultPassword READ defaultPassword CONSTANT)
public:
    using DialogController::DialogController;
    static QString defaultPassword();

    // False without sending when a typed number is not one, or while a
    // request runs; the field checks are the dialog's.
    QCoro::Task<bool> submitTask(NewDentist dentist);
    // `form`: full_name, phone, specialty, fee, share, password.
    Q_INVOKABLE void submitAddDentist(const QVariantMap &form);
};

struct NewReceptionist {
    QString firstName;
    QString lastName;
    QString phone;
    QString username;
    QString password;
};

class HireReceptionistController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString defaultPassword READ defaultPassword CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString pictureFile READ pictureFile NOTIFY pictureFileChanged)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY pictureFileChanged)
public:
    using DialogController::DialogController;
    static QString defaultPassword();

    QString errorText() const { return m_errorText; }
    QString pictureFile() const { return m_pictureFile; }
    QUrl pictureUrl() const { return m_pictureFile.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_pictureFile); }

    // pickReceptionistPhoto: the chosen image becomes the picture; a cancel
    // changes nothing. `context` is the dialog (its window hosts the picker).
    QCoro::Task<void> pickPhotoTask(QObject *context, QString title);
    Q_INVOKABLE void pickPhoto(QObject *context, const QString &title);

    QCoro::Task<bool> submitTask(NewReceptionist receptionist);
    // `form`: first_name, last_name, phone, username, password.
    Q_INVOKABLE void submitHireReceptionist(const QVariantMap &form);

signals:
    void errorTextChanged();
    void pictureFileChanged();

private:
    void setErrorText(const QString &text);

    QString m_errorText;
    QString m_pictureFile;
};

class CodeBlueController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString location MEMBER m_location NOTIFY locationChanged)
public:
    using DialogController::DialogController;
    static constexpr int confirmationMs = 6000;
    static QColor confirmationColour();

    void setLocation(const QString &location)
    {
        if (m_location == location)
            return;
        m_location = location;
        emit locationChanged();
    }

    // broadcastCodeBlue. One request from the first press until its reply.
    QCoro::Task<bool> broadcastTask();
    Q_INVOKABLE void broadcast();

signals:
    void locationChanged();

private:
    QString m_location;
};
