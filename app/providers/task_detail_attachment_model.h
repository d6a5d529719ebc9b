#pragma once

#include "app_export.h"
#include "design_system/keyed_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One attachment tile of the task detail, made once per change.
struct AttachmentTileEntry
{
    qint64 id = 0;
    QString name;
    bool isImage = false;
    // The local picture, for the thumbnail; empty when the file is not on this device.
    QString thumbUrl;

    bool operator==(const AttachmentTileEntry &) const = default;
};

inline qint64 keyedListKey(const AttachmentTileEntry &entry)
{
    return entry.id;
}

// The attachment tiles of the evidence card, updated in place by attachment id.
class LEDRA_APP_EXPORT TaskDetailAttachmentModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, IsImageRole, ThumbUrlRole };

    explicit TaskDetailAttachmentModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTiles(const QList<AttachmentTileEntry> &tiles) { m_tiles.replace(tiles); }
    const QList<AttachmentTileEntry> &tiles() const { return m_tiles.entries(); }

private:
    KeyedRows<AttachmentTileEntry> m_tiles;
};
