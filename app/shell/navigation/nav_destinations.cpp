/*
 * Holds one table of navigation entries and answers role questions by filtering it. A role is
 * normalised and matched against each entry's role list, and the surviving entries keep table
 * order; the yes/no questions then ask whether certain entry ids survived. Changing an entry's
 * roles can therefore also change who is offered the walk-in, the voice scribe and the quick
 * actions. The QML methods convert their QVariant role and then call the free functions.
 */
#include "nav_destinations.h"

#include "core/app_scope.h"

namespace {
const QStringList clinicians{QStringLiteral("DENTIST"), QStringLiteral("SURGEON"), QStringLiteral("DOCTOR"),
                             QStringLiteral("HOSPITAL_ADMIN")};

QStringList cliniciansAnd(const QStringList &more)
{
    return clinicians + more;
}

QStringList roles(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

// One glyph for both states; the selected one is drawn in the primary colour.
NavDestination entry(const char *id, const char *route, const QString &labelAr, const char *labelEn, const char *glyph,
                     QStringList allowed)
{
    const QString name = QString::fromLatin1(glyph);
    return {QString::fromLatin1(id), QString::fromLatin1(route), labelAr, QString::fromUtf8(labelEn), name, name,
            std::move(allowed)};
}
}

const QList<NavDestination> &allNavDestinations()
{
    // Built on the first call and shared by reference afterwards. The directory entry is written
    // out in full because its two states use different glyphs, while entry() fills both from one.
    // An empty role list, as on profile, shows the entry to every role.
    static const QList<NavDestination> all{
        entry("home", "/home", QStringLiteral("الرئيسية السريرية"), "Master Dashboard", "dashboard",
              cliniciansAnd({QStringLiteral("RECEPTIONIST")})),
        entry("reception_queue", "/reception/queue", QStringLiteral("طابور كراسي الأسنان"), "Operatory Queue",
              "chair_alt", roles({"RECEPTIONIST", "DENTIST", "SURGEON", "CASHIER", "HOSPITAL_ADMIN"})),
        entry("reception_pos", "/reception/pos", QStringLiteral("الصندوق والتحصيل POS"), "POS Cashier Till",
              "point_of_sale", roles({"RECEPTIONIST", "CASHIER", "HOSPITAL_ADMIN", "ACCOUNTANT"})),
        entry("cockpit", "/cockpit", QStringLiteral("مخطط الأسنان \u2066360°\u2069"), "Odontogram 360°",
              "health_and_safety", clinicians),
        entry("advanced_suite", "/advanced-suite", QStringLiteral("المجموعة الذكية AI & 3D"), "AI & 3D Suite",
              "auto_awesome", clinicians),
        entry("plans", "/plans", QStringLiteral("الخطط العلاجية"), "Treatment Plans", "assignment", clinicians),
        entry("lab_orders", "/lab-orders", QStringLiteral("أوامر معمل الأسنان"), "Dental Lab SLA", "view_in_ar",
              roles({"DENTIST", "SURGEON", "DOCTOR", "DENTAL_LAB", "LABORATORY", "HOSPITAL_ADMIN"})),
        entry("wms", "/wms", QStringLiteral("مخازن الكراسي WMS"), "Chair-side WMS", "warehouse", clinicians),
        entry("commissions", "/commissions", QStringLiteral("عمولات وتسويات الأطباء"), "Doctor Payouts", "payments",
              roles({"DENTIST", "SURGEON", "DOCTOR", "ACCOUNTANT", "HOSPITAL_ADMIN"})),
        {QStringLiteral("directory"), QStringLiteral("/directory"), QStringLiteral("دليل الأطباء"),
         QStringLiteral("Specialists Directory"), QStringLiteral("people_outline"), QStringLiteral("people"),
         cliniciansAnd({QStringLiteral("RECEPTIONIST"), QStringLiteral("PATIENT")})},
        entry("catalogs", "/catalogs", QStringLiteral("كتالوج التسعير CDT"), "Master Chargemaster", "menu_book",
              roles({"RECEPTIONIST", "CASHIER", "HOSPITAL_ADMIN"})),
        entry("my_appointments", "/my-appointments", QStringLiteral("مواعيدي السريرية"), "My Appointments",
              "event_available", roles({"PATIENT"})),
        entry("dossier", "/dossier", QStringLiteral("الملف الطبي الموحد"), "My Health Dossier", "folder_shared",
              roles({"PATIENT"})),
        entry("profile", "/profile", QStringLiteral("الملف الشخصي والعيادة"), "Practice Settings", "settings", {}),
    };
    return all;
}

QList<NavDestination> navDestinationsForRole(const std::optional<QString> &role)
{
    // A missing role and a blank one differ: none reads as DENTIST, while a text of spaces trims
    // to an empty text, which no role list holds, so it sees just the profile entry. " cashier "
    // becomes CASHIER.
    const QString normalized = role ? role->trimmed().toUpper() : QStringLiteral("DENTIST");
    QList<NavDestination> visible;
    for (const NavDestination &d : allNavDestinations())
        if (d.visibleTo(normalized))
            visible.append(d);
    return visible;
}

bool navShowsAny(const std::optional<QString> &role, const QStringList &entryIds)
{
    // Ids that the table does not hold match nothing, and an empty `entryIds` gives false.
    for (const NavDestination &d : navDestinationsForRole(role))
        if (entryIds.contains(d.id))
            return true;
    return false;
}

bool offersWalkIn(const std::optional<QString> &role)
{
    return navShowsAny(role, NavArea::clinicDay);
}

bool offersVoiceScribe(const std::optional<QString> &role)
{
    return navShowsAny(role, NavArea::clinical);
}

bool isStaffRole(const std::optional<QString> &role)
{
    // The same test as offersWalkIn: ACCOUNTANT passes through reception_pos, while DENTAL_LAB
    // sees just lab_orders and profile and fails.
    return navShowsAny(role, NavArea::clinicDay);
}

int selectedNavIndex(const QString &location, const QList<NavDestination> &visible)
{
    // Without a query indexOf gives -1, and left(-1) returns the whole text.
    const QString path = location.left(location.indexOf(QLatin1Char('?')));
    for (int i = 0; i < visible.size(); ++i) {
        const QString &route = visible[i].route;
        // List order decides between several matches. "/plans/7?tab=1" is cut to "/plans/7" and
        // selects /plans, while /home needs an exact match. The index counts within `visible`:
        // /cockpit is 2 for DENTIST but 3 for HOSPITAL_ADMIN, who also sees reception_pos.
        if (route == path || (route != QLatin1String("/home") && path.startsWith(route)))
            return i;
    }
    return -1;
}

NavDestinations *NavDestinations::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<NavDestinations>(engine, js);
}

namespace {
std::optional<QString> roleOf(const QVariant &role)
{
    // QML's undefined and null both become nullopt here, which navDestinationsForRole() reads as
    // DENTIST, not as a user without rights.
    return role.isValid() && !role.isNull() ? std::optional<QString>(role.toString()) : std::nullopt;
}
}

QList<NavDestination> NavDestinations::forRole(const QVariant &role) const
{
    return navDestinationsForRole(roleOf(role));
}

bool NavDestinations::offersWalkIn(const QVariant &role) const
{
    return ::offersWalkIn(roleOf(role));
}

bool NavDestinations::offersVoiceScribe(const QVariant &role) const
{
    return ::offersVoiceScribe(roleOf(role));
}
