#include "pages/cabinet/cabinet_line_model.h"

QVariant CabinetLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CabinetLine &line = m_rows[index.row()];
    switch (role) {
    case IdRole: return double(line.id);
    case NameRole: return line.name;
    case RedRole: return line.red;
    case StarredRole: return line.starred;
    case TypeLabelRole: return line.typeLabel;
    case TypeColorRole: return line.typeColor;
    case MetaRole: return line.meta;
    case BadgeTextRole: return line.badgeText;
    case BadgeKindRole: return line.badgeKind;
    case LocalOnlyRole: return line.localOnly;
    case HeadRole: return line.head;
    case GroupRole: return line.group;
    default: return {};
    }
}

QHash<int, QByteArray> CabinetLineModel::roleNames() const
{
    return {{IdRole, "fileId"},       {NameRole, "name"},        {RedRole, "red"},
            {StarredRole, "starred"}, {TypeLabelRole, "typeLabel"}, {TypeColorRole, "typeColor"},
            {MetaRole, "meta"},       {BadgeTextRole, "badgeText"}, {BadgeKindRole, "badgeKind"},
            {LocalOnlyRole, "localOnly"}, {HeadRole, "head"},      {GroupRole, "group"}};
}
