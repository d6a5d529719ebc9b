#include "pages/cabinet/phone/cabinet_actions_state.h"

#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_dao.h"
#include "core/db/folder_tree.h"
#include "core/db/task_dao.h"
#include "core/files/cabinet_file_delete.h"
#include "core/utils/date_utils.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <optional>

namespace {

QVariantMap row(const QString &key, const QString &label, const QString &icon, const QString &tone,
                const QString &action, const QString &value = QString())
{
    return {{QStringLiteral("key"), key},   {QStringLiteral("label"), label},   {QStringLiteral("icon"), icon},
            {QStringLiteral("tone"), tone}, {QStringLiteral("action"), action}, {QStringLiteral("value"), value}};
}

}  // namespace

CabinetActionsState::CabinetActionsState(QObject *parent) : QObject(parent) {}

void CabinetActionsState::componentComplete()
{
    if (!m_providers) {
        if (ProviderContainer *providers = installedProviders(this))
            attach(*providers);
    }
}

void CabinetActionsState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    // Loaded before any sheet asks for a row.
    providers.cabinet().foldersProvider();
    providers.cabinet().cabinetFilesProvider();
}

void CabinetActionsState::say(const QString &message, const QString &icon) const
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, {}, {}});
}

void CabinetActionsState::fail(const QString &error) const
{
    say(error, kToastErrorIcon);
}

QVariantMap CabinetActionsState::folderSnapshot(const QString &folderId) const
{
    if (!m_providers)
        return {};
    for (const Folder &folder : m_providers->cabinet().foldersProvider().valueOrEmpty()) {
        if (folder.id() != folderId)
            continue;
        const bool root = folder.id() == QString::fromLatin1(kCabinetRootId);
        return {{QStringLiteral("id"), folder.id()},
                {QStringLiteral("name"), folder.name()},
                {QStringLiteral("red"), folder.redFlag()},
                {QStringLiteral("root"), root},
                {QStringLiteral("title"), root ? QStringLiteral("文件柜（根）") : folder.name()}};
    }
    return {};
}

QVariantList CabinetActionsState::folderActions(const QVariantMap &folder) const
{
    if (folder.isEmpty())
        return {};
    const bool red = folder.value(QStringLiteral("red")).toBool();
    QVariantList rows{
        row(QStringLiteral("fm-act-newsub"), QStringLiteral("新建子文件夹"), QStringLiteral("create_new_folder"),
            QStringLiteral("accent"), QStringLiteral("newsub")),
        row(QStringLiteral("fm-act-rename"), QStringLiteral("重命名"), QStringLiteral("drive_file_rename_outline"),
            QStringLiteral("accent"), QStringLiteral("rename")),
        row(QStringLiteral("fm-act-red"), red ? QStringLiteral("取消标红置顶") : QStringLiteral("标红置顶"),
            QStringLiteral("flag"), QStringLiteral("danger"), QStringLiteral("red"))};
    if (!folder.value(QStringLiteral("root")).toBool()) {
        rows.append(row(QStringLiteral("fm-act-move"), QStringLiteral("移动到…"), QStringLiteral("drive_file_move"),
                        QStringLiteral("accent"), QStringLiteral("move")));
        rows.append(row(QStringLiteral("fm-act-delete"), QStringLiteral("删除…"), QStringLiteral("delete_outline"),
                        QStringLiteral("danger"), QStringLiteral("delete")));
    }
    return rows;
}

QVariantMap CabinetActionsState::fileSnapshot(double fileId) const
{
    if (!m_providers)
        return {};
    for (const Attachment &file : m_providers->cabinet().cabinetFilesProvider().valueOrEmpty()) {
        if (file.id() != qint64(fileId))
            continue;
        return {{QStringLiteral("id"), double(file.id())},
                {QStringLiteral("name"), file.name()},
                {QStringLiteral("path"), file.path()},
                {QStringLiteral("starred"), file.starFlag()},
                {QStringLiteral("red"), file.redFlag()},
                {QStringLiteral("done"), file.doneFlag()},
                {QStringLiteral("hasDue"), file.dueDate().has_value()},
                {QStringLiteral("dueText"), file.dueDate() ? fmtDate(*file.dueDate()) : QString()},
                {QStringLiteral("due"), file.dueDate() ? *file.dueDate() : QDateTime()}};
    }
    return {};
}

QVariantList CabinetActionsState::fileActions(const QVariantMap &file) const
{
    if (file.isEmpty())
        return {};
    const bool starred = file.value(QStringLiteral("starred")).toBool();
    const bool red = file.value(QStringLiteral("red")).toBool();
    return {row(QStringLiteral("fm-act-open"), QStringLiteral("打开（预览）"), QStringLiteral("visibility"),
                QStringLiteral("accent"), QStringLiteral("open")),
            row(QStringLiteral("fm-act-rename-file"), QStringLiteral("重命名"),
                QStringLiteral("drive_file_rename_outline"), QStringLiteral("accent"), QStringLiteral("rename")),
            row(QStringLiteral("fm-act-star"),
                starred ? QStringLiteral("取消星标（常用）") : QStringLiteral("加入常用（星标）"),
                starred ? QStringLiteral("star") : QStringLiteral("star_border"), QStringLiteral("warning"),
                QStringLiteral("star")),
            row(QStringLiteral("fm-act-red"), red ? QStringLiteral("取消标红置顶") : QStringLiteral("标红置顶"),
                QStringLiteral("flag"), QStringLiteral("danger"), QStringLiteral("red")),
            row(QStringLiteral("fm-act-move"), QStringLiteral("移动到…"), QStringLiteral("drive_file_move"),
                QStringLiteral("accent"), QStringLiteral("move")),
            row(QStringLiteral("fm-act-due"), QStringLiteral("设置办理期限…"), QStringLiteral("event"),
                QStringLiteral("warning"), QStringLiteral("due"), file.value(QStringLiteral("dueText")).toString()),
            row(QStringLiteral("fm-act-delete"), QStringLiteral("删除"), QStringLiteral("delete_outline"),
                QStringLiteral("danger"), QStringLiteral("delete"))};
}

void CabinetActionsState::createFolder(const QString &parentId, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().createFolder(
            trimmed, parentId.isEmpty() ? std::nullopt : std::optional(parentId)),
        this,
        [this, trimmed](const QString &) {
            say(QStringLiteral("已新建「") + trimmed + QStringLiteral("」"), kToastSuccessIcon);
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::renameFolder(const QString &folderId, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().renameFolder(folderId, trimmed), this,
        [this, trimmed](bool renamed) {
            if (renamed)
                say(QStringLiteral("已重命名为「") + trimmed + QStringLiteral("」"), kToastSuccessIcon);
            else
                say(QStringLiteral("文件夹不存在"), kToastErrorIcon);
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::toggleFolderRed(const QString &folderId, bool wasRed)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().toggleFolderRed(folderId), this,
        [this, wasRed](bool) {
            say(wasRed ? QStringLiteral("已取消标红") : QStringLiteral("已标红置顶"), kToastSuccessIcon);
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::askDeleteFolder(const QString &folderId, const QString &name)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().subtreeStats(folderId), this,
        [this, folderId, name](const SubtreeStats &stats) {
            const QString text = stats.folders > 1 || stats.files > 0
                                     ? QStringLiteral("删除「%1」及其 %2 个文件夹（含自身）与 %3 个文件？均不可恢复。")
                                           .arg(name)
                                           .arg(stats.folders)
                                           .arg(stats.files)
                                     : QStringLiteral("删除空文件夹「%1」？").arg(name);
            emit folderDeleteAsked(folderId, name, text);
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::deleteFolder(const QString &folderId, const QString &name)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().deleteFolder(folderId), this,
        [this, name](int files) {
            say(files == 0 ? QStringLiteral("已删除「%1」").arg(name)
                           : QStringLiteral("已删除「%1」（含 %2 个文件）").arg(name).arg(files),
                kToastSuccessIcon);
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::renameFile(double fileId, const QString &oldName, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == oldName || !m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().taskDao().renameAttachment(qint64(fileId), trimmed), this, [] {},
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::toggleStar(double fileId, bool wasStarred)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().toggleStar(qint64(fileId)), this,
        [this, wasStarred] {
            say(wasStarred ? QStringLiteral("已移出常用") : QStringLiteral("已加入常用"), kToastSuccessIcon);
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::toggleRed(double fileId, bool wasRed)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().toggleRed(qint64(fileId)), this,
        [this, wasRed] {
            say(wasRed ? QStringLiteral("已取消标红") : QStringLiteral("已标红置顶"), kToastSuccessIcon);
        },
        [this](const QString &error) { fail(error); });
}

QString CabinetActionsState::deleteFilePrompt(const QString &name) const
{
    return QStringLiteral("删除「") + name + QStringLiteral("」？删除后不可恢复。");
}

void CabinetActionsState::deleteFile(double fileId)
{
    if (!m_providers)
        return;
    std::optional<Attachment> row;
    for (const Attachment &file : m_providers->cabinet().cabinetFilesProvider().valueOrEmpty()) {
        if (file.id() == qint64(fileId))
            row = file;
    }
    if (!row)
        return;
    const QString name = row->name();
    settleFuture(
        deleteCabinetFile(m_providers->foundation().dbProvider(), *row), this,
        [this, name] { say(QStringLiteral("已删除「") + name + QStringLiteral("」"), kToastSuccessIcon); },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::moveFile(double fileId, const QString &targetId, const QString &targetName)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().moveFile(qint64(fileId), targetId), this,
        [this, targetName](bool moved) {
            if (moved)
                say(QStringLiteral("已移动到「") + targetName + QStringLiteral("」"), kToastSuccessIcon);
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::moveFolder(const QString &folderId, const QString &targetId, const QString &targetName)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().moveFolder(folderId, targetId), this,
        [this, targetName](bool moved) {
            if (moved)
                say(QStringLiteral("文件夹已移动到「") + targetName + QStringLiteral("」"), kToastSuccessIcon);
            else
                say(QStringLiteral("不能移动到自身或其子文件夹内"), QStringLiteral("block"));
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::setDueDate(double fileId, const QDateTime &day)
{
    if (!m_providers || !day.isValid())
        return;
    const QDateTime start = startOfDay(day);
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().setDueDate(qint64(fileId), start), this,
        [this, start] { say(QStringLiteral("已设期限：") + fmtDate(start), kToastSuccessIcon); },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::toggleDone(double fileId, bool wasDone, const QString &name)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().setFileDone(qint64(fileId), !wasDone), this,
        [this, wasDone, name] {
            say(wasDone ? QStringLiteral("已撤销办结") : QStringLiteral("已办结：") + name, kToastSuccessIcon);
        },
        [this](const QString &error) { fail(error); });
}

void CabinetActionsState::clearDueDate(double fileId)
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().clearDueDate(qint64(fileId)), this,
        [this] { say(QStringLiteral("已清除办理期限"), kToastSuccessIcon); },
        [this](const QString &error) { fail(error); });
}

AppToast *CabinetActionsState::toast() const
{
    return m_toast;
}

void CabinetActionsState::setToast(AppToast *toast)
{
    m_toast = toast;
}
