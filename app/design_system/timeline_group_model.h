#pragma once

#include "core/tasks/task_line_item.h"
#include "design_system/task_line_list_model.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The groups of the timeline view, one row per group in the builder's order, each with its
// rows as a TaskLineListModel. A group's expanded flag belongs to its position: new groups
// keep the flag of the position they land in (an opened done group stays open across
// updates), and a position seen for the first time starts expanded except for the done group.
class TimelineGroupModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        BucketRole = Qt::UserRole + 1,
        TitleRole,
        CountRole,
        RowsRole,
        ExpandedRole,
        CollapsibleRole,
    };
    Q_ENUM(Role)

    explicit TimelineGroupModel(QObject *parent = nullptr);
    ~TimelineGroupModel() override;

    void setGroups(const QList<TimelineGroupData> &groups);
    int count() const { return int(m_groups.size()); }
    bool expanded(int row) const;

    // Flips a collapsible group's expanded flag; other groups always show their rows.
    Q_INVOKABLE void toggleExpanded(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Group
    {
        TimelineGroupData data;
        bool expanded = true;
        std::unique_ptr<TaskLineListModel> rows;
    };

    std::vector<Group> m_groups;
};
