#include "core/db/cabinet_dao.h"

#include "core/db/attachment_file.h"
#include "core/db/deleted_records_table.h"
#include "core/db/folder_tree.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kCabinetFile = QStringLiteral("task_id IS NULL AND module_item_id IS NULL");
// A set of ids travels as one JSON array parameter, so the statement text stays the same
// whatever the number of ids.
const QString kFolderIdIn = QStringLiteral("folder_id IN (SELECT value FROM json_each(?))");

QString jsonArrayOf(const QStringList &ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

std::optional<Folder> folderWithId(SqlConnection &connection, const QString &id)
{
    return selectRow<FoldersTable>(connection, QStringLiteral("WHERE id = ?"), {id});
}

// The attachment with the id, whatever its owner.
std::optional<Attachment> getCabinetFile(SqlConnection &connection, qint64 id)
{
    return selectRow<AttachmentsTable>(connection, QStringLiteral("WHERE id = ?"), {id});
}

// The number of cabinet files filed in one of the folders.
qint64 countCabinetFilesIn(SqlConnection &connection, const QStringList &folderIds)
{
    if (folderIds.isEmpty())
        return 0;
    return connection
        .selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM attachments WHERE ") + kCabinetFile
                       + QStringLiteral(" AND ") + kFolderIdIn,
                   {jsonArrayOf(folderIds)})
        ->integer(QStringLiteral("n"));
}

int updateFile(SqlConnection &connection, qint64 id, const AttachmentsCompanion &changes)
{
    return updateRows(connection, changes, QStringLiteral("id = ?"), {id});
}

int updateFolder(SqlConnection &connection, const QString &id, const FoldersCompanion &changes)
{
    return updateRows(connection, changes, QStringLiteral("id = ?"), {id});
}

// Flips one flag of the attachment as read and stamps the update time; nothing when no
// attachment has the id.
void toggleFileFlag(SqlConnection &connection, qint64 id, const QDateTime &now, bool (Attachment::*flag)() const,
                    ColumnValue<bool> AttachmentsCompanion::*column)
{
    connection.transaction([&] {
        const std::optional<Attachment> file = getCabinetFile(connection, id);
        if (!file)
            return;
        AttachmentsCompanion changes{.updatedAt = now};
        changes.*column = !((*file).*flag)();
        updateFile(connection, id, changes);
    });
}

}  // namespace

CabinetDao::CabinetDao(AppDatabase &db) : m_db(db) {}

Stream<std::vector<Folder>> CabinetDao::watchFolders()
{
    return m_db.watch(QSet<QString>{FoldersTable::schema().name}, [](SqlConnection &c) {
        return selectRows<FoldersTable>(c, QStringLiteral("ORDER BY sort_order, created_at, id"));
    });
}

QFuture<std::vector<Folder>> CabinetDao::getFolders()
{
    return m_db.run([](SqlConnection &c) { return selectRows<FoldersTable>(c); });
}

Stream<std::optional<Folder>> CabinetDao::watchFolder(const QString &id)
{
    return m_db.watch(QSet<QString>{FoldersTable::schema().name},
                      [id](SqlConnection &c) { return folderWithId(c, id); });
}

QFuture<std::optional<Folder>> CabinetDao::getFolder(const QString &id)
{
    return m_db.run([id](SqlConnection &c) { return folderWithId(c, id); });
}

QFuture<QString> CabinetDao::createFolder(const QString &name, const std::optional<QString> &parentId)
{
    const QDateTime now = m_db.clock().now();
    FoldersCompanion row =
        FoldersCompanion::insert(newFolderId(now), name, now.toMSecsSinceEpoch(), now.toMSecsSinceEpoch());
    row.parentId = parentId;
    row.sortOrder = 0;
    row.redFlag = false;
    return m_db.run([row, parent = parentId](SqlConnection &c) {
        return inTransaction(c, [&]() -> QString {
            // A parent deleted meanwhile (here or by a sync) would leave the new folder
            // unreachable. The root is the cabinet itself and always takes new folders.
            if (parent && *parent != QLatin1String(kCabinetRootId)
                && selectRows<FoldersTable>(c, QStringLiteral("WHERE id = ?"), {*parent}).empty())
                throw MissingParentFolder();
            insertRow(c, row);
            return row.id.value();
        });
    });
}

QFuture<bool> CabinetDao::renameFolder(const QString &id, const QString &name)
{
    const qint64 now = m_db.clock().nowMillis();
    return m_db.run(
        [id, name, now](SqlConnection &c) { return updateFolder(c, id, {.name = name, .updatedAt = now}) > 0; });
}

QFuture<bool> CabinetDao::moveFolder(const QString &id, const QString &newParentId)
{
    const qint64 now = m_db.clock().nowMillis();
    return m_db.run([id, newParentId, now](SqlConnection &c) {
        // The root stays at the top, also above folders that are not connected to it.
        if (id == newParentId || id == QLatin1String(kCabinetRootId))
            return false;
        return inTransaction(c, [&] {
            const QHash<QString, Folder> byId = indexFoldersById(selectRows<FoldersTable>(c));
            if (!byId.contains(id) || !byId.contains(newParentId) || isDescendant(id, byId, newParentId))
                return false;
            return updateFolder(c, id, {.parentId = newParentId, .updatedAt = now}) > 0;
        });
    });
}

QFuture<bool> CabinetDao::toggleFolderRed(const QString &id)
{
    const qint64 now = m_db.clock().nowMillis();
    return m_db.run([id, now](SqlConnection &c) {
        return inTransaction(c, [&] {
            const std::optional<Folder> folder = folderWithId(c, id);
            return folder && updateFolder(c, id, {.redFlag = !folder->redFlag(), .updatedAt = now}) > 0;
        });
    });
}

QFuture<SubtreeStats> CabinetDao::subtreeStats(const QString &id)
{
    return m_db.run([id](SqlConnection &c) {
        return inTransaction(c, [&] {
            const QStringList ids = collectSubtreeIds(id, selectRows<FoldersTable>(c));
            return SubtreeStats{ids.size(), countCabinetFilesIn(c, ids)};
        });
    });
}

QFuture<int> CabinetDao::deleteFolder(const QString &id)
{
    return m_db.run([id](SqlConnection &c) {
        if (id == QLatin1String(kCabinetRootId))
            return 0;
        QStringList paths;
        c.transaction([&] {
            const QStringList ids = collectSubtreeIds(id, selectRows<FoldersTable>(c));
            if (ids.isEmpty())
                return;
            const QString idsParam = jsonArrayOf(ids);
            const QString filesWhere = kCabinetFile + QStringLiteral(" AND ") + kFolderIdIn;
            const std::vector<Attachment> files = selectRows<AttachmentsTable>(
                c, QStringLiteral("WHERE ") + filesWhere + QStringLiteral(" ORDER BY id"), {idsParam});
            for (const Attachment &file : files) {
                paths << file.path();
                insertRow(c, DeletedRecordsCompanion::insert(QStringLiteral("attachment"), file.id()));
            }
            c.remove(AttachmentsTable::schema(), filesWhere, {idsParam});
            c.remove(FoldersTable::schema(), QStringLiteral("id IN (SELECT value FROM json_each(?))"), {idsParam});
        });
        // Only now that the removal is committed: a failed transaction keeps every file.
        for (const QString &path : std::as_const(paths))
            deleteAttachmentFile(path);
        return int(paths.size());
    });
}

Stream<std::vector<Attachment>> CabinetDao::watchCabinetFiles()
{
    return m_db.watch(QSet<QString>{AttachmentsTable::schema().name}, [](SqlConnection &c) {
        return selectRows<AttachmentsTable>(c, QStringLiteral("WHERE ") + kCabinetFile
                                                   + QStringLiteral(" ORDER BY created_at DESC, id DESC"));
    });
}

Stream<std::vector<Attachment>> CabinetDao::watchFolderFiles(const QString &folderId)
{
    // The root also holds the files whose folder is unknown here (gone, or made on another
    // device), so the query reads "folders" as well.
    const QString folderCondition =
        folderId == QLatin1String(kCabinetRootId)
            ? QStringLiteral("(folder_id = ? OR folder_id IS NULL OR folder_id NOT IN (SELECT id FROM folders))")
            : QStringLiteral("folder_id = ?");
    const QString clauses = QStringLiteral("WHERE ") + kCabinetFile + QStringLiteral(" AND ") + folderCondition
                            + QStringLiteral(" ORDER BY created_at DESC, id DESC");
    return m_db.watch(
        QSet<QString>{AttachmentsTable::schema().name, FoldersTable::schema().name},
        [folderId, clauses](SqlConnection &c) { return selectRows<AttachmentsTable>(c, clauses, {folderId}); });
}

QFuture<bool> CabinetDao::moveFile(qint64 fileId, const std::optional<QString> &folderId)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([fileId, folderId, now](SqlConnection &c) {
        return updateFile(c, fileId, {.updatedAt = now, .folderId = folderId}) > 0;
    });
}

QFuture<bool> CabinetDao::fileIntoFolder(qint64 fileId, const QString &folderId)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([fileId, folderId, now](SqlConnection &c) {
        bool filed = false;
        c.transaction([&] {
            if (folderId != QLatin1String(kCabinetRootId) && !folderWithId(c, folderId))
                return;
            filed = updateFile(c, fileId, {.updatedAt = now, .folderId = folderId}) > 0;
        });
        return filed;
    });
}

QFuture<std::pair<qint64, bool>> CabinetDao::insertFileIntoFolder(const AttachmentsCompanion &row,
                                                                  const QString &folderId)
{
    return m_db.run([row, folderId](SqlConnection &c) {
        std::pair<qint64, bool> inserted{0, false};
        c.transaction([&] {
            AttachmentsCompanion filed = row;
            inserted.second = folderId == QLatin1String(kCabinetRootId) || folderWithId(c, folderId).has_value();
            filed.folderId = inserted.second ? ColumnValue<QString>(folderId) : ColumnValue<QString>::null();
            inserted.first = insertRow(c, filed);
        });
        return inserted;
    });
}

QFuture<void> CabinetDao::setFileDone(qint64 fileId, bool done)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run(
        [fileId, done, now](SqlConnection &c) { updateFile(c, fileId, {.updatedAt = now, .doneFlag = done}); });
}

QFuture<void> CabinetDao::setDueDate(qint64 fileId, const std::optional<QDateTime> &dueDate)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([fileId, dueDate, now](SqlConnection &c) {
        updateFile(c, fileId,
                   {.updatedAt = now,
                    .dueDate = dueDate,
                    .doneFlag = false,
                    .ignoreFlag = false,
                    .dueSource = QStringLiteral("manual")});
    });
}

QFuture<void> CabinetDao::clearDueDate(qint64 fileId)
{
    return setDueDate(fileId, std::nullopt);
}

QFuture<void> CabinetDao::toggleRed(qint64 fileId)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([fileId, now](SqlConnection &c) {
        toggleFileFlag(c, fileId, now, &Attachment::redFlag, &AttachmentsCompanion::redFlag);
    });
}

QFuture<void> CabinetDao::toggleStar(qint64 fileId)
{
    const QDateTime now = m_db.clock().now();
    return m_db.run([fileId, now](SqlConnection &c) {
        toggleFileFlag(c, fileId, now, &Attachment::starFlag, &AttachmentsCompanion::starFlag);
    });
}

QFuture<void> CabinetDao::recordOpen(qint64 fileId)
{
    const qint64 now = toUnixSeconds(m_db.clock().now());
    return m_db.run([fileId, now](SqlConnection &c) {
        // One statement adds to the stored count, so no overlapping open is lost; the update
        // time stays, so an open never outranks an edit made on another device.
        c.execute(QStringLiteral("UPDATE attachments SET opens = opens + 1, last_open_at = ? WHERE id = ?"),
                  {now, fileId});
        // A raw statement: the watchers of the files are woken by hand.
        if (c.changes() > 0)
            c.markTouched(AttachmentsTable::schema().name);
    });
}
