// The signed-in user's pages against the fake backend: the profile's
// offline-fallback rule, its picture upload and address, the password change,
// and the registration's landing and failure.
#include <QSignalSpy>

#include "account/auth/profile_settings.h"
#include "account/auth/registration_controller.h"
#include "account_test.h"
#include "net/session_store.h"

// Drives the profile, password and registration controllers through their tasks and checks what
// reached the fake backend, what the snack bar or the notifier's state shows, and which signals
// fired. Replies are scripted ahead of the call that needs them, since the backend answers from
// its script. Tests that depend on the session call auth() first, so the start-up profile load is
// over before the screen sends its own request. Table-driven tests take their inputs and expected
// values from the matching _data slot.
class TestAuth : public AccountTest
{
    Q_OBJECT

    AuthNotifier &auth()
    {
        AuthNotifier &notifier = scope().get<AuthNotifier>();
        // Runs the event loop until the load ends, as a state read earlier could still lack the
        // profile reply. After 5 s it only warns and returns the notifier anyway, so the caller's
        // checks then run on an unsettled state.
        if (!QTest::qWaitFor([&notifier] { return !notifier.state().isLoading; }, 5000))
            qWarning("the profile load did not settle");
        return notifier;
    }

private slots:
    void offlineProfileNeverSendsItsPlaceholders_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QStringList>("typed");  // name, email, phone, clinic, specialization, bio
        QTest::addColumn<QStringList>("sent");   // "-" for a field left out
        // What an untouched offline form holds: three placeholder texts, then three empty fields.
        const QStringList placeholders{
            offlineprofile::fullName, offlineprofile::email, offlineprofile::phone, "", "", ""};
        QTest::newRow("offline, untouched") << true << placeholders << QStringList{"-", "-", "-", "-", "-", "-"};
        // Blanks don't count as a change: the padded name still equals its placeholder once
        // trimmed, and "  " in the clinic field still equals empty.
        QTest::newRow("offline, blanks around placeholders")
            << true << QStringList{" " + offlineprofile::fullName + " ",
                                   offlineprofile::email,
                                   offlineprofile::phone,
                                   "  ",
                                   "",
                                   ""}
            << QStringList{"-", "-", "-", "-", "-", "-"};
        // Two of six fields go out: the name differs from its placeholder and is sent trimmed, and
        // "Smile" replaces an empty clinic.
        QTest::newRow("offline, name and clinic changed")
            << true << QStringList{" Dr. Sami ", offlineprofile::email, offlineprofile::phone, "Smile", "", ""}
            << QStringList{"Dr. Sami", "-", "-", "Smile", "-", "-"};
        // Online, the phone goes out although its text equals the placeholder, and empty fields go
        // as empty strings. The offline flag decides what is held back, not the text alone.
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
        // The user holds the placeholders in the online row too, so the flag is the only
        // difference in the session.
        user.fullName = offlineprofile::fullName;
        user.email = offlineprofile::email;
        user.phone = offlineprofile::phone;
        session.user = user;
        session.isOfflineProfile = offline;
        const ProfileUpdate update =
            profileFieldsToSend(session, {typed[0], typed[1], typed[2], typed[3], typed[4], typed[5]});
        // Prints an absent value as "-", which keeps a field left out apart from one sent as an
        // empty string.
        const auto shown = [](const std::optional<QString> &value) { return value.value_or(QStringLiteral("-")); };
        // The extra parentheses keep the commas inside the braces from being read as macro
        // arguments.
        QCOMPARE((QStringList{shown(update.firstName), shown(update.email), shown(update.phoneNumber),
                              shown(update.clinicName), shown(update.specialization), shown(update.bio)}),
                 sent);
    }

    void savingAnOfflineProfileSendsOnlyWhatTheUserChanged()
    {
        QVERIFY(settle(saveSession("access-1", offlineprofile::fullName, "refresh-1", "DENTIST", "12")));
        // The refused load is what leaves this saved session with an offline profile.
        backend->on("GET", "/api/profile/", ScriptedReply::json(503, "{}"));
        QVERIFY(auth().state().isOfflineProfile);
        backend->on("PATCH", "/api/profile/",
                    ScriptedReply::json(200, R"({"status":"success","data":{"id":12,"full_name":"Dr. Sami"}})"));
        ProfileSettingsController screen;
        // Name and phone are still the placeholders, so the email is the one real change, and it
        // must arrive without its blanks.
        QCOMPARE(
            settle(screen.saveTask({offlineprofile::fullName, " sami@clinic.test ", offlineprofile::phone, "", "", ""}))
                .value,
            std::optional<bool>(true));
        // The load and the save share this path, so the save's request is the last one, not the
        // first.
        const QByteArray body = backend->requestsTo("/api/profile/").constLast().body;
        QCOMPARE(formField(body, "email"), std::optional<QString>("sami@clinic.test"));
        for (const QByteArray name : {"first_name", "phone_number", "clinic_name", "specialization", "bio"})
            QVERIFY2(!formField(body, name), name.constData());
        QCOMPARE(snackBar().text(), QStringLiteral("تم تحديث البيانات بنجاح"));
        // The profile in the save's reply replaces the placeholders and ends the offline state.
        QVERIFY(!auth().state().isOfflineProfile);
    }

    void pictureUploadReportsItsOutcome()
    {
        QVERIFY(settle(saveSession("access-1", "Nada", "refresh-1", "DENTIST", "12")));
        backend->on("GET", "/api/profile/", ScriptedReply::json(200, R"({"status":"success","data":{"id":12}})"));
        // Lets the profile load finish first, so that the request count below is exactly 1 and not
        // a race.
        auth();
        // With `next` unset the fake picker acts as a dialog the user cancelled.
        auto picker = std::make_shared<FakeFilePicker>();
        scope().install<FilePicker>(picker);
        ProfileSettingsController screen;

        QVERIFY(settle(screen.pickPictureTask(nullptr, {})));
        QVERIFY(backend->requestsTo("/api/profile/").size() == 1);  // the load alone: a cancel sends nothing
        QVERIFY(!snackBar().showing());

        picker->next = writeFile(QStringLiteral("me.webp"));
        backend->on("PATCH", "/api/profile/", ScriptedReply::json(200, R"({"status":"success","data":{"id":12}})"));
        // Picking uploads at once, with no separate save call.
        QVERIFY(settle(screen.pickPictureTask(nullptr, {})));
        QVERIFY(!screen.uploading());
        QCOMPARE(screen.pickedPicture(), *picker->next);
        const QByteArray body = backend->requestsTo("/api/profile/").constLast().body;
        QVERIFY(body.contains("filename=\"me.webp\""));
        // The upload carries no name field, so changing the picture can't overwrite the profile's
        // text.
        QVERIFY(!formField(body, "first_name"));
        QCOMPARE(snackBar().text(), QStringLiteral("تم تحديث الصورة الشخصية بنجاح!"));
        snackBar().dismiss();

        // A picker that fails still lets the task complete; its reason, "no dialog", is appended
        // to the message shown.
        picker->fail = true;
        QVERIFY(settle(screen.pickPictureTask(nullptr, {})));
        QCOMPARE(snackBar().text(), QStringLiteral("تعذر تحميل الصورة: no dialog"));
        QCOMPARE(snackBar().colour(), SnackBar::errorColour());
    }

    void pictureAddressesJoinTheBaseUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("absolute https") << "https://cdn.test/a.png"
                                        << "https://cdn.test/a.png";
        // Plain http is accepted on the base URL's own host only, as the next row shows; elsewhere
        // the result is an empty URL.
        QTest::newRow("absolute http elsewhere loads nothing") << "http://cdn.test/a.png"
                                                               << "";
        QTest::newRow("absolute http on the service") << "http://api.test/media/a.png"
                                                      << "http://api.test/media/a.png";
        // The base ends in a slash, so this row and the next must both join with exactly one.
        QTest::newRow("leading slash") << "/media/a.png"
                                       << "http://api.test/media/a.png";
        QTest::newRow("no leading slash") << "media/a.png"
                                          << "http://api.test/media/a.png";
        // "?" and "#" belong to the file name here. Left bare they would start a query and a
        // fragment, so they become %3F and %23.
        QTest::newRow("path percent-encoded") << "/media/a b.png?x#y"
                                              << "http://api.test/media/a%20b.png%3Fx%23y";
        // "%2e%2e" decodes to "..", which would climb out of media/, so the address gives no URL
        // at all.
        QTest::newRow("dot segment loads nothing") << "media/%2e%2e/admin.png"
                                                   << "";
    }

    void pictureAddressesJoinTheBaseUrl()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        // Compares the encoded form, because QUrl's default text form would show %20 as a blank.
        QCOMPARE(QString::fromUtf8(profilePictureUrl(address, QStringLiteral("http://api.test/")).toEncoded()), url);
    }

    void passwordChangeComparesExactly()
    {
        backend->on("PATCH", "/api/profile/", ScriptedReply::json(200, R"({"status":"success"})"));
        PasswordChangeController dialog;
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        // The trailing blank alone makes the two differ: passwords are compared untrimmed, and the
        // mismatch is caught before anything is sent.
        QCOMPARE(settle(dialog.submitTask("old", "new1", "new1 ")).value, std::optional<bool>(false));
        QCOMPARE(snackBar().text(), QStringLiteral("كلمتا المرور غير متطابقتين"));
        QVERIFY(backend->requests().isEmpty());
        snackBar().dismiss();
        // Three empty strings match each other, so they are sent; judging the old password is left
        // to the service.
        QCOMPARE(settle(dialog.submitTask("", "", "")).value, std::optional<bool>(true));
        // One signal over both submits: the mismatch left the dialog open.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(snackBar().text(), QStringLiteral("تم تغيير كلمة المرور بنجاح"));
        // The exact bytes show that the confirmation is not sent.
        QCOMPARE(backend->requestsTo("/api/profile/").constFirst().body,
                 QByteArray(R"({"old_password":"","new_password":""})"));
    }

    void registrationLandsOnHomeWithOrWithoutTokens_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("tokens") << QByteArray(R"({"status":"success","data":{"access":"a","refresh":"r"}})") << true;
        // Registration counts as a success without tokens, but then nobody is signed in.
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
        // Calls auth() again so that a load started by the new session is over before the state is
        // read.
        QCOMPARE(auth().state().isAuthenticated, signedIn);
        const Json body = sentJson("/api/auth/register/");
        // No clinic name was given, so one is built from the person's name.
        QCOMPARE(QString::fromStdString(body["organization_name"]), QStringLiteral("عيادة Sami"));
        QCOMPARE(QString::fromStdString(body["email"]), QString());
    }

    void registrationFailureStaysAndKeepsTheError()
    {
        // The HTTP status is 200, so only the body's "error" can make this fail.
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
        // The message is kept in the notifier's state, and the snack bar stays hidden.
        QCOMPARE(auth().state().errorText(), QStringLiteral("الهاتف مسجل"));
        QVERIFY(!snackBar().showing());
    }
};

QTEST_MAIN(TestAuth)
#include "tst_auth.moc"
