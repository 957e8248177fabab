/*
 * Carries one barcode text from detection through stock booking to the opener. Camera reports and
 * typed labels both enter through takeCodes, where the handled flag admits one scan at a time.
 * handleUdiScan then parses the text, looks up the lot, books a matching item, hands the reading
 * on and asks the dialog to close. A failure while the dialog is shown clears the flag, and booked
 * codes are remembered so that a repeat is not booked twice.
 */
#include "implant_udi_scan.h"

#include <QTimer>

#include "core/app_scope.h"
#include "ui/snack_bar.h"

QString ImplantUdiScanController::bookedText(const UdiReading &reading)
{
    return QStringLiteral("تم مسح باركود الغرسة: ") + reading.brand + QStringLiteral(" (Lot: ") + reading.lot
        + QStringLiteral(") وخصمها من رصيد الكرسي");
}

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

void ImplantUdiScanController::setStockError(QString text)
{
    if (m_stockError == text)
        return;
    m_stockError = std::move(text);
    emit stockErrorChanged();
}

void ImplantUdiScanController::takeCodes(const QStringList &codes)
{
    if (m_handled || codes.isEmpty() || codes.first().isEmpty())
        return;
    // Set before the coroutine starts, so a report that arrives while it is suspended is turned
    // away.
    setHandled(true);
    handleUdiScan(codes.first());
}

void ImplantUdiScanController::submitTypedLabel(const QString &label)
{
    takeCodes({label.trimmed()});
}

QCoro::Task<ImplantUdiScanController::StockLookup> ImplantUdiScanController::stockItemFor(QString lot)
{
    if (!m_lookup)
        co_return StockLookup{true, std::nullopt};
    StockLookup found;
    try {
        // The stock is read afresh until one lookup has succeeded in this dialog. A lookup that
        // raises leaves read false, which keeps "could not be read" apart from "read, but no such
        // lot".
        found.item = co_await m_lookup(std::move(lot), !m_stockRead);
        found.read = true;
    } catch (...) {
    }
    co_return found;
}

QCoro::Task<bool> ImplantUdiScanController::handleUdiScan(QString code)
{
    // The controller can be destroyed during an await, so this pointer is tested before members
    // are touched again.
    QPointer<ImplantUdiScanController> alive(this);
    const UdiReading reading = parseUdi(code);
    const bool alreadyBooked = m_bookedCodes.contains(code);
    std::optional<ImplantStockItem> item;
    if (!alreadyBooked) {
        // Without a lot there is nothing to look up: no item is booked, yet the reading is still
        // handed on.
        if (reading.hasLot) {
            const StockLookup found = co_await stockItemFor(reading.lot);
            if (!alive)
                co_return false;
            if (!found.read) {
                // Nothing is known about the lot: the dialog stays, says so,
                // and takes the label again after a pause.
                setStockError(stockUnreadableText());
                QTimer::singleShot(unreadablePauseMs, this, [this] {
                    if (shown())
                        setHandled(false);
                });
                co_return false;
            }
            setStockError(QString());
            m_stockRead = true;
            item = found.item;
        }
        if (item) {
            bool booked = true;
            try {
                // Runs to its end (the store's reload included) even when
                // the dialog closes meanwhile.
                co_await bookImplantOut(*item, reading);
            } catch (...) {
                booked = false;
            }
            if (!alive)
                co_return false;
            // Recorded before the reading is handed on: if the callback then raises, the next scan
            // of this code skips the booking and only repeats the hand-over.
            if (booked)
                m_bookedCodes.insert(code);
            if (!booked) {
                // Silently re-armed: the operator scans again or cancels.
                if (shown())
                    setHandled(false);
                co_return false;
            }
        }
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
    // The booking and the hand-over are done by now, so a closed dialog still counts as success;
    // only the closing and the message are left out.
    if (!shown())
        co_return true;
    emit closeRequested();
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (alreadyBooked || item)
        snackBar.showSuccess(bookedText(reading));
    else
        snackBar.showError(notBookedText());
    co_return true;
}
