// The values the sign-in form starts with: the build's sample login and
// password (both empty unless the build sets them). QML: `SignInDefaults`.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class AppScope;

class SignInDefaults : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString login READ login CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
public:
    explicit SignInDefaults(AppScope &) {}
    static SignInDefaults *create(QQmlEngine *engine, QJSEngine *js);

    QString login() const;
    QString password() const;
};
