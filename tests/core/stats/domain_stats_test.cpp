/*
 * Checks the summary cards that computeDomainCards builds from tasks, attachments, a "now" and a
 * template count. Tasks feed the four cards that stand for a task category, attachments feed the
 * cabinet and knowledge cards, and the template count goes into knowledge. The tests fix "now" to
 * one Monday, because the month count and the five weekly buckets are measured from it. Cards are
 * looked up by key through a helper, except where their order itself is being checked.
 */
#include "core/stats/domain_stats.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

// Monday 9 March 2026.
const QDateTime kMonday = localAt("2026-03-09 10:00");

Task domainTask(const char *category, TaskStatus status, const char *updatedAt, const char *name = "t")
{
    return taskRow({.name = u8(name), .category = u8(category), .status = status, .updatedAt = localAt(updatedAt)});
}

// With the defaults the file belongs to no task and no module item and carries no tags. The tags
// are passed as the text of a JSON array, not as a list.
Attachment file(const char *name, const char *createdAt, std::optional<qint64> taskId = std::nullopt,
                std::optional<qint64> moduleItemId = std::nullopt, const char *tags = "[]")
{
    return attachmentRow({.taskId = taskId,
                          .name = u8(name),
                          .tags = u8(tags),
                          .createdAt = localAt(createdAt),
                          .moduleItemId = moduleItemId});
}

// The result refers into the list passed in, so that list must outlive it. A caller with a
// temporary list has to copy the card or finish with it in the same expression.
const DomainCardData &card(const QList<DomainCardData> &cards, const char *key)
{
    for (const DomainCardData &c : cards) {
        if (c.key == QLatin1String(key))
            return c;
    }
    // There is no card to refer to here, so an unknown key ends the test with a message instead of
    // returning something made up.
    throw std::runtime_error(std::string("no card ") + key);
}

}  // namespace

TEST(DomainCards, SixCardsInFixedOrderWithTheirTitlesAndUnits)
{
    // Empty input still gives all six cards. Their rate is 0.0 with a total of 0, so doneRate must
    // not divide by the total blindly.
    const QList<DomainCardData> cards = computeDomainCards({}, {}, kMonday, 0);
    const std::tuple<const char *, const char *, const char *> expected[] = {
        {"meeting", "会议", "场"}, {"document", "公文", "件"},  {"trip", "外出", "次"},
        {"seal", "用章", "次"},    {"cabinet", "文件柜", "份"}, {"knowledge", "知识库", "条"},
    };
    ASSERT_EQ(cards.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto &[key, title, unit] = expected[i];
        EXPECT_EQ(cards[i].key, QString::fromLatin1(key));
        EXPECT_EQ(cards[i].title, u8(title));
        EXPECT_EQ(cards[i].unit, u8(unit));
        EXPECT_EQ(cards[i].total, 0);
        EXPECT_EQ(cards[i].doneRate(), 0.0);
        EXPECT_EQ(cards[i].latest, std::nullopt);
    }
    // Task cards have no weekly list at all, while file cards have five buckets even when nothing
    // falls into them. Callers can tell "no weeks" from "weeks with no files".
    EXPECT_EQ(cards[0].weekly, std::nullopt);
    EXPECT_EQ(cards[4].weekly, (QList<int>{0, 0, 0, 0, 0}));
}

TEST(DomainCards, TaskDomainsCountTheirCategoryTrimmedWithTheLatestUpdate)
{
    // The padded category counts after trimming, so meeting has three tasks. The category of the
    // last task merely begins with the same characters and must not be counted. Two meeting tasks
    // share the latest update time, and the one that comes first in the list supplies the name.
    const std::vector<Task> tasks = {
        domainTask("会议", TaskStatus::done, "2026-03-02 09:00", "周会"),
        domainTask(" 会议 ", TaskStatus::progress, "2026-03-05 09:00", "例会"),
        domainTask("会议", TaskStatus::overdue, "2026-03-05 09:00", "晚到的同时更新"),
        domainTask("公文", TaskStatus::done, "2026-03-01 09:00"),
        domainTask("会议室", TaskStatus::done, "2026-03-08 09:00"),
    };
    const QList<DomainCardData> cards = computeDomainCards(tasks, {}, kMonday, 0);
    const DomainCardData &meeting = card(cards, "meeting");
    EXPECT_EQ(meeting.total, 3);
    EXPECT_EQ(meeting.done, 1);
    EXPECT_DOUBLE_EQ(meeting.doneRate(), 1.0 / 3);
    // In hand is what is not done: 3 - 1 = 2, with the overdue task included.
    EXPECT_EQ(meeting.inHand(), 2);
    EXPECT_EQ(meeting.latest, std::pair(localAt("2026-03-05 09:00"), u8("例会")));
    // Task cards leave the month count at 0, although these updates fall in the same month as
    // "now".
    EXPECT_EQ(meeting.thisMonth, 0);
    EXPECT_EQ(card(cards, "document").doneRate(), 1.0);
    EXPECT_EQ(card(cards, "trip").doneRate(), 0.0);
    EXPECT_EQ(card(cards, "seal").inHand(), 0);
}

TEST(DomainCards, WeeklyBucketsCountTheCurrentWeekAndTheFourBefore)
{
    struct Case
    {
        const char *createdAt;
        std::optional<int> bucket;
    };
    // Weeks run from Monday 00:00 through Sunday. Index 4 is the week of "now" and index 0 the one
    // 28 days earlier: 9 February + 28 days = 9 March. A minute before 9 February falls out of the
    // list, and so does next Monday; neither is pushed into the nearest bucket.
    const Case cases[] = {
        {"2026-03-09 00:00", 4},  // this Monday
        {"2026-03-15 23:59", 4},  // this Sunday
        {"2026-03-08 23:59", 3},  // last Sunday
        {"2026-03-02 00:00", 3},
        {"2026-02-09 00:00", 0},             // four weeks before this Monday
        {"2026-02-08 23:59", std::nullopt},  // five weeks back
        {"2026-03-16 00:00", std::nullopt},  // next week
    };
    for (const Case &c : cases) {
        const QList<DomainCardData> cards = computeDomainCards({}, {file("f", c.createdAt)}, kMonday, 0);
        QList<int> expected(5, 0);
        if (c.bucket)
            expected[*c.bucket] = 1;
        EXPECT_EQ(card(cards, "cabinet").weekly, expected) << c.createdAt;
    }
}

TEST(DomainCards, CabinetHoldsFilesWithoutTaskAndKnowledgeTheLinkedAndEvidenceFiles)
{
    // Being in the cabinet depends on having no task, so the file linked to a module item is in
    // both cards. The tag must match as a whole: the third file's tag merely starts with the
    // evidence tag and does not qualify for knowledge.
    const std::vector<Attachment> files = {
        file("自由文件", "2026-03-01 09:00"),
        file("依据文件", "2026-02-20 09:00", std::nullopt, std::nullopt, R"(["依据","制度"])"),
        file("近似标签", "2026-03-03 09:00", std::nullopt, std::nullopt, R"(["依据文件"])"),
        file("会议记录附件", "2026-03-09 08:00", std::nullopt, qint64(4)),
        file("任务附件", "2026-03-09 09:00", qint64(2)),
    };
    const QList<DomainCardData> cards = computeDomainCards({}, files, kMonday, 3);

    const DomainCardData &cabinet = card(cards, "cabinet");
    EXPECT_EQ(cabinet.total, 4);
    EXPECT_EQ(cabinet.thisMonth, 3);
    // 20 February lies in the week of the 16th, index 1; 1 March is a Sunday and still belongs to
    // the week of 23 February, index 2; 3 and 9 March give indexes 3 and 4.
    EXPECT_EQ(cabinet.weekly, (QList<int>{0, 1, 1, 1, 1}));
    // The task's file is an hour newer, but it is not in the cabinet and so cannot be its latest.
    EXPECT_EQ(cabinet.latest, std::pair(localAt("2026-03-09 08:00"), u8("会议记录附件")));
    EXPECT_EQ(cabinet.done, 0);
    EXPECT_EQ(cabinet.templates, 0);
    // File cards have nothing in hand, even though the total is 4 and done is 0.
    EXPECT_EQ(cabinet.inHand(), 0);

    const DomainCardData &knowledge = card(cards, "knowledge");
    // Three files qualify (the tagged one, the module item's and the task's), and the three
    // templates are added on top. Templates have no date here, so they raise neither the month
    // count nor the weeks.
    EXPECT_EQ(knowledge.total, 3 + 3);
    EXPECT_EQ(knowledge.templates, 3);
    EXPECT_EQ(knowledge.thisMonth, 2);
    EXPECT_EQ(knowledge.weekly, (QList<int>{0, 1, 0, 0, 2}));
    EXPECT_EQ(knowledge.latest, std::pair(localAt("2026-03-09 09:00"), u8("任务附件")));
}

TEST(DomainCards, TemplatesAloneMakeTheKnowledgeTotal)
{
    // Copied, not bound by reference: the list of cards is a temporary that is gone after this
    // statement.
    const DomainCardData knowledge = card(computeDomainCards({}, {}, kMonday, 4), "knowledge");
    EXPECT_EQ(knowledge.total, 4);
    EXPECT_EQ(knowledge.templates, 4);
    EXPECT_EQ(knowledge.latest, std::nullopt);
}

TEST(DomainCards, TheFirstFileWinsBetweenEqualCreationTimes)
{
    const std::vector<Attachment> files = {file("甲", "2026-03-05 09:00"), file("乙", "2026-03-05 09:00")};
    // Both files have the same time, so a later entry must be strictly newer to replace the one
    // already held.
    EXPECT_EQ(card(computeDomainCards({}, files, kMonday, 0), "cabinet").latest,
              std::pair(localAt("2026-03-05 09:00"), u8("甲")));
}

TEST(DomainCards, TaskDomainKeysNameTheirTaskCategory)
{
    // Keys are matched exactly, so a capital letter finds nothing. The two file cards are valid
    // cards but have no task category, and they answer just like an unknown key.
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"meeting", u8("会议")},   {"document", u8("公文")},    {"trip", u8("外出")},      {"seal", u8("用章")},
        {"cabinet", std::nullopt}, {"knowledge", std::nullopt}, {"Meeting", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &[key, category] : cases)
        EXPECT_EQ(taskCategoryOfDomain(QString::fromLatin1(key)), category) << key;
}
