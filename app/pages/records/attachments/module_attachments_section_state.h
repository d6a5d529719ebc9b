#pragma once

#include "app_export.h"
#include "providers/provider_container.h"
#include "providers/module_attachment_base.h"
#include "providers/task_detail_attachment_model.h"

#include <QMetaObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

enum class WorkModule;

// The attachments card of one work-module record ("现场照片与附件" for a trip, "附件" for any
// other module): the record's files, newest first, as tiles; adding a photo, a picture or a
// file to the record (then queued for upload); deleting one after the view asked. Trip
// records lead with the site-photo button, meeting records offer "录会议". The tiles follow
// the record's attachment stream.
class LEDRA_APP_EXPORT ModuleAttachmentsSectionState : public ModuleAttachmentBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double moduleItemId READ moduleItemIdValue WRITE setModuleItemIdValue NOTIFY recordChanged)
    // The record's module by name ("trip", "meeting", ...).
    Q_PROPERTY(QString module READ moduleName WRITE setModuleName NOTIFY recordChanged)
    Q_PROPERTY(bool trip READ trip NOTIFY recordChanged)
    Q_PROPERTY(bool meeting READ meeting NOTIFY recordChanged)
    Q_PROPERTY(QString title READ title NOTIFY recordChanged)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY recordChanged)
    Q_PROPERTY(TaskDetailAttachmentModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Two blanks, the count and " 份" ("  3 份").
    Q_PROPERTY(QString countText READ countText NOTIFY changed)

public:
    explicit ModuleAttachmentsSectionState(QObject *parent = nullptr);
    ~ModuleAttachmentsSectionState() override;

    qint64 moduleItemId() const { return m_moduleItemId; }
    void setModuleItemId(qint64 id);
    double moduleItemIdValue() const { return double(m_moduleItemId); }
    void setModuleItemIdValue(double id) { setModuleItemId(qint64(id)); }
    QString moduleName() const;
    void setModuleName(const QString &name);
    void setModule(WorkModule module);

    bool trip() const;
    bool meeting() const;
    QString title() const;
    QString emptyHint() const;
    TaskDetailAttachmentModel *tiles() { return &m_model; }
    int count() const { return int(m_model.tiles().size()); }
    QString countText() const { return QStringLiteral("  ") + QString::number(count()) + QStringLiteral(" 份"); }

    // "camera", "gallery" or "file": picks, stores, inserts as the record's attachment and
    // queues it for upload, then says so; a cancelled pick is silent.
    Q_INVOKABLE void pick(const QString &source);
    // "识别文字": there is no text recognition on this platform.
    Q_INVOKABLE void recognizeText();
    // "删除「a.png」？文件本体将一并移除。"
    Q_INVOKABLE QString deletePrompt(double attachmentId) const;
    // Deletes the attachment after the view asked: the row (with its sync tombstone), then
    // its file; a file that is already gone is ignored.
    Q_INVOKABLE void deleteAttachment(double attachmentId);

    // The toast after a file was added to a record of the module from the source.
    static QString addedToastText(bool tripRecord, const QString &source);

signals:
    void recordChanged();
    void changed();

protected:
    void attached() override;

private:
    void follow();
    void rebuild();
    QString attachmentName(qint64 attachmentId) const;

    qint64 m_moduleItemId = 0;
    std::optional<WorkModule> m_module;
    TaskDetailAttachmentModel m_model;
    // The record's attachments, held while this card shows them.
    StreamLease<std::vector<Attachment>> m_attachments;
    QMetaObject::Connection m_connection;
};
