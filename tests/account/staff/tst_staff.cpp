// The staff dialogs against the fake backend: the add-dentist and
// hire-receptionist requests and outcomes, the welcome message and its link,
// the receptionist's picture, and the code-blue call.
#include <QSignalSpy>
#include <QUrlQuery>

#include "account/staff/staff_administration.h"
#include "account_test.h"

// Submits the staff dialogs' controllers and the code-blue call against the fake backend, then
// compares the request sent, the task's result, the close signal and the message shown. Replies
// with a delay keep a request in flight, so a test can press again, dismiss or destroy the dialog
// before the answer comes. The backend, snack bar and locale come from the shared AccountTest
// base. A task starts running when it is called, and settle() waits for its result.
class TestStaff : public AccountTest
{
    Q_OBJECT

private slots:
    void addDentistSendsNationalDigitsAndTypedAmounts_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("sentPhone");
        QTest::addColumn<double>("sentFee");
        QTest::addColumn<double>("sentShare");
        // Signs and blanks go first, giving 967771234567; dropping the country code 967 leaves
        // 771234567.
        QTest::newRow("country code, blank, dashes") << "+967 77-123-4567"
                                                     << "5000"
                                                     << "40"
                                                     << "771234567" << 5000.0 << 40.0;
        QTest::newRow("trunk zero alone") << "0771234567"
                                          << " 7500 "
                                          << "35.5"
                                          << "771234567" << 7500.0 << 35.5;
        // Both prefixes go, in order: 9670771234567 loses 967, then the 0. Arabic digits and the
        // Arabic decimal sign are read as numbers, so "٤٠٫٥" is 40.5.
        QTest::newRow("country code then trunk zero") << "9670771234567"
                                                      << "٣٠٠٠"
                                                      << "٤٠٫٥"
                                                      << "771234567" << 3000.0 << 40.5;
        // An empty or blank amount is not an error: the fee becomes 5000 and the share 40.
        QTest::newRow("empty amounts take the presets") << "771234567"
                                                        << ""
                                                        << " "
                                                        << "771234567" << 5000.0 << 40.0;
        // The comma groups thousands here, so the fee is 12500 and not 12.5.
        QTest::newRow("grouped fee") << "771234567"
                                     << "12,500"
                                     << "40"
                                     << "771234567" << 12500.0 << 40.0;
    }

    void addDentistSendsNationalDigitsAndTypedAmounts()
    {
        QFETCH(QString, phone);
        QFETCH(QString, fee);
        QFETCH(QString, share);
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(201, R"({"status":"success"})"));
        AddDentistController dialog;
        // The fields are name, phone, specialization, fee, share and password; the name and
        // password are padded to show they are trimmed.
        const auto outcome = settle(dialog.submitTask({" Dr. Huda ", phone, "implantology", fee, share, " temp123 "}));
        QCOMPARE(outcome.value, std::optional<bool>(true));
        const Json body = sentJson("/dental/ajax/quick-create-dentist/");
        // The first 13 characters are the opening brace and the "full_name" key with its colon.
        // Keys sorted by name would put "consultation_fee" first, so this pins the order in which
        // they were added.
        QCOMPARE(QByteArray::fromStdString(body.dump()).left(13), QByteArray(R"({"full_name":)"));
        QCOMPARE(QString::fromStdString(body["full_name"]), QStringLiteral("Dr. Huda"));
        QFETCH(QString, sentPhone);
        QCOMPARE(QString::fromStdString(body["phone"]), sentPhone);
        QCOMPARE(QString::fromStdString(body["specialization"]), QStringLiteral("implantology"));
        // A whole amount such as 5000 must still travel as 5000.0; sent as an integer it would
        // fail here.
        QVERIFY(body["consultation_fee"].is_number_float());
        QFETCH(double, sentFee);
        QFETCH(double, sentShare);
        QCOMPARE(body["consultation_fee"].get<double>(), sentFee);
        QCOMPARE(body["default_doctor_percent"].get<double>(), sentShare);
        QCOMPARE(QString::fromStdString(body["password"]), QStringLiteral("temp123"));
    }

    void addDentistRefusesAmountsThatAreNotNumbers()
    {
        AddDentistController dialog;
        // Each pair has one bad amount: words, a percent sign, or two decimal points. Unlike an
        // empty amount, none of them falls back to a preset.
        for (const auto &[fee, share] : {std::pair{"five thousand", "40"}, {"5000", "40%"}, {"1.2.3", "40"}}) {
            const auto outcome = settle(dialog.submitTask({"Huda", "771234567", "implantology", fee, share, ""}));
            QCOMPARE(outcome.value, std::optional<bool>(false));
        }
        // No reply is scripted, and none is needed: the amounts are refused before a request is
        // made.
        QVERIFY(backend->requests().isEmpty());
        QVERIFY(!dialog.busy());
    }

    void staffDialogsCountEvery2xxUnlessTheBodySaysItFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("dentistFailure");
        QTest::addColumn<QString>("receptionistFailure");
        QTest::newRow("200") << 200 << QByteArray(R"({"status":"success"})") << true << ""
                             << "";
        // An empty body can't say that anything failed, so the status alone makes it a success.
        QTest::newRow("201 without a body") << 201 << QByteArray() << true << ""
                                            << "";
        // A body without a "status" key counts as a success too.
        QTest::newRow("202") << 202 << QByteArray(R"({"id":4})") << true << ""
                             << "";
        QTest::newRow("204") << 204 << QByteArray() << true << ""
                             << "";
        QTest::newRow("200 with status error and a message")
            << 200 << QByteArray(R"({"status":"error","message":"الرقم مستخدم"})") << false << "الرقم مستخدم"
            << "الرقم مستخدم";
        // With no message in the reply each dialog shows a fallback text of its own, hence the two
        // failure columns.
        QTest::newRow("200 with status failed, no message")
            << 200 << QByteArray(R"({"status":"failed"})") << false << "Server processing error."
            << "فشل إنشاء الحساب";
        // A message in the body is shown for an error status as well, ahead of the fallback.
        QTest::newRow("400 with a message")
            << 400 << QByteArray(R"({"message":"phone taken"})") << false << "phone taken"
            << "phone taken";
    }

    void staffDialogsCountEvery2xxUnlessTheBodySaysItFailed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        QFETCH(QString, dentistFailure);
        QFETCH(QString, receptionistFailure);
        // Both endpoints get the same reply, so each row puts one answer to both dialogs.
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(status, body));
        backend->on("POST", "/api/doctor/receptionists/quick-create/", ScriptedReply::json(status, body));

        AddDentistController dentist;
        QSignalSpy dentistClosed(&dentist, &DialogController::closeRequested);
        QCOMPARE(settle(dentist.submitTask({"Huda", "771234567", "pediatric", "5000", "40", "x"})).value,
                 std::optional<bool>(succeeds));
        QVERIFY(!dentist.busy());
        // A success asks to close once; a failure leaves the dialog open for another try.
        QCOMPARE(dentistClosed.count(), succeeds ? 1 : 0);
        QCOMPARE(snackBar().text(), succeeds ? QStringLiteral("Dentist registered successfully!") : dentistFailure);
        QCOMPARE(snackBar().colour(), succeeds ? SnackBar::successColour() : SnackBar::errorColour());
        QCOMPARE(snackBar().durationMs(), SnackBar::defaultDurationMs);
        // Hides the dentist's message, so that the last check of this test speaks for the
        // receptionist alone.
        snackBar().dismiss();

        HireReceptionistController receptionist;
        QSignalSpy receptionistClosed(&receptionist, &DialogController::closeRequested);
        QCOMPARE(settle(receptionist.submitTask({"Mona", "Saleh", "771234567", "", "secret1"})).value,
                 std::optional<bool>(succeeds));
        QVERIFY(!receptionist.busy());
        QCOMPARE(receptionistClosed.count(), succeeds ? 1 : 0);
        // This dialog keeps its failure in its own error text, which is empty on success, while
        // the add-dentist dialog puts it in the snack bar.
        QCOMPARE(receptionist.errorText(), receptionistFailure);
        // On a failure the snack bar must stay hidden, so the error isn't shown twice.
        QCOMPARE(snackBar().showing(), succeeds);
    }

    void addDentistFailureInArabicKeepsTheDialogOpen()
    {
        // The toggle assumes the test starts in English; the next line stops it if that no longer
        // holds.
        localeProvider().toggleLocale();
        QVERIFY(localeProvider().isArabic());
        // The reply has no message, so the text shown is the fallback in the current language.
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(500, R"({"status":"error"})"));
        AddDentistController dialog;
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        QCOMPARE(settle(dialog.submitTask({"هدى", "771234567", "pediatric", "", "", ""})).value,
                 std::optional<bool>(false));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(snackBar().text(), QStringLiteral("حدث خطأ أثناء معالجة الطلب."));
        // Scripting the route again replaces its reply, and the same dialog then submits once
        // more: a failure must not leave it unusable.
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(200, "{}"));
        snackBar().dismiss();
        QCOMPARE(settle(dialog.submitTask({"هدى", "771234567", "pediatric", "", "", ""})).value,
                 std::optional<bool>(true));
        QCOMPARE(snackBar().text(), QStringLiteral("تم تسجيل وتفعيل حساب الطبيب بنجاح!"));
    }

    void aDismissedStaffDialogShowsNothingAndIsNotLeftBusy()
    {
        // The 150 ms delay keeps the first request running through the second press and the
        // dismissal below.
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(200, "{}", 150));
        AddDentistController dialog;
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        // Held without waiting, because the checks that follow need the request still in flight;
        // busy() is already true when the call returns.
        auto task = dialog.submitTask({"Huda", "771234567", "pediatric", "", "", ""});
        QVERIFY(dialog.busy());
        // A second press while the request runs sends nothing.
        QCOMPARE(settle(dialog.submitTask({"Huda", "771234567", "pediatric", "", "", ""})).value,
                 std::optional<bool>(false));
        // Dismissing does not cancel the request. The account is still created and the task still
        // gives true, but the dialog no longer reports it.
        dialog.setShown(false);
        QCOMPARE(settle(std::move(task)).value, std::optional<bool>(true));
        QVERIFY(!dialog.busy());
        // An already dismissed dialog must not ask to be closed again.
        QCOMPARE(closed.count(), 0);
        QVERIFY(!snackBar().showing());
        // Counts the requests of both presses: the second one was refused while busy.
        QCOMPARE(backend->requests().size(), 1);
    }

    void hireReceptionistSendsItsFormAndOffersTheWelcome_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("sentPhone");
        QTest::addColumn<QString>("sentUsername");
        // Only one prefix is dropped here, unlike for a dentist: +967 0771234567 loses its country
        // code and keeps the 0. With no user name typed, the phone as sent takes its place.
        QTest::newRow("country code keeps the trunk zero") << "+967 0771234567"
                                                           << ""
                                                           << "0771234567"
                                                           << "0771234567";
        // Without a country code the leading 0 is the prefix dropped. A user name of blanks counts
        // as not typed.
        QTest::newRow("trunk zero alone is dropped") << "0771234567"
                                                     << "  "
                                                     << "771234567"
                                                     << "771234567";
        QTest::newRow("custom user name") << "771234567"
                                          << " mona.front "
                                          << "771234567"
                                          << "mona.front";
    }

    void hireReceptionistSendsItsFormAndOffersTheWelcome()
    {
        QFETCH(QString, phone);
        QFETCH(QString, username);
        QFETCH(QString, sentPhone);
        QFETCH(QString, sentUsername);
        backend->on("POST", "/api/doctor/receptionists/quick-create/",
                    ScriptedReply::json(201, R"({"status":"success"})"));
        HireReceptionistController dialog;
        QCOMPARE(settle(dialog.submitTask({" Mona ", " Saleh ", phone, username, " secret1 "})).value,
                 std::optional<bool>(true));
        const RecordedRequest sent = backend->requestsTo("/api/doctor/receptionists/quick-create/").constFirst();
        // This form goes as multipart, not JSON, which is why the checks below use formField and
        // not sentJson.
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(formField(sent.body, "first_name"), std::optional<QString>("Mona"));
        QCOMPARE(formField(sent.body, "last_name"), std::optional<QString>("Saleh"));
        QCOMPARE(formField(sent.body, "phone_number"), std::optional<QString>(sentPhone));
        // The country code travels in a field of its own, whether or not the user typed it with
        // the number.
        QCOMPARE(formField(sent.body, "phone_code"), std::optional<QString>("+967"));
        QCOMPARE(formField(sent.body, "username"), std::optional<QString>(sentUsername));
        QCOMPARE(formField(sent.body, "password"), std::optional<QString>("secret1"));
        // Without a picture the part is left out altogether, not sent empty.
        QVERIFY(!formField(sent.body, "profile_picture"));

        QCOMPARE(snackBar().text(), QStringLiteral("Receptionist created successfully!\nUser: ") + sentUsername);
        QCOMPARE(snackBar().durationMs(), 8000);
        QCOMPARE(snackBar().colour(), SnackBar::successColour());
        QCOMPARE(snackBar().actionLabel(), QStringLiteral("Share WhatsApp"));
        QCOMPARE(snackBar().icon(), QStringLiteral("check_circle"));
        QVERIFY(snackBar().bold());
        QCOMPARE(snackBar().actionColour(), SnackBar::amberColour());
        // Stands for the press on "Share WhatsApp"; the fake launcher records the link and opens
        // nothing.
        snackBar().triggerAction();
        QCOMPARE(env.fakes.urlLauncher->launched.size(), 1);
        const QUrl link = env.fakes.urlLauncher->launched.constFirst();
        QCOMPARE(link.host(), QStringLiteral("wa.me"));
        // The link needs the number in international form without a plus sign: 771234567 becomes
        // /967771234567.
        QCOMPARE(link.path(), QStringLiteral("/967") + sentPhone);
        // Fully decoded, so the text compares equal to the plain message with its line breaks.
        const QString text = QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QCOMPARE(text, staffWelcomeText(sentUsername));
        // The welcome gives the user name alone; the password typed in the form must not end up in
        // a shared link.
        QVERIFY(!link.toEncoded().contains("secret1"));
    }

    void welcomeTextHoldsThreeLinesAndItsLinkKeepsPlusSigns()
    {
        // Both "+" and "&" have a meaning in a query: a bare "&" would cut the message short, and
        // a bare "+" is often read as a blank.
        const QString text = staffWelcomeText(QStringLiteral("a+b&c"));
        const QStringList lines = text.split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("مرحباً بك في فريق العيادة!"));
        QCOMPARE(lines[1], QStringLiteral("اسم المستخدم: a+b&c"));
        // The host is left open. Only the scheme, the path and the single slash between host and
        // path are fixed, so a change of base address doesn't break the test.
        QVERIFY(lines[2].startsWith(QStringLiteral("رابط الدخول: https://")));
        QVERIFY(lines[2].endsWith(QStringLiteral("/accounts/login/")));
        QVERIFY(!lines[2].contains(QStringLiteral("//accounts")));
        const QByteArray encoded = staffWelcomeLink(QStringLiteral("771234567"), QStringLiteral("a+b&c")).toEncoded();
        // "+" has become %2B and "&" %26, so the user name arrives whole.
        QVERIFY(encoded.contains("a%2Bb%26c"));
    }

    void hirePicturePickedThenRemovedIsNotSent()
    {
        auto picker = std::make_shared<FakeFilePicker>();
        scope().install<FilePicker>(picker);
        backend->on("POST", "/api/doctor/receptionists/quick-create/", ScriptedReply::json(200, "{}"));
        HireReceptionistController dialog;
        picker->next = writeFile(QStringLiteral("mona.png"));
        QVERIFY(settle(dialog.pickPhotoTask(nullptr, {})));
        QCOMPARE(dialog.pictureFile(), *picker->next);
        // Clearing `next` turns the second pick into a cancel, which must keep the picture chosen
        // before.
        picker->next.reset();
        QVERIFY(settle(dialog.pickPhotoTask(nullptr, {})));
        QCOMPARE(dialog.pictureFile(), files.filePath(QStringLiteral("mona.png")));

        QVERIFY(settle(dialog.submitTask({"Mona", "Saleh", "771234567", "", "secret1"})).value.value_or(false));
        QVERIFY(backend->requests().constLast().body.contains("filename=\"mona.png\""));
        // Deletes the file between the pick and the next submit. The account is still created, and
        // the request goes out without a picture part.
        QFile::remove(dialog.pictureFile());
        QVERIFY(settle(dialog.submitTask({"Mona", "Saleh", "771234567", "", "secret1"})).value.value_or(false));
        QVERIFY(!formField(backend->requests().constLast().body, "profile_picture"));
    }

    void codeBlueSendsItsAlertAndConfirmsInRed()
    {
        // The 100 ms delay leaves time to press a second time while the first call is still
        // running.
        backend->on("POST", "/api/hospital/emergency/code-blue/", ScriptedReply::json(200, QByteArray(), 100));
        CodeBlueController dialog;
        dialog.setLocation(QStringLiteral("كرسي عيادة الأسنان"));
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        auto task = dialog.broadcastTask();
        QVERIFY(dialog.busy());
        // The second press gives false at once and sends nothing, as the count of one request
        // below confirms.
        QCOMPARE(settle(dialog.broadcastTask()).value, std::optional<bool>(false));
        QCOMPARE(settle(std::move(task)).value, std::optional<bool>(true));
        QVERIFY(!dialog.busy());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(backend->requests().size(), 1);
        const Json body = sentJson("/api/hospital/emergency/code-blue/");
        QCOMPARE(QByteArray::fromStdString(body.dump(-1, ' ', false)),
                 QByteArray(R"({"location":"كرسي عيادة الأسنان","emergency_type":"cardiac_arrest"})"));
        // Checks that the call carries a signature, not what its value is.
        QVERIFY(backend->requests().constFirst().hasHeader("X-Request-Signature"));
        // Arabic in the English UI too.
        QVERIFY(!localeProvider().isArabic());
        QCOMPARE(snackBar().text(),
                 QStringLiteral("🚨 تم إرسال إشعار CODE BLUE العاجل لجميع الأطباء والممرضين المناوبين!"));
        QCOMPARE(snackBar().colour(), QColor(0xF4, 0x43, 0x36));
        QCOMPARE(snackBar().durationMs(), 6000);
    }

    void codeBlueFailureIsReportedEvenAfterTheDialogWent_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The dialog's fate is applied while the request runs; the failure message must appear in
        // each case.
        QTest::addColumn<int>("dialogFate");  // 0 stays, 1 dismissed, 2 destroyed
        QTest::addColumn<QString>("message");
        QTest::newRow("error status, dialog open")
            << 503 << QByteArray(R"({"message":"الخدمة متوقفة"})") << 0 << "الخدمة متوقفة";
        QTest::newRow("200 saying error, dialog dismissed")
            << 200 << QByteArray(R"({"status":"error","message":"لا يوجد مناوب"})") << 1 << "لا يوجد مناوب";
        // The empty body has no message, so the Arabic fallback is shown.
        QTest::newRow("error status, dialog destroyed") << 500 << QByteArray() << 2 << "حدث خطأ أثناء معالجة الطلب.";
    }

    void codeBlueFailureIsReportedEvenAfterTheDialogWent()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, dialogFate);
        QFETCH(QString, message);
        // Delayed by 100 ms so that the dialog can be dismissed or destroyed before the reply
        // arrives.
        backend->on("POST", "/api/hospital/emergency/code-blue/", ScriptedReply::json(status, body, 100));
        // On the heap, because one row deletes it in the middle of the request.
        auto *dialog = new CodeBlueController;
        QSignalSpy closed(dialog, &DialogController::closeRequested);
        auto task = dialog->broadcastTask();
        if (dialogFate == 1)
            dialog->setShown(false);
        // From here on the running task must finish without using the controller, and `dialog` is
        // a dangling pointer that this test must not touch.
        if (dialogFate == 2)
            delete dialog;
        QCOMPARE(settle(std::move(task)).value, std::optional<bool>(false));
        QCOMPARE(snackBar().text(), message);
        QCOMPARE(snackBar().colour(), SnackBar::errorColour());
        // An open dialog closes on failure too, unlike the staff dialogs, as the error is shown in
        // the snack bar. The spy outlives a destroyed dialog and then still counts 0.
        QCOMPARE(closed.count(), dialogFate == 0 ? 1 : 0);
        // The pointer is valid in the first two cases only, and there the test still owns the
        // dialog and frees it.
        if (dialogFate != 2) {
            QVERIFY(!dialog->busy());
            delete dialog;
        }
    }
};

QTEST_MAIN(TestStaff)
#include "tst_staff.moc"
