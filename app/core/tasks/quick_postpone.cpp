/*
 * Offers the ways to push a deadline back and works out the result of each. postponeOptions fills
 * its previews by calling postponeOptionDeadline with the row's own id, so the text shown and the
 * deadline later applied come from one rule.
 */
#include "core/tasks/quick_postpone.h"

#include "core/rules/repeat_rules.h"
#include "core/utils/date_utils.h"

namespace {

const QString kNextMonday = QStringLiteral("next-monday");

}  // namespace

namespace {

// A deadline shows its time of day unless it means the end of the day, and its year when
// that is not now's.
QString deadlineText(const QDateTime &deadline, const QDateTime &now)
{
    return fmtPickerCN(deadline, !isEndOfDay(deadline), now);
}

}  // namespace

QList<PostponeOption> postponeOptions(const QDateTime &deadline, const QDateTime &now)
{
    QList<PostponeOption> options;
    for (int days : {1, 3, 7}) {
        const QString id = QString::number(days);
        options.append({id, QStringLiteral("+%1 天").arg(days), QStringLiteral("update"),
                        deadlineText(*postponeOptionDeadline(id, deadline, now), now)});
    }
    options.append({kNextMonday, QStringLiteral("下周一"), QStringLiteral("event_repeat"),
                    deadlineText(*postponeOptionDeadline(kNextMonday, deadline, now), now)});
    // Has no deadline to preview yet, so a fixed hint stands in its place.
    options.append({QString::fromLatin1(kPostponeCustom), QStringLiteral("自定义"), QStringLiteral("edit_calendar"),
                    QStringLiteral("选日期与时刻")});
    return options;
}

std::optional<QDateTime> postponeOptionDeadline(const QString &id, const QDateTime &deadline, const QDateTime &now)
{
    // Tested before the number, because this id would fail toInt and give nothing.
    if (id == kNextMonday)
        return postponedToNextMonday(deadline, now);
    bool isNumber = false;
    // Any whole number passes, a negative one too; "custom" does not parse and so gives nothing.
    const int days = id.toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return postponedDeadline(deadline, days, now);
}
