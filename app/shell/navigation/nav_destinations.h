// The shell's navigation list: fourteen entries, each shown only to its
// roles, and which of the visible entries the current location selects.
// QML reads them through the `NavDestinations` singleton.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

class AppScope;

struct NavDestination {
    Q_GADGET
    QML_VALUE_TYPE(navDestination)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString route MEMBER route)
    Q_PROPERTY(QString labelAr MEMBER labelAr)
    Q_PROPERTY(QString labelEn MEMBER labelEn)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString selectedIcon MEMBER selectedIcon)
public:
    QString id;
    QString route;
    QString labelAr;
    QString labelEn;
    QString icon;          // icon-font glyph name when not selected
    QString selectedIcon;  // glyph name when selected
    QStringList roles;     // empty: every role

    bool visibleTo(const QString &normalizedRole) const { return roles.isEmpty() || roles.contains(normalizedRole); }
};

// All entries, in the order the shell lists them.
const QList<NavDestination> &allNavDestinations();

// The entries visible to a role: none reads as DENTIST; a given role is
// trimmed and upper-cased and must then match an entry's role exactly.
QList<NavDestination> navDestinationsForRole(const std::optional<QString> &role);

// Which role sees which area of the program: an area is named by the ids of
// the entries that show it, and a role sees it when its navigation shows one
// of them. The route table (the screens a role may open) and the quick
// actions (the shortcuts it is offered) both ask here, so the navigation's
// table stays the one place that says who sees what.
namespace NavArea {
// The clinical screens: chart, suite, plans, and the visit's workspace.
inline const QStringList clinical{QStringLiteral("cockpit")};
// The front desk with its till, at either of its two locations.
inline const QStringList frontDesk{QStringLiteral("reception_queue"), QStringLiteral("reception_pos")};
// The clinic's day on the dentist home, and the front desk: where patients
// are registered and put in the queue.
inline const QStringList clinicDay{QStringLiteral("home"), QStringLiteral("reception_queue"),
                                   QStringLiteral("reception_pos")};
// The patient's own pages.
inline const QStringList patientArea{QStringLiteral("dossier")};
// Every role: the profile entry is shown to all.
inline const QStringList everyone{QStringLiteral("profile")};
}

// Whether `role` (read as navDestinationsForRole reads it) is shown one of
// the entries named by `entryIds`.
bool navShowsAny(const std::optional<QString> &role, const QStringList &entryIds);
// Who is offered the walk-in registration (the roles that see the clinic's
// day) and the voice scribe (those that see the clinical screens), wherever
// the shell offers them: the top bar, the drawer and the quick actions.
bool offersWalkIn(const std::optional<QString> &role);
bool offersVoiceScribe(const std::optional<QString> &role);
// The centre's staff: the roles whose navigation shows the dentist home or
// the front desk. A patient, a lab and an unlisted role are not.
bool isStaffRole(const std::optional<QString> &role);

// The first visible entry whose route is the location's path, or (other than
// /home) a prefix of it; -1 when none matches (a screen without an entry of
// its own, such as the emergency card, marks no entry current). A query is
// not compared.
int selectedNavIndex(const QString &location, const QList<NavDestination> &visible);

class NavDestinations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit NavDestinations(AppScope &) {}
    static NavDestinations *create(QQmlEngine *engine, QJSEngine *js);

    // navDestinationsForRole; `role` is null or undefined for no user.
    Q_INVOKABLE QList<NavDestination> forRole(const QVariant &role) const;
    // offersWalkIn and offersVoiceScribe; `role` as forRole takes it.
    Q_INVOKABLE bool offersWalkIn(const QVariant &role) const;
    Q_INVOKABLE bool offersVoiceScribe(const QVariant &role) const;
    // selectedNavIndex over `visible` as returned by forRole.
    Q_INVOKABLE int selectedIndex(const QString &location, const QList<NavDestination> &visible) const
    {
        return selectedNavIndex(location, visible);
    }
};
