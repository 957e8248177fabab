#include "implant_udi_scan.h"

#include <stdexcept>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/reply_envelope.h"
#include "ui/snack_bar.h"

Json implantDepletionBody(int itemId, const UdiReading &reading)
{
    Json body = Json::object();
    body["inventory_item_id"] = itemId;
    body["quantity"] = 1.0;
    body["adjustment_type"] = "SUB";
    body["reason"] = "DAMAGED_SCRAP";
    body["notes"] = udiDepletionNote(reading).toStdString();
    return body;
}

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

void ImplantUdiScanController::takeCodes(const QStringList &codes)
{
    if (m_handled || codes.isEmpty() || codes.first().isEmpty())
        return;
    setHandled(true);
    handleUdiScan(codes.first());
}

void ImplantUdiScanController::submitTypedLabel(const QString &label)
{
    takeCodes({label.trimmed()});
}

QCoro::Task<std::optional<int>> ImplantUdiScanController::stockItemFor(QString lot)
{
    // A stock that cannot be read has no matching batch.
    if (!m_lookup)
        co_return std::nullopt;
    std::optional<int> itemId;
    try {
        itemId = co_await m_lookup(std::move(lot));
    } catch (...) {
    }
    co_return itemId;
}

QCoro::Task<bool> ImplantUdiScanController::handleUdiScan(QString code)
{
    QPointer<ImplantUdiScanController> alive(this);
    const UdiReading reading = parseUdi(code);
    if (m_bookedCode != code) {
        std::optional<int> itemId;
        if (reading.hasLot)
            itemId = co_await stockItemFor(reading.lot);
        if (!alive)
            co_return false;
        if (itemId) {
            bool booked = false;
            try {
                const Json body = implantDepletionBody(*itemId, reading);
                const ApiResponse reply =
                    co_await apiClientProvider().post(QStringLiteral("dental_financial/stores/ajax/adjust-stock/"), body);
                booked = !isFailureEnvelope(reply.body);
            } catch (...) {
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
        m_bookedItem = itemId.has_value();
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
