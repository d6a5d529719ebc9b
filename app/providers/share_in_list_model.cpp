#include "providers/share_in_list_model.h"

#include "core/files/file_names.h"

#include <QDateTime>

#include <cmath>

QString shareInSizeText(qint64 size)
{
    if (size >= 1024 * 1024)
        return QString::number(double(size) / 1024.0 / 1024.0, 'f', 1) + QStringLiteral(" MB");
    if (size >= 1024)
        return QString::number(qint64(std::floor(double(size) / 1024.0 + 0.5))) + QStringLiteral(" KB");
    return QString::number(size) + QStringLiteral(" B");
}

ShareInTile shareInTileOf(const ShareInItem &item)
{
    const QString size = shareInSizeText(item.size);
    QString detail = size;
    if (item.receivedAt > 0)
        detail += QStringLiteral(" · ")
                  + QDateTime::fromMSecsSinceEpoch(item.receivedAt).toString(QStringLiteral("MM-dd HH:mm"))
                  + QStringLiteral(" 收到");
    return {qint64(qHash(item.id)), item.id, item.name, detail, size, isImageName(item.name)};
}

ShareInListModel::ShareInListModel(QObject *parent) : KeyedListModel(parent) {}

void ShareInListModel::setItems(const QList<ShareInItem> &items)
{
    QList<ShareInTile> tiles;
    tiles.reserve(items.size());
    for (const ShareInItem &item : items)
        tiles.append(shareInTileOf(item));
    setTiles(tiles);
}

int ShareInListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ShareInListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ShareInTile &tile = m_rows[index.row()];
    switch (role) {
    case ItemIdRole:
        return tile.id;
    case NameRole:
        return tile.name;
    case DetailRole:
        return tile.detail;
    case ImageRole:
        return tile.image;
    case SizeTextRole:
        return tile.sizeText;
    default:
        return {};
    }
}

QHash<int, QByteArray> ShareInListModel::roleNames() const
{
    return {{ItemIdRole, "itemId"},
            {NameRole, "name"},
            {DetailRole, "detail"},
            {ImageRole, "image"},
            {SizeTextRole, "sizeText"}};
}
