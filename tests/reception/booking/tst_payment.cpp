// The fee payment notice against the fake backend: the multipart parts per
// channel with the receipt under its base name (quotes and line breaks in
// the name escaped), the replies that count, and that a large receipt is
// streamed from its file instead of being read into memory.
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "booking_environment.h"
#include "multipart_parts.h"
#include "reception/booking/appointment_payment_controller.h"

namespace {
// The 57 is the appointment id that openScreen() sets; the two must change together.
const QString noticePath = QStringLiteral("/api/appointments/57/submit-payment/");

// Resident memory of this process in KiB, taken from a line such as "VmRSS:   12345 kB": the tag's
// 6 characters are cut, the rest trimmed, and the first word is 12345. Gives -1 where the file
// can't be opened or has no such line.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Takes one request, counts its body bytes without keeping them and answers
// 200 with a success envelope once Content-Length bytes arrived.
class DiscardingServer : public QTcpServer
{
public:
    // Body bytes only, without the request header. It is one counter for the whole server, so an
    // instance serves a single request.
    qint64 received = 0;
    // Port 0 lets the system pick a free port; the test reads it from serverPort().
    bool listenLocal() { return listen(QHostAddress::LocalHost, 0); }

protected:
    // Replaces QTcpServer's own handling, so the socket is made here and isn't queued as a pending
    // connection. The server is its parent and deletes it.
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        // Header and length must outlive this function, since readyRead fires many times later.
        // The lambda's copies of the pointers share the same two values.
        auto header = std::make_shared<QByteArray>();
        // -1 means that the header isn't complete yet; the read loop uses it to choose between
        // collecting the header and counting the body.
        auto length = std::make_shared<qint64>(-1);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, header, length] {
            while (socket->bytesAvailable() > 0) {
                if (*length < 0) {
                    header->append(socket->read(4096));
                    const qsizetype end = header->indexOf("\r\n\r\n");
                    // The header may arrive in several pieces. What has come so far stays in the
                    // buffer, and the search is repeated after the next read.
                    if (end < 0)
                        continue;
                    // Header names are case-insensitive in HTTP, so the pattern must be too.
                    const QRegularExpression pattern(QStringLiteral("content-length:\\s*(\\d+)"),
                                                     QRegularExpression::CaseInsensitiveOption);
                    *length = pattern.match(QString::fromLatin1(header->left(end))).captured(1).toLongLong();
                    // The read that completes the header may already hold the start of the body.
                    // With 300 bytes collected and the blank line found at 200, 300 - 200 - 4 = 96
                    // body bytes have arrived.
                    received = header->size() - end - 4;
                } else {
                    // Each piece is dropped once counted. The server runs in the process whose
                    // memory is measured, so keeping the body would spoil the result of
                    // largeReceiptIsStreamed().
                    received += socket->read(64 * 1024).size();
                }
            }
            // Checked after both kinds of read, as a small body can arrive complete together with
            // the header.
            if (*length >= 0 && received >= *length) {
                // Content-Length must match the body: {"status":"success"} is 20 bytes. A change
                // to the body needs a new number here.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 20\r\n"
                              "Connection: close\r\n\r\n{\"status\":\"success\"}");
                // Closes once the pending reply has been written, so the answer isn't cut off.
                socket->disconnectFromHost();
            }
        });
    }
};
}

class PaymentTest : public QObject
{
    Q_OBJECT

private:
    BookingEnvironment env;
    // One folder for the whole run, removed with its files when the test object is destroyed.
    QTemporaryDir folder;

    // Writes a receipt and returns its full path, or an empty string if the file can't be opened.
    // The content is flushed when the QFile goes out of scope, so it is on disk before the upload
    // reads it. A file of the same name is overwritten.
    QString receiptNamed(const QString &name, const QByteArray &content = "PNG-BYTES")
    {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return file.fileName();
    }

    // Sets the inputs by property name, as a QML screen would. The receipt is left to the caller.
    std::unique_ptr<AppointmentPaymentController> openScreen(const QString &channel, double fee = 5000)
    {
        auto screen = std::make_unique<AppointmentPaymentController>();
        screen->setProperty("appointmentId", qint64(57));
        screen->setProperty("fee", fee);
        screen->setProperty("paymentChannel", channel);
        return screen;
    }

private slots:
    void init() { QVERIFY(env.start()); }
    void cleanup() { env.stop(); }

    // Each expected line is one part, its disposition and its body, in the order sent. A changed
    // order or an extra part fails the comparison just as a wrong value does.
    void parts_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<QString>("receipt");  // file name, or empty for none
        QTest::addColumn<double>("fee");
        QTest::addColumn<QStringList>("parts");
        // The blanks around the transfer number are trimmed, and the whole fee is sent with one
        // decimal, as 5000.0. The path is cut down to receipt.png, so the local folder doesn't
        // leave the device.
        QTest::newRow("bank transfer with a receipt")
            << "kuraimi"
            << "  TRX-991 "
            << "receipt.png" << 5000.0
            << QStringList{R"(form-data; name="provider_type" = kuraimi)",
                           R"(form-data; name="amount" = 5000.0)",
                           R"(form-data; name="transaction_reference" = TRX-991)",
                           R"(form-data; name="sender_name" = أحمد)",
                           R"(form-data; name="sender_phone" = +967777)",
                           R"(form-data; name="receipt_image"; filename="receipt.png" = PNG-BYTES)"};
        // The fraction is sent as it is, not rounded, and without a receipt the image part is left
        // out altogether.
        QTest::newRow("wallet without a receipt, a fee with a fraction")
            << "jawali"
            << "J-1"
            << "" << 7499.6
            << QStringList{R"(form-data; name="provider_type" = jawali)", R"(form-data; name="amount" = 7499.6)",
                           R"(form-data; name="transaction_reference" = J-1)",
                           R"(form-data; name="sender_name" = أحمد)", R"(form-data; name="sender_phone" = +967777)"};
        // The cash desk has no transfer number, so a reference is made from the appointment id:
        // CASH-DESK-57. Name and phone are still sent, as empty parts.
        QTest::newRow("cash desk, nothing typed")
            << "cash_desk"
            << ""
            << "" << 5000.0
            << QStringList{R"(form-data; name="provider_type" = cash_desk)", R"(form-data; name="amount" = 5000.0)",
                           R"(form-data; name="transaction_reference" = CASH-DESK-57)",
                           R"(form-data; name="sender_name" = )", R"(form-data; name="sender_phone" = )"};
        // In a part header a raw quote would end the file name and a line break would end the
        // line. Each quote becomes %22 and the break is dropped.
        QTest::newRow("a receipt name with a quote and a line break")
            << "floosak"
            << "F-2"
            << "my \"best\"\nreceipt.jpg" << 5000.0
            << QStringList{R"(form-data; name="provider_type" = floosak)",
                           R"(form-data; name="amount" = 5000.0)",
                           R"(form-data; name="transaction_reference" = F-2)",
                           R"(form-data; name="sender_name" = أحمد)",
                           R"(form-data; name="sender_phone" = +967777)",
                           R"(form-data; name="receipt_image"; filename="my %22best%22receipt.jpg" = PNG-BYTES)"};
    }

    void parts()
    {
        QFETCH(QString, channel);
        QFETCH(QString, transfer);
        QFETCH(QString, receipt);
        QFETCH(double, fee);
        QFETCH(QStringList, parts);
        env.on("POST", noticePath, 200, R"({"status":"success"})");
        auto screen = openScreen(channel, fee);
        if (!receipt.isEmpty())
            screen->setReceiptImage(receiptNamed(receipt));
        // Created before the submission, so the signal can't be missed.
        QSignalSpy submitted(screen.get(), &AppointmentPaymentController::submitted);
        // The remote channels get a name and phone with stray blanks, which the expected parts
        // show trimmed; the cash desk gets empty ones.
        const bool typed = channel != u"cash_desk";
        screen->submitAppointmentPaymentReceipt(transfer, typed ? QStringLiteral(" أحمد ") : QString(),
                                                typed ? QStringLiteral("+967777 ") : QString());
        QVERIFY(submitted.wait());
        const auto sent = env.backend->requestsTo(noticePath);
        QCOMPARE(sent.size(), 1);
        // Only the start is compared, because the boundary follows the type.
        QVERIFY(sent.first().header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(describe(partsOf(sent.first())), parts);
        QCOMPARE(env.snacks, QStringList{QStringLiteral("تم إرسال إشعار السداد بنجاح للمستشفى للتدقيق والتأكيد")});
        // The screen stays busy after a success, so the same payment can't be sent again while it
        // is closing.
        QVERIFY(screen->isSubmitting());
    }

    // 200 and 201 are accepted unless the body reports an error or fail; 202 needs an explicit
    // success. A reply without a body is refused even with 200.
    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");  // empty: accepted
        QTest::newRow("200 whatever its status") << 200 << QByteArray(R"({"status":"received"})") << "";
        QTest::newRow("201") << 201 << QByteArray(R"({"id":4})") << "";
        QTest::newRow("202 with success") << 202 << QByteArray(R"({"status":"success"})") << "";
        // The server's message is shown after "Error: "; without one, a fixed text takes its
        // place, as in the next row.
        QTest::newRow("200 saying error, with a message")
            << 200 << QByteArray(R"({"status":"error","message":"رقم الحوالة مستخدم"})") << "Error: رقم الحوالة مستخدم";
        QTest::newRow("201 saying fail, no message")
            << 201 << QByteArray(R"({"status":"fail"})") << "Error: فشل إرسال السند";
        QTest::newRow("202 without success") << 202 << QByteArray(R"({"status":"queued"})") << "Error: فشل إرسال السند";
        QTest::newRow("200 without a body") << 200 << QByteArray() << "Error: فشل إرسال السند";
    }

    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        env.on("POST", noticePath, status, body, 30);
        auto screen = openScreen(QStringLiteral("kuraimi"));
        QSignalSpy submitted(screen.get(), &AppointmentPaymentController::submitted);
        screen->submitAppointmentPaymentReceipt(QStringLiteral("TRX"), {}, {});
        // A second tap while the first request is still out. It must be ignored, which the count
        // of 1 below checks.
        screen->submitAppointmentPaymentReceipt(QStringLiteral("TRX"), {}, {});
        // Success shows in the signal and failure in the busy flag going down, since the flag
        // stays up after a success. Waiting for one of them alone would hang on the other kind of
        // row.
        QVERIFY(runUntil([&] { return !submitted.isEmpty() || !screen->isSubmitting(); }));
        QCOMPARE(env.count(noticePath), 1);
        QCOMPARE(submitted.isEmpty(), !failure.isEmpty());
        if (failure.isEmpty())
            return;
        QCOMPARE(env.snacks, QStringList{failure});
        QCOMPARE(env.snackColours, QList<QColor>{SnackBar::errorColour()});
    }

    // A remote channel needs a transfer number; nothing is sent without one.
    void transferNumberRequired()
    {
        auto screen = openScreen(QStringLiteral("floosak"));
        // Receipt and name are given, so the blank transfer number is the one thing left to
        // refuse. It is three blanks, which shows that the check is made on the trimmed text.
        screen->setReceiptImage(receiptNamed(QStringLiteral("r.png")));
        screen->submitAppointmentPaymentReceipt(QStringLiteral("   "), QStringLiteral("أحمد"), {});
        // Leaves time for a wrongly sent request to arrive; without the pause a count of 0 would
        // prove little.
        QTest::qWait(30);
        QCOMPARE(env.count(noticePath), 0);
        QVERIFY(!screen->isSubmitting());
        QCOMPARE(env.snacks, QStringList{QStringLiteral("يرجى إدخال رقم الحوالة أو الإشعار البنكي")});
    }

    // A 64 MB receipt goes out in pieces read from the file while it uploads.
    void largeReceiptIsStreamed()
    {
        // Used in place of the environment's backend, which keeps the requests for requestsTo()
        // and would itself hold the 64 MB in this process.
        DiscardingServer sink;
        QVERIFY(sink.listenLocal());
        env.useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(sink.serverPort()));
        const qint64 size = 64LL * 1024 * 1024;
        QFile big(folder.filePath(QStringLiteral("scan.png")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Gives the file its length without passing 64 MB through this process, so the test's own
        // setup doesn't raise the memory reading.
        QVERIFY(big.resize(size));
        big.close();

        auto screen = openScreen(QStringLiteral("kuraimi"));
        screen->setReceiptImage(big.fileName());
        QSignalSpy submitted(screen.get(), &AppointmentPaymentController::submitted);
        // Taken after the screen and file are set up, so that the growth measured is that of the
        // upload.
        const qint64 before = residentKiB();
        qint64 peak = before;
        QTimer sample;
        // The timer fires in the event loop that also drives the upload, so memory is sampled
        // while pieces are under way. A reading after the end could miss a buffer that had already
        // been freed.
        QObject::connect(&sample, &QTimer::timeout, &sample, [&] { peak = std::max(peak, residentKiB()); });
        sample.start(5);
        screen->submitAppointmentPaymentReceipt(QStringLiteral("TRX"), {}, {});
        QVERIFY(runUntil([&] { return !submitted.isEmpty(); }, 60000));
        sample.stop();
        // Strictly greater, because the other parts and the boundaries come on top of the file's
        // bytes. It stands before the sanitizer's early return, so it is checked in those builds
        // too.
        QVERIFY(sink.received > size);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine: resident memory
        // then says nothing about what the code holds on to.
        return;
#endif
        // The limit is 10240 KiB, while the file has 65536 KiB. Reading it whole would go far
        // beyond the limit, and ordinary buffers stay well under it.
        QVERIFY2(peak - before < 10 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(peak - before)));
    }
};

QTEST_MAIN(PaymentTest)
#include "tst_payment.moc"
