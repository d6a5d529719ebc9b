#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Task;

// The record categories: the work categories that the records tab files tasks under. The
// five record built-ins come first in their fixed order, then the user's own categories;
// "任务" and "日程" never appear there. Pure.

// "会议", "外出", "用章", "物资", "公文".
const QStringList &defaultRecordCategories();

// The five record built-ins that occur among the options (in their fixed order), then the
// options that are none of the seven built-in work categories, in their stored order; the
// five defaults when that gives none.
QStringList recordCategoriesOf(const QStringList &options);

// The index clamped into the list (the defaults when none is given); the category there.
int clampedRecordIndex(int index, qsizetype count);
QString recordCategoryAt(int index, const std::optional<QStringList> &categories);

// The number of tasks per trimmed category name (an empty name counts too).
QHash<QString, int> taskCountsByCategory(const std::vector<Task> &tasks);
