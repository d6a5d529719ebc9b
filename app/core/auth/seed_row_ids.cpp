/*
 * Reads the marker of the demonstration rows from its JSON text into three sets of ids.
 */
#include "core/auth/seed_row_ids.h"

#include "core/platform/json_text.h"

#include <cmath>

namespace {

QSet<qint64> idsOf(const OrderedJson &object, const char *key)
{
    QSet<qint64> ids;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array())
        return ids;
    // [3, 4.9, "5", 3] gives {3, 4}: fractions are cut off, texts skipped and repeats merged by
    // the set. Infinite values are kept away from the integer cast.
    for (const OrderedJson &entry : *found) {
        if (entry.is_number_integer())
            ids.insert(entry.get<qint64>());
        else if (entry.is_number_float() && std::isfinite(entry.get<double>()))
            ids.insert(static_cast<qint64>(std::trunc(entry.get<double>())));
    }
    return ids;
}

}  // namespace

std::optional<SeedRowIds> SeedRowIds::fromJson(const QString &text)
{
    const std::optional<OrderedJson> parsed = JsonText::parse(text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return SeedRowIds{idsOf(*parsed, "tasks"), idsOf(*parsed, "logs"), idsOf(*parsed, "modules")};
}
