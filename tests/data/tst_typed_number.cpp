// Numbers typed by users: digits of both scripts, the decimal marks, the
// grouping comma, and the texts that must be refused.
#include <QTest>

#include "data/typed_number.h"

// Feeds texts as users type them to parseTypedNumber, parseTypedWholeNumber and westernDigits and
// compares the results with tables. Qt Test runs the slot ending in _data before the slot of the
// same name and calls that slot once per row. In the reader tables a flag says whether the text
// must be accepted, and the expected number counts only if it is set.
class TestTypedNumber : public QObject
{
    Q_OBJECT
private slots:
    void readsTypedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "5000" << true << 5000.0;
        QTest::newRow("blanks around") << "  40 " << true << 40.0;
        QTest::newRow("point") << "12.5" << true << 12.5;
        QTest::newRow("Arabic-Indic digits") << "٥٠٠٠" << true << 5000.0;
        QTest::newRow("Arabic decimal mark") << "١٢٫٥" << true << 12.5;
        QTest::newRow("extended Arabic-Indic digits") << "۴۰" << true << 40.0;
        QTest::newRow("mixed scripts") << "1٠" << true << 10.0;
        // A comma groups thousands when exactly three digits follow it, so "5,000" is 5000, while
        // "2,5" is 2.5 and "1,2345" is 1.2345.
        QTest::newRow("grouped thousands") << "5,000" << true << 5000.0;
        QTest::newRow("two groups and a fraction") << "1,234,567.25" << true << 1234567.25;
        QTest::newRow("comma before one digit is the decimal mark") << "2,5" << true << 2.5;
        QTest::newRow("comma before four digits is the decimal mark") << "1,2345" << true << 1.2345;
        // The first comma has three digits after it and groups; the last has one and becomes the
        // decimal mark, which gives 12345.6.
        QTest::newRow("grouping then a decimal comma") << "12,345,6" << true << 12345.6;
        QTest::newRow("leading mark") << ".5" << true << 0.5;
        QTest::newRow("trailing mark") << "7." << true << 7.0;
        QTest::newRow("minus sign") << "-3" << true << -3.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("number then letters") << "50 SAR" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("point and Arabic mark") << "1.2٫3" << false << 0.0;
        // The point has already served as the decimal mark, so a later comma cannot be a second
        // one: the text is refused, not read as 1000.5.
        QTest::newRow("point then decimal comma") << "1.000,5" << false << 0.0;
        QTest::newRow("grouping after the decimal mark") << "1.5,000" << false << 0.0;
        QTest::newRow("grouping without a digit before it") << ",500" << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("mark alone") << "." << false << 0.0;
        QTest::newRow("blank inside") << "5 000" << false << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
    }

    void readsTypedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> read = parseTypedNumber(typed);
        QCOMPARE(read.has_value(), isNumber);
        // A refused text leaves the optional empty, and reading it would be undefined, so the
        // filler 0.0 of those rows is not compared.
        if (isNumber)
            QCOMPARE(*read, value);
    }

    void readsWholeNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("isWhole");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << "120" << true << qint64(120);
        QTest::newRow("blanks around") << " 72 " << true << qint64(72);
        QTest::newRow("Arabic-Indic digits") << "١٢٠" << true << qint64(120);
        QTest::newRow("extended Arabic-Indic digits") << "۹۸" << true << qint64(98);
        QTest::newRow("signs") << "-5" << true << qint64(-5);
        QTest::newRow("plus sign") << "+5" << true << qint64(5);
        // Fifteen digits is the longest accepted number; the sixteen-digit row below is refused
        // although qint64 could hold it.
        QTest::newRow("fifteen digits") << "999999999999999" << true << qint64(999999999999999);
        // The whole-number reader is stricter than the other one: a decimal mark is refused even
        // before a zero, and so is a grouping comma.
        QTest::newRow("a decimal that is whole") << "120.0" << false << qint64(0);
        QTest::newRow("Arabic decimal mark") << "١٢٠٫٠" << false << qint64(0);
        QTest::newRow("grouped thousands") << "1,200" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        QTest::newRow("two signs") << "--5" << false << qint64(0);
        QTest::newRow("letter O") << "12O" << false << qint64(0);
        // These are Devanagari digits. Unicode classes them as digits too, so a reader built on
        // QChar::isDigit alone would let them through.
        QTest::newRow("other digits") << "१२" << false << qint64(0);
        QTest::newRow("sixteen digits") << "1000000000000000" << false << qint64(0);
    }

    void readsWholeNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, isWhole);
        QFETCH(qint64, value);
        const std::optional<qint64> read = parseTypedWholeNumber(typed);
        QCOMPARE(read.has_value(), isWhole);
        if (isWhole)
            QCOMPARE(*read, value);
    }

    void writesWesternDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("western");
        QTest::newRow("Arabic time") << "٤:٠٥ م"
                                     << "4:05 م";
        QTest::newRow("Arabic date") << "الخميس، ١٧ ديسمبر ٢٠٢٦"
                                     << "الخميس، 17 ديسمبر 2026";
        QTest::newRow("extended digits") << "۱۲۳۴۵۶۷۸۹۰"
                                         << "1234567890";
        // Just the digits are converted: the Arabic decimal mark and the percent sign come out
        // unchanged.
        QTest::newRow("Western digits and marks stay") << "12:30 PM, ٫%"
                                                       << "12:30 PM, ٫%";
    }

    void writesWesternDigits()
    {
        QFETCH(QString, text);
        // QTEST fetches the expected value from the named column itself, which is why that column
        // has no QFETCH.
        QTEST(westernDigits(text), "western");
    }
};

// The guiless main makes a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestTypedNumber)
#include "tst_typed_number.moc"
