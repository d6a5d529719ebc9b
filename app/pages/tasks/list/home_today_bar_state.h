#pragma once

#include "app_export.h"
#include "core/db/tasks_table.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <vector>

class ProviderContainer;

// The counts of the today bar: the live tasks due today or overdue, and the overdue ones
// (counted in both).
struct HomeTodayInfo
{
    int todayCount = 0;
    int overdueCount = 0;

    bool operator==(const HomeTodayInfo &) const = default;
};

HomeTodayInfo homeTodayInfoOf(const std::vector<Task> &tasks, const QDateTime &now);

// What the today bar shows: the date line and the two counts, kept up to date with the
// live tasks and measured against the container's "now" (which moves on with the day); says
// `changed` only when one of them changed.
class LEDRA_APP_EXPORT HomeTodayBarState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(int todayCount READ todayCount NOTIFY changed)
    Q_PROPERTY(int overdueCount READ overdueCount NOTIFY changed)

public:
    explicit HomeTodayBarState(QObject *parent = nullptr);

    // Follows the container's live tasks, measured against its "now". Made in QML, the
    // state attaches itself to the engine's container.
    void attach(ProviderContainer &providers);
    // Shows the counts of these tasks (what the watch does on each delivery).
    void setTasks(const std::vector<Task> &tasks);

    QString dateText() const;
    int todayCount() const { return m_info.todayCount; }
    int overdueCount() const { return m_info.overdueCount; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    void setTasks(const std::vector<Task> &tasks, bool dateMoved);

    QDateTime m_now;
    HomeTodayInfo m_info;
};
