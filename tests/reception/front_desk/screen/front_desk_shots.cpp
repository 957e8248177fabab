// Not a test: a picture of the front desk or the waiting-room TV in the
// program's root window, against the fake backend with a live queue of
// <rows> rows, signed in as a receptionist, in a language.
//
//   front_desk_shots <width> <height> <ar|en> <rows> <queue|menu|lookup|till|tv> <out.png>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "reception/hub/lan_queue_hub.h"
#include "root_app_shot.h"

namespace {
// Arabic and Latin names of differing lengths, repeated in turn by `names[i % 6]`, so more than
// six rows show the same names again.
const char *const names[] = {"محمد عبدالله الحكيمي",
                             "فاطمة علي صالح الشرعبي",
                             "Ahmed Saleh Al-Maqtari",
                             "عبدالرحمن محمد عبدالله الحسيني الشمري القحطاني",
                             "هدى الشامي",
                             "Sara"};

// Builds the queue reply from the row index alone, so the same count gives the same picture. Zero
// rows still make a valid reply, with two empty lists and a total of 5.
QByteArray liveQueue(int rows)
{
    Json current = Json::array();
    Json waiting = Json::array();
    for (int i = 0; i < rows; ++i) {
        // With three or more rows the first two are in the chair; with one or two, just the first,
        // so two rows still leave one waiting.
        const bool inChair = i < 2 && rows > 2 ? true : i == 0;
        const char *status = inChair ? "with_doctor" : i % 3 == 0 ? "waiting" : "scheduled";
        // The index spreads the special cases: row 4 has queue number 0, rows 1 and 6 are VIP,
        // rows 2 and 6 have allergies. Four slots fill an hour, so row 5 gets 9 + 5 / 4 = 10 and 1
        // * 15, "10:15".
        Json row = {
            {"id", 301 + i},
            {"queue_number", i == 4 ? 0 : i + 1},
            {"status", status},
            {"doctor_name", i % 2 ? "سارة الأحمد" : "خالد المخلافي"},
            {"time_slot", QStringLiteral("%1:%2").arg(9 + i / 4).arg((i % 4) * 15, 2, 10, QChar('0')).toStdString()},
            {"is_vip", i % 5 == 1},
            {"patient",
             {{"id", 700 + i},
              {"full_name", names[i % 6]},
              {"phone", "+967777123456"},
              {"allergies", i % 4 == 2 ? "Penicillin, لاتكس" : ""}}}};
        (inChair ? current : waiting).push_back(std::move(row));
    }
    return QByteArray::fromStdString(
        Json({{"status", "success"}, {"data", {{"current", current}, {"waiting", waiting}, {"total", rows + 5}}}})
            .dump());
}
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // Set before the application exists, so that paths Qt takes from HOME fall in the temporary
    // directory, which is removed when `main` returns.
    qputenv("HOME", home.path().toLocal8Bit());
    QGuiApplication application(argc, argv);
    // Counted after the application is built, since Qt takes its own options, such as `-platform`,
    // out of `argc`.
    if (argc != 7)
        return 2;
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "RECEPTIONIST"))
        return 1;
    backend.on("GET", "/api/queue/live/", ScriptedReply::json(200, liveQueue(QString::fromLatin1(argv[4]).toInt())));
    // The rows differ in form on purpose of display: ids come as number and as string, and the
    // last has `name` in place of `full_name`.
    backend.on("GET", "/api/catalog/doctors/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"id":4,"full_name":"خالد المخلافي"},{"id":"7","full_name":"سارة الأحمد"},{"id":9,"name":"Omar Basha"}]})"));
    backend.on("GET", "/api/patients/search/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"id":12,"full_name":"محمد عبدالله الحكيمي","phone":"+967777123456","national_id":"01-998877"},
        {"id":13,"full_name":"Huda Saleh","phone":"771234567"}]})"));
    AppScope::instance().install(
        std::make_shared<LanQueueHub>(QueueHubEndpoints{QHostAddress(QHostAddress::LocalHost), 0, 0}));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()))
        return 1;
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    QQuickItem *root = shot.root;
    const QString which = QString::fromLatin1(argv[5]);
    AppRouter *router = shot.router();
    if (!router)
        return 1;
    router->go(which == u"tv" ? QStringLiteral("/reception/tv") : QStringLiteral("/reception/queue"));
    // Runs the event loop while the route loads; the lookups by object name below need its items
    // to exist.
    QTest::qWait(1500);
    if (which == u"lookup" || which == u"till")
        if (auto *tabs = root->findChild<QObject *>(QStringLiteral("tabs")))
            tabs->setProperty("currentIndex", which == u"lookup" ? 1 : 2);
    if (which == u"lookup")
        if (auto *field = root->findChild<QObject *>(QStringLiteral("lookupField")))
            field->setProperty("text", QStringLiteral("محمد"));
    if (which == u"menu") {
        auto *view = root->findChild<QObject *>(QStringLiteral("frontDeskView"));
        auto *list = root->findChild<QObject *>(QStringLiteral("queueList"));
        QQuickItem *row = nullptr;
        // `itemAtIndex` gives null when the list has no item made for row 0, and then the menu is
        // not opened.
        if (list)
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
        // A menu that can't open just warns; the picture is still saved without it.
        if (!view || !row
            || !QMetaObject::invokeMethod(view, "openRowMenu", Q_ARG(QVariant, 0),
                                          Q_ARG(QVariant, row->property("menuButton"))))
            qWarning() << "no row menu";
    }
    // Gives the tab, search or menu change time to be drawn before the picture is taken.
    QTest::qWait(1200);
    return shot.save(QString::fromLocal8Bit(argv[6])) ? 0 : 1;
}
