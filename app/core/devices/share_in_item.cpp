/*
 * Converts staged items to the JSON text of the stored list and back. Writing goes from
 * listToJson() through toJson() for each item; reading goes from listFromJson() through
 * fromJson(), which judges one element at a time, so a damaged entry costs that entry and not the
 * list.
 */
#include "core/devices/share_in_item.h"

#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

namespace {

// An empty string counts as missing, so the caller has one case to test. The type test has to
// precede get_ref(), which needs a value that really is a string.
std::optional<QString> nonEmptyString(const OrderedJson &object, const char *key)
{
    const OrderedJson *value = JsonText::member(object, key);
    if (!value || !value->is_string() || value->get_ref<const std::string &>().empty())
        return std::nullopt;
    return QString::fromStdString(value->get_ref<const std::string &>());
}

// A missing member and a value truncatedInteger() gives nothing for both become 0, so a bad size
// or time does not lose the item.
qint64 integerOr0(const OrderedJson &object, const char *key)
{
    const OrderedJson *value = JsonText::member(object, key);
    return value ? JsonFields::truncatedInteger(*value).value_or(0) : 0;
}

}  // namespace

OrderedJson ShareInItem::toJson() const
{
    OrderedJson object = OrderedJson::object();
    // The order of these assignments is the order of the keys in the stored text.
    object["id"] = JsonText::string(id);
    object["name"] = JsonText::string(name);
    object["path"] = JsonText::string(path);
    object["mime"] = JsonText::string(mime);
    object["size"] = size;
    object["receivedAt"] = receivedAt;
    return object;
}

std::optional<ShareInItem> ShareInItem::fromJson(const OrderedJson &value)
{
    const auto id = nonEmptyString(value, "id");
    const auto name = nonEmptyString(value, "name");
    const auto path = nonEmptyString(value, "path");
    if (!id || !name || !path)
        return std::nullopt;
    const OrderedJson *mime = JsonText::member(value, "mime");
    ShareInItem item;
    item.id = *id;
    item.name = *name;
    item.path = *path;
    // A "mime" of another type leaves the field empty and the item is kept, unlike the three
    // fields above.
    item.mime = mime && mime->is_string() ? JsonText::textForm(*mime) : QString();
    item.size = integerOr0(value, "size");
    item.receivedAt = integerOr0(value, "receivedAt");
    return item;
}

QList<ShareInItem> ShareInItem::listFromJson(const QString &text)
{
    const std::optional<OrderedJson> array = JsonText::parse(text);
    if (!array || !array->is_array())
        return {};
    QList<ShareInItem> items;
    for (const OrderedJson &element : *array) {
        if (std::optional<ShareInItem> item = fromJson(element))
            items.append(std::move(*item));
    }
    return items;
}

QString ShareInItem::listToJson(const QList<ShareInItem> &items)
{
    OrderedJson array = OrderedJson::array();
    for (const ShareInItem &item : items)
        array.push_back(item.toJson());
    return JsonText::dump(array);
}
