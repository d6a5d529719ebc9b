#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the sync engine is doing, in the order the status screen lists the phases.
enum class SyncPhase { idle, pulling, pushing, synced, offline };

// The observable state of the sync engine at one moment: its phase, how many documents wait
// to be pushed, when it last reached the synced phase and the last ready-to-show error.
struct SyncStatus
{
    SyncPhase phase = SyncPhase::idle;
    int pendingCount = 0;
    // Local time; set only in the synced phase.
    std::optional<QDateTime> lastSyncedAt;
    std::optional<QString> lastError;
    // Records of the last pull that this version could not read and passed by.
    int skippedRecords = 0;
    // Those of them refused for an id too large to be carried exactly, each named.
    QStringList refusedRecords{};

    static SyncStatus initial() { return {}; }

    // "有 3 条云端记录无法识别，已跳过，其余数据照常同步"; empty when none was skipped. The
    // records refused for their id follow by name: "其中编号超出范围的：「周例会」（编号 …）".
    QString skippedNotice() const;

    // The short text of the shells' badge: "本地模式", "正在同步…", "已同步 09:05" or
    // "离线待同步 3 条".
    QString badgeText() const;

    bool operator==(const SyncStatus &) const = default;
};

// "已同步", followed by " HH:mm" of the local time when there is one.
QString syncedBadgeText(const std::optional<QDateTime> &lastSyncedAt);

// Holds the current SyncStatus for the screens; only the sync engine sets it. changed() is
// emitted once per new status that differs from the previous one.
class SyncStatusNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
    // Empty when there is no error.
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Empty unless the last pull passed records by.
    Q_PROPERTY(QString skippedNotice READ skippedNotice NOTIFY changed)
    // Where another account's data went when this one signed in; empty when nothing was set
    // aside since the program started.
    Q_PROPERTY(QString setAsideNotice READ setAsideNotice NOTIFY dataSetAside)
public:
    using QObject::QObject;

    const SyncStatus &state() const { return m_state; }
    void setState(const SyncStatus &status);

    QString badgeText() const { return m_state.badgeText(); }
    int pendingCount() const { return m_state.pendingCount; }
    QString lastError() const { return m_state.lastError.value_or(QString()); }
    QString skippedNotice() const { return m_state.skippedNotice(); }
    // Pulling or pushing.
    bool busy() const;
    QString setAsideNotice() const { return m_setAsideNotice; }
    // The engine set another account's data aside (the notice says where).
    void noteDataSetAside(const QString &notice);
    // Something the clerk should read now (another account's data set aside, changes a
    // sign-out left unsent): the shell shows it.
    void raiseNotice(const QString &notice) { emit noticeRaised(notice); }

signals:
    void changed();
    void dataSetAside(const QString &notice);
    void noticeRaised(const QString &notice);

private:
    SyncStatus m_state;
    QString m_setAsideNotice;
};
