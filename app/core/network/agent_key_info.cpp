/*
 * Decodes one listed agent key, strict about its numbers and lenient about the rest. fromJson
 * sends the three numeric members through readOptionalNumber, whose bool separates a wrong type
 * from mere absence, and gives up at the first wrong one.
 */
#include "core/network/agent_key_info.h"

#include "core/models/json_fields.h"

namespace {

// A number truncated, or nothing for absent and null; false when the member has another type.
bool readOptionalNumber(const OrderedJson &json, const char *key, std::optional<qint64> &out)
{
    const OrderedJson *value = JsonFields::member(json, key);
    // Cleared first, so that an absent or null member leaves nothing in out, whatever it held
    // before.
    out.reset();
    if (value == nullptr || value->is_null())
        return true;
    out = JsonFields::truncatedInteger(*value);
    return out.has_value();
}

}  // namespace

std::optional<AgentKeyInfo> AgentKeyInfo::fromJson(const OrderedJson &json)
{
    if (!json.is_object())
        return std::nullopt;
    AgentKeyInfo info;
    std::optional<qint64> id;
    std::optional<qint64> createdAt;
    if (!readOptionalNumber(json, "id", id) || !readOptionalNumber(json, "lastUsedAt", info.lastUsedAt)
        || !readOptionalNumber(json, "createdAt", createdAt))
        return std::nullopt;
    info.id = id.value_or(0);
    info.name = JsonFields::asText(JsonFields::member(json, "name"));
    if (const OrderedJson *categories = JsonFields::member(json, "categories");
        categories != nullptr && categories->is_array()) {
        for (const OrderedJson &entry : *categories) {
            // Other entries are skipped without failing the key: ["a", 5] gives the single
            // category "a".
            if (entry.is_string())
                info.categories << QString::fromStdString(entry.get<std::string>());
        }
    }
    return info;
}
