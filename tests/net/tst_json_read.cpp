// The lenient reading kit: first present key, numbers sent as texts, whole
// numbers kept apart from reals, and display defaults; beside it the strict
// integer reader.
#include <QTest>

#include "net/json_read.h"

class TestJsonRead : public QObject
{
    Q_OBJECT
private slots:
    void readsLeniently_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("text");     // textOf(full_name, name), "-" when absent
        QTest::addColumn<QString>("integer");  // intOf(id), "-" when absent
        QTest::addColumn<QString>("real");     // doubleOf(fee), "-" when absent
        QTest::addColumn<QString>("flag");     // boolOf(is_vip), "-" when absent
        QTest::newRow("typed values") << QByteArray(R"({"full_name":"سالم","id":7,"fee":12.5,"is_vip":true})") << "سالم"
                                      << "7"
                                      << "12.5"
                                      << "true";
        QTest::newRow("first key null, second taken")
            << QByteArray(R"({"full_name":null,"name":"Ali","id":"0012","fee":"5000","is_vip":"False"})") << "Ali"
            << "12"
            << "5000"
            << "false";
        QTest::newRow("numbers as texts with blanks")
            << QByteArray(R"({"name":7,"id":" 42 ","fee":" 3.75","is_vip":1})") << "7"
            << "42"
            << "3.75"
            << "true";
        QTest::newRow("whole real is an integer, fraction is not")
            << QByteArray(R"({"name":12.0,"id":12.0,"fee":12,"is_vip":0})") << "12.0"
            << "12"
            << "12"
            << "false";
        QTest::newRow("fraction refused as integer") << QByteArray(R"({"id":12.5,"fee":"abc","is_vip":"yes"})") << "-"
                                                     << "-"
                                                     << "-"
                                                     << "-";
        QTest::newRow("texts that are not numbers") << QByteArray(R"({"id":"7a","fee":"","is_vip":2})") << "-"
                                                    << "-"
                                                    << "-"
                                                    << "-";
        QTest::newRow("not an object") << QByteArray(R"(["full_name"])") << "-"
                                       << "-"
                                       << "-"
                                       << "-";
        QTest::newRow("object as text") << QByteArray(R"({"full_name":{"a":[1,"ب"]}})") << R"({"a":[1,"ب"]})"
                                        << "-"
                                        << "-"
                                        << "-";
    }

    void readsLeniently()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, text);
        QFETCH(QString, integer);
        QFETCH(QString, real);
        QFETCH(QString, flag);
        const Json json = Json::parse(object.constData());
        const auto shown = [](const auto &value, auto format) { return value ? format(*value) : QStringLiteral("-"); };
        QCOMPARE(shown(textOf(json, {"full_name", "name"}), [](const QString &v) { return v; }), text);
        QCOMPARE(shown(intOf(json, {"id"}), [](qint64 v) { return QString::number(v); }), integer);
        QCOMPARE(shown(doubleOf(json, {"fee"}), [](double v) { return QString::number(v); }), real);
        QCOMPARE(shown(boolOf(json, {"is_vip"}), [](bool v) { return QString(v ? "true" : "false"); }), flag);
    }

    // The strict integer reads the value's text form: what reads as a whole
    // decimal integer there counts, a real or anything else does not, and a
    // first key that does not parse hides the next one.
    void readsStrictInteger_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("integer");  // strictIntegerOf(id, patient_id), "-" when none
        QTest::newRow("integer") << QByteArray(R"({"id":17})") << "17";
        QTest::newRow("text with blanks and sign") << QByteArray(R"({"id":" -17 "})") << "-17";
        QTest::newRow("plus sign") << QByteArray(R"({"id":"+17"})") << "17";
        QTest::newRow("leading zero is decimal") << QByteArray(R"({"id":"017"})") << "17";
        QTest::newRow("largest") << QByteArray(R"({"id":9223372036854775807})") << "9223372036854775807";
        QTest::newRow("beyond the largest") << QByteArray(R"({"id":"9223372036854775808"})") << "-";
        QTest::newRow("whole real") << QByteArray(R"({"id":17.0})") << "-";
        QTest::newRow("real as text") << QByteArray(R"({"id":"17.5"})") << "-";
        QTest::newRow("hexadecimal") << QByteArray(R"({"id":"0x11"})") << "-";
        QTest::newRow("exponent") << QByteArray(R"({"id":"1e3"})") << "-";
        QTest::newRow("not a number") << QByteArray(R"({"id":"abc"})") << "-";
        QTest::newRow("empty text") << QByteArray(R"({"id":""})") << "-";
        QTest::newRow("boolean") << QByteArray(R"({"id":true})") << "-";
        QTest::newRow("list") << QByteArray(R"({"id":[1]})") << "-";
        QTest::newRow("object") << QByteArray(R"({"id":{"a":1}})") << "-";
        QTest::newRow("absent") << QByteArray(R"({"name":1})") << "-";
        QTest::newRow("first key null, second taken") << QByteArray(R"({"id":null,"patient_id":"8"})") << "8";
        QTest::newRow("first key unparsable, second not tried") << QByteArray(R"({"id":"A7","patient_id":8})") << "-";
    }

    void readsStrictInteger()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, integer);
        const std::optional<qint64> read = strictIntegerOf(Json::parse(object.constData()), {"id", "patient_id"});
        QCOMPARE(read ? QString::number(*read) : QStringLiteral("-"), integer);
    }

    void displayDefaultsFillWhatIsMissing()
    {
        const Json json = Json::parse(R"({"name":null,"count":"x"})");
        QCOMPARE(textOf(json, {"name", "title"}, QStringLiteral("—")), QStringLiteral("—"));
        QCOMPARE(intOf(json, {"count"}, 1), 1);
        QCOMPARE(doubleOf(json, {"fee"}, 5000.0), 5000.0);
        QCOMPARE(boolOf(json, {"is_vip"}, false), false);
    }

    void compactJsonKeepsOrderAndArabic()
    {
        Json body = Json::object();
        body["z"] = 1;
        body["a"] = "سن";
        body["fee"] = 12.0;
        QCOMPARE(compactJson(body), QStringLiteral(R"({"z":1,"a":"سن","fee":12.0})").toUtf8());
    }

    // Every reply and stored value goes through readJson: a text nested
    // deeper than 64 levels is refused before a tree is built (copying or
    // writing out a deeper tree overflows the stack), brackets inside texts
    // do not count, a byte-order mark is skipped and broken UTF-8 is read
    // with replacement characters.
    void readJsonBoundsAndCleansText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("read");  // compact form, "-" when refused
        const auto nested = [](int depth, const QByteArray &open, const QByteArray &close) {
            return open.repeated(depth) + close.repeated(depth);
        };
        QTest::newRow("64 lists") << nested(64, "[", "]") << QString(nested(64, "[", "]"));
        QTest::newRow("65 lists") << nested(65, "[", "]") << "-";
        QTest::newRow("66 mixed") << nested(33, R"({"a":[)", "]}") << "-";
        QTest::newRow("200,000 lists") << nested(200000, "[", "]") << "-";
        // A text of brackets and an escaped quote; a text that ends in an
        // escaped backslash, before 64 more levels.
        const QByteArray text = "{\"message\":\"" + QByteArray(100, '[') + "\\\"{\"}";
        QTest::newRow("brackets inside a text") << text << QString::fromUtf8(text);
        QTest::newRow("an escaped backslash ends no text") << QByteArray("[\"\\\\\",") + nested(64, "[", "]") + "]"
                                                           << "-";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}") << R"({"a":1})";
        QTest::newRow("invalid UTF-8 in a text")
            << QByteArray("{\"name\":\"\xD8\xB3\xFF\xC3\x28\"}") << QStringLiteral("{\"name\":\"س\uFFFD\uFFFD(\"}");
        QTest::newRow("not JSON") << QByteArray("<html>") << "-";
    }

    void readJsonBoundsAndCleansText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, read);
        const Json value = readJson(text);
        QCOMPARE(value.is_discarded() ? QStringLiteral("-") : QString::fromUtf8(compactJson(value)), read);
    }
};

QTEST_APPLESS_MAIN(TestJsonRead)
#include "tst_json_read.moc"
