#pragma once

#include "core/platform/json_text.h"
#include "core/platform/ordered_json.h"
#include "core/utils/iso_time.h"

#include <QList>
#include <QString>

#include <optional>

// Lenient readers of single JSON values, shared by the decoders of the value types. None of
// them throws.
namespace JsonFields {

using JsonText::member;

// A value turned to text: a string as it is, null or a missing value as "", anything else as
// its JSON text (5, true, 2.5).
QString asText(const OrderedJson *value);
// A number truncated toward zero (clamped to the 64-bit range); nothing for any other value.
std::optional<qint64> truncatedInteger(const OrderedJson &value);
// True only for the JSON true.
bool isTrue(const OrderedJson *value);
// A non-empty string read as ISO-8601 time; anything else, and text that does not parse, gives
// nothing.
std::optional<IsoTime> isoTime(const OrderedJson *value);

}  // namespace JsonFields
