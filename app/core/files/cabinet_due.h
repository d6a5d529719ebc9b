#pragma once

#include "core/db/attachments_table.h"

#include <QDateTime>
#include <QString>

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

// The look of a cabinet file's due badge.
enum class FmDueBadgeStyle { overdue, soon, done, ignored };

// "overdue", "soon", "done", "ignored" (the badge's keys name it).
QString nameOf(FmDueBadgeStyle style);

// A due badge: its look and its ready-to-show text.
struct FmDueBadge
{
    FmDueBadgeStyle style = FmDueBadgeStyle::soon;
    QString text;

    bool operator==(const FmDueBadge &) const = default;
};

// The shared badges of a done file ("已办结") and of one whose due date is ignored ("已忽略").
const FmDueBadge &fmDueBadgeDone();
const FmDueBadge &fmDueBadgeIgnored();

// None without a due date; done, then ignored; else by the whole calendar days from now's day
// to the due day: "已超期 N 天" before today, "剩 N 天" from 0 to 3 days, none beyond.
std::optional<FmDueBadge> fmDueBadgeOf(const Attachment &file, const QDateTime &now);

// One quick choice of the due dialogs: its label and its date (a local midnight).
struct QuickDueOption
{
    QString label;
    QDateTime date;

    bool operator==(const QuickDueOption &) const = default;
};

// ("明天", today + 1), ("3 天后", today + 3), ("下周五", nextFriday(now)), today being the local
// midnight of now.
std::vector<QuickDueOption> quickDueOptions(const QDateTime &now);

// The local midnight of the Friday of the next week from Monday to Friday, of the week after
// next on Saturday and Sunday: 11, 10, 9, 8, 7, 13, 12 days after now's day.
QDateTime nextFriday(const QDateTime &now);

// The due day as "yyyy-MM-dd" ("2025-03-07").
QString fmtDue(const QDateTime &date);

// The starred cabinet files: opened ones first, later opening first; then the never-opened
// ones, later created first.
std::vector<Attachment> starredCabinetFiles(const std::vector<Attachment> &files);
