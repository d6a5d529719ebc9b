/*
 * Lenient readers for single JSON members: member finds a value or gives null, and asText, isTrue
 * and isoTime accept that null, so the calls can be nested without checks in between.
 */
#include "core/models/json_fields.h"

#include <cmath>
#include <limits>

namespace JsonFields {

// The pointer refers into the given object and is valid only while that object lives unchanged.
const OrderedJson *member(const OrderedJson &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString asText(const OrderedJson *value)
{
    if (value == nullptr || value->is_null())
        return {};
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return compactText(*value);
}

std::optional<qint64> truncatedInteger(const OrderedJson &value)
{
    // is_number_integer is also true for unsigned numbers, which need the range check below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        constexpr auto max = std::numeric_limits<qint64>::max();
        return unsignedValue > std::uint64_t(max) ? max : qint64(unsignedValue);
    }
    if (value.is_number_float()) {
        // Cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
        const double truncated = std::trunc(value.get<double>());
        // 2^63 is the first double beyond the range.
        constexpr double limit = 9223372036854775808.0;
        if (std::isnan(truncated))
            return std::nullopt;
        if (truncated >= limit)
            return std::numeric_limits<qint64>::max();
        // -2^63 itself is a valid qint64, hence the strict comparison here and >= above.
        // Converting a double outside the range would be undefined behaviour.
        if (truncated < -limit)
            return std::numeric_limits<qint64>::min();
        return qint64(truncated);
    }
    return std::nullopt;
}

bool isTrue(const OrderedJson *value)
{
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

std::optional<IsoTime> isoTime(const OrderedJson *value)
{
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    const QString raw = QString::fromStdString(value->get<std::string>());
    // ChecklistItem::toJson writes "" for a missing time, which becomes nothing again here.
    if (raw.isEmpty())
        return std::nullopt;
    return parseIsoTime(raw);
}

OrderedJson fromText(const QString &text)
{
    return OrderedJson(text.toStdString());
}

QString compactText(const OrderedJson &json)
{
    return QString::fromStdString(json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

OrderedJson parse(const QString &text)
{
    // Malformed text gives a discarded value instead of an exception, so callers must test
    // is_discarded().
    return OrderedJson::parse(text.toStdString(), nullptr, false);
}

}  // namespace JsonFields
