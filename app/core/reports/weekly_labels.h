#pragma once

#include "core/db/tasks_table.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The small texts and ranges of the weekly report page. Pure.

// "2026年03月02日 — 2026年03月06日".
QString weekDateLabel(const QDateTime &start, const QDateTime &end);
// "03-02 周一".
QString weekDayLabel(const QDateTime &day);

// Each task's trimmed category once, blanks skipped, in order of first appearance.
QStringList distinctTaskCategories(const std::vector<Task> &tasks);
// The task categories, then "会议", "公文", "外出", "用章", "物资" where not already offered.
QStringList weeklyCategoryOptions(const std::vector<Task> &tasks);

// Monday 00:00 of the day's Monday-based week (a Sunday belongs to the week before).
QDateTime mondayOf(const QDateTime &day);
// Monday 00:00 to Friday 00:00 of now's week; the end counts as its whole day.
std::pair<QDateTime, QDateTime> defaultWeekRange(const QDateTime &now);

// "周报_2026-03-02_03-06.docx".
QString weeklyDocxFileName(const QDateTime &start, const QDateTime &end);
