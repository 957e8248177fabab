/*
 * Reads single values and lists out of the service's records, giving the fallback, false or
 * nothing when the shape is wrong.
 */
#include "record_reading.h"

#include <QLocale>
#include <cmath>

#include "net/reply_envelope.h"

double realOf(const Json &object, JsonKeys keys, double fallback)
{
    const Json *value = firstPresent(object, keys);
    if (!value || value->is_boolean())
        return fallback;
    bool ok = false;
    const double number = QLocale::c().toDouble(jsonText(*value).trimmed(), &ok);
    // The text "12.5" reads as 12.5; "nan" may parse but still gives the fallback.
    return ok && std::isfinite(number) ? number : fallback;
}

bool isJsonTrue(const Json &object, JsonKeys keys)
{
    const Json *value = firstPresent(object, keys);
    return value && value->is_boolean() && value->get<bool>();
}

std::optional<Json> successListOfObjects(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    const Json *data = firstPresent(body, {"data"});
    if (!data)
        return Json::array();
    if (!data->is_array())
        return std::nullopt;
    // One element of another kind rejects the whole list rather than being skipped.
    for (const Json &item : *data)
        if (!item.is_object())
            return std::nullopt;
    return *data;
}
