#pragma once

#include "core/utils/ordered_text_map.h"
#include "support/qt_printers.h"

#include <QString>

#include <initializer_list>
#include <utility>

// Texts from UTF-8 literals, and ordered text maps (stage texts, custom field values) from
// literal pairs, in the given order.

inline QString qs(const char *text)
{
    return QString::fromUtf8(text);
}

inline OrderedTextMap<QString> texts(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    OrderedTextMap<QString> map;
    for (const auto &[key, value] : pairs)
        map.set(qs(key), qs(value));
    return map;
}
