/*
 * Builds the display texts of a sync status and passes status changes and notices on as signals.
 */
#include "core/sync/sync_status.h"

QString syncedBadgeText(const std::optional<QDateTime> &lastSyncedAt)
{
    if (!lastSyncedAt)
        return QStringLiteral("已同步");
    return QStringLiteral("已同步 ") + lastSyncedAt->toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString SyncStatus::badgeText() const
{
    switch (phase) {
    case SyncPhase::idle:
        return QStringLiteral("本地模式");
    case SyncPhase::pulling:
    case SyncPhase::pushing:
        return QStringLiteral("正在同步…");
    case SyncPhase::synced:
        return syncedBadgeText(lastSyncedAt);
    case SyncPhase::offline:
        return QStringLiteral("离线待同步 %1 条").arg(pendingCount);
    }
    // Reached only if phase holds a value outside the enumerators.
    return QStringLiteral("本地模式");
}

QString SyncStatus::skippedNotice() const
{
    if (skippedRecords <= 0)
        return {};
    QString notice = QStringLiteral("有 %1 条云端记录无法识别，已跳过，其余数据照常同步").arg(skippedRecords);
    if (!refusedRecords.isEmpty())
        notice += QStringLiteral("；其中编号超出范围的：") + refusedRecords.join(QStringLiteral("、"));
    return notice;
}

void SyncStatusNotifier::setState(const SyncStatus &status)
{
    // The comparison covers every field, so a new sync time alone still counts as a change.
    if (status == m_state)
        return;
    // Stored before the signal, so that slots reading the state see the new one.
    m_state = status;
    emit changed();
}

bool SyncStatusNotifier::busy() const
{
    return m_state.phase == SyncPhase::pulling || m_state.phase == SyncPhase::pushing;
}

void SyncStatusNotifier::noteDataSetAside(const QString &notice)
{
    // Kept first, so a slot reading setAsideNotice already gets this text.
    m_setAsideNotice = notice;
    emit dataSetAside(notice);
    emit noticeRaised(notice);
}
