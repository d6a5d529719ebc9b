#pragma once

#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The domain cockpit of the statistics page: one card for each task domain (meetings,
// official documents, trips, seals) and one each for the file cabinet and the knowledge
// base. Pure.

// One card.
struct DomainCardData
{
    // "meeting", "document", "trip", "seal", "cabinet" or "knowledge".
    QString key;
    // "会议", "公文", "外出", "用章", "文件柜", "知识库".
    QString title;
    // The counting word: "场", "件", "次", "次", "份", "条".
    QString unit;
    int total = 0;
    // Done tasks of a task domain; 0 on the file cards.
    int done = 0;
    // Items created in each of the last five Monday-based weeks, oldest first (the current
    // week last); nothing on the task cards.
    std::optional<QList<int>> weekly;
    // Items created in the current calendar month (file cards); 0 on the task cards.
    int thisMonth = 0;
    // Document templates, on the knowledge card; 0 otherwise.
    int templates = 0;
    // Time and name of the most recent item.
    std::optional<std::pair<QDateTime, QString>> latest;

    // done / total within 0..1; 0 without items.
    double doneRate() const;
    // Open tasks of a task domain; 0 on the file cards.
    int inHand() const;

    bool operator==(const DomainCardData &) const = default;
};

// The six cards in the order meeting, document, trip, seal, cabinet, knowledge, over the
// tasks outside the recycle bin, all attachments, the local time now and the number of
// document templates.
QList<DomainCardData> computeDomainCards(const std::vector<Task> &tasks, const std::vector<Attachment> &attachments,
                                         const QDateTime &now, int templateCount);

// The task category of a task domain key ("meeting" gives "会议"); nothing for any other key.
std::optional<QString> taskCategoryOfDomain(const QString &key);
