// The failure-to-text table, in both languages.
#include <QTest>

#include "net/api_error.h"
#include "net/error_messages.h"
#include "secure_storage.h"

namespace {
// Builds a failure that carries a server reply. The kind and the status are given separately,
// neither follows from the other, so a row can combine a connection error with a 400. The default
// message "x" has none of the words the mapping looks for, which leaves the kind and the body to
// decide.
ApiError replied(ApiError::Kind kind, int status, const char *body, const QString &message = QStringLiteral("x"))
{
    return ApiError(kind, message, ApiResponse{status, {}, Json::parse(body)});
}
}

using Failure = std::exception_ptr;
// QtTest stores a column's values by their meta type; this makes the exception pointer usable as
// one. It has to stand outside any namespace and before the first use as a column.
Q_DECLARE_METATYPE(Failure)

class TestErrorMessages : public QObject
{
    Q_OBJECT
private slots:
    // Texts that come from the server or from the program's own checks are expected unchanged in
    // both languages; just the fixed texts differ between the two columns.
    void mapsEachFailure_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("english");
        // Takes the error by its own type, because make_exception_ptr keeps only the type it is
        // given: passed as a base class, an ApiError would lose its kind and reply.
        const auto make = [](auto error) { return std::make_exception_ptr(error); };
        const QString connection = QStringLiteral("تعذر الاتصال بخادم Orvane 360. يرجى التحقق من الشبكة.");
        const QString timeout = QStringLiteral("انتهت مهلة انتظار الخادم.");
        const QString generic = QStringLiteral("حدث خطأ أثناء معالجة الطلب.");

        QTest::newRow("socket failure") << make(SocketError("Connection refused"))
                                        << QStringLiteral("لا يوجد اتصال بالإنترنت.")
                                        << QStringLiteral("No internet connection.");
        // The keyring's own English text names an entry: never shown.
        QTest::newRow("keyring locked")
            << make(SecureStorageError(QStringLiteral("the keyring is locked: orvane_access_token could not be read")))
            << QStringLiteral("تعذر الوصول إلى مخزن النظام الآمن: حلقة المفاتيح مقفلة أو غير متاحة. افتح قفلها ثم أعد "
                              "المحاولة.")
            << QStringLiteral("The system's secure storage could not be reached: the keyring is locked or unavailable. "
                              "Unlock it and try again.");
        // Every leading "Exception: " is removed, not just one, and the blank at the end is
        // trimmed.
        QTest::newRow("own check, Exception: twice")
            << make(std::runtime_error("Exception: Exception: لا توجد مواعيد ")) << QStringLiteral("لا توجد مواعيد")
            << QStringLiteral("لا توجد مواعيد");
        QTest::newRow("own check message")
            << make(std::runtime_error("بيانات الدخول غير صحيحة")) << QStringLiteral("بيانات الدخول غير صحيحة")
            << QStringLiteral("بيانات الدخول غير صحيحة");
        // The reply has a usable message, "m", but the kind is looked at first.
        QTest::newRow("connection error wins over a message")
            << make(replied(ApiError::Kind::connectionError, 400, R"({"message":"m"})")) << connection
            << QStringLiteral("Connection to Orvane 360 failed.");
        // The kind is unknown and there is no reply, so the word in the message alone makes this a
        // connection failure. The next row does the same with XMLHttpRequest.
        QTest::newRow("message mentions CORS")
            << make(ApiError(ApiError::Kind::unknown, QStringLiteral("Blocked by CORS policy"))) << connection
            << QStringLiteral("Connection to Orvane 360 failed.");
        QTest::newRow("XMLHttpRequest") << make(
            ApiError(ApiError::Kind::unknown, QStringLiteral("XMLHttpRequest error")))
                                        << connection << QStringLiteral("Connection to Orvane 360 failed.");
        QTest::newRow("connect time-out") << make(ApiError(ApiError::Kind::connectTimeout, QStringLiteral("t")))
                                          << timeout << QStringLiteral("Connection timed out.");
        QTest::newRow("receive time-out") << make(ApiError(ApiError::Kind::receiveTimeout, QStringLiteral("t")))
                                          << timeout << QStringLiteral("Connection timed out.");
        // The error key stands first in the body, so the row shows that the choice goes by key and
        // not by position.
        QTest::newRow("message before error")
            << make(replied(ApiError::Kind::badResponse, 400, R"({"error":"e","message":"رقم الهاتف مستخدم"})"))
            << QStringLiteral("رقم الهاتف مستخدم") << QStringLiteral("رقم الهاتف مستخدم");
        // A null message counts as absent, and the server's text is shown for a 500 as well as for
        // a 400.
        QTest::newRow("error alone, on a 500")
            << make(replied(ApiError::Kind::badResponse, 500, R"({"message":null,"error":"db down"})"))
            << QStringLiteral("db down") << QStringLiteral("db down");
        QTest::newRow("message as a number") << make(replied(ApiError::Kind::badResponse, 400, R"({"message":42})"))
                                             << QStringLiteral("42") << QStringLiteral("42");
        // A value that is not a text is shown as compact JSON, without blanks after the commas.
        QTest::newRow("message as a list") << make(replied(ApiError::Kind::badResponse, 400, R"({"message":["a",1]})"))
                                           << QStringLiteral(R"(["a",1])") << QStringLiteral(R"(["a",1])");
        // An empty or blank server text counts as absent.
        for (const char *blank :
             {R"({"message":""})", R"({"message":"  "})", R"({"message":null})", R"({"message":"","error":" "})"})
            QTest::addRow("blank: %s", blank) << make(replied(ApiError::Kind::badResponse, 400, blank)) << generic
                                              << QStringLiteral("Server processing error.");
        QTest::newRow("blank message, then error")
            << make(replied(ApiError::Kind::badResponse, 500, R"({"message":" ","error":"db down"})"))
            << QStringLiteral("db down") << QStringLiteral("db down");
        // Nothing is left once the prefix is gone, so the generic text stands in for an empty one.
        QTest::newRow("own check without a text")
            << make(std::runtime_error("Exception: ")) << generic << QStringLiteral("Server processing error.");
        // A detail key is not shown to the user, although the reply has it.
        QTest::newRow("other keys only") << make(replied(ApiError::Kind::badResponse, 400, R"({"detail":"d"})"))
                                         << generic << QStringLiteral("Server processing error.");
        // A list has no keys, so the body must be known to be an object before message is looked
        // up; the word inside the list is no match.
        QTest::newRow("list body") << make(replied(ApiError::Kind::badResponse, 400, R"(["message"])")) << generic
                                   << QStringLiteral("Server processing error.");
        // The failure's own message, "aborted", is not shown; without a reply the generic text is
        // used.
        QTest::newRow("no reply") << make(ApiError(ApiError::Kind::cancelled, QStringLiteral("aborted"))) << generic
                                  << QStringLiteral("Server processing error.");
        // An int can be thrown too and is no std::exception, so it is caught by a catch-all alone.
        QTest::newRow("not an exception")
            << std::make_exception_ptr(42) << generic << QStringLiteral("Server processing error.");
    }

    void mapsEachFailure()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, arabic);
        QFETCH(QString, english);
        // Arabic is the default; false as second argument asks for English. The same exception
        // pointer serves both calls, since rethrowing does not use it up.
        QCOMPARE(mapErrorToMessage(failure), arabic);
        QCOMPARE(mapErrorToMessage(failure, false), english);
    }
};

// The mapping is tested without an application object, so it must not come to depend on one or on
// an event loop.
QTEST_APPLESS_MAIN(TestErrorMessages)
#include "tst_error_messages.moc"
