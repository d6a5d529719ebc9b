#include "pages/reports/weekly/weekly_blocks_model.h"

QString blockKindLabel(GovBlockKind kind)
{
    switch (kind) {
    case GovBlockKind::title:
        return QStringLiteral("标题");
    case GovBlockKind::dateLine:
        return QStringLiteral("日期");
    case GovBlockKind::h1:
        return QStringLiteral("节标题");
    case GovBlockKind::body:
        break;
    }
    return QStringLiteral("正文");
}

int WeeklyBlocksModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_blocks.size());
}

QVariant WeeklyBlocksModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_blocks.size())
        return {};
    const EditableBlock &block = m_blocks[index.row()];
    switch (role) {
    case KindRole:
        return nameOf(block.kind);
    case KindLabelRole:
        return blockKindLabel(block.kind);
    case TextRole:
        return block.text;
    case DeletableRole:
        // Position, not kind: the first two blocks stand for the title and the date line.
        return index.row() >= 2;
    case HeadingRole:
        return block.kind == GovBlockKind::h1;
    case BlockIdRole:
        return block.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> WeeklyBlocksModel::roleNames() const
{
    return {{KindRole, "kind"},           {KindLabelRole, "kindLabel"}, {TextRole, "blockText"},
            {DeletableRole, "deletable"}, {HeadingRole, "heading"},     {BlockIdRole, "blockId"}};
}

QStringList WeeklyBlocksModel::texts() const
{
    QStringList texts;
    texts.reserve(m_blocks.size());
    for (const EditableBlock &block : m_blocks)
        texts.append(block.text);
    return texts;
}

std::optional<int> WeeklyBlocksModel::rowOf(int id) const
{
    for (int row = 0; row < m_blocks.size(); ++row) {
        if (m_blocks[row].id == id)
            return row;
    }
    return std::nullopt;
}

void WeeklyBlocksModel::reset(const QList<EditableBlock> &blocks)
{
    const int before = count();
    beginResetModel();
    m_blocks = blocks;
    endResetModel();
    if (before != count())
        emit countChanged();
}

void WeeklyBlocksModel::append(const EditableBlock &block)
{
    beginInsertRows({}, count(), count());
    m_blocks.append(block);
    endInsertRows();
    emit countChanged();
}

void WeeklyBlocksModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_blocks.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

bool WeeklyBlocksModel::setText(int row, const QString &text)
{
    if (row < 0 || row >= count() || m_blocks[row].text == text)
        return false;
    m_blocks[row].text = text;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {TextRole});
    return true;
}

void WeeklyBlocksModel::setSelection(int row, int start, int end)
{
    if (row < 0 || row >= count())
        return;
    m_blocks[row].selectionStart = start;
    m_blocks[row].selectionEnd = end;
}
