// What a screen asks of the application's router: open a location, put one
// on top of the back stack, return from it, and whether there is one to
// return to. Screens name this interface (QML: the `Navigation` singleton)
// and never the router itself, which lies above them; the router
// (shell/router/app_router.h) implements it and hands QML its own instance.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

class Navigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool canPop READ canPop NOTIFY navigated)
public:
    // The function that returns the one instance QML reads; the router
    // installs it when the library loads.
    using Instance = Navigation &(*)();
    static void setInstance(Instance instance);
    // The installed instance, owned by C++; null (with a warning) when none
    // was installed.
    static Navigation *create(QQmlEngine *engine, QJSEngine *js);

    // `go` replaces the whole back stack by `location`; `push` puts it on
    // top. `attached` is the object handed over with the navigation.
    Q_INVOKABLE virtual void go(const QString &location, const QVariant &attached = {}) = 0;
    Q_INVOKABLE virtual void push(const QString &location, const QVariant &attached = {}) = 0;
    // Returns to the location below the top one; false when there is none.
    Q_INVOKABLE virtual bool pop() = 0;
    virtual bool canPop() const = 0;
    // Whether the signed-in user's role may open `location` (a screen offers
    // a link only where it leads); every location when nothing refuses one.
    Q_INVOKABLE virtual bool mayOpen(const QString &location) const
    {
        Q_UNUSED(location);
        return true;
    }
    // The signed-in user's own start screen, where the router lands a role
    // on a location it may not open. A screen's "home" button goes here
    // (`goStart`), never to /home itself, which a patient, a lab or an
    // accountant may not open. /home while nobody is signed in.
    Q_INVOKABLE virtual QString startLocation() const { return QStringLiteral("/home"); }
    Q_INVOKABLE void goStart() { go(startLocation()); }

signals:
    void navigated();

protected:
    explicit Navigation(QObject *parent = nullptr) : QObject(parent) {}
};
