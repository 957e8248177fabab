// The health passport's link: the production web address, then
// "patient/passport/" and the signed-in user's id, "?brand=" and the
// edition's English name as it is, "&flavor=" and the edition's value name.
// Nobody signed in, or a profile without an id, gives no link: the sheet
// then asks to sign in instead of drawing another patient's code.
//
//   HealthPassport.link(AuthNotifier.state.isAuthenticated, AuthNotifier.state.user.id, Brand.nameEn, Brand.isEnterprise)
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class AppScope;

QString healthPassportLink(bool signedIn, const QString &userId, const QString &brandNameEn, bool enterprise);

class HealthPassport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit HealthPassport(AppScope &) {}
    static HealthPassport *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE QString link(bool signedIn, const QString &userId, const QString &brandNameEn, bool enterprise) const
    {
        return healthPassportLink(signedIn, userId, brandNameEn, enterprise);
    }
};
