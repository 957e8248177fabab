/*
 * Declares the QML singleton through which callers navigate by location string.
 */
#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class AppScope;

class AppRouter : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppRouter)
    QML_SINGLETON
public:
    Q_INVOKABLE void go(const QString &location);
};
