/*
 * Checks and converts the JSON of replies on its way to QML, and QML values on their way back into
 * request bodies. The list readers return nothing for a wrong shape, so a caller can tell a
 * malformed reply from an empty list. The two converters mirror each other and call themselves for
 * nested lists and maps.
 */
#include "reply_lists.h"

#include <cmath>

std::optional<QList<Json>> listOfObjects(const Json &value)
{
    if (!value.is_array())
        return std::nullopt;
    QList<Json> objects;
    objects.reserve(qsizetype(value.size()));
    for (const Json &element : value) {
        // One wrong element refuses the whole list instead of being left out: [] gives an empty
        // list, [{}, 5] gives none.
        if (!element.is_object())
            return std::nullopt;
        objects.append(element);
    }
    return objects;
}

const Json *pickedDataList(const Json &body)
{
    const Json *data = firstPresent(body, {"data"});
    if (!data)
        return nullptr;
    if (data->is_object()) {
        const Json *results = firstPresent(*data, {"results"});
        // An object without a `results` list gives nullptr, so the object itself is never taken
        // for a list. The pointer is borrowed: the body has to stay alive while it is used.
        return results && results->is_array() ? results : nullptr;
    }
    return data->is_array() ? data : nullptr;
}

QVariant jsonToVariant(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>();
    // The JSON library keeps signed and unsigned integers apart; a case for each keeps large ids
    // from passing through a double.
    case Json::value_t::number_integer:
        return QVariant::fromValue(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return QVariant::fromValue(value.get<quint64>());
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const Json &element : value)
            list.append(jsonToVariant(element));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (const auto &[key, element] : value.items())
            map.insert(QString::fromStdString(key), jsonToVariant(element));
        return map;
    }
    default:
        return {};
    }
}

QVariantList jsonListToVariant(const QList<Json> &objects)
{
    QVariantList list;
    list.reserve(objects.size());
    for (const Json &object : objects)
        list.append(jsonToVariant(object));
    return list;
}

Json variantToJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return nullptr;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        // QML has one number type: an id or a count from a reply reaches C++
        // as a real (101.0). A whole value that a double holds exactly goes
        // back out as the integer it was.
        const double number = value.toDouble();
        constexpr double exactLimit = 9007199254740992.0;  // 2^53
        // 101.0 equals its truncation and goes out as 101; 2.5 truncates to 2 and stays a real.
        // Above 2^53 a double skips whole numbers, and far larger ones would overflow the cast to
        // qint64.
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) <= exactLimit)
            return qint64(number);
        return number;
    }
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Json list = Json::array();
        for (const QVariant &element : value.toList())
            list.push_back(variantToJson(element));
        return list;
    }
    case QMetaType::QVariantMap: {
        Json object = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object[it.key().toStdString()] = variantToJson(it.value());
        return object;
    }
    default:
        // Types without a case of their own, such as a date, go out as the text QVariant makes of
        // them.
        return value.toString().toStdString();
    }
}
