#pragma once

#include "app_export.h"
#include "pages/tasks/detail/task_detail_base.h"
#include "providers/task_detail_attachment_model.h"

#include <QMetaObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class FileOpenPicker;
class ImagePicker;

// "备注与附件": the attachments of the task, or of the shown stage of a multi-stage task (an
// attachment bound to a stage that is gone shows under the first stage), as tiles; adding a
// photo, a picture or a file (bound to the shown stage, then queued for upload); deleting one
// after the view asked. The remark block beside them is TaskDetailRemarkState.
class LEDRA_APP_EXPORT TaskDetailEvidenceState : public TaskDetailBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY stageIdChanged)
    Q_PROPERTY(TaskDetailAttachmentModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // "3 份".
    Q_PROPERTY(QString metaText READ metaText NOTIFY changed)
    // The task's category is an outdoor one.
    Q_PROPERTY(bool outdoor READ outdoor NOTIFY changed)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY changed)

public:
    explicit TaskDetailEvidenceState(QObject *parent = nullptr);
    ~TaskDetailEvidenceState() override;

    void useCamera(ImagePicker &camera) { m_camera = &camera; }
    void useFiles(FileOpenPicker &files) { m_files = &files; }

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    TaskDetailAttachmentModel *tiles() { return &m_model; }
    int count() const { return int(m_model.tiles().size()); }
    QString metaText() const { return QString::number(count()) + QStringLiteral(" 份"); }
    bool outdoor() const;
    QString emptyHint() const;

    // "camera", "gallery" or "file": picks, stores, inserts, binds to the shown stage and
    // queues the new attachment, then says so.
    Q_INVOKABLE void pick(const QString &source);
    // "识别文字": not on this platform.
    Q_INVOKABLE void recognizeText();
    // "删除「a.png」？文件本体将一并移除。"
    Q_INVOKABLE QString deletePrompt(double attachmentId) const;
    // Deletes the attachment (after the view asked): row, stage binding, file.
    Q_INVOKABLE void deleteAttachment(double attachmentId);
    // The attachment's name; empty for an unknown id.
    Q_INVOKABLE QString nameOf(double attachmentId) const;
    // A tap on a tile: a recording kept here asks for the recording player, anything else for
    // the zoom view.
    Q_INVOKABLE void open(double attachmentId);
    // Whether the zoom view offers "用默认程序打开" for the attachment (a file kept here that is
    // neither a picture nor a recording), and that action; a failure says why in a toast.
    Q_INVOKABLE bool opensWithSystem(double attachmentId) const;
    Q_INVOKABLE void openWithSystem(double attachmentId);

signals:
    void stageIdChanged();
    void changed();
    void playerRequested(const QString &name, const QString &path);
    // pictureUrl: the whole picture (wholePictureUrl); empty for a file without one.
    void zoomRequested(double attachmentId, const QString &name, const QString &pictureUrl);

protected:
    void taskChanged() override { rebuild(); }
    void attachmentsChanged() override { rebuild(); }
    void attached() override;

private:
    void rebuild();
    // The shown task's attachment with the id, or null.
    const Attachment *attachmentOf(double attachmentId) const;
    ImagePicker &camera();
    FileOpenPicker &files();

    QString m_stageId;
    TaskDetailAttachmentModel m_model;
    ImagePicker *m_camera = nullptr;
    FileOpenPicker *m_files = nullptr;
    std::unique_ptr<ImagePicker> m_ownCamera;
    std::unique_ptr<FileOpenPicker> m_ownFiles;
};
