/*
 * Sorts cabinet files by how near their due date is and supplies the badges, quick dates and
 * starred list around it. The buckets and the badges apply the same day limits by different means:
 * the buckets compare against midnights, the badges count calendar days. A change to one limit
 * therefore needs the same change in the other. The current time is always passed in, so one call
 * works from a single moment.
 */
#include "core/files/cabinet_due.h"

#include "core/utils/date_utils.h"

#include <algorithm>

std::optional<CabinetDueBucket> cabinetDueBucketOf(const Attachment &file, const QDateTime &now)
{
    if (!file.dueDate() || file.doneFlag() || file.ignoreFlag())
        return std::nullopt;
    // At 15:00 on 10 March, a date before 10 March 00:00 is overdue, one from 10 to 13 March is
    // soon, and 14 March 00:00 is already outside.
    const QDateTime today = startOfDay(now);
    if (*file.dueDate() < today)
        return CabinetDueBucket::overdue;
    // The bound is four days on because it is exclusive; it matches the 0 to 3 days that
    // fmDueBadgeOf shows as remaining.
    if (*file.dueDate() < startOfDay(today.addDays(4)))
        return CabinetDueBucket::soon;
    return std::nullopt;
}

CabinetDueGroups buildCabinetDueGroups(const std::vector<Attachment> &files, const QDateTime &now)
{
    CabinetDueGroups groups;
    for (const Attachment &file : files) {
        const std::optional<CabinetDueBucket> bucket = cabinetDueBucketOf(file, now);
        // An empty bucket equals neither value, so files without a bucket drop out here.
        if (bucket == CabinetDueBucket::overdue)
            groups.overdue.push_back(file);
        else if (bucket == CabinetDueBucket::soon)
            groups.soon.push_back(file);
    }
    // Reads the due dates unchecked: cabinetDueBucketOf gives no bucket to a file without one, so
    // both groups hold dated files only.
    const auto byDueDate = [](const Attachment &a, const Attachment &b) { return *a.dueDate() < *b.dueDate(); };
    // The stable sort keeps files due at the same moment in the order they were given.
    std::stable_sort(groups.overdue.begin(), groups.overdue.end(), byDueDate);
    std::stable_sort(groups.soon.begin(), groups.soon.end(), byDueDate);
    return groups;
}

QString nameOf(FmDueBadgeStyle style)
{
    switch (style) {
    case FmDueBadgeStyle::overdue:
        return QStringLiteral("overdue");
    case FmDueBadgeStyle::soon:
        return QStringLiteral("soon");
    case FmDueBadgeStyle::done:
        return QStringLiteral("done");
    case FmDueBadgeStyle::ignored:
        return QStringLiteral("ignored");
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new style is not handled above.
    return QString();
}

const FmDueBadge &fmDueBadgeDone()
{
    // Built on the first call and kept until the program ends, so the returned reference may be
    // held.
    static const FmDueBadge badge{FmDueBadgeStyle::done, QStringLiteral("已办结")};
    return badge;
}

const FmDueBadge &fmDueBadgeIgnored()
{
    static const FmDueBadge badge{FmDueBadgeStyle::ignored, QStringLiteral("已忽略")};
    return badge;
}

std::optional<FmDueBadge> fmDueBadgeOf(const Attachment &file, const QDateTime &now)
{
    if (!file.dueDate())
        return std::nullopt;
    // Done is tested before ignored, so a file with both flags shows as done, however late its
    // date is.
    if (file.doneFlag())
        return fmDueBadgeDone();
    if (file.ignoreFlag())
        return fmDueBadgeIgnored();
    // Calendar days rather than elapsed hours / 24, so that a day with a daylight-saving
    // change still counts as one day.
    const int days = daysUntil(*file.dueDate(), now);
    // The count is negative here and its sign is turned for the text: -2 reads "已超期 2 天".
    if (days < 0)
        return FmDueBadge{FmDueBadgeStyle::overdue, QStringLiteral("已超期 %1 天").arg(-days)};
    if (days <= 3)
        return FmDueBadge{FmDueBadgeStyle::soon, QStringLiteral("剩 %1 天").arg(days)};
    return std::nullopt;
}

std::vector<QuickDueOption> quickDueOptions(const QDateTime &now)
{
    const QDateTime today = startOfDay(now);
    // Each date is brought back to its day's start after the days are added, so the options are
    // comparable with the midnights used for the buckets.
    return {{QStringLiteral("明天"), startOfDay(today.addDays(1))},
            {QStringLiteral("3 天后"), startOfDay(today.addDays(3))},
            {QStringLiteral("下周五"), nextFriday(now)}};
}

QDateTime nextFriday(const QDateTime &now)
{
    const QDateTime today = startOfDay(now);
    const int weekday = today.date().dayOfWeek();
    // Days run from Monday 1 to Sunday 7, and 12 is Friday's 5 plus 7, which keeps the difference
    // positive. The remainder is the distance to the nearest Friday, today included, and 7 more
    // moves it one week on: Wednesday gives 9 % 7 + 7 = 9, Friday 0 + 7 = 7, Saturday 6 + 7 = 13.
    return startOfDay(today.addDays(((12 - weekday) % 7) + 7));
}

QString fmtDue(const QDateTime &date)
{
    return dayKey(date);
}

std::vector<Attachment> starredCabinetFiles(const std::vector<Attachment> &files)
{
    std::vector<Attachment> starred;
    for (const Attachment &file : files) {
        if (file.starFlag())
            starred.push_back(file);
    }
    std::stable_sort(starred.begin(), starred.end(), [](const Attachment &a, const Attachment &b) {
        // The operands are swapped to put the later opening first. Creation time decides only
        // between two files that were never opened; files that tie keep their given order.
        if (a.lastOpenAt() && b.lastOpenAt())
            return *b.lastOpenAt() < *a.lastOpenAt();
        if (a.lastOpenAt().has_value() != b.lastOpenAt().has_value())
            return a.lastOpenAt().has_value();
        return b.createdAt() < a.createdAt();
    });
    return starred;
}
