// The shell's navigation list: fourteen entries, each shown only to its
// roles, and which of the visible entries the current location selects.
// QML reads them through the `NavDestinations` singleton.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <optional>

class AppScope;

struct NavDestination {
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

// The first visible entry whose route is the location's path, or (other than
// /home) a prefix of it; 0 when none matches. A query is not compared.
int selectedNavIndex(const QString &location, const QList<NavDestination> &visible);

class NavDestinations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit NavDestinations(AppScope &) {}
    static NavDestinations *create(QQmlEngine *engine, QJSEngine *js);

    // Maps with the keys id, route, labelAr, labelEn, icon, selectedIcon.
    // `role` is null or undefined for no user.
    Q_INVOKABLE QVariantList forRole(const QVariant &role) const;
    // `visible` as returned by forRole.
    Q_INVOKABLE int selectedIndex(const QString &location, const QVariantList &visible) const;
};
