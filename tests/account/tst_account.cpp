// The account side against the fake backend: the staff dialogs' requests and
// outcomes, the code-blue call, the profile's offline-fallback rule and
// picture address, the registration's landing and the formulary's load and
// search.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "account/auth/profile_settings.h"
#include "account/auth/registration_controller.h"
#include "account/formularies/essential_formulary.h"
#include "account/staff/staff_administration.h"
#include "net/api_client.h"
#include "net/session_store.h"
#include "session_environment.h"
#include "task_outcome.h"
#include "ui/file_picker.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

namespace {
// The text of one field of a recorded multipart body; none when absent.
std::optional<QString> formField(const QByteArray &body, const QByteArray &name)
{
    // The closing quote is part of the marker, so a search for `phone` cannot stop at
    // `phone_number`.
    const QByteArray marker = "name=\"" + name + "\"";
    const qsizetype at = body.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    // The part's headers end at a blank line, so its value starts four bytes after that CRLF pair
    // begins and runs to the CRLF and dashes of the next boundary. A part of `name="phone_code"`,
    // blank line, `+967` gives `+967`. A field sent empty gives an empty string, not nullopt, so
    // the tests can tell it from one left out.
    const qsizetype start = body.indexOf("\r\n\r\n", at) + 4;
    const qsizetype end = body.indexOf("\r\n--", start);
    return QString::fromUtf8(body.mid(start, end - start));
}

// Answers a pick without opening a dialog. `next` is the file chosen, with nullopt standing for a
// cancelled dialog, and `fail` takes precedence over it. Tests keep their own shared pointer to
// the installed picker, so they can change the answer between two picks.
class FakeFilePicker : public FilePicker
{
public:
    std::optional<QString> next;
    bool fail = false;
    QCoro::Task<std::optional<QString>> pickImage(QObject *) override
    {
        // Because this function is a coroutine, the exception is stored in the task and comes out
        // where the task is awaited, not at the call itself.
        if (fail)
            throw std::runtime_error("no dialog");
        // A copy is returned, so `next` keeps its value and a test can compare it with what the
        // controller stored.
        co_return std::optional<QString>(next);
    }
};
}

// Each test scripts replies on the fake backend, runs a controller's task to its end with
// settle(), then checks the recorded requests, the snack bar and the signals. Qt Test calls init()
// and cleanup() around every test and every data row, so scripted replies, requests and installed
// services are set up anew for each row.
class TestAccount : public QObject
{
    Q_OBJECT
    SessionEnvironment env;
    // A reference to the pointer inside `env`, not to the backend it holds now, so it follows
    // whatever backend `env` puts there. It is initialised from `env` and so is declared after it.
    std::unique_ptr<FakeBackend> &backend = env.backend;
    // Lives as long as the test object, so unlike the backend it is shared by all tests. Tests
    // that write files use different names to stay apart.
    QTemporaryDir files;

    AppScope &scope() { return AppScope::instance(); }
    SnackBar &snackBar() { return scope().get<SnackBar>(); }

    // Returns the notifier only once its profile load has settled, so that later checks do not
    // race with it. Tests that need a certain session or profile reply save the session and script
    // the GET before their first call. A load that takes over five seconds only logs a warning
    // here; the caller's own checks then have to fail.
    AuthNotifier &auth()
    {
        AuthNotifier &notifier = scope().get<AuthNotifier>();
        // qWaitFor keeps the event loop running between checks, which the pending network reply
        // needs in order to arrive.
        if (!QTest::qWaitFor([&notifier] { return !notifier.state().isLoading; }, 5000))
            qWarning("the profile load did not settle");
        return notifier;
    }

    // Parses the body of the latest request to `path`, or returns a null Json when there was none.
    // Callers that look up keys therefore expect a request to have been made.
    Json sentJson(const QString &path) const
    {
        const auto sent = backend->requestsTo(path);
        return sent.isEmpty() ? Json() : Json::parse(sent.constLast().body.toStdString());
    }

    // Creates a real file for an upload to read and returns its path. The QFile closes, and so
    // flushes, when the function returns, which makes the bytes readable before the path is used.
    // The content is arbitrary: tests look for the file name in the request.
    QString writeFile(const QString &name)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("picture bytes");
        return path;
    }

private slots:
    // The order matters: env.start() must succeed first, because the locale notifier takes its
    // cache from `env` and the client takes its base URL from the running backend. If the start
    // fails, QVERIFY leaves init() and Qt Test does not run the test body.
    void init()
    {
        QVERIFY(env.start());
        // The saved language of the environment: English.
        scope().install(std::make_shared<LocaleNotifier>(env.cache));
        scope().install(std::make_shared<ApiClient>(ApiClientConfig{backend->baseUrl().toString(), std::nullopt, {}}));
    }

    // Qt Test calls this after a failed test too, so a failure does not leave its environment
    // running for the next one.
    void cleanup() { env.stop(); }

    // The phone column mixes the forms a user may type, and all of them must end as the nine
    // national digits. The amount columns are text as typed, with the numbers expected in the
    // request beside them.
    void addDentistSendsNationalDigitsAndTypedAmounts_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("sentPhone");
        QTest::addColumn<double>("sentFee");
        QTest::addColumn<double>("sentShare");
        // Sign, blank and dashes go, leaving 967771234567; without the country code that is
        // 771234567.
        QTest::newRow("country code, blank, dashes") << "+967 77-123-4567"
                                                     << "5000"
                                                     << "40"
                                                     << "771234567" << 5000.0 << 40.0;
        QTest::newRow("trunk zero alone") << "0771234567"
                                          << " 7500 "
                                          << "35.5"
                                          << "771234567" << 7500.0 << 35.5;
        // Both prefixes are dropped: 9670771234567 loses 967, then the 0, and ends as 771234567.
        // The amounts are typed in Arabic-Indic digits with the Arabic decimal separator, so ٤٠٫٥
        // must be read as 40.5.
        QTest::newRow("country code then trunk zero") << "9670771234567"
                                                      << "٣٠٠٠"
                                                      << "٤٠٫٥"
                                                      << "771234567" << 3000.0 << 40.5;
        // An empty amount and one of blanks alone are treated alike: the fee becomes 5000 and the
        // share 40.
        QTest::newRow("empty amounts take the presets") << "771234567"
                                                        << ""
                                                        << " "
                                                        << "771234567" << 5000.0 << 40.0;
        // The comma is a thousands separator here, so 12,500 must be sent as 12500 and not as
        // 12.5.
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
        const auto outcome = settle(dialog.submitTask({" Dr. Huda ", phone, "implantology", fee, share, " temp123 "}));
        QCOMPARE(outcome.value, std::optional<bool>(true));
        const Json body = sentJson("/dental/ajax/quick-create-dentist/");
        // Compares the first 13 characters, which are exactly `{"full_name":`. It also shows that
        // key order is kept: sorted by name, `consultation_fee` would come first.
        QCOMPARE(QByteArray::fromStdString(body.dump()).left(13), QByteArray(R"({"full_name":)"));
        QCOMPARE(QString::fromStdString(body["full_name"]), QStringLiteral("Dr. Huda"));
        QFETCH(QString, sentPhone);
        QCOMPARE(QString::fromStdString(body["phone"]), sentPhone);
        QCOMPARE(QString::fromStdString(body["specialization"]), QStringLiteral("implantology"));
        // get<double>() would accept an integer as well, so the type is checked on its own: 5000
        // has to travel as a floating-point number.
        QVERIFY(body["consultation_fee"].is_number_float());
        QFETCH(double, sentFee);
        QFETCH(double, sentShare);
        QCOMPARE(body["consultation_fee"].get<double>(), sentFee);
        QCOMPARE(body["default_doctor_percent"].get<double>(), sentShare);
        QCOMPARE(QString::fromStdString(body["password"]), QStringLiteral("temp123"));
    }

    // An amount that is not a number stops the submit before anything is sent, unlike an empty
    // one, which takes its preset. One bad amount is enough: `40%` is refused beside a valid fee,
    // and `1.2.3` beside a valid share.
    void addDentistRefusesAmountsThatAreNotNumbers()
    {
        AddDentistController dialog;
        for (const auto &[fee, share] : {std::pair{"five thousand", "40"}, {"5000", "40%"}, {"1.2.3", "40"}}) {
            const auto outcome = settle(dialog.submitTask({"Huda", "771234567", "implantology", fee, share, ""}));
            QCOMPARE(outcome.value, std::optional<bool>(false));
        }
        // Looks at all recorded requests, not just those to the dentist address, and the dialog
        // must be ready for another try after the refusals.
        QVERIFY(backend->requests().isEmpty());
        QVERIFY(!dialog.busy());
    }

    // A 2xx status counts as success, with or without a body, unless the body's `status` says
    // `error` or `failed`. The two failure columns differ only where the server gives no message:
    // the dentist dialog then falls back to a text in the UI language, here English, while the
    // receptionist dialog uses its Arabic one.
    void staffDialogsCountEvery2xxUnlessTheBodySaysItFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("dentistFailure");
        QTest::addColumn<QString>("receptionistFailure");
        QTest::newRow("200") << 200 << QByteArray(R"({"status":"success"})") << true << ""
                             << "";
        QTest::newRow("201 without a body") << 201 << QByteArray() << true << ""
                                            << "";
        QTest::newRow("202") << 202 << QByteArray(R"({"id":4})") << true << ""
                             << "";
        QTest::newRow("204") << 204 << QByteArray() << true << ""
                             << "";
        QTest::newRow("200 with status error and a message")
            << 200 << QByteArray(R"({"status":"error","message":"الرقم مستخدم"})") << false << "الرقم مستخدم"
            << "الرقم مستخدم";
        QTest::newRow("200 with status failed, no message")
            << 200 << QByteArray(R"({"status":"failed"})") << false << "Server processing error."
            << "فشل إنشاء الحساب";
        QTest::newRow("400 with a message")
            << 400 << QByteArray(R"({"message":"phone taken"})") << false << "phone taken"
            << "phone taken";
    }

    // Gives both dialogs the same reply and checks that they agree on success but report failure
    // in different places: the dentist dialog in the snack bar, the receptionist dialog in its own
    // errorText() with no snack bar.
    void staffDialogsCountEvery2xxUnlessTheBodySaysItFailed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        QFETCH(QString, dentistFailure);
        QFETCH(QString, receptionistFailure);
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(status, body));
        backend->on("POST", "/api/doctor/receptionists/quick-create/", ScriptedReply::json(status, body));

        AddDentistController dentist;
        // The spy has to exist before the submit, since the signal is emitted while the task runs
        // and would otherwise be missed.
        QSignalSpy dentistClosed(&dentist, &DialogController::closeRequested);
        QCOMPARE(settle(dentist.submitTask({"Huda", "771234567", "pediatric", "5000", "40", "x"})).value,
                 std::optional<bool>(succeeds));
        QVERIFY(!dentist.busy());
        QCOMPARE(dentistClosed.count(), succeeds ? 1 : 0);
        QCOMPARE(snackBar().text(), succeeds ? QStringLiteral("Dentist registered successfully!") : dentistFailure);
        QCOMPARE(snackBar().colour(), succeeds ? SnackBar::successColour() : SnackBar::errorColour());
        QCOMPARE(snackBar().durationMs(), SnackBar::defaultDurationMs);
        // Clears the dentist dialog's message; otherwise the showing() check at the end could pass
        // or fail because of it.
        snackBar().dismiss();

        HireReceptionistController receptionist;
        QSignalSpy receptionistClosed(&receptionist, &DialogController::closeRequested);
        QCOMPARE(settle(receptionist.submitTask({"Mona", "Saleh", "771234567", "", "secret1"})).value,
                 std::optional<bool>(succeeds));
        QVERIFY(!receptionist.busy());
        QCOMPARE(receptionistClosed.count(), succeeds ? 1 : 0);
        QCOMPARE(receptionist.errorText(), receptionistFailure);
        QCOMPARE(snackBar().showing(), succeeds);
    }

    void addDentistFailureInArabicKeepsTheDialogOpen()
    {
        // init() leaves the locale at English, so one toggle gives Arabic; the next line confirms
        // it before any Arabic text is compared.
        localeProvider().toggleLocale();
        QVERIFY(localeProvider().isArabic());
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(500, R"({"status":"error"})"));
        AddDentistController dialog;
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        QCOMPARE(settle(dialog.submitTask({"هدى", "771234567", "pediatric", "", "", ""})).value,
                 std::optional<bool>(false));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(snackBar().text(), QStringLiteral("حدث خطأ أثناء معالجة الطلب."));
        // Scripting the same method and address again replaces the failing reply. The same
        // controller is then submitted a second time, which shows that a failure leaves it usable.
        // The old message is dismissed first so that the last check sees a new one.
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(200, "{}"));
        snackBar().dismiss();
        QCOMPARE(settle(dialog.submitTask({"هدى", "771234567", "pediatric", "", "", ""})).value,
                 std::optional<bool>(true));
        QCOMPARE(snackBar().text(), QStringLiteral("تم تسجيل وتفعيل حساب الطبيب بنجاح!"));
    }

    void aDismissedStaffDialogShowsNothingAndIsNotLeftBusy()
    {
        backend->on("POST", "/dental/ajax/quick-create-dentist/", ScriptedReply::json(200, "{}", 150));
        AddDentistController dialog;
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        // The task is kept rather than settled at once. The coroutine has already run to its first
        // suspension when the call returns, which is why busy() is true on the next line.
        auto task = dialog.submitTask({"Huda", "771234567", "pediatric", "", "", ""});
        QVERIFY(dialog.busy());
        // A second press while the request runs sends nothing.
        QCOMPARE(settle(dialog.submitTask({"Huda", "771234567", "pediatric", "", "", ""})).value,
                 std::optional<bool>(false));
        // Dismissing does not cancel the request. The task still ends with true because the server
        // accepted the dentist, but the dialog neither asks to be closed again nor shows a
        // message, and it clears its busy state.
        dialog.setShown(false);
        QCOMPARE(settle(std::move(task)).value, std::optional<bool>(true));
        QVERIFY(!dialog.busy());
        QCOMPARE(closed.count(), 0);
        QVERIFY(!snackBar().showing());
        QCOMPARE(backend->requests().size(), 1);
    }

    // Here only one prefix is dropped from the phone, unlike in the dentist dialog, which drops
    // both. A blank user name is replaced by the phone number as sent, and a typed one is trimmed.
    void hireReceptionistSendsItsFormAndOffersTheWelcome_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("sentPhone");
        QTest::addColumn<QString>("sentUsername");
        // The country code goes and the zero behind it stays: +967 0771234567 becomes 0771234567.
        // In the next row the zero is the only prefix, so that is what goes.
        QTest::newRow("country code keeps the trunk zero") << "+967 0771234567"
                                                           << ""
                                                           << "0771234567"
                                                           << "0771234567";
        QTest::newRow("trunk zero alone is dropped") << "0771234567"
                                                     << "  "
                                                     << "771234567"
                                                     << "771234567";
        QTest::newRow("custom user name") << "771234567"
                                          << " mona.front "
                                          << "771234567"
                                          << "mona.front";
    }

    // Follows a hire from the typed form to the share link. The names and the password are typed
    // with blanks around them and must arrive trimmed, as parts of a multipart form rather than as
    // JSON.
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
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(formField(sent.body, "first_name"), std::optional<QString>("Mona"));
        QCOMPARE(formField(sent.body, "last_name"), std::optional<QString>("Saleh"));
        QCOMPARE(formField(sent.body, "phone_number"), std::optional<QString>(sentPhone));
        // The country code travels in a field of its own, whatever the user typed in front of the
        // number.
        QCOMPARE(formField(sent.body, "phone_code"), std::optional<QString>("+967"));
        QCOMPARE(formField(sent.body, "username"), std::optional<QString>(sentUsername));
        QCOMPARE(formField(sent.body, "password"), std::optional<QString>("secret1"));
        // With no picture chosen the part is missing altogether, not sent empty.
        QVERIFY(!formField(sent.body, "profile_picture"));

        QCOMPARE(snackBar().text(), QStringLiteral("Receptionist created successfully!\nUser: ") + sentUsername);
        QCOMPARE(snackBar().durationMs(), 8000);
        QCOMPARE(snackBar().colour(), SnackBar::successColour());
        QCOMPARE(snackBar().actionLabel(), QStringLiteral("Share WhatsApp"));
        QCOMPARE(snackBar().icon(), QStringLiteral("check_circle"));
        QVERIFY(snackBar().bold());
        QCOMPARE(snackBar().actionColour(), SnackBar::amberColour());
        // Runs the action as a press on it would. The fake launcher records the address instead of
        // opening it, so the link can be taken apart below.
        snackBar().triggerAction();
        QCOMPARE(env.fakes.urlLauncher->launched.size(), 1);
        const QUrl link = env.fakes.urlLauncher->launched.constFirst();
        QCOMPARE(link.host(), QStringLiteral("wa.me"));
        // The link takes the country code without its plus sign, followed by the number exactly as
        // sent. For the first row that is /9670771234567, with the zero still in it.
        QCOMPARE(link.path(), QStringLiteral("/967") + sentPhone);
        // The text is fully decoded so that its line breaks and Arabic letters compare equal to
        // the plain string from staffWelcomeText().
        const QString text = QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QCOMPARE(text, staffWelcomeText(sentUsername));
        // The password must not leave through the share link. It consists of plain letters and a
        // digit, which URL encoding leaves unchanged, so searching the encoded link is enough.
        QVERIFY(!link.toEncoded().contains("secret1"));
    }

    void welcomeTextHoldsThreeLinesAndItsLinkKeepsPlusSigns()
    {
        const QString text = staffWelcomeText(QStringLiteral("a+b&c"));
        const QStringList lines = text.split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("مرحباً بك في فريق العيادة!"));
        QCOMPARE(lines[1], QStringLiteral("اسم المستخدم: a+b&c"));
        QVERIFY(lines[2].startsWith(QStringLiteral("رابط الدخول: https://")));
        QVERIFY(lines[2].endsWith(QStringLiteral("/accounts/login/")));
        // Guards the join of base address and path: a base that ends in a slash must not produce a
        // double one. The slashes after `https:` do not match, since the host follows them.
        QVERIFY(!lines[2].contains(QStringLiteral("//accounts")));
        const QByteArray encoded = staffWelcomeLink(QStringLiteral("771234567"), QStringLiteral("a+b&c")).toEncoded();
        // Left bare in a query, a plus is commonly read as a blank and an ampersand ends the
        // parameter, so `a+b&c` has to appear as `a%2Bb%26c`.
        QVERIFY(encoded.contains("a%2Bb%26c"));
    }

    void hirePicturePickedThenRemovedIsNotSent()
    {
        auto picker = std::make_shared<FakeFilePicker>();
        // The type is named so that the fake is registered as a FilePicker, the type it stands in
        // for, and not under its own class.
        scope().install<FilePicker>(picker);
        backend->on("POST", "/api/doctor/receptionists/quick-create/", ScriptedReply::json(200, "{}"));
        HireReceptionistController dialog;
        picker->next = writeFile(QStringLiteral("mona.png"));
        QVERIFY(settle(dialog.pickPhotoTask(nullptr)));
        QCOMPARE(dialog.pictureFile(), *picker->next);
        // From here the picker answers like a cancelled dialog. The second pick must leave the
        // earlier picture in place rather than clear it.
        picker->next.reset();
        QVERIFY(settle(dialog.pickPhotoTask(nullptr)));
        QCOMPARE(dialog.pictureFile(), files.filePath(QStringLiteral("mona.png")));

        QVERIFY(settle(dialog.submitTask({"Mona", "Saleh", "771234567", "", "secret1"})).value.value_or(false));
        QVERIFY(backend->requests().constLast().body.contains("filename=\"mona.png\""));
        // The file disappears from disk after it was picked and already sent once. The next submit
        // must still succeed and simply leave out the picture part.
        QFile::remove(dialog.pictureFile());
        QVERIFY(settle(dialog.submitTask({"Mona", "Saleh", "771234567", "", "secret1"})).value.value_or(false));
        QVERIFY(!formField(backend->requests().constLast().body, "profile_picture"));
    }

    void codeBlueSendsItsAlertAndConfirmsInRed()
    {
        backend->on("POST", "/api/hospital/emergency/code-blue/", ScriptedReply::json(200, QByteArray(), 100));
        CodeBlueController dialog;
        dialog.setLocation(QStringLiteral("كرسي عيادة الأسنان"));
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        auto task = dialog.broadcastTask();
        QVERIFY(dialog.busy());
        // A second call while the first broadcast runs ends with false at once and adds no
        // request; the count of one below confirms it.
        QCOMPARE(settle(dialog.broadcastTask()).value, std::optional<bool>(false));
        QCOMPARE(settle(std::move(task)).value, std::optional<bool>(true));
        QVERIFY(!dialog.busy());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(backend->requests().size(), 1);
        const Json body = sentJson("/api/hospital/emergency/code-blue/");
        // The body was parsed and is written out again, so this compares content and key order
        // rather than the raw bytes. Passing false for ASCII escaping keeps the Arabic letters
        // readable, as they are in the expected text.
        QCOMPARE(QByteArray::fromStdString(body.dump(-1, ' ', false)),
                 QByteArray(R"({"location":"كرسي عيادة الأسنان","emergency_type":"cardiac_arrest"})"));
        QVERIFY(backend->requests().constFirst().hasHeader("X-Request-Signature"));
        // Arabic in the English UI too.
        QVERIFY(!localeProvider().isArabic());
        QCOMPARE(snackBar().text(),
                 QStringLiteral("🚨 تم إرسال إشعار CODE BLUE العاجل لجميع الأطباء والممرضين المناوبين!"));
        QCOMPARE(snackBar().colour(), QColor(0xF4, 0x43, 0x36));
        QCOMPARE(snackBar().durationMs(), 6000);
    }

    // An alert that did not go out has to be reported even when its dialog is gone, whereas a
    // dismissed dentist dialog stays silent. The rows pair each fate of the dialog with a failure,
    // and the last one has no body, so the general Arabic text is expected although the UI is
    // English.
    void codeBlueFailureIsReportedEvenAfterTheDialogWent_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("dialogFate");  // 0 stays, 1 dismissed, 2 destroyed
        QTest::addColumn<QString>("message");
        QTest::newRow("error status, dialog open")
            << 503 << QByteArray(R"({"message":"الخدمة متوقفة"})") << 0 << "الخدمة متوقفة";
        QTest::newRow("200 saying error, dialog dismissed")
            << 200 << QByteArray(R"({"status":"error","message":"لا يوجد مناوب"})") << 1 << "لا يوجد مناوب";
        QTest::newRow("error status, dialog destroyed") << 500 << QByteArray() << 2 << "حدث خطأ أثناء معالجة الطلب.";
    }

    void codeBlueFailureIsReportedEvenAfterTheDialogWent()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, dialogFate);
        QFETCH(QString, message);
        backend->on("POST", "/api/hospital/emergency/code-blue/", ScriptedReply::json(status, body, 100));
        // Allocated on the heap because one row deletes the dialog while its request is still
        // running.
        auto *dialog = new CodeBlueController;
        QSignalSpy closed(dialog, &DialogController::closeRequested);
        auto task = dialog->broadcastTask();
        if (dialogFate == 1)
            dialog->setShown(false);
        // The coroutine is suspended at this point and has to finish without touching the deleted
        // dialog. The spy outlives its sender and just records nothing more.
        if (dialogFate == 2)
            delete dialog;
        QCOMPARE(settle(std::move(task)).value, std::optional<bool>(false));
        QCOMPARE(snackBar().text(), message);
        QCOMPARE(snackBar().colour(), SnackBar::errorColour());
        // A dialog that is still open asks to be closed on failure too; a dismissed or deleted one
        // does not.
        QCOMPARE(closed.count(), dialogFate == 0 ? 1 : 0);
        // The pointer dangles in the destroyed row, so it is used and deleted only in the other
        // two.
        if (dialogFate != 2) {
            QVERIFY(!dialog->busy());
            delete dialog;
        }
    }

    // While the profile is offline, a field goes out only if its trimmed text is neither empty nor
    // the placeholder. Only the name, email and phone have placeholders; the other three start
    // empty.
    void offlineProfileNeverSendsItsPlaceholders_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QStringList>("typed");  // name, email, phone, clinic, specialization, bio
        QTest::addColumn<QStringList>("sent");   // "-" for a field left out
        const QStringList placeholders{
            offlineprofile::fullName, offlineprofile::email, offlineprofile::phone, "", "", ""};
        QTest::newRow("offline, untouched") << true << placeholders << QStringList{"-", "-", "-", "-", "-", "-"};
        QTest::newRow("offline, blanks around placeholders")
            << true << QStringList{" " + offlineprofile::fullName + " ",
                                   offlineprofile::email,
                                   offlineprofile::phone,
                                   "  ",
                                   "",
                                   ""}
            << QStringList{"-", "-", "-", "-", "-", "-"};
        QTest::newRow("offline, name and clinic changed")
            << true << QStringList{" Dr. Sami ", offlineprofile::email, offlineprofile::phone, "Smile", "", ""}
            << QStringList{"Dr. Sami", "-", "-", "Smile", "-", "-"};
        // Online the rule does not apply. Empty fields are sent, so a user can clear them, and a
        // phone equal to the offline placeholder is sent like any other.
        QTest::newRow("online sends everything trimmed, empty ones included")
            << false << QStringList{" Dr. Sami ", "", offlineprofile::phone, "", "ortho", ""}
            << QStringList{"Dr. Sami", "", offlineprofile::phone, "", "ortho", ""};
    }

    void offlineProfileNeverSendsItsPlaceholders()
    {
        QFETCH(bool, offline);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, sent);
        AuthState session;
        UserProfile user;
        user.fullName = offlineprofile::fullName;
        user.email = offlineprofile::email;
        user.phone = offlineprofile::phone;
        session.user = user;
        // The user holds the placeholder values in both cases, so the flag alone decides which
        // fields are left out.
        session.isOfflineProfile = offline;
        const ProfileUpdate update =
            profileFieldsToSend(session, {typed[0], typed[1], typed[2], typed[3], typed[4], typed[5]});
        // Turns a field left out into "-" and keeps an empty one as "", so the comparison can tell
        // the two apart.
        const auto shown = [](const std::optional<QString> &value) { return value.value_or(QStringLiteral("-")); };
        QCOMPARE((QStringList{shown(update.firstName), shown(update.email), shown(update.phoneNumber),
                              shown(update.clinicName), shown(update.specialization), shown(update.bio)}),
                 sent);
    }

    void savingAnOfflineProfileSendsOnlyWhatTheUserChanged()
    {
        // The session is saved and the failing GET scripted before auth() is first called. With a
        // session but a 503 for its profile, the notifier falls back to the offline profile, which
        // the check below confirms before anything is saved.
        QVERIFY(settle(saveSession("access-1", offlineprofile::fullName, "refresh-1", "DENTIST", "12")));
        backend->on("GET", "/api/profile/", ScriptedReply::json(503, "{}"));
        QVERIFY(auth().state().isOfflineProfile);
        backend->on("PATCH", "/api/profile/",
                    ScriptedReply::json(200, R"({"status":"success","data":{"id":12,"full_name":"Dr. Sami"}})"));
        ProfileSettingsController screen;
        QCOMPARE(
            settle(screen.saveTask({offlineprofile::fullName, " sami@clinic.test ", offlineprofile::phone, "", "", ""}))
                .value,
            std::optional<bool>(true));
        // The GET and the PATCH share this address, so the last request is the save. Only the
        // email differs from its placeholder, and it arrives trimmed.
        const QByteArray body = backend->requestsTo("/api/profile/").constLast().body;
        QCOMPARE(formField(body, "email"), std::optional<QString>("sami@clinic.test"));
        for (const QByteArray name : {"first_name", "phone_number", "clinic_name", "specialization", "bio"})
            QVERIFY2(!formField(body, name), name.constData());
        QCOMPARE(snackBar().text(), QStringLiteral("تم تحديث البيانات بنجاح"));
        // The successful save replaces the placeholders with the server's data and ends the
        // offline state.
        QVERIFY(!auth().state().isOfflineProfile);
    }

    void pictureUploadReportsItsOutcome()
    {
        QVERIFY(settle(saveSession("access-1", "Nada", "refresh-1", "DENTIST", "12")));
        backend->on("GET", "/api/profile/", ScriptedReply::json(200, R"({"status":"success","data":{"id":12}})"));
        // Lets the profile load finish first, so that the count of requests below is exactly one
        // and stays there during the cancelled pick.
        auth();
        auto picker = std::make_shared<FakeFilePicker>();
        scope().install<FilePicker>(picker);
        ProfileSettingsController screen;

        QVERIFY(settle(screen.pickPictureTask(nullptr)));
        QVERIFY(backend->requestsTo("/api/profile/").size() == 1);  // the load alone: a cancel sends nothing
        QVERIFY(!snackBar().showing());

        picker->next = writeFile(QStringLiteral("me.webp"));
        backend->on("PATCH", "/api/profile/", ScriptedReply::json(200, R"({"status":"success","data":{"id":12}})"));
        QVERIFY(settle(screen.pickPictureTask(nullptr)));
        QVERIFY(!screen.uploading());
        QCOMPARE(screen.pickedPicture(), *picker->next);
        const QByteArray body = backend->requestsTo("/api/profile/").constLast().body;
        QVERIFY(body.contains("filename=\"me.webp\""));
        // The picture goes on its own; the upload does not carry the text fields of the form.
        QVERIFY(!formField(body, "first_name"));
        QCOMPARE(snackBar().text(), QStringLiteral("تم تحديث الصورة الشخصية بنجاح!"));
        snackBar().dismiss();

        // `next` still holds the last file, but the fake throws first. The exception's text, `no
        // dialog`, must appear at the end of the message.
        picker->fail = true;
        QVERIFY(settle(screen.pickPictureTask(nullptr)));
        QCOMPARE(snackBar().text(), QStringLiteral("تعذر تحميل الصورة: no dialog"));
        QCOMPARE(snackBar().colour(), SnackBar::errorColour());
    }

    void pictureAddressesJoinTheBaseUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("absolute https") << "https://cdn.test/a.png"
                                        << "https://cdn.test/a.png";
        QTest::newRow("absolute http") << "http://cdn.test/a.png"
                                       << "http://cdn.test/a.png";
        QTest::newRow("leading slash") << "/media/a.png"
                                       << "http://api.test/media/a.png";
        QTest::newRow("no leading slash") << "media/a.png"
                                          << "http://api.test/media/a.png";
        // The address is treated as a path and nothing else: the blank, `?` and `#` are all
        // encoded, so no query or fragment splits off.
        QTest::newRow("path percent-encoded") << "/media/a b.png?x#y"
                                              << "http://api.test/media/a%20b.png%3Fx%23y";
        // `%2e%2e` decodes to `..`, which would climb out of the media folder, so the result is an
        // empty URL.
        QTest::newRow("dot segment loads nothing") << "media/%2e%2e/admin.png"
                                                   << "";
    }

    void pictureAddressesJoinTheBaseUrl()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        // The base ends in a slash, so the row with a leading slash also checks that only one
        // remains. The encoded form is compared because a display string could show `%20` as a
        // blank.
        QCOMPARE(QString::fromUtf8(profilePictureUrl(address, QStringLiteral("http://api.test/")).toEncoded()), url);
    }

    void passwordChangeComparesExactly()
    {
        backend->on("PATCH", "/api/profile/", ScriptedReply::json(200, R"({"status":"success"})"));
        PasswordChangeController dialog;
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        // The passwords are not trimmed: `new1` and `new1` with a trailing blank differ, and
        // nothing is sent.
        QCOMPARE(settle(dialog.submitTask("old", "new1", "new1 ")).value, std::optional<bool>(false));
        QCOMPARE(snackBar().text(), QStringLiteral("كلمتا المرور غير متطابقتين"));
        QVERIFY(backend->requests().isEmpty());
        snackBar().dismiss();
        // Equality is the only rule here. Two empty entries match, so they are sent as they are
        // and the reply decides.
        QCOMPARE(settle(dialog.submitTask("", "", "")).value, std::optional<bool>(true));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(snackBar().text(), QStringLiteral("تم تغيير كلمة المرور بنجاح"));
        QCOMPARE(backend->requestsTo("/api/profile/").constFirst().body,
                 QByteArray(R"({"old_password":"","new_password":""})"));
    }

    // The screen moves on after a successful registration even when the reply has no tokens; the
    // user is then simply not signed in.
    void registrationLandsOnHomeWithOrWithoutTokens_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("tokens") << QByteArray(R"({"status":"success","data":{"access":"a","refresh":"r"}})") << true;
        QTest::newRow("no tokens") << QByteArray(R"({"status":"success"})") << false;
    }

    void registrationLandsOnHomeWithOrWithoutTokens()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, signedIn);
        backend->on("POST", "/api/auth/register/", ScriptedReply::json(201, reply));
        auth();
        RegistrationController screen;
        QSignalSpy registered(&screen, &RegistrationController::registered);
        QVERIFY(settle(screen.submitTask(
                           {std::nullopt, "Sami", std::nullopt, "secret", "771234567", "PATIENT", std::nullopt}))
                    .value.value_or(false));
        QCOMPARE(registered.count(), 1);
        QCOMPARE(snackBar().text(), QStringLiteral("تم إنشاء الحساب بنجاح!"));
        QCOMPARE(auth().state().isAuthenticated, signedIn);
        const Json body = sentJson("/api/auth/register/");
        // The form names no organisation, so one is built from the name: `Sami` becomes `عيادة
        // Sami`. An email that was not given is sent as an empty string rather than left out.
        QCOMPARE(QString::fromStdString(body["organization_name"]), QStringLiteral("عيادة Sami"));
        QCOMPARE(QString::fromStdString(body["email"]), QString());
    }

    // A 200 whose body says `error` is a failure. The message stays in the auth state, where the
    // screen can read it, and neither a snack bar nor the registered signal follows.
    void registrationFailureStaysAndKeepsTheError()
    {
        backend->on("POST", "/api/auth/register/",
                    ScriptedReply::json(200, R"({"status":"error","message":"الهاتف مسجل"})"));
        auth();
        RegistrationController screen;
        QSignalSpy registered(&screen, &RegistrationController::registered);
        QCOMPARE(settle(screen.submitTask(
                            {std::nullopt, "Sami", std::nullopt, "secret", "771234567", "DENTIST", "endodontics"}))
                     .value,
                 std::optional<bool>(false));
        QCOMPARE(registered.count(), 0);
        QCOMPARE(auth().state().errorText(), QStringLiteral("الهاتف مسجل"));
        QVERIFY(!snackBar().showing());
    }

    void formularyLoadsOrFallsBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("firstNames");  // of medications, diagnoses, procedures ("" for empty)
        const QStringList builtIn{"Amoxicillin + Clavulanic Acid (Augmentin)", "Symptomatic Irreversible Pulpitis",
                                  "Direct Composite Filling MOD"};
        // Covers entries of mixed quality: the stray 7 among the diagnoses is skipped, the null
        // procedures become an empty list, and the numeric strength is turned into text.
        QTest::newRow("service lists")
            << 200
            << QByteArray(R"({"status":"success","data":{"medications":[{"name":"Chlorhexidine","strength":0.12}],)"
                          R"("diagnoses":[7,{"name":"Caries","icd_10_code":"K02"}],"procedures":null}})")
            << QStringList{"Chlorhexidine", "Caries", ""};
        QTest::newRow("data as a list") << 200 << QByteArray(R"({"status":"success","data":[]})") << builtIn;
        QTest::newRow("status other than success") << 200 << QByteArray(R"({"status":"ok","data":{}})") << builtIn;
        QTest::newRow("request fails") << 500 << QByteArray(R"({"status":"success","data":{}})") << builtIn;
        // `data` is an object and the status is success, so the reply is accepted. The malformed
        // and missing lists come out empty instead of bringing back the built-in ones.
        QTest::newRow("list key not a list")
            << 200 << QByteArray(R"({"status":"success","data":{"medications":{"name":"x"}}})")
            << QStringList{"", "", ""};
    }

    void formularyLoadsOrFallsBack()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, firstNames);
        // Scripted before the formulary is first fetched from the scope, so that its load meets
        // this reply.
        backend->on("GET", "/api/catalog/essential-formulary/", ScriptedReply::json(status, reply));
        EssentialFormulary &formulary = scope().get<EssentialFormulary>();
        QVERIFY(QTest::qWaitFor([&formulary] { return !formulary.isLoading(); }, 5000));
        const auto first = [](const QList<FormularyItem> &list) {
            return list.isEmpty() ? QString() : list.constFirst().englishTitle();
        };
        const Formulary &loaded = formulary.formulary();
        QCOMPARE((QStringList{first(loaded.medications), first(loaded.diagnoses), first(loaded.procedures)}),
                 firstNames);
        if (QTest::currentDataTag() == QByteArray("service lists")) {
            QCOMPARE(loaded.diagnoses.size(), 1);
            QCOMPARE(loaded.medications.constFirst().strength, std::optional(QStringLiteral("0.12")));
        }
        // One request covers the whole test; a failed load is not repeated, and reading the lists
        // sends nothing.
        QCOMPARE(backend->requestsTo("/api/catalog/essential-formulary/").size(), 1);
    }

    void formularySearchMatchesNamesAndCodes()
    {
        // The failing service makes the formulary use its built-in lists, which gives the searches
        // below known content.
        backend->on("GET", "/api/catalog/essential-formulary/", ScriptedReply::json(503, "{}"));
        EssentialFormulary &formulary = scope().get<EssentialFormulary>();
        QVERIFY(QTest::qWaitFor([&formulary] { return !formulary.isLoading(); }, 5000));
        const auto names = [&formulary](const char *list, const QString &query) {
            QStringList found;
            for (const FormularyItem &item : formulary.filtered(QString::fromLatin1(list), query))
                found.append(item.englishTitle());
            return found;
        };
        // The code matches regardless of case and, in the next check, of blanks around it. The
        // same query finds nothing in the other two lists.
        QCOMPARE(names("diagnoses", "k05").size(), 1);
        QCOMPARE(names("diagnoses", " K05 ").constFirst(),
                 QStringLiteral("Chronic Generalized Periodontitis Stage III"));
        QVERIFY(names("medications", "k05").isEmpty());
        QVERIFY(names("procedures", "K05").isEmpty());
        QVERIFY(names("medications", "  TABLET ").isEmpty());
        // The query is Arabic and the result is listed by its English title, so the search covers
        // more than the title shown here.
        QCOMPARE(names("procedures", "عصب"), QStringList{"Root Canal Treatment (Molar 3 Canals)"});
        QCOMPARE(names("medications", "BRUFEN"), QStringList{"Ibuprofen (Brufen)"});
        // An empty query does not mean no matches: it gives back three medications.
        QCOMPARE(names("medications", "").size(), 3);
    }
};

// QTEST_MAIN supplies main() and the application object whose event loop the waits above depend
// on. The moc file is included after the class because the class is declared in this source file
// and not in a header.
QTEST_MAIN(TestAccount)
#include "tst_account.moc"
