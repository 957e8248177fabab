/*
 * Turns a location string into a screen with its arguments, and keeps the back stack those screens
 * sit on. matchRoute does the first part without state: it splits the location, follows redirects
 * and tries the table's patterns in order, converting parameters as it goes. AppRouter's go and
 * push take that result through newEntry, which swaps in the user's landing location when the role
 * may not open it, then change m_pages and emit navigated. From the constructor on, m_pages holds
 * at least one page and each page at least one entry; current, canPop and replaceWith rely on
 * that.
 */
#include "app_router.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include "account/auth/auth_notifier.h"
#include "core/app_scope.h"
#include "net/build_environment.h"
#include "reception/booking/booking_ticket.h"
#include "shell/navigation/nav_destinations.h"

namespace {

// A parameter that is absent, or not a number where one is wanted, takes the
// fallback (none for the booking screen's doctor).
enum class Kind { Integer, Real, Text };

enum class Source { Path, Query };

// One row of a route's parameter list. The fallback is handed to the screen as it is, without
// passing through convert's parsing, so it must already have the type the screen expects: a qint64
// for Integer, a double for Real, or a null where the screen is to see that nothing was given.
struct Param {
    const char *argument;  // the screen's property
    Source source;
    const char *name;  // the path or query parameter
    Kind kind;
    QVariant fallback;
};

// The table fills these by position, so a new field in the middle shifts the rows below it.
// `takesTicket` comes last with a default, which lets the rows without a ticket leave it out.
struct Route {
    const char *pattern;
    const char *name;
    const char *screen;
    bool inShell;
    // The navigation entries whose roles may open it (nav_destinations.h):
    // its own entry, or for a screen without one the entries of the screens
    // that open it. None for the screens of signing in.
    QStringList areas;
    QList<Param> params;
    QVariantMap fixed;  // arguments that do not come from the location
    bool takesTicket = false;
};

const QString patientName = QStringLiteral("المريض السريري");

// A list even for one entry, so that a row can join it with a NavArea list, as the telemedicine
// route does to admit both the patient's and the clinical side.
QStringList area(const char *entryId)
{
    return {QString::fromLatin1(entryId)};
}

// The fallback is 1 written as qint64, the type parseRouteInteger yields, so the screen gets the
// same type whether or not the location carries a usable number.
Param pathInteger(const char *argument, const char *name)
{
    return {argument, Source::Path, name, Kind::Integer, qint64(1)};
}
Param queryInteger(const char *argument, const char *name)
{
    return {argument, Source::Query, name, Kind::Integer, qint64(1)};
}
Param patientNameParam()
{
    return {"patientName", Source::Query, "name", Kind::Text, patientName};
}

// In table order: the full-screen routes, then the shell's routes.
const QList<Route> &routeTable()
{
    // Built on the first call and shared afterwards. matchRoute takes the first pattern that fits,
    // so a fixed path added beside a parameter pattern of the same length, say "/doctor/new"
    // beside "/doctor/:id", has to stand above it.
    static const QList<Route> table{
        {"/splash", "splash", "SplashScreen", false, {}, {}, {}},
        {"/login", "login", "SignInScreen", false, {}, {}, {}},
        {"/register", "register", "RegistrationScreen", false, {}, {}, {}},
        {"/reception/tv", "reception_tv", "QueueTvDisplayScreen", false, NavArea::frontDesk, {}, {}},
        {"/workspace/:appointmentId",
         "clinical_workspace",
         "ClinicalWorkspaceScreen",
         false,
         NavArea::clinical,
         {pathInteger("appointmentId", "appointmentId")},
         {}},
        {"/appointment-confirmation",
         "appointment_confirmation",
         "AppointmentTicketScreen",
         false,
         area("directory"),
         {},
         {},
         true},
        {"/telemedicine/:appointmentId",
         "telemedicine_room",
         "VideoConsultationScreen",
         false,
         area("my_appointments") + NavArea::clinical,
         {{"appointmentId", Source::Path, "appointmentId", Kind::Text, QStringLiteral("1")}},
         {}},

        {"/home", "home", "DentistHomeScreen", true, area("home"), {}, {}},
        {"/reception/queue",
         "reception_queue",
         "FrontDeskScreen",
         true,
         area("reception_queue"),
         {},
         {{"initialTab", 0}}},
        {"/reception/pos", "reception_pos", "FrontDeskScreen", true, area("reception_pos"), {}, {{"initialTab", 2}}},
        {"/cockpit",
         "cockpit",
         "ClinicalCockpitScreen",
         true,
         area("cockpit"),
         {queryInteger("recordId", "record_pk"), queryInteger("patientId", "patient_pk"), patientNameParam()},
         {}},
        {"/plans",
         "treatment_plans",
         "TreatmentPlansScreen",
         true,
         area("plans"),
         {queryInteger("patientId", "patient_pk"), patientNameParam()},
         {}},
        {"/lab-orders",
         "lab_orders",
         "LabPipelineScreen",
         true,
         area("lab_orders"),
         {queryInteger("patientId", "patient_pk"), patientNameParam()},
         {}},
        {"/wms", "wms_inventory", "WmsScreen", true, area("wms"), {}, {}},
        {"/commissions", "commissions_ledger", "CommissionsLedgerScreen", true, area("commissions"), {}, {}},
        {"/advanced-suite",
         "advanced_suite",
         "AdvancedSuiteScreen",
         true,
         area("advanced_suite"),
         {queryInteger("recordId", "record_pk"), queryInteger("patientId", "patient_pk")},
         {}},
        {"/directory", "directory", "DentistDirectoryScreen", true, area("directory"), {}, {}},
        {"/doctor/:id",
         "doctor_profile",
         "DoctorProfileScreen",
         true,
         area("directory"),
         {pathInteger("doctorId", "id")},
         {}},
        {"/catalogs", "catalogs", "FormulariesCatalogScreen", true, area("catalogs"), {}, {}},
        {"/my-appointments", "my_appointments", "MyAppointmentsScreen", true, area("my_appointments"), {}, {}},
        {"/book",
         "book_appointment",
         "BookAppointmentScreen",
         true,
         area("directory"),
         {{"doctorId", Source::Query, "doctorId", Kind::Integer, QVariant::fromValue(nullptr)},
          {"doctorName", Source::Query, "doctorName", Kind::Text, QVariant::fromValue(nullptr)}},
         {}},
        {"/payment/:appointmentId",
         "appointment_payment",
         "AppointmentPaymentScreen",
         true,
         area("my_appointments"),
         {pathInteger("appointmentId", "appointmentId"),
          {"doctorName", Source::Query, "doctor", Kind::Text, QStringLiteral("الطبيب المعالج")},
          {"fee", Source::Query, "fee", Kind::Real, 5000.0}},
         {}},
        {"/dossier", "dossier", "HealthDossierScreen", true, area("dossier"), {}, {}},
        {"/emergency-id", "emergency_id", "EmergencyIdScreen", true, NavArea::patientArea, {}, {}},
        {"/vitals-tracker", "vitals_tracker", "VitalsTrackerScreen", true, NavArea::patientArea, {}, {}},
        {"/family-vault", "family_vault", "FamilyVaultScreen", true, NavArea::patientArea, {}, {}},
        {"/dependent-dossier/:dependentId",
         "dependent_dossier",
         "DependentDossierScreen",
         true,
         NavArea::patientArea,
         {{"dependentId", Source::Path, "dependentId", Kind::Text, QStringLiteral("1")},
          {"dependentName", Source::Query, "name", Kind::Text, QStringLiteral("فرد العائلة")}},
         {}},
        {"/vaccinations", "vaccinations", "VaccinationScheduleScreen", true, NavArea::patientArea, {}, {}},
        {"/pill-reminder", "pill_reminder", "MedicationAdherenceScreen", true, NavArea::patientArea, {}, {}},
        {"/profile", "profile", "ProfileSettingsScreen", true, area("profile"), {}, {}},
    };
    return table;
}

// The table's one redirect: "/" has no screen of its own.
std::optional<QString> redirectFor(const QString &path)
{
    if (path == QLatin1String("/"))
        return QStringLiteral("/splash");
    return std::nullopt;
}

// The page shown for a location that matches no route; it names the path.
RouteMatch errorPage(const QString &location, const QString &path)
{
    // `areas` is left empty, which makes roleMayOpen accept the page for every role; a mistyped
    // location therefore shows its path instead of sending the user to the landing screen.
    return RouteMatch{
        location, path, {}, QStringLiteral("RouteErrorPage"), false, true, {{QStringLiteral("path"), path}}};
}

// Used when the navigation to a ticket route hands over no BookingTicket, so the screen's `ticket`
// argument is set in either case.
BookingTicket defaultBookingTicket()
{
    BookingTicket ticket;
    ticket.id = 101;
    ticket.doctorName = QStringLiteral("د. استشاري طب وجراحة الأسنان");
    ticket.clinicName = QStringLiteral("Orvane 360");
    ticket.date = QStringLiteral("2026-09-10");
    ticket.time = QStringLiteral("10:00 AM");
    ticket.fee = 5000;
    return ticket;
}

// The plus signs are replaced before the percent-decoding: in a query "a+b%2Bc" gives "a b+c",
// while the other order would lose the encoded plus. Path segments keep "+" as it is.
QString decoded(QStringView encoded, bool plusIsSpace)
{
    QString text = encoded.toString();
    if (plusIsSpace)
        text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

struct Location {
    QString path;
    QHash<QString, QString> query;  // a key given twice keeps its last value
};

Location parseLocation(const QString &location)
{
    // When the mark is not found indexOf gives -1, and left(-1) returns the whole string, so a
    // location without "#" or "?" passes through these lines uncut.
    const QString withoutFragment = location.left(location.indexOf(QLatin1Char('#')));
    const qsizetype mark = withoutFragment.indexOf(QLatin1Char('?'));
    Location parsed{withoutFragment.left(mark), {}};
    if (mark < 0)
        return parsed;
    // Splitting comes before decoding, so an encoded "&" or "=" stays part of its value:
    // "name=a%26b" is one pair with the value "a&b".
    for (QStringView pair : QStringView(withoutFragment).mid(mark + 1).split(QLatin1Char('&'))) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // A key without "=" is kept with an empty value. Only the first "=" separates, so "k=a=b"
        // gives the value "a=b".
        const QStringView key = equals < 0 ? pair : pair.left(equals);
        const QStringView value = equals < 0 ? QStringView() : pair.mid(equals + 1);
        parsed.query.insert(decoded(key, true), decoded(value, true));
    }
    return parsed;
}

// Path parameters by name when `path` fits `pattern`; a parameter needs at
// least one character.
std::optional<QHash<QString, QString>> matchPattern(const QString &pattern, const QString &path)
{
    // Both sides start with an empty part before the first slash: "/doctor/7" gives "", "doctor"
    // and "7", which fits "/doctor/:id". The counts must be equal, so "/home/" with its extra
    // empty part does not fit "/home".
    const QList<QStringView> want = QStringView(pattern).split(QLatin1Char('/'));
    const QList<QStringView> have = QStringView(path).split(QLatin1Char('/'));
    if (want.size() != have.size())
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i].startsWith(QLatin1Char(':'))) {
            if (have[i].isEmpty())
                return std::nullopt;
            // Decoded only after the split, so an encoded slash stays inside its parameter instead
            // of adding a segment. Fixed segments are compared undecoded and case-sensitively.
            params.insert(want[i].mid(1).toString(), decoded(have[i], false));
        } else if (want[i] != have[i]) {
            return std::nullopt;
        }
    }
    return params;
}

// Absent and empty differ for text: "?name=" hands the screen an empty name, while a location
// without `name` gives the fallback. For numbers, an empty or unreadable value takes the fallback
// as well.
QVariant convert(const Param &param, const std::optional<QString> &raw)
{
    if (!raw)
        return param.fallback;
    switch (param.kind) {
    case Kind::Integer:
        if (auto value = parseRouteInteger(*raw))
            return *value;
        return param.fallback;
    case Kind::Real:
        if (auto value = parseRouteReal(*raw))
            return *value;
        return param.fallback;
    case Kind::Text:
        return *raw;
    }
    return param.fallback;
}

// Screen type name -> the QML file that defines it in the module. A screen
// joins the table by adding its file (named after its type) to the module;
// a screen that cannot be found or loaded shows a placeholder.
const QHash<QString, QString> &screenFiles()
{
    // The resources are searched once, on first use, and the result is kept for the life of the
    // process. The base name is the key, so the folder of a screen doesn't matter, but its file
    // name must equal the table's screen type.
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> found;
        QDirIterator it(QStringLiteral(":/app"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The iterator yields paths such as ":/app/x/Y.qml"; putting "qrc" in front makes the
            // "qrc:/app/x/Y.qml" form that QML loads as a URL.
            found.insert(QFileInfo(file).completeBaseName(), QStringLiteral("qrc") + file);
        }
        return found;
    }();
    return files;
}

}  // namespace

QString RouteEntry::screenUrl() const
{
    return screenFiles().value(match.screen);
}

// Sign and base prefix are taken off first, then each remaining character is checked, so
// toLongLong never sees a second sign or inner spaces. For example " -0x1F " gives -31 and "010"
// gives 10, while "+-5" is refused.
std::optional<qint64> parseRouteInteger(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    QString sign;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        if (digits.front() == QLatin1Char('-'))
            sign = QStringLiteral("-");
        digits = digits.mid(1);
    }
    int base = 10;
    // More than two characters are required, so a bare "0x" stays decimal and is refused at its
    // "x".
    if (digits.size() > 2 && digits.front() == QLatin1Char('0')
        && (digits[1] == QLatin1Char('x') || digits[1] == QLatin1Char('X'))) {
        base = 16;
        digits = digits.mid(2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        const bool decimal = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex =
            (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
    }
    bool ok = false;
    // The sign goes back on before the conversion so that the lowest qint64 can be read, whose
    // magnitude alone would not fit. A number out of range clears `ok` and gives none.
    const qint64 value = (sign + digits.toString()).toLongLong(&ok, base);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> parseRouteReal(const QString &text)
{
    static const QRegularExpression grammar(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!grammar.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // The grammar sets no limit on the exponent, so "1e999" gets this far and is turned away here.
    if (!ok || !qIsFinite(value))
        return std::nullopt;
    return value;
}

AppRouter::AppRouter(AppScope &)
{
    bool refused = false;
    const RouteEntry entry = newEntry(QStringLiteral("/"), {}, refused);
    // Pages and entries draw their keys from the same counter: the first entry has key 1 and its
    // page key 2, and no key is given out twice.
    m_pages = {RoutePage{m_nextKey++, entry.match.inShell, {entry}}};
    // A development build opens `--open <location>` over the first screen
    // of the shell (after sign-in): the way into a screen that has no button
    // for a role, such as the dentist's side of a video consultation.
    if (buildEnvironment() == EnvironmentType::dev) {
        const QStringList arguments = QCoreApplication::arguments();
        const qsizetype at = arguments.indexOf(QStringLiteral("--open"));
        // `at` is -1 without the option and 0 would be the program's own name. The value must
        // follow as the next argument and start with a slash, otherwise nothing is opened.
        if (at > 0 && at + 1 < arguments.size() && arguments[at + 1].startsWith(u'/'))
            m_openOnceSignedIn = arguments[at + 1];
    }
    // Pushed once the navigation that reached the shell has been drawn, not
    // from inside it.
    connect(
        this, &AppRouter::navigated, this,
        [this] {
            // The exchange empties the member before push runs, so the navigated signal that push
            // itself emits finds nothing left to open. The location still passes newEntry's role
            // check.
            if (!m_openOnceSignedIn.isEmpty() && current().inShell)
                push(std::exchange(m_openOnceSignedIn, QString()));
        },
        Qt::QueuedConnection);
}

AppRouter *AppRouter::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<AppRouter>(engine, js);
}

RouteMatch AppRouter::match(const QString &requested, const QVariant &attached) const
{
    return matchRoute(requested, attached);
}

RouteMatch matchRoute(const QString &requested, const QVariant &attached)
{
    QString location = requested;
    Location parsed = parseLocation(location);
    int redirects = 0;
    while (const auto target = redirectFor(parsed.path)) {
        // Five redirects are followed and a sixth gives the error page, so a cycle added to the
        // redirects cannot hang the loop.
        if (++redirects > AppRouter::maxRedirects)
            return errorPage(location, parsed.path);
        // The target replaces the whole location, so a query on the redirected one is dropped:
        // "/?a=1" becomes plain "/splash".
        location = *target;
        parsed = parseLocation(location);
    }

    for (const Route &route : routeTable()) {
        const auto pathParams = matchPattern(QString::fromLatin1(route.pattern), parsed.path);
        if (!pathParams)
            continue;
        // The fixed arguments go in first; a parameter with the same argument name would overwrite
        // them.
        QVariantMap arguments = route.fixed;
        for (const Param &param : route.params) {
            const QHash<QString, QString> &source = param.source == Source::Path ? *pathParams : parsed.query;
            const QString name = QString::fromLatin1(param.name);
            arguments.insert(QString::fromLatin1(param.argument),
                             convert(param, source.contains(name) ? std::optional(source.value(name)) : std::nullopt));
        }
        if (route.takesTicket) {
            const bool isTicket = attached.metaType() == QMetaType::fromType<BookingTicket>();
            arguments.insert(QStringLiteral("ticket"),
                             isTicket ? attached : QVariant::fromValue(defaultBookingTicket()));
        }
        QHash<QString, QString> given = parsed.query;
        // Path parameters are inserted over the query and win on a shared name: "/doctor/7?id=9"
        // leaves `id` as "7".
        given.insert(*pathParams);
        return RouteMatch{location,
                          parsed.path,
                          QString::fromLatin1(route.name),
                          QString::fromLatin1(route.screen),
                          route.inShell,
                          false,
                          arguments,
                          std::move(given),
                          route.areas};
    }
    return errorPage(location, parsed.path);
}

bool roleMayOpen(const RouteMatch &match, const std::optional<QString> &role)
{
    // The empty list is let through before the navigation is asked, because the routes of signing
    // in and the error page name no entry that could be shown to anyone.
    return match.areas.isEmpty() || navShowsAny(role, match.areas);
}

std::optional<QString> signedInRole(const AuthState &state)
{
    return state.user ? std::optional(state.user->role) : std::nullopt;
}

QString landingLocation(const AuthState &state)
{
    const QString start = state.startLocation();
    const std::optional<QString> role = signedInRole(state);
    // The start screen is matched like any other location, so a role whose start is outside its
    // own navigation falls through to its first visible entry. Before sign-in the start location
    // is returned unchecked.
    if (!state.isAuthenticated || roleMayOpen(matchRoute(start), role))
        return start;
    const QList<NavDestination> visible = navDestinationsForRole(role);
    return visible.isEmpty() ? QStringLiteral("/profile") : visible.first().route;
}

bool AppRouter::mayOpen(const QString &location) const
{
    const AuthNotifier *auth = AppScope::instance().find<AuthNotifier>();
    // Asks the same question as newEntry without creating an entry or using up a key, so a caller
    // can learn the answer before it navigates.
    return !auth || !auth->state().isAuthenticated || roleMayOpen(match(location), signedInRole(auth->state()));
}

QString AppRouter::startLocation() const
{
    const AuthNotifier *auth = AppScope::instance().find<AuthNotifier>();
    // The qualified call reaches the base class's start location; an unqualified one would call
    // this override again without end.
    return auth && auth->state().isAuthenticated ? landingLocation(auth->state()) : Navigation::startLocation();
}

RouteEntry AppRouter::newEntry(const QString &location, const QVariant &attached, bool &refused)
{
    RouteMatch matched = match(location, attached);
    // A location whose navigation entry the signed-in role is not shown (a
    // link, the menu of another role, back, `--open`): the user gets the
    // start screen of their own role instead, and the refused screen is
    // never built, so it requests nothing (the front desk does not start
    // the LAN hub for a patient).
    refused = false;
    if (const AuthNotifier *auth = AppScope::instance().find<AuthNotifier>();
        auth && auth->state().isAuthenticated && !roleMayOpen(matched, signedInRole(auth->state()))) {
        // The landing is not checked again, so one refusal leads to one replacement and cannot
        // loop. `attached` belonged to the refused location and is left behind.
        matched = match(landingLocation(auth->state()));
        refused = true;
    }
    return RouteEntry{m_nextKey++, std::move(matched)};
}

void AppRouter::replaceWith(RouteEntry entry)
{
    // Must be read before m_pages is replaced. Going from "/home" to "/plans" keeps the page key,
    // so the shell stays as it is, while the entry's new key gives a new screen; coming from
    // "/login" the shell page gets a new key.
    const bool keepShell = entry.match.inShell && m_pages.last().shell;
    RoutePage page{keepShell ? m_pages.last().key : m_nextKey++, entry.match.inShell, {entry}};
    m_pages = {page};
    emit navigated();
}

void AppRouter::land(RouteEntry landing)
{
    // When the landing location is already the only entry, the new entry is dropped and nothing is
    // emitted: a refused tap there leaves the screen and what the user typed in it alone.
    if (!canPop() && current().location == landing.match.location)
        return;
    replaceWith(std::move(landing));
}

void AppRouter::go(const QString &location, const QVariant &attached)
{
    bool refused = false;
    RouteEntry entry = newEntry(location, attached, refused);
    // Even a location equal to the current one goes through replaceWith with a new entry key, so
    // its screen is built afresh; only a refused one may leave the stack as it was.
    if (refused)
        land(std::move(entry));
    else
        replaceWith(std::move(entry));
}

void AppRouter::push(const QString &location, const QVariant &attached)
{
    bool refused = false;
    RouteEntry entry = newEntry(location, attached, refused);
    // A refused push does not stack the landing screen on top: it clears the back stack like a
    // refused go, unless the user is already there alone.
    if (refused) {
        land(std::move(entry));
        return;
    }
    // Only the top page counts. From "/home", pushing "/plans" adds a second entry to the shell
    // page, "/workspace/5" then adds a full-screen page, and "/catalogs" after that starts another
    // shell page instead of joining the one below.
    if (entry.match.inShell && m_pages.last().shell)
        m_pages.last().entries.append(entry);
    else
        m_pages.append(RoutePage{m_nextKey++, entry.match.inShell, {entry}});
    emit navigated();
}

bool AppRouter::pop()
{
    if (!canPop())
        return false;
    m_pages.last().entries.removeLast();
    // A page leaves with its last entry. The canPop check above guarantees that another page then
    // remains below, so the stack never becomes empty.
    if (m_pages.last().entries.isEmpty())
        m_pages.removeLast();
    emit navigated();
    return true;
}

QString AppRouter::location() const
{
    return current().location;
}
QString AppRouter::path() const
{
    return current().path;
}
QString AppRouter::routeName() const
{
    return current().name;
}
bool AppRouter::canPop() const
{
    return m_pages.size() > 1 || m_pages.last().entries.size() > 1;
}

AppRouter &appRouter()
{
    return AppScope::instance().get<AppRouter>();
}

namespace {
// The screens' `Navigation` is the scope's router from the moment the library
// loads, before anything has asked the scope for it.
[[maybe_unused]] const bool routerIsNavigation = [] {
    // Registers a function, not the router itself, so nothing is built while the library loads;
    // the scope is asked for the router when the function is called.
    Navigation::setInstance([]() -> Navigation & { return appRouter(); });
    return true;
}();
}
