#pragma once

#include "app_export.h"
#include "core/attachments/attachment_draft.h"
#include "providers/module_attachment_base.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The staged rows of an edit form as the thumbnail strip shows them, in list order. Rows have
// no id of their own: the strip addresses them by position, and removing one shifts the
// positions (and the thumbnails' keys) of the rows after it.
class LEDRA_APP_EXPORT OutdoorStagedPhotoModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    // thumbUrl: the local picture when the row marks itself an image and its file exists,
    // else empty (the strip then shows a file icon). Read once per change of the rows.
    enum Role { NameRole = Qt::UserRole + 1, PathRole, IsImageRole, ThumbUrlRole };

    explicit OutdoorStagedPhotoModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AttachmentDraft> &rows() const { return m_rows; }
    void append(const AttachmentDraft &row);
    void removeAt(int index);
    // Replaces every row (a form that was filled again).
    void setRows(const QList<AttachmentDraft> &rows);

private:
    QList<AttachmentDraft> m_rows;
    QList<QString> m_thumbs;
};

// The row marks itself an image.
LEDRA_APP_EXPORT bool stagedRowIsImage(const AttachmentDraft &row);
// The local picture of a staged row for a thumbnail or the preview: a file URL when the row
// marks itself an image and its path names an existing file; else empty.
LEDRA_APP_EXPORT QString stagedPhotoImageUrl(const AttachmentDraft &row);

// The site photos an edit form has picked but not saved yet: each picked file is already
// stored in the attachments area, as a row that is not in the database. The form shows them
// with OutdoorStagedPhotoStrip, adds through pick(), drops through remove(), and on save
// takes the rows (takeRows) and inserts them with its record id. Whatever is still staged
// when the form goes away (discard(), or destruction) has its file deleted.
//
// In C++ a form owns one as a member and exposes it as a property; in QML:
//   OutdoorStagedPhotos { id: staged; toast: AppToast }
//   OutdoorPhotoSection { busy: staged.picking; onPick: source => staged.pick(source) }
//   OutdoorStagedPhotoStrip { rows: staged.model; onRemove: index => staged.remove(index) }
class LEDRA_APP_EXPORT OutdoorStagedPhotos : public ModuleAttachmentBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OutdoorStagedPhotoModel *model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // A pick is running; a second one is ignored meanwhile.
    Q_PROPERTY(bool picking READ picking NOTIFY changed)

public:
    explicit OutdoorStagedPhotos(QObject *parent = nullptr);
    ~OutdoorStagedPhotos() override;

    OutdoorStagedPhotoModel *model() { return &m_model; }
    const QList<AttachmentDraft> &rows() const { return m_model.rows(); }
    int count() const { return m_model.rowCount(); }
    bool picking() const { return m_picking; }

    // Picks with the source ("camera", "gallery", ...) and stages the stored file without a
    // task or a record; a cancelled pick stages nothing. Ignored while a pick runs. A failure
    // shows "添加照片失败：" and the error text. A pick that answers after close() stores
    // nothing.
    Q_INVOKABLE void pick(const QString &source);
    // Deletes the row's file (when it has a path) and drops the row; nothing for a position
    // outside the list.
    Q_INVOKABLE void remove(int index);
    // Stages a row stored elsewhere; its file becomes this list's to delete.
    void append(const AttachmentDraft &row);
    // The staged rows, leaving the list empty without touching their files (the form saves
    // them).
    QList<AttachmentDraft> takeRows();
    // Deletes the file of every staged row and empties the list.
    void discard();
    // The form is closing: picks still running stage nothing, and every staged file goes.
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    OutdoorStagedPhotoModel m_model;
    bool m_picking = false;
    bool m_closed = false;
};
