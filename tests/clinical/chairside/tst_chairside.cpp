// The chair-side tools against the fake backend: the implant label's
// reading, the scanner's one booking per scan with a fake barcode source,
// a printed label decoded from a camera frame, the prognosis request, and
// the care cards' body and recipient.
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "clinical/chairside/camera_barcode_source.h"
#include "clinical/chairside/implant_udi_scan.h"
#include "clinical/chairside/post_op_care_card_controller.h"
#include "clinical/chairside/tooth_prognosis_notifier.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "scoped_backend.h"
#include "task_outcome.h"
#include "ui/snack_bar.h"

namespace {
// Kept as constants because the tests use them both to script a reply and to count or read the
// requests that followed; a typo in one place would otherwise make a count of 0 look right.
const QString adjustPath = QStringLiteral("/dental_financial/stores/ajax/adjust-stock/");
const QString careCardPath = QStringLiteral("/api/dental/whatsapp/dispatch-care-card/");

class FakeBarcodeSource : public BarcodeSource
{
public:
    bool hasCamera() const override { return true; }
    // Emits straight from the caller, with no timer or queue, so a test can check the controller's
    // state on the very next line. The signal carries a list, since one camera frame may hold
    // several codes; here it holds one.
    void show(const QString &code) { emit detected({code}); }
};

// A printed label: the code's symbol, black on white with a quiet zone,
// held near the middle of a grey bench the size of an HD camera frame (the
// dialog's view shows the frame's middle, where the decoder looks first).
QImage printedLabel(ZXing::BarcodeFormat format, const QString &code)
{
    const bool matrix = format == ZXing::BarcodeFormat::DataMatrix;
    // Width 0 asks the writer for its natural size, one pixel per module, so the scaling below
    // stays exact. A linear code also needs a height: 30 here, which becomes 60 pixels at scale 2.
    const ZXing::BitMatrix symbol =
        ZXing::MultiFormatWriter(format).setMargin(matrix ? 2 : 10).encode(code.toStdString(), 0, matrix ? 0 : 30);
    // Each module becomes a whole square of pixels, 6 x 6 for DataMatrix and 2 x 2 for the linear
    // code, so no edge is blurred by resampling.
    const int scale = matrix ? 6 : 2;
    QImage label(symbol.width() * scale, symbol.height() * scale, QImage::Format_Grayscale8);
    label.fill(Qt::white);
    QPainter painter(&label);
    for (int y = 0; y < symbol.height(); ++y)
        for (int x = 0; x < symbol.width(); ++x)
            if (symbol.get(x, y))
                painter.fillRect(x * scale, y * scale, scale, scale, Qt::black);
    // Painting must be finished before the label is itself drawn into the frame; the painter would
    // otherwise still hold the image open.
    painter.end();
    QImage frame(1280, 720, QImage::Format_Grayscale8);
    frame.fill(QColor(150, 150, 150));
    QPainter bench(&frame);
    // Off centre by 40 pixels right and 24 down. A label of 200 x 200 would start at x = (1280 -
    // 200) / 2 + 40 = 580 and y = (720 - 200) / 2 + 24 = 284.
    bench.drawImage((frame.width() - label.width()) / 2 + 40, (frame.height() - label.height()) / 2 + 24, label);
    return frame;
}

// The picture as a camera delivers it: NV12 (luminance, then the two
// chroma values of each 2 x 2 block, here neutral) or 32-bit BGRA.
QVideoFrame cameraFrame(const QImage &picture, QVideoFrameFormat::PixelFormat format)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), format));
    // The planes' bits can be reached only between map and unmap.
    frame.map(QVideoFrame::WriteOnly);
    if (format == QVideoFrameFormat::Format_NV12) {
        // Copied row by row because a mapped line may be longer than the picture is wide; one copy
        // of the whole picture would slant it wherever the two strides differ.
        for (int y = 0; y < picture.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), picture.width());
        // 128 is the zero point of both chroma values, so the whole plane can be filled at once
        // and the picture stays grey.
        memset(frame.bits(1), 128, frame.mappedBytes(1));
    } else {
        // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha, which is
        // the byte order of BGRA8888, so the rows can be copied unchanged at 4 bytes a pixel.
        const QImage colour = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), colour.constScanLine(y), picture.width() * 4);
    }
    frame.unmap();
    return frame;
}
}

class ChairsideTest : public QObject
{
    Q_OBJECT

private:
    // Made anew in init() and dropped in cleanup(), which Qt Test runs around each data row as
    // well, so request counts start from zero for every row.
    std::unique_ptr<FakeBackend> backend;

    SnackBar &snackBar() { return AppScope::instance().get<SnackBar>(); }
    int requests(const QString &path) const { return int(backend->requestsTo(path).size()); }
    QByteArray lastBody(const QString &path) const
    {
        // With no request sent this gives an empty body, so a comparison fails with a readable
        // message instead of last() being called on an empty list.
        const auto sent = backend->requestsTo(path);
        return sent.isEmpty() ? QByteArray() : sent.last().body;
    }

    // A scanner whose lookup finds item 55 of store 3 for every lot.
    struct Scanner {
        // Declared before the controller, which is given its address: members are destroyed in
        // reverse order, so the source outlives the controller.
        FakeBarcodeSource source;
        ImplantUdiScanController controller;
        QList<UdiReading> handedOn;
        // How many of the next callback calls throw; each failing call counts it down by one.
        int failuresLeft = 0;
        Scanner()
        {
            controller.setSource(&source);
            controller.setStockLookup([](QString, bool) -> QCoro::Task<std::optional<ImplantStockItem>> {
                co_return ImplantStockItem{55, 3};
            });
            // The reading is recorded before the throw, so handedOn counts attempts, failed ones
            // included. The lambda holds this, so a Scanner must stay where it was built; the test
            // that needs to destroy one early keeps it behind a pointer.
            controller.setCallback([this](const UdiReading &reading) {
                handedOn.append(reading);
                if (failuresLeft > 0) {
                    --failuresLeft;
                    throw std::runtime_error("the opener could not take it");
                }
            });
        }
    };

    // Shows `label` to `scanner` and waits until its dialog asks to close,
    // once.
    static bool closesOnScanning(Scanner &scanner, const QString &label)
    {
        // The spy is set up before the label is shown, so a close request that came at once would
        // still be counted. The result is false if none arrives within 5 seconds.
        QSignalSpy closing(&scanner.controller, &DialogController::closeRequested);
        scanner.source.show(label);
        return QTest::qWaitFor([&] { return closing.size() == 1; }, 5000);
    }

private slots:
    void init()
    {
        backend = startScopedBackend();
        QVERIFY(backend);
    }
    void cleanup()
    {
        // The scope is emptied while the backend still exists, so what it holds is not left
        // pointing at a server that is gone.
        AppScope::instance().clear();
        backend.reset();
    }

    void parseUdiReadsTheLabel_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<bool>("hasLot");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("length");
        // The brand expected whenever the code names none that is recognised. In the same way a
        // code without a lot gives LOT-2026-X with hasLot false, and missing sizes give 4.0 and
        // 10.0.
        const QString straumann = QStringLiteral("Straumann BLX Roxolid");
        QTest::newRow("osstem label") << "OSSTEM LOTAB12-3 D4.5 L11.5"
                                      << "Osstem TS III SA"
                                      << "AB12-3" << true << 4.5 << 11.5;
        // Both names are present and the Nobel one is expected. The placeholder lot looks like a
        // real one, so callers have to ask hasLot and not test the text.
        QTest::newRow("both brands") << "NOBEL OSSTEM"
                                     << "Nobel Biocare Active"
                                     << "LOT-2026-X" << false << 4.0 << 10.0;
        QTest::newRow("nothing matches") << "XYZ" << straumann << "LOT-2026-X" << false << 4.0 << 10.0;
        // Brand names are matched in capitals only, so this falls back to the default brand.
        QTest::newRow("lower-case brand") << "osstem nobel" << straumann << "LOT-2026-X" << false << 4.0 << 10.0;
        QTest::newRow("DIA") << "DIA3.75" << straumann << "LOT-2026-X" << false << 3.75 << 10.0;
        QTest::newRow("LEN") << "LEN8" << straumann << "LOT-2026-X" << false << 4.0 << 8.0;
        // The escape takes exactly four hex digits, so the string is the diameter sign followed by
        // the digit 5, not one longer code point.
        QTest::newRow("diameter sign") << "\u23005" << straumann << "LOT-2026-X" << false << 5.0 << 10.0;
        // GS1 digits: the first 10 starts the lot, even inside the product number.
        QTest::newRow("10 inside digits") << "(01)07612345109876(10)XY1" << straumann << "9876" << true << 4.0 << 10.0;
    }
    void parseUdiReadsTheLabel()
    {
        QFETCH(QString, code);
        QFETCH(QString, brand);
        QFETCH(QString, lot);
        QFETCH(bool, hasLot);
        QFETCH(double, diameter);
        QFETCH(double, length);
        // In the last row the digits 07612345109876 hold a 10 after 07612345, so the lot is the
        // 9876 that follows it, up to the bracket, and the XY1 behind the real (10) is not used.
        const UdiReading reading = parseUdi(code);
        QCOMPARE(reading.brand, brand);
        QCOMPARE(reading.lot, lot);
        QCOMPARE(reading.hasLot, hasLot);
        QCOMPARE(reading.diameter, diameter);
        QCOMPARE(reading.length, length);
    }

    void twoQuickCodesBookOnce()
    {
        backend->on("POST", adjustPath, ScriptedReply::json(200, R"({"status":"success"})", 150));
        Scanner scanner;
        QSignalSpy closing(&scanner.controller, &DialogController::closeRequested);
        scanner.source.show(QStringLiteral("OSSTEM LOTAB12-3 D4.5 L11.5"));
        // No event loop runs between the two calls, so the first booking cannot have been answered
        // yet. This is the moment at which a second code could book twice.
        scanner.source.show(QStringLiteral("NOBEL LOTZZ9"));
        // The flag must already be up when show() returns; if it rose only with the reply, the
        // second code would have got through.
        QVERIFY(scanner.controller.handled());
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(requests(adjustPath), 1);
        // Compared byte for byte, so key order and spacing count too. The raw string needs its own
        // delimiter j because the notes end in a bracket and a quote, which would close a plain
        // raw string early.
        QCOMPARE(
            lastBody(adjustPath),
            QByteArray(
                R"j({"inventory_item_id":55,"quantity":1,"adjustment_type":"SUB","reason":"DAMAGED_SCRAP","notes":"UDI Auto-Deplete: Osstem TS III SA (Lot: AB12-3)"})j"));
        QCOMPARE(scanner.handedOn.size(), 1);
        // The first code wins: the later one neither replaces its reading nor waits its turn
        // behind it.
        QCOMPARE(scanner.handedOn.first().lot, QStringLiteral("AB12-3"));
        QCOMPARE(snackBar().text(),
                 QStringLiteral("تم مسح باركود الغرسة: Osstem TS III SA (Lot: AB12-3) وخصمها من رصيد الكرسي"));
        QCOMPARE(snackBar().colour(), SnackBar::successColour());
    }

    void failedBookingRearms_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 503 << QByteArray(R"({"message":"down"})");
        // A 200 whose envelope says error is as much a failed booking as a 503, and must leave the
        // scanner ready in the same way.
        QTest::newRow("refusing envelope") << 200 << QByteArray(R"({"status":"error","message":"no stock"})");
    }
    void failedBookingRearms()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The scripted failure answers the first booking and the standing success answers the one
        // after it, so both scans run against one setup.
        backend->once("POST", adjustPath, ScriptedReply::json(status, body));
        backend->on("POST", adjustPath, ScriptedReply::json(200, R"({"status":"success"})"));
        Scanner scanner;
        QSignalSpy closing(&scanner.controller, &DialogController::closeRequested);
        scanner.source.show(QStringLiteral("LOTAB1"));
        // The flag going down is what lets the same label be scanned again; until then show()
        // would be ignored.
        QTRY_VERIFY(!scanner.controller.handled());
        QVERIFY(scanner.handedOn.isEmpty());
        QCOMPARE(closing.size(), 0);
        QVERIFY(!snackBar().showing());
        scanner.source.show(QStringLiteral("LOTAB1"));
        QTRY_COMPARE(closing.size(), 1);
        // One refused booking and one accepted. The reading is handed on once, after the accepted
        // one, so the caller never gets an implant whose booking failed.
        QCOMPARE(requests(adjustPath), 2);
        QCOMPARE(scanner.handedOn.size(), 1);
    }

    void failedCallbackDoesNotBookAgain()
    {
        backend->on("POST", adjustPath, ScriptedReply::json(200, R"({"status":"success"})"));
        Scanner scanner;
        scanner.failuresLeft = 1;
        QSignalSpy closing(&scanner.controller, &DialogController::closeRequested);
        scanner.source.show(QStringLiteral("LOTAB1 D5"));
        // The callback did get the reading, then threw. The booking had succeeded by then, which
        // is why the next scan has to be treated differently from one after a failed booking.
        QTRY_COMPARE(scanner.handedOn.size(), 1);
        QTRY_VERIFY(!scanner.controller.handled());
        QCOMPARE(closing.size(), 0);
        scanner.source.show(QStringLiteral("LOTAB1 D5"));
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(scanner.handedOn.size(), 2);
        // The second scan of the same label repeats the callback alone: two readings handed on,
        // one stock movement. Booking again would take two implants out for one used.
        QCOMPARE(requests(adjustPath), 1);
        QCOMPARE(snackBar().colour(), SnackBar::successColour());
    }

    void unmatchedLabelIsHandedOnUnbooked_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("stockHasLot");
        // The lookup would find an item here, so this row shows that a code without a lot is not
        // looked up at all.
        QTest::newRow("no lot in the code") << "OSSTEM D4.5" << true;
        QTest::newRow("no item of the lot") << "OSSTEM LOTQQ7" << false;
    }
    void unmatchedLabelIsHandedOnUnbooked()
    {
        QFETCH(QString, code);
        QFETCH(bool, stockHasLot);
        Scanner scanner;
        QStringList asked;
        // Takes the place of the Scanner's own lookup and must be set before the label is shown.
        // It notes each lot it is asked for.
        scanner.controller.setStockLookup(
            [&asked, stockHasLot](QString lot, bool) -> QCoro::Task<std::optional<ImplantStockItem>> {
                asked.append(lot);
                if (stockHasLot)
                    co_return ImplantStockItem{55, 3};
                co_return std::nullopt;
            });
        QSignalSpy closing(&scanner.controller, &DialogController::closeRequested);
        scanner.source.show(code);
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(requests(adjustPath), 0);
        QCOMPARE(scanner.handedOn.size(), 1);
        // The lookup is asked exactly when the code has a lot: not for OSSTEM D4.5, but for
        // LOTQQ7, which then finds nothing.
        QCOMPARE(asked.isEmpty(), !parseUdi(code).hasLot);
        QCOMPARE(snackBar().text(), ImplantUdiScanController::notBookedText());
        QCOMPARE(snackBar().colour(), SnackBar::errorColour());
    }

    // An unreadable stores list or stock is not "no such lot": the lookup
    // raises, so the scan can tell the two apart.
    void lotIsLookedUpInTheShownStore_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<int>("storesStatus");
        QTest::addColumn<int>("stockStatus");
        QTest::addColumn<int>("itemId");
        QTest::addColumn<bool>("unreadable");
        // The other item's batch, AB12, is the start of this lot, so a match on part of the text
        // could pick item 7 instead of 8.
        QTest::newRow("matching batch") << "AB12-3" << 200 << 200 << 8 << false;
        QTest::newRow("no such batch") << "ZZ1" << 200 << 200 << 0 << false;
        QTest::newRow("stock not loaded") << "AB12-3" << 200 << 503 << 0 << true;
        QTest::newRow("stores not loaded") << "AB12-3" << 503 << 200 << 0 << true;
    }
    void lotIsLookedUpInTheShownStore()
    {
        QFETCH(QString, lot);
        QFETCH(int, storesStatus);
        QFETCH(int, stockStatus);
        QFETCH(int, itemId);
        QFETCH(bool, unreadable);
        // Two stores are listed and the chair's one is expected to be read. The stores' own status
        // varies by row, so the first of the two requests can fail as well.
        backend->on("GET", "/api/dental/wms/stores/", ScriptedReply::json(storesStatus, R"({"status":"success","data":[
            {"id":2,"name":"مخزن كرسي 1","store_type":"chair_room"},{"id":3,"name":"مخزن الجراحة"}]})"));
        backend->on("GET", "/api/dental/wms/stores/2/inventory/",
                    ScriptedReply::json(stockStatus, R"({"status":"success","data":[
            {"id":7,"item_name":"Straumann BLX","batch_number":"AB12"},{"id":8,"item_name":"Osstem TS III","batch_number":"AB12-3"}]})"));
        const auto outcome = settle(implantStockItemForLot(lot, false));
        if (unreadable) {
            QVERIFY(outcome.error);
            // The error is held as an exception pointer and has to be thrown again for the macro
            // to check its type.
            QVERIFY_THROWS_EXCEPTION(StockUnreadable, std::rethrow_exception(outcome.error));
            // A failed lookup has no value, so the checks below must not be reached.
            return;
        }
        const auto found = outcome.value.value();
        // 0 stands for no item, so found and not found share one comparison; no item in the
        // fixture has that id.
        QCOMPARE(found ? found->itemId : 0, itemId);
        if (found)
            QCOMPARE(found->storeId, 2);
        QVERIFY(backend->requestsTo(QStringLiteral("/api/dental/wms/stores/3/inventory/")).isEmpty());
    }

    // While the stock cannot be read the dialog stays open with its own red
    // text, books nothing and hands nothing on; once it can, the label books.
    void unreadableStockKeepsTheDialogAndBooksOnceItCan()
    {
        backend->on("POST", adjustPath, ScriptedReply::json(200, R"({"status":"success"})"));
        Scanner scanner;
        // The lookup holds this by reference, so setting it later changes what the next scan meets
        // without installing a new lookup.
        bool reachable = false;
        scanner.controller.setStockLookup([&reachable](QString, bool) -> QCoro::Task<std::optional<ImplantStockItem>> {
            if (!reachable)
                throw StockUnreadable();
            co_return ImplantStockItem{55, 3};
        });
        QSignalSpy closing(&scanner.controller, &DialogController::closeRequested);
        scanner.source.show(QStringLiteral("LOTAB1"));
        QTRY_COMPARE(scanner.controller.stockError(), ImplantUdiScanController::stockUnreadableText());
        QCOMPARE(closing.size(), 0);
        QVERIFY(scanner.handedOn.isEmpty());
        QCOMPARE(requests(adjustPath), 0);
        QVERIFY(!snackBar().showing());
        // Reports in the pause are not looked up.
        scanner.source.show(QStringLiteral("LOTAB1"));
        // Still handled although nothing was booked: the flag stays up through the pause, so a
        // camera that keeps seeing the same label does not ask again with each frame.
        QVERIFY(scanner.controller.handled());
        // The limit is derived from the pause itself plus 2 seconds of slack, so the wait still
        // fits if the pause is changed.
        QTRY_VERIFY_WITH_TIMEOUT(!scanner.controller.handled(), ImplantUdiScanController::unreadablePauseMs + 2000);

        reachable = true;
        scanner.source.show(QStringLiteral("LOTAB1"));
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(requests(adjustPath), 1);
        QCOMPARE(scanner.handedOn.size(), 1);
        // The red text has to go once a booking succeeds, or the dialog would show an error beside
        // a success.
        QCOMPARE(scanner.controller.stockError(), QString());
        QCOMPARE(snackBar().colour(), SnackBar::successColour());
    }

    // A label holds no serial: the same text in two dialogs is two implants
    // and books twice, also when the first dialog closed before its reply
    // (its booking still runs to the store's reload).
    void eachDialogBooksTheLabelItAccepts_data()
    {
        QTest::addColumn<bool>("closeFirstWhileBooking");
        QTest::newRow("one after the other") << false;
        QTest::newRow("first closed while booking") << true;
    }
    void eachDialogBooksTheLabelItAccepts()
    {
        QFETCH(bool, closeFirstWhileBooking);
        backend->on("POST", adjustPath, ScriptedReply::json(200, R"({"status":"success"})", 150));
        const QString label = QStringLiteral("OSSTEM LOTAB12-3 D4.5");
        const QString reloadPath = QStringLiteral("/api/dental/wms/stores/3/inventory/");
        // Held by pointer so that the first dialog can be destroyed in the middle of the test.
        auto first = std::make_unique<Scanner>();
        if (closeFirstWhileBooking) {
            first->source.show(label);
            // Waits until the booking has reached the backend. Destroying the dialog earlier could
            // end the scan before anything was sent, and the test would no longer be about a
            // booking under way.
            QTRY_COMPARE(requests(adjustPath), 1);
            first.reset();
        } else {
            QVERIFY(closesOnScanning(*first, label));
        }
        // Reached in both rows. In the closed one it shows that the booking went on without its
        // controller, and it settles the first dialog's requests before the second one's are
        // counted.
        QTRY_COMPARE(requests(reloadPath), 1);

        Scanner second;
        QVERIFY(closesOnScanning(second, label));
        QCOMPARE(requests(adjustPath), 2);
        QCOMPARE(second.handedOn.size(), 1);
        QCOMPARE(snackBar().text(), ImplantUdiScanController::bookedText(parseUdi(label)));
        QTRY_COMPARE(requests(reloadPath), 2);
    }

    // Each dialog reads the store's stock afresh for its first label rather
    // than trusting what an earlier screen loaded.
    void eachDialogReadsTheStockAfresh()
    {
        const QString stockPath = QStringLiteral("/api/dental/wms/stores/2/inventory/");
        backend->on("GET", "/api/dental/wms/stores/",
                    ScriptedReply::json(200, R"({"status":"success","data":[{"id":2,"name":"مخزن كرسي 1"}]})"));
        backend->on("GET", stockPath, ScriptedReply::json(200, R"({"status":"success","data":[
            {"id":7,"item_name":"Osstem TS III","batch_number":"AB12-3"}]})"));
        // Stands for the earlier screen: it loads the stock while the batch still has id 7.
        QCOMPARE(settle(implantStockItemForLot(QStringLiteral("AB12-3"), false)).value.value()->itemId, 7);
        // Same path and same batch but a new id, so the number in the booking tells a fresh read
        // (9) from a remembered one (7).
        backend->on("GET", stockPath, ScriptedReply::json(200, R"({"status":"success","data":[
            {"id":9,"item_name":"Osstem TS III","batch_number":"AB12-3"}]})"));
        backend->on("POST", adjustPath, ScriptedReply::json(200, R"({"status":"success"})"));

        Scanner scanner;
        // The real lookup, since the Scanner's own one answers without reading any stock.
        scanner.controller.setStockLookup(implantStockItemForLot);
        QSignalSpy closing(&scanner.controller, &DialogController::closeRequested);
        scanner.source.show(QStringLiteral("LOTAB12-3"));
        QTRY_COMPARE(closing.size(), 1);
        QVERIFY(lastBody(adjustPath).startsWith(R"({"inventory_item_id":9,)"));
    }

    // The store's stock is read again with the implant gone.
    void bookingReloadsTheStoresStock()
    {
        backend->on("POST", adjustPath, ScriptedReply::json(200, R"({"status":"success"})"));
        // The pair is item id, then store id; the 3 is what appears in the reload's path.
        QVERIFY(settle(bookImplantOut({55, 3}, parseUdi(QStringLiteral("LOTAB1")))));
        QTRY_COMPARE(requests(QStringLiteral("/api/dental/wms/stores/3/inventory/")), 1);
    }

    void printedLabelIsReadFromACameraFrame_data()
    {
        // The enums travel through the table as int and are cast back in the test. Each symbology
        // and each pixel format is covered once, not every pairing.
        QTest::addColumn<int>("symbology");
        QTest::addColumn<int>("pixelFormat");
        QTest::newRow("DataMatrix, NV12")
            << int(ZXing::BarcodeFormat::DataMatrix) << int(QVideoFrameFormat::Format_NV12);
        QTest::newRow("Code 128, BGRA") << int(ZXing::BarcodeFormat::Code128)
                                        << int(QVideoFrameFormat::Format_BGRA8888);
    }
    void printedLabelIsReadFromACameraFrame()
    {
        QFETCH(int, symbology);
        QFETCH(int, pixelFormat);
        const QString code = QStringLiteral("OSSTEM LOTAB12-3 D4.5 L11.5");
        // Declared before the camera source that is given its address, so it is destroyed after
        // it.
        QVideoSink sink;
        CameraBarcodeSource camera;
        camera.setVideoSink(&sink);
        // No device is needed for decoding: frames put into the sink by hand are read although the
        // source reports no camera.
        QVERIFY(!camera.hasCamera());
        QSignalSpy detected(&camera, &BarcodeSource::detected);
        const QVideoFrame frame = cameraFrame(printedLabel(ZXing::BarcodeFormat(symbology), code),
                                              QVideoFrameFormat::PixelFormat(pixelFormat));
        sink.setVideoFrame(frame);
        // Frames that come while a decode runs, or too soon after one, are dropped.
        sink.setVideoFrame(frame);
        QTRY_COMPARE(detected.size(), 1);
        // The spy keeps one argument list per signal; its first argument is the list of codes.
        QCOMPARE(detected.first().first().toStringList(), QStringList{code});
        // A single report could also mean that the second had not arrived yet, so the test leaves
        // it time to show up before counting again.
        QTest::qWait(50);
        QCOMPARE(detected.size(), 1);
    }

    void prognosisPostsTheTooth()
    {
        backend->on("POST", "/api/dental/workspace/12/tooth-prognosis/",
                    ScriptedReply::json(200, R"({"status":"success"})"));
        ToothPrognosisNotifier &notifier = toothPrognosisProvider();
        // The spaces around the ratio are there to be trimmed: the body below must hold 1:1.5. The
        // 12 goes into the path and the 36 into the body.
        QCOMPARE(settle(notifier.saveToothPrognosis(QStringLiteral("  1:1.5 "), ToothPrognosisNotifier::defaultNotes(),
                                                    QStringLiteral("questionable"), 12, 36))
                     .value,
                 true);
        QCOMPARE(
            lastBody("/api/dental/workspace/12/tooth-prognosis/"),
            QByteArray(
                R"({"tooth_fdi":36,"prognosis":"questionable","crown_to_root_ratio":"1:1.5","risk_factors":{"mobility":0,"furcation":0},"notes":"دعم عظمي كافٍ ولا توجد رخاوة"})"));
        QVERIFY(!notifier.isLoading() && !notifier.hasError());
    }

    void prognosisRefusalKeepsItsText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refusing envelope")
            << 200 << QByteArray(R"({"status":"error","message":"السجل مغلق"})") << "السجل مغلق";
        // Without a message in the reply the notifier falls back to its own text, so the user is
        // never shown an empty error.
        QTest::newRow("no message") << 200 << QByteArray(R"({"status":"failed"})") << "فشل حفظ التنبؤ السريري";
    }
    void prognosisRefusalKeepsItsText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        backend->on("POST", "/api/dental/workspace/3/tooth-prognosis/", ScriptedReply::json(status, body));
        ToothPrognosisNotifier &notifier = toothPrognosisProvider();
        // Empty ratio and notes do not stop the request: the texts expected below depend on the
        // backend's reply.
        QCOMPARE(settle(notifier.saveToothPrognosis({}, {}, QStringLiteral("good"), 3, 11)).value, false);
        QVERIFY(notifier.hasError());
        QCOMPARE(notifier.errorText(), text);
    }

    void careCardRecipientIsThePatientsOwnPhone_data()
    {
        QTest::addColumn<QByteArray>("patients");
        QTest::addColumn<QString>("phone");
        // The wanted patient is second in the list, so taking the first entry would fail. The
        // phone loses its outer spaces but keeps the inner ones.
        QTest::newRow("id and name") << QByteArray(
            R"([{"id":4,"full_name":"سلوى","phone":"777200102"},{"id":12,"full_name":"خالد العمري","phone":" +967 777 200 101 "}])")
                                     << "+967 777 200 101";
        // The id may come as text and under other keys, as may the name and the phone.
        QTest::newRow("other keys") << QByteArray(
            R"([{"patient_id":"12","name":"خالد العمري","phone_number":"733000111"}])")
                                    << "733000111";
        // The number fits but the name does not, so there is no recipient: a care card must not
        // reach another person's phone.
        QTest::newRow("another name under the number")
            << QByteArray(R"([{"id":12,"full_name":"سلوى","phone":"777200102"}])") << QString();
        QTest::newRow("no phone") << QByteArray(R"([{"id":12,"full_name":"خالد العمري","phone":"  "}])") << QString();
        QTest::newRow("not listed") << QByteArray("[]") << QString();
    }
    void careCardRecipientIsThePatientsOwnPhone()
    {
        QFETCH(QByteArray, patients);
        QFETCH(QString, phone);
        QList<Json> list;
        for (const Json &patient : Json::parse(patients.toStdString()))
            list.append(patient);
        // The name is passed with a leading space, which must not count as a difference. No
        // recipient becomes an empty string, to match the rows that expect none.
        QCOMPARE(careCardRecipient(list, 12, QStringLiteral(" خالد العمري")).value_or(QString()), phone);
    }

    void careCardGoesToThePatient()
    {
        backend->on(
            "GET", "/api/patients/search/",
            ScriptedReply::json(
                200, R"({"status":"success","data":[{"id":12,"full_name":"خالد العمري","phone":"777200101"}]})"));
        backend->on("POST", careCardPath, ScriptedReply::json(200, R"({"status":"success"})"));
        PostOpCareCardController controller;
        // Set by name, as a dialog's bindings would. A misspelt name would not fail here; it would
        // just add a dynamic property that the controller does not read.
        controller.setProperty("patientId", 12);
        controller.setProperty("patientName", QStringLiteral("خالد العمري"));
        QSignalSpy closing(&controller, &DialogController::closeRequested);
        // Picked by position, so the expected body below depends on the order of the cards as well
        // as on their text.
        const PostOpCareCard rct = postOpCareCards().at(1);
        QCOMPARE(settle(controller.dispatchCareCardTask(rct.procedureTitle, rct.careBody)).value, true);
        // Inside the raw string the \n stays as two characters, which is how JSON writes the line
        // break between the two points.
        QCOMPARE(
            lastBody(careCardPath),
            QByteArray(
                R"({"phone":"777200101","patient_name":"خالد العمري","procedure_title":"علاج العصب والجذور","care_body":"• تجنب المضغ على السن حتى موعد وضع التاج.\n• تناول المسكنات الموصوفة عند الحاجة."})"));
        QCOMPARE(closing.size(), 1);
        QCOMPARE(snackBar().text(), PostOpCareCardController::sentText());
        QCOMPARE(snackBar().colour(), SnackBar::successColour());
    }

    void careCardWithoutPhoneIsRefused()
    {
        backend->on("GET", "/api/patients/search/",
                    ScriptedReply::json(200, R"({"status":"success","data":[{"id":12,"full_name":"خالد العمري"}]})"));
        PostOpCareCardController controller;
        controller.setProperty("patientId", 12);
        controller.setProperty("patientName", QStringLiteral("خالد العمري"));
        QCOMPARE(settle(controller.dispatchCareCardTask(QStringLiteral("الخلع الجراحي"), QStringLiteral("•"))).value,
                 false);
        QCOMPARE(requests(careCardPath), 0);
        // The search was answered, so the recipient counts as known even though it has no phone.
        // That keeps this case apart from a search that has not succeeded.
        QVERIFY(controller.recipientKnown());
        QCOMPARE(snackBar().text(), PostOpCareCardController::noPhoneText());
        QCOMPARE(snackBar().colour(), SnackBar::errorColour());
    }

    void careCardReplyDecidesTheMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("text");
        // A reply without a status is taken as sent, and its own message is shown in place of the
        // standard text.
        QTest::newRow("message") << 200 << QByteArray(R"({"message":"أُرسلت"})") << true << "أُرسلت";
        QTest::newRow("refusing envelope")
            << 200 << QByteArray(R"({"status":"error","message":"رقم غير صالح"})") << false << "Error: رقم غير صالح";
        // A message that is a number makes the dispatch fail even under a 200, so a malformed
        // reply is not shown as a success.
        QTest::newRow("message not a text")
            << 200 << QByteArray(R"({"message":7})") << false << "Error: the reply's message is not a text";
    }
    void careCardReplyDecidesTheMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, sent);
        QFETCH(QString, text);
        backend->on(
            "GET", "/api/patients/search/",
            ScriptedReply::json(200, R"({"status":"success","data":[{"id":12,"full_name":"خالد","phone":"777"}]})"));
        backend->on("POST", careCardPath, ScriptedReply::json(status, body));
        PostOpCareCardController controller;
        controller.setProperty("patientId", 12);
        controller.setProperty("patientName", QStringLiteral("خالد"));
        QCOMPARE(settle(controller.dispatchCareCardTask(QStringLiteral("t"), QStringLiteral("b"))).value, sent);
        QCOMPARE(snackBar().text(), text);
        QCOMPARE(snackBar().colour(), sent ? SnackBar::successColour() : SnackBar::errorColour());
    }
};

// The class with Q_OBJECT lives in this source file, so the moc output has to be included below
// it; without that its meta-object would be undefined at link time.
QTEST_MAIN(ChairsideTest)
#include "tst_chairside.moc"
