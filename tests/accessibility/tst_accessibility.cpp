// The sign-in screen, the shell and the roles' working screens as a screen
// reader and a keyboard user meet them, in Arabic and in English: every
// control and every page in the accessibility tree has a name (registration
// and profile too) and its role, and Tab visits every control once (in
// reading order on sign-in and the shell), Backtab the same way back.
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include "account/auth/auth_notifier.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

namespace {
// These snippets are spliced into a wrapper by show(). The Tab test also compares its row's screen
// with these two constants to choose which order checks apply, so a row that should get them must
// use the constant itself.
const QByteArray signInScreen = "SignInScreen { anchors.fill: parent }";
const QByteArray shellScreen = R"(AppShell { anchors.fill: parent; location: "/home"; child: Item {} })";

// The working screens of the roles, as a signed-in user opens them.
const std::pair<const char *, QByteArray> workScreens[] = {
    {"dentist home", "DentistHomeScreen { anchors.fill: parent }"},
    {"front desk", "FrontDeskScreen { anchors.fill: parent }"},
    {"till", "FrontDeskScreen { anchors.fill: parent; initialTab: 2 }"},
    {"booking", "BookAppointmentScreen { anchors.fill: parent }"},
    {"cockpit", "ClinicalCockpitScreen { anchors.fill: parent }"},
    {"suite", "AdvancedSuiteScreen { anchors.fill: parent }"},
    {"plans", "TreatmentPlansScreen { anchors.fill: parent }"},
    {"stores", "WmsScreen { anchors.fill: parent }"},
    {"lab", "LabPipelineScreen { anchors.fill: parent }"},
    {"portal", "VitalsTrackerScreen { anchors.fill: parent }"},
};

// What a screen reader is offered to act on.
bool isInteractive(QAccessible::Role role)
{
    // PageTab is in this list for real tabs, but a Qt Quick page reports the same role.
    // collectControls() therefore has to filter pages out by class.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// A snapshot of one node of the accessibility tree. The name is copied, so it does not follow a
// later change of language, and the item is null when the node's object is not a QQuickItem.
struct Control {
    QQuickItem *item = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
};

// The shown interactive controls below `node`, in the tree's order.
void collectControls(QAccessibleInterface *node, QList<Control> &found)
{
    // A hidden node ends the walk for its whole subtree, so controls inside a closed or collapsed
    // part are not asked for a name.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    auto *item = qobject_cast<QQuickItem *>(node->object());
    // A list that Tab stops at (its rows then move with the arrow keys) is a
    // control too; a page is a frame around controls, not one itself.
    const bool focusableList = node->role() == QAccessible::List && item && item->activeFocusOnTab();
    if ((isInteractive(node->role()) || focusableList) && !(node->object() && node->object()->inherits("QQuickPage")))
        found.append({item, node->role(), node->text(QAccessible::Name)});
    // The walk goes on below a node that was just added, so a control nested in another is found
    // as well, and a parent comes before its children.
    for (int i = 0; i < node->childCount(); ++i)
        collectControls(node->child(i), found);
}

// The names of the shown nodes of `role` below `node`.
void collectNames(QAccessibleInterface *node, QAccessible::Role role, QStringList &found)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    // An empty name is added too: everyControlIsNamed() looks for exactly that entry to find a
    // page without a title.
    if (node->role() == role)
        found.append(node->text(QAccessible::Name));
    for (int i = 0; i < node->childCount(); ++i)
        collectNames(node->child(i), role, found);
}

// A readable label for failure messages. Items without an objectName fall back to their class
// name, so two different items can give the same text; where identity matters the tests compare
// pointers.
QString describe(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(none)");
    const QString name = item->objectName();
    return name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name;
}

// The control that holds the keyboard focus: the focused item or the
// nearest control above it.
QQuickItem *focusedControl(QQuickWindow &window, const QList<Control> &controls)
{
    // Focus may rest on an inner part of a composite control, such as the text input inside a
    // field. Climbing the parents maps it to the item that the accessibility tree offered.
    for (QQuickItem *item = window.activeFocusItem(); item; item = item->parentItem()) {
        for (const Control &control : controls)
            if (control.item == item)
                return item;
    }
    // No offered control holds the focus. The raw item, which may be null, is returned so that a
    // stray Tab stop shows up in the list of visited items.
    return window.activeFocusItem();
}
}

// The home directory, the backend and the contents of AppScope serve the whole run, while each row
// gets its own engine, window and screen. The language and the session live in AppScope and so
// carry over from row to row; tests that depend on the language choose it themselves, and those
// that sign in sign out at their end.
class TestAccessibility : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    FakeBackend m_backend;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Owned by the test: setParentItem() makes the window's content its visual parent, not its
    // owner. Null means that no screen is shown yet, which controlsAreNamedAsShown() relies on.
    QQuickItem *m_root = nullptr;

    LocaleNotifier &locale() { return AppScope::instance().get<LocaleNotifier>(); }

    void useLanguage(const QString &language)
    {
        // The switch used here is a toggle, so it is pressed only when the state differs. Asking
        // for "en" while Arabic is on compares true with false and toggles; asking for "ar"
        // compares true with true and changes nothing.
        if (locale().isArabic() != (language == u"ar"))
            locale().toggleLocale();
    }

    // `screen` inside a window laid out as the application lays it out.
    void show(const QByteArray &screen)
    {
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport app\n"
                          "Item {\n"
                          "    anchors.fill: parent\n"
                          "    LayoutMirroring.enabled: AppLocale.isArabic\n"
                          "    LayoutMirroring.childrenInherit: true\n"
                          "    ButtonEnterKeys {}\n"
                              + screen + "\n}\n",
                          QUrl());
        // The object returned by create() belongs to the caller, and an earlier m_root is
        // overwritten without being deleted. Whoever shows a second screen within one test has to
        // delete the first one before this call.
        m_root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(m_root, qPrintable(component.errorString()));
        m_root->setParentItem(m_window->contentItem());
        // The window has to be the active one for its items to receive key clicks and take the
        // keyboard focus.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // A screen reader switched on: the controls take their roles and names.
        QAccessible::setActive(true);
        // Gives the event loop a moment after the switch, so that the tree is up to date when the
        // test first walks it.
        QTest::qWait(50);
    }

    QList<Control> controls()
    {
        // Walks the tree afresh on each call. Call it again after a change of language or of the
        // screen, since an earlier list keeps the old names.
        QList<Control> found;
        collectControls(QAccessible::queryAccessibleInterface(m_window.get()), found);
        return found;
    }

    // The controls that Tab (or Backtab) visits from the focused one, until
    // focus comes back to it.
    QList<QQuickItem *> tabCycle(Qt::Key key, const QList<Control> &all)
    {
        QList<QQuickItem *> visited;
        QQuickItem *start = focusedControl(*m_window, all);
        visited.append(start);
        // The limit ends the walk when focus is caught in a loop that misses the start. With 6
        // controls there are at most 9 key presses and so 10 entries, which then fails the
        // caller's comparison with 6.
        for (qsizetype i = 0; i <= all.size() + 2; ++i) {
            QTest::keyClick(m_window.get(), key);
            QQuickItem *now = focusedControl(*m_window, all);
            // The start is not added a second time, so a full round over 6 controls gives 6
            // entries. Focus is then back on the start, which lets the next walk begin at the same
            // place.
            if (now == start)
                return visited;
            visited.append(now);
        }
        return visited;
    }

    // The result points into the list that was passed in. With a temporary list it is valid only
    // within the same expression, as in byName(controls(), name)->item.
    static const Control *byName(const QList<Control> &controls, const QString &objectName)
    {
        for (const Control &control : controls)
            if (control.item && control.item->objectName() == objectName)
                return &control;
        return nullptr;
    }

    static void signIn(FakeBackend &backend)
    {
        // The reply has to be scripted before the task sends its request. One administrator
        // account serves for the working screens of all the roles.
        backend.on("POST", QStringLiteral("/api/token/"),
                   ScriptedReply::json(200,
                                       R"({"status":"success","access":"a-1","refresh":"r-1",)"
                                       R"("user_profile":{"id":3,"full_name":"Huda Saleh",)"
                                       R"("role":"HOSPITAL_ADMIN","clinic_name":"Smile Centre"}})"));
        // waitFor() runs the event loop until the task ends, so the session exists before the
        // caller builds a screen.
        QVERIFY(QCoro::waitFor(
            AppScope::instance().get<AuthNotifier>().signInTask(QStringLiteral("huda"), QStringLiteral("pw"))));
    }

private slots:
    void initTestCase()
    {
        // Set before the plugins and services are installed, so that whatever they look up below
        // HOME lands in the temporary directory.
        qputenv("HOME", m_home.path().toUtf8());
        installFakePlugins();
        // The backend starts before the client is built, because the client's configuration takes
        // its address from it.
        QVERIFY(m_backend.start());
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend.baseUrl().toString(), std::nullopt, {}}));
    }

    void init()
    {
        m_engine = std::make_unique<QQmlEngine>();
        // The text that show() compiles says "import app", and the engine searches this path for
        // that module.
        m_engine->addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1280, 800);
        m_window->show();
    }

    void cleanup()
    {
        // The screen goes first, then the window it was placed in, and the engine that created it
        // last. A test that failed before showing anything leaves a null pointer here, which
        // delete accepts.
        delete m_root;
        m_root = nullptr;
        m_window.reset();
        m_engine.reset();
    }

    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("least");  // controls the screen offers at the least
        // Five fixed rows and the ten working screens, in two languages, make 30 rows.
        for (const QString &language : {QStringLiteral("ar"), QStringLiteral("en")}) {
            QTest::addRow("sign-in, %s", qPrintable(language)) << language << signInScreen << false << 5;
            QTest::addRow("shell signed out, %s", qPrintable(language)) << language << shellScreen << false << 5;
            QTest::addRow("shell signed in, %s", qPrintable(language)) << language << shellScreen << true << 5;
            QTest::addRow("registration, %s", qPrintable(language))
                << language << QByteArray("RegistrationScreen { anchors.fill: parent }") << false << 5;
            QTest::addRow("profile, %s", qPrintable(language))
                << language << QByteArray("ProfileSettingsScreen { anchors.fill: parent }") << true << 5;
            // Against a backend with nothing scripted, some show only their
            // failure and its retry.
            for (const auto &[name, screen] : workScreens)
                QTest::addRow("%s, %s", name, qPrintable(language)) << language << screen << true << 1;
        }
    }

    void everyControlIsNamed()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, screen);
        QFETCH(bool, signedIn);
        QFETCH(int, least);
        useLanguage(language);
        if (signedIn)
            signIn(m_backend);
        show(screen);
        // A signed-in screen may load data as it opens; the wait lets those requests end, so that
        // the controls of the final state are the ones examined.
        QTest::qWait(signedIn ? 300 : 0);
        const QList<Control> found = controls();
        // Without a lower limit an empty tree would pass, since it has no nameless control to
        // report.
        QVERIFY2(found.size() >= least, "the tree offers the screen's controls");
        QStringList nameless;
        // The name is trimmed first, so one made only of spaces counts as missing. All the
        // offenders are gathered before the check, and one run reports them together.
        for (const Control &control : found)
            if (control.name.trimmed().isEmpty())
                nameless.append(QStringLiteral("%1 (role %2)").arg(describe(control.item)).arg(control.role));
        QVERIFY2(nameless.isEmpty(),
                 qPrintable(QStringLiteral("controls without a name: ") + nameless.join(QStringLiteral(", "))));
        // A page is named by its title, as its bar shows it.
        QStringList pages;
        collectNames(QAccessible::queryAccessibleInterface(m_window.get()), QAccessible::PageTab, pages);
        // A null QString compares equal to an empty one, so this finds a page whose name is
        // either.
        QVERIFY2(!pages.contains(QString()),
                 qPrintable(QStringLiteral("a page without a name among: ") + pages.join(QStringLiteral(" | "))));
        // The session would otherwise last into the next row, which may expect to be signed out.
        if (signedIn)
            QCoro::waitFor(AppScope::instance().get<AuthNotifier>().signOutTask());
    }

    // Named by what a sighted user reads: a field by its label, an icon
    // button by its tooltip, a navigation tile by its label (collapsed too).
    void controlsAreNamedAsShown_data()
    {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("english");
        QTest::newRow("login field") << signInScreen << "loginField" << int(QAccessible::EditableText)
                                     << "اسم المستخدم / رقم الهاتف"
                                     << "Username / Phone";
        QTest::newRow("password field") << signInScreen << "passwordField" << int(QAccessible::EditableText)
                                        << "كلمة المرور"
                                        << "Password";
        QTest::newRow("eye button") << signInScreen << "passwordToggle" << int(QAccessible::Button)
                                    << "إظهار كلمة المرور"
                                    << "Show password";
        QTest::newRow("submit") << signInScreen << "submitButton" << int(QAccessible::Button) << "دخول فوري إلى العيادة"
                                << "Launch Cockpit";
        QTest::newRow("passport") << shellScreen << "passportButton" << int(QAccessible::Button) << "جواز Nuvela الذكي"
                                  << "Smart Passport";
        QTest::newRow("emergency") << shellScreen << "emergencyButton" << int(QAccessible::Button)
                                   << "طوارئ وإسعاف (195)"
                                   << "Emergency Call (195)";
        QTest::newRow("sidebar toggle") << shellScreen << "sidebarToggle" << int(QAccessible::Button) << "طي القائمة"
                                        << "Collapse Sidebar";
        QTest::newRow("home tile") << shellScreen << "navTile_home" << int(QAccessible::ListItem) << "الرئيسية السريرية"
                                   << "Master Dashboard";
        // The Arabic name wraps 360° in the Unicode isolates U+2066 and U+2069, which keep the
        // number and its sign left to right inside the Arabic text. They are part of the name, so
        // the comparison needs them.
        QTest::newRow("collapsed tile") << QByteArray(R"(AppShell { anchors.fill: parent; location: "/home";)"
                                                      R"( sidebarCollapsed: true; child: Item {} })")
                                        << "navTile_cockpit" << int(QAccessible::ListItem)
                                        << "مخطط الأسنان \u2066360°\u2069"
                                        << "Odontogram 360°";
    }

    void controlsAreNamedAsShown()
    {
        QFETCH(QByteArray, screen);
        QFETCH(QString, objectName);
        QFETCH(int, role);
        QFETCH(QString, arabic);
        QFETCH(QString, english);
        // The screen is built once, in Arabic, and the second pass switches the language while it
        // is shown. The test therefore also proves that names follow a change at run time, not
        // only at creation.
        for (const QString &language : {QStringLiteral("ar"), QStringLiteral("en")}) {
            useLanguage(language);
            if (!m_root)
                show(screen);
            const QList<Control> found = controls();
            const Control *control = byName(found, objectName);
            QVERIFY2(control, qPrintable(objectName + QStringLiteral(" is not in the tree")));
            QCOMPARE(int(control->role), role);
            QCOMPARE(control->name, language == u"ar" ? arabic : english);
        }
        if (objectName == u"passwordField") {
            // Replacing the name of a field must not cost it its password state, by which a screen
            // reader knows that the content is secret.
            QAccessibleInterface *field = QAccessible::queryAccessibleInterface(byName(controls(), objectName)->item);
            QVERIFY2(field->state().passwordEdit, "the field still reads as a password edit");
        }
    }

    // A screen title and a message are plain texts, which a screen reader
    // meets only when they are named: the bars' titles as headings, the
    // snack bar's message as an alert.
    void textsAreNamedAsShown_data()
    {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("english");
        QTest::newRow("dark bar") << QByteArray("VitalsTrackerScreen { anchors.fill: parent }")
                                  << int(QAccessible::Heading) << "مؤشرات العلامات الحيوية"
                                  << "Vital Signs Tracker";
        QTest::newRow("plain bar") << QByteArray(
            "AppBar { width: 600; title: AppLocale.isArabic ? \"عنوان\" : \"Title\" }")
                                   << int(QAccessible::Heading) << "عنوان"
                                   << "Title";
        // The waiting room's display speaks Arabic whatever the language.
        QTest::newRow("waiting-room display") << QByteArray("QueueTvDisplayScreen { anchors.fill: parent }")
                                              << int(QAccessible::Heading) << "قائمة انتظار كراسي الأسنان"
                                              << "قائمة انتظار كراسي الأسنان";
        // Shown once the host is in the window.
        QTest::newRow("snack bar") << QByteArray(
            "SnackBarHost {}\nTimer { running: true; interval: 0; onTriggered: "
            "SnackBar.showSuccess(AppLocale.isArabic ? \"تم الحفظ\" : \"Saved\") }")
                                   << int(QAccessible::AlertMessage) << "تم الحفظ"
                                   << "Saved";
    }

    void textsAreNamedAsShown()
    {
        QFETCH(QByteArray, screen);
        QFETCH(int, role);
        QFETCH(QString, arabic);
        QFETCH(QString, english);
        // Unlike controlsAreNamedAsShown(), this builds the screen anew for each language. The
        // snack bar row needs that, because its message is chosen when the timer fires, once per
        // creation.
        for (const QString &language : {QStringLiteral("ar"), QStringLiteral("en")}) {
            useLanguage(language);
            // Null on the first pass, where the delete does nothing; show() then sets the pointer
            // to the new screen.
            delete m_root;
            show(screen);
            const QString wanted = language == u"ar" ? arabic : english;
            QStringList found;
            // The whole expression is evaluated again until it is true or the time runs out,
            // because a message may appear a little after the screen. Each attempt has to empty
            // the list first, or names from earlier attempts would pile up; the last operand,
            // contains(), is the result.
            QTRY_VERIFY2(
                (found.clear(),
                 collectNames(QAccessible::queryAccessibleInterface(m_window.get()), QAccessible::Role(role), found),
                 found.contains(wanted)),
                qPrintable(wanted + QStringLiteral(" is not among ") + found.join(u'|')));
        }
        // The SnackBar lives in AppScope and outlasts the window, so a message still showing would
        // carry over into the next row.
        AppScope::instance().get<SnackBar>().dismiss();
    }

    // A screen reader hears the mask of a hidden password, never its
    // characters, in either language; once shown, the typed text.
    void hiddenPasswordIsReadAsItsMask()
    {
        show(signInScreen);
        QQuickItem *field = byName(controls(), QStringLiteral("passwordField"))->item;
        // setProperty() returns true only for a property the item declares, so this also catches a
        // field that no longer has a "text" of its own.
        QVERIFY(field->setProperty("text", QStringLiteral("secret1")));
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(field);
        QAccessibleTextInterface *text = read->textInterface();
        QVERIFY(text);
        int start = 0;
        int end = 0;
        // A screen reader can reach the content by several routes: the value, the name, the full
        // text, and the pieces around an offset by word, character or line. Each is a separate
        // call and has to give the mask by itself.
        const QStringList heard{read->text(QAccessible::Value),
                                read->text(QAccessible::Name),
                                text->text(0, text->characterCount()),
                                text->textAtOffset(2, QAccessible::WordBoundary, &start, &end),
                                text->textBeforeOffset(4, QAccessible::CharBoundary, &start, &end),
                                text->textAfterOffset(1, QAccessible::LineBoundary, &start, &end)};
        for (const QString &said : heard)
            QVERIFY2(!said.contains(QStringLiteral("secret")) && !said.contains(u'1'), qPrintable(said));
        // The mask keeps the length: "secret1" has 7 characters.
        QCOMPARE(text->characterCount(), 7);

        // Zero is TextInput.Normal, the mode that displays the characters. The same interface must
        // now give the typed text, so the mask follows the mode and is not fixed.
        QVERIFY(field->setProperty("echoMode", 0));
        QCOMPARE(read->text(QAccessible::Value), QStringLiteral("secret1"));
    }

    // Tab from the first control visits every control once and comes back;
    // Backtab visits the same controls the other way round.
    void tabVisitsEveryControlInReadingOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<int>("width");
        // Three fixed rows and ten working screens, in two languages, make 26 rows. Only the shell
        // is walked at a second, narrower width.
        for (const QString &language : {QStringLiteral("ar"), QStringLiteral("en")}) {
            QTest::addRow("sign-in, %s", qPrintable(language)) << language << signInScreen << 1280;
            QTest::addRow("wide shell, %s", qPrintable(language)) << language << shellScreen << 1280;
            QTest::addRow("medium shell, %s", qPrintable(language)) << language << shellScreen << 800;
            for (const auto &[name, screen] : workScreens)
                QTest::addRow("%s, %s", name, qPrintable(language)) << language << screen << 1280;
        }
    }

    void tabVisitsEveryControlInReadingOrder()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, screen);
        QFETCH(int, width);
        useLanguage(language);
        const bool isShell = screen == shellScreen;
        const bool isSignIn = screen == signInScreen;
        if (!isSignIn)
            signIn(m_backend);
        // Resized before the screen is created, so that it is laid out for this width from the
        // start.
        m_window->resize(width, 800);
        show(screen);
        // Loads that fail against the unscripted backend settle first.
        QTest::qWait(isSignIn ? 0 : 300);
        // A disabled control is read as unavailable and is no Tab stop.
        QList<Control> found = controls();
        found.removeIf([](const Control &control) { return control.item && !control.item->isEnabled(); });
        // The walk starts at the first control that Tab stops at.
        if (isSignIn) {
            // Nothing sets the focus here: the sign-in screen itself has to open with the login
            // field focused.
            QCOMPARE(focusedControl(*m_window, found), byName(found, QStringLiteral("loginField"))->item);
        } else {
            for (const Control &control : found)
                if (control.item && control.item->activeFocusOnTab() && control.item->isEnabled()) {
                    // Focus is given with the reason Tab would give, so the control reacts as if
                    // the user had arrived by keyboard.
                    control.item->forceActiveFocus(Qt::TabFocusReason);
                    break;
                }
        }

        const QList<QQuickItem *> forward = tabCycle(Qt::Key_Tab, found);
        QStringList visited;
        for (QQuickItem *item : forward)
            visited.append(describe(item));
        QStringList offered;
        for (const Control &control : found)
            offered.append(describe(control.item));
        // Equal sizes and the count of one for each control belong together. If 6 controls are
        // offered and the walk visits one twice and misses another, the sizes still agree and only
        // the count fails.
        QVERIFY2(forward.size() == found.size(),
                 qPrintable(visited.join(u' ') + QStringLiteral(" / offered: ") + offered.join(u' ')));
        for (const Control &control : found)
            QVERIFY2(
                forward.count(control.item) == 1,
                qPrintable(describe(control.item) + QStringLiteral(" is not visited once: ") + visited.join(u' ')));

        if (isShell) {
            // The top bar, then the sidebar or the bottom bar, each visited
            // whole: bars along the reading direction, the sidebar downwards;
            // last the quick-actions toggle.
            const bool rightToLeft = language == u"ar";
            QList<QQuickItem *> inOrder;
            for (const char *name : {"topBar", "sidebar", "bottomBar", "quickActions"}) {
                auto *part = m_root->findChild<QQuickItem *>(QLatin1String(name));
                QList<QQuickItem *> inPart;
                for (QQuickItem *item : forward)
                    if (part->isAncestorOf(item))
                        inPart.append(item);
                // Collects the stops part by part, keeping the order of the walk within each part,
                // for the comparison after the loop.
                inOrder.append(inPart);
                for (qsizetype i = 1; i < inPart.size(); ++i) {
                    // The middle of the top edge is compared in window coordinates, so neither
                    // differing widths nor different parents matter. Centres at x 1200 and then
                    // 1100 are onward in Arabic and backward in English; the sidebar looks at y
                    // alone, in both languages.
                    const QPointF before = inPart[i - 1]->mapToScene(QPointF(inPart[i - 1]->width() / 2, 0));
                    const QPointF now = inPart[i]->mapToScene(QPointF(inPart[i]->width() / 2, 0));
                    const bool onward = qstrcmp(name, "sidebar") == 0 ? now.y() > before.y()
                        : rightToLeft                                 ? now.x() < before.x()
                                                                      : now.x() > before.x();
                    QVERIFY2(onward, qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") + visited.join(u' ')));
                }
            }
            // Regrouping changes nothing only if each part was visited in one go and the parts in
            // the listed order. A stop outside the four parts would be absent from inOrder and
            // fail here too.
            QCOMPARE(inOrder, forward);
        } else if (isSignIn) {
            // The order is the same in both languages, since mirroring moves the controls but not
            // their sequence.
            QCOMPARE(visited,
                     QStringList({QStringLiteral("loginField"), QStringLiteral("passwordField"),
                                  QStringLiteral("passwordToggle"), QStringLiteral("submitButton"),
                                  QStringLiteral("registerButton"), QStringLiteral("languageButton")}));
        }

        QList<QQuickItem *> backward = tabCycle(Qt::Key_Backtab, found);
        // Both walks begin at the same control, so that one stays in place and the rest is turned
        // round: forward A B C D gives backward A D C B, and reversing all but the first yields A
        // B C D again.
        std::reverse(backward.begin() + 1, backward.end());
        QStringList visitedBack;
        for (QQuickItem *item : backward)
            visitedBack.append(describe(item));
        // Labels are compared first because their failure message is readable; the pointers after
        // them tell apart items that share a label.
        QVERIFY2(visitedBack == visited,
                 qPrintable(visitedBack.join(u' ') + QStringLiteral(" / forward: ") + visited.join(u' ')));
        QCOMPARE(backward, forward);
        if (!isSignIn)
            QCoro::waitFor(AppScope::instance().get<AuthNotifier>().signOutTask());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
