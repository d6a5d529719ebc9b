#pragma once

#include "core/platform/ordered_json.h"

#include <QString>

// The text form of a JSON value as the tolerant document readers take it: the empty text
// for null, the string itself for a string, and the JSON text of anything else
// (5 gives "5", true gives "true").
QString jsonValueText(const OrderedJson &value);

// The text form of the value under a key of an object; empty when the value is not an
// object or has no such key.
QString jsonFieldText(const OrderedJson &object, const char *key);

// The text parsed as JSON, or a discarded value (is_discarded()) on a parse error. Never
// throws.
OrderedJson parseJsonText(const QString &text);

// The compact JSON text of a value, keys in their stored order. Never throws: text that is
// not valid UTF-8 is replaced.
QString compactJsonText(const OrderedJson &value);
