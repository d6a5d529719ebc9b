/*
 * Derives the list of record categories from the offered ones and resolves an index or a task
 * count against category names; recordCategoryAt relies on clampedRecordIndex to stay inside the
 * list.
 */
#include "core/categories/record_categories.h"

#include "core/db/tasks_table.h"
#include "core/rules/work_categories.h"

#include <algorithm>

const QStringList &defaultRecordCategories()
{
    static const QStringList names{QStringLiteral("会议"), QStringLiteral("外出"), QStringLiteral("用章"),
                                   QStringLiteral("物资"), QStringLiteral("公文")};
    return names;
}

QStringList recordCategoriesOf(const QStringList &options)
{
    // Example: 任务, 公文, 党建, 会议 gives 会议, 公文, 党建.
    QStringList result;
    for (const QString &name : defaultRecordCategories()) {
        if (options.contains(name))
            result << name;
    }
    const QStringList &builtins = builtinCategories();
    for (const QString &name : options) {
        if (!builtins.contains(name))
            result << name;
    }
    return result.isEmpty() ? defaultRecordCategories() : result;
}

int clampedRecordIndex(int index, qsizetype count)
{
    // Must come first: with a count of 0 the upper bound would be -1, and std::clamp is undefined
    // when the bounds are reversed.
    if (count <= 0)
        return 0;
    return std::clamp(index, 0, int(count - 1));
}

QString recordCategoryAt(int index, const std::optional<QStringList> &categories)
{
    const QStringList &list = categories ? *categories : defaultRecordCategories();
    if (list.isEmpty())
        return QString();
    return list.at(clampedRecordIndex(index, list.size()));
}

QHash<QString, int> taskCountsByCategory(const std::vector<Task> &tasks)
{
    QHash<QString, int> counts;
    // A name seen for the first time starts at 0.
    for (const Task &task : tasks)
        ++counts[task.category().trimmed()];
    return counts;
}
