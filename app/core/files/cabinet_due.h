#pragma once

#include "core/db/attachments_table.h"

#include <QDateTime>

#include <optional>
#include <vector>

// How urgent a cabinet file's due date is; a file outside both has no bucket.
enum class CabinetDueBucket { overdue, soon };

// The cabinet files past their due date and those due soon, each sorted by due date.
struct CabinetDueGroups
{
    std::vector<Attachment> overdue;
    std::vector<Attachment> soon;

    bool isEmpty() const { return overdue.empty() && soon.empty(); }
};

// overdue: due before today's midnight; soon: due before the midnight four days later.
// None without a due date and for a file that is done or whose due date is ignored.
std::optional<CabinetDueBucket> cabinetDueBucketOf(const Attachment &file, const QDateTime &now);

// The files of each bucket at now, in due date order.
CabinetDueGroups buildCabinetDueGroups(const std::vector<Attachment> &files, const QDateTime &now);
