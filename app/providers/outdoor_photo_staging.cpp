#include "providers/outdoor_photo_staging.h"

#include "core/attachments/attachment_pickers.h"
#include "core/db/attachment_file.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <exception>
#include <optional>

bool stagedRowIsImage(const AttachmentDraft &row)
{
    return row.isImage.optional().value_or(false);
}

QString stagedPhotoImageUrl(const AttachmentDraft &row)
{
    if (!stagedRowIsImage(row) || row.path.isEmpty() || !QFileInfo(row.path).isFile())
        return QString();
    return QUrl::fromLocalFile(row.path).toString();
}

// ---- The model ------------------------------------------------------------------------------

OutdoorStagedPhotoModel::OutdoorStagedPhotoModel(QObject *parent) : QAbstractListModel(parent) {}

int OutdoorStagedPhotoModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OutdoorStagedPhotoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AttachmentDraft &row = m_rows[index.row()];
    switch (role) {
    case NameRole:
        return row.name;
    case PathRole:
        return row.path;
    case IsImageRole:
        return stagedRowIsImage(row);
    case ThumbUrlRole:
        return m_thumbs[index.row()];
    default:
        return {};
    }
}

QHash<int, QByteArray> OutdoorStagedPhotoModel::roleNames() const
{
    return {{NameRole, "name"}, {PathRole, "path"}, {IsImageRole, "isImage"}, {ThumbUrlRole, "thumbUrl"}};
}

void OutdoorStagedPhotoModel::append(const AttachmentDraft &row)
{
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(row);
    m_thumbs.append(stagedPhotoImageUrl(row));
    endInsertRows();
}

void OutdoorStagedPhotoModel::removeAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    beginRemoveRows({}, index, index);
    m_rows.removeAt(index);
    m_thumbs.removeAt(index);
    endRemoveRows();
}

void OutdoorStagedPhotoModel::setRows(const QList<AttachmentDraft> &rows)
{
    beginResetModel();
    m_rows = rows;
    m_thumbs.clear();
    for (const AttachmentDraft &row : rows)
        m_thumbs.append(stagedPhotoImageUrl(row));
    endResetModel();
}

// ---- The staged list ------------------------------------------------------------------------

OutdoorStagedPhotos::OutdoorStagedPhotos(QObject *parent) : ModuleAttachmentBase(parent) {}

OutdoorStagedPhotos::~OutdoorStagedPhotos()
{
    for (const AttachmentDraft &row : m_model.rows()) {
        if (!row.path.isEmpty())
            deleteAttachmentFile(row.path);
    }
}

void OutdoorStagedPhotos::pick(const QString &source)
{
    if (m_picking || m_closed || !providers())
        return;
    m_picking = true;
    emit changed();
    QPointer<OutdoorStagedPhotos> self(this);
    const auto done = [self] {
        if (!self)
            return;
        self->m_picking = false;
        emit self->changed();
    };
    const auto fail = [self, done](const QString &error) {
        if (self && !self->m_closed)
            self->showToast(QStringLiteral("添加照片失败：") + error, kToastErrorIcon);
        done();
    };
    // The continuation runs only while this list lives; a list that is gone stores nothing.
    settleFuture(
        pickAttachmentFile(source, camera(), files(), providers()->foundation().clock()), this,
        [self, done, fail](const std::optional<PickedFile> &file) {
            if (!file || self->m_closed)
                return done();
            try {
                self->append(importAttachmentBytes(file->bytes, file->name, std::nullopt, std::nullopt, {},
                                                   defaultAttachmentStore()));
            } catch (const std::exception &e) {
                return fail(QString::fromUtf8(e.what()));
            }
            done();
        },
        fail);
}

void OutdoorStagedPhotos::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    const QString path = m_model.rows()[index].path;
    if (!path.isEmpty())
        deleteAttachmentFile(path);
    m_model.removeAt(index);
    emit changed();
}

void OutdoorStagedPhotos::append(const AttachmentDraft &row)
{
    m_model.append(row);
    emit changed();
}

QList<AttachmentDraft> OutdoorStagedPhotos::takeRows()
{
    const QList<AttachmentDraft> rows = m_model.rows();
    if (!rows.isEmpty()) {
        m_model.setRows({});
        emit changed();
    }
    return rows;
}

void OutdoorStagedPhotos::discard()
{
    for (const AttachmentDraft &row : takeRows()) {
        if (!row.path.isEmpty())
            deleteAttachmentFile(row.path);
    }
}

void OutdoorStagedPhotos::close()
{
    m_closed = true;
    discard();
}
