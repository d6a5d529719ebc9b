/*
 * Counts tasks and attachments into the cards of the statistics page. One pass over the tasks for
 * each row of a fixed table gives the task cards; one pass over the attachments sorts pointers
 * into two overlapping lists, from which the file cards are built. Only file cards get week
 * counts, and that presence later tells the two kinds apart. Nothing is kept between calls, and
 * the current time comes in as an argument.
 */
#include "core/stats/domain_stats.h"

#include "core/utils/date_utils.h"

#include <algorithm>
#include <array>

namespace {

// `category` is matched against the tasks while `title` is only shown, so a title can change
// without altering what is counted.
struct TaskDomain
{
    const char *key;
    const char16_t *title;
    const char16_t *category;
    const char16_t *unit;
};

// The row order is the order of the first four cards.
constexpr std::array kTaskDomains{
    TaskDomain{"meeting", u"会议", u"会议", u"场"},
    TaskDomain{"document", u"公文", u"公文", u"件"},
    TaskDomain{"trip", u"外出", u"外出", u"次"},
    TaskDomain{"seal", u"用章", u"用章", u"次"},
};

constexpr int kWeeks = 5;

QString fromUtf16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

DomainCardData taskDomainCard(const TaskDomain &domain, const std::vector<Task> &tasks)
{
    DomainCardData card;
    card.key = QString::fromLatin1(domain.key);
    card.title = fromUtf16(domain.title);
    card.unit = fromUtf16(domain.unit);
    const QString category = fromUtf16(domain.category);
    for (const Task &task : tasks) {
        // Spaces around a stored category are ignored; a task whose category matches no row is
        // counted on no card.
        if (task.category().trimmed() != category)
            continue;
        ++card.total;
        if (task.status() == TaskStatus::done)
            ++card.done;
        // The comparison is strict, so the first task met stays between equal times.
        if (!card.latest || task.updatedAt() > card.latest->first)
            card.latest = std::pair{task.updatedAt(), task.name()};
    }
    return card;
}

// Creations per week for the current Monday-based week (last) and the four before it;
// other weeks are not counted.
QList<int> weeklyBuckets(const std::vector<const Attachment *> &files, const QDateTime &now)
{
    const QDate weekStart = mondayOfWeek(now).date();
    QList<int> buckets(kWeeks, 0);
    for (const Attachment *file : files) {
        const qint64 days = weekStart.daysTo(file->createdAt().date());
        // Zero for the current week and negative for earlier ones. Plain division would round -1
        // to 0 and put last Sunday in this week; here -1 and -7 both give -1, and -8 gives -2.
        const qint64 weeksAgo = days >= 0 ? days / 7 : -((-days + 6) / 7);  // rounded down
        const qint64 index = kWeeks - 1 + weeksAgo;
        // The current week lands on index 4 and four weeks back on 0; a date 7 days after this
        // Monday gives 5 and is dropped.
        if (index >= 0 && index < kWeeks)
            ++buckets[index];
    }
    return buckets;
}

// The file created last (the first met between equal times) as (creation time, name).
std::optional<std::pair<QDateTime, QString>> lastAttachment(const std::vector<const Attachment *> &files)
{
    std::optional<std::pair<QDateTime, QString>> latest;
    for (const Attachment *file : files) {
        if (!latest || file->createdAt() > latest->first)
            latest = std::pair{file->createdAt(), file->name()};
    }
    return latest;
}

DomainCardData fileCard(const char *key, const char16_t *title, const char16_t *unit,
                        const std::vector<const Attachment *> &files, const QDateTime &now)
{
    DomainCardData card;
    card.key = QString::fromLatin1(key);
    card.title = fromUtf16(title);
    card.unit = fromUtf16(unit);
    card.total = int(files.size());
    card.weekly = weeklyBuckets(files, now);
    card.thisMonth = int(std::count_if(files.begin(), files.end(), [&](const Attachment *file) {
        const QDate created = file->createdAt().date();
        // The year is compared too, so the same month of an earlier year does not count.
        return created.year() == now.date().year() && created.month() == now.date().month();
    }));
    card.latest = lastAttachment(files);
    return card;
}

}  // namespace

double DomainCardData::doneRate() const
{
    if (total < 1)
        return 0;
    return std::clamp(double(done) / total, 0.0, 1.0);
}

int DomainCardData::inHand() const
{
    // File cards have `weekly` set even when every week is 0, so its presence marks them; their
    // total is not open work.
    return weekly ? 0 : total - done;
}

QList<DomainCardData> computeDomainCards(const std::vector<Task> &tasks, const std::vector<Attachment> &attachments,
                                         const QDateTime &now, int templateCount)
{
    QList<DomainCardData> cards;
    for (const TaskDomain &domain : kTaskDomains)
        cards.append(taskDomainCard(domain, tasks));

    // The cabinet holds every file without a task (module records' files too); the knowledge
    // base holds the files of tasks and records, and free files tagged "依据".
    std::vector<const Attachment *> cabinet;
    // Both lists point into `attachments`, which must stay unchanged until the cards are built.
    std::vector<const Attachment *> knowledge;
    for (const Attachment &file : attachments) {
        // A module record's file without a task goes into both lists, a task's file into the
        // knowledge list only.
        const bool free = !file.taskId() && !file.moduleItemId();
        if (!file.taskId())
            cabinet.push_back(&file);
        if (!free || file.tags().contains(QStringLiteral("\"依据\"")))
            knowledge.push_back(&file);
    }
    cards.append(fileCard("cabinet", u"文件柜", u"份", cabinet, now));
    DomainCardData knowledgeCard = fileCard("knowledge", u"知识库", u"条", knowledge, now);
    // With 12 files and 3 templates the total is 15; the week counts, month count and latest item
    // still cover files only.
    knowledgeCard.total += templateCount;
    knowledgeCard.templates = templateCount;
    cards.append(knowledgeCard);
    return cards;
}

std::optional<QString> taskCategoryOfDomain(const QString &key)
{
    for (const TaskDomain &domain : kTaskDomains) {
        if (key == QLatin1String(domain.key))
            return fromUtf16(domain.category);
    }
    return std::nullopt;
}
