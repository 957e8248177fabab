// The session against the fake backend: reading a profile leniently, the
// start-up profile load with its offline fallback, sign-in, registration,
// profile update, password change and sign-out, with the five stored keys;
// a sign-out that secure storage refuses, and how the next sign-in, refresh
// and start finish it.
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "account/auth/auth_notifier.h"
#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/session_store.h"
#include "net/session_token_holder.h"
#include "net/startup_storage.h"
#include "secure_storage.h"
#include "session_environment.h"
#include "task_outcome.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

// Drives AuthNotifier through sign-in, registration, profile, password and sign-out work against a
// scripted HTTP backend and fake secure storage, then checks the notifier's state, the stored
// session keys and the requests sent. A test scripts its replies and stored session first and
// calls auth() afterwards, because the first call creates the notifier and that starts the profile
// load. Tasks are run to their end with settle(). The refused sign-out tests share
// signOutRefused(), which leaves a marker in the cache box; they then check what the next sign-in,
// request or start does about the wipe still owed. Functions ending in _data supply the rows of
// the test they are named after.
class TestAuthNotifier : public QObject
{
    Q_OBJECT
    SessionEnvironment env;
    // Bound to the environment's pointer, not to the backend itself, so after env.stop() and
    // env.start() inside a test this name reaches the backend of the new run. Declared after env
    // because the initialiser uses it.
    std::unique_ptr<FakeBackend> &backend = env.backend;
    FakePlugins &fakes = env.fakes;
    // A reference to the pointer: assigning to it changes env.cache as well. The next-start test
    // relies on this to put the on-disk box in place of the environment's own.
    Box *&cache = env.cache;

    AppScope &scope() { return AppScope::instance(); }

    // The notifier, after the profile load its creation started has settled.
    AuthNotifier &auth()
    {
        AuthNotifier &notifier = scope().get<AuthNotifier>();
        // qWaitFor keeps the event loop running, which the load needs to progress. After five
        // seconds it only logs a warning, and the caller gets a notifier whose state is still
        // loading.
        if (!QTest::qWaitFor([&notifier] { return !notifier.state().isLoading; }, 5000))
            qWarning("the profile load has not settled");
        return notifier;
    }

    void storeSession(const QString &role = QStringLiteral("RECEPTIONIST"))
    {
        // The arguments are access token, full name, refresh token, role and user id; tests look
        // for these exact values under the session keys. QVERIFY leaves its function with a bare
        // return, so a helper that uses it has to return void.
        QVERIFY(settle(saveSession("access-1", "Nada", "refresh-1", role, "12")));
    }

    QString stored(const char *key) const { return env.stored(key); }

    // Only the presence of the key counts, not its value. The box is a parameter because the
    // next-start test also asks about the box StartupStorage opened.
    bool wipePending(Box &box) const { return box.containsKey(QString::fromLatin1(sessionkeys::wipePending)); }

    // Signed in from the service, with the front desk's queue cached.
    AuthNotifier &signedInWithACachedQueue(Box &box)
    {
        // The session and the profile reply must be in place before auth() below. The queue entry
        // gives the sign-out something belonging to the user to erase.
        storeSession();
        backend->on("GET", "/api/profile/", ScriptedReply::json(200, R"({"id":12,"full_name":"Nada"})"));
        box.put(QStringLiteral("live_queue_cache"), Json::array({Json{{"patient", "Omar"}}}));
        return auth();
    }

    // The rows of the tests that follow a refused sign-out.
    static void keyringUnlockedOrStillRefusing()
    {
        // The column serves twice: as the value for failDeletes after the first refusal, and
        // negated as the outcome expected of the follow-up step.
        QTest::addColumn<bool>("stillRefused");
        QTest::newRow("keyring unlocked again") << false;
        QTest::newRow("keyring still refuses") << true;
    }

    // A sign-out that the keyring refuses, which must then be pending.
    void signOutRefused(AuthNotifier &notifier)
    {
        QVERIFY(notifier.state().isAuthenticated);
        // The refusal stays switched on when this helper returns, so each calling test sets
        // failDeletes again to the value of its row.
        fakes.secureStorage->failDeletes = true;
        // Compared with an engaged optional, so the task has to finish and return false; ending
        // without a value would not pass.
        QCOMPARE(settle(notifier.signOutTask()).value, std::optional<bool>(false));
        QVERIFY(wipePending(*cache));
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows share
    // no session, requests or cache entries.
    void init()
    {
        QVERIFY(env.start());
        // Installed after env.start(), since the base URL is taken from the running backend.
        scope().install(std::make_shared<ApiClient>(ApiClientConfig{backend->baseUrl().toString(), std::nullopt, {}}));
    }

    // Also runs after a row that failed, so the next one starts from a stopped environment.
    void cleanup() { env.stop(); }

    // Rows leave fields out on purpose to pin the defaults: a missing id reads as "0", a missing
    // role as DENTIST, and missing texts as empty.
    void readsAProfileLeniently_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QStringList>("expected");  // id, fullName, phone, role, picture
        QTest::newRow("nested user, numeric id, role in lower case")
            << QByteArray(R"({"role":"receptionist","user":{"id":5,"full_name":"سارة"}})")
            << QStringList{"5", "سارة", "", "RECEPTIONIST", ""};
        QTest::newRow("first name alone")
            << QByteArray(R"({"first_name":"Omar","id":"3"})") << QStringList{"3", "Omar", "", "DENTIST", ""};
        // Three candidates compete: the top-level phone_number "2" wins over the top-level phone
        // "1" and over the nested phone_number "3".
        QTest::newRow("phone_number before phone")
            << QByteArray(R"({"phone":"1","phone_number":"2","user":{"phone_number":"3"}})")
            << QStringList{"0", "", "2", "DENTIST", ""};
        // A profile_picture that is present but empty still ends the search, so avatar "a.png" is
        // not used in its place.
        QTest::newRow("empty pictures give none")
            << QByteArray(R"({"profile_picture":"","avatar":"a.png"})") << QStringList{"0", "", "", "DENTIST", ""};
        // The role is put in upper case but not trimmed here: " lab " becomes " LAB ".
        // normalizeRole(), tested below, does trim.
        QTest::newRow("avatar alone") << QByteArray(R"({"user":{"avatar":"/m/a.png"},"role":" lab "})")
                                      << QStringList{"0", "", "", " LAB ", "/m/a.png"};
    }

    void readsAProfileLeniently()
    {
        QFETCH(QByteArray, object);
        QFETCH(QStringList, expected);
        const UserProfile profile = UserProfile::fromJson(Json::parse(object.constData()));
        QCOMPARE((QStringList{profile.id, profile.fullName, profile.phone, profile.role, profile.profilePictureText()}),
                 expected);
        // profilePictureText() gives an empty text for the rows without a picture, so the optional
        // itself is checked: it is either absent or holds a non-empty text, never an engaged empty
        // one.
        QVERIFY(!profile.profilePicture || !profile.profilePicture->isEmpty());
        // Writing a profile out and reading it back must lose nothing, including the untrimmed
        // role and the absent picture.
        QCOMPARE(UserProfile::fromJson(profile.toJson()), profile);
    }

    // The clinic id is "9" from the top-level "clinic", not 1 from the nested clinic_id, while bio
    // is still taken from the nested user. organization_name and specialty act as other spellings
    // of the clinic name and specialization.
    void clinicFieldsComeFromTheTopLevelOnly()
    {
        const UserProfile profile = UserProfile::fromJson(Json::parse(
            R"({"clinic":9,"organization_name":"Smile","specialty":"endo","user":{"clinic_id":1,"bio":"b"}})"));
        QCOMPARE(profile.clinicId, std::optional<QString>("9"));
        QCOMPARE(profile.clinicName, std::optional<QString>("Smile"));
        QCOMPARE(profile.specialization, std::optional<QString>("endo"));
        QCOMPARE(profile.bio, std::optional<QString>("b"));
        QVERIFY(!profile.partnerId);
        QCOMPARE(normalizeRole(QStringLiteral(" cashier ")), QStringLiteral("CASHIER"));
        // No role at all falls back to DENTIST, the same default that profile reading uses.
        QCOMPARE(normalizeRole(std::nullopt), QStringLiteral("DENTIST"));
    }

    void withoutATokenStartUpIsSignedOut()
    {
        const AuthState &state = auth().state();
        QVERIFY(!state.isAuthenticated);
        QVERIFY(!state.hasUser());
        // Creating the notifier without a stored token must not reach the network at all, not even
        // for a profile request that would be turned down.
        QVERIFY(backend->requests().isEmpty());
    }

    // With no "data" object the whole reply is taken as the profile. It has none of the profile
    // fields, so id, name and role become the defaults "0", empty and DENTIST; the stored "Nada",
    // "12" and RECEPTIONIST do not fill the gaps, because a successful reply is not an offline
    // case.
    void profileReplyWithoutDataIsReadFromItsTopLevel()
    {
        storeSession();
        backend->on("GET", "/api/profile/", ScriptedReply::json(200, R"({"status":"ok","message":"hi"})"));
        const AuthState &state = auth().state();
        QVERIFY(state.isAuthenticated);
        QVERIFY(!state.isOfflineProfile);
        QCOMPARE(state.user->id, QStringLiteral("0"));
        QCOMPARE(state.user->fullName, QString());
        QCOMPARE(state.user->role, QStringLiteral("DENTIST"));
        QCOMPARE(backend->requestsTo("/api/profile/").constFirst().header("Authorization"),
                 QByteArray("Bearer access-1"));
    }

    // Two kinds of failure lead to the same fallback: an HTTP error status, and a 200 whose
    // envelope says "error".
    void unreachableServiceSignsInFromStorage_data()
    {
        QTest::addColumn<bool>("namesStored");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("stored session, server error") << true << QByteArray(R"({"message":"down"})");
        QTest::newRow("nothing but the token, failure envelope") << false << QByteArray(R"({"status":"error"})");
    }

    void unreachableServiceSignsInFromStorage()
    {
        QFETCH(bool, namesStored);
        QFETCH(QByteArray, reply);
        if (namesStored)
            storeSession();
        else
            QVERIFY(settle(storeAccessToken("access-1")));
        // The status follows the row: 503 for the full session, 200 for the failure envelope,
        // where only the access token is stored and the name, role and id must come from the
        // offline defaults.
        backend->on("GET", "/api/profile/", ScriptedReply::json(namesStored ? 503 : 200, reply));
        const AuthState &state = auth().state();
        QVERIFY(state.isAuthenticated);
        QVERIFY(state.isOfflineProfile);
        // Falling back to storage counts as a usable start, so no error is left in the state for
        // the user.
        QVERIFY(!state.error);
        QCOMPARE(state.user->fullName, namesStored ? QStringLiteral("Nada") : offlineprofile::fullName);
        QCOMPARE(state.user->role, namesStored ? QStringLiteral("RECEPTIONIST") : QStringLiteral("DENTIST"));
        QCOMPARE(state.user->id, namesStored ? QStringLiteral("12") : QStringLiteral("1"));
        // The phone is not part of the stored session, so both rows show the offline default.
        QCOMPARE(state.user->phone, offlineprofile::phone);
    }

    void signIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");  // the user's name on success, the error otherwise
        // The token may sit at the top level of a reply without a status. With no profile in it,
        // the trimmed user name stands in for the full name.
        QTest::newRow("access without status, no profile")
            << 200 << QByteArray(R"({"access":"A","refresh":"R"})") << true << "dr.ali";
        QTest::newRow("envelope with data and profile")
            << 200
            << QByteArray(R"({"status":"success","data":{"access":"A","refresh":null,)"
                          R"("user_profile":{"id":44,"full_name":"د. علي","role":"surgeon"}}})")
            << true << "د. علي";
        QTest::newRow("other status, no access")
            << 200 << QByteArray(R"({"status":"error","message":"محظور"})") << false << "محظور";
        // A "success" status is not enough: without an access token the sign-in fails with the
        // wrong-credentials text.
        QTest::newRow("success without access")
            << 200 << QByteArray(R"({"status":"success"})") << false << "بيانات الدخول غير صحيحة";
        QTest::newRow("401 with a message")
            << 401 << QByteArray(R"({"message":"كلمة المرور خاطئة"})") << false << "كلمة المرور خاطئة";
        // "detail" is not shown to the user; a 400 without a message gives the general request
        // error.
        QTest::newRow("400 without a text")
            << 400 << QByteArray(R"({"detail":"x"})") << false << "حدث خطأ أثناء معالجة الطلب.";
    }

    void signIn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        backend->on("POST", "/api/token/", ScriptedReply::json(status, reply));
        AuthNotifier &notifier = auth();
        // Created after auth() has settled, so it counts only the resets caused by the sign-in
        // itself.
        QSignalSpy resets(&scope(), &AppScope::userDataReset);

        // The body check below shows the difference in treatment: the user name is trimmed, while
        // the password keeps its spaces because they may be part of it.
        const auto outcome = settle(notifier.signInTask("  dr.ali ", " pass word "));
        QCOMPARE(*outcome.value, ok);
        QCOMPARE(backend->requestsTo("/api/token/").constFirst().body,
                 QByteArray(R"({"username":"dr.ali","password":" pass word "})"));
        const AuthState &state = notifier.state();
        QVERIFY(!state.isSubmitting);
        // User data is reset once when a new session begins; a failed attempt must leave it alone.
        QCOMPARE(resets.size(), ok ? 1 : 0);
        if (!ok) {
            QCOMPARE(state.errorText(), text);
            QVERIFY(!state.isAuthenticated);
            QVERIFY(fakes.secureStorage->values.isEmpty());
            return;
        }
        QCOMPARE(state.successText(), QStringLiteral("تم تسجيل الدخول بنجاح"));
        QVERIFY(state.isAuthenticated);
        QCOMPARE(state.user->fullName, text);
        QCOMPARE(stored(sessionkeys::accessToken), QStringLiteral("A"));
        QCOMPARE(stored(sessionkeys::fullName), text);
        // Access token, refresh token, full name, role and user id. A null refresh token is still
        // written, as an empty text, so the count is five in both successful rows.
        QCOMPARE(fakes.secureStorage->values.size(), 5);
        QCOMPARE(scope().get<SessionTokenHolder>().token(), std::optional<QString>("A"));
        // Only the row with a profile has id 44; the other successful row has nothing but the
        // typed user name to build a user from, so its id and role are defaults.
        if (state.user->id == u"44") {
            QCOMPARE(stored(sessionkeys::userRole), QStringLiteral("SURGEON"));
            QCOMPARE(stored(sessionkeys::refreshToken), QString());
        } else {
            QCOMPARE(state.user->username, QStringLiteral("dr.ali"));
            QCOMPARE(state.user->phone, QStringLiteral("dr.ali"));
            QCOMPARE(stored(sessionkeys::userRole), QStringLiteral("DENTIST"));
            QCOMPARE(stored(sessionkeys::userId), QStringLiteral("1"));
            QCOMPARE(stored(sessionkeys::refreshToken), QStringLiteral("R"));
        }
    }

    void aSecondSignInWhileOneRunsSendsNothing()
    {
        // The 200 ms delay keeps the first request open while the second call is made. Without it
        // the first could finish early and the second would be a legitimate new sign-in.
        backend->on("POST", "/api/token/",
                    ScriptedReply::json(200, R"({"status":"success","access":"A","refresh":"R"})", 200));
        AuthNotifier &notifier = auth();
        // A QCoro task starts running when it is called, so this sign-in is already under way
        // before anything waits for it.
        auto first = notifier.signInTask("dr.ali", "pw");
        const auto second = settle(notifier.signInTask("dr.ali", "pw"));
        // The second call returns false at once and sends nothing, without disturbing the first,
        // which still succeeds below.
        QCOMPARE(*second.value, false);
        QVERIFY(*settle(std::move(first)).value);
        QCOMPARE(backend->requestsTo("/api/token/").size(), 1);
    }

    // Both rows are successful registrations; only a reply carrying an access token also signs the
    // user in. The other asks the user to sign in and stores nothing.
    void registration_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("message");
        QTest::newRow("201 without tokens")
            << 201 << QByteArray(R"({"id":3})") << false << "تم التسجيل بنجاح، يمكنك تسجيل الدخول الآن.";
        QTest::newRow("tokens under data")
            << 200 << QByteArray(R"({"status":"success","data":{"access":"A"}})") << true << "تم إنشاء الحساب بنجاح";
    }

    void registration()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, signedIn);
        QFETCH(QString, message);
        backend->on("POST", "/api/auth/register/", ScriptedReply::json(status, reply));
        AuthNotifier &notifier = auth();
        QSignalSpy resets(&scope(), &AppScope::userDataReset);

        QVERIFY(
            *settle(notifier.registerTask({std::nullopt, "Huda", std::nullopt, "pw", " 777 ", "PATIENT", std::nullopt}))
                 .value);
        // Shows what the blanks become: the phone " 777 " is trimmed, a missing organization is
        // made from the first name, a missing specialization gets a default and a missing email is
        // sent as an empty text. Comparing raw bytes also pins the order of the keys.
        QCOMPARE(backend->requestsTo("/api/auth/register/").constFirst().body,
                 QStringLiteral(R"({"first_name":"Huda","phone":"777","password":"pw","role":"PATIENT",)"
                                R"("organization_name":"عيادة Huda","specialization":"dentistry_orthodontics",)"
                                R"("email":""})")
                     .toUtf8());
        const AuthState &state = notifier.state();
        QCOMPARE(state.successText(), message);
        QCOMPARE(state.isAuthenticated, signedIn);
        QCOMPARE(resets.size(), signedIn ? 1 : 0);
        if (signedIn) {
            // The reply describes no user, so the role and the user name (the phone number) come
            // from the submitted form.
            QCOMPARE(state.user->role, QStringLiteral("PATIENT"));
            QCOMPARE(state.user->username, QStringLiteral("777"));
            QCOMPARE(stored(sessionkeys::refreshToken), QString());
        } else {
            QVERIFY(fakes.secureStorage->values.isEmpty());
        }
    }

    // The envelope outweighs the HTTP status: a 201 whose status is "failed" is a failure, and
    // without a message it gets the fixed text.
    void registrationFailureEnvelopeFails()
    {
        backend->on("POST", "/api/auth/register/", ScriptedReply::json(201, R"({"status":"failed"})"));
        AuthNotifier &notifier = auth();
        QVERIFY(!*settle(notifier.registerTask({"a@b.c", "Huda", "Lab", "pw", "1", "DENTAL_LAB", "x"})).value);
        QCOMPARE(notifier.state().errorText(), QStringLiteral("فشل إنشاء الحساب"));
    }

    void profileUpdateSendsTheGivenFieldsAndKeepsTheSessionRole()
    {
        storeSession();
        // The role and id of the session are set by this reply. The PATCH reply below carries a
        // full name only, so any other field must survive from here.
        backend->on("GET", "/api/profile/", ScriptedReply::json(200, R"({"data":{"id":12,"role":"receptionist"}})"));
        backend->on("PATCH", "/api/profile/",
                    ScriptedReply::json(200, R"({"status":"success","data":{"full_name":"Nada K"}})"));
        AuthNotifier &notifier = auth();
        QTemporaryDir files;
        const QString picture = files.filePath("me.png");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("IMG");
        // Closing writes out the buffered bytes, so the upload finds the complete picture on disk.
        file.close();

        ProfileUpdate fields;
        fields.firstName = QStringLiteral("Nada K");
        // An engaged but empty value, unlike the untouched email: bio is sent as an empty field,
        // which clears it, while email is left out of the form.
        fields.bio = QString();
        QVERIFY(*settle(notifier.updateProfileTask(picture, fields)).value);

        // The profile load used the same path with GET, so the PATCH is the last request recorded
        // there.
        const QByteArray form = backend->requestsTo("/api/profile/").constLast().body;
        const qsizetype name = form.indexOf("name=\"first_name\""), bio = form.indexOf("name=\"bio\""),
                        image = form.indexOf("name=\"profile_picture\"; filename=\"me.png\"");
        QVERIFY(name >= 0 && bio > name && image > bio);
        QVERIFY(!form.contains("name=\"email\""));
        const AuthState &state = notifier.state();
        QCOMPARE(state.successText(), QStringLiteral("تم تحديث الملف الشخصي والصورة بنجاح"));
        QCOMPARE(state.user->fullName, QStringLiteral("Nada K"));
        QCOMPARE(state.user->role, QStringLiteral("RECEPTIONIST"));
        // Reading the PATCH reply alone as a profile would give role DENTIST and id "0". Finding
        // the earlier values in storage proves the update is merged into the session instead of
        // replacing it.
        QCOMPARE(stored(sessionkeys::userRole), QStringLiteral("RECEPTIONIST"));
        QCOMPARE(stored(sessionkeys::userId), QStringLiteral("12"));
        QCOMPARE(stored(sessionkeys::fullName), QStringLiteral("Nada K"));
        QCOMPARE(stored(sessionkeys::refreshToken), QStringLiteral("refresh-1"));
        // The reply holds no tokens, so saving the updated profile must carry the existing ones
        // over.
        QCOMPARE(stored(sessionkeys::accessToken), QStringLiteral("access-1"));
    }

    void passwordChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");  // empty: success
        QTest::newRow("200") << 200 << QByteArray(R"({"detail":"ok"})") << QString();
        QTest::newRow("200 with a failure envelope")
            << 200 << QByteArray(R"({"status":"fail"})") << "فشل تغيير كلمة المرور";
        QTest::newRow("400 with a message")
            << 400 << QByteArray(R"({"message":"كلمة المرور الحالية خاطئة"})") << "كلمة المرور الحالية خاطئة";
    }

    void passwordChange()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        backend->on("PATCH", "/api/profile/", ScriptedReply::json(status, reply));
        AuthNotifier &notifier = auth();
        // The new password is the first argument and the old one the second, the reverse of their
        // order in the body checked next.
        QCOMPARE(*settle(notifier.changePasswordTask("new", "old")).value, error.isEmpty());
        // No session is stored in this test, so no profile load adds a request and the last one is
        // the password change.
        QCOMPARE(backend->requests().constLast().body, QByteArray(R"({"old_password":"old","new_password":"new"})"));
        QCOMPARE(notifier.state().errorText(), error);
        QCOMPARE(notifier.state().successText(),
                 error.isEmpty() ? QStringLiteral("تم تغيير كلمة المرور بنجاح") : QString());
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("keyringRefuses");
        QTest::newRow("wiped") << false;
        QTest::newRow("keyring refuses the wipe") << true;
    }

    // Either way the on-screen session, the user's data and the cache box go;
    // only a wipe that happened is reported as a clean sign-out.
    void signOut()
    {
        QFETCH(bool, keyringRefuses);
        AuthNotifier &notifier = signedInWithACachedQueue(*cache);
        QVERIFY(notifier.state().isAuthenticated);
        QSignalSpy resets(&scope(), &AppScope::userDataReset);
        SnackBar &snackBar = scope().get<SnackBar>();
        fakes.secureStorage->failDeletes = keyringRefuses;
        // The technical reason goes to the log, never to the user.
        if (keyringRefuses)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("secure storage is locked"));

        QCOMPARE(settle(notifier.signOutTask()).value, std::optional<bool>(!keyringRefuses));
        QVERIFY(!notifier.state().isAuthenticated);
        QVERIFY(!notifier.state().hasUser());
        QVERIFY(!hasAccessToken());
        QCOMPARE(resets.size(), 1);
        QVERIFY(!cache->containsKey("live_queue_cache"));
        // The language setting is not user data, yet it goes too, because sign-out empties the
        // whole box instead of picking out keys.
        QVERIFY(!cache->containsKey("orvane_app_locale"));
        if (!keyringRefuses) {
            // Equality with a default state also rules out a leftover message or loading flag.
            QCOMPARE(notifier.state(), AuthState());
            QVERIFY(fakes.secureStorage->values.isEmpty());
            QVERIFY(cache->isEmpty());
            QVERIFY(!snackBar.showing());
            return;
        }
        // The marker has to outlive the clearing of the box, since it is what tells a later
        // sign-in or start that a wipe is still owed.
        QCOMPARE(cache->keys(), QStringList{QString::fromLatin1(sessionkeys::wipePending)});
        // The token is still in secure storage although hasAccessToken() already says no: the
        // session is over for the app before the keyring gives up the key.
        QCOMPARE(stored(sessionkeys::accessToken), QStringLiteral("access-1"));
        QVERIFY(notifier.state().errorText().startsWith(QStringLiteral("لم يكتمل تسجيل الخروج")));
        QVERIFY(!notifier.state().successMessage);
        QVERIFY(snackBar.showing());
        QCOMPARE(snackBar.colour(), SnackBar::errorColour());
        // One sentence in the UI language: no English reason, no key name.
        QCOMPARE(snackBar.text(), AuthNotifier::signOutIncompleteText(true));
        QVERIFY2(!snackBar.text().contains(QRegularExpression("[A-Za-z]")), qPrintable(snackBar.text()));
        snackBar.dismiss();
    }

    void keyringRefusingTheSessionIsToldInTheUiLanguage_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << true;
        QTest::newRow("English") << false;
    }
    // A sign-in whose session the keyring will not store fails with a
    // sentence in the UI language, not the keyring's English text.
    void keyringRefusingTheSessionIsToldInTheUiLanguage()
    {
        QFETCH(bool, arabic);
        if (localeProvider().isArabic() != arabic)
            localeProvider().toggleLocale();
        // toggleLocale() only flips the language, so the guard checks it first. It runs even when
        // a failed check returns early, so later tests find Arabic again.
        const auto arabicAgain = qScopeGuard([] {
            if (!localeProvider().isArabic())
                localeProvider().toggleLocale();
        });
        AuthNotifier &notifier = auth();
        fakes.secureStorage->failWrites = true;
        backend->on("POST", "/api/token/", ScriptedReply::json(200, R"({"access":"access-2"})"));
        const auto signedIn = settle(notifier.signInTask("omar", "pw"));
        // Switched off before the first check, so an early return cannot leave writes failing.
        fakes.secureStorage->failWrites = false;
        QCOMPARE(signedIn.value, std::optional<bool>(false));
        const QString error = notifier.state().error.value_or(QString());
        // The expected text is built from the same error type with a different reason, "locked".
        // Equality therefore shows that the sentence depends on the type and language, not on the
        // keyring's wording.
        QCOMPARE(error, mapErrorToMessage(SecureStorageError(QStringLiteral("locked")), arabic));
        QVERIFY2(!error.contains(QStringLiteral("secure storage is locked")), qPrintable(error));
        QCOMPARE(error.contains(QRegularExpression("[A-Za-z]")), !arabic);
    }

    void refusedSignOutIsFinishedBeforeTheNextSignIn_data() { keyringUnlockedOrStillRefusing(); }

    // A new session is never stored over a wipe still owed to the old one:
    // the next start would otherwise wipe the new user's session.
    void refusedSignOutIsFinishedBeforeTheNextSignIn()
    {
        QFETCH(bool, stillRefused);
        signOutRefused(signedInWithACachedQueue(*cache));
        fakes.secureStorage->failDeletes = stillRefused;
        backend->on("POST", "/api/token/",
                    ScriptedReply::json(200, R"({"access":"access-2","user_profile":{"id":30,"role":"dentist"}})"));

        // The sign-in first tries the owed wipe again. If that works, the marker goes and the new
        // session is stored; if not, the sign-in returns false and the old keys stay untouched.
        const auto signedIn = settle(auth().signInTask("omar", "pw"));
        QCOMPARE(signedIn.value, std::optional<bool>(!stillRefused));
        QCOMPARE(wipePending(*cache), stillRefused);
        QCOMPARE(hasAccessToken(), !stillRefused);
        if (stillRefused) {
            QVERIFY(!auth().state().isAuthenticated);
            QCOMPARE(stored(sessionkeys::accessToken), QStringLiteral("access-1"));
        } else {
            QCOMPARE(stored(sessionkeys::accessToken), QStringLiteral("access-2"));
            // The reply has no refresh token, so "refresh-1" of the previous user must not remain
            // beside the new access token.
            QCOMPARE(stored(sessionkeys::refreshToken), QString());
        }
    }

    void signedOutSessionIsNeverRefreshed_data() { keyringUnlockedOrStillRefusing(); }

    void signedOutSessionIsNeverRefreshed()
    {
        QFETCH(bool, stillRefused);
        signOutRefused(signedInWithACachedQueue(*cache));
        fakes.secureStorage->failDeletes = stillRefused;
        backend->on("GET", "/api/patients/", ScriptedReply::json(401, R"({"detail":"no"})"));
        // Scripted to succeed, so a refresh sent by mistake would show up both as a recorded
        // request and as a revived token.
        backend->on("POST", "/api/token/refresh/", ScriptedReply::json(200, R"({"access":"revived"})"));

        QCOMPARE(settle(apiClientProvider().get("api/patients/")).apiError().status(), 401);
        QVERIFY(backend->requestsTo("/api/token/refresh/").isEmpty());
        QVERIFY(!hasAccessToken());
        // With the keyring unlocked, handling the 401 carries out the owed wipe, which empties the
        // storage; while it still refuses, the old values stay but remain unused.
        QCOMPARE(fakes.secureStorage->values.isEmpty(), !stillRefused);
    }

    void refusedSignOutIsFinishedAtTheNextStart_data() { keyringUnlockedOrStillRefusing(); }

    // The wipe owed is kept on disk; the next start does it before reading
    // the token, and restores nothing while it cannot.
    void refusedSignOutIsFinishedAtTheNextStart()
    {
        QFETCH(bool, stillRefused);
        const QTemporaryDir home;
        const QByteArray previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // Declared after the temporary folder, so HOME is put back before the folder is removed,
        // also on an early return.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
        {
            auto &startup = scope().get<StartupStorage>();
            QCoro::waitFor(startup.initStartupStorage());
            QCOMPARE(startup.status(), StartupStorage::Status::Ready);
            // From here the helpers work on the box kept on disk, so the marker written by the
            // refused sign-out is there for the second start.
            cache = &startup.cacheBox();
        }
        signOutRefused(signedInWithACachedQueue(*cache));

        // Stopping and starting the environment plays the part of an app restart. A real keyring
        // keeps its entries across one, so they are copied here and put back before start-up
        // storage runs again.
        const QMap<QString, QString> kept = fakes.secureStorage->values;
        env.stop();
        QVERIFY(env.start());
        scope().install(std::make_shared<ApiClient>(ApiClientConfig{backend->baseUrl().toString(), std::nullopt, {}}));
        fakes.secureStorage->values = kept;
        fakes.secureStorage->failDeletes = stillRefused;
        // This reply would sign the user in if the old token were still picked up, which gives the
        // final check for no profile requests its meaning.
        backend->on("GET", "/api/profile/", ScriptedReply::json(200, R"({"id":12,"full_name":"Nada"})"));

        auto &startup = scope().get<StartupStorage>();
        QCoro::waitFor(startup.initStartupStorage());
        QVERIFY(!hasAccessToken());
        if (stillRefused) {
            // While the wipe cannot be done, start-up itself fails at the secure storage step. The
            // keys and the marker both stay, so a later start can try again.
            QCOMPARE(startup.status(), StartupStorage::Status::Failed);
            QCOMPARE(startup.failedStep(), StartupStorage::FailedStep::SecureStorage);
            QVERIFY2(startup.failureDetail().contains("sign-out"), qPrintable(startup.failureDetail()));
            QCOMPARE(fakes.secureStorage->values, kept);
            QVERIFY(wipePending(startup.cacheBox()));
            return;
        }
        QCOMPARE(startup.status(), StartupStorage::Status::Ready);
        QVERIFY(fakes.secureStorage->values.isEmpty());
        QVERIFY(startup.cacheBox().isEmpty());
        // The notifier is created only after start-up storage has finished the wipe, so it finds
        // no token and sends no profile request.
        QVERIFY(!auth().state().isAuthenticated);
        QVERIFY(backend->requestsTo("/api/profile/").isEmpty());
    }
};

// Qt Test finds the test functions through the class's meta-object. As the class is defined in a
// .cpp file, its generated moc has to be included after it.
QTEST_MAIN(TestAuthNotifier)
#include "tst_auth_notifier.moc"
