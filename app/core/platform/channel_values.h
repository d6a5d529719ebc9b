#pragma once

#include <QVariant>

#include <optional>

// Reading the values that travel over the named channels. A value is null (an invalid
// QVariant), a boolean, a number, a text, a list (QVariantList or QStringList, read with
// toList) or a map with text keys (QVariantMap or QVariantHash, read with toMap). The checks look at the value's own type and never convert: the text "12"
// is not a number and the number 1 is not true.
namespace ChannelValues {

bool isText(const QVariant &value);
// A text with at least one character.
bool isNonEmptyText(const QVariant &value);
bool isNumber(const QVariant &value);
bool isList(const QVariant &value);
bool isMap(const QVariant &value);
// The boolean true, nothing else.
bool isTrue(const QVariant &value);

// The integer part of a number (12.7 gives 12, -3.5 gives -3); nothing for any other value
// and for numbers without one (not a number, infinite, beyond 64 bits).
std::optional<qint64> integerPart(const QVariant &value);

}  // namespace ChannelValues
