#include "core/sync/deleted_log.h"

#include "core/models/json_fields.h"
#include "core/platform/json_text.h"
#include "core/utils/iso_time.h"

#include <QHash>

#include <utility>
#include <vector>

namespace {

using EntryKey = std::pair<QString, qint64>;

OrderedJson entryJson(const DeletedLogEntry &entry)
{
    OrderedJson json = OrderedJson::object();
    json["kind"] = JsonText::string(entry.kind);
    json["id"] = entry.id;
    json["at"] = entry.at;
    return json;
}

}  // namespace

QList<DeletedLogEntry> decodeDeletedLog(const QString &text)
{
    QList<DeletedLogEntry> entries;
    const std::optional<OrderedJson> array = JsonText::parse(text);
    if (!array || !array->is_array())
        return entries;
    for (const OrderedJson &element : *array) {
        const OrderedJson *kind = JsonText::member(element, "kind");
        const OrderedJson *id = JsonText::member(element, "id");
        const OrderedJson *at = JsonText::member(element, "at");
        if (kind == nullptr || !kind->is_string() || kind->get_ref<const std::string &>().empty())
            continue;
        if (id == nullptr || !id->is_number() || at == nullptr || !at->is_number())
            continue;
        const auto idValue = JsonFields::truncatedInteger(*id);
        const auto atValue = JsonFields::truncatedInteger(*at);
        if (!idValue || !atValue)
            continue;
        entries.append(DeletedLogEntry{JsonText::textForm(*kind), *idValue, *atValue});
    }
    return entries;
}

QString mergeDeletedLogs(const std::optional<QString> &existing, const QList<DeletedLogEntry> &additions)
{
    std::vector<DeletedLogEntry> merged;
    QHash<EntryKey, size_t> positions;
    const auto put = [&](const DeletedLogEntry &entry) {
        const EntryKey key(entry.kind, entry.id);
        const auto found = positions.constFind(key);
        if (found == positions.cend()) {
            positions.insert(key, merged.size());
            merged.push_back(entry);
        } else if (entry.at > merged[*found].at) {
            merged[*found] = entry;
        }
    };
    if (existing) {
        for (const DeletedLogEntry &entry : decodeDeletedLog(*existing))
            put(entry);
    }
    for (const DeletedLogEntry &entry : additions)
        put(entry);

    OrderedJson array = OrderedJson::array();
    for (const DeletedLogEntry &entry : merged)
        array.push_back(entryJson(entry));
    return JsonText::dump(array);
}

QString applyTombstones(const QString &text, const QSet<qint64> &ids)
{
    if (ids.isEmpty())
        return text;
    const std::optional<OrderedJson> array = JsonText::parse(text);
    if (!array || !array->is_array())
        return text;
    OrderedJson kept = OrderedJson::array();
    for (const OrderedJson &element : *array) {
        const OrderedJson *id = JsonText::member(element, "id");
        if (id != nullptr) {
            if (!id->is_number())
                return text;
            const auto value = JsonFields::truncatedInteger(*id);
            if (value && ids.contains(*value))
                continue;
        }
        kept.push_back(element);
    }
    return JsonText::dump(kept);
}

QString dropRemovedRecords(const QString &text, const QHash<qint64, qint64> &removedAtMs)
{
    if (removedAtMs.isEmpty())
        return text;
    const std::optional<OrderedJson> array = JsonText::parse(text);
    if (!array || !array->is_array())
        return text;
    OrderedJson kept = OrderedJson::array();
    bool dropped = false;
    for (const OrderedJson &element : *array) {
        const OrderedJson *id = JsonText::member(element, "id");
        const std::optional<qint64> value =
            id != nullptr && id->is_number() ? JsonFields::truncatedInteger(*id) : std::nullopt;
        const auto removal = value ? removedAtMs.constFind(*value) : removedAtMs.cend();
        if (removal != removedAtMs.cend()) {
            const std::optional<IsoTime> time = parseIsoTime(JsonText::textFormOf(element, "updatedAt"));
            const qint64 updatedMs = time ? time->toEpochMicros() / 1000 : 0;
            if (updatedMs <= *removal) {
                dropped = true;
                continue;
            }
        }
        kept.push_back(element);
    }
    return dropped ? JsonText::dump(kept) : text;
}
