// Queue rows and patient cards: every source is read by the same lenient
// rules, odd values fall back to the display defaults, and a list with a
// row that is not an object is refused as a whole. The backend's reply is
// read from its text and must give the rows the decoded tree gives.
#include <QTest>

#include "net/json_read.h"
#include "reception/hub/live_queue_reply.h"
#include "reception/hub/queue_entry.h"

namespace {

// The text goes in as a plain C string and so ends at the first zero byte. Callers that hold a
// QByteArray pass constData(), which is zero-terminated.
Json parsed(const char *text)
{
    return Json::parse(text);
}

// A field of an entry by its property name; "patientCard.x" reads the card.
QVariant fieldOf(const LiveQueueEntry &entry, const QString &path)
{
    // Exactly one dot sends the lookup to the card, and a path without a dot is looked up on the
    // entry itself. The part before the dot is not checked, so "patientCard" is only a convention
    // of the table. Names must match the declared properties exactly, since indexOfProperty gives
    // -1 for an unknown one.
    const QStringList parts = path.split(u'.');
    if (parts.size() == 2) {
        const int index = PatientSummary::staticMetaObject.indexOfProperty(parts[1].toLatin1());
        // The card is held by value inside the entry and is a gadget, not a QObject, so its
        // property is read through the address of the member.
        return PatientSummary::staticMetaObject.property(index).readOnGadget(&entry.patientCard);
    }
    const int index = LiveQueueEntry::staticMetaObject.indexOfProperty(path.toLatin1());
    return LiveQueueEntry::staticMetaObject.property(index).readOnGadget(&entry);
}

}  // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data to fill its table. The tests work in two layers: the first ones fix what the tree readers
// give for single values, and the later ones hold readLiveQueueReply, which works on the raw
// bytes, to those same results.
class TestQueueEntry : public QObject
{
    Q_OBJECT
private slots:
    // Each table row is one queue row as JSON, the property to look at and the value it must have.
    // An expected QVariant() stands for a null property, which is different from an empty text.
    void readsOneField_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("bare patient id") << QByteArray(R"({"patient": 42, "patient_name": "Sara Ali"})")
                                         << "patientCard.patientId" << QVariant("42");
        QTest::newRow("bare patient id, name") << QByteArray(R"({"patient": 42, "patient_name": "Sara Ali"})")
                                               << "patientCard.fullName" << QVariant("Sara Ali");
        // The patient value 42 is not an object, so the card is read from the row itself, and
        // there patient_id wins over patient. With patient_id missing, as in the rows above, the
        // bare 42 becomes the id.
        QTest::newRow("flat: patient_id before patient")
            << QByteArray(R"({"patient_id": "P-9", "patient": 42})") << "patientCard.patientId" << QVariant("P-9");
        QTest::newRow("flat: patient_name before full_name")
            << QByteArray(R"({"full_name": "B", "patient_name": "A"})") << "patientCard.fullName" << QVariant("A");
        // A null counts as a missing key, so the next key in the order is tried.
        QTest::newRow("flat: null name falls back")
            << QByteArray(R"({"patient_name": null, "full_name": "B"})") << "patientCard.fullName" << QVariant("B");
        QTest::newRow("flat: patient_phone before phone")
            << QByteArray(R"({"phone": "2", "patient_phone": "1"})") << "patientCard.phone" << QVariant("1");
        // In a flat row special_notes is not taken into the card, and the field stays an empty
        // text. The same key inside a patient object is read, as readsThePatientObject shows.
        QTest::newRow("flat: no special notes")
            << QByteArray(R"({"special_notes": "x"})") << "patientCard.specialNotes" << QVariant("");
        // A flat row gives no national id even when it carries the key. The expected value is null
        // and not "", so the two must not be merged.
        QTest::newRow("flat: no national id")
            << QByteArray(R"({"national_id": "123"})") << "patientCard.nationalId" << QVariant();
        // A null patient is treated like an absent one, so the card still comes from the flat keys
        // of the row.
        QTest::newRow("patient null reads the row")
            << QByteArray(R"({"patient": null, "patient_name": "A"})") << "patientCard.fullName" << QVariant("A");
        QTest::newRow("name default") << QByteArray("{}") << "patientCard.fullName" << QVariant("مريض");
        QTest::newRow("gender default") << QByteArray("{}") << "patientCard.gender" << QVariant("M");
        QTest::newRow("number as text") << QByteArray(R"({"patient": {"full_name": 12}})") << "patientCard.fullName"
                                        << QVariant("12");
        QTest::newRow("boolean as text") << QByteArray(R"({"gender": true})") << "patientCard.gender"
                                         << QVariant("true");

        QTest::newRow("no queue number") << QByteArray("{}") << "queueNumber" << QVariant(0);
        // A real is not accepted as a whole number even when its fraction is zero, so 7.0 gives
        // the default 0, while the text "7" in the next row gives 7.
        QTest::newRow("queue number 7.0") << QByteArray(R"({"queue_number": 7.0})") << "queueNumber" << QVariant(0);
        QTest::newRow("queue number \"7\"") << QByteArray(R"({"queue_number": "7"})") << "queueNumber" << QVariant(7);
        // Blanks around the digits are dropped and a 0x prefix switches to base 16: 1F is 1 * 16 +
        // 15 = 31.
        QTest::newRow("queue number with blanks, hex")
            << QByteArray(R"({"queue_number": " 0x1F "})") << "queueNumber" << QVariant(31);
        QTest::newRow("queue number signed")
            << QByteArray(R"({"queue_number": "-3"})") << "queueNumber" << QVariant(-3);
        QTest::newRow("queue number empty") << QByteArray(R"({"queue_number": ""})") << "queueNumber" << QVariant(0);
        // The whole text has to be a number. A leading run of digits is not enough, so the result
        // is 0 and not 12.
        QTest::newRow("queue number 12abc")
            << QByteArray(R"({"queue_number": "12abc"})") << "queueNumber" << QVariant(0);
        // Only ASCII digits count, so an Arabic seven gives the default.
        QTest::newRow("queue number Arabic digits")
            << QByteArray(R"({"queue_number": "٧"})") << "queueNumber" << QVariant(0);
        QTest::newRow("no appointment id") << QByteArray("{}") << "appointmentId" << QVariant(0);
        QTest::newRow("appointment id from id")
            << QByteArray(R"({"appointment_id": null, "id": 9})") << "appointmentId" << QVariant(9);
        // The key is chosen first and converted afterwards. "abc" is not null, so appointment_id
        // is the chosen key, and its failed conversion gives 0 and does not go on to id. Only the
        // null in the row above lets id be used.
        QTest::newRow("unreadable appointment id, no fallback")
            << QByteArray(R"({"appointment_id": "abc", "id": 9})") << "appointmentId" << QVariant(0);
        // The value is above 2147483647, the largest 32-bit int. It must become 0 and not be cut
        // to its low 32 bits, which would show the believable id 1410065407.
        QTest::newRow("appointment id beyond int")
            << QByteArray(R"({"appointment_id": 9999999999})") << "appointmentId" << QVariant(0);

        QTest::newRow("doctor default") << QByteArray("{}") << "doctorName" << QVariant("طبيب الأسنان");
        QTest::newRow("doctor from dentist_name")
            << QByteArray(R"({"doctor_name": null, "dentist_name": "D"})") << "doctorName" << QVariant("D");
        // An empty text is a value, unlike null, so neither dentist_name nor the display default
        // replaces it.
        QTest::newRow("empty doctor name kept")
            << QByteArray(R"({"doctor_name": "", "dentist_name": "D"})") << "doctorName" << QVariant("");
        QTest::newRow("time default") << QByteArray("{}") << "timeSlot" << QVariant("--:--");
        QTest::newRow("time from time") << QByteArray(R"({"time": "10:30"})") << "timeSlot" << QVariant("10:30");
        QTest::newRow("status default") << QByteArray("{}") << "queueStatus" << QVariant("scheduled");

        QTest::newRow("vip true") << QByteArray(R"({"is_vip": true})") << "isVip" << QVariant(true);
        // Only the JSON value true sets the flag. The text "true" and the number 1 do not,
        // although the number fields do accept numbers written as text.
        QTest::newRow("vip text alone") << QByteArray(R"({"is_vip": "true"})") << "isVip" << QVariant(false);
        QTest::newRow("vip one") << QByteArray(R"({"is_vip": 1})") << "isVip" << QVariant(false);
        QTest::newRow("vip text, queue flag true")
            << QByteArray(R"({"is_vip": "true", "is_vip_queue": true})") << "isVip" << QVariant(true);
        // The two flags are joined by "or": a false is_vip does not overrule a true is_vip_queue.
        QTest::newRow("vip false, queue flag true")
            << QByteArray(R"({"is_vip": false, "is_vip_queue": true})") << "isVip" << QVariant(true);
    }

    void readsOneField()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        const QVariant actual = fieldOf(readLiveQueueEntry(parsed(row.constData())), field);
        // Nullness is compared on its own first, so that a null and an empty text cannot pass for
        // each other. The values are compared only where one is expected.
        QCOMPARE(actual.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(actual, expected);
    }

    void readsThePatientObject()
    {
        // With a patient object present the card comes from that object alone, so the row's
        // patient_name and patient_phone must leave no trace. Inside the object the null phone
        // gives way to phone_number, the text "34" becomes the number 34, and the number 123
        // becomes the text "123".
        const LiveQueueEntry entry = readLiveQueueEntry(parsed(R"({
            "queue_number": 3, "appointment_id": "15", "status": "with_doctor", "doctor_name": "د. هدى",
            "time_slot": "09:00", "check_in_time": "08:55", "patient_name": "ignored", "patient_phone": "ignored",
            "patient": {"id": 77, "full_name": "سارة علي", "gender": "F", "phone": null, "phone_number": "777",
                        "date_of_birth": "1990-01-02", "age": "34", "allergies": "Penicillin",
                        "chronic_conditions": "", "special_notes": "anxious", "national_id": 123,
                        "address": "Sanaa", "governorate": null, "patient_name": "ignored"}})"));
        // Fields not set here, such as the governorate, keep their defaults. Comparing the whole
        // card therefore also proves that a null governorate and an empty chronic_conditions leave
        // the card as a fresh one.
        PatientSummary card;
        card.patientId = "77";
        card.fullName = "سارة علي";
        card.gender = "F";
        card.phone = "777";
        card.dateOfBirth = "1990-01-02";
        card.age = 34;
        card.allergies = "Penicillin";
        card.specialNotes = "anxious";
        card.nationalId = "123";
        card.address = "Sanaa";
        QCOMPARE(entry.patientCard, card);
        QCOMPARE(entry.queueNumber, 3);
        QCOMPARE(entry.appointmentId, 15);
        QCOMPARE(entry.queueStatus, QString("with_doctor"));
        QCOMPARE(entry.doctorName, QString("د. هدى"));
        QCOMPARE(entry.timeSlot, QString("09:00"));

        // An age that is not a whole number is no age.
        QCOMPARE(readPatientSummary(parsed(R"({"age": "34.5"})")).age, std::nullopt);
    }

    void parsesListsOnly()
    {
        // A value that is not a list, including a null one, is read as an empty queue and is no
        // error. Only a list with a bad row in it throws.
        QVERIFY(parseQueueEntries(parsed(R"({"a": 1})")).isEmpty());
        QVERIFY(parseQueueEntries(parsed(R"("rows")")).isEmpty());
        QVERIFY(parseQueueEntries(Json()).isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseQueueEntries(parsed("[7]")));
        // The good first row does not save the list: no partial result is returned.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseQueueEntries(parsed(R"([{"id": 1}, null])")));

        const QList<LiveQueueEntry> entries = parseQueueEntries(parsed(R"([{"id": 1}, {"id": 2}])"));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].appointmentId, 1);
        QCOMPARE(entries[1].appointmentId, 2);
    }

    // A missing total is filled in only for the backend, where it is the number of rows in both
    // lists. For the hub and the cache it becomes 0.
    void takesTheTotalBySource_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("source");
        QTest::addColumn<QByteArray>("total");

        // One current row and two waiting rows, so the backend case expects 1 + 2 = 3.
        const QByteArray noTotal = R"({"current": [{"id": 1}], "waiting": [{"id": 2}, {"id": 3}]})";
        QTest::newRow("backend, no total: both lists") << noTotal << int(LiveQueueSource::backend) << QByteArray("3");
        QTest::newRow("hub, no total: 0") << noTotal << int(LiveQueueSource::hub) << QByteArray("0");
        QTest::newRow("cache, no total: 0") << noTotal << int(LiveQueueSource::cache) << QByteArray("0");
        // A null total counts as missing, and the absent waiting list adds nothing, which leaves
        // the one current row.
        QTest::newRow("backend, null total: both lists") << QByteArray(R"({"current": [{"id": 1}], "total": null})")
                                                         << int(LiveQueueSource::backend) << QByteArray("1");
        // The total is kept as the JSON value that was sent and is not converted. Its dump
        // therefore still has the quotes of a text.
        QTest::newRow("total as sent") << QByteArray(R"({"total": "12"})") << int(LiveQueueSource::backend)
                                       << QByteArray(R"("12")");
    }

    void takesTheTotalBySource()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, source);
        QFETCH(QByteArray, total);
        const LiveQueueResult result = readLiveQueueResult(parsed(data.constData()), LiveQueueSource(source));
        // Comparing dumps tells the number 12 from the text "12", which a comparison of converted
        // numbers would hide.
        QCOMPARE(QByteArray::fromStdString(result.total.dump()), total);
        QCOMPARE(result.fromHub(), LiveQueueSource(source) == LiveQueueSource::hub);
    }

    void refusesUnreadableData()
    {
        // The data itself has to be an object, so a list in its place throws, whereas a wrong
        // value in place of one of the two lists inside it, as in the last case here, only gives
        // an empty list.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, readLiveQueueResult(parsed("[]"), LiveQueueSource::hub));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 readLiveQueueResult(parsed(R"({"waiting": [1]})"), LiveQueueSource::cache));
        const LiveQueueResult result = readLiveQueueResult(parsed(R"({"current": "x"})"), LiveQueueSource::cache);
        QVERIFY(result.current.isEmpty());
    }

    // Every odd value a row can carry, read once from the text and once from
    // the tree: the two must agree field by field.
    void textReaderGivesTheTreeRows_data()
    {
        QTest::addColumn<QByteArray>("reply");
        const QByteArray rows = R"([
            {"patient": 42, "patient_name": "Sara Ali", "patient_phone": null, "phone": 777, "gender": false},
            {"patient": {"id": 7.0, "patient_id": null, "full_name": ["a", {"b": 1}], "phone": null,
                         "phone_number": 1e2, "age": " 0x22 ", "date_of_birth": {"y": 1990, "m": "\u0645"},
                         "national_id": -0, "address": 18446744073709551615, "governorate": 1.5,
                         "special_notes": "line\nbreak\t\/ \u00e9 \ud83e\uddb7", "allergies": "", "unknown": [1, 2]},
             "patient_name": "ignored", "queue_number": "7", "appointment_id": "-12", "status": "with_doctor"},
            {"queue_number": 7.0, "appointment_id": 9999999999, "id": 3, "doctor_name": null,
             "dentist_name": "د. هدى", "time": "10:30", "is_vip": "true", "is_vip_queue": true},
            {"queue_number": -2147483648, "appointment_id": 2147483648, "time_slot": 930, "is_vip": 1},
            {"queue_number": 18446744073709551616, "id": -9223372036854775809, "status": true, "age": 30},
            {"patient": {"age": 34.0}, "queue_number": "", "id": "0X1f", "is_vip": true, "is_vip_queue": "x"},
            {"patient": {"age": 9999999999}, "patient": null, "patient_id": "P-1", "full_name": "Flat",
             "chronic_conditions": {"a": [true, null]}, "allergies": "بنسلين"},
            {"queue\u005fnumber": 5, "patient_id": "", "doctor_name": "", "status": "", "check_in_time": "08:55"},
            {}
        ])";
        QTest::newRow("status first") << QByteArray(R"({"status": "success", "data": {"current": )" + rows
                                                    + R"(, "waiting": [{"id": 1}], "total": 12, "kpi": {}}})");
        // Here data comes before status, so the reader meets the rows before it can know whether
        // the reply is a success. The rows also move to the waiting list, so that both lists carry
        // the odd values.
        QTest::newRow("status last, lists swapped")
            << QByteArray(R"({"message": "ok", "data": {"total": null, "waiting": )" + rows
                          + R"(, "current": [{"id": 2}]}, "status": "success"})");
        QTest::newRow("total a text") << QByteArray(
            R"({"data": {"current": [], "total": " 12 "}, "status": "success"})");
        QTest::newRow("total a real, lists absent") << QByteArray(R"({"status": "success", "data": {"total": 3.0}})");
        // An object or a text in place of a list reads as no rows and is not refused, and a list
        // as total is passed on unchanged.
        QTest::newRow("total a list, lists not lists")
            << QByteArray(R"({"status": "success", "data": {"current": {"id": 1}, "waiting": "x", "total": [1]}})");
    }

    void textReaderGivesTheTreeRows()
    {
        QFETCH(QByteArray, reply);
        const Json tree = Json::parse(reply.constData());
        // The tree reader sets the expected result, so a rule changed in only one of the two
        // readers fails here.
        const LiveQueueResult expected = readLiveQueueResult(tree.at("data"), LiveQueueSource::backend);
        const auto read = readLiveQueueReply(reply);
        QVERIFY(read);
        QCOMPARE(read->result.source, LiveQueueSource::backend);
        // The sizes are compared before the loops because a failed QCOMPARE leaves this function,
        // which keeps the indexing below within both lists.
        QCOMPARE(read->result.current.size(), expected.current.size());
        QCOMPARE(read->result.waiting.size(), expected.waiting.size());
        for (qsizetype i = 0; i < expected.current.size(); ++i)
            compareEntries(read->result.current[i], expected.current[i]);
        for (qsizetype i = 0; i < expected.waiting.size(); ++i)
            compareEntries(read->result.waiting[i], expected.waiting[i]);
        QCOMPARE(QByteArray::fromStdString(read->result.total.dump()),
                 QByteArray::fromStdString(expected.total.dump()));
        // `data` is handed on as sent, for the cached copy.
        QVERIFY(Json::parse(read->data.constData()) == tree.at("data"));
    }

    // Rows read one after another each keep their own texts, whether a
    // value repeats the row before's or differs from it only slightly, in
    // the card and in the row, from the text and from the tree.
    void eachRowKeepsItsOwnTexts()
    {
        // Each pair is a value as written in JSON and the text it must give, with a null QString
        // marking the JSON null. The order matters, since neighbours test each other: the first
        // two are equal, and the third differs from them only in its last letter, with the same
        // length in bytes. Later neighbours reach one text from different spellings, such as the
        // escaped and the plain "café", or 12 and "12". Lists and objects become their compact
        // JSON.
        const QList<std::pair<QByteArray, QString>> values{
            {"\"أحمد علي\"", "أحمد علي"},
            {"\"أحمد علي\"", "أحمد علي"},
            {"\"أحمد على\"", "أحمد على"},
            {"\"Ahmed Ali\"", "Ahmed Ali"},
            {"\"\"", ""},
            {"null", QString()},
            {"\"Ahmed Ali\"", "Ahmed Ali"},
            {"\"say \\\"hi\\\"\\n\"", "say \"hi\"\n"},
            {"\"caf\\u00e9\"", "café"},
            {"\"café\"", "café"},
            {"\"\\ud83e\\uddb7 سن\"", "\U0001F9B7 سن"},
            {"12", "12"},
            {"\"12\"", "12"},
            {"true", "true"},
            {"\"true\"", "true"},
            {"[\"x\", 1]", "[\"x\",1]"},
            {"{\"k\": null}", "{\"k\":null}"},
            {"\"x\"", "x"},
        };
        QByteArray rows;
        // Each value is used three times in its row, as doctor, patient name and phone, so a text
        // carried over between fields or between rows shows up.
        for (const auto &[value, text] : values)
            rows += QByteArray(rows.isEmpty() ? "" : ",") + "{\"doctor_name\": " + value
                + ", \"patient\": {\"full_name\": " + value + ", \"phone\": " + value + "}}";
        const QByteArray reply = "{\"status\": \"success\", \"data\": {\"waiting\": [" + rows + "]}}";
        const auto read = readLiveQueueReply(reply);
        QVERIFY(read);
        const QList<LiveQueueEntry> fromTree = parseQueueEntries(Json::parse(reply.constData())["data"]["waiting"]);
        // Both readers go through the same checks, so the two are held to the written texts and
        // not merely to each other.
        for (const QList<LiveQueueEntry> &entries : {read->result.waiting, fromTree}) {
            QCOMPARE(entries.size(), values.size());
            for (qsizetype i = 0; i < values.size(); ++i) {
                const QString &text = values[i].second;
                const bool isNull = text.isNull();
                // A null gives each field its own default: the doctor and the name have display
                // texts, while the phone stays empty.
                QCOMPARE(entries[i].doctorName, isNull ? QStringLiteral("طبيب الأسنان") : text);
                QCOMPARE(entries[i].patientCard.fullName, isNull ? QStringLiteral("مريض") : text);
                QCOMPARE(entries[i].patientCard.phone, isNull ? QString() : text);
            }
        }
    }

    void textReaderTakesOnlySuccess_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("outcome");  // 0: no rows, 1: rows, 2: refused
        QTest::newRow("status error") << QByteArray(R"({"status": "error", "data": {"current": [{"id": 1}]}})") << 0;
        QTest::newRow("no status") << QByteArray(R"({"data": {"current": [{"id": 1}]}})") << 0;
        // A bad row must not throw as soon as it is met. The status that follows says error, so
        // the reply simply has no rows; the next case has the same kind of row with a success
        // after it and is refused.
        QTest::newRow("status error after a row not an object")
            << QByteArray(R"({"data": {"current": [7, {"id": 1}]}, "status": "error"})") << 0;
        QTest::newRow("success after a row not an object")
            << QByteArray(R"({"data": {"current": [{"id": 1}, 7]}, "status": "success"})") << 2;
        // When a key is repeated the last value counts, so the earlier success is overruled by
        // null.
        QTest::newRow("status null after success")
            << QByteArray(R"({"status": "success", "data": {}, "status": null})") << 0;
        // Valid JSON that is not an object has no status, so it yields no rows and does not throw.
        QTest::newRow("body a list") << QByteArray(R"([{"status": "success"}])") << 0;
        QTest::newRow("body a text") << QByteArray(R"("success")") << 0;
        QTest::newRow("empty data") << QByteArray(R"({"status": "success", "data": {}})") << 1;
        // A success must bring data that is an object. Missing, null or list data is refused,
        // while an empty object is accepted with empty lists.
        QTest::newRow("no data") << QByteArray(R"({"status": "success"})") << 2;
        QTest::newRow("data null") << QByteArray(R"({"status": "success", "data": null})") << 2;
        QTest::newRow("data a list") << QByteArray(R"({"status": "success", "data": []})") << 2;
        QTest::newRow("a row not an object")
            << QByteArray(R"({"status": "success", "data": {"current": [{"id": 1}], "waiting": [null]}})") << 2;
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << 2;
        QTest::newRow("cut short") << QByteArray(R"({"status": "success", "data": {"current": [{"id": 1})") << 2;
        QTest::newRow("broken row value")
            << QByteArray(R"({"status": "success", "data": {"current": [{"queue_number": nul}]}})") << 2;
        // The first document alone would be accepted, so this shows that the text must end after
        // it.
        QTest::newRow("a second document") << QByteArray(R"({"status": "success", "data": {}} {"status": 1})") << 2;
        QTest::newRow("empty") << QByteArray() << 2;
    }

    void textReaderTakesOnlySuccess()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, outcome);
        // The throwing case has to return here, because the call below would throw again outside
        // any check.
        if (outcome == 2) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, readLiveQueueReply(reply));
            return;
        }
        const auto read = readLiveQueueReply(reply);
        QCOMPARE(bool(read), outcome == 1);
    }

    // One value that cannot be read is that field's default; the other
    // fields and rows are read, and the reply is not refused.
    void textReaderReadsEachFieldOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("firstNumber");
        QTest::addColumn<QString>("firstDoctor");
        QTest::addColumn<QByteArray>("total");
        // The second row is always good, and its number 3 shows that reading went on past the bad
        // value in the first row.
        const QByteArray rows = R"("current": [{"queue_number": %1, "doctor_name": %2}, {"queue_number": 3}])";
        // The template is copied before replace, which changes the array it is called on. The rest
        // goes after the list but still inside data, and the final braces close data and then the
        // reply.
        auto reply = [&](const QByteArray &number, const QByteArray &doctor, const QByteArray &rest = {}) {
            return QByteArray(R"({"status": "success", "data": {)")
                + QByteArray(rows).replace("%1", number).replace("%2", doctor) + rest + "}}";
        };
        // The largest double is about 1.8e308, so 1e400 has no value and the queue number falls
        // back to 0. No total is sent, so the two rows give 2.
        QTest::newRow("a number beyond a double")
            << reply("1e400", R"("د. سالم")") << 0 << "د. سالم" << QByteArray("2");
        QTest::newRow("an integer of 400 digits")
            << reply(QByteArray(400, '7'), R"("د. سالم")") << 0 << "د. سالم" << QByteArray("2");
        // A total that cannot be read is treated like a missing one and replaced by the row count,
        // here 2.
        QTest::newRow("a total of 5,000 digits") << reply("4", R"("د. سالم")", R"(, "total": )" + QByteArray(5000, '9'))
                                                 << 4 << "د. سالم" << QByteArray("2");
        QTest::newRow("a real total is kept")
            << reply("4", R"("د. سالم")", R"(, "total": 2.5)") << 4 << "د. سالم" << QByteArray("2.5");
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + reply("4", R"("د. سالم")") << 4 << "د. سالم"
                                         << QByteArray("2");
        // The byte C3 needs a continuation byte, but 28 is a plain "(", so C3 becomes U+FFFD and
        // the bracket stays. FF is never valid and becomes a second U+FFFD. The literal is split
        // before the d because a hex escape takes every hex digit after it and would read \x28d as
        // one character.
        QTest::newRow("invalid UTF-8 in a name") << reply("4",
                                                          "\"\xC3\x28"
                                                          "d\xFF\"")
                                                 << 4 << QStringLiteral("\uFFFD(d\uFFFD") << QByteArray("2");
    }

    void textReaderReadsEachFieldOnItsOwn()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, firstNumber);
        QFETCH(QString, firstDoctor);
        QFETCH(QByteArray, total);
        // Handed a reply it alone holds, as the program does, the reader
        // cuts the `data` bytes out of it in place.
        const auto read = readLiveQueueReply(QByteArray(reply.constData(), reply.size()));
        QVERIFY(read);
        const QByteArray readable = readableJsonText(reply);
        // This must match the start built by the reply lambda, byte for byte, since its length is
        // used as an offset.
        const QByteArray before = R"({"status": "success", "data": )";
        // The data begins after the 30 bytes of the prefix and ends one byte before the end, where
        // the brace closing the reply stands. The sum is done on the readable text and not on the
        // reply, because a byte-order mark or replaced bytes would shift the positions.
        QCOMPARE(read->data, readable.sliced(before.size(), readable.size() - before.size() - 1));
        QCOMPARE(read->result.current.size(), 2);
        QCOMPARE(read->result.current[0].queueNumber, firstNumber);
        QCOMPARE(read->result.current[0].doctorName, firstDoctor);
        QCOMPARE(read->result.current[1].queueNumber, 3);
        QCOMPARE(QByteArray::fromStdString(read->result.total.dump()), total);
    }

    // A reply nested deeper than any reply of the service is refused before
    // anything is built from it, like any reply that cannot be read.
    void textReaderRefusesDeepNesting_data()
    {
        QTest::addColumn<int>("depth");  // of the whole reply
        QTest::addColumn<bool>("read");
        // 64 levels are the most that is read and 65 the first refused, so the pair fixes the
        // bound from both sides.
        QTest::newRow("64") << 64 << true;
        QTest::newRow("65") << 65 << false;
        QTest::newRow("100,000") << 100000 << false;
    }

    void textReaderRefusesDeepNesting()
    {
        QFETCH(int, depth);
        QFETCH(bool, read);
        // The reply, `data`, `current` and the row are four levels.
        const int inRow = depth - 4;
        // The brackets form the doctor's name, one list inside another. A depth of 64 leaves 60 of
        // them, and 60 + 4 gives the depth of the whole reply.
        const QByteArray reply = R"({"status": "success", "data": {"current": [{"queue_number": 1, "doctor_name": )"
            + QByteArray(inRow, '[') + QByteArray(inRow, ']') + "}]}}";
        if (!read) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, readLiveQueueReply(reply));
            return;
        }
        const auto rows = readLiveQueueReply(reply);
        QVERIFY(rows);
        QCOMPARE(rows->result.current.size(), 1);
    }

    // A queue of more rows than any day is refused by every reader, the
    // rows of both lists counted together, before its rows are built: empty
    // rows in a reply within its size limit would otherwise take a hundred
    // times its size in memory.
    void aQueueOfMoreRowsThanAnyDayIsRefused_data()
    {
        QTest::addColumn<qsizetype>("current");
        QTest::addColumn<qsizetype>("waiting");
        QTest::addColumn<bool>("read");
        QTest::newRow("the most, in one list") << qsizetype(0) << maxLiveQueueRows << true;
        // 10 + (max - 10) is exactly the bound. The last case has one row more, 10 + (max - 9) =
        // max + 1, although neither list alone is over it.
        QTest::newRow("the most, across both") << qsizetype(10) << maxLiveQueueRows - 10 << true;
        QTest::newRow("one more, in one list") << maxLiveQueueRows + 1 << qsizetype(0) << false;
        QTest::newRow("one more, across both") << qsizetype(10) << maxLiveQueueRows - 9 << false;
    }

    void aQueueOfMoreRowsThanAnyDayIsRefused()
    {
        QFETCH(qsizetype, current);
        QFETCH(qsizetype, waiting);
        QFETCH(bool, read);
        const auto rows = [](qsizetype count) {
            // A count of 3 gives [{},{},{}], two repeats with a comma and a last row without one.
            // Zero needs its own branch, because the closing part always adds one row.
            return count == 0 ? QByteArray("[]") : "[" + QByteArray("{},").repeated(count - 1) + "{}]";
        };
        const QByteArray data = "{\"current\": " + rows(current) + ", \"waiting\": " + rows(waiting) + "}";
        const QByteArray reply = "{\"status\": \"success\", \"data\": " + data + "}";
        // The tree holds only the data object, which is what readLiveQueueResult takes, while the
        // text reader gets the full reply around it.
        const Json tree = Json::parse(data.constData());
        if (read) {
            QCOMPARE(readLiveQueueReply(reply)->result.waiting.size(), waiting);
            QCOMPARE(readLiveQueueResult(tree, LiveQueueSource::cache).current.size(), current);
        } else {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, readLiveQueueReply(reply));
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, readLiveQueueResult(tree, LiveQueueSource::hub));
        }
    }

    // Brackets inside texts do not nest, however the texts' quotes and
    // escapes fall across the blocks the text is scanned in.
    void textReaderCountsOnlyBracketsOutsideTexts_data()
    {
        QTest::addColumn<QByteArray>("fields");  // of the row
        QTest::addColumn<bool>("read");
        // 80 levels are over the bound of 64 on their own. The result therefore depends only on
        // whether the scan sees these brackets as inside or outside a text.
        const QByteArray deep = QByteArray(80, '[') + QByteArray(80, ']');
        const QByteArray name = "\"doctor_name\": \"";
        const QByteArray thenTime = "\", \"time\": ";
        QTest::newRow("in a text") << name + deep + '"' << true;
        // The escaped quote does not end the name, so the brackets after it are still text and the
        // reply is read.
        QTest::newRow("after an escaped quote") << name + "a\\\"" + deep + '"' << true;
        // Here the backslash is itself escaped, so the next quote does end the name. The brackets
        // become the value of time and nest for real.
        QTest::newRow("after an escaped backslash") << name + "a\\\\" + thenTime + deep << false;
        // 130 backslashes are 65 escaped pairs, so the quote after them closes the text. With 129,
        // as in the next case, there are 64 pairs and one left over that escapes the quote, and
        // the text goes on. A scan has to carry this odd or even count along the whole run.
        QTest::newRow("after a long even run of backslashes")
            << name + QByteArray(130, '\\') + thenTime + deep << false;
        QTest::newRow("after a long odd run of backslashes") << name + QByteArray(129, '\\') + '"' + deep + '"' << true;
        QTest::newRow("outside, after a text") << name + '[' + thenTime + deep << false;
    }

    void textReaderCountsOnlyBracketsOutsideTexts()
    {
        QFETCH(QByteArray, fields);
        QFETCH(bool, read);
        // The padding of 0 to 63 blanks moves the fields through 64 consecutive offsets, so each
        // quote, backslash and bracket falls once on every position of a 64-byte stretch.
        for (int shift = 0; shift < 64; ++shift) {
            const QByteArray reply =
                "{\"status\": \"success\", \"data\": {\"current\": [{" + QByteArray(shift, ' ') + fields + "}]}}";
            if (read)
                QCOMPARE(readLiveQueueReply(reply)->result.current.size(), 1);
            else
                QVERIFY_THROWS_EXCEPTION(std::invalid_argument, readLiveQueueReply(reply));
            // The scan for processors without the wide instructions agrees.
            QCOMPARE(nestsWithinBoundNarrow(reply), read);
        }
    }

private:
    // This stands under plain private and not under the slots, so Qt Test does not run it as a
    // test. A failed QCOMPARE returns only from here: the failure is recorded, but the caller's
    // loop goes on to the next row.
    static void compareEntries(const LiveQueueEntry &actual, const LiveQueueEntry &expected)
    {
        // Single fields are compared before the whole card so that a failure names the field that
        // differs.
        QCOMPARE(actual.patientCard.patientId, expected.patientCard.patientId);
        QCOMPARE(actual.patientCard.fullName, expected.patientCard.fullName);
        QCOMPARE(actual.patientCard.phone, expected.patientCard.phone);
        QCOMPARE(actual.patientCard.dateOfBirth, expected.patientCard.dateOfBirth);
        QCOMPARE(actual.patientCard.age, expected.patientCard.age);
        QCOMPARE(actual.patientCard.nationalId, expected.patientCard.nationalId);
        QCOMPARE(actual.patientCard.address, expected.patientCard.address);
        QCOMPARE(actual.patientCard.governorate, expected.patientCard.governorate);
        QCOMPARE(actual.patientCard.specialNotes, expected.patientCard.specialNotes);
        // This also catches the card fields not listed above, such as the gender and the
        // allergies.
        QCOMPARE(actual.patientCard, expected.patientCard);
        QCOMPARE(actual.queueNumber, expected.queueNumber);
        QCOMPARE(actual.appointmentId, expected.appointmentId);
        QCOMPARE(actual.doctorName, expected.doctorName);
        QCOMPARE(actual.timeSlot, expected.timeSlot);
        QCOMPARE(actual.queueStatus, expected.queueStatus);
        QCOMPARE(actual.isVip, expected.isVip);
    }
};

// The tests need an event loop at most and no window system, so the main function is made without
// a GUI application. The moc output has to be included after the class, because a Q_OBJECT class
// defined in a .cpp file has no header through which it would be built.
QTEST_GUILESS_MAIN(TestQueueEntry)
#include "tst_queue_entry.moc"
