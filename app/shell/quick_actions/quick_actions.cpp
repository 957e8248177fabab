/*
 * Builds the shortcut list for a location and a role, and drives the menu's open and close
 * animation. The location's prefix picks a list of actions, offeredTo() drops those the role has
 * no area for, and build() gives each remaining one its labels and a closure over the ids read
 * from the location. QuickActionsModel rebuilds the whole list whenever one of its four inputs
 * changes, since the closures hold copies of those values. QuickActionsState is independent of it:
 * m_open is the wanted state, m_value the linear progress, and curvedValue() the eased position.
 */
#include "quick_actions.h"

#include <QEasingCurve>
#include <QPointF>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>
#include <limits>

#include "account/staff/staff_administration.h"
#include "clinical/cockpit/pathway_launchers.h"
#include "clinical/launchers/clinical_launchers.h"
#include "clinical/workspace/workspace_launchers.h"
#include "core/app_scope.h"
#include "net/client_links.h"
#include "operations/launchers/operations_launchers.h"
#include "portal/patient_area/portal_launchers.h"
#include "reception/front_desk/reception_launchers.h"
#include "shell/navigation/nav_destinations.h"
#include "shell/router/app_router.h"
#include "ui/brand_config.h"
#include "ui/snack_bar.h"

namespace {

// The range is checked before the narrowing to int: a parsed 0 or 2147483648 gives no id instead
// of a wrong one.
std::optional<int> positiveId(const QString &text)
{
    const auto value = parseRouteInteger(text);
    if (!value || *value < 1 || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

std::optional<int> givenId(const RouteMatch &route, const QString &name)
{
    const auto found = route.given.constFind(name);
    return found == route.given.cend() ? std::nullopt : positiveId(*found);
}

// A new action needs a case in both offeredTo() and build(). Without the first it falls through to
// false and is shown to nobody; without the second it would be listed with empty labels.
enum class Action {
    QuickAddPatient,
    AddNewDentist,
    IntakeStockBatch,
    HireReceptionist,
    XRayVisionScan,
    AdvanceDeposit,
    AdHocCharge,
    SickLeave,
    ScrapWriteOff,
    CodeBlue,
    BookingPos,
    VoiceScribe,
    HealthPassport,
    EmergencyHotline,
    ScanImplantUdi,
    PostOpCard,
    RootCanal,
    CompositeRestoration,
    SeedSuppliesPack,
    CommissionSimulator,
    PhasedPlan,
    QuickAddDentalLab,
    ImplantStability,
    ToothPrognosis,
};

using List = std::vector<Action>;

// In the order the prefixes are tested; the first that starts the location wins.
const std::vector<std::pair<QString, List>> &prefixLists()
{
    using enum Action;
    // "/reception" serves both /reception/queue and /reception/pos. A location that starts with
    // none of these, such as /home, gets defaultList().
    static const std::vector<std::pair<QString, List>> lists{
        {QStringLiteral("/cockpit"),
         {QuickAddPatient, AddNewDentist, IntakeStockBatch, XRayVisionScan, AdvanceDeposit, ScanImplantUdi, PostOpCard,
          RootCanal, CompositeRestoration, VoiceScribe}},
        {QStringLiteral("/reception"),
         {QuickAddPatient, HireReceptionist, BookingPos, AdvanceDeposit, AdHocCharge, SickLeave, HealthPassport,
          CodeBlue}},
        {QStringLiteral("/wms"), {IntakeStockBatch, ScrapWriteOff, QuickAddPatient, AddNewDentist, SeedSuppliesPack}},
        {QStringLiteral("/commissions"),
         {AddNewDentist, AdvanceDeposit, AdHocCharge, CommissionSimulator, QuickAddPatient}},
        {QStringLiteral("/plans"), {QuickAddPatient, AdvanceDeposit, PhasedPlan, HealthPassport}},
        {QStringLiteral("/lab-orders"), {QuickAddPatient, QuickAddDentalLab, XRayVisionScan, AddNewDentist}},
        {QStringLiteral("/advanced-suite"), {XRayVisionScan, ImplantStability, ToothPrognosis, VoiceScribe}},
    };
    return lists;
}

const List &defaultList()
{
    using enum Action;
    static const List list{QuickAddPatient, AddNewDentist,  IntakeStockBatch, HireReceptionist,
                           XRayVisionScan,  AdvanceDeposit, SickLeave,        BookingPos,
                           VoiceScribe,     HealthPassport, CodeBlue,         EmergencyHotline};
    return list;
}

const List &listFor(const QString &location)
{
    // The test is on the raw location, query included, so "/plans?patient_pk=7" still gets the
    // /plans list.
    for (const auto &[prefix, list] : prefixLists()) {
        if (location.startsWith(prefix))
            return list;
    }
    return defaultList();
}

// Whether `role` is offered the shortcut `action`: its navigation shows the
// area the shortcut opens.
bool offeredTo(Action action, const std::optional<QString> &role)
{
    using enum Action;
    // Dropping by role is separate from `offered`: what fails here never reaches the list, while
    // an action that passes but lacks its id stays listed and answers a tap with a message. On
    // /home a PATIENT keeps two of the twelve defaults, HealthPassport and EmergencyHotline, both
    // open through the profile entry.
    switch (action) {
    case QuickAddPatient:
        return offersWalkIn(role);
    case AddNewDentist:
    case HireReceptionist:
    case CodeBlue:
        return isStaffRole(role);
    case IntakeStockBatch:
    case ScrapWriteOff:
    case SeedSuppliesPack:
        return navShowsAny(role, {QStringLiteral("wms")});
    case AdvanceDeposit:
    case AdHocCharge:
    case BookingPos:
        return navShowsAny(role, NavArea::frontDesk);
    case XRayVisionScan:
    case SickLeave:
    case ScanImplantUdi:
    case PostOpCard:
    case RootCanal:
    case CompositeRestoration:
    case ImplantStability:
    case ToothPrognosis:
        return navShowsAny(role, NavArea::clinical);
    case VoiceScribe:
        return offersVoiceScribe(role);
    case CommissionSimulator:
        return navShowsAny(role, {QStringLiteral("commissions")});
    case PhasedPlan:
        return navShowsAny(role, {QStringLiteral("plans")});
    case QuickAddDentalLab:
        return navShowsAny(role, {QStringLiteral("lab_orders")});
    case HealthPassport:
    case EmergencyHotline:
        return navShowsAny(role, NavArea::everyone);
    }
    return false;
}

const QString clinicalPatientName = QStringLiteral("المريض السريري");

// What one rebuild knows about the location. The closures copy the parts they need, because they
// run after this object is gone.
struct Context {
    std::optional<int> recordId;
    std::optional<int> patientId;
    std::optional<QString> patientName;
    int tooth = 11;
    bool isArabic = true;
};

// The action of a shortcut that needs an id; without it the shortcut is not
// offered.
template <typename Run>
std::pair<bool, std::function<void()>> withId(std::optional<int> id, Run run)
{
    if (!id)
        return {false, {}};
    // The id is unwrapped and copied now, so the closure runs with the value the location had when
    // the list was built.
    return {true, [run, value = *id] { run(value); }};
}

// Labels, icon, colour and action of one shortcut.
QuickAction build(Action action, const Context &context)
{
    using enum Action;
    // A local copy for the lambdas to capture by value; a captured reference to `context` would
    // dangle once the list is built.
    const int tooth = context.tooth;
    QuickAction made;
    // First tells whether the shortcut is offered, second what a tap runs. A case that leaves both
    // alone is offered with an empty function, which the end of this function replaces.
    std::pair<bool, std::function<void()>> run{true, {}};
    // Arabic labels come as UTF-16 literals, but the English ones are read as Latin-1, so a
    // character beyond that set would come out garbled.
    auto set = [&made](const char16_t *ar, const char *en, const char *icon, QColor color) {
        made.labelAr = QString::fromUtf16(ar);
        made.labelEn = QString::fromLatin1(en);
        made.icon = QString::fromLatin1(icon);
        made.color = color;
    };
    switch (action) {
    case QuickAddPatient:
        set(u"إضافة مريض فوري", "Quick Add Patient", "person_add_alt_1", brandConfigProvider().accentColor);
        // The returned task is dropped. A QCoro task starts running at once and finishes on its
        // own, so the dialog does not depend on the closure.
        run.second = [] { showQuickAddPatientDialog(); };
        break;
    case AddNewDentist:
        set(u"إضافة طبيب أسنان", "Add New Dentist", "person_add", QColor(0x25, 0x63, 0xEB));
        run.second = [] { AppScope::instance().get<AccountDialogs>().showAddDentistDialog(); };
        break;
    case IntakeStockBatch:
        set(u"توريد مستلزمات للكرسي", "Intake Stock Batch", "inventory_2", QColor(0x0E, 0xA5, 0xE9));
        run.second = [] { showStockIntakeDialog(); };
        break;
    case HireReceptionist:
        set(u"تعيين موظف استقبال", "Hire Receptionist", "badge", QColor(0x7C, 0x3A, 0xED));
        run.second = [] { AppScope::instance().get<AccountDialogs>().showHireReceptionistDialog(); };
        break;
    case XRayVisionScan:
        set(u"تحليل أشعة فوري AI", "AI X-Ray Vision Scan", "auto_awesome", QColor(0x8B, 0x5C, 0xF6));
        run = withId(context.recordId, [](int record) { showRadiologyAiSheet(record); });
        break;
    case AdvanceDeposit:
        set(u"سند قبض دفعة مقدمة", "Advance Deposit", "account_balance_wallet", QColor(0x10, 0xB9, 0x81));
        run.second = [] { showAdvanceDepositDialog(); };
        break;
    case AdHocCharge:
        set(u"إضافة بند مباشر للفاتورة", "Quick Ad-Hoc Charge", "add_shopping_cart", QColor(0xF5, 0x9E, 0x0B));
        run.second = [] { showAdHocChargeDialog(); };
        break;
    case SickLeave:
        set(u"إصدار إجازة مرضية", "Issue Sick Leave", "event_busy", QColor(0x08, 0x91, 0xB2));
        run = withId(context.recordId, [](int record) { showSickLeaveDialog(record, clinicalPatientName); });
        break;
    case ScrapWriteOff:
        set(u"توثيق كسر / تالف بالكرسي", "Material Scrap Write-Off", "delete_sweep", QColor(0xB9, 0x1C, 0x1C));
        run.first = false;
        break;
    case CodeBlue:
        set(u"نداء طوارئ وإنعاش (Code Blue)", "Code Blue Emergency", "emergency", QColor(0x1D, 0x4E, 0xD8));
        run.second = [] {
            AppScope::instance().get<AccountDialogs>().showCodeBlueDialog(QStringLiteral("كرسي عيادة الأسنان"));
        };
        break;
    case BookingPos:
        set(u"حجز ودفع مسبق (POS)", "Pre-Encounter Booking POS", "point_of_sale", QColor(0x05, 0x96, 0x69));
        // The language is copied too; setArabic() rebuilds the list, so the copy keeps up with the
        // switch.
        run = withId(context.patientId, [isArabic = context.isArabic](int patient) {
            showPosBookingSheet({{QStringLiteral("id"), QString::number(patient)},
                                 {QStringLiteral("phone"), QString()},
                                 {QStringLiteral("full_name"),
                                  isArabic ? QStringLiteral("مريض العيادة") : QStringLiteral("Clinical Patient")}});
        });
        break;
    case VoiceScribe:
        set(u"المساعد الصوتي الذكي (Voice Scribe)", "Voice Assistant Scribe", "mic", QColor(0xDB, 0x27, 0x77));
        // The optional goes through as it is, so the scribe is offered without a record as well,
        // unlike the actions built by withId().
        run.second = [record = context.recordId] { showVoiceScribeSheet(record); };
        break;
    case HealthPassport:
        set(u"جواز Nuvela الذكي (QR Pass)", "Smart Health Passport", "qr_code_2", QColor(0x0F, 0x76, 0x6E));
        run.second = [] { showHealthPassportSheet(); };
        break;
    case EmergencyHotline:
        set(u"طوارئ وإسعاف (195)", "Emergency Hotline (195)", "phone_in_talk", QColor(0xDC, 0x26, 0x26));
        run.second = [] { launchClientLink(QUrl(QStringLiteral("tel:195"))); };
        break;
    case ScanImplantUdi:
        set(u"مسح باركود الزرعة UDI", "Scan Implant UDI", "qr_code_scanner", QColor(0x4F, 0x46, 0xE5));
        // Both nested closures hold copies of record and tooth, since the innermost runs from the
        // event loop after the callback that queued it has returned.
        run = withId(context.recordId, [tooth](int record) {
            // The scanner's dialog closes right after the callback; the
            // surgery sheet opens once it has.
            showImplantUdiScanDialog(tooth, [record, tooth] {
                QTimer::singleShot(0, [record, tooth] { showImplantSurgerySheet(record, tooth); });
            });
        });
        break;
    case PostOpCard:
        set(u"إرسال بطاقة العناية (واتساب)", "Send Post-Op WhatsApp Card", "chat", QColor(0x16, 0xA3, 0x4A));
        // The card goes to the phone in the patient's own file: it needs the
        // patient's id and name, never the record's number.
        run = context.patientName
            ? withId(context.patientId,
                     [name = *context.patientName](int patient) { showPostOpCareCardSheet(name, patient); })
            : std::pair<bool, std::function<void()>>{false, {}};
        break;
    case RootCanal:
        set(u"علاج عصب وجذور (RCT)", "Root Canal Workflow", "bolt", QColor(0xEA, 0x58, 0x0C));
        run = withId(context.recordId, [tooth](int record) { showRootCanalSheet(record, tooth); });
        break;
    case CompositeRestoration:
        set(u"حشوة تجميلية نانو (MOD)", "Composite Restoration", "format_paint", QColor(0x0D, 0x94, 0x88));
        run = withId(context.recordId, [tooth](int record) { showRestorativeSheet(record, tooth); });
        break;
    case SeedSuppliesPack:
        set(u"تفعيل باقة المستلزمات الجاهزة", "Seed Turnkey Supplies Pack", "cloud_download", QColor(0x63, 0x66, 0xF1));
        run.second = [] { seedTurnkeySuppliesPack(); };
        break;
    case CommissionSimulator:
        set(u"محاكاة الخصومات والنسب", "Commission Simulator", "calculate", QColor(0xCA, 0x8A, 0x04));
        break;
    case PhasedPlan:
        set(u"خطة علاجية تأهيلية جديدة", "Create Phased Plan", "add_task", QColor(0x93, 0x33, 0xEA));
        break;
    case QuickAddDentalLab:
        set(u"إضافة معمل أسنان فوري", "Quick Add Dental Lab", "biotech", QColor(0x02, 0x84, 0xC7));
        break;
    case ImplantStability:
        set(u"قياس استقرار الزرعة (ISQ) والضمان", "Implant ISQ & 10y Warranty", "straighten", QColor(0x47, 0x55, 0x69));
        run.first = false;
        break;
    case ToothPrognosis:
        set(u"مصفوفة التنبؤ السريري وحفظ السن", "Tooth Prognosis Scoring", "health_and_safety",
            QColor(0x15, 0x80, 0x3D));
        run = withId(context.recordId, [](int record) { showToothPrognosisSheet(record); });
        break;
    }
    made.offered = run.first;
    if (made.offered) {
        // Calling an empty std::function throws std::bad_function_call; the empty lambda lets
        // trigger() call onTap without a test.
        made.onTap = run.second ? run.second : [] {};
    } else {
        made.onTap = [isArabic = context.isArabic] {
            AppScope::instance().get<SnackBar>().showError(isArabic ? QStringLiteral("هذا الإجراء غير متاح هنا")
                                                                    : QStringLiteral("Not available here"));
        };
    }
    return made;
}

}  // namespace

std::optional<int> quickActionRecordId(const QString &location)
{
    const RouteMatch route = matchRoute(location);
    // Which parameter holds the record depends on the route: record_pk for the cockpit and the
    // suite, appointmentId for the workspace. On other routes there is no record, and shortcuts
    // built from one are not offered.
    if (route.name == u"cockpit" || route.name == u"advanced_suite")
        return givenId(route, QStringLiteral("record_pk"));
    if (route.name == u"clinical_workspace")
        return givenId(route, QStringLiteral("appointmentId"));
    return std::nullopt;
}

std::optional<int> quickActionPatientId(const QString &location)
{
    const RouteMatch route = matchRoute(location);
    // These are compared with the names matchRoute() returns, not with navigation ids: the
    // navigation table has no treatment_plans.
    static const QStringList patientRoutes{QStringLiteral("cockpit"), QStringLiteral("advanced_suite"),
                                           QStringLiteral("treatment_plans"), QStringLiteral("lab_orders")};
    return patientRoutes.contains(route.name) ? givenId(route, QStringLiteral("patient_pk")) : std::nullopt;
}

std::optional<QString> quickActionPatientName(const QString &location)
{
    // A name counts just together with a valid patient id, so a name in a location without one is
    // ignored. A name of spaces counts as none, which leaves the post-op card unoffered.
    if (!quickActionPatientId(location))
        return std::nullopt;
    const RouteMatch route = matchRoute(location);
    const QString name = route.given.value(QStringLiteral("name")).trimmed();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

std::vector<QuickAction> quickActionsForLocation(const QString &location, int selectedTooth, bool isArabic,
                                                 const std::optional<QString> &role)
{
    // Filled by position: the record and patient ids have the same type, so swapping them would
    // compile and open sheets for the wrong number.
    const Context context{quickActionRecordId(location), quickActionPatientId(location),
                          quickActionPatientName(location), selectedTooth, isArabic};
    std::vector<QuickAction> actions;
    for (Action action : listFor(location))
        if (offeredTo(action, role))
            actions.push_back(build(action, context));
    return actions;
}

QuickActionsState::QuickActionsState(QObject *parent) : QObject(parent), m_controller(new QVariantAnimation(this))
{
    // The controller is a child of this object and is destroyed with it. It runs linearly from 0
    // to 1; the easing is applied in curvedValue(), which needs a different curve for each
    // direction.
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(durationMs);
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setValue(value.toDouble()); });
}

void QuickActionsState::toggleQuickActions()
{
    m_open = !m_open;
    emit openChanged();
    runController(m_open);
}

void QuickActionsState::collapseQuickActions()
{
    // Already closed or closing: the call changes nothing and emits nothing, so it can be
    // repeated.
    if (!m_open)
        return;
    m_open = false;
    emit openChanged();
    runController(false);
}

double QuickActionsState::curvedValue() const
{
    // easeOutBack while opening, easeInCubic while closing.
    static const QEasingCurve forward = [] {
        // The second control point lies at 1.275, so the result rises past 1 before it settles;
        // users of the value must allow for the overshoot.
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.175, 0.885), QPointF(0.32, 1.275), QPointF(1, 1));
        return curve;
    }();
    // Closing feeds progress from 1 down to 0 through this curve, so the value falls fast at first
    // and slows near 0.
    static const QEasingCurve reverse = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.55, 0.055), QPointF(0.675, 0.19), QPointF(1, 1));
        return curve;
    }();
    return (m_forward ? forward : reverse).valueForProgress(m_value);
}

// Runs from the current value, so a reversal half-way takes half the time.
void QuickActionsState::runController(bool forward)
{
    // Set before valueChanged is emitted, since curvedValue() picks its curve by this flag.
    m_forward = forward;
    const double target = forward ? 1.0 : 0.0;
    const auto direction = forward ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    if (m_controller->state() == QAbstractAnimation::Running) {
        m_controller->setDirection(direction);
        // Progress stays the same here, yet the eased value moves to the other curve, so listeners
        // must be told.
        emit valueChanged();
        return;
    }
    // Exact comparison works because the animation's end values are these same 0.0 and 1.0.
    // Starting anyway would replay the run from the opposite end.
    if (m_value == target) {
        emit valueChanged();
        return;
    }
    // Direction comes before start(): a stopped animation begins at time 0 when forward and at its
    // full duration when backward.
    m_controller->setDirection(direction);
    m_controller->start();
}

void QuickActionsState::setValue(double value)
{
    m_value = value;
    emit valueChanged();
}

void QuickActionsModel::setLocation(const QString &location)
{
    // An unchanged input returns early in each of these setters, because a model reset makes views
    // discard and recreate their rows.
    if (m_location == location)
        return;
    m_location = location;
    rebuild();
}

void QuickActionsModel::setSelectedTooth(int fdi)
{
    if (m_selectedTooth == fdi)
        return;
    m_selectedTooth = fdi;
    rebuild();
}

void QuickActionsModel::setArabic(bool isArabic)
{
    if (m_isArabic == isArabic)
        return;
    m_isArabic = isArabic;
    rebuild();
}

void QuickActionsModel::setRole(const QVariant &role)
{
    // Compares the raw values: "dentist" and "DENTIST" differ here and cause a rebuild, though
    // both give the same list.
    if (m_role == role)
        return;
    m_role = role;
    rebuild();
}

void QuickActionsModel::rebuild()
{
    // m_actions may change only between the begin and end calls, or views could read rows that no
    // longer exist. inputsChanged comes after them, so its listeners find the new list in place.
    beginResetModel();
    const std::optional<QString> role =
        m_role.isValid() && !m_role.isNull() ? std::optional(m_role.toString()) : std::nullopt;
    m_actions = quickActionsForLocation(m_location, m_selectedTooth, m_isArabic, role);
    endResetModel();
    emit inputsChanged();
}

int QuickActionsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant QuickActionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QuickAction &action = m_actions[size_t(index.row())];
    switch (role) {
    case LabelRole:
        return m_isArabic ? action.labelAr : action.labelEn;
    case LabelEnRole:
        return action.labelEn;
    case IconRole:
        return action.icon;
    case ColorRole:
        return action.color;
    case OfferedRole:
        return action.offered;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuickActionsModel::roleNames() const
{
    // QML delegates bind to these names, some of which differ from the QuickAction fields:
    // iconName for icon, actionColor for color.
    return {{LabelRole, "label"},
            {LabelEnRole, "labelEn"},
            {IconRole, "iconName"},
            {ColorRole, "actionColor"},
            {OfferedRole, "offered"}};
}

void QuickActionsModel::trigger(int row) const
{
    // A row number from before a rebuild to a shorter list can fall outside it and is ignored.
    if (row < 0 || row >= count())
        return;
    // A copy: the action may change the inputs and so rebuild the list.
    const auto onTap = m_actions[size_t(row)].onTap;
    onTap();
}
