#pragma once

#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "core/stats/activity_stats.h"
#include "core/stats/domain_stats.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <optional>
#include <vector>

// The latest year with activity, and at least now's year: the year the heatmap opens on.
int activityYearOf(const ActivityStats &stats, const QDateTime &now);

// The derived values of the statistics page, recomputed whenever an input changes: the
// activity statistics, the heatmap's year and the domain cards. Inputs that are still loading
// are none and count as empty lists; the template count as the four built-in templates.
class StatisticsState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int activityYear READ activityYear NOTIFY changed)

public:
    // `now` is the time the container first took, kept for the whole run.
    explicit StatisticsState(const QDateTime &now, QObject *parent = nullptr);

    // Tasks outside the recycle bin.
    void setTasks(std::optional<std::vector<Task>> tasks);
    void setAttachments(std::optional<std::vector<Attachment>> attachments);
    void setDocTemplateCount(std::optional<int> count);

    const ActivityStats &activityStats() const { return m_stats; }
    int activityYear() const { return m_year; }
    const QList<DomainCardData> &domainCards() const { return m_cards; }

signals:
    // Emitted after the derived values were recomputed.
    void changed();

private:
    void recompute();

    QDateTime m_now;
    std::vector<Task> m_tasks;
    std::vector<Attachment> m_attachments;
    std::optional<int> m_templateCount;
    ActivityStats m_stats;
    int m_year = 0;
    QList<DomainCardData> m_cards;
};
