/*
 * Turns a scanned or typed implant label into a stock booking and a hand-over of the reading.
 * Codes from the barcode source and typed labels both go through takeCodes, which lets one label
 * through at a time; handleUdiScan then looks up the lot, books a matching item out, hands the
 * reading on and closes the dialog. A failed booking or hand-over arms the scanner again while the
 * dialog is shown.
 */
#include "implant_udi_scan.h"

#include "core/app_scope.h"
#include "ui/snack_bar.h"

QString ImplantUdiScanController::bookedText(const UdiReading &reading)
{
    return QStringLiteral("تم مسح باركود الغرسة: ") + reading.brand + QStringLiteral(" (Lot: ") + reading.lot
           + QStringLiteral(") وخصمها من رصيد الكرسي");
}

// An exception from the callback passes through to handleUdiScan, which then keeps the dialog
// open.
void UdiScanReceiver::hand(const UdiReading &reading) const
{
    if (m_callback)
        m_callback(reading);
}

ImplantUdiScanController::ImplantUdiScanController(QObject *parent)
    : DialogController(parent), m_lookup(implantStockItemForLot)
{
}

void ImplantUdiScanController::setReceiver(UdiScanReceiver *receiver)
{
    if (m_receiver == receiver)
        return;
    m_receiver = receiver;
    emit receiverChanged();
}

void ImplantUdiScanController::setSource(BarcodeSource *source)
{
    if (m_source == source)
        return;
    // Without this, codes from the replaced source would still reach takeCodes.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &BarcodeSource::detected, this, &ImplantUdiScanController::takeCodes);
    emit sourceChanged();
}

void ImplantUdiScanController::setHandled(bool handled)
{
    if (m_handled == handled)
        return;
    m_handled = handled;
    emit handledChanged();
}

void ImplantUdiScanController::takeCodes(const QStringList &codes)
{
    if (m_handled || codes.isEmpty() || codes.first().isEmpty())
        return;
    // Set before the coroutine starts, because that may suspend in the lookup: codes detected
    // meanwhile stop at the check above instead of booking twice.
    setHandled(true);
    handleUdiScan(codes.first());
}

void ImplantUdiScanController::submitTypedLabel(const QString &label)
{
    takeCodes({label.trimmed()});
}

QCoro::Task<std::optional<ImplantStockItem>> ImplantUdiScanController::stockItemFor(QString lot)
{
    // A stock that cannot be read has no matching batch.
    if (!m_lookup)
        co_return std::nullopt;
    std::optional<ImplantStockItem> item;
    try {
        item = co_await m_lookup(std::move(lot));
    } catch (...) {
    }
    co_return item;
}

QCoro::Task<bool> ImplantUdiScanController::handleUdiScan(QString code)
{
    QPointer<ImplantUdiScanController> alive(this);
    const UdiReading reading = parseUdi(code);
    // A label whose hand-over failed after the booking is still remembered here, so reading it
    // again repeats the hand-over but not the booking.
    if (m_bookedCode != code) {
        std::optional<ImplantStockItem> item;
        if (reading.hasLot)
            item = co_await stockItemFor(reading.lot);
        // The controller may have been destroyed during the wait; no member may be touched then.
        if (!alive)
            co_return false;
        if (item) {
            bool booked = true;
            try {
                co_await bookImplantOut(*item, reading);
            } catch (...) {
                booked = false;
            }
            if (!alive)
                co_return false;
            if (!booked) {
                // Silently re-armed: the operator scans again or cancels.
                if (shown())
                    setHandled(false);
                co_return false;
            }
        }
        m_bookedCode = code;
        m_bookedItem = item.has_value();
    }
    try {
        if (m_callback)
            m_callback(reading);
        else if (m_receiver)
            m_receiver->hand(reading);
    } catch (...) {
        if (shown())
            setHandled(false);
        co_return false;
    }
    if (!shown())
        co_return true;
    emit closeRequested();
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (m_bookedItem)
        snackBar.showSuccess(bookedText(reading));
    else
        snackBar.showError(notBookedText());
    co_return true;
}
