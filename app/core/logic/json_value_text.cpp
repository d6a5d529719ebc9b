/*
 * Converts between JSON values and text without throwing on bad input; jsonFieldText finds the
 * member and leaves its conversion to jsonValueText.
 */
#include "core/logic/json_value_text.h"

QString jsonValueText(const OrderedJson &value)
{
    // A discarded value, such as the result of a failed parseJsonText, would otherwise be dumped
    // as the text "<discarded>".
    if (value.is_null() || value.is_discarded())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

QString jsonFieldText(const OrderedJson &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it == object.end() ? QString() : jsonValueText(*it);
}

OrderedJson parseJsonText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return OrderedJson::parse(utf8.cbegin(), utf8.cend(), nullptr, /*allow_exceptions=*/false);
}

QString compactJsonText(const OrderedJson &value)
{
    return QString::fromStdString(value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}
