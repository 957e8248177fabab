// The ad-hoc charge and the advance deposit against the fake backend: how a
// typed amount and a typed record number are read, which replies count, the
// bodies and texts, and that nothing is posted without a chosen appointment
// or patient.
#include <QSignalSpy>
#include <QTest>

#include "front_desk_environment.h"
#include "operations/charges/cashier_receipts.h"
#include "task_outcome.h"
#include "ui/snack_bar.h"

namespace {
const QString charge = QStringLiteral("/api/reception/pos/adhoc-charge/");
const QString deposit = QStringLiteral("/api/finance/quick-advance-deposit/");
}

class CashierReceiptsTest : public QObject
{
    Q_OBJECT

private:
    FrontDeskEnvironment env;

private slots:
    // The snack bar is dismissed before each test, because some tests check that nothing is shown.
    void init()
    {
        QVERIFY(env.start());
        AppScope::instance().get<SnackBar>().dismiss();
    }
    void cleanup() { env.stop(); }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        // An invalid QVariant stands for "no amount", which lets one column hold both the numbers
        // and the refused inputs.
        QTest::addColumn<QVariant>("amount");
        QTest::newRow("blanks around") << " 6000 " << QVariant(6000.0);
        QTest::newRow("arabic digits") << "٦٠٠٠" << QVariant(6000.0);
        QTest::newRow("letters") << "abc" << QVariant();
        // Zero parses as a number but is refused, because the amount must be positive.
        QTest::newRow("zero") << "0" << QVariant();
        QTest::newRow("negative") << "-50" << QVariant();
    }

    // Checks the parser alone and then the dialog with the same text, so the two cannot drift
    // apart. For example "٦٠٠٠" reads as 6000 and leads to one post, while "-50" reads as nothing
    // and leads to none.
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, amount);
        const auto read = typedPositiveAmount(typed);
        QCOMPARE(read ? QVariant(*read) : QVariant(), amount);

        // A success is scripted for the refused rows as well, so a missing post can only come from
        // the dialog's own check.
        env.backend->on("POST", charge, ScriptedReply::json(200, "{}"));
        AdHocChargeController dialog;
        QCOMPARE(settle(dialog.submitAdHocChargeTask(QStringLiteral("12"), QStringLiteral("أشعة"), typed,
                                                     QStringLiteral("diagnostic")))
                     .value,
                 amount.isValid());
        QCOMPARE(env.backend->requestsTo(charge).size(), amount.isValid() ? 1 : 0);
    }

    void recordNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        // Here 0 stands for "no record number". The typed "0" also reads as none, so the two cases
        // do not need telling apart.
        QTest::addColumn<int>("number");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("arabic digits") << "١٢" << 12;
        QTest::newRow("empty, none chosen") << "" << 0;
        QTest::newRow("fraction") << "12.5" << 0;
        QTest::newRow("zero") << "0" << 0;
        // The text is refused as a whole; reading only the leading digits would give 12 and pick a
        // record the user did not clearly type.
        QTest::newRow("path characters") << "12/../1" << 0;
    }

    void recordNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(int, number);
        QCOMPARE(typedRecordNumber(typed).value_or(0), number);
    }

    // Both paths would answer with success, so each false below comes from the dialogs. The three
    // calls lack an appointment, an item name and a patient in turn, while their other inputs are
    // valid.
    void nothingIsPostedWithoutAChosenRecord()
    {
        env.backend->on("POST", charge, ScriptedReply::json(200, "{}"));
        env.backend->on("POST", deposit, ScriptedReply::json(200, "{}"));
        AdHocChargeController chargeDialog;
        AdvanceDepositController depositDialog;
        QCOMPARE(settle(chargeDialog.submitAdHocChargeTask(QString(), QStringLiteral("أشعة"), QStringLiteral("6000"),
                                                           QStringLiteral("diagnostic")))
                     .value,
                 false);
        QCOMPARE(settle(chargeDialog.submitAdHocChargeTask(QStringLiteral("12"), QStringLiteral("   "),
                                                           QStringLiteral("6000"), QStringLiteral("diagnostic")))
                     .value,
                 false);
        QCOMPARE(settle(depositDialog.submitAdvanceDepositTask(QString(), QStringLiteral("50000"),
                                                               QStringLiteral("cash"), QString()))
                     .value,
                 false);
        // Looks at all requests and not just the two paths, so a post to any other address would
        // be noticed too.
        QVERIFY(env.backend->requests().isEmpty());
        // These refusals are silent: the dialogs return false without a message.
        QVERIFY(!AppScope::instance().get<SnackBar>().showing());
    }

    void chargeReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("text");
        // The text shows the amount rounded to a whole number, so the 6000.6 that is posted reads
        // as 6001.
        const QString done = QStringLiteral("تمت إضافة أشعة بانوراما (6001 YER) لفاتورة المريض بنجاح!");
        QTest::newRow("200") << 200 << QByteArray("{}") << true << done;
        QTest::newRow("201") << 201 << QByteArray(R"({"status":"created"})") << true << done;
        // An empty body is accepted with a 202, so a success does not depend on the reply being
        // readable JSON.
        QTest::newRow("202") << 202 << QByteArray() << true << done;
        // For a failing HTTP status the text names the code and leaves out the body's message "x".
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"x"})") << false
                             << QStringLiteral("خطأ: The request failed with status code 500.");
        // A 200 is not enough by itself: an error status in the body refuses the charge, and here
        // the body's message is shown.
        QTest::newRow("200 reporting an error") << 200 << QByteArray(R"({"status":"error","message":"الموعد مغلق"})")
                                                << false << QStringLiteral("خطأ: الموعد مغلق");
    }

    void chargeReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, taken);
        QFETCH(QString, text);
        env.backend->on("POST", charge, ScriptedReply::json(status, reply));
        AdHocChargeController dialog;
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        // The record number is typed in Arabic digits and the item name has blanks around it, so
        // the body below also proves the conversion to 12 and the trimming.
        QCOMPARE(settle(dialog.submitAdHocChargeTask(QStringLiteral("١٢"), QStringLiteral(" أشعة بانوراما "),
                                                     QStringLiteral("6000.6"), QStringLiteral("supply_surgical")))
                     .value,
                 taken);
        // The comparison is byte for byte, so the order of the fields counts, and the amount must
        // keep its fraction although the message rounds it.
        QCOMPARE(
            env.backend->requestsTo(charge)[0].body,
            QByteArray(
                R"({"appointment_id":12,"item_name":"أشعة بانوراما","amount":6000.6,"category":"supply_surgical"})"));
        // The dialog asks to close only after a charge that was taken, so a refused one stays open
        // with what was typed.
        QCOMPARE(closed.size(), taken ? 1 : 0);
        // Must hold after failures as well, or a second attempt would be turned away.
        QVERIFY(!dialog.busy());
        SnackBar &snack = AppScope::instance().get<SnackBar>();
        QCOMPARE(snack.text(), text);
        QCOMPARE(snack.colour(), taken ? SnackBar::successColour() : SnackBar::errorColour());
    }

    void depositBodyAndText()
    {
        env.backend->on("POST", deposit, ScriptedReply::json(201, "{}"));
        AdvanceDepositController dialog;
        QCOMPARE(settle(dialog.submitAdvanceDepositTask(QStringLiteral("٤٥"), QStringLiteral(" 50,000 "),
                                                        QStringLiteral("kuraimi"), QStringLiteral("   ")))
                     .value,
                 true);
        // The patient id is sent as text, unlike the numeric appointment id of a charge. The typed
        // " 50,000 " loses its blanks and its grouping comma, and notes made only of blanks become
        // an empty string.
        QCOMPARE(env.backend->requestsTo(deposit)[0].body,
                 QByteArray(R"({"patient_id":"45","amount":50000.0,"payment_method":"kuraimi","notes":""})"));
        QCOMPARE(AppScope::instance().get<SnackBar>().text(),
                 QStringLiteral("تم استلام دفعة مقدمة بقيمة 50000 YER بنجاح وتوريدها للخزينة!"));
    }

    void onePostAtATime()
    {
        env.backend->on("POST", deposit, ScriptedReply::json(200, "{}", 200));
        AdvanceDepositController dialog;
        // The first deposit is left unfinished on purpose. It is busy as soon as the call returns,
        // so the identical second call must give false without posting.
        auto first =
            dialog.submitAdvanceDepositTask(QStringLiteral("45"), QStringLiteral("100"), QStringLiteral("cash"), {});
        QVERIFY(dialog.busy());
        QCOMPARE(settle(dialog.submitAdvanceDepositTask(QStringLiteral("45"), QStringLiteral("100"),
                                                        QStringLiteral("cash"), {}))
                     .value,
                 false);
        // Turning the second call away must not disturb the first, which still completes and
        // remains the only request.
        QCOMPARE(settle(std::move(first)).value, true);
        QCOMPARE(env.backend->requestsTo(deposit).size(), 1);
    }
};

QTEST_GUILESS_MAIN(CashierReceiptsTest)
#include "tst_cashier_receipts.moc"
