#pragma once

#include "core/db/typed_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Attachment;
struct AttachmentsCompanion;

// The description of "attachments": files of tasks, of module records and of the cabinet.
struct AttachmentsTable : TableDescription<AttachmentsTable, Attachment, AttachmentsCompanion>
{
    static const TableSchema &schema();
    // Inserts need name and path.
    static const IntegrityRules &integrityRules();
};

// A partial row of "attachments": each column absent (not written) or present; a present
// null writes NULL.
struct AttachmentsCompanion
{
    using Table = AttachmentsTable;
    static constexpr const char *typeName = "AttachmentsCompanion";

    ColumnValue<qint64> id{};
    ColumnValue<qint64> taskId{};
    ColumnValue<QString> name{};
    ColumnValue<QString> path{};
    ColumnValue<QString> tags{};
    ColumnValue<bool> isImage{};
    ColumnValue<QDateTime> createdAt{};
    ColumnValue<QString> remoteUrl{};
    ColumnValue<QDateTime> updatedAt{};
    ColumnValue<qint64> moduleItemId{};
    ColumnValue<QString> folderId{};
    ColumnValue<QDateTime> dueDate{};
    ColumnValue<bool> starFlag{};
    ColumnValue<bool> redFlag{};
    ColumnValue<qint64> opens{};
    ColumnValue<QDateTime> lastOpenAt{};
    ColumnValue<bool> doneFlag{};
    ColumnValue<bool> ignoreFlag{};
    ColumnValue<QString> dueSource{};

    // An insert: name, path present, every other column absent.
    static AttachmentsCompanion insert(QString name, QString path);

    // A copy in which every present field of changes replaces the old one (the merge of a
    // synchronised file with the local row uses it).
    AttachmentsCompanion copyWith(const AttachmentsCompanion &changes) const;

    // The present columns under their SQL names.
    SqlRow toColumns() const;
    QString toString() const;
    bool operator==(const AttachmentsCompanion &) const = default;

    static auto fields(auto &c)
    {
        return std::tie(c.id, c.taskId, c.name, c.path, c.tags, c.isImage, c.createdAt, c.remoteUrl, c.updatedAt,
                        c.moduleItemId, c.folderId, c.dueDate, c.starFlag, c.redFlag, c.opens, c.lastOpenAt, c.doneFlag,
                        c.ignoreFlag, c.dueSource);
    }
};

// One file as stored in "attachments": an immutable value. A row with neither task_id nor
// module_item_id is a cabinet file in the folder folder_id names (the root when none).
class Attachment : public RowValue<Attachment>
{
public:
    using Table = AttachmentsTable;
    using Companion = AttachmentsCompanion;
    static constexpr const char *typeName = "Attachment";

    qint64 id() const { return m_id; }
    const std::optional<qint64> &taskId() const { return m_taskId; }
    const QString &name() const { return m_name; }
    const QString &path() const { return m_path; }
    const QString &tags() const { return m_tags; }
    bool isImage() const { return m_isImage; }
    const QDateTime &createdAt() const { return m_createdAt; }
    const std::optional<QString> &remoteUrl() const { return m_remoteUrl; }
    const QDateTime &updatedAt() const { return m_updatedAt; }
    const std::optional<qint64> &moduleItemId() const { return m_moduleItemId; }
    const std::optional<QString> &folderId() const { return m_folderId; }
    const std::optional<QDateTime> &dueDate() const { return m_dueDate; }
    bool starFlag() const { return m_starFlag; }
    bool redFlag() const { return m_redFlag; }
    qint64 opens() const { return m_opens; }
    const std::optional<QDateTime> &lastOpenAt() const { return m_lastOpenAt; }
    bool doneFlag() const { return m_doneFlag; }
    bool ignoreFlag() const { return m_ignoreFlag; }
    const QString &dueSource() const { return m_dueSource; }

private:
    friend class RowValue<Attachment>;
    friend struct TableDescription<AttachmentsTable, Attachment, AttachmentsCompanion>;
    Attachment() = default;

    static auto fields(auto &r)
    {
        return std::tie(r.m_id, r.m_taskId, r.m_name, r.m_path, r.m_tags, r.m_isImage, r.m_createdAt, r.m_remoteUrl,
                        r.m_updatedAt, r.m_moduleItemId, r.m_folderId, r.m_dueDate, r.m_starFlag, r.m_redFlag,
                        r.m_opens, r.m_lastOpenAt, r.m_doneFlag, r.m_ignoreFlag, r.m_dueSource);
    }

    qint64 m_id = 0;
    std::optional<qint64> m_taskId;
    QString m_name;
    QString m_path;
    QString m_tags;
    bool m_isImage = false;
    QDateTime m_createdAt;
    std::optional<QString> m_remoteUrl;
    QDateTime m_updatedAt;
    std::optional<qint64> m_moduleItemId;
    std::optional<QString> m_folderId;
    std::optional<QDateTime> m_dueDate;
    bool m_starFlag = false;
    bool m_redFlag = false;
    qint64 m_opens = 0;
    std::optional<QDateTime> m_lastOpenAt;
    bool m_doneFlag = false;
    bool m_ignoreFlag = false;
    QString m_dueSource;
};
