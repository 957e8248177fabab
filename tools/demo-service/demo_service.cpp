/*
 * Answers the clinic program's HTTP requests from fixture files that the constructor loads into
 * memory. answer() checks the signature of writes and passes the request to route(), which parses
 * the body, serves sign-in and the radiograph without a token, and turns the bearer token into a
 * user; authenticated() then applies the limits for patients and labs and picks a handler by
 * method and path. Handlers read and change the member containers directly, so a write shows in
 * later reads and lasts as long as the object. New records take their ids from one counter,
 * m_nextId, and "today" comes from m_now, a clock the caller may replace. Handlers here reply in
 * the envelope of success() and failure(), while the token refresh, the radiograph and the event
 * stream have forms of their own.
 */
#include "demo_service.h"
#include "demo_replies.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {
// Roles whose holder is also a doctor of the day's queue. doctorDay() shows them their own
// appointments and addAppointment() gives them their walk-ins, both by comparing the user's id
// with doctor_id. The comparison is with an upper-cased role, so entries here must be upper case.
const QStringList clinicianRoles{QStringLiteral("DENTIST"), QStringLiteral("SURGEON"), QStringLiteral("DOCTOR")};
// The five tooth surfaces saveSurface() accepts. documentProcedure() also walks this list to mark
// a whole tooth, so a letter added here is both accepted from clients and written by procedures
// that touch every surface.
const QStringList surfaces{QStringLiteral("O"), QStringLiteral("M"), QStringLiteral("D"), QStringLiteral("B"),
                           QStringLiteral("L")};
// What the writes may add while the service runs, so that its memory stays
// bounded whoever sends them.
constexpr qsizetype maxAppointments = 2000;
// Besides the user accounts, this bounds several other lists: the commission splits, the lab
// orders of one patient, the audits of one order, the stores, and the stock items of one store.
// Changing it moves all of those limits together.
constexpr qsizetype maxUsers = 500;
// For treatment plans this counts the plans of all patients together; for aligner plans it counts
// the patients that have an entry, since saveAlignerPlan() keeps rewriting one plan per patient.
constexpr qsizetype maxPlans = 500;
// A limit on the size of one request's plan: createPlan() refuses a longer list with 400, as a bad
// plan, and not with the 507 used when the service is full.
constexpr qsizetype maxPhasesPerPlan = 40;
// The states an appointment may be given through setStatus() and addAppointment(). Each needs a
// label in the statusTexts table of appointmentOut(), which otherwise shows the label of a
// scheduled visit.
const QStringList queueStatuses{QStringLiteral("scheduled"), QStringLiteral("waiting"), QStringLiteral("with_doctor"),
                                QStringLiteral("completed")};

// Reads one JSON fixture and throws std::runtime_error when it cannot be opened or parsed, so a
// broken folder stops the constructor and no half-filled service comes to exist.
QJsonValue readFixture(const QString &folder, const QString &name)
{
    // file.fileName() in the messages below is the joined path, which tells the reader of the
    // error which folder was used as well as which file.
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(file.fileName()).toStdString());
    // Without the parse error a malformed file would look like an empty document, and the service
    // would start with no records and no explanation. The offset in the message is a byte position
    // in the file.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(QStringLiteral("%1: %2 at offset %3")
                                     .arg(file.fileName(), error.errorString())
                                     .arg(error.offset)
                                     .toStdString());
    // Whatever is not an array is returned as an object. The two helpers below test the type, so a
    // caller that needs a certain shape should go through them; the cashier shift is read from
    // here directly.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Turns a wrong top-level type into an error that names the file. QJsonValue::toArray() on an
// object gives an empty array, so without the test the mistake would pass as a list with no
// entries.
QJsonArray fixtureArray(const QString &folder, const QString &name)
{
    const QJsonValue value = readFixture(folder, name);
    if (!value.isArray())
        throw std::runtime_error((name + QStringLiteral(": a list is expected")).toStdString());
    return value.toArray();
}

// The counterpart of fixtureArray() for files keyed by name or number. An array given where an
// object is expected would otherwise read as an empty object.
QJsonObject fixtureObject(const QString &folder, const QString &name)
{
    const QJsonValue value = readFixture(folder, name);
    if (!value.isObject())
        throw std::runtime_error((name + QStringLiteral(": an object is expected")).toStdString());
    return value.toObject();
}

// Compares two digests in a time that does not depend on where they differ. The callers pass hex
// HMACs, whose length is fixed and known, so returning early on a different length gives away
// nothing about the expected value.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Each byte pair's differing bits are gathered with OR, so the result stays zero only if every
    // pair is equal. An early return inside the loop would make its duration depend on how many
    // leading bytes match.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// HMAC-SHA256 as 64 lower-case hex characters. The library call takes the message first and the
// key second, the reverse of this function's own parameters. Signatures sent by clients are
// compared as text, so they must be lower-case hex too.
QByteArray hmac(const QByteArray &key, const QByteArray &text)
{
    return QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha256).toHex();
}

// Tells forms from JSON bodies. It decides three things: whether route() parses the body, whether
// signatureHolds() includes it, and which half of updateProfile() runs.
bool isMultipart(const RecordedRequest &request)
{
    return request.header("Content-Type").startsWith("multipart/form-data");
}

// The text fields of a multipart form; file parts are skipped.
QHash<QString, QString> formFields(const RecordedRequest &request)
{
    // Stays empty when the content type has no usable boundary, so callers see missing fields and
    // answer with their own refusal. A field name that occurs twice keeps its last value.
    QHash<QString, QString> fields;
    const QByteArray type = request.header("Content-Type");
    // The offset 9 used below is the length of "boundary=". The parameter ends at the next
    // semicolon if more parameters follow it.
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return fields;
    // The boundary may be quoted, as in boundary="abc" for a body that is split by --abc. The
    // quotes belong to the header's syntax and do not occur in the body, so they must come off
    // before the search.
    QByteArray boundary = type.mid(at + 9).split(';').first().trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    // With an empty boundary the delimiter would be just "--", which can occur anywhere inside a
    // value and would cut it apart.
    if (boundary.isEmpty())
        return fields;
    // Takes the text between the quotes after name=. For Content-Disposition: form-data;
    // name="email" it captures email.
    static const QRegularExpression nameAttribute(QStringLiteral("name=\"([^\"]*)\""));
    const QByteArray delimiter = "--" + boundary;
    // Walks from one delimiter to the next, and the bytes between two of them are one part. The
    // closing --abc-- also begins with the delimiter, so it ends the last part, and the search
    // after it finds no further one and leaves the loop.
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        const qsizetype start = from + delimiter.size();
        const qsizetype next = request.body.indexOf(delimiter, start);
        // A part without a delimiter after it was cut short, so it is dropped and not read as a
        // complete field.
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start, next - start);
        // A blank line separates a part's headers from its value. Without it there is no telling
        // where the value starts, and the part is passed over. The 4 added below skips the two
        // line ends of that blank line.
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split >= 0) {
            const QString head = QString::fromUtf8(part.left(split));
            QByteArray value = part.mid(split + 4);
            // The line break before the next delimiter belongs to the delimiter. Only one is
            // removed, so a value that itself ends with a line break keeps its own.
            if (value.endsWith("\r\n"))
                value.chop(2);
            // The name is looked for in the headers alone, so text in a value that resembles a
            // name attribute does not count.
            const auto name = nameAttribute.match(head);
            if (name.hasMatch() && !head.contains(QStringLiteral("filename=")))
                fields.insert(name.captured(1), QString::fromUtf8(value));
        }
        // The delimiter that ended this part begins the next one, so the walk continues at it and
        // not after it.
        from = next;
    }
    return fields;
}

// Gives nothing both for an absent parameter and for one that is not a whole number. For the queue
// and the dashboard that means no filter by doctor, so doctor_id=abc shows every doctor's
// appointments.
std::optional<int> queryInt(const RecordedRequest &request, const QString &name)
{
    bool ok = false;
    const int value = request.queryValue(name).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// What a patient or a lab reaches, and whose record each request names;
// every other endpoint is the clinic's. The centre's staff reach them all.
//   any:         the caller's own (its profile, its patient area) or a catalog
//                (the directory, the slots, the formulary, the price list)
//   patientPath: the patient whose number is the path's first
//   appointment: the patient of the appointment (or clinical record) in the path
//   bookedFor:   the patient the booking's body names (none: the caller)
//   labOrder:    the lab of the order in the path
//   labPartner:  the lab the work order's form names
// A list that holds others' records is cut to the caller's own in its answer
// (a patient's search, a lab's partners and orders). A request that names
// another's record is refused whether that record exists or not, so a
// refusal tells nothing of what is held.
enum class Owner { any, patientPath, appointment, bookedFor, labOrder, labPartner };
// Separate bits, so that one row of the table can admit both roles with patientRole | labRole and
// outsiderMay() can test a role with a single AND. A further role needs the next free bit, 4.
enum Outsider { patientRole = 1, labRole = 2 };

// One row of the permission table: for these roles, this method on a matching path is allowed if
// the owner test passes. Where the owner test needs a number from the path, the pattern's first
// capture group must be that number.
struct Reach {
    const char *method;  // nullptr: any method
    QRegularExpression path;
    int roles;
    Owner owner;
};

// The list of what patients and labs may reach. outsiderMay() refuses a path that no row matches,
// so a new endpoint stays closed to them until a row is added here. The first row that fits role,
// method and path decides, so two rows that overlap for the same role must be ordered with care.
const std::vector<Reach> &outsiderReach()
{
    // The patterns are anchored at both ends, which keeps a row from admitting longer paths that
    // merely contain it. They are compiled once, when the static vector is first built.
    const auto at = [](const char *pattern) { return QRegularExpression(QString::fromLatin1(pattern)); };
    static const std::vector<Reach> reach{
        {nullptr, at("^api/profile/$"), patientRole | labRole, Owner::any},
        {nullptr,
         at("^api/patient/(my-health-record|emergency-id|family|family/\\d+/dossier|vitals|adherence|vaccinations)/$"),
         patientRole | labRole, Owner::any},
        {"GET", at("^api/catalog/doctors/$"), patientRole | labRole, Owner::any},
        {"GET", at("^api/public/doctors/\\d+/schedules/$"), patientRole | labRole, Owner::any},
        {"GET", at("^api/appointments/slots/\\d+/[^/]+/$"), patientRole | labRole, Owner::any},
        {"GET", at("^api/catalog/essential-formulary/$"), patientRole | labRole, Owner::any},
        {"GET", at("^api/dental/catalog/procedures/$"), patientRole | labRole, Owner::any},
        // The voice client's route keeps the checks it has.
        {"POST", at("^api/dental/voice-assistant/\\d+/analyze/$"), patientRole | labRole, Owner::any},
        {"GET", at("^api/patients/search/$"), patientRole | labRole, Owner::any},
        {"POST", at("^api/appointments/$"), patientRole, Owner::bookedFor},
        {"POST", at("^api/appointments/(\\d+)/submit-payment/$"), patientRole, Owner::appointment},
        {"GET", at("^api/dental/patient/(\\d+)/(treatment-plans|aligner-tracker|lab-orders)/$"), patientRole,
         Owner::patientPath},
        {"GET", at("^api/dental/patient/(\\d+)/tooth/\\d+/history/$"), patientRole, Owner::patientPath},
        {"GET", at("^api/dental/workspace/(\\d+)/odontogram/$"), patientRole, Owner::appointment},
        {"GET", at("^api/dental/lab/partners/$"), labRole, Owner::any},
        {"GET", at("^api/dental/patient/\\d+/lab-orders/$"), labRole, Owner::any},
        {"POST", at("^api/dental/lab/work-orders/dispatch/\\d+/$"), labRole, Owner::labPartner},
        {"POST", at("^api/dental/lab-orders/(\\d+)/qa-audit/$"), labRole, Owner::labOrder},
        {"PATCH", at("^api/dental/lab-orders/(\\d+)/status/$"), labRole, Owner::labOrder},
    };
    // The vector is static, so the reference stays valid after the return, and its expressions are
    // shared by later requests.
    return reach;
}

// Maps a profile's role to its bit, with case and surrounding blanks ignored. Any other role gives
// 0, and the callers then apply none of the ownership limits.
int outsiderOf(const QJsonObject &profile)
{
    const QString role = profile.value("role").toString().trimmed().toUpper();
    if (role == u"PATIENT")
        return patientRole;
    if (role == u"DENTAL_LAB" || role == u"LABORATORY")
        return labRole;
    return 0;
}

using demo::failure;
using demo::fullRefusal;
using demo::intOf;
using demo::replyWith;
using demo::success;

// The lab partner a lab user works for (0 for a lab account of none); none
// for any other role.
std::optional<int> labPartnerOf(const QJsonObject &profile)
{
    // Three outcomes must be kept apart: no value for staff, who see every lab's entries; 0 for a
    // lab account that names no partner; and the partner's number otherwise. Lists test for "no
    // value" before they compare.
    return outsiderOf(profile) == labRole ? std::optional<int>(intOf(profile.value("partner_id"))) : std::nullopt;
}
}

// The names of the JSON files the constructor reads from its folder. A fixture added to the
// constructor belongs here too.
QStringList DemoService::fixtureFiles()
{
    // Names are relative to the folder given to the constructor. That folder must also hold
    // radiograph.jpg, which the constructor reads as raw bytes and which this list of JSON files
    // leaves out.
    return {QStringLiteral("users.json"),
            QStringLiteral("doctors.json"),
            QStringLiteral("patients.json"),
            QStringLiteral("appointments.json"),
            QStringLiteral("queue_tasks.json"),
            QStringLiteral("cashier_shift.json"),
            QStringLiteral("formulary.json"),
            QStringLiteral("odontogram.json"),
            QStringLiteral("treatment_plans.json"),
            QStringLiteral("patient_area.json"),
            QStringLiteral("procedure_catalog.json"),
            QStringLiteral("tooth_history.json"),
            QStringLiteral("voice_scribe.json"),
            QStringLiteral("radiology.json"),
            QStringLiteral("commissions.json"),
            QStringLiteral("aligner_plans.json"),
            QStringLiteral("lab.json"),
            QStringLiteral("stores.json")};
}

// Loads every fixture before the object can be used and throws on the first that is unreadable or
// of the wrong shape. The token key is derived from the signing key member, not from the
// parameter, which has been moved from by then; m_signingKey must therefore be declared before
// m_tokenKey. An empty clock function is replaced by the system clock in milliseconds.
DemoService::DemoService(const QString &folder, QByteArray signingKey, std::function<qint64()> now)
    : m_signingKey(std::move(signingKey)), m_tokenKey(hmac(m_signingKey, "demo-service session tokens")),
      m_now(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // One password at the top of the file serves all fixture users. It may later differ by user,
    // because updateProfile() changes the copy held in the user's own entry.
    const QJsonObject users = fixtureObject(folder, QStringLiteral("users.json"));
    const QString password = users.value("password").toString();
    if (password.isEmpty())
        throw std::runtime_error("users.json: no password");
    // The username becomes the key of m_users. signIn() puts the profile's own username into the
    // tokens, and tokenUser() looks that up as a key, so both must be the same text in the fixture
    // or the user's tokens will be refused.
    for (const QJsonValue &entry : users.value("users").toArray()) {
        const QString username = entry.toObject().value("username").toString();
        if (username.isEmpty())
            throw std::runtime_error("users.json: a user without a username");
        // A username that appears twice keeps the later entry, since insert() replaces the earlier
        // one.
        m_users.insert(username, {password, entry.toObject().value("profile").toObject()});
    }
    // These lists stay JSON arrays. Changing an entry of a JSON array means replacing it as a
    // whole, which is why the appointments below are unpacked into a list of objects that handlers
    // can edit in place.
    m_doctors = fixtureArray(folder, QStringLiteral("doctors.json"));
    m_patients = fixtureArray(folder, QStringLiteral("patients.json"));
    for (const QJsonValue &appointment : fixtureArray(folder, QStringLiteral("appointments.json")))
        m_appointments.append(appointment.toObject());
    m_tasks = fixtureArray(folder, QStringLiteral("queue_tasks.json"));
    // Kept as a plain value and not as an object, so it can also hold JSON null. The shift
    // endpoint shows it only while its status is "open".
    m_shift = readFixture(folder, QStringLiteral("cashier_shift.json"));
    m_formulary = fixtureObject(folder, QStringLiteral("formulary.json"));
    m_voiceAnalysis = fixtureObject(folder, QStringLiteral("voice_scribe.json"));
    m_radiology = fixtureObject(folder, QStringLiteral("radiology.json"));
    // JSON object keys are text, so a chart stored under "17" is filed under the number 17, which
    // is what the number taken from a request path is looked up by. A key that is not a number
    // would land under 0.
    const QJsonObject charts = fixtureObject(folder, QStringLiteral("odontogram.json"));
    for (auto it = charts.begin(); it != charts.end(); ++it)
        m_odontograms.insert(it.key().toInt(), it.value().toArray());
    // Keyed by patient number, each entry being an array of that patient's plans. createPlan()
    // appends to the same arrays.
    const QJsonObject plans = fixtureObject(folder, QStringLiteral("treatment_plans.json"));
    for (auto it = plans.begin(); it != plans.end(); ++it)
        m_plans.insert(it.key().toInt(), it.value().toArray());
    // Keyed by user id as text, then by section, such as "vitals" or "family". patientArea() and
    // addToPatientArea() both rely on this nesting.
    m_patientArea = fixtureObject(folder, QStringLiteral("patient_area.json"));
    m_procedures = fixtureArray(folder, QStringLiteral("procedure_catalog.json"));
    // Keyed by patient and tooth joined with a slash, as in "5/16", the form authenticated()
    // builds from the two numbers in the path.
    m_toothHistories = fixtureObject(folder, QStringLiteral("tooth_history.json"));
    // Unpacked into objects so that settleCommissions() can hold pointers to single splits and
    // change them where they are.
    for (const QJsonValue &split : fixtureArray(folder, QStringLiteral("commissions.json")))
        m_commissions.append(split.toObject());
    const QJsonObject aligners = fixtureObject(folder, QStringLiteral("aligner_plans.json"));
    for (auto it = aligners.begin(); it != aligners.end(); ++it)
        m_alignerPlans.insert(it.key().toInt(), it.value().toArray());
    // One file with two parts: the partners with their price lists, and the orders grouped by
    // patient number.
    const QJsonObject lab = fixtureObject(folder, QStringLiteral("lab.json"));
    m_labPartners = lab.value("partners").toArray();
    const QJsonObject labOrders = lab.value("orders").toObject();
    for (auto it = labOrders.begin(); it != labOrders.end(); ++it)
        for (const QJsonValue &order : it.value().toArray())
            m_labOrders[it.key().toInt()].append(order.toObject());
    // The stores and their stock arrive in one file but are held apart: m_stores lists the stores
    // and m_stock maps a store's number to its items. Handlers decide whether a store exists by
    // looking in m_stock.
    const QJsonObject stores = fixtureObject(folder, QStringLiteral("stores.json"));
    for (const QJsonValue &store : stores.value("stores").toArray())
        m_stores.append(store.toObject());
    // A store from the file that has no key under "inventory" gets no entry in m_stock, so adding
    // items to it or drawing from it answers 404. Give it an empty list in the fixture, as
    // createStore() does for new stores; without an item the loop below creates no entry either.
    const QJsonObject inventory = stores.value("inventory").toObject();
    for (auto it = inventory.begin(); it != inventory.end(); ++it)
        for (const QJsonValue &item : it.value().toArray())
            m_stock[it.key().toInt()].append(item.toObject());
    m_suppliesPack = stores.value("supplies_pack").toArray();
    // Read whole into memory once. route() sends these same bytes for every order's preview,
    // whatever number the path carries.
    QFile radiograph(QDir(folder).filePath(QStringLiteral("radiograph.jpg")));
    if (!radiograph.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(radiograph.fileName()).toStdString());
    m_radiograph = radiograph.readAll();
}

// Checks a write's X-Request-Signature: the hex HMAC, under the shared signing key, of the
// timestamp header, a dot and the body. For the timestamp 1000 and the body {"a":1} the signed
// text is 1000.{"a":1}. A request that lacks either header fails.
bool DemoService::signatureHolds(const RecordedRequest &request) const
{
    const QByteArray timestamp = request.header("X-Timestamp");
    const QByteArray given = request.header("X-Request-Signature");
    if (timestamp.isEmpty() || given.isEmpty())
        return false;
    // For a form the signed text is the timestamp and the dot with nothing after them, so client
    // and service must agree on what counts as a form. Both sides go by the content type's start,
    // multipart/form-data.
    const QByteArray signedBody = isMultipart(request) ? QByteArray() : request.body;
    return equalInConstantTime(hmac(m_signingKey, timestamp + '.' + signedBody), given);
}

// Builds a token of four parts joined by dots: the kind, the username, the time of issue in
// milliseconds and an HMAC over the first three. No session is stored, because tokenUser() can
// work everything out from the token and the key.
QString DemoService::issueToken(const QString &kind, const QString &username) const
{
    // Base64url has no dot in its alphabet, so a username such as a.b cannot add a part and
    // tokenUser() may count on exactly four. The trailing padding is left out here and must be
    // left out in decoding as well.
    const QByteArray head = kind.toUtf8() + '.'
        + username.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + '.'
        + QByteArray::number(m_now());
    return QString::fromLatin1(head + '.' + hmac(m_tokenKey, head));
}

// The reverse of issueToken(): returns the username if the token has the asked kind, an intact
// HMAC, an age within its lifetime and a user who still exists, and nothing otherwise.
std::optional<QString> DemoService::tokenUser(const QString &kind, const QByteArray &token) const
{
    // The kind is compared first, so a refresh token cannot be used as a bearer token, nor an
    // access token to obtain a new one.
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 4 || parts[0] != kind.toUtf8())
        return std::nullopt;
    // The signed text is put together again from the received parts, exactly as issueToken()
    // joined them. Time and username are read only after the HMAC holds.
    const QByteArray head = parts[0] + '.' + parts[1] + '.' + parts[2];
    if (!equalInConstantTime(hmac(m_tokenKey, head), parts[3]))
        return std::nullopt;
    // The time is in the same milliseconds as m_now, so a replaced clock governs both issue and
    // expiry. A token whose age equals the lifetime is still accepted; one millisecond more and it
    // is not.
    bool ok = false;
    const qint64 issued = parts[2].toLongLong(&ok);
    const qint64 lifetime = kind == u"access" ? accessLifetimeMs : refreshLifetimeMs;
    if (!ok || m_now() - issued > lifetime)
        return std::nullopt;
    const QString username = QString::fromUtf8(
        QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Accounts made during a run live in m_users alone. After a restart with the same key their
    // tokens still carry a valid HMAC, and this lookup is what refuses them.
    if (!m_users.contains(username))
        return std::nullopt;
    return username;
}

// Finds an account by username, in any letter case, or by its exact phone number. Registration
// uses it too, so a new phone number must differ from all usernames and all phone numbers held.
// The pointer leads into m_users and is meant for use before that container changes.
DemoService::User *DemoService::findUser(const QString &login)
{
    // The test for an empty login in the loop matters: a profile without a phone number reads as
    // empty text, and a blank login would otherwise match the first such user.
    const QString wanted = login.trimmed();
    for (auto it = m_users.begin(); it != m_users.end(); ++it)
        if (it.key().compare(wanted, Qt::CaseInsensitive) == 0
            || (!wanted.isEmpty() && it->profile.value("phone_number").toString() == wanted))
            return &*it;
    return nullptr;
}

// Decides whether the holder of a token may join a consultation room and answers with an HTTP
// status: 401 without a valid access token, 200 for the centre's staff in any room, 200 for a
// patient in the room of an own appointment, and 403 otherwise.
int DemoService::roomSeat(const QByteArray &token, const QString &room) const
{
    const auto username = tokenUser(QStringLiteral("access"), token);
    if (!username)
        return 401;
    // tokenUser() has just confirmed that the user exists, so the iterator can be followed without
    // a test against end().
    const QJsonObject &profile = m_users.find(*username)->profile;
    if (outsiderOf(profile) == 0)
        return 200;
    // A room is named by its appointment: a patient's own, never a lab's.
    static const QRegularExpression number(QStringLiteral("^\\d{1,9}$"));
    // At most nine digits are accepted, which keeps the number within an int: 999999999 is below
    // 2147483647. An appointment that does not exist gives no value, and that is unequal to any
    // id, so it ends in the same 403 as another patient's room.
    const bool own = outsiderOf(profile) == patientRole && number.match(room).hasMatch()
        && appointmentPatient(room.toInt()) == intOf(profile.value("id"));
    return own ? 200 : 403;
}

// Gives the number of the patient an appointment belongs to, or nothing if there is no such
// appointment. Bookings for a registered patient carry patient_id; others hold a patient object of
// their own, whose id is used instead. An id that is absent or not a number comes out as 0.
std::optional<int> DemoService::appointmentPatient(int appointmentId) const
{
    for (const QJsonObject &appointment : m_appointments)
        if (intOf(appointment.value("id")) == appointmentId)
            return intOf(appointment.contains("patient_id") ? appointment.value("patient_id")
                                                            : appointment.value("patient").toObject().value("id"));
    return std::nullopt;
}

// Decides whether a patient's or a lab's request concerns their own record, by finding the first
// fitting row of outsiderReach() and applying its owner test. It changes nothing, and
// authenticated() calls it before any handler runs. A false becomes the same 403 for another's
// record and for one that does not exist.
bool DemoService::outsiderMay(const RecordedRequest &request, const QString &path, const QJsonObject &body,
                              const User &user) const
{
    // The caller has made sure this is not 0. A role of 0 would match no row and so be refused
    // everything.
    const int role = outsiderOf(user.profile);
    // 0 when the caller is no patient or has no readable id. The tests below ask for more than 0,
    // because an appointment with an unreadable patient also gives 0 and the two would count as
    // equal.
    const int ownPatient = role == patientRole ? intOf(user.profile.value("id")) : 0;
    const std::optional<int> ownLab = labPartnerOf(user.profile);
    for (const Reach &reach : outsiderReach()) {
        if (!(reach.roles & role) || (reach.method && request.method != reach.method))
            continue;
        const QRegularExpressionMatch match = reach.path.match(path);
        if (!match.hasMatch())
            continue;
        // The number in the first capture group. Rows with Owner::any may capture words or nothing
        // there, which gives 0, and their test does not look at it.
        const int id = match.captured(1).toInt();
        // Every case returns, so the first row that fits is final and later rows are not consulted
        // after a refusal.
        switch (reach.owner) {
        case Owner::any:
            return true;
        case Owner::patientPath:
            return ownPatient > 0 && id == ownPatient;
        case Owner::appointment:
            return ownPatient > 0 && appointmentPatient(id) == ownPatient;
        case Owner::bookedFor: {
            // By number or by patient code; none (or null) books for the caller.
            const QJsonValue named = body.value("patient_id");
            if (named.isUndefined() || named.isNull())
                return true;
            if (intOf(named) == ownPatient)
                return true;
            return named.isString() && std::any_of(m_patients.begin(), m_patients.end(), [&](const QJsonValue &p) {
                       return intOf(p.toObject().value("id")) == ownPatient
                           && p.toObject().value("patient_id").toString() == named.toString();
                   });
        }
        // Orders are grouped by patient, and the path gives only the order's number, so all groups
        // are searched. The order's lab_partner_id must be the caller's own partner number; an
        // unknown order falls through to the same refusal.
        case Owner::labOrder:
            for (const QList<QJsonObject> &orders : m_labOrders)
                for (const QJsonObject &order : orders)
                    if (intOf(order.value("id")) == id)
                        return ownLab && *ownLab > 0 && intOf(order.value("lab_partner_id")) == *ownLab;
            return false;
        // The order does not exist yet, so the owner is read from the form itself. The text is
        // compared with the number's decimal form, as dispatchLabOrder() does when it looks the
        // partner up, so "03" does not pass for partner 3.
        case Owner::labPartner:
            return ownLab && *ownLab > 0
                && formFields(request).value(QStringLiteral("lab_partner_id")) == QString::number(*ownLab);
        }
    }
    return false;
}

// The entry point for a request. It normalises the path, demands a signature on writes and leaves
// the rest to route(). Reads need no signature, but most of them still need a token, which route()
// checks.
ScriptedReply DemoService::answer(const RecordedRequest &request)
{
    const bool writes = request.method != "GET" && request.method != "HEAD" && request.method != "OPTIONS";
    // Patterns further on begin with "api/" or "dental", without a slash, so leading slashes are
    // taken off here, however many there are. The trailing slash is part of the patterns and is
    // left alone.
    QString path = request.path;
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    // The program refreshes its token through a bare client that signs
    // nothing, and the voice scribe's client sends its analysis and its commit
    // with the bearer header alone.
    if (writes && path != u"api/token/refresh/" && !signatureHolds(request) && !unsignedVoiceWrite(request, path))
        return failure(403, QStringLiteral("Invalid request signature"));
    return route(request, path);
}

// Tells whether a write may go without a signature: it must be a POST to a voice assistant's
// analyze or commit path, with a valid access token of one of the listed roles. Anything short of
// that returns false, and answer() then refuses the write with 403.
bool DemoService::unsignedVoiceWrite(const RecordedRequest &request, const QString &path) const
{
    // Group and anchors limit the exception to these two actions. Another voice path that is to go
    // unsigned must be added here as well as to the endpoint table.
    static const QRegularExpression voicePath(QStringLiteral("^api/dental/voice-assistant/\\d+/(analyze|commit)/$"));
    const QByteArray authorization = request.header("Authorization");
    if (request.method != "POST" || !voicePath.match(path).hasMatch() || !authorization.startsWith("Bearer "))
        return false;
    // Only a valid token of a role that the program offers the scribe to:
    // those that see the clinical chart.
    static const QStringList scribeRoles{QStringLiteral("DENTIST"), QStringLiteral("SURGEON"), QStringLiteral("DOCTOR"),
                                         QStringLiteral("HOSPITAL_ADMIN")};
    // 7 is the length of "Bearer ", tested above. The role is trimmed and upper-cased before the
    // lookup, so the list must hold upper-case names.
    const auto username = tokenUser(QStringLiteral("access"), authorization.mid(7));
    return username
        && scribeRoles.contains(m_users.value(*username).profile.value("role").toString().trimmed().toUpper());
}

// Handles a request whose signature has been dealt with. The order counts: the body is parsed
// first because sign-in needs it, then come the paths that work without a token, then the token
// check, then the lookup of repeated writes, and last the handlers.
ScriptedReply DemoService::route(const RecordedRequest &request, const QString &path)
{
    // Remains an empty object for an absent body and for a form. Handlers of forms read the
    // request themselves with formFields(); the others find missing keys, which read as empty
    // text, 0 or false.
    QJsonObject body;
    if (!request.body.isEmpty() && !isMultipart(request)) {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        // A JSON array, a bare value and malformed text all end here with 400, so handlers may
        // rely on an object.
        if (!document.isObject())
            return failure(400, QStringLiteral("The body is not a JSON object"));
        body = document.object();
    }
    // These three paths are how a caller obtains a token, so they have to come before the token
    // check. They also return before rememberWrite(), so their replies are not kept for replays.
    if (request.method == "POST" && path == u"api/token/")
        return signIn(body);
    if (request.method == "POST" && path == u"api/token/refresh/")
        return refresh(body);
    if (request.method == "POST" && path == u"api/auth/register/")
        return registerAccount(body);
    // The radiograph preview is an image the screen loads itself, without a token.
    static const QRegularExpression preview(QStringLiteral("^api/radiology/order/\\d+/preview\\.jpg$"));
    // Sent as raw JPEG bytes with their own content type, since an image element could not use the
    // JSON envelope.
    if (request.method == "GET" && preview.match(path).hasMatch())
        return {200, m_radiograph, {{"Content-Type", "image/jpeg"}}, 0};

    // Without the "Bearer " prefix the header is not looked at further, and a missing header, an
    // expired token and a refresh token all lead to the same 401. The client can then try a
    // refresh.
    const QByteArray authorization = request.header("Authorization");
    const auto username =
        authorization.startsWith("Bearer ") ? tokenUser(QStringLiteral("access"), authorization.mid(7)) : std::nullopt;
    if (!username)
        return failure(401, QStringLiteral("Authentication credentials were not provided or have expired"));
    // A write replayed from the program's offline queue carries the id it
    // was first sent under: it is applied once and answered as the first time.
    if (const auto repeated = repeatedWrite(request, *username))
        return *repeated;
    // The user is passed by reference, which is how updateProfile() changes the stored account.
    // The subscript would create an account for an unknown name, but tokenUser() has already
    // confirmed this one.
    const ScriptedReply reply = authenticated(request, path, body, m_users[*username]);
    // Refusals are handed over as well as successes, and the username goes with them, so
    // repeatedWrite() can look a write up for the same user.
    if (request.method != "GET")
        rememberWrite(request, *username, reply);
    return reply;
}

// Chooses the handler for a signed-in user. It first reduces the path to a pattern with "#" for
// the number, then applies the limits for patients and labs, then tries the paths that do not fit
// the "#" form, and finally searches the endpoint table.
ScriptedReply DemoService::authenticated(const RecordedRequest &request, const QString &path, const QJsonObject &body,
                                         User &user)
{
    // A patient or a lab is refused what is not its own before any endpoint
    // answers, the few matched by their own patterns below included.
    static const QRegularExpression withId(QStringLiteral("^(.*/)(\\d+)(/.*)$"));
    // The first group is greedy, so the last all-digit segment is the one replaced.
    // "api/appointments/17/status/" becomes "api/appointments/#/status/" with the id 17. In a path
    // with two numbers the first would stay as it is, and no table entry could match, which is why
    // such paths have expressions of their own below.
    const auto match = withId.match(path);
    const QString pattern = match.hasMatch() ? match.captured(1) + u'#' + match.captured(3) : path;
    // 0 when the path has no number, and also when the number is too large for an int. Handlers
    // then search for 0 like for any other id.
    const int id = match.hasMatch() ? match.captured(2).toInt() : 0;
    // Bundles what a handler may need, so that all entries in the table share one signature.
    const Call call{request, body, user, id};
    if (outsiderOf(user.profile) != 0 && !outsiderMay(request, path, body, user))
        return failure(403, QStringLiteral("You do not have permission to perform this action."));
    // A plan is signed under its text reference, not a number.
    static const QRegularExpression signing(QStringLiteral("^api/dental/treatment-plans/([^/]+)/sign/$"));
    // Answers for every method on this path, including a 405 of its own. The expressions below
    // test the method too and let other methods fall through to the table.
    if (const auto sign = signing.match(path); sign.hasMatch())
        return request.method == "POST" ? signPlan(sign.captured(1), request)
                                        : failure(405, QStringLiteral("Method not allowed"));
    // The two paths that carry more than one value of their own.
    static const QRegularExpression toothHistoryPath(
        QStringLiteral("^api/dental/patient/(\\d+)/tooth/(\\d+)/history/$"));
    // The category is the second group and is limited to small letters and underscores.
    // documentProcedure() then checks it against its list, so an unknown word gives 404.
    static const QRegularExpression workflowPath(QStringLiteral("^api/dental/workspace/(\\d+)/workflow/([a-z_]+)/$"));
    if (const auto history = toothHistoryPath.match(path); history.hasMatch() && request.method == "GET")
        return success(m_toothHistories.value(history.captured(1) + u'/' + history.captured(2)).toObject());
    // The body has been parsed already; the number is the clinical record's, under which the chart
    // is kept.
    if (const auto workflow = workflowPath.match(path); workflow.hasMatch() && request.method == "POST")
        return documentProcedure(workflow.captured(1).toInt(), workflow.captured(2), body);
    // The date is the second value of this path. The expression lets any mix of digits and hyphens
    // through, so judging whether it is a real date is left to the handler.
    static const QRegularExpression slotsPath(QStringLiteral("^api/appointments/slots/(\\d+)/([0-9-]+)/$"));
    if (const auto dayAsked = slotsPath.match(path); dayAsked.hasMatch() && request.method == "GET")
        return availableSlots(dayAsked.captured(1).toInt(), dayAsked.captured(2));
    // The insurance check names the patient as its queue row does: the
    // patient code ("P-108") or the number.
    static const QRegularExpression insurancePath(QStringLiteral("^api/reception/insurance/verify/([^/]+)/$"));
    // The captured text is still percent-encoded, as in P%2D108 for P-108, and has to be decoded
    // before it can be compared with a patient code.
    if (const auto insured = insurancePath.match(path); insured.hasMatch() && request.method == "GET")
        return verifyInsurance(QUrl::fromPercentEncoding(insured.captured(1).toUtf8()));

    // Each endpoint: method, path (a number in it written "#") and answer.
    using Answer = ScriptedReply (*)(DemoService &, const Call &);
    // Built once and searched in order. The lambdas capture nothing, so they convert to plain
    // function pointers, and the service and the call are handed in at each use. Since they are
    // written inside a member function they may reach private members. An entry needs the exact
    // path, with its trailing slash and at most one "#".
    static const struct {
        const char *method;
        const char16_t *pattern;
        Answer answer;
    } endpoints[] = {
        {"GET", u"api/profile/", [](DemoService &, const Call &c) { return success(c.user.profile); }},
        {"PATCH", u"api/profile/",
         [](DemoService &s, const Call &c) { return s.updateProfile(c.request, c.body, c.user); }},
        {"GET", u"api/doctor/appointments/today/", [](DemoService &s, const Call &c) { return s.doctorDay(c.user); }},
        {"GET", u"api/queue/live/", [](DemoService &s, const Call &c) { return s.liveQueue(c.request); }},
        {"GET", u"api/reception/dashboard/",
         [](DemoService &s, const Call &c) { return s.receptionDashboard(c.request); }},
        {"GET", u"api/queue/tasks/", [](DemoService &s, const Call &) { return success(s.m_tasks); }},
        {"POST", u"api/queue/tasks/#/resolve/", [](DemoService &s, const Call &c) { return s.resolveTask(c.id); }},
        {"GET", u"api/catalog/doctors/", [](DemoService &s, const Call &) { return success(s.m_doctors); }},
        {"GET", u"api/patients/search/",
         [](DemoService &s, const Call &c) { return s.patientSearch(c.request, c.user); }},
        {"GET", u"api/hospital/cashier/shifts/",
         [](DemoService &s, const Call &) {
             // Only an open shift is the current one.
             const bool open = s.m_shift.toObject().value("status").toString() == u"open";
             // JSON null tells the screen that no shift is open; the closed shift stays in m_shift
             // all the same.
             return success(open ? s.m_shift : QJsonValue::Null);
         }},
        {"POST", u"api/hospital/cashier/shifts/",
         [](DemoService &s, const Call &c) { return s.openShift(c.body, c.user); }},
        {"POST", u"api/hospital/cashier/shifts/#/close/",
         [](DemoService &s, const Call &c) { return s.closeShift(c.id, c.body); }},
        {"POST", u"api/reception/pos/adhoc-charge/",
         [](DemoService &s, const Call &c) { return s.adHocCharge(c.body); }},
        {"POST", u"api/finance/quick-advance-deposit/",
         [](DemoService &s, const Call &c) { return s.advanceDeposit(c.body); }},
        {"POST", u"api/patients/", [](DemoService &s, const Call &c) { return s.createPatient(c.body); }},
        {"POST", u"api/patients/#/quick-update/",
         [](DemoService &s, const Call &c) { return s.quickUpdatePatient(c.id, c.body); }},
        {"POST", u"api/appointments/#/vitals/",
         [](DemoService &s, const Call &c) { return s.recordVitals(c.id, c.body); }},
        {"POST", u"api/appointments/#/follow-up/",
         [](DemoService &s, const Call &c) { return s.followUp(c.id, c.body); }},
        {"POST", u"api/appointments/#/submit-payment/",
         [](DemoService &s, const Call &c) { return s.submitPayment(c.id, c.request); }},
        {"GET", u"api/public/doctors/#/schedules/",
         [](DemoService &s, const Call &c) { return s.doctorProfile(c.id); }},
        {"GET", u"api/doctor/workspace/#/", [](DemoService &s, const Call &c) { return s.workspace(c.id); }},
        {"POST", u"api/doctor/workspace/#/",
         [](DemoService &s, const Call &c) { return s.saveWorkspaceNotes(c.id, c.body); }},
        {"POST", u"api/doctor/workspace/#/add-prescription-ajax/",
         [](DemoService &s, const Call &c) { return s.addPrescription(c.id, c.body); }},
        {"POST", u"api/doctor/workspace/#/quick-sick-leave/",
         [](DemoService &s, const Call &c) { return s.sickLeave(c.id, c.body); }},
        {"POST", u"api/doctor/macros/", [](DemoService &s, const Call &c) { return s.saveMacro(c.body); }},
        {"GET", u"api/dental/implant/#/rfa-warranty/",
         [](DemoService &s, const Call &c) { return s.implantReadings(c.id); }},
        {"POST", u"api/dental/implant/#/rfa-warranty/",
         [](DemoService &s, const Call &c) { return s.recordImplantReading(c.id, c.body); }},
        {"POST", u"dental/ajax/procedures/quick-create/",
         [](DemoService &s, const Call &c) { return s.createProcedure(c.body); }},
        {"PUT", u"api/dental/catalog/procedures/#/",
         [](DemoService &s, const Call &c) { return s.updateProcedure(c.id, c.body); }},
        {"GET", u"api/catalog/essential-formulary/",
         [](DemoService &s, const Call &) { return success(s.m_formulary); }},
        {"GET", u"api/dental/catalog/procedures/",
         [](DemoService &s, const Call &) { return success(s.m_procedures); }},
        {"POST", u"dental/ajax/procedures/seed-bundle/",
         [](DemoService &, const Call &) {
             // A fixed answer: the price list and the stock are left as they are. The reply's
             // counts and the ones in its message have to be changed together.
             return success(QJsonObject{{"procedures", 48}, {"supplies", 120}}, 200,
                            QStringLiteral("تم استيراد 48 إجراءً و120 صنفاً من المستلزمات"));
         }},
        {"GET", u"api/dental/workspace/#/odontogram/",
         [](DemoService &s, const Call &c) { return success(s.m_odontograms.value(c.id)); }},
        {"POST", u"api/dental/workspace/#/odontogram/",
         [](DemoService &s, const Call &c) { return s.saveSurface(c.id, c.body); }},
        {"POST", u"api/dental/workspace/#/tooth-prognosis/",
         [](DemoService &, const Call &c) {
             // Returns what was sent and keeps nothing, so the prognosis does not show in a later
             // read of the chart.
             return success(
                 QJsonObject{{"tooth_fdi", c.body.value("tooth_fdi")}, {"prognosis", c.body.value("prognosis")}});
         }},
        {"POST", u"api/dental/whatsapp/dispatch-care-card/",
         [](DemoService &, const Call &c) {
             // No message leaves the service. The phone number is repeated in the data and in the
             // text shown to the user.
             return success(QJsonObject{{"phone", c.body.value("phone")}}, 200,
                            QStringLiteral("تم إرسال بطاقة العناية إلى ") + c.body.value("phone").toString());
         }},
        {"GET", u"api/dental/patient/#/treatment-plans/",
         [](DemoService &s, const Call &c) { return success(s.m_plans.value(c.id)); }},
        {"POST", u"api/dental/patient/#/treatment-plans/",
         [](DemoService &s, const Call &c) { return s.createPlan(c.id, c.body, c.user); }},
        {"POST", u"api/dental/treatment-plans/phases/#/toggle/",
         [](DemoService &s, const Call &c) { return s.togglePhase(c.id, c.body); }},
        {"GET", u"api/dental/patient/#/aligner-tracker/",
         [](DemoService &s, const Call &c) { return success(s.m_alignerPlans.value(c.id)); }},
        {"POST", u"api/dental/patient/#/aligner-tracker/",
         [](DemoService &s, const Call &c) { return s.saveAlignerPlan(c.id, c.body); }},
        {"POST", u"api/dental/voice-assistant/#/analyze/",
         [](DemoService &s, const Call &) { return success(s.m_voiceAnalysis); }},
        {"POST", u"api/dental/voice-assistant/#/commit/",
         [](DemoService &, const Call &) { return success(QJsonObject{}, 201); }},
        {"GET", u"api/dental/radiology/#/ai-analysis/",
         [](DemoService &s, const Call &) { return success(s.m_radiology.value("analysis")); }},
        {"POST", u"api/dental/radiology/#/ai-analysis/",
         [](DemoService &s, const Call &) { return success(s.m_radiology.value("analysis")); }},
        {"GET", u"api/dental/radiology/#/ai-stream/", [](DemoService &s, const Call &) { return s.narrativeStream(); }},
        {"POST", u"api/patients/upload-external/",
         [](DemoService &, const Call &) { return success(QJsonObject{}, 201); }},
        {"POST", u"api/check-in-patient-ajax/#/",
         [](DemoService &s, const Call &c) { return s.checkIn(c.id, c.request.body.isEmpty()); }},
        {"POST", u"api/appointments/#/status/",
         [](DemoService &s, const Call &c) { return s.setStatus(c.id, c.body, !c.request.body.isEmpty()); }},
        {"POST", u"api/appointments/", [](DemoService &s, const Call &c) { return s.addAppointment(c.body, c.user); }},
        {"POST", u"dental/ajax/quick-create-dentist/",
         [](DemoService &s, const Call &c) { return s.createDentist(c.body); }},
        {"POST", u"api/doctor/receptionists/quick-create/",
         [](DemoService &s, const Call &c) { return s.createReceptionist(c.request); }},
        {"GET", u"api/patient/my-health-record/",
         [](DemoService &s, const Call &c) { return s.patientArea(c.user, QStringLiteral("my-health-record")); }},
        {"GET", u"api/patient/emergency-id/",
         [](DemoService &s, const Call &c) { return s.patientArea(c.user, QStringLiteral("emergency-id")); }},
        {"GET", u"api/patient/family/",
         [](DemoService &s, const Call &c) { return s.patientArea(c.user, QStringLiteral("family")); }},
        {"POST", u"api/patient/family/",
         [](DemoService &s, const Call &c) {
             // The number given to the dependant is the one addToPatientArea() will assign to the
             // entry: this object is built before the call, and the call's first use of the
             // counter increments it. With the counter at 900 both become 901. Drawing another id
             // in between would part the two.
             return s.addToPatientArea(
                 c.user, QStringLiteral("family"),
                 {{"relation_type", c.body.value("relation_type")},
                  {"dependent_patient",
                   QJsonObject{{"full_name", c.body.value("full_name")}, {"patient_id", s.m_nextId + 1}}}});
         }},
        {"GET", u"api/patient/family/#/dossier/",
         [](DemoService &s, const Call &c) { return s.dependentDossier(c.user, c.id); }},
        {"GET", u"api/patient/vitals/",
         [](DemoService &s, const Call &c) { return s.patientArea(c.user, QStringLiteral("vitals")); }},
        {"POST", u"api/patient/vitals/",
         [](DemoService &s, const Call &c) { return s.addToPatientArea(c.user, QStringLiteral("vitals"), c.body); }},
        {"GET", u"api/patient/adherence/",
         [](DemoService &s, const Call &c) { return s.patientArea(c.user, QStringLiteral("adherence")); }},
        {"POST", u"api/patient/adherence/",
         [](DemoService &s, const Call &c) { return s.addToPatientArea(c.user, QStringLiteral("adherence"), c.body); }},
        {"GET", u"api/patient/vaccinations/",
         [](DemoService &s, const Call &c) { return s.patientArea(c.user, QStringLiteral("vaccinations")); }},
        {"GET", u"api/dental/commissions/ledger/",
         [](DemoService &s, const Call &) {
             QJsonArray ledger;
             for (const QJsonObject &split : s.m_commissions)
                 ledger.append(split);
             return success(ledger);
         }},
        {"GET", u"api/dental/commissions/summary/", [](DemoService &s, const Call &) { return s.commissionSummary(); }},
        {"POST", u"dental_financial/commissions/ajax/void-split/#/",
         [](DemoService &s, const Call &c) { return s.voidCommission(c.id); }},
        {"POST", u"dental_financial/commissions/ajax/settle-payout/#/",
         [](DemoService &s, const Call &c) { return s.settleCommissions({c.id}); }},
        {"POST", u"dental_financial/commissions/ajax/batch-settle/",
         [](DemoService &s, const Call &c) {
             // The ids must be JSON numbers. Text reads as 0, and settleCommissions() then refuses
             // the whole batch unless a split has that id.
             QList<int> ids;
             for (const QJsonValue &id : c.body.value("split_ids").toArray())
                 ids.append(id.toInt());
             return s.settleCommissions(ids);
         }},
        {"POST", u"dental_financial/commissions/ajax/save-split/",
         [](DemoService &s, const Call &c) { return s.saveCommissionSplit(c.body); }},
        {"POST", u"dental_financial/commissions/ajax/save-plan/",
         [](DemoService &, const Call &c) {
             // Returns the doctor and the percentage without storing them, so the splits saved
             // afterwards are not affected.
             return success(QJsonObject{{"doctor_id", c.body.value("doctor_id")},
                                        {"default_doctor_percent", c.body.value("default_doctor_percent")}});
         }},
        {"POST", u"dental_financial/commissions/ajax/preview-split/",
         [](DemoService &s, const Call &c) { return s.previewCommissionSplit(c.body); }},
        {"GET", u"api/dental/lab/partners/",
         [](DemoService &s, const Call &c) {
             // A lab sees its own entry: the others' price lists are the centre's.
             const std::optional<int> lab = labPartnerOf(c.user.profile);
             // For staff there is no lab value, so every partner passes. The test for that comes
             // first in the condition, which makes it valid to read the value after it.
             QJsonArray partners;
             for (const QJsonValue &partner : std::as_const(s.m_labPartners))
                 if (!lab || intOf(partner.toObject().value("partner")) == *lab)
                     partners.append(partner);
             return success(partners);
         }},
        {"GET", u"api/dental/patient/#/lab-orders/",
         [](DemoService &s, const Call &c) {
             // A lab sees the orders made with it.
             const std::optional<int> lab = labPartnerOf(c.user.profile);
             // The same rule as for the partners, applied to the orders of the patient in the
             // path. A patient without orders gives an empty list and not an error.
             QJsonArray orders;
             for (const QJsonObject &order : s.m_labOrders.value(c.id))
                 if (!lab || intOf(order.value("lab_partner_id")) == *lab)
                     orders.append(order);
             return success(orders);
         }},
        {"POST", u"api/dental/lab/work-orders/dispatch/#/",
         [](DemoService &s, const Call &c) { return s.dispatchLabOrder(c.id, c.request); }},
        {"POST", u"api/dental/lab-orders/#/qa-audit/",
         [](DemoService &s, const Call &c) { return s.auditLabOrder(c.id, c.body); }},
        {"PATCH", u"api/dental/lab-orders/#/status/",
         [](DemoService &s, const Call &c) { return s.setLabOrderStatus(c.id, c.body); }},
        {"GET", u"api/dental/wms/stores/",
         [](DemoService &s, const Call &) {
             // The stores are held as a list of objects, so they are copied into a JSON array for
             // the reply.
             QJsonArray stores;
             for (const QJsonObject &store : s.m_stores)
                 stores.append(store);
             return success(stores);
         }},
        {"GET", u"api/dental/wms/stores/#/inventory/",
         [](DemoService &s, const Call &c) {
             // value() returns an empty list for a store it does not know and adds no entry for
             // it. A subscript here would create the store's entry, and later writes would take
             // the store for a real one.
             QJsonArray items;
             for (const QJsonObject &item : s.m_stock.value(c.id))
                 items.append(item);
             return success(items);
         }},
        {"POST", u"dental_financial/stores/ajax/adjust-stock/",
         [](DemoService &s, const Call &c) {
             return s.adjustStock(c.body.value("inventory_item_id").toInt(), c.body.value("adjustment_type").toString(),
                                  c.body.value("quantity").toDouble());
         }},
        {"POST", u"api/dental/wms/requisition/",
         [](DemoService &s, const Call &c) { return s.issueRequisition(c.body); }},
        {"POST", u"dental_financial/stores/ajax/create-store/",
         [](DemoService &s, const Call &c) { return s.createStore(c.body); }},
        {"POST", u"dental_financial/stores/ajax/add-stock-item/",
         [](DemoService &s, const Call &c) { return s.addStockItem(c.body); }},
        {"POST", u"dental_financial/stores/ajax/seed-turnkey-supplies/",
         [](DemoService &s, const Call &) { return s.seedSupplies(); }},
        {"POST", u"api/hospital/emergency/code-blue/",
         [](DemoService &, const Call &c) {
             // Only returns the location and a message; no state records the call.
             return success(QJsonObject{{"location", c.body.value("location")}}, 200,
                            QStringLiteral("تم إطلاق نداء الطوارئ إلى جميع الطواقم"));
         }},
    };
    // Separates two refusals: a path that exists under another method gives 405, a path that no
    // entry has gives 404.
    bool known = false;
    for (const auto &endpoint : endpoints) {
        // Several entries may share a pattern, one for each method, so the search goes on after a
        // match whose method differs.
        if (pattern != QStringView(endpoint.pattern))
            continue;
        known = true;
        if (request.method == endpoint.method)
            return endpoint.answer(*this, call);
    }
    return known ? failure(405, QStringLiteral("Method not allowed")) : failure(404, QStringLiteral("Not found"));
}

// Reads one section of the signed-in user's own area. The user's id has to be text in the profile,
// because it is the key into m_patientArea and a JSON number would read as empty text here. A user
// with no area gets empty sections.
ScriptedReply DemoService::patientArea(const User &user, const QString &key) const
{
    const QJsonValue value = m_patientArea.value(user.profile.value("id").toString()).toObject().value(key);
    if (key == u"my-health-record") {
        // The health record joins two sources: appointments held by the service, put first, and
        // the past ones from the fixture after them. The joined list goes into a copy, so the
        // stored record does not grow with each read.
        QJsonObject record = value.toObject();
        QJsonArray appointments = ownAppointments(user);
        for (const QJsonValue &past : record.value("appointments").toArray())
            appointments.append(past);
        record.insert("appointments", appointments);
        return success(record);
    }
    // The screens expect one object for the emergency card and a list for the other sections, so
    // an absent section is answered with the empty form of the right type.
    if (value.isUndefined())
        return key == u"emergency-id" ? success(QJsonObject()) : success(QJsonArray());
    return success(value);
}

// Looks the dependant up inside the caller's own area, so an id from another user's family finds
// nothing there and gives an empty object.
ScriptedReply DemoService::dependentDossier(const User &user, int dependentId) const
{
    const QJsonObject dossiers =
        m_patientArea.value(user.profile.value("id").toString()).toObject().value("family-dossiers").toObject();
    // A dependant added during the run has an empty file.
    return success(dossiers.value(QString::number(dependentId)).toObject());
}

// Appends an entry to one section of the user's area and returns it with 201. The id and the time
// are set by the service and replace whatever the client sent under those names.
ScriptedReply DemoService::addToPatientArea(const User &user, const QString &key, QJsonObject entry)
{
    const QString userId = user.profile.value("id").toString();
    // Written in UTC, unlike the dates of appointments, which are local days. The key decides
    // which field receives the time: recorded_at for vitals, scheduled_time for adherence and none
    // for the family.
    const QString now = QDateTime::fromMSecsSinceEpoch(m_now(), Qt::UTC).toString(Qt::ISODate);
    entry.insert("id", ++m_nextId);
    if (key == u"vitals")
        entry.insert("recorded_at", now);
    if (key == u"adherence")
        entry.insert("scheduled_time", now);
    // JSON containers are values, so area and list are copies. Each level has to be put back into
    // the one above it, the list into the area and the area into m_patientArea, or the new entry
    // would be lost on return.
    QJsonObject area = m_patientArea.value(userId).toObject();
    QJsonArray list = area.value(key).toArray();
    list.append(entry);
    area.insert(key, list);
    m_patientArea.insert(userId, area);
    return success(entry, 201);
}

// The narrative as one event-stream reply: a data line per token, then [DONE].
ScriptedReply DemoService::narrativeStream() const
{
    // Each event is "data: ", one compact JSON object and an empty line, which is what ends an
    // event in this format. Compact output is needed because a line break inside the JSON would
    // split the data line. All events go out in one body.
    QByteArray events;
    for (const QJsonValue &token : m_radiology.value("narrative").toArray())
        events += "data: " + QJsonDocument(QJsonObject{{"token", token}}).toJson(QJsonDocument::Compact) + "\n\n";
    events += "data: [DONE]\n\n";
    return {200, events, {{"Content-Type", "text/event-stream"}}, 0};
}

// Accepts a username or a phone number and answers with an access token, a refresh token and the
// profile. An unknown login and a wrong password give the same 401, so the reply does not tell
// which of the two was wrong.
ScriptedReply DemoService::signIn(const QJsonObject &body)
{
    User *user = findUser(body.value("username").toString());
    if (!user || body.value("password").toString() != user->password)
        return failure(401, QStringLiteral("بيانات الدخول غير صحيحة"));
    // The tokens carry the username from the profile and not the login as typed, which may have
    // been a phone number or in another letter case. tokenUser() needs the exact key of m_users.
    const QString username = user->profile.value("username").toString();
    return success(QJsonObject{{"access", issueToken(QStringLiteral("access"), username)},
                               {"refresh", issueToken(QStringLiteral("refresh"), username)},
                               {"user_profile", user->profile}});
}

// Exchanges a refresh token for a new access token. The bodies are plain, without the status and
// data envelope. No new refresh token is issued, so the user has to sign in again once the first
// one has run out.
ScriptedReply DemoService::refresh(const QJsonObject &body) const
{
    const auto username = tokenUser(QStringLiteral("refresh"), body.value("refresh").toString().toUtf8());
    if (!username)
        return replyWith(401, {{"detail", "Token is invalid or expired"}, {"code", "token_not_valid"}});
    return replyWith(200, {{"access", issueToken(QStringLiteral("access"), *username)}});
}

// Stores a new account and returns its completed profile. An existing account with the same
// username would be replaced, so callers check findUser() and the limit first. The id is stored as
// text, the form patientArea() reads; comparisons with numeric ids go through intOf().
QJsonObject DemoService::newUser(const QString &username, const QString &password, QJsonObject profile)
{
    profile.insert("id", QString::number(++m_nextId));
    profile.insert("username", username);
    m_users.insert(username, {password, profile});
    return profile;
}

// Opens an account whose username is the phone number and signs it in at once by returning both
// tokens. The checks run from the cheapest refusal to the limit, and nothing is stored until all
// have passed.
ScriptedReply DemoService::registerAccount(const QJsonObject &body)
{
    const QString phone = body.value("phone").toString().trimmed();
    const QString password = body.value("password").toString();
    if (phone.isEmpty() || password.isEmpty())
        return failure(400, QStringLiteral("رقم الهاتف وكلمة المرور مطلوبان"));
    // findUser() compares with usernames as well as phone numbers, so a number already used as
    // either is refused.
    if (findUser(phone))
        return failure(400, QStringLiteral("رقم الهاتف مسجل مسبقاً"));
    if (m_users.size() >= maxUsers)
        return failure(507, fullRefusal);
    const QJsonObject profile = newUser(phone, password,
                                        {{"full_name", body.value("first_name")},
                                         {"phone_number", phone},
                                         {"email", body.value("email")},
                                         {"role", body.value("role").toString().toUpper()},
                                         {"clinic_name", body.value("organization_name")},
                                         {"specialization", body.value("specialization")}});
    return success(QJsonObject{{"access", issueToken(QStringLiteral("access"), phone)},
                               {"refresh", issueToken(QStringLiteral("refresh"), phone)},
                               {"user_profile", profile}},
                   201);
}

// Serves two screens on one path: a JSON body changes the password, a form changes the profile's
// fields. user refers to the stored account, so assignments here take effect for the next request.
ScriptedReply DemoService::updateProfile(const RecordedRequest &request, const QJsonObject &body, User &user)
{
    if (!isMultipart(request)) {
        // The password is the one thing a JSON body can change here. A body without new_password
        // is refused, so a client that sends profile fields as JSON does not get a success for
        // nothing.
        if (!body.contains("new_password"))
            return failure(400, QStringLiteral("لا يوجد ما يُحدَّث"));
        if (body.value("old_password").toString() != user.password)
            return failure(400, QStringLiteral("كلمة المرور الحالية غير صحيحة"));
        user.password = body.value("new_password").toString();
        return success(user.profile, 200, QStringLiteral("تم تغيير كلمة المرور"));
    }
    const QHash<QString, QString> fields = formFields(request);
    // Maps form fields to profile keys, which differ in one case: first_name fills full_name.
    // Fields outside this list are ignored, so a form cannot change the role or the id.
    const std::pair<const char *, const char *> keys[] = {
        {"first_name", "full_name"},          {"email", "email"},
        {"phone_number", "phone_number"},     {"bio", "bio"},
        {"specialization", "specialization"}, {"clinic_name", "clinic_name"}};
    // A field that is absent leaves the profile's value alone, while one that is present but empty
    // clears it.
    for (const auto &[field, key] : keys)
        if (fields.contains(QLatin1String(field)))
            user.profile.insert(QLatin1String(key), fields.value(QLatin1String(field)));
    return success(user.profile);
}

// Prepares a stored appointment for a reply by adding what the screens read: a second name for the
// id and the time, the status label, the patient's record and the doctor's name. It works on a
// copy, so stored appointments keep only their references, and a change to a patient or doctor
// shows in the next reply.
QJsonObject DemoService::appointmentOut(const QJsonObject &appointment) const
{
    QJsonObject out = appointment;
    out.insert("appointment_id", appointment.value("id"));
    // An appointment without a date, as a fixture may have, belongs to the current day, whichever
    // day the service runs.
    if (!out.contains("date"))
        out.insert("date", QDateTime::fromMSecsSinceEpoch(m_now()).date().toString(Qt::ISODate));
    out.insert("time", appointment.value("time_slot"));
    static const QHash<QString, QString> statusTexts{{QStringLiteral("scheduled"), QStringLiteral("مجدول")},
                                                     {QStringLiteral("waiting"), QStringLiteral("في الانتظار")},
                                                     {QStringLiteral("with_doctor"), QStringLiteral("عند الطبيب")},
                                                     {QStringLiteral("completed"), QStringLiteral("مكتمل")}};
    out.insert("status_display", statusTexts.value(appointment.value("status").toString(), QStringLiteral("مجدول")));
    // An appointment with a patient object of its own keeps it, since that person may not be in
    // m_patients. Otherwise patient_id is looked up, and a number that matches nobody leaves the
    // patient out.
    if (!appointment.contains("patient")) {
        const int patientId = intOf(appointment.value("patient_id"));
        for (const QJsonValue &patient : m_patients)
            if (intOf(patient.toObject().value("id")) == patientId)
                out.insert("patient", patient);
    }
    // A doctor that is not on the list gives no doctor_name at all rather than an empty one.
    const int doctorId = intOf(appointment.value("doctor_id"));
    for (const QJsonValue &doctor : m_doctors)
        if (intOf(doctor.toObject().value("id")) == doctorId)
            out.insert("doctor_name", doctor.toObject().value("full_name"));
    // Read from out and not from the stored appointment, because the patient may have been filled
    // in just above.
    out.insert("patient_name", out.value("patient").toObject().value("full_name"));
    return out;
}

// Collects today's appointments in queue order, ready for a reply. Without a doctor number it
// takes those of every doctor. The live queue, the reception dashboard and the doctor's day are
// all built from this list.
QJsonArray DemoService::appointmentsFor(std::optional<int> doctorId) const
{
    // The day's queue: bookings for later days wait for their day.
    const QString today = QDateTime::fromMSecsSinceEpoch(m_now()).date().toString(Qt::ISODate);
    // Picks the stored objects first and converts them after sorting. An appointment without a
    // date counts as today's, in agreement with the date appointmentOut() gives it.
    QList<QJsonObject> chosen;
    for (const QJsonObject &appointment : m_appointments)
        if ((!doctorId || intOf(appointment.value("doctor_id")) == *doctorId)
            && appointment.value("date").toString(today) == today)
            chosen.append(appointment);
    // The sort is stable, so appointments with equal queue numbers, or with none, which reads as
    // 0, keep the order in which they were added.
    std::stable_sort(chosen.begin(), chosen.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("queue_number").toInt() < b.value("queue_number").toInt();
    });
    QJsonArray out;
    for (const QJsonObject &appointment : chosen)
        out.append(appointmentOut(appointment));
    return out;
}

// Returns a pointer into m_appointments so that the caller can change the stored object, or
// nullptr for an unknown id. It must not be kept across an append to the list, which may move the
// objects.
QJsonObject *DemoService::findAppointment(int id)
{
    for (QJsonObject &appointment : m_appointments)
        if (intOf(appointment.value("id")) == id)
            return &appointment;
    return nullptr;
}

// The day as a doctor's screen shows it: the patients present, the completed visits and the
// totals. A clinician gets only their own appointments; other roles get those of all doctors.
ScriptedReply DemoService::doctorDay(const User &user) const
{
    const bool clinician = clinicianRoles.contains(user.profile.value("role").toString().toUpper());
    const QJsonArray day =
        appointmentsFor(clinician ? std::optional<int>(intOf(user.profile.value("id"))) : std::nullopt);
    // The doctor's queue holds the patients who arrived: a booking joins it
    // when the front desk checks the patient in.
    QJsonArray open, completed;
    // Adds up the fees of completed visits, whether or not they are marked as paid. The
    // dashboard's figure follows another rule, so the two need not agree.
    double revenue = 0;
    for (const QJsonValue &appointment : day) {
        const QString status = appointment.toObject().value("status").toString();
        if (status == u"completed") {
            completed.append(appointment);
            revenue += appointment.toObject().value("fee").toDouble();
        } else if (status != u"scheduled") {
            open.append(appointment);
        }
    }
    // The total also counts bookings that have not arrived, so it can exceed completed plus
    // pending. With two completed visits at 5000 and 7000, one waiting and two scheduled, the
    // total is 5, completed 2, pending 1 and the revenue 12000.
    const QJsonObject kpis{{"total_for_day", day.size()},
                           {"completed_count", completed.size()},
                           {"pending_count", open.size()},
                           {"total_revenue", revenue}};
    return success(QJsonObject{{"kpis", kpis}, {"appointments", open}, {"day_completed_appts", completed}});
}

// Splits today's queue into who is with the doctor and who is still to come. Here scheduled
// bookings count as waiting, unlike in doctorDay(). Completed visits appear in neither list but
// are part of the total.
ScriptedReply DemoService::liveQueue(const RecordedRequest &request) const
{
    const QJsonArray day = appointmentsFor(queryInt(request, QStringLiteral("doctor_id")));
    QJsonArray current, waiting;
    for (const QJsonValue &appointment : day) {
        const QString status = appointment.toObject().value("status").toString();
        if (status == u"with_doctor")
            current.append(appointment);
        else if (status == u"waiting" || status == u"scheduled")
            waiting.append(appointment);
    }
    return success(QJsonObject{{"current", current}, {"waiting", waiting}, {"total", day.size()}});
}

// Counts today's appointments by status and adds up the fees already paid, whatever the status: a
// paid visit that is still waiting counts towards collected_today.
ScriptedReply DemoService::receptionDashboard(const RecordedRequest &request) const
{
    QHash<QString, int> counts;
    double revenue = 0;
    for (const QJsonValue &appointment : appointmentsFor(queryInt(request, QStringLiteral("doctor_id")))) {
        const QJsonObject object = appointment.toObject();
        // The subscript starts a status at 0 when it is first met, and value() below gives 0 for
        // one that did not occur, so every count is present in the reply.
        ++counts[object.value("status").toString()];
        if (object.value("is_paid").toBool())
            revenue += object.value("fee").toDouble();
    }
    return success(QJsonObject{{"scheduled_count", counts.value("scheduled")},
                               {"waiting_count", counts.value("waiting")},
                               {"in_chair_count", counts.value("with_doctor")},
                               {"completed_count", counts.value("completed")},
                               {"collected_today", revenue}});
}

// Finds patients by part of the name, in any letter case, or part of the phone number. An empty
// search text matches everyone the caller may see.
ScriptedReply DemoService::patientSearch(const RecordedRequest &request, const User &user) const
{
    const QString wanted = request.queryValue(QStringLiteral("q")).trimmed();
    // A patient finds itself only.
    const bool onlyOwn = outsiderOf(user.profile) == patientRole;
    QJsonArray found;
    for (const QJsonValue &patient : m_patients) {
        const QJsonObject object = patient.toObject();
        // Both ids go through intOf(), because the account's id is text and the patient record's
        // may be a number; compared directly they would differ in type.
        if (onlyOwn && intOf(object.value("id")) != intOf(user.profile.value("id")))
            continue;
        if (wanted.isEmpty() || object.value("full_name").toString().contains(wanted, Qt::CaseInsensitive)
            || object.value("phone").toString().contains(wanted))
            found.append(object);
    }
    return success(QJsonObject{{"results", found}, {"count", found.size()}});
}

// Moves a booked patient into the waiting queue. The endpoint passes paid as true when the request
// has no body.
ScriptedReply DemoService::checkIn(int appointmentId, bool paid)
{
    QJsonObject *appointment = findAppointment(appointmentId);
    if (!appointment)
        return failure(404, QStringLiteral("الموعد غير موجود"));
    // Only a scheduled visit moves to waiting. Checking in a second time does not pull a patient
    // who is with the doctor, or already done, back into the queue.
    if (appointment->value("status").toString() == u"scheduled")
        appointment->insert("status", "waiting");
    // Sets the mark but does not clear it, so a later check-in without payment leaves a paid visit
    // paid.
    if (paid)
        appointment->insert("is_paid", true);
    return success(appointmentOut(*appointment), 200, QStringLiteral("تم تسجيل وصول المريض"));
}

// Changes an appointment's status, or marks it as VIP when the request had no body. Whether there
// was a body is passed separately, because an absent body and {} both arrive here as an empty
// object, and {} must be refused for its missing status.
ScriptedReply DemoService::setStatus(int appointmentId, const QJsonObject &body, bool hasBody)
{
    QJsonObject *appointment = findAppointment(appointmentId);
    if (!appointment)
        return failure(404, QStringLiteral("الموعد غير موجود"));
    if (!hasBody) {
        // A status post without a body is the front desk's VIP fast-track.
        appointment->insert("is_vip", true);
        // The fast-track also checks in a patient who is still only scheduled; in any other state
        // the patient stays where they are.
        if (appointment->value("status").toString() == u"scheduled")
            appointment->insert("status", "waiting");
    } else {
        const QString status = body.value("status").toString();
        // Any of the four states may follow any other, backwards too. Only words outside the list
        // are refused, and the appointment is then left unchanged.
        if (!queueStatuses.contains(status))
            return failure(400, QStringLiteral("حالة غير معروفة"));
        appointment->insert("status", status);
    }
    return success(appointmentOut(*appointment), 200, QStringLiteral("تم تحديث حالة الموعد"));
}

// Makes an appointment for three kinds of caller: the front desk or a patient booking a time, a
// doctor adding a walk-in, and the point of sale recording a paid visit. Which one it is follows
// from the fields present. All checks come before the append, so a refused booking leaves nothing
// behind.
ScriptedReply DemoService::addAppointment(const QJsonObject &body, const User &user)
{
    if (m_appointments.size() >= maxAppointments)
        return failure(507, fullRefusal);
    const QString role = user.profile.value("role").toString().toUpper();
    const bool clinician = clinicianRoles.contains(role);
    // The fallback for a booking that names no doctor and is not made by one. With an empty list
    // of doctors it becomes 0.
    const QJsonValue firstDoctor = m_doctors.isEmpty() ? QJsonValue(0) : m_doctors.first().toObject().value("id");
    // The doctor the booking names; a dentist's own walk-in is theirs.
    const int doctorId = body.contains("doctor_id") ? intOf(body.value("doctor_id"))
                                                    : intOf(clinician ? user.profile.value("id") : firstDoctor);
    // The local calendar day of the service's clock. It also stands in for the date of any stored
    // appointment that has none, so the check for a taken time treats those as today's.
    const QString today = QDateTime::fromMSecsSinceEpoch(m_now()).date().toString(Qt::ISODate);
    const QString date = body.value("date").toString(today);
    const QString time = body.value("time").toString();
    // Dates are compared as text here and in appointmentsFor(), so one fixed form is required.
    // "2026-2-3" is refused for its form and "2026-02-30" because there is no such day.
    if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return failure(400, QStringLiteral("التاريخ غير صحيح"));
    // A booked time is no longer free (a walk-in is seen between bookings).
    if (body.value("status").toString() != u"waiting" && !time.isEmpty())
        for (const QJsonObject &appointment : m_appointments)
            if (intOf(appointment.value("doctor_id")) == doctorId && appointment.value("date").toString(today) == date
                && appointment.value("time_slot").toString() == time)
                return failure(400, QStringLiteral("هذا الموعد محجوز، اختر وقتاً آخر"));
    // Queue numbers run on over all days and doctors: if the highest number held is 12, the new
    // appointment gets 13. The first one ever gets 1.
    int lastNumber = 0;
    for (const QJsonObject &appointment : m_appointments)
        lastNumber = std::max(lastNumber, appointment.value("queue_number").toInt());
    // The point of sale books a visit paid at the till: its fee is the
    // consultation and the chosen procedures.
    const bool paidAtTill = body.contains("payment_method");
    // When the booking states a consultation fee, the standard fees of the chosen procedures are
    // added to it: 5000 with procedures of 12000 and 3000 makes 20000. Ids that are not on the
    // price list add nothing.
    double fee = body.contains("consultation_fee") ? body.value("consultation_fee").toDouble() : 0;
    for (const QJsonValue &chosen : body.value("procedure_service_ids").toArray())
        for (const QJsonValue &procedure : m_procedures)
            if (intOf(procedure.toObject().value("id")) == intOf(chosen))
                fee += procedure.toObject().value("standard_fee").toDouble();
    if (!body.contains("consultation_fee"))
        for (const QJsonValue &doctor : m_doctors)
            if (intOf(doctor.toObject().value("id")) == doctorId)
                fee = doctor.toObject().value("consultation_fee").toDouble();
    // A valid status in the request is taken as it is. Without one, a visit paid at the till is
    // waiting, since the patient is there, and anything else is scheduled. An unknown status is
    // treated as absent and not refused.
    const QString status = queueStatuses.contains(body.value("status").toString()) ? body.value("status").toString()
        : paidAtTill                                                               ? QStringLiteral("waiting")
                                                                                   : QStringLiteral("scheduled");
    // Without a time the current local time is used, so a walk-in has a time slot to show. is_paid
    // depends on payment_method being present, whatever its value.
    QJsonObject appointment{
        {"id", ++m_nextId},
        {"queue_number", lastNumber + 1},
        {"doctor_id", doctorId},
        {"date", date},
        {"time_slot",
         time.isEmpty() ? QDateTime::fromMSecsSinceEpoch(m_now()).toString(QStringLiteral("HH:mm")) : time},
        {"status", status},
        {"chief_complaint", body.value("chief_complaint")},
        {"fee", fee},
        {"is_paid", paidAtTill},
        {"is_vip", false}};
    if (paidAtTill)
        appointment.insert("payment_method", body.value("payment_method"));
    if (body.value("status").toString() == u"waiting" && !body.contains("doctor_id"))
        appointment.insert("is_walk_in", true);
    // The patient: the one the booking names (by number or by code), or the
    // signed-in patient booking for themselves.
    const QJsonValue named = body.contains("patient_id") ? body.value("patient_id")
        : role == u"PATIENT"                             ? user.profile.value("id")
                                                         : QJsonValue();
    // The patient is matched by code if text was sent, or by number, which may also come as text.
    // The test for 0 keeps a code such as "P-108", which reads as 0, from matching a record whose
    // id is missing.
    std::optional<int> registered;
    for (const QJsonValue &patient : m_patients) {
        const QJsonObject object = patient.toObject();
        if ((named.isString() && object.value("patient_id").toString() == named.toString())
            || (intOf(named) != 0 && intOf(object.value("id")) == intOf(named)))
            registered = intOf(object.value("id"));
    }
    // A registered patient is stored by number, and appointmentOut() adds the record. Someone
    // without a record is stored as a patient object inside the appointment: from the account when
    // a patient books, otherwise from the name and phone in the request. appointmentPatient()
    // understands both forms.
    if (registered)
        appointment.insert("patient_id", *registered);
    else if (role == u"PATIENT")
        appointment.insert("patient",
                           QJsonObject{{"id", intOf(user.profile.value("id"))},
                                       {"full_name", user.profile.value("full_name")},
                                       {"phone", user.profile.value("phone_number")}});
    else
        appointment.insert("patient",
                           QJsonObject{{"id", named},
                                       {"full_name", body.value("patient_name")},
                                       {"phone", body.value("patient_phone")}});
    // The short form is stored and the completed one returned, so the reply has the same fields as
    // the appointment will have in the queue.
    m_appointments.append(appointment);
    return success(appointmentOut(appointment), 201, QStringLiteral("تم حجز الموعد"));
}

// Removes a finished task from the queue. Resolving it again finds nothing and gives 404, unless
// the request is recognised as a replay before it gets here.
ScriptedReply DemoService::resolveTask(int taskId)
{
    for (qsizetype i = 0; i < m_tasks.size(); ++i)
        if (intOf(m_tasks.at(i).toObject().value("id")) == taskId) {
            // Removal shifts the later entries down, so the function has to return here rather
            // than go on with the loop.
            m_tasks.removeAt(i);
            return success(QJsonObject{{"id", taskId}}, 200, QStringLiteral("تم تحصيل الفاتورة"));
        }
    return failure(404, QStringLiteral("المهمة غير موجودة"));
}

// Sets the state of one surface of one tooth in a record's chart. Each pair of tooth and surface
// has at most one entry when written through here: a second write replaces the first.
ScriptedReply DemoService::saveSurface(int recordId, const QJsonObject &body)
{
    // The number may come as text. For tooth 36 the division gives quadrant 3 and the remainder
    // gives position 6. Numbers such as 9, 40 or 91 fail one of the tests below.
    const int tooth = intOf(body.value("tooth_number_fdi"));
    const QString surface = body.value("surface").toString().toUpper();
    // FDI numbers: quadrant 1-8, then position 1-8.
    if (tooth / 10 < 1 || tooth / 10 > 8 || tooth % 10 < 1 || tooth % 10 > 8 || !surfaces.contains(surface))
        return failure(400, QStringLiteral("رقم السن أو السطح غير صحيح"));
    // The subscript starts an empty chart for a record that has none. It comes after the checks,
    // so a refused request does not create one. The reference lets the changes below reach the
    // stored chart directly.
    QJsonArray &chart = m_odontograms[recordId];
    const QJsonObject record{
        {"tooth_number_fdi", tooth}, {"surface", surface}, {"clinical_state", body.value("clinical_state")}};
    // Looks for the pair and replaces it where it stands, which keeps the chart's order. A tooth
    // filled on O and then crowned ends with one entry for O, not two.
    for (qsizetype i = 0; i < chart.size(); ++i) {
        const QJsonObject held = chart.at(i).toObject();
        if (intOf(held.value("tooth_number_fdi")) == tooth && held.value("surface").toString() == surface) {
            chart.replace(i, record);
            return success(record);
        }
    }
    chart.append(record);
    return success(record);
}

// Records a procedure of one category: it answers with an invoice number and, for the categories
// that alter a tooth, updates the chart through saveSurface().
ScriptedReply DemoService::documentProcedure(int recordId, const QString &category, const QJsonObject &body)
{
    // What the chart shows after each documented procedure; the others
    // leave it as it is.
    static const QHash<QString, QString> states{{QStringLiteral("restorative"), QStringLiteral("filled")},
                                                {QStringLiteral("rct"), QStringLiteral("rct")},
                                                {QStringLiteral("implant"), QStringLiteral("implant")},
                                                {QStringLiteral("prostho"), QStringLiteral("crown")},
                                                {QStringLiteral("oral_surgery"), QStringLiteral("missing")}};
    // Every accepted category, including those that do not change the chart. A category added to
    // the states above has to be here as well, or it is refused before its state is looked up.
    static const QStringList categories{
        QStringLiteral("restorative"), QStringLiteral("rct"),          QStringLiteral("implant"),
        QStringLiteral("bleaching"),   QStringLiteral("pediatric"),    QStringLiteral("perio"),
        QStringLiteral("prostho"),     QStringLiteral("oral_surgery"), QStringLiteral("ortho")};
    if (!categories.contains(category))
        return failure(404, QStringLiteral("Not found"));
    // The tooth's field has a different name depending on the form, and the first one present is
    // used.
    const QJsonValue toothValue = body.contains("tooth_number_fdi") ? body.value("tooth_number_fdi")
        : body.contains("tooth_site_fdi")                           ? body.value("tooth_site_fdi")
                                                                    : body.value("teeth_involved_fdi");
    const int tooth = intOf(toothValue);
    // A tooth number that is missing or not a plain number reads as 0; the chart is then left
    // alone and the procedure still gets its reply.
    if (states.contains(category) && tooth > 0) {
        // A root canal, an implant, a crown or an extraction concerns the whole tooth, so all five
        // surfaces are written. For a filling only the named ones are: "MOD" touches M, O and D.
        QStringList touched = surfaces;
        if (category == u"restorative") {
            touched.clear();
            // Letters that are no surface are skipped, so separators are harmless: "M, O" gives
            // the same as "MO".
            for (const QChar letter : body.value("surfaces_involved").toString().toUpper())
                if (surfaces.contains(QString(letter)))
                    touched.append(QString(letter));
        }
        // The tooth is the same in every round and the surfaces are known ones, so an invalid
        // tooth is refused in the first round, before anything has been written.
        for (const QString &surface : touched) {
            const ScriptedReply saved = saveSurface(
                recordId,
                {{"tooth_number_fdi", tooth}, {"surface", surface}, {"clinical_state", states.value(category)}});
            if (saved.status != 200)
                return saved;
        }
    }
    // The invoice number is worked out from the record, 5017 for record 17, so several procedures
    // on one record share it. No invoice is stored.
    return success(QJsonObject{{"invoice_id", 5000 + recordId}, {"category", category}}, 200,
                   QStringLiteral("تم توثيق الإجراء وإصدار الفاتورة"));
}

// Creates a dentist in two places: an account to sign in with and an entry in the list of doctors
// to book with. Name and phone are required, and the phone becomes the username.
ScriptedReply DemoService::createDentist(const QJsonObject &body)
{
    const QString phone = body.value("phone").toString().trimmed();
    if (phone.isEmpty() || body.value("full_name").toString().trimmed().isEmpty())
        return failure(400, QStringLiteral("الاسم ورقم الهاتف مطلوبان"));
    if (findUser(phone))
        return failure(400, QStringLiteral("رقم الهاتف مسجل مسبقاً"));
    if (m_users.size() >= maxUsers)
        return failure(507, fullRefusal);
    const QJsonObject profile = newUser(phone, body.value("password").toString(),
                                        {{"full_name", body.value("full_name")},
                                         {"phone_number", phone},
                                         {"role", "DENTIST"},
                                         {"specialization", body.value("specialization")}});
    // Both entries must have the same id, because doctorDay() finds a doctor's appointments by
    // comparing the account's id with doctor_id. The account holds it as text, hence the
    // conversion to a number for the list.
    m_doctors.append(QJsonObject{{"id", profile.value("id").toString().toInt()},
                                 {"full_name", body.value("full_name")},
                                 {"specialization", body.value("specialization")},
                                 {"consultation_fee", body.value("consultation_fee")},
                                 {"default_doctor_percent", body.value("default_doctor_percent")}});
    return success(profile, 201, QStringLiteral("تم إنشاء حساب الطبيب"));
}

// Creates an account for the front desk from a form, with a username of its own choice and not the
// phone number. Nothing is added to the list of doctors.
ScriptedReply DemoService::createReceptionist(const RecordedRequest &request)
{
    const QHash<QString, QString> fields = formFields(request);
    const QString username = fields.value(QStringLiteral("username")).trimmed();
    const QString password = fields.value(QStringLiteral("password"));
    if (username.isEmpty() || password.isEmpty())
        return failure(400, QStringLiteral("اسم المستخدم وكلمة المرور مطلوبان"));
    if (findUser(username))
        return failure(400, QStringLiteral("اسم المستخدم مستخدم مسبقاً"));
    if (m_users.size() >= maxUsers)
        return failure(507, fullRefusal);
    // Trimming the joined text removes the blank left over when one of the two names is missing.
    const QString fullName =
        (fields.value(QStringLiteral("first_name")) + u' ' + fields.value(QStringLiteral("last_name"))).trimmed();
    const QJsonObject profile = newUser(username, password,
                                        {{"full_name", fullName},
                                         {"phone_number", fields.value(QStringLiteral("phone_number"))},
                                         {"role", "RECEPTIONIST"}});
    return success(profile, 201, QStringLiteral("تم إنشاء حساب موظف الاستقبال"));
}

// Stores a new treatment plan for a patient, as a draft without a signature, and returns it with
// its net cost. signPlan() later finds it by plan_id and togglePhase() finds its phases by their
// ids.
ScriptedReply DemoService::createPlan(int patientId, const QJsonObject &body, const User &user)
{
    // The limit is for all patients together, so the plans of each are added up. Checking one
    // patient's list would leave the total open.
    qsizetype held = 0;
    for (const QJsonArray &plans : std::as_const(m_plans))
        held += plans.size();
    if (held >= maxPlans)
        return failure(507, fullRefusal);
    const QJsonArray phasesIn = body.value("phases").toArray();
    if (body.value("title").toString().trimmed().isEmpty() || phasesIn.isEmpty() || phasesIn.size() > maxPhasesPerPlan)
        return failure(400, QStringLiteral("عنوان الخطة ومراحلها مطلوبة"));
    // The plan takes its id before the phases take theirs. With the counter at 900 the plan is 901
    // and two phases are 902 and 903. Phase ids are thus distinct between plans, which
    // togglePhase() depends on, since it is given a phase id alone.
    const int id = ++m_nextId;
    QJsonArray phases;
    // phase_order follows the order in the request, from 1: the array's size is read before the
    // phase is appended. Name and cost are copied and other fields dropped. A phase starts as not
    // completed, whatever the client sent.
    for (const QJsonValue &phase : phasesIn)
        phases.append(QJsonObject{{"id", ++m_nextId},
                                  {"phase_order", phases.size() + 1},
                                  {"phase_name", phase.toObject().value("phase_name")},
                                  {"estimated_cost", phase.toObject().value("estimated_cost")},
                                  {"is_completed", false}});
    // The discount comes off first, then the insurance. A total of 100000 with 10 percent off is
    // 90000, and 20000 of coverage leaves 70000 for the patient. Coverage above the discounted
    // price gives 0 and not a negative amount.
    const double total = body.value("total_estimated_cost").toDouble();
    const double discount = body.value("discount_percentage").toDouble();
    const double insurance = body.value("insurance_estimated_coverage").toDouble();
    const QJsonObject plan{{"id", id},
                           {"plan_id", QStringLiteral("TP-2026-%1").arg(id)},
                           {"title", body.value("title")},
                           {"plan_tier", body.value("plan_tier")},
                           {"status", "draft"},
                           {"dentist_name", user.profile.value("full_name")},
                           {"total_estimated_cost", total},
                           {"discount_percentage", discount},
                           {"insurance_estimated_coverage", insurance},
                           {"net_patient_cost", std::max(0.0, total * (1 - discount / 100) - insurance)},
                           {"patient_signature_url", QJsonValue::Null},
                           {"phases", phases}};
    // The subscript starts the list for a patient's first plan.
    m_plans[patientId].append(plan);
    return success(plan, 201, QStringLiteral("تم حفظ الخطة"));
}

// Creates or updates the aligner plan of a patient. Only the first plan in the list is touched;
// further ones from the fixture stay as they are. The fields are replaced together, so the client
// has to send all of them each time.
ScriptedReply DemoService::saveAlignerPlan(int patientId, const QJsonObject &body)
{
    // Stages count from 1 up to and including the total, so stage 20 of 20 is valid and stage 21
    // is refused. Missing numbers read as 0 and fail the same test.
    const int total = body.value("total_stages").toInt();
    const int current = body.value("current_stage").toInt();
    if (total < 1 || current < 1 || current > total)
        return failure(400, QStringLiteral("مرحلة القالب خارج الخطة"));
    // A copy, which goes back into the map at the end. value() adds no entry, so a request refused
    // for the limit leaves no empty list behind.
    QJsonArray plans = m_alignerPlans.value(patientId);
    // The limit concerns new patients only; one who has a plan can go on updating it when the
    // service is full.
    if (plans.isEmpty() && m_alignerPlans.size() >= maxPlans)
        return failure(507, fullRefusal);
    // An id is drawn only for a new plan. An existing one keeps its id, and with it any fields not
    // set below.
    QJsonObject plan = plans.isEmpty() ? QJsonObject{{"id", ++m_nextId}} : plans.first().toObject();
    plan.insert("plan_name", body.value("plan_name").toString());
    plan.insert("total_stages", total);
    plan.insert("current_stage", current);
    plan.insert("days_per_stage", body.value("days_per_stage").toInt());
    // Worked out from the stages and not taken from the client: 20 of 20 is complete, and going
    // back to 19 makes the plan unfinished again.
    plan.insert("is_completed", current == total);
    if (plans.isEmpty())
        plans.append(plan);
    else
        plans.replace(0, plan);
    m_alignerPlans.insert(patientId, plans);
    return success(plan, 200, QStringLiteral("تم الانتقال إلى القالب ") + QString::number(current));
}

// Finds a phase by id among the plans of all patients and sets whether it is completed. It takes
// the value from the request and does not flip the stored one, so sending the same request twice
// gives the same result.
ScriptedReply DemoService::togglePhase(int phaseId, const QJsonObject &body)
{
    // Only true or false will do. Reading any other type with toBool() would give false and
    // quietly reopen a finished phase.
    if (!body.value("is_completed").isBool())
        return failure(400, QStringLiteral("is_completed مطلوب"));
    for (QJsonArray &plans : m_plans)
        for (qsizetype p = 0; p < plans.size(); ++p) {
            // plan, phases and phase are copies, as JSON containers hand out values. The change is
            // therefore put back level by level: the phase into the list, the list into the plan,
            // the plan into the stored array.
            QJsonObject plan = plans.at(p).toObject();
            QJsonArray phases = plan.value("phases").toArray();
            for (qsizetype i = 0; i < phases.size(); ++i) {
                QJsonObject phase = phases.at(i).toObject();
                if (phase.value("id").toInt() != phaseId)
                    continue;
                phase.insert("is_completed", body.value("is_completed"));
                phases.replace(i, phase);
                plan.insert("phases", phases);
                plans.replace(p, plan);
                return success(phase);
            }
        }
    return failure(404, QStringLiteral("المرحلة غير موجودة"));
}

// Accepts a plan on the strength of an uploaded signature. The reference is the plan_id made by
// createPlan() or given in the fixture, such as TP-2026-901, and must match exactly.
ScriptedReply DemoService::signPlan(const QString &reference, const RecordedRequest &request)
{
    // formFields() passes over file parts, so the image is looked for in the raw body. The text
    // has to appear exactly so, with filename right after name.
    if (!isMultipart(request) || !request.body.contains("name=\"signature_image\"; filename="))
        return failure(400, QStringLiteral("صورة التوقيع مطلوبة"));
    for (QJsonArray &plans : m_plans)
        for (qsizetype p = 0; p < plans.size(); ++p) {
            QJsonObject plan = plans.at(p).toObject();
            // Plans of all patients are searched, because the path carries the reference but not
            // the patient.
            if (plan.value("plan_id").toString() != reference)
                continue;
            plan.insert("status", "accepted");
            // The image itself is not kept: the stand-in's memory stays bounded.
            plan.insert("patient_signature_url", QStringLiteral("/media/signatures/%1.png").arg(reference));
            plans.replace(p, plan);
            return success(plan, 200, QStringLiteral("تم اعتماد التوقيع"));
        }
    return failure(404, QStringLiteral("الخطة غير موجودة"));
}

// Adds up the whole ledger anew for each request, so a split that is voided or settled shows at
// once with no totals to maintain.
ScriptedReply DemoService::commissionSummary() const
{
    double earned = 0;
    double settled = 0;
    double clinic = 0;
    for (const QJsonObject &split : m_commissions) {
        const double doctorShare = split.value("doctor_share_amount").toDouble();
        earned += doctorShare;
        clinic += split.value("clinic_share_amount").toDouble();
        if (split.value("is_settled_paid_to_doctor").toBool())
            settled += doctorShare;
    }
    // The open balance is what was earned less what was paid out: with a settled share of 4000 and
    // an unsettled one of 6000, earned is 10000, settled 4000 and the balance 6000.
    return success(QJsonObject{{"total_earned_yer", earned},
                               {"total_settled_yer", settled},
                               {"unsettled_balance_yer", earned - settled},
                               {"clinic_total_share_yer", clinic}});
}

// Takes a split out of the ledger altogether; it is not kept as a cancelled entry, so the next
// summary is worked out without it.
ScriptedReply DemoService::voidCommission(int splitId)
{
    for (qsizetype i = 0; i < m_commissions.size(); ++i)
        if (m_commissions.at(i).value("id").toInt() == splitId) {
            m_commissions.removeAt(i);
            return success(QJsonObject{{"id", splitId}}, 200, QStringLiteral("تم إلغاء القيد"));
        }
    return failure(404, QStringLiteral("القيد غير موجود"));
}

// Pays out one or more splits under a single reference. The first loop checks and collects, the
// second changes, so one unknown or already settled split refuses the request with nothing marked
// as paid.
ScriptedReply DemoService::settleCommissions(const QList<int> &splitIds)
{
    // The pointers lead into m_commissions. They stay valid because nothing is added to or removed
    // from the list between collecting them and using them.
    QList<QJsonObject *> payable;
    for (const int id : splitIds) {
        QJsonObject *found = nullptr;
        for (QJsonObject &split : m_commissions)
            if (split.value("id").toInt() == id)
                found = &split;
        if (!found)
            return failure(404, QStringLiteral("القيد غير موجود"));
        if (found->value("is_settled_paid_to_doctor").toBool())
            return failure(400, QStringLiteral("القيد مصفى مسبقاً"));
        payable.append(found);
    }
    if (payable.isEmpty())
        return failure(400, QStringLiteral("لم يحدد أي قيد"));
    // The payout number is drawn after the checks, so refused requests use up no numbers. It has a
    // counter of its own, apart from m_nextId.
    const QString reference = QStringLiteral("PAY-%1").arg(++m_nextPayout);
    for (QJsonObject *split : payable) {
        split->insert("is_settled_paid_to_doctor", true);
        split->insert("settlement_reference", reference);
    }
    return success(QJsonObject{{"settlement_reference", reference}, {"count", int(payable.size())}});
}

namespace {
// The split the service records: the lab fee comes off first, then the
// discount is borne as the policy says.
QJsonObject commissionSplit(const QJsonObject &body, double doctorPercent)
{
    // For a tariff of 10000, a lab cost of 2000, a discount of 1000 and a doctor's part of 40
    // percent, the base is 8000. The examples below go on with these figures. The base does not go
    // below 0 when the lab costs more than the tariff.
    const double gross = body.value("gross_tariff").toDouble();
    const double discount = body.value("discount_amount").toDouble();
    const double base = std::max(gross - body.value("lab_cost").toDouble(), 0.0);
    const QString policy = body.value("discount_mode").toString();
    double doctor = 0;
    double clinic = 0;
    // The clinic's part is worked out before the discount, 60 percent of 8000 or 4800, and the
    // doctor gets what is left of the discounted 7000, which is 2200. The full discount thus falls
    // on the doctor, whose part stops at 0.
    if (policy == u"DOCTOR_ONLY") {
        clinic = base * ((100 - doctorPercent) / 100);
        doctor = std::max(std::max(base - discount, 0.0) - clinic, 0.0);
    } else if (policy == u"CLINIC_ONLY") {
        // The mirror case: the doctor keeps 40 percent of the full 8000, which is 3200, and the
        // clinic gets the rest of 7000, which is 3800.
        doctor = base * (doctorPercent / 100);
        clinic = std::max(std::max(base - discount, 0.0) - doctor, 0.0);
    } else {
        // Any other policy, a missing one included, shares the discount in proportion: 7000 is
        // split into 2800 for the doctor and 4200 for the clinic. The clinic's part is found by
        // subtraction, so the two add up to the discounted base.
        const double afterDiscount = std::max(base - discount, 0.0);
        doctor = afterDiscount * (doctorPercent / 100);
        clinic = afterDiscount - doctor;
    }
    // The patient's bill is the tariff less the discount, 9000 in the example. The lab cost is
    // settled between doctor and clinic and does not lower it.
    return {{"net_patient_billed", gross - discount},
            {"doctor_percent", doctorPercent},
            {"clinic_percent", 100 - doctorPercent},
            {"doctor_share_amount", doctor},
            {"clinic_share_amount", clinic}};
}
}

// Works out a split and enters it in the ledger as unsettled. Doctor and patient are stored by
// name, so a later change of name does not alter the entries already made.
ScriptedReply DemoService::saveCommissionSplit(const QJsonObject &body)
{
    if (m_commissions.size() >= maxUsers)
        return failure(507, fullRefusal);
    // The 40 here is the doctor's percentage, and the 40 and 60 written into the entry below
    // repeat it. The three have to be changed together, or the shares will not match the
    // percentages shown.
    const QJsonObject split = commissionSplit(body, 40);
    // The names set here and for the patient remain when the id given is on neither list, so the
    // entry always has something to show.
    QString doctorName = QStringLiteral("د. استشاري الأسنان");
    for (const QJsonValue &doctor : m_doctors)
        if (intOf(doctor.toObject().value("id")) == body.value("doctor_id").toInt())
            doctorName = doctor.toObject().value("full_name").toString();
    QString patientName = QStringLiteral("المريض السريري");
    for (const QJsonValue &patient : m_patients)
        if (intOf(patient.toObject().value("id")) == body.value("patient_id").toInt())
            patientName = patient.toObject().value("full_name").toString();
    // Used for the label only; commissionSplit() reads the same field for the calculation. Both
    // treat a policy they do not know as the proportional one.
    const QString policy = body.value("discount_mode").toString();
    const QJsonObject entry{
        {"id", ++m_nextId},
        {"settlement_id", ""},
        {"doctor_name", doctorName},
        {"patient_name", patientName},
        {"procedure_name", body.value("procedure_name")},
        {"gross_tariff", body.value("gross_tariff")},
        {"discount_amount", body.value("discount_amount")},
        {"policy_display",
         policy == u"CLINIC_ONLY"       ? QStringLiteral("تحمل العيادة")
             : policy == u"DOCTOR_ONLY" ? QStringLiteral("تحمل الطبيب")
                                        : QStringLiteral("خصم متناسب")},
        {"doctor_percentage", 40},
        {"clinic_percentage", 60},
        {"doctor_share_amount", split.value("doctor_share_amount")},
        {"clinic_share_amount", split.value("clinic_share_amount")},
        {"is_settled_paid_to_doctor", false},
        {"settlement_reference", QJsonValue::Null},
        {"created_at", QDateTime::fromMSecsSinceEpoch(m_now(), QTimeZone::utc()).toString(Qt::ISODate)}};
    // Put at the front, so the ledger shows the newest entry first.
    m_commissions.prepend(entry);
    return success(entry, 201);
}

// The same calculation without storing anything. The percentage may be given by the request and is
// 40 if it is not.
ScriptedReply DemoService::previewCommissionSplit(const QJsonObject &body) const
{
    const double percent = body.contains("custom_doctor_pct") ? body.value("custom_doctor_pct").toDouble() : 40;
    return success(commissionSplit(body, percent));
}

// A work order joins the patient's list as sent to the lab; the partner's
// name and a chosen catalog item come from the partner list.
ScriptedReply DemoService::dispatchLabOrder(int patientId, const RecordedRequest &request)
{
    // The order arrives as a form; a JSON body has none of the fields and is refused before they
    // are looked for.
    if (!isMultipart(request))
        return failure(400, QStringLiteral("نموذج الطلب غير مكتمل"));
    if (m_labOrders.value(patientId).size() >= maxUsers)
        return failure(507, fullRefusal);
    // Fields that are missing read as empty text and end up so in the order, or as 0 for the cost.
    // The partner is the one that has to be right.
    const QHash<QString, QString> fields = formFields(request);
    QString labName;
    // The partner's number is compared as text, so a missing or malformed field matches nobody.
    // The order then has no lab name and is refused.
    for (const QJsonValue &partner : m_labPartners)
        if (QString::number(intOf(partner.toObject().value("partner"))) == fields.value("lab_partner_id"))
            labName = partner.toObject().value("partner_name").toString();
    if (labName.isEmpty())
        return failure(400, QStringLiteral("المعمل غير موجود"));
    // One number serves as the id and as the end of the order number: 905 gives LAB-2026-905.
    const int number = ++m_nextId;
    // Starts with an empty list of audits, to which auditLabOrder() appends. Only the exact text
    // "true" makes it a rush order.
    const QJsonObject order{{"id", number},
                            {"order_number", QStringLiteral("LAB-2026-%1").arg(number)},
                            {"lab_partner_id", fields.value("lab_partner_id").toInt()},
                            {"lab_name", labName},
                            {"teeth_numbers_fdi", fields.value("teeth_numbers_fdi")},
                            {"shade_body_primary", fields.value("shade_body_primary")},
                            {"stump_prep_shade", fields.value("stump_prep_shade")},
                            {"target_delivery_date", fields.value("target_delivery_date")},
                            {"lab_cost_yer", fields.value("lab_cost_yer").toDouble()},
                            {"status", "impression_sent"},
                            {"status_display", QStringLiteral("أرسلت للمعمل")},
                            {"is_rush_order", fields.value("is_rush_order") == u"true"},
                            {"quality_audits", QJsonArray()}};
    // Newest first in the patient's list; the subscript creates the list for a patient's first
    // order.
    m_labOrders[patientId].prepend(order);
    return success(order, 201);
}

// Searches the orders of all patients, since the path gives the order's number alone. The pointer
// allows changes to the stored order and must not be kept once an order has been added, as that
// may move it.
QJsonObject *DemoService::findLabOrder(int orderId)
{
    for (auto it = m_labOrders.begin(); it != m_labOrders.end(); ++it)
        for (QJsonObject &order : it.value())
            if (order.value("id").toInt() == orderId)
                return &order;
    return nullptr;
}

// An approved audit moves the order into the clinic, a rejected one back to
// the lab as a warranty remake.
ScriptedReply DemoService::auditLabOrder(int orderId, const QJsonObject &body)
{
    QJsonObject *order = findLabOrder(orderId);
    if (!order)
        return failure(404, QStringLiteral("الطلب غير موجود"));
    // A copy of the list, which has to be put back into the order after the new audit is appended.
    // The earlier audits stay, so an order that was remade keeps its history.
    QJsonArray audits = order->value("quality_audits").toArray();
    if (audits.size() >= maxUsers)
        return failure(507, fullRefusal);
    // This flag alone decides the order's new state; a missing one reads as false and sends the
    // order back. is_remake_required is recorded with the audit but does not affect the state.
    const bool approved = body.value("is_approved_for_patient_delivery").toBool();
    audits.append(QJsonObject{{"id", ++m_nextId},
                              {"is_approved_for_patient_delivery", approved},
                              {"is_remake_required", body.value("is_remake_required")},
                              {"defect_display", body.value("defect_classification")},
                              {"qa_narrative_notes", body.value("qa_narrative_notes")}});
    order->insert("quality_audits", audits);
    // status and status_display are stored side by side, so each handler that changes one has to
    // change the other.
    order->insert("status", approved ? "received_in_clinic" : "remake_warranty");
    order->insert("status_display",
                  approved ? QStringLiteral("استلمت في العيادة") : QStringLiteral("إعادة تصنيع (ضمان)"));
    return success(*order);
}

// Allows one step: from received in the clinic to seated and cemented. An order that is still at
// the lab, or went back for a remake, first needs an approving audit. Repeating the step is
// refused, because the order is no longer in the state it starts from.
ScriptedReply DemoService::setLabOrderStatus(int orderId, const QJsonObject &body)
{
    QJsonObject *order = findLabOrder(orderId);
    if (!order)
        return failure(404, QStringLiteral("الطلب غير موجود"));
    if (body.value("status").toString() != u"seated_and_cemented"
        || order->value("status").toString() != u"received_in_clinic")
        return failure(400, QStringLiteral("لا يمكن تغيير حالة هذا الطلب"));
    order->insert("status", "seated_and_cemented");
    order->insert("status_display", QStringLiteral("تم الإلصاق والتسليم"));
    return success(*order);
}

// Looks through every store and returns a pointer to the stored item, or nullptr. Item ids must
// therefore be distinct between stores, as those drawn from m_nextId are.
QJsonObject *DemoService::findStockItem(int itemId)
{
    for (auto it = m_stock.begin(); it != m_stock.end(); ++it)
        for (QJsonObject &item : it.value())
            if (item.value("id").toInt() == itemId)
                return &item;
    return nullptr;
}

// Adds to, takes from or sets an item's quantity. With 10 on hand, ADD 4 gives 14, SUB 4 gives 6
// and SET 4 gives 4. The stock is written only after all checks, so a refusal leaves it as it was.
ScriptedReply DemoService::adjustStock(int itemId, const QString &type, double quantity)
{
    QJsonObject *item = findStockItem(itemId);
    if (!item)
        return failure(404, QStringLiteral("الصنف المخزني غير موجود"));
    // The direction is given by the type. A negative quantity would turn ADD into a withdrawal and
    // SUB into a delivery.
    if (quantity < 0)
        return failure(400, QStringLiteral("الكمية لا تقبل قيمة سالبة"));
    const double balance = item->value("quantity_on_hand").toDouble();
    // Begins as the value for SET, so the branches only have to deal with ADD and SUB and refuse
    // what is none of the three.
    double next = quantity;
    if (type == u"ADD")
        next = balance + quantity;
    else if (type == u"SUB")
        next = balance - quantity;
    else if (type != u"SET")
        return failure(400, QStringLiteral("نوع التسوية غير معروف"));
    // Taking exactly what is there is allowed and leaves 0; with 10 on hand, SUB 12 is refused.
    if (next < 0)
        return failure(400, QStringLiteral("الكمية المطلوبة أكبر من الرصيد المتوفر"));
    item->insert("quantity_on_hand", next);
    return success(*item);
}

// Draws a list of items from one store under a voucher number. The first loop looks at every line
// before the second takes anything, so an unknown item or too large a quantity refuses the request
// with the stock untouched.
ScriptedReply DemoService::issueRequisition(const QJsonObject &body)
{
    const int storeId = body.value("source_store_id").toInt();
    if (!m_stock.contains(storeId))
        return failure(404, QStringLiteral("المخزن غير موجود"));
    for (const QJsonValue &line : body.value("items").toArray()) {
        const int itemId = line.toObject().value("inventory_item_id").toInt();
        const QJsonObject *item = findStockItem(itemId);
        // findStockItem() looks in all stores, so the item has to be looked for in the named store
        // too. The comparison is of the whole object, id included. Without it a request could draw
        // on another store's stock.
        if (!item || !m_stock.value(storeId).contains(*item))
            return failure(404, QStringLiteral("الصنف غير موجود في هذا المخزن"));
        if (item->value("quantity_on_hand").toDouble() < line.toObject().value("quantity").toDouble())
            return failure(400, QStringLiteral("الكمية المطلوبة أكبر من الرصيد المتوفر"));
    }
    // Goes through adjustStock() so that the subtraction is done in one place.
    for (const QJsonValue &line : body.value("items").toArray())
        adjustStock(line.toObject().value("inventory_item_id").toInt(), QStringLiteral("SUB"),
                    line.toObject().value("quantity").toDouble());
    return success(QJsonObject{{"voucher", QStringLiteral("REQ-%1").arg(++m_nextId)}}, 201);
}

// Adds a store whose code no other store has. The code is compared exactly, letter case included.
ScriptedReply DemoService::createStore(const QJsonObject &body)
{
    if (m_stores.size() >= maxUsers)
        return failure(507, fullRefusal);
    const QString code = body.value("code").toString();
    for (const QJsonObject &store : m_stores)
        if (store.value("code").toString() == code)
            return failure(400, QStringLiteral("كود المخزن مستخدم من قبل"));
    const QJsonObject store{{"id", ++m_nextId},
                            {"name", body.value("name")},
                            {"code", code},
                            {"store_type", body.value("store_type")},
                            {"room_or_chair_number", body.value("room_or_chair_number")},
                            {"active_items_count", 0}};
    m_stores.append(store);
    // Gives the new store an empty stock list. addStockItem() and issueRequisition() look for the
    // store in m_stock and would answer 404 without this entry.
    m_stock.insert(store.value("id").toInt(), {});
    return success(store, 201);
}

ScriptedReply DemoService::addStockItem(const QJsonObject &body)
{
    // A missing or non-numeric store number reads as 0 and is refused as unknown, as long as no
    // store has that number.
    const int storeId = body.value("store_id").toInt();
    if (!m_stock.contains(storeId))
        return failure(404, QStringLiteral("المخزن غير موجود"));
    if (m_stock.value(storeId).size() >= maxUsers)
        return failure(507, fullRefusal);
    // The item is stored with the fields as sent, less the store's number, which the map's key
    // already expresses. The id is set afterwards and replaces one the client may have sent.
    QJsonObject item = body;
    item.remove("store_id");
    item.insert("id", ++m_nextId);
    m_stock[storeId].append(item);
    return success(item, 201);
}

// Adds the ready-made pack to every store, not only to one. An item is recognised by its batch
// number, so a second run adds nothing that a store already holds, and quantities changed in the
// meantime are kept.
ScriptedReply DemoService::seedSupplies()
{
    for (auto it = m_stock.begin(); it != m_stock.end(); ++it) {
        QList<QJsonObject> &items = it.value();
        for (const QJsonValue &packed : m_suppliesPack) {
            const QString batch = packed.toObject().value("batch_number").toString();
            // Asked of the list as it stands, with the items just added, so a batch that appears
            // twice in the pack goes in once.
            const bool held = std::any_of(items.begin(), items.end(), [&](const QJsonObject &item) {
                return item.value("batch_number").toString() == batch;
            });
            // A full store is passed over without an error, and the other stores still get their
            // items.
            if (!held && items.size() < maxUsers) {
                // Each store gets its own copy with its own id. Sharing the pack's id would make
                // findStockItem() return the first store's item for all of them.
                QJsonObject item = packed.toObject();
                item.insert("id", ++m_nextId);
                items.append(item);
            }
        }
    }
    return success(QJsonObject{}, 200, QStringLiteral("تم استيراد باقة المستلزمات الجاهزة إلى جميع المخازن"));
}
