#include "design_system/timeline_group_model.h"

namespace {

bool collapsible(const TimelineGroupData &group)
{
    return group.bucket == TimelineBucket::done;
}

}  // namespace

TimelineGroupModel::TimelineGroupModel(QObject *parent) : QAbstractListModel(parent) {}

TimelineGroupModel::~TimelineGroupModel() = default;

void TimelineGroupModel::setGroups(const QList<TimelineGroupData> &groups)
{
    const int before = count();
    const int kept = std::min(before, int(groups.size()));
    for (int row = 0; row < kept; ++row) {
        Group &group = m_groups[size_t(row)];
        if (group.data == groups[row])
            continue;
        group.data = groups[row];
        group.rows->setItems(group.data.items);
        emit dataChanged(index(row), index(row), {BucketRole, TitleRole, CountRole, ExpandedRole, CollapsibleRole});
    }
    if (before > kept) {
        beginRemoveRows({}, kept, before - 1);
        m_groups.resize(size_t(kept));
        endRemoveRows();
    }
    if (groups.size() > kept) {
        beginInsertRows({}, kept, int(groups.size()) - 1);
        for (int row = kept; row < groups.size(); ++row) {
            Group group{groups[row], !collapsible(groups[row]), std::make_unique<TaskLineListModel>()};
            group.rows->setItems(group.data.items);
            m_groups.push_back(std::move(group));
        }
        endInsertRows();
    }
    if (count() != before)
        emit countChanged();
}

bool TimelineGroupModel::expanded(int row) const
{
    if (row < 0 || row >= count())
        return false;
    const Group &group = m_groups[size_t(row)];
    return group.expanded || !collapsible(group.data);
}

void TimelineGroupModel::toggleExpanded(int row)
{
    if (row < 0 || row >= count() || !collapsible(m_groups[size_t(row)].data))
        return;
    m_groups[size_t(row)].expanded = !m_groups[size_t(row)].expanded;
    emit dataChanged(index(row), index(row), {ExpandedRole});
}

int TimelineGroupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TimelineGroupModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Group &group = m_groups[size_t(index.row())];
    switch (role) {
    case BucketRole: return nameOf(group.data.bucket);
    case TitleRole: return group.data.title;
    case CountRole: return int(group.data.items.size());
    case RowsRole: return QVariant::fromValue(static_cast<QObject *>(group.rows.get()));
    case ExpandedRole: return expanded(index.row());
    case CollapsibleRole: return collapsible(group.data);
    default: return {};
    }
}

QHash<int, QByteArray> TimelineGroupModel::roleNames() const
{
    return {{BucketRole, "bucket"}, {TitleRole, "title"},         {CountRole, "itemCount"},
            {RowsRole, "rows"},     {ExpandedRole, "expanded"}, {CollapsibleRole, "collapsible"}};
}
