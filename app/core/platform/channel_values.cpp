/*
 * Tests a QVariant by its stored type id, because Qt's own conversions would blur the types:
 * toString() turns the number 12 into "12". The value is read only after its type has matched.
 */
#include "core/platform/channel_values.h"

#include <cmath>

namespace ChannelValues {

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

bool isNonEmptyText(const QVariant &value)
{
    return isText(value) && !value.toString().isEmpty();
}

bool isNumber(const QVariant &value)
{
    // Bool is not in the list, so true is not a number and integerPart() gives nothing for it.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

bool isTrue(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

std::optional<qint64> integerPart(const QVariant &value)
{
    if (!isNumber(value))
        return std::nullopt;
    // Whole numbers skip the double path, since a double is exact only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float) {
        bool ok = false;
        const qint64 whole = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(whole) : std::nullopt;
    }
    const double number = std::trunc(value.toDouble());
    // 2^63 is the first double beyond qint64.
    if (!std::isfinite(number) || std::fabs(number) >= 9223372036854775808.0)
        return std::nullopt;
    // Converting a double outside the range of qint64 is undefined, so the check must come first:
    // 1e19 gives nothing, 12.9 gives 12.
    return static_cast<qint64>(number);
}

}  // namespace ChannelValues
