#include "core/files/cabinet_due.h"

#include "core/utils/date_utils.h"

#include <algorithm>

std::optional<CabinetDueBucket> cabinetDueBucketOf(const Attachment &file, const QDateTime &now)
{
    if (!file.dueDate() || file.doneFlag() || file.ignoreFlag())
        return std::nullopt;
    const QDateTime today = startOfDay(now);
    if (*file.dueDate() < today)
        return CabinetDueBucket::overdue;
    if (*file.dueDate() < startOfDay(today.addDays(4)))
        return CabinetDueBucket::soon;
    return std::nullopt;
}

CabinetDueGroups buildCabinetDueGroups(const std::vector<Attachment> &files, const QDateTime &now)
{
    CabinetDueGroups groups;
    for (const Attachment &file : files) {
        const std::optional<CabinetDueBucket> bucket = cabinetDueBucketOf(file, now);
        if (bucket == CabinetDueBucket::overdue)
            groups.overdue.push_back(file);
        else if (bucket == CabinetDueBucket::soon)
            groups.soon.push_back(file);
    }
    const auto byDueDate = [](const Attachment &a, const Attachment &b) { return *a.dueDate() < *b.dueDate(); };
    std::stable_sort(groups.overdue.begin(), groups.overdue.end(), byDueDate);
    std::stable_sort(groups.soon.begin(), groups.soon.end(), byDueDate);
    return groups;
}
