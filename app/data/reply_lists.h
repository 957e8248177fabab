// The lists that front desk replies carry (a value taken as a list of
// objects, the list picked from a reply's `data`) and their form for QML.
#pragma once

#include <QList>
#include <QVariant>
#include <optional>

#include "net/json_read.h"

// The elements of a list, each a JSON object; none when the value is not a
// list or one element is not an object.
std::optional<QList<Json>> listOfObjects(const Json &value);
// The `results` of `data` when `data` is an object holding it, else `data`
// itself when it is a list; none otherwise.
const Json *pickedDataList(const Json &body);

// null gives an invalid QVariant (null in QML), objects a QVariantMap, lists
// a QVariantList; integers stay integers.
QVariant jsonToVariant(const Json &value);
QVariantList jsonListToVariant(const QList<Json> &objects);
// The reverse, for bodies handed over from QML. QML has one number type, so
// a whole number (an id, a count) is written as an integer, never as 101.0;
// any other real stays a real.
Json variantToJson(const QVariant &value);
