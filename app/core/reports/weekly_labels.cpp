/*
 * Builds the date labels, category choices, default range and file name of the weekly report from
 * its arguments alone. weeklyCategoryOptions extends the list from distinctTaskCategories, and
 * defaultWeekRange starts from mondayOf.
 */
#include "core/reports/weekly_labels.h"

#include "core/utils/date_utils.h"

namespace {

QString cnDayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

}  // namespace

QString weekDateLabel(const QDateTime &start, const QDateTime &end)
{
    return cnDayText(start.date()) + QStringLiteral(" — ") + cnDayText(end.date());
}

QString weekDayLabel(const QDateTime &day)
{
    return fmtMd(day) + u' ' + weekdayCn(day);
}

QStringList distinctTaskCategories(const std::vector<Task> &tasks)
{
    QStringList categories;
    for (const Task &task : tasks) {
        const QString category = task.category().trimmed();
        // Compared after trimming, so "公文" and " 公文 " give one option. The list itself is searched
        // to keep the order of first appearance.
        if (!category.isEmpty() && !categories.contains(category))
            categories.append(category);
    }
    return categories;
}

QStringList weeklyCategoryOptions(const std::vector<Task> &tasks)
{
    QStringList options = distinctTaskCategories(tasks);
    for (const QString &label : {QStringLiteral("会议"), QStringLiteral("公文"), QStringLiteral("外出"),
                                 QStringLiteral("用章"), QStringLiteral("物资")}) {
        // A task category of the same name is one chip, not two.
        if (!options.contains(label))
            options.append(label);
    }
    return options;
}

QDateTime mondayOf(const QDateTime &day)
{
    return mondayOfWeek(day);
}

std::pair<QDateTime, QDateTime> defaultWeekRange(const QDateTime &now)
{
    const QDateTime monday = mondayOf(now);
    // Four days after Monday is Friday: for Wednesday 2026-03-04 the range is 03-02 to 03-06.
    return {monday, monday.addDays(4)};
}

QString weeklyDocxFileName(const QDateTime &start, const QDateTime &end)
{
    // Only the start carries a year, so a range across New Year shows just the first one.
    return QStringLiteral("周报_") + start.date().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
           + end.date().toString(QStringLiteral("MM-dd")) + QStringLiteral(".docx");
}
