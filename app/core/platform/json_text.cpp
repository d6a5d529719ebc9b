#include "core/platform/json_text.h"

namespace JsonText {

std::optional<OrderedJson> parse(const QString &text)
{
    try {
        OrderedJson value = OrderedJson::parse(text.toStdString(), nullptr, false);
        if (value.is_discarded())
            return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

QString dump(const OrderedJson &value)
{
    return QString::fromStdString(value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

OrderedJson string(const QString &text)
{
    return OrderedJson(text.toStdString());
}

const OrderedJson *member(const OrderedJson &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString textForm(const OrderedJson &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return dump(value);
}

QString textFormOf(const OrderedJson &object, const char *key)
{
    const OrderedJson *value = member(object, key);
    return value ? textForm(*value) : QString();
}

std::optional<OrderedJson> itemsOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto value = parse(text);
    if (!value)
        return std::nullopt;
    const OrderedJson *items = member(*value, "items");
    if (!items || !items->is_array())
        return std::nullopt;
    return *items;
}

QString dumpItemsDocument(std::optional<int> version, OrderedJson items)
{
    OrderedJson document = OrderedJson::object();
    if (version)
        document["v"] = *version;
    document["items"] = std::move(items);
    return dump(document);
}

std::optional<OrderedJson> objectMemberOf(const QString &text, const char *key)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto value = parse(text);
    if (!value)
        return std::nullopt;
    const OrderedJson *object = member(*value, key);
    if (!object || !object->is_object())
        return std::nullopt;
    return *object;
}

QString dumpMapDocument(int version, const char *key, OrderedJson value)
{
    OrderedJson document = OrderedJson::object();
    document["v"] = version;
    document[key] = std::move(value);
    return dump(document);
}

}  // namespace JsonText
