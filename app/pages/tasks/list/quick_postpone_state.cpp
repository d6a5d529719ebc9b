/*
 * Turns a deadline and the current time into the rows of the quick postpone sheet, and a chosen
 * row id into its new deadline. Nothing is cached: each read computes from the two properties,
 * whose setters emit only on a real change.
 */
#include "pages/tasks/list/quick_postpone_state.h"

#include "core/tasks/quick_postpone.h"
#include "core/utils/date_utils.h"

QuickPostponeState::QuickPostponeState(QObject *parent) : QObject(parent) {}

void QuickPostponeState::setDeadline(const QDateTime &deadline)
{
    if (deadline == m_deadline)
        return;
    m_deadline = deadline;
    emit changed();
}

void QuickPostponeState::setNow(const QDateTime &now)
{
    if (now == m_now)
        return;
    m_now = now;
    emit changed();
}

QVariantList QuickPostponeState::options() const
{
    QVariantList rows;
    // No rows until both properties are set; the second setter's signal makes bindings read again.
    if (!m_deadline.isValid() || !m_now.isValid())
        return rows;
    for (const PostponeOption &option : postponeOptions(m_deadline, m_now)) {
        rows.append(QVariantMap{{QStringLiteral("id"), option.id},
                                {QStringLiteral("label"), option.label},
                                {QStringLiteral("icon"), option.icon},
                                {QStringLiteral("preview"), option.preview}});
    }
    return rows;
}

bool QuickPostponeState::deadlineTimed() const
{
    return !isEndOfDay(m_deadline);
}

QDateTime QuickPostponeState::deadlineFor(const QString &id) const
{
    return postponeOptionDeadline(id, m_deadline, m_now).value_or(QDateTime());
}
