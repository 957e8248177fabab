// The application's one route table and its navigation state.
//
// A location is a path with an optional query ("/cockpit?record_pk=7").
// `match` turns it into the route it shows: the route's name, the screen type
// named by the table, whether it sits inside the main shell, and the screen's
// arguments converted from the path and query parameters with the table's
// defaults. A location that matches no route gives the error page. Text
// parameters arrive percent-decoded ("k%2F2" gives "k/2"): a screen that puts
// one into a request path encodes it again with encodePathSegment
// (net/url_paths.h) and sends nothing when that refuses it.
//
// `go` replaces the whole back stack by the new location; `push` puts it on
// top so that `pop` returns to the one below. The stack is a list of root
// pages: a full-screen page holds one entry, a shell page holds the entries
// of consecutive shell routes. Moving between shell routes keeps the shell
// page (same key) and only changes its entries; reaching a shell route from a
// full-screen route starts a new shell page. QML's RouterView draws `pages`.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include "ui/navigation.h"

class AppScope;
struct AuthState;

// What one location shows.
struct RouteMatch {
    QString location;  // after redirects, query included
    QString path;      // the location without its query
    QString name;      // the route's name; empty on the error page
    QString screen;    // the screen type that shows it
    bool inShell = false;
    bool isError = false;
    QVariantMap arguments;
    // The parameters the location itself carries, before the table's
    // defaults: its route's path parameters and its query, percent-decoded.
    QHash<QString, QString> given;
    // The navigation entries whose roles may open it; none for the screens
    // of signing in and the error page, which every role may see.
    QStringList areas;

    bool operator==(const RouteMatch &) const = default;
};

// One entry of the back stack; RouterView builds its screen once per key.
struct RouteEntry {
    Q_GADGET
    QML_VALUE_TYPE(routeEntry)
    Q_PROPERTY(int key MEMBER key)
    // The route's name; empty on the error page.
    Q_PROPERTY(QString name READ name)
    // The screen's type and its QML file (empty when no file of the module has its name).
    Q_PROPERTY(QString screen READ screen)
    Q_PROPERTY(QString screenUrl READ screenUrl)
    Q_PROPERTY(QString location READ location)
    Q_PROPERTY(QString path READ path)
    // The screen's initial properties.
    Q_PROPERTY(QVariantMap arguments READ arguments)
public:
    int key = 0;
    RouteMatch match;

    QString name() const { return match.name; }
    QString screen() const { return match.screen; }
    QString screenUrl() const;
    QString location() const { return match.location; }
    QString path() const { return match.path; }
    QVariantMap arguments() const { return match.arguments; }

    bool operator==(const RouteEntry &) const = default;
};

// One root page of the back stack: a full-screen page with its one entry, or
// the shell with the entries of consecutive shell routes.
struct RoutePage {
    Q_GADGET
    QML_VALUE_TYPE(routePage)
    Q_PROPERTY(int key MEMBER key)
    Q_PROPERTY(bool shell MEMBER shell)
    Q_PROPERTY(QList<RouteEntry> entries MEMBER entries)
public:
    int key = 0;
    bool shell = false;
    QList<RouteEntry> entries;

    bool operator==(const RoutePage &) const = default;
};

// Integer parameters: surrounding white space ignored, an optional sign, then
// decimal digits or 0x and hexadecimal digits (a leading 0 stays decimal).
std::optional<qint64> parseRouteInteger(const QString &text);
// The route a location shows, as the table matches it; it depends on nothing
// but the location (and the attached object).
RouteMatch matchRoute(const QString &location, const QVariant &attached = {});

// The fee: a decimal real with optional sign, fraction and exponent.
std::optional<double> parseRouteReal(const QString &text);

// Whether a user of `role` (none: no user, which the navigation reads as
// DENTIST) may open what `match` shows: the navigation shows that role one
// of its route's entries. The screens of signing in and the error page are
// open to every role.
bool roleMayOpen(const RouteMatch &match, const std::optional<QString> &role);
// The role of the signed-in user of `state` as the shell reads it: none
// without a user.
std::optional<QString> signedInRole(const AuthState &state);
// Where a signed-in user lands when the table refuses a location: the
// role's start screen (AuthState::startLocation) when the role may open it,
// else the first entry of the role's navigation (the profile at least).
QString landingLocation(const AuthState &state);

// The screens reach the router as `Navigation` (ui/navigation.h); the shell
// reads the rest of its state as `AppRouter`.
class AppRouter : public Navigation
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppRouter)
    QML_SINGLETON
    Q_PROPERTY(QString location READ location NOTIFY navigated)
    Q_PROPERTY(QString path READ path NOTIFY navigated)
    Q_PROPERTY(QString routeName READ routeName NOTIFY navigated)
    Q_PROPERTY(QList<RoutePage> pages READ stack NOTIFY navigated)
public:
    static constexpr int maxRedirects = 5;

    // Starts at "/", which the table redirects to /splash. Qt 6.4 builds a
    // default-constructible QML singleton itself instead of calling
    // create(): taking the scope keeps QML on the scope's instance.
    explicit AppRouter(AppScope &);
    static AppRouter *create(QQmlEngine *engine, QJSEngine *js);

    // `attached` is the object handed over with the navigation (the booking
    // ticket of /appointment-confirmation).
    void go(const QString &location, const QVariant &attached = {}) override;
    void push(const QString &location, const QVariant &attached = {}) override;
    // Returns to the location below the top one; false when there is none.
    bool pop() override;

    RouteMatch match(const QString &location, const QVariant &attached = {}) const;
    // Whether the signed-in user may open `location`; true when nobody is
    // signed in (the table has no sign-in guard).
    bool mayOpen(const QString &location) const override;
    // landingLocation of the signed-in user; /home while nobody is signed in.
    QString startLocation() const override;
    // The QML file of the screen that `location` shows; empty when no file
    // of the module has its name.
    Q_INVOKABLE QString screenUrlOf(const QString &location) const
    {
        return RouteEntry{0, match(location)}.screenUrl();
    }

    QString location() const;
    QString path() const;
    QString routeName() const;
    bool canPop() const override;
    const QList<RoutePage> &stack() const { return m_pages; }

private:
    // The entry `location` gives. When the signed-in user's role may not
    // open it, the entry of their landing location instead, and `refused`
    // is set: nothing of the refused screen is built.
    RouteEntry newEntry(const QString &location, const QVariant &attached, bool &refused);
    // The stack becomes `entry` alone.
    void replaceWith(RouteEntry entry);
    // A refused location: the user lands on `landing` alone, unless already there.
    void land(RouteEntry landing);
    const RouteMatch &current() const { return m_pages.last().entries.last().match; }

    QList<RoutePage> m_pages;
    int m_nextKey = 1;
    QString m_openOnceSignedIn;
};

// The process's one route table.
AppRouter &appRouter();
