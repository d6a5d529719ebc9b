#pragma once

#include "app_export.h"
#include "core/devices/share_in_item.h"
#include "design_system/keyed_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// "1.0 MB" from 1,048,576 bytes, "2 KB" from 1536 (a half goes up), "1023 B" below 1024.
LEDRA_APP_EXPORT QString shareInSizeText(qint64 size);

// One staged file as its row or tile draws it.
struct ShareInTile
{
    qint64 key = 0;
    QString id;
    QString name;
    // The size, then " · MM-dd HH:mm 收到" when the receiving time is known.
    QString detail;
    // The size alone.
    QString sizeText;
    bool image = false;

    bool operator==(const ShareInTile &) const = default;
};
inline qint64 keyedListKey(const ShareInTile &tile)
{
    return tile.key;
}

LEDRA_APP_EXPORT ShareInTile shareInTileOf(const ShareInItem &item);

// The staged files, in order of arrival: the rows of the share-in page and of the desktop
// file manager's "待分配" list.
class LEDRA_APP_EXPORT ShareInListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the state of the screen that lists staged files")

public:
    enum Role { ItemIdRole = Qt::UserRole + 1, NameRole, DetailRole, ImageRole, SizeTextRole };

    explicit ShareInListModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTiles(const QList<ShareInTile> &tiles) { m_rows.replace(tiles); }
    // The tiles of the items, in their order.
    void setItems(const QList<ShareInItem> &items);
    const QList<ShareInTile> &tiles() const { return m_rows.entries(); }

private:
    KeyedRows<ShareInTile> m_rows{this};
};
