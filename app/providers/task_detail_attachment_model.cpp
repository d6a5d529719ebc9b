#include "providers/task_detail_attachment_model.h"

TaskDetailAttachmentModel::TaskDetailAttachmentModel(QObject *parent) : KeyedListModel(parent), m_tiles(this) {}

int TaskDetailAttachmentModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_tiles.size();
}

QVariant TaskDetailAttachmentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tiles.size())
        return {};
    const AttachmentTileEntry &tile = m_tiles[index.row()];
    switch (role) {
    case IdRole:
        return double(tile.id);
    case NameRole:
        return tile.name;
    case IsImageRole:
        return tile.isImage;
    case ThumbUrlRole:
        return tile.thumbUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskDetailAttachmentModel::roleNames() const
{
    return {{IdRole, "attachmentId"}, {NameRole, "name"}, {IsImageRole, "isImage"}, {ThumbUrlRole, "thumbUrl"}};
}
