// Not a test: a picture of one booking page in a window of the given size
// (RootApp, so the shell frames it), in a language, against the fake backend.
//
//   booking_shots <width> <height> <ar|en> <book|book-error|ticket|ticket-none|directory|profile|payment|mine> <out.png>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "fake_backend.h"
#include "reception/booking/booking_ticket.h"
#include "root_app_shot.h"
#include "shell/router/app_router.h"
#include "ui/locale_notifier.h"

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "PATIENT", "سارة الأحمد"))
        return 1;
    const QString which = QString::fromLatin1(argv[4]);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    backend.on(
        "GET", QStringLiteral("/api/appointments/slots/7/%1/").arg(tomorrow.toString(QStringLiteral("yyyy-MM-dd"))),
        which == u"book-error"
            ? ScriptedReply::json(503, "{}")
            : ScriptedReply::json(
                200,
                R"({"status":"success","data":{"slots":["09:00","09:30","10:00","10:30","11:00","16:00","16:30"]}})"));
    backend.on("GET", "/api/catalog/doctors/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"id":7,"full_name":"د. منى عبدالله الشرعبي","specialization":"implantology","specialization_display":"زراعة الأسنان","consultation_fee":7000},
        {"id":8,"full_name":"د. خالد علي & شركاه","specialization":"endodontics","specialization_display":"علاج الجذور والعصب"},
        {"full_name":"د. هدى بلا رقم","specialization":"pediatric","consultation_fee":4500.0}]})"));
    backend.on("GET", "/api/public/doctors/7/schedules/", ScriptedReply::json(200, R"({"status":"success","data":{
        "full_name":"د. منى عبدالله الشرعبي","specialization_display":"زراعة الأسنان","consultation_fee":7000,
        "clinic_name":"مركز صنعاء التخصصي","bio":"استشارية زراعة الأسنان، خبرة في الحالات المعقدة وترميم الفك."}})"));
    backend.on("GET", "/api/patient/my-health-record/",
               ScriptedReply::json(200, R"({"status":"success","data":{"appointments":[
        {"id":57,"doctor_name":"د. منى عبدالله الشرعبي","date":"2026-12-17","time":"09:30","status_display":"مؤكد"},
        {"doctor_name":"د. خالد","status":"scheduled"}]}})"));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()))
        return 1;
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    AppRouter *router = shot.router();
    if (!router)
        return 1;
    QQuickWindow &window = shot.window;
    router->go(QStringLiteral("/home"));
    QTest::qWait(300);
    BookingTicket ticket{57,
                         QStringLiteral("د. منى عبدالله الشرعبي"),
                         QStringLiteral("Orvane 360"),
                         QStringLiteral("2026-12-17"),
                         QStringLiteral("09:30"),
                         7499.6};
    if (which.startsWith(u"book"))
        router->push(QStringLiteral(
            "/book?doctorId=7&doctorName=%D8%AF.%20%D9%85%D9%86%D9%89%20%D8%B9%D8%A8%D8%AF%D8%A7%D9%84%D9%84%D9%87"));
    else if (which == u"ticket")
        router->go(QStringLiteral("/appointment-confirmation"), QVariant::fromValue(ticket));
    else if (which == u"ticket-none") {
        ticket.id = 0;
        router->go(QStringLiteral("/appointment-confirmation"), QVariant::fromValue(ticket));
    } else if (which == u"directory")
        router->push(QStringLiteral("/directory"));
    else if (which == u"profile")
        router->push(QStringLiteral("/doctor/7"));
    else if (which == u"payment")
        router->push(QStringLiteral("/payment/57"));
    else if (which == u"mine")
        router->push(QStringLiteral("/my-appointments"));
    QTest::qWait(1500);
    return window.grabWindow().save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
