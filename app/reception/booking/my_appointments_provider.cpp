/*
 * Reads the patient's appointments out of the health record reply and turns each one into display
 * lines and links. A single provider in the application scope holds the JSON; cards() starts the
 * load when needed and builds the cards again at each read, so no card outdates the data it came
 * from.
 */
#include "my_appointments_provider.h"

#include "core/app_scope.h"
#include "net/reply_envelope.h"
#include "net/url_paths.h"
#include "ui/ui_helpers.h"

std::optional<Json> readMyAppointments(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    const Json *data = firstPresent(body, {"data"});
    if (!data)
        return Json::array();
    if (!data->is_object())
        return std::nullopt;
    const Json *list = firstPresent(*data, {"appointments"});
    if (!list)
        return Json::array();
    if (!list->is_array())
        return std::nullopt;
    // One bad entry rejects the whole reply, where the doctor directory would turn empty instead.
    for (const Json &appointment : *list)
        if (!appointment.is_object())
            return std::nullopt;
    return *list;
}

MyAppointmentCard appointmentCard(const Json &appointment)
{
    const std::optional<QString> id = textOf(appointment, {"id"});
    // The text form of the id serves the number and the room link, so an id such as "a-7" can have
    // a room but no payment link.
    const std::optional<QString> room = id ? encodePathSegment(*id) : std::nullopt;
    // The payment route reads its id as an integer: only one that is gets a link.
    const std::optional<qint64> payable = intOf(appointment, {"id"});
    MyAppointmentCard card;
    // "#" and the id isolated left to right, so "#" stays before it.
    card.numberText = QStringLiteral("موعد ") + isolatedLtr(u'#' + id.value_or(QStringLiteral("—")));
    card.doctorLine =
        QStringLiteral("الطبيب: ") + textOf(appointment, {"doctor_name"}, QStringLiteral("د. استشاري الأسنان"));
    // Each value is isolated by itself, placeholders included, so its digits and separators keep
    // their order inside the right-to-left line.
    card.dateLine = QStringLiteral("التاريخ: ") + isolatedLtr(textOf(appointment, {"date"}, QStringLiteral("--")))
        + QStringLiteral(" • الوقت: ") + isolatedLtr(textOf(appointment, {"time"}, QStringLiteral("--:--")));
    card.status = textOf(appointment, {"status_display", "status"}, QStringLiteral("مجدول"));
    if (room)
        card.roomLocation = QStringLiteral("/telemedicine/") + *room;
    if (payable)
        card.paymentLocation = QStringLiteral("/payment/") + QString::number(*payable);
    return card;
}

MyAppointmentsProvider::MyAppointmentsProvider(AppScope &scope)
    : JsonLoad(QStringLiteral("api/patient/my-health-record/"), readMyAppointments,
               QStringLiteral("تعذر تحميل المواعيد"))
{
    // Only drops the data; the next read of cards() makes the new request.
    connect(&scope, &AppScope::userDataReset, this, &JsonLoad::drop);
}

MyAppointmentsProvider *MyAppointmentsProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<MyAppointmentsProvider>(engine, js);
}

QList<MyAppointmentCard> MyAppointmentsProvider::cards()
{
    ensureLoaded();
    QList<MyAppointmentCard> cards;
    // Guards value(), which is read only once a reply has been accepted.
    if (loaded())
        for (const Json &appointment : value())
            cards.append(appointmentCard(appointment));
    return cards;
}

MyAppointmentsProvider &myAppointmentsProvider()
{
    return AppScope::instance().get<MyAppointmentsProvider>();
}
