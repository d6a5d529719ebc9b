#include "pages/settings/backup/backup_import_state.h"

#include "core/backup/backup_service.h"
#include "pages/settings/backup/backup_screen_services.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The six tables in the order every list of the wizard shows them, with their labels.
const std::array<std::pair<const char *, const char *>, 6> kTables{{
    {"tasks", "任务"},
    {"moduleItems", "六模块条目"},
    {"attachments", "附件"},
    {"cabinetTags", "文件柜标签"},
    {"taskLogs", "动态记录"},
    {"deletedRecords", "删除记录"},
}};

QVariantMap row(const QString &label, const QString &value)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

constexpr int kSkippedLinesShown = 5;

// The later sections of an archive, with their labels.
const std::array<std::pair<BackupSection, const char *>, 3> kLaterSections{{
    {BackupSection::folders, "文件柜文件夹"},
    {BackupSection::categoryRules, "分类规则"},
    {BackupSection::dutyRoster, "值班排班"},
}};

QString laterLabel(BackupSection section)
{
    for (const auto &[value, label] : kLaterSections) {
        if (value == section)
            return QString::fromUtf8(label);
    }
    return {};
}

bool skippedSection(BackupSections sections, BackupSection section)
{
    return (sections & backupSectionBit(section)) != 0;
}

QVariantMap compareRow(const QString &title, const QString &line1, const QString &line2)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("line1"), line1}, {QStringLiteral("line2"), line2}};
}

const QString kMisshapenSection = QStringLiteral("备份中这一部分格式不对，将跳过（其余数据照常导入）");

QString invalidNote(int skipped)
{
    return skipped > 0 ? QStringLiteral(" · 无效或重复 %1（将跳过）").arg(skipped) : QString();
}

// A row of a later section: how many the archive and this device hold, then the changes and
// the invalid ones.
QVariantMap countedRow(BackupSection section, const QString &unit, const TableDiff &diff, const QString &changes)
{
    return compareRow(laterLabel(section),
                      QStringLiteral("备份内 %1 %3 · 本机 %2 %3")
                          .arg(diff.added + diff.unchanged + diff.skipped)
                          .arg(diff.unchanged + diff.localOnly)
                          .arg(unit),
                      changes + invalidNote(diff.skipped));
}

// The duty roster's row of the comparison.
QVariantMap rosterRow(const RosterPreview &roster)
{
    const QString title = laterLabel(BackupSection::dutyRoster);
    const QString local = QStringLiteral("本机 %1 人").arg(roster.localMembers);
    if (roster.records == 0)
        return compareRow(title, QStringLiteral("备份内无排班 · ") + local, QStringLiteral("导入不改动本机排班"));
    QString second;
    if (!roster.problem.isEmpty())
        second = QStringLiteral("备份中的排班不合规（%1），将跳过").arg(roster.problem);
    else if (roster.localMembers > 0)
        second = QStringLiteral("合并、跳过：保留本机排班 · 覆盖：以备份排班替换本机排班");
    else
        second = QStringLiteral("将恢复备份中的排班");
    const int extra = roster.skipped - (roster.problem.isEmpty() ? 0 : 1);
    if (extra > 0)
        second += QStringLiteral(" · 多余的排班记录 %1 份（将跳过）").arg(extra);
    const QString first = roster.problem.isEmpty() ? QStringLiteral("备份内 %1 人 · ").arg(roster.members) + local
                                                   : QStringLiteral("备份内排班不可用 · ") + local;
    return compareRow(title, first, second);
}

}  // namespace

BackupImportState::BackupImportState(QObject *parent) : QObject(parent) {}

void BackupImportState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void BackupImportState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(&providers.backups().backupServiceProvider(), &BackupService::progress, this,
            [this](qint64 done, qint64 total) {
                if (m_stage != Stage::applying || total <= 0)
                    return;
                m_progress = double(done) / double(total);
                emit changed();
            });
    emit changed();
}

void BackupImportState::setServices(BackupScreenServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit changed();
}

QString BackupImportState::stage() const
{
    switch (m_stage) {
    case Stage::idle:
        return QStringLiteral("idle");
    case Stage::analyzing:
        return QStringLiteral("analyzing");
    case Stage::preview:
        return QStringLiteral("preview");
    case Stage::applying:
        return QStringLiteral("applying");
    case Stage::done:
        return QStringLiteral("done");
    case Stage::error:
        break;
    }
    return QStringLiteral("error");
}

bool BackupImportState::confirmEnabled() const
{
    if (m_stage != Stage::preview)
        return false;
    return m_strategy != ImportStrategy::overwrite || m_confirm.trimmed() == QStringLiteral("覆盖");
}

QString BackupImportState::confirmLabel() const
{
    return m_strategy == ImportStrategy::overwrite ? QStringLiteral("清空并导入") : QStringLiteral("开始导入");
}

QVariantList BackupImportState::infoRows() const
{
    if (!m_preview)
        return {};
    const BackupManifest &m = m_preview->manifest;
    return {
        row(QStringLiteral("备份时间"), backupTimeText(m.createdAt)),
        row(QStringLiteral("来源账号"), m.account.name + (m.account.guest ? QStringLiteral("（游客）") : QString())),
        row(QStringLiteral("格式版本"), QStringLiteral("v%1").arg(m.formatVersion)),
        row(QStringLiteral("数据版本"), QStringLiteral("v%1").arg(m.schemaVersion)),
        row(QStringLiteral("生成 App 版本"), m.appVersion),
    };
}

QString BackupImportState::accountWarning() const
{
    if (!m_preview || !m_preview->accountMismatch)
        return {};
    return QStringLiteral("备份来自账号「") + m_preview->manifest.account.name
           + QStringLiteral("」，与当前账号可能不是同一人，导入后数据将混入本机。");
}

QVariantList BackupImportState::comparisonRows() const
{
    if (!m_preview)
        return {};
    QVariantList rows;
    for (const auto &[key, label] : kTables) {
        const QString table = QString::fromLatin1(key);
        const auto found = std::find_if(m_preview->tables.begin(), m_preview->tables.end(),
                                        [&table](const auto &entry) { return entry.first == table; });
        const TableDiff diff = found != m_preview->tables.end() ? found->second : TableDiff();
        const auto counted = std::find_if(m_preview->manifest.counts.begin(), m_preview->manifest.counts.end(),
                                          [&table](const auto &entry) { return entry.first == table; });
        const qint64 inArchive = counted != m_preview->manifest.counts.end()
                                     ? counted->second
                                     : qint64(diff.added) + diff.updated + diff.unchanged + diff.skipped;
        const qint64 local = qint64(diff.updated) + diff.unchanged + diff.localOnly;
        QString first = QStringLiteral("备份内 %1 条 · 本机 %2 条").arg(inArchive).arg(local);
        if (table == QLatin1String("attachments"))
            first += QStringLiteral(" · 文件 %1 个 · %2").arg(m_preview->fileCount).arg(sizeText(m_preview->fileBytes));
        QString second = found == m_preview->tables.end() ? QString()
                                                          : QStringLiteral("新增 %1 · 更新 %2 · 不变 %3 · 仅本机 %4")
                                                                .arg(diff.added)
                                                                .arg(diff.updated)
                                                                .arg(diff.unchanged)
                                                                .arg(diff.localOnly);
        // Records that no strategy imports, so the counts above add up to what an import does.
        second += invalidNote(diff.skipped);
        rows.append(QVariantMap{{QStringLiteral("title"), QString::fromUtf8(label)},
                                {QStringLiteral("line1"), first},
                                {QStringLiteral("line2"), second}});
    }
    rows.append(
        QVariantMap{{QStringLiteral("title"), QStringLiteral("配置项")},
                    {QStringLiteral("line1"),
                     QStringLiteral("备份内 %1 键 · 其中将变更 %2").arg(m_preview->kvTotal).arg(m_preview->kvChanged)},
                    {QStringLiteral("line2"), QString()}});
    // A later section that is no list has its own line saying it is skipped.
    const auto later = [&rows, misshapen = m_preview->skippedSections](BackupSection section, const QVariantMap &row,
                                                                       const QString &whenSkipped) {
        rows.append(skippedSection(misshapen, section) ? compareRow(laterLabel(section), kMisshapenSection, whenSkipped)
                                                       : row);
    };
    const TableDiff &folders = m_preview->folders;
    later(BackupSection::folders,
          countedRow(BackupSection::folders, QStringLiteral("个"), folders,
                     QStringLiteral("新增 %1 · 已有 %2（不改动） · 仅本机 %3")
                         .arg(folders.added)
                         .arg(folders.unchanged)
                         .arg(folders.localOnly)),
          QString());
    const TableDiff &rules = m_preview->categoryRules;
    later(BackupSection::categoryRules,
          countedRow(BackupSection::categoryRules, QStringLiteral("条"), rules,
                     QStringLiteral("新增 %1 · 已有 %2").arg(rules.added).arg(rules.unchanged)),
          QString());
    later(BackupSection::dutyRoster, rosterRow(m_preview->dutyRoster),
          QStringLiteral("本机 %1 人，不改动").arg(m_preview->dutyRoster.localMembers));
    return rows;
}

QString BackupImportState::overwriteRosterNotice() const
{
    if (!m_preview)
        return {};
    const RosterPreview &roster = m_preview->dutyRoster;
    if (roster.members > 0 && roster.localMembers > 0)
        return QStringLiteral("覆盖还会以备份中的值班排班（%1 人）替换本机现有排班（%2 人）")
            .arg(roster.members)
            .arg(roster.localMembers);
    if (roster.members > 0)
        return QStringLiteral("覆盖还会恢复备份中的值班排班（%1 人）").arg(roster.members);
    if (roster.localMembers > 0)
        return QStringLiteral("备份中没有可用的值班排班，覆盖后保留本机排班（%1 人）").arg(roster.localMembers);
    return {};
}

QVariantList BackupImportState::doneRows() const
{
    if (!m_result)
        return {};
    QVariantList rows{row(QStringLiteral("恢复策略"), labelOf(m_result->strategy))};
    for (const auto &[key, label] : kTables) {
        const TableChange change = m_result->table(QString::fromLatin1(key));
        rows.append(row(
            QString::fromUtf8(label),
            QStringLiteral("新增 %1 · 更新 %2 · 跳过 %3").arg(change.added).arg(change.updated).arg(change.skipped)));
    }
    rows.append(row(QStringLiteral("附件文件恢复"), QStringLiteral("%1 个").arg(m_result->filesRestored)));
    rows.append(row(QStringLiteral("配置项写入"), QStringLiteral("%1 项").arg(m_result->kvWritten)));
    const auto addedSkipped = [](const TableChange &change) {
        return QStringLiteral("新增 %1 · 跳过 %2").arg(change.added).arg(change.skipped);
    };
    const BackupSections misshapen = m_result->skippedSections;
    const QString misshapenDone = QStringLiteral("备份中这一部分格式不对，已跳过");
    rows.append(row(laterLabel(BackupSection::folders), skippedSection(misshapen, BackupSection::folders)
                                                            ? misshapenDone
                                                            : addedSkipped(m_result->folders)));
    rows.append(row(laterLabel(BackupSection::categoryRules), skippedSection(misshapen, BackupSection::categoryRules)
                                                                  ? misshapenDone
                                                                  : addedSkipped(m_result->categoryRules)));
    QString roster;
    switch (m_result->dutyRoster) {
    case DutyRosterRestore::none:
        if (skippedSection(misshapen, BackupSection::dutyRoster))
            roster = misshapenDone;
        break;
    case DutyRosterRestore::restored:
        roster = QStringLiteral("已恢复（%1 人）").arg(m_result->dutyRosterMembers);
        break;
    case DutyRosterRestore::keptLocal:
        roster = QStringLiteral("本机已有排班，未替换");
        break;
    case DutyRosterRestore::unreadable:
        roster = QStringLiteral("备份中的排班不合规（%1），已跳过").arg(m_result->dutyRosterError);
        break;
    case DutyRosterRestore::failed:
        roster = m_result->dutyRosterError;
        break;
    }
    const int extra = m_result->dutyRosterSkipped - (m_result->dutyRoster == DutyRosterRestore::unreadable ? 1 : 0);
    if (extra > 0)
        roster += QStringLiteral(" · 多余的排班记录 %1 份已跳过").arg(extra);
    if (!roster.isEmpty())
        rows.append(row(laterLabel(BackupSection::dutyRoster), roster));
    return rows;
}

QString BackupImportState::skippedNotice() const
{
    if (!m_result || m_result->skippedFiles.empty())
        return {};
    return QStringLiteral("有 %1 个附件文件未恢复，对应附件只保留记录").arg(m_result->skippedFiles.size());
}

QStringList BackupImportState::skippedLines() const
{
    QStringList lines;
    if (!m_result)
        return lines;
    const auto &skipped = m_result->skippedFiles;
    for (size_t i = 0; i < skipped.size() && i < size_t(kSkippedLinesShown); ++i)
        lines << QStringLiteral("附件 %1：%2").arg(skipped[i].key, skipped[i].reason);
    if (skipped.size() > size_t(kSkippedLinesShown))
        lines << QStringLiteral("等共 %1 个").arg(skipped.size());
    return lines;
}

QString BackupImportState::progressText() const
{
    if (m_stage != Stage::applying || m_progress <= 0 || m_progress >= 1)
        return {};
    return QStringLiteral("%1%").arg(int(m_progress * 100));
}

void BackupImportState::pickFile()
{
    if (m_stage != Stage::idle || !m_services)
        return;
    const int run = m_run;
    settleFuture(
        m_services->chooser().chooseOpenPath(QStringLiteral("选择Ombrel备份文件")), this,
        [this, run](const std::optional<QString> &path) {
            if (run != m_run || m_stage != Stage::idle || !path)
                return;
            openArchive(*path);
        },
        [this, run](const QString &error) {
            if (run == m_run && m_stage == Stage::idle)
                fail(QStringLiteral("读取文件失败：") + shortError(error));
        });
}

void BackupImportState::openArchive(const QString &path)
{
    if (m_stage != Stage::idle || !m_providers)
        return;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() < 1) {
        fail(QStringLiteral("文件为空或不可读，请重选"));
        return;
    }
    m_archive = path;
    m_error.clear();
    m_stage = Stage::analyzing;
    emit changed();
    const int run = m_run;
    settleFuture(
        m_providers->backups().backupServiceProvider().analyze(path), this,
        [this, run](const ImportPreview &preview) {
            if (run != m_run)
                return;
            m_preview = preview;
            m_stage = Stage::preview;
            emit changed();
        },
        [this, run](const QString &error) {
            if (run == m_run)
                fail(QStringLiteral("备份文件解析失败：") + shortError(error));
        });
}

void BackupImportState::chooseStrategy(int strategy)
{
    if (m_stage != Stage::preview || strategy < 0 || strategy > 2 || int(m_strategy) == strategy)
        return;
    m_strategy = ImportStrategy(strategy);
    emit changed();
}

void BackupImportState::setConfirmText(const QString &text)
{
    if (m_confirm == text)
        return;
    m_confirm = text;
    emit changed();
}

void BackupImportState::startImport()
{
    if (!confirmEnabled() || m_archive.isEmpty() || !m_providers)
        return;
    m_stage = Stage::applying;
    m_progress = 0;
    emit changed();
    const int run = m_run;
    settleFuture(
        m_providers->backups().backupServiceProvider().apply(m_archive, m_strategy), this,
        [this, run](const ImportResult &result) {
            if (run != m_run)
                return;
            requestSettingsPush(result);
            m_result = result;
            m_progress = 1;
            m_stage = Stage::done;
            emit changed();
        },
        [this, run](const QString &error) {
            if (run == m_run)
                fail(QStringLiteral("导入失败：") + shortError(error));
        });
}

void BackupImportState::requestSettingsPush(const ImportResult &result)
{
    if (result.kvKeys.isEmpty() || !m_providers)
        return;
    const AuthState &auth = m_providers->account().authStateProvider()->state();
    if (!auth.loggedIn || auth.guest)
        return;
    const QString prefix = QStringLiteral("sync_kv_");
    for (const QString &key : result.kvKeys) {
        if (key.startsWith(prefix))
            m_providers->sync().requestKvPush(key.mid(prefix.size()));
    }
}

void BackupImportState::reset()
{
    if (m_stage == Stage::applying || m_stage == Stage::analyzing)
        return;
    ++m_run;
    m_stage = Stage::idle;
    m_archive.clear();
    m_preview.reset();
    m_result.reset();
    m_error.clear();
    m_strategy = ImportStrategy::merge;
    m_confirm.clear();
    m_progress = 0;
    emit changed();
}

void BackupImportState::fail(const QString &message)
{
    m_error = message;
    m_stage = Stage::error;
    emit changed();
}

QString BackupImportState::shortError(const QString &text)
{
    static const QRegularExpression typeName(QStringLiteral("^\\w+(Exception|Error)[:：]\\s*"));
    QString shortened = text;
    const QRegularExpressionMatch match = typeName.match(shortened);
    if (match.hasMatch())
        shortened.remove(0, match.capturedLength());
    shortened = shortened.trimmed();
    if (shortened.isEmpty())
        return QStringLiteral("未知错误");
    if (shortened.size() > 60)
        return shortened.left(60) + QStringLiteral("…");
    return shortened;
}

QString BackupImportState::backupTimeText(const QString &createdAt)
{
    QDateTime time = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(createdAt, Qt::ISODate);
    if (!time.isValid())
        return createdAt;
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString BackupImportState::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}
