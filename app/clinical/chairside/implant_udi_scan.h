// The implant label scanner's controller: takes the first code a barcode
// source reports, reads it with parseUdi, books the implant out of the
// chair-side stock (one booking per scan) and hands the reading to the
// opener. A failed booking or a failed callback re-arms the scanner; a code
// this dialog already booked is never booked again by it, only handed on. A
// label holds no serial, so two implants from one box read alike: a new
// dialog scanning the same text is another implant and books again.
//
//   ImplantUdiScanController { fdi: 36; source: camera }   // QML: .submitTypedLabel(text)
#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroTask>

#include "barcode_source.h"
#include "data/dialog_controller.h"
#include "implant_udi.h"
#include "net/json_read.h"

// A stock item that an implant label books out, and its store.
struct ImplantStockItem {
    int itemId = 0;
    int storeId = 0;
};
// The stock item whose batch is the lot, or none; `afresh`: read the stock
// again first instead of trusting what an earlier screen loaded.
using ImplantStockLookup = std::function<QCoro::Task<std::optional<ImplantStockItem>>(QString lot, bool afresh)>;
// Hands a reading on; it raises when the opener could not take it.
using UdiScanCallback = std::function<void(const UdiReading &)>;

// Raised by a lookup when the stores or their stock cannot be read: the lot
// may well be there, so the scan is neither booked nor reported as unmatched.
struct StockUnreadable : std::runtime_error {
    StockUnreadable() : std::runtime_error("the chair-side stock could not be read") {}
};

// The chair-side stock item of the lot: the item whose batch number is the
// lot in the store the stores screen shows (the picked one, else the first
// listed), loading the list and its stock when they have not loaded yet, and
// the stock again when `afresh`; a load under way is waited for. None when
// the stock was read and holds no such item (or no store is listed); raises
// StockUnreadable when they cannot be loaded.
QCoro::Task<std::optional<ImplantStockItem>> implantStockItemForLot(QString lot, bool afresh);
// Books one implant out of its store (the stock subtraction, reason
// "DAMAGED_SCRAP", notes "UDI Auto-Deplete: ..."); raises when the service
// refuses it. A booking reloads the store's stock.
QCoro::Task<void> bookImplantOut(ImplantStockItem item, UdiReading reading);

// The opener's callback, handed to the dialog as an object (QML cannot carry
// a C++ function); it lives as long as the launcher waits for the dialog.
class UdiScanReceiver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the launcher that opens the scan dialog")
public:
    explicit UdiScanReceiver(UdiScanCallback callback, QObject *parent = nullptr)
        : QObject(parent), m_callback(std::move(callback))
    {
    }
    void hand(const UdiReading &reading) const;

private:
    UdiScanCallback m_callback;
};

class ImplantUdiScanController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int fdi MEMBER m_fdi NOTIFY fdiChanged)
    Q_PROPERTY(BarcodeSource *source READ source WRITE setSource NOTIFY sourceChanged)
    // True from an accepted code until the scan ends or re-arms.
    Q_PROPERTY(bool handled READ handled NOTIFY handledChanged)
    // The opener's callback (none: the reading goes nowhere).
    Q_PROPERTY(UdiScanReceiver *receiver READ receiver WRITE setReceiver NOTIFY receiverChanged)
    // Shown in red while the last scan could not read the stock; cleared by
    // a scan that reads it.
    Q_PROPERTY(QString stockError READ stockError NOTIFY stockErrorChanged)
public:
    explicit ImplantUdiScanController(QObject *parent = nullptr);

    static QString bookedText(const UdiReading &reading);
    static QString notBookedText() { return QStringLiteral("لم يُخصم من المخزون: لا توجد تشغيلة مطابقة"); }
    static QString stockUnreadableText()
    {
        return QStringLiteral("تعذر قراءة مخزون الكرسي، ولم تُخصم الزرعة. أعد المسح للمحاولة مرة أخرى.");
    }
    // After an unreadable stock the scanner waits this long before it takes
    // a code again, so a camera that keeps reporting the label does not send
    // a lookup per frame.
    static constexpr int unreadablePauseMs = 1500;

    BarcodeSource *source() const { return m_source; }
    void setSource(BarcodeSource *source);
    bool handled() const { return m_handled; }
    UdiScanReceiver *receiver() const { return m_receiver; }
    void setReceiver(UdiScanReceiver *receiver);
    QString stockError() const { return m_stockError; }

    // In place of the receiver (tests).
    void setCallback(UdiScanCallback callback) { m_callback = std::move(callback); }
    // Starts as implantStockItemForLot.
    void setStockLookup(ImplantStockLookup lookup) { m_lookup = std::move(lookup); }

    // One detection report: the first non-empty code is scanned unless a
    // scan is under way.
    Q_INVOKABLE void takeCodes(const QStringList &codes);
    // A label typed by hand (a machine without a camera).
    Q_INVOKABLE void submitTypedLabel(const QString &label);

    // Reads, books and hands on one code; true when it was handed on.
    QCoro::Task<bool> handleUdiScan(QString code);

signals:
    void fdiChanged();
    void sourceChanged();
    void handledChanged();
    void receiverChanged();
    void stockErrorChanged();

private:
    // The item of the lot, or none, once the stock was read.
    struct StockLookup {
        bool read = false;
        std::optional<ImplantStockItem> item;
    };
    void setHandled(bool handled);
    void setStockError(QString text);
    QCoro::Task<StockLookup> stockItemFor(QString lot);

    int m_fdi = 11;
    QPointer<BarcodeSource> m_source;
    bool m_handled = false;
    UdiScanCallback m_callback;
    QPointer<UdiScanReceiver> m_receiver;
    ImplantStockLookup m_lookup;
    QString m_stockError;
    // This dialog has read the stock: later labels use what it read.
    bool m_stockRead = false;
    // The codes this dialog booked out; a re-arm hands them on unbooked.
    QSet<QString> m_bookedCodes;
};
