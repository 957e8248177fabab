// Slot booking, the confirmation ticket and its QR code: how the free times
// and the booking replies are read, which time a booking sends, that the
// free times are one shared load per (date, doctor) dropped when unwatched,
// and that the QR image decodes back to the appointment's exact address.
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include "booking_environment.h"
#include "net/build_environment.h"
#include "reception/booking/appointment_ticket.h"
#include "reception/booking/booking_controller.h"
#include "ui/qr_code.h"

namespace {
const QDateTime now(QDate(2026, 12, 16), QTime(13, 40));
const QString tomorrowPath = QStringLiteral("/api/appointments/slots/1/2026-12-17/");

std::unique_ptr<BookingController> openScreen(QVariant doctorId = QVariant::fromValue(nullptr))
{
    auto controller = std::make_unique<BookingController>();
    controller->setClock([] { return now; });
    controller->setDoctorIdArgument(doctorId);
    controller->setProperty("clinicName", QStringLiteral("Orvane 360"));
    controller->componentComplete();
    return controller;
}

QString decodeQr(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return QStringLiteral("<nothing decoded>");
    return QString::fromStdString(result.text()) + u'|' + QString::fromStdString(result.ecLevel());
}

BookingTicket ticketOf(int id, const QString &doctor = QStringLiteral("د. سارة"))
{
    BookingTicket ticket;
    ticket.id = id;
    ticket.doctorName = doctor;
    ticket.clinicName = QStringLiteral("Orvane 360");
    ticket.date = QStringLiteral("2026-12-17");
    ticket.time = QStringLiteral("09:30");
    ticket.fee = 5000;
    return ticket;
}
}

class BookingTest : public QObject
{
    Q_OBJECT

private:
    BookingEnvironment env;

private slots:
    void init() { QVERIFY(env.start()); }
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        env.stop();
    }

    void slotReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("success with slots, in the service's order")
            << 200 << QByteArray(R"({"status":"success","data":{"slots":["16:00","09:30",1030]}})") << false
            << QStringList{"16:00", "09:30", "1030"};
        QTest::newRow("success with an empty list")
            << 200 << QByteArray(R"({"status":"success","data":{"slots":[]}})") << false << QStringList{};
        QTest::newRow("success without data") << 200 << QByteArray(R"({"status":"success"})") << false << QStringList{};
        QTest::newRow("success, slots null")
            << 200 << QByteArray(R"({"status":"success","data":{"slots":null}})") << false << QStringList{};
        QTest::newRow("200 without status")
            << 200 << QByteArray(R"({"data":{"slots":["09:00"]}})") << true << QStringList{};
        QTest::newRow("200 saying error")
            << 200 << QByteArray(R"({"status":"error","message":"x"})") << true << QStringList{};
        QTest::newRow("data a list") << 200 << QByteArray(R"({"status":"success","data":["09:00"]})") << true
                                     << QStringList{};
        QTest::newRow("slots a text") << 200 << QByteArray(R"({"status":"success","data":{"slots":"09:00"}})") << true
                                      << QStringList{};
        QTest::newRow("no body") << 200 << QByteArray() << true << QStringList{};
        QTest::newRow("500") << 500 << QByteArray(R"({"status":"success","data":{"slots":["09:00"]}})") << true
                             << QStringList{};
    }

    // A failure is an error with a retry, never the nine built-in times.
    void slotReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);
        QFETCH(QStringList, times);
        env.on("GET", tomorrowPath, status, body);
        auto screen = openScreen();
        QVERIFY(screen->slotsLoading());
        QVERIFY(runUntil([&] { return !screen->slotsLoading(); }));
        QCOMPARE(screen->slotsFailed(), failed);
        QCOMPARE(screen->slotsError().isEmpty(), !failed);
        QCOMPARE(screen->freeTimes(), times);
        QCOMPARE(screen->chosenTime(), times.value(0));
        QCOMPARE(env.count(tomorrowPath), 1);
        if (!failed)
            return;
        env.on("GET", tomorrowPath, 200, R"({"status":"success","data":{"slots":["11:00"]}})");
        screen->retrySlots();
        QVERIFY(runUntil([&] { return screen->freeTimes() == QStringList{"11:00"}; }));
        QVERIFY(!screen->slotsFailed());
    }

    void chosenTime_data()
    {
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QByteArray>("nextDay");
        QTest::addColumn<QString>("chosen");
        const QByteArray lacking = R"({"status":"success","data":{"slots":["09:00","10:00"]}})";
        const QByteArray offering = R"({"status":"success","data":{"slots":["10:00","16:30"]}})";
        QTest::newRow("tapped") << "16:30" << QByteArray() << "16:30";
        QTest::newRow("nothing tapped: the first offered") << "" << QByteArray() << "11:00";
        QTest::newRow("a time not offered cannot be tapped") << "12:00" << QByteArray() << "11:00";
        QTest::newRow("tapped, missing from the new day's list: none") << "16:30" << lacking << "";
        QTest::newRow("tapped, offered again by the new day") << "16:30" << offering << "16:30";
        QTest::newRow("nothing offered by the new day")
            << "" << QByteArray(R"({"status":"success","data":{"slots":[]}})") << "";
    }

    // Only a time of the current day's list is booked; without one, nothing is sent.
    void chosenTime()
    {
        QFETCH(QString, tap);
        QFETCH(QByteArray, nextDay);
        QFETCH(QString, chosen);
        env.on("GET", tomorrowPath, 200, R"({"status":"success","data":{"slots":["11:00","16:30"]}})");
        env.on("GET", QStringLiteral("/api/appointments/slots/1/2026-12-20/"), 200, nextDay);
        env.on("POST", QStringLiteral("/api/appointments/"), 201, R"({"data":{"id":57}})");
        auto screen = openScreen();
        QVERIFY(runUntil([&] { return !screen->slotsLoading(); }));
        if (!tap.isEmpty())
            screen->tapSlot(tap);
        if (!nextDay.isEmpty()) {
            screen->pickDay(2026, 12, 20);
            QVERIFY(screen->slotsLoading());
            QCOMPARE(screen->chosenTime(), QString());
            QVERIFY(runUntil([&] { return !screen->slotsLoading(); }));
        }
        QCOMPARE(screen->chosenTime(), chosen);
        QSignalSpy booked(screen.get(), &BookingController::booked);
        screen->bookAppointment(QString());
        if (chosen.isEmpty()) {
            QTest::qWait(50);
            QCOMPARE(env.count(QStringLiteral("/api/appointments/")), 0);
            QVERIFY(!screen->isSubmitting());
            return;
        }
        QVERIFY(booked.wait());
        QCOMPARE(booked.first().first().value<BookingTicket>().time, chosen);
    }

    // The picker's days: tomorrow first, today to today + 60 only.
    void visitDates()
    {
        env.on("GET", tomorrowPath, 200, R"({"status":"success","data":{"slots":[]}})");
        auto screen = openScreen(qint64(7));
        QCOMPARE(screen->dateText(), QStringLiteral("2026-12-17"));
        QCOMPARE(screen->firstDayKey(), 20261216);
        QCOMPARE(screen->lastDayKey(), 20270214);
        QCOMPARE(screen->dateLabelEnglish(), QStringLiteral("Thursday, 17 December 2026"));
        QCOMPARE(screen->dateLabelArabic(), QStringLiteral("الخميس، 17 ديسمبر 2026"));
        screen->pickDay(2026, 12, 15);
        screen->pickDay(2027, 2, 15);
        QCOMPARE(screen->dateText(), QStringLiteral("2026-12-17"));
        screen->pickDay(2027, 2, 14);
        QCOMPARE(screen->dateText(), QStringLiteral("2027-02-14"));
        QVERIFY(runUntil([&] { return env.count(QStringLiteral("/api/appointments/slots/7/2027-02-14/")) == 1; }));
    }

    // One load per (date, doctor) while watched; a new one after the last watcher went.
    void slotsFamily()
    {
        env.on("GET", tomorrowPath, 200, R"({"status":"success","data":{"slots":["09:00"]}})");
        auto first = openScreen();
        auto second = openScreen(qint64(1));
        QVERIFY(runUntil([&] { return !first->slotsLoading() && !second->slotsLoading(); }));
        QCOMPARE(env.count(tomorrowPath), 1);
        QCOMPARE(availableSlotsProvider(QStringLiteral("2026-12-17"), 1).get(),
                 availableSlotsProvider(QStringLiteral("2026-12-17"), 1).get());
        first.reset();
        second.reset();
        auto third = openScreen();
        QVERIFY(runUntil([&] { return !third->slotsLoading(); }));
        QCOMPARE(env.count(tomorrowPath), 2);
        third->pickDay(2026, 12, 18);
        QVERIFY(runUntil([&] { return !third->slotsLoading(); }));
        QCOMPARE(env.count(QStringLiteral("/api/appointments/slots/1/2026-12-18/")), 1);
        // The first day is no longer watched: going back loads it again.
        third->pickDay(2026, 12, 17);
        QVERIFY(runUntil([&] { return env.count(tomorrowPath) == 3; }));
    }

    void bookingReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("ticketId");  // -1: no ticket
        QTest::addColumn<QString>("snack");
        QTest::newRow("201 without status") << 201 << QByteArray(R"({"data":{"id":57}})") << 57 << "";
        QTest::newRow("success, id as text")
            << 200 << QByteArray(R"({"status":"success","data":{"id":"57"}})") << 57 << "";
        QTest::newRow("success, id as a whole real")
            << 200 << QByteArray(R"({"status":"success","data":{"id":57.0}})") << 57 << "";
        QTest::newRow("success without id: no number") << 201 << QByteArray(R"({"status":"success"})") << 0 << "";
        QTest::newRow("success, id not a number: no number")
            << 200 << QByteArray(R"({"status":"success","data":{"id":"A-57"}})") << 0 << "";
        QTest::newRow("200 saying error") << 200 << QByteArray(R"({"status":"error","message":"الموعد محجوز"})") << -1
                                          << "فشل حجز الموعد: الموعد محجوز";
        QTest::newRow("201 saying failed") << 201 << QByteArray(R"({"status":"failed","data":{"id":57}})") << -1
                                           << "فشل حجز الموعد: رفض الخادم طلب الحجز";
        QTest::newRow("200 without success: silent") << 200 << QByteArray(R"({"status":"pending"})") << -1 << "";
        QTest::newRow("201 without a body: silent") << 201 << QByteArray() << -1 << "";
        QTest::newRow("400: the failure's own text") << 400 << QByteArray(R"({"message":"x"})") << -1
                                                     << "فشل حجز الموعد: The request failed with status code 400.";
    }

    void bookingReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, ticketId);
        QFETCH(QString, snack);
        // Dates travel in Western digits whatever the language.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        env.on("GET", tomorrowPath, 200, R"({"status":"success","data":{"slots":["09:30"]}})");
        env.on("POST", QStringLiteral("/api/appointments/"), status, body, 50);
        auto screen = openScreen();
        screen->setDoctorNameArgument(QStringLiteral("د. سارة & علي"));
        QVERIFY(runUntil([&] { return !screen->slotsLoading(); }));
        QSignalSpy booked(screen.get(), &BookingController::booked);
        screen->bookAppointment(QStringLiteral("  ألم في الضرس  "));
        screen->bookAppointment(QStringLiteral("again"));
        QVERIFY(screen->isSubmitting());
        QVERIFY(runUntil([&] { return !booked.isEmpty() || !screen->isSubmitting(); }));
        QTest::qWait(20);
        const auto posts = env.backend->requestsTo(QStringLiteral("/api/appointments/"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body,
                 QByteArray(R"({"doctor_id":1,"date":"2026-12-17","time":"09:30","chief_complaint":"ألم في الضرس"})"));
        QCOMPARE(env.snacks, snack.isEmpty() ? QStringList{} : QStringList{snack});
        if (ticketId < 0) {
            QVERIFY(booked.isEmpty());
            QVERIFY(!screen->isSubmitting());
            return;
        }
        QCOMPARE(booked.size(), 1);
        const BookingTicket ticket = booked.first().first().value<BookingTicket>();
        QCOMPARE(ticket.id, ticketId);
        QCOMPARE(ticket.doctorName, QStringLiteral("د. سارة & علي"));
        QCOMPARE(ticket.clinicName, QStringLiteral("Orvane 360"));
        QCOMPARE(ticket.date, QStringLiteral("2026-12-17"));
        QCOMPARE(ticket.fee, 5000.0);
        QVERIFY(screen->isSubmitting());
    }

    void ticketTexts_data()
    {
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 5000.0 << "5000 YER";
        QTest::newRow("fraction rounded up") << 7499.6 << "7500 YER";
        QTest::newRow("fraction rounded down") << 7499.4 << "7499 YER";
        QTest::newRow("a half away from zero") << 12000.5 << "12001 YER";
    }

    void ticketTexts()
    {
        QFETCH(double, fee);
        QFETCH(QString, text);
        QCOMPARE(wholeYerText(fee), text);
    }

    // The number line, the QR text and the WhatsApp text use one id; without
    // one there is no number anywhere.
    void ticketNumber()
    {
        const BookingTicket numbered = ticketOf(57, QStringLiteral("د. استشاري الأسنان"));
        QCOMPARE(bookingNumber(numbered), QStringLiteral("#57"));
        QCOMPARE(appointmentQrText(numbered), productionWebAddress() + QStringLiteral("appointment/57"));
        QCOMPARE(bookingWhatsAppMessage(numbered),
                 QStringLiteral("مرحباً، أود تأكيد تفاصيل حجز موعدي رقم #57 لدى د. د. استشاري الأسنان."));
        const QUrl link = bookingWhatsAppUrl(numbered, QStringLiteral("+967 (1) 777-123"));
        QCOMPARE(link.host(), QStringLiteral("wa.me"));
        QCOMPARE(link.path(), QStringLiteral("/9671777123"));
        QCOMPARE(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 bookingWhatsAppMessage(numbered));
        QVERIFY(link.toEncoded().contains("%23"));

        const BookingTicket unnumbered = ticketOf(0);
        QCOMPARE(bookingNumber(unnumbered), QStringLiteral("#—"));
        QCOMPARE(appointmentQrText(unnumbered), QString());
        QCOMPARE(bookingWhatsAppMessage(unnumbered),
                 QStringLiteral("مرحباً، أود تأكيد تفاصيل حجز موعدي لدى د. د. سارة."));

        confirmBookingOnWhatsApp(numbered, QStringLiteral("777"));
        QCOMPARE(env.fakes.urlLauncher->launched.size(), 1);
        QCOMPARE(env.fakes.urlLauncher->launched.first().path(), QStringLiteral("/777"));
    }

    void qrCodeDecodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("side");
        QTest::newRow("the ticket's address") << appointmentQrText(ticketOf(57)) << 280;
        QTest::newRow("small, a long id") << appointmentQrText(ticketOf(2147483647)) << 140;
        QTest::newRow("reserved characters and Arabic")
            << QStringLiteral("https://example.test/a b?x=1&y=%2F#frag/موعد") << 300;
    }

    // Rendered, and through the image provider's id, back to the exact text at level M.
    void qrCodeDecodes()
    {
        QFETCH(QString, text);
        QFETCH(int, side);
        const QImage direct = renderQrCode(text, side);
        QVERIFY(direct.width() >= side);
        QCOMPARE(direct.width(), direct.height());
        QCOMPARE(decodeQr(direct), text + QStringLiteral("|M"));

        QrCodeImageProvider provider;
        QSize size;
        const QImage served = provider.requestImage(qrCodeImageId(text), &size, QSize(side, side));
        QCOMPARE(size, served.size());
        QCOMPARE(decodeQr(served), text + QStringLiteral("|M"));
    }

    void qrCodeRefuses()
    {
        QVERIFY(renderQrCode(QString(), 140).isNull());
        QVERIFY(renderQrCode(QString(3000, u'x'), 140).isNull());
        QrCodeImageProvider provider;
        QVERIFY(provider.requestImage(QStringLiteral("not base64 !"), nullptr, QSize(140, 140)).isNull());
    }
};

QTEST_MAIN(BookingTest)
#include "tst_booking.moc"
