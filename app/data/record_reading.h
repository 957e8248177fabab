// Strict readers for the back office's records: every value is read through
// its text form (numbers may arrive as texts), and of several keys only the
// first present one counts, so a first key holding a non-number gives the
// default rather than the next key's value.
#pragma once

#include <optional>

#include "net/json_read.h"

// The text form read as a real; the default when it is not a number.
double realOf(const Json &object, JsonKeys keys, double fallback);
// Integers: strictIntegerOf (net/json_read.h).
// True only for the JSON boolean true (the text "true" does not count).
bool isJsonTrue(const Json &object, JsonKeys keys);

// The `data` of a "success" reply as a list of objects (null or missing: an
// empty list); none for another status, a `data` that is not a list, or an
// element that is not an object.
std::optional<Json> successListOfObjects(const Json &body);
