// The point-of-sale booking against the fake backend: the total in figures
// and in words, the doctor-list shapes, a failed catalog load, ticking rows,
// the booking body and which replies count as a booking.
#include <QSignalSpy>
#include <QTest>

#include "data/money.h"
#include "front_desk_environment.h"
#include "operations/pos/pos_booking_controller.h"
#include "task_outcome.h"
#include "ui/snack_bar.h"

namespace {
// The three paths are named once because loadedSheet scripts replies on them and the tests later
// count requests by the same text; a spelling that differed between the two would make an "is
// empty" check pass for the wrong reason.
const QString doctors = QStringLiteral("/api/catalog/doctors/");
const QString procedures = QStringLiteral("/api/dental/catalog/procedures/");
const QString appointments = QStringLiteral("/api/appointments/");
// The two entries differ on purpose. The first has a numeric id, full_name, a specialization and a
// fee of 7000, which can be told apart from the default of 5000. The second has its id as text,
// uses name, and gives neither specialization nor fee, so it exercises the fallbacks.
const char *twoDoctors = R"([{"id":3,"full_name":"هدى","specialization_display":"تقويم","consultation_fee":7000},
                              {"id":"8","name":"سامي"}])";

// Wraps the list in a "data" key, one of the shapes doctorListShapes accepts. Tests that are not
// about the shape use this one and so start with doctor 3 chosen at 7000.
QByteArray doctorsReply()
{
    return QByteArray("{\"data\":") + twoDoctors + "}";
}
}

class PosBookingTest : public QObject
{
    Q_OBJECT

private:
    FrontDeskEnvironment env;

    // Scripts both catalog replies before the load runs, sets a default patient, and returns once
    // the load task has finished. Procedures are answered with 200 in each case; only the doctors'
    // status can be varied, which is how a failed load is produced.
    std::unique_ptr<PosBookingController> loadedSheet(const QByteArray &doctorsBody, const QByteArray &proceduresBody,
                                                      int doctorsStatus = 200)
    {
        env.backend->on("GET", doctors, ScriptedReply::json(doctorsStatus, doctorsBody));
        env.backend->on("GET", procedures, ScriptedReply::json(200, proceduresBody));
        auto sheet = std::make_unique<PosBookingController>();
        sheet->setPatient({{"id", "12"}, {"full_name", "منى"}, {"phone", "771000111"}});
        settle(sheet->loadPosCatalogsTask());
        return sheet;
    }

private slots:
    // Each test function and each data row gets a freshly started environment, so replies and
    // recorded requests do not carry over. A failed start ends the row here, before the test body
    // runs.
    void init() { QVERIFY(env.start()); }
    void cleanup() { env.stop(); }

    void totalInFiguresAndWords_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("words");
        // Zero has wording of its own, without the closing phrase that the other amounts carry.
        QTest::newRow("0") << 0.0 << "0 YER"
                           << "صفر ريال يمني";
        // Below 1000 the amount stays in digits inside the sentence and lacks the opening word
        // that the positive amounts from 1000 up have.
        QTest::newRow("7") << 7.0 << "7 YER"
                           << "7 ريال يمني لا غير";
        QTest::newRow("999") << 999.0 << "999 YER"
                             << "999 ريال يمني لا غير";
        // The rows from here to 10000 cover the number forms of "thousand": one and two thousand
        // are single words, while 5000 and 10000 spell the count and use the plural. The remainder
        // stays in digits, so 2500 reads as two thousand and 500.
        QTest::newRow("1000") << 1000.0 << "1000 YER"
                              << "فقط ألف ريال يمني لا غير";
        QTest::newRow("2500") << 2500.0 << "2500 YER"
                              << "فقط ألفان و500 ريال يمني لا غير";
        QTest::newRow("5000") << 5000.0 << "5000 YER"
                              << "فقط خمسة آلاف ريال يمني لا غير";
        QTest::newRow("10000") << 10000.0 << "10000 YER"
                               << "فقط عشرة آلاف ريال يمني لا غير";
        // Above ten thousand the count of thousands is also written in digits: 25750 splits into
        // 25 and 750.
        QTest::newRow("25750") << 25750.0 << "25750 YER"
                               << "فقط 25 ألفاً و750 ريال يمني لا غير";
        // Rounding has to come before the split into thousands. 7000.9 becomes 7001, then 7 and 1;
        // splitting first would let the words say 7000 while the figures say 7001.
        QTest::newRow("7000.9, one rounded amount") << 7000.9 << "7001 YER"
                                                    << "فقط سبعة آلاف و1 ريال يمني لا غير";
        // A negative amount is not split into thousands: -2500 keeps its sign and digits in the
        // sentence.
        QTest::newRow("-2500") << -2500.0 << "-2500 YER"
                               << "-2500 ريال يمني لا غير";
        // -0.4 rounds to zero and must lose its sign, so the figures read 0 and not -0, and the
        // words take the zero form.
        QTest::newRow("-0.4") << -0.4 << "0 YER"
                              << "صفر ريال يمني";
    }

    void totalInFiguresAndWords()
    {
        QFETCH(double, total);
        QFETCH(QString, figures);
        QFETCH(QString, words);
        QCOMPARE(moneyWhole(total), figures);
        QCOMPARE(amountToArabicWords(total), words);
    }

    void moneyForms()
    {
        // Grouping works on the rounded amount: 1234567.5 goes up to 1234568 and then gets its
        // commas.
        QCOMPARE(moneyGrouped(1234567.5), QStringLiteral("1,234,568 YER"));
        // These amounts keep the digits the service sent, whether as a number or as text: 12.0
        // keeps its zero and "250.00" both decimals. Neither rounding nor reformatting takes
        // place.
        QCOMPARE(moneyAsReceived(json("12.0")), QStringLiteral("12.0 YER"));
        QCOMPARE(moneyAsReceived(json(R"("250.00")")), QStringLiteral("250.00 YER"));
        // Null, empty text, letters, an object and a boolean all show a dash. The boolean matters
        // because a loose conversion would turn true into 1.
        for (const char *unreadable : {"null", R"("")", R"("abc")", "{}", "true"})
            QCOMPARE(moneyAsReceived(json(unreadable)), QStringLiteral("—"));
    }

    void doctorListShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("options");
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<double>("fee");
        const QByteArray list(twoDoctors);
        // The first three rows carry the same list in different wrappers, so they must give the
        // same options, choice and fee.
        QTest::newRow("data.results") << "{\"data\":{\"results\":" + list + "}}" << 2 << QVariant(3) << 7000.0;
        QTest::newRow("data list") << "{\"data\":" + list + "}" << 2 << QVariant(3) << 7000.0;
        QTest::newRow("own results") << "{\"results\":" + list + "}" << 2 << QVariant(3) << 7000.0;
        // The entry with id "x" is dropped from the options and id 4 remains, yet nobody is
        // chosen: the choice looks at the first entry of the reply and does not move on to the
        // next usable one. The fee stays at the default 5000.
        QTest::newRow("first id unreadable, no fee")
            << QByteArray(R"({"data":[{"id":"x","full_name":"بلا رقم"},{"id":4}]})") << 1 << QVariant() << 5000.0;
        QTest::newRow("other shape") << QByteArray(R"({"data":"none"})") << 0 << QVariant() << 5000.0;
    }

    void doctorListShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, options);
        QFETCH(QVariant, chosen);
        QFETCH(double, fee);
        auto sheet = loadedSheet(body, R"({"data":[]})");
        QVERIFY(!sheet->isLoading());
        QCOMPARE(sheet->doctorOptions().size(), options);
        // The optional id is turned into a QVariant so that "no doctor" can be compared with the
        // invalid QVariant of the table.
        QCOMPARE(sheet->chosenDoctorId() ? QVariant(*sheet->chosenDoctorId()) : QVariant(), chosen);
        QCOMPARE(sheet->consultationFee(), fee);
        // Booking depends on a chosen doctor, not on there being options. The row with one option
        // and no choice must leave the button off.
        QCOMPARE(sheet->canSubmit(), chosen.isValid());
        // Only the two-doctor rows have a second option. Its text id "8" must come out as the
        // number 8, and its label uses name and a general dental specialization because the entry
        // has neither full_name nor specialization_display.
        if (options == 2) {
            const ChoiceOption second = sheet->doctorOptions()[1];
            QCOMPARE(second.value.toInt(), 8);
            QCOMPARE(second.label, QStringLiteral("د. سامي (طب أسنان)"));
        }
    }

    void aFailedLoadLeavesTheBookButtonInert()
    {
        // The 500 goes to the doctors' request. Loading must still end, or the sheet would stay in
        // its waiting state.
        auto sheet = loadedSheet(R"({"message":"down"})", R"({"data":[]})", 500);
        QVERIFY(!sheet->isLoading());
        QVERIFY(sheet->doctorOptions().isEmpty());
        QVERIFY(sheet->procedureRows().isEmpty());
        QCOMPARE(sheet->totalText(), QStringLiteral("5000 YER"));
        // Without a doctor the submit returns false by itself; the next line proves that no
        // booking request went out.
        QCOMPARE(settle(sheet->submitPosBookingTask(QString())).value, false);
        QVERIFY(env.backend->requestsTo(appointments).isEmpty());
        // The load stops at the doctors' failure, so the procedures are not even requested,
        // although a good reply was scripted for them.
        QVERIFY(env.backend->requestsTo(procedures).isEmpty());
    }

    void ticksFollowTheRows()
    {
        // Rows 0 and 1 have no id, rows 2 and 3 have ids 4 and 9. The fees come under two
        // different keys, and the last one is text, so the sums below also check that each form is
        // read as a number.
        auto sheet =
            loadedSheet(R"({"data":[{"id":3,"consultation_fee":5000}]})",
                        R"({"data":[{"name":"أشعة","standard_fee":3000},{"name_ar":"تنظيف","standard_fee_yer":1500},
                                             {"id":4,"name":"حشوة","standard_fee":3000},{"id":9,"name":"خلع","standard_fee_yer":"1500"}]})");
        // Rows without an id cannot be charged: their ticks change nothing.
        sheet->setProcedureTicked(0, true);
        sheet->setProcedureTicked(1, true);
        sheet->setProcedureTicked(1, false);
        QCOMPARE(sheet->totalText(), QStringLiteral("5000 YER"));
        QCOMPARE(sheet->procedureRows()[0].chargeable, false);

        sheet->setProcedureTicked(2, true);
        sheet->setProcedureTicked(3, true);
        // The consultation fee of 5000 plus 3000 and 1500 makes 9500; taking row 2 off again
        // leaves 6500.
        QCOMPARE(sheet->totalText(), QStringLiteral("9500 YER"));
        QCOMPARE(sheet->totalWords(), QStringLiteral("فقط تسعة آلاف و500 ريال يمني لا غير"));
        sheet->setProcedureTicked(2, false);
        QCOMPARE(sheet->totalText(), QStringLiteral("6500 YER"));
        QCOMPARE(sheet->procedureRows()[3].feeText, QStringLiteral("1500 YER"));
    }

    // One id listed twice is one procedure: both rows tick together, and it
    // is billed and sent once.
    void ticksAreASetOfIds()
    {
        auto sheet = loadedSheet(doctorsReply(), R"([{"id":4,"name":"حشوة","standard_fee":3000},
                                                    {"id":4,"name":"حشوة مكررة","standard_fee":3000},
                                                    {"id":9,"standard_fee":1500}])");
        // Both rows carry id 4. The second call finds the id already ticked and must neither add
        // it again nor toggle it off: 7000 + 3000 stays 10000, not 13000.
        sheet->setProcedureTicked(1, true);
        sheet->setProcedureTicked(0, true);
        QCOMPARE(sheet->procedureRows()[0].ticked, true);
        QCOMPARE(sheet->procedureRows()[1].ticked, true);
        QCOMPARE(sheet->totalText(), QStringLiteral("10000 YER"));
        sheet->setProcedureTicked(2, true);
        QCOMPARE(sheet->totalText(), QStringLiteral("11500 YER"));
        // Unticking through the first row clears the id, so the second row has to lose its tick as
        // well.
        sheet->setProcedureTicked(0, false);
        QCOMPARE(sheet->procedureRows()[1].ticked, false);
        // Id 4 was removed and is now added after 9, and the body must therefore list 9 before 4.
        // Ids are sent in the order in which they were ticked, not in the order of the catalog.
        sheet->setProcedureTicked(1, true);
        env.backend->on("POST", appointments, ScriptedReply::json(201, R"({"id":77})"));
        QVERIFY(settle(sheet->submitPosBookingTask(QString())).value);
        // value(0) gives an empty record if no request arrived, so the check below fails with a
        // message where an index into an empty list would abort the run.
        const QByteArray sent = env.backend->requestsTo(appointments).value(0).body;
        QVERIFY2(sent.contains(R"("procedure_service_ids":[9,4])"), sent.constData());
    }

    // Ids are read as integers: a real or a text that is no integer is no id.
    void idsAreReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("readable");
        QTest::newRow("integer") << QByteArray("7") << true;
        // Text may have blanks around the integer, but a decimal point is refused even when the
        // fraction is zero, as the two "whole real" rows show.
        QTest::newRow("integer text") << QByteArray(R"(" 7 ")") << true;
        QTest::newRow("whole real") << QByteArray("7.0") << false;
        QTest::newRow("whole real text") << QByteArray(R"("7.0")") << false;
        QTest::newRow("fraction") << QByteArray("7.5") << false;
        QTest::newRow("letters") << QByteArray(R"("x7")") << false;
        // 4294967296 is two to the power of 32. Cut down to 32 bits it would become 0 and look
        // like a valid id, so the range has to be checked.
        QTest::newRow("beyond an int") << QByteArray("4294967296") << false;
    }
    void idsAreReadStrictly()
    {
        QFETCH(QByteArray, id);
        QFETCH(bool, readable);
        // The same id is given to a doctor and to a procedure, so one row tests both readers. The
        // results differ: a doctor with an unreadable id is left out, while such a procedure is
        // still listed but cannot be charged.
        auto sheet = loadedSheet("{\"data\":[{\"id\":" + id + ",\"consultation_fee\":6000}]}",
                                 "[{\"id\":" + id + ",\"standard_fee\":100}]");
        QCOMPARE(sheet->chosenDoctorId().has_value(), readable);
        QCOMPARE(sheet->doctorOptions().size(), readable ? 1 : 0);
        QCOMPARE(sheet->procedureRows()[0].chargeable, readable);
        if (readable)
            QCOMPARE(*sheet->chosenDoctorId(), 7);
    }

    void onlyTheFirstEightProceduresAreOffered()
    {
        // Nine procedures are one more than the sheet offers.
        Json list = Json::array();
        for (int id = 1; id <= 9; ++id)
            list.push_back({{"id", id}, {"standard_fee", 100}});
        auto sheet = loadedSheet(R"({"data":[{"id":3}]})", QByteArray::fromStdString(Json{{"data", list}}.dump()));
        QCOMPARE(sheet->procedureRows().size(), 8);
        // Index 8 would be the ninth row. A tick beyond the list must be ignored, which leaves the
        // total at the default fee of 5000.
        sheet->setProcedureTicked(8, true);
        QCOMPARE(sheet->totalText(), QStringLiteral("5000 YER"));
    }

    void feeFieldIsReadStrictly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("total");
        QTest::newRow("arabic digits") << "٧٠٠٠" << true << "7000 YER";
        QTest::newRow("grouped") << "5,500" << true << "5500 YER";
        // An emptied field counts as a fee of zero and is accepted, unlike letters or a negative
        // amount.
        QTest::newRow("empty is free") << "" << true << "0 YER";
        QTest::newRow("letters") << "abc" << false << "7000 YER";
        QTest::newRow("negative") << "-500" << false << "7000 YER";
    }

    void feeFieldIsReadStrictly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, total);
        auto sheet = loadedSheet(doctorsReply(), R"([])");
        sheet->setFeeText(typed);
        // Refused text sets the error and blocks the booking, while the total goes on using the
        // last valid fee, the chosen doctor's 7000.
        QCOMPARE(sheet->feeError().isEmpty(), accepted);
        QCOMPARE(sheet->canSubmit(), accepted);
        QCOMPARE(sheet->totalText(), total);
    }

    void bookingBodyAndSuccess()
    {
        auto sheet = loadedSheet(doctorsReply(), R"([{"id":4,"standard_fee":3000},{"id":9,"standard_fee":1500}])");
        // This patient replaces the one from loadedSheet and has two different ids. patient_id has
        // to win over id, and the number 55 is sent as the text "55".
        sheet->setPatient({{"patient_id", 55}, {"id", "12"}, {"full_name", "منى"}});
        // Procedure 9 is ticked before 4 to show that the body follows the order of ticking.
        sheet->setProcedureTicked(1, true);
        sheet->setProcedureTicked(0, true);
        sheet->choosePaymentMethod(QStringLiteral("card"));
        env.backend->on("POST", appointments, ScriptedReply::json(201, R"({"id":77})"));
        // The spy has to exist before the submit, because the close request is emitted while the
        // task runs.
        QSignalSpy closed(sheet.get(), &DialogController::closeRequested);
        QCOMPARE(settle(sheet->submitPosBookingTask(QStringLiteral("  ألم بالضرس  "))).value, true);
        QCOMPARE(env.backend->requestsTo(appointments).size(), 1);
        // The whole body is compared byte for byte, so key order counts too. The fee goes out as
        // the real 7000.0, ids as integers, and the complaint without its outer blanks.
        QCOMPARE(
            env.backend->requestsTo(appointments)[0].body,
            QByteArray(R"({"patient_id":"55","doctor_id":3,"consultation_fee":7000.0,"procedure_service_ids":[9,4],)"
                       R"("chief_complaint":"ألم بالضرس","payment_method":"card"})"));
        QCOMPARE(closed.size(), 1);
        SnackBar &snack = AppScope::instance().get<SnackBar>();
        // The amount in the message is 7000 + 1500 + 3000, written without grouping.
        QCOMPARE(snack.text(), QStringLiteral("✅ تم استلام 11500 ريال وحجز دور المريض بنجاح!"));
        QCOMPARE(snack.colour(), SnackBar::successColour());
        QVERIFY(snack.bold());
        QVERIFY(!sheet->busy());
    }

    // An empty error column means that the booking fails without any snack bar; otherwise the text
    // must be exactly the one the service sent.
    void repliesThatAreNotABooking_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        // The HTTP status alone does not make a booking: a 200 whose body reports an error is a
        // failure and shows the service's message.
        QTest::newRow("200 reporting an error")
            << 200 << QByteArray(R"({"status":"error","message":"الطبيب غير متاح"})")
            << QStringLiteral("الطبيب غير متاح");
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"تعذر الحجز"})")
                                      << QStringLiteral("تعذر الحجز");
        QTest::newRow("202 without success") << 202 << QByteArray(R"({"status":"pending"})") << QString();
        QTest::newRow("200 without a body") << 200 << QByteArray() << QString();
    }

    void repliesThatAreNotABooking()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        auto sheet = loadedSheet(doctorsReply(), R"([])");
        env.backend->on("POST", appointments, ScriptedReply::json(status, reply));
        SnackBar &snack = AppScope::instance().get<SnackBar>();
        // Clears any earlier message, so that what showing() reports below can only come from this
        // submit.
        snack.dismiss();
        QSignalSpy closed(sheet.get(), &DialogController::closeRequested);
        QCOMPARE(settle(sheet->submitPosBookingTask(QString())).value, false);
        // After a failed booking the dialog stays open and is no longer busy, so the user can try
        // again.
        QCOMPARE(closed.size(), 0);
        QVERIFY(!sheet->busy());
        QCOMPARE(snack.showing(), !error.isEmpty());
        if (!error.isEmpty()) {
            QCOMPARE(snack.text(), error);
            QCOMPARE(snack.colour(), SnackBar::errorColour());
        }
    }
};

// The controller is tested without a window, so a core application without the GUI is enough. The
// moc file below is included because the test class is declared in a .cpp file.
QTEST_GUILESS_MAIN(PosBookingTest)
#include "tst_pos_booking.moc"
