#pragma once

#include "core/tasks/task_line_item.h"
#include "design_system/task_row_look.h"

#include <QDateTime>
#include <QFont>
#include <QVariantList>
#include <QObject>

// One task row as the task card and the to-do row read it: the row model's fields, and what
// they draw from them (the due badge, the date rail, the status node and the meta line), so
// that the QML files only lay out. A plain value.
class TaskLineRow
{
    Q_GADGET
    // A number in QML (exact up to 2^53).
    Q_PROPERTY(double id READ idNumber)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString when READ when)
    Q_PROPERTY(QString bucket READ bucket)
    Q_PROPERTY(QString status READ status)
    Q_PROPERTY(bool inDoneBucket READ inDoneBucket)
    Q_PROPERTY(bool inTodayBucket READ inTodayBucket)
    Q_PROPERTY(bool inOverdueBucket READ inOverdueBucket)
    Q_PROPERTY(bool statusDone READ statusDone)
    Q_PROPERTY(bool openAndOverdue READ openAndOverdue)
    Q_PROPERTY(QString dueText READ dueText)
    Q_PROPERTY(QString dueTone READ dueToneName)
    Q_PROPERTY(QString monthText READ monthText)
    Q_PROPERTY(QString dayText READ dayText)
    Q_PROPERTY(QString node READ nodeName)
    Q_PROPERTY(bool hasMeta READ hasMeta)
    Q_PROPERTY(QString checklistSummary READ checklistSummary)
    Q_PROPERTY(bool hasChecklist READ hasChecklist)
    Q_PROPERTY(bool checklistAllDone READ checklistAllDone)
    Q_PROPERTY(bool hasAttachments READ hasAttachments)
    Q_PROPERTY(bool isDemo READ isDemo)

public:
    // How the card's due badge is drawn; QML reads the name ("done", "overdue", ...).
    enum class DueTone { done, overdue, today, plain };
    // The status node on the timeline axis; QML reads the name.
    enum class Node { today, done, progress, overdue };

    TaskLineRow() = default;
    explicit TaskLineRow(TaskLineItem item) : m_item(std::move(item)) {}

    const TaskLineItem &item() const { return m_item; }

    qint64 id() const { return m_item.id(); }
    double idNumber() const { return double(m_item.id()); }
    QString title() const { return m_item.title(); }
    QString when() const { return m_item.when(); }
    QString bucket() const { return nameOf(m_item.bucket()); }
    QString status() const { return nameOf(m_item.status()); }
    bool inDoneBucket() const { return m_item.bucket() == TimelineBucket::done; }
    bool inTodayBucket() const { return m_item.bucket() == TimelineBucket::today; }
    bool inOverdueBucket() const { return m_item.bucket() == TimelineBucket::overdue; }
    bool statusDone() const { return m_item.status() == TaskStatus::done; }
    // The to-do list's overdue row: not done, in the overdue bucket.
    bool openAndOverdue() const { return !statusDone() && inOverdueBucket(); }

    // The card's badge: "已办结", the overdue text shortened (超期 3 天 -> 逾3天), "今天",
    // else the prepared time text.
    QString dueText() const;
    DueTone dueTone() const;
    QString dueToneName() const;
    // The two-digit month and day of the row's time.
    QString monthText() const;
    QString dayText() const;
    Node node() const;
    QString nodeName() const;
    // The meta line is drawn when there are parts or a checklist summary.
    bool hasMeta() const { return !m_item.parts().isEmpty() || m_item.checklistSummary().has_value(); }
    QString checklistSummary() const { return m_item.checklistSummary().value_or(QString()); }
    bool hasChecklist() const { return m_item.checklistSummary().has_value(); }
    bool checklistAllDone() const { return m_item.checklistAllDone(); }
    bool hasAttachments() const { return m_item.hasAttachments(); }
    bool isDemo() const { return m_item.isDemo(); }

    // The meta line as runs of plain text, one a part in order, each a map of `text`,
    // `color` and `emphasis`: emphasised parts in `look.metaEmphasis`, the others in
    // `look.metaPlain`; with `partColours` a part's own colour wins (the task card), the to-do
    // list passes false. The runs are cut to `width` as one line drawn with `plain` and, for
    // emphasised parts, `emphasis`: the part that does not fit ends with "…" and the rest is
    // left out. A width of 0 or less (not laid out yet) cuts nothing. User text stays text.
    QVariantList metaRuns(const TaskRowLook &look, bool partColours, const QFont &plain, const QFont &emphasis,
                          qreal width) const;
    // The to-do row's overdue mark: "逾" + the whole days from the day of the row's time to
    // now's day + "天".
    Q_INVOKABLE QString overdueLabel(const QDateTime &now) const;

    bool operator==(const TaskLineRow &) const = default;

private:
    TaskLineItem m_item;
};

Q_DECLARE_METATYPE(TaskLineRow)
