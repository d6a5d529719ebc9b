#include "core/sync/sync_unread_values.h"

#include "core/models/enums.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_engine_keys.h"

#include <QHash>

#include <functional>
#include <vector>

namespace {

// A field holding the name of a value, what this version makes of a name it does not know,
// and whether a text is a name it knows.
struct NamedField
{
    const char *key;
    const char *fallback;
    std::function<bool(const QString &)> known;
};

bool knownStatus(const QString &text)
{
    return enumFromName<TaskStatus>(text).has_value();
}

std::vector<NamedField> namedFieldsOf(const QString &key)
{
    if (key == kTasksDocumentKey) {
        return {{"status", "progress", knownStatus},
                {"priority", "mid", [](const QString &text) { return enumFromName<TaskPriority>(text).has_value(); }},
                {"source", "other", [](const QString &text) { return enumFromName<TaskSource>(text).has_value(); }}};
    }
    if (syncedModuleDocumentKeys().contains(key))
        return {{"status", "progress", knownStatus}};
    return {};
}

// Whether this version reads the value as one it knows; an absent or null value is simply
// none and holds nothing to keep.
bool readable(const OrderedJson &value, const NamedField &field)
{
    if (value.is_null())
        return true;
    return value.is_string() && field.known(QString::fromStdString(value.get<std::string>()));
}

bool hasId(const OrderedJson &element)
{
    const OrderedJson *id = JsonText::member(element, "id");
    return id != nullptr && !id->is_null();
}

// Folds the unread parts of the server's record into the device's; true when it changed.
bool keepUnread(OrderedJson &mine, const OrderedJson &server, const std::vector<NamedField> &fields)
{
    bool changed = false;
    for (const NamedField &field : fields) {
        const auto theirs = server.find(field.key);
        const auto own = mine.find(field.key);
        if (theirs == server.end() || own == mine.end() || readable(*theirs, field))
            continue;
        // The device still holds what it made of the unknown name: nobody changed it here.
        if (*own == OrderedJson(field.fallback)) {
            *own = *theirs;
            changed = true;
        }
    }
    for (auto item = server.begin(); item != server.end(); ++item) {
        if (!mine.contains(item.key())) {
            mine[item.key()] = item.value();
            changed = true;
        }
    }
    return changed;
}

}  // namespace

QString keepUnreadServerValues(const QString &key, const QString &local, const QString &remote)
{
    const std::optional<OrderedJson> remoteArray = JsonText::parse(remote);
    if (!remoteArray || !remoteArray->is_array() || remoteArray->empty())
        return local;
    std::optional<OrderedJson> localArray = JsonText::parse(local);
    if (!localArray || !localArray->is_array())
        return local;
    QHash<QString, const OrderedJson *> serverById;
    for (const OrderedJson &element : *remoteArray) {
        if (hasId(element))
            serverById.insert(JsonText::textFormOf(element, "id"), &element);
    }
    const std::vector<NamedField> fields = namedFieldsOf(key);
    bool changed = false;
    for (OrderedJson &element : *localArray) {
        if (!hasId(element))
            continue;
        const auto found = serverById.constFind(JsonText::textFormOf(element, "id"));
        if (found == serverById.cend() || **found == element)
            continue;
        changed = keepUnread(element, **found, fields) || changed;
    }
    return changed ? JsonText::dump(*localArray) : local;
}
