/*
 * Checks how Chinese document text becomes task suggestions and then rows in the task table. Rules
 * read the text line by line, a model's reply is parsed from JSON, and extractTasksWithLlm joins
 * the two: it asks the model when one is configured and otherwise, or on failure, returns what the
 * rules found with a note. The current time is passed in throughout, so the year given to a date
 * without one does not depend on the clock. The last tests insert chosen suggestions through
 * TaskDao and read the rows back.
 */
#include "core/db/task_dao.h"
#include "core/documents/doc_task_extract.h"
#include "support/document_database_fixture.h"
#include "support/chat_stand_in.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Ten in the morning differs from the end of day that deadlines use, so a deadline copied from the
// current time by mistake would not compare equal.
QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(10, 0));
}

// A date read from text stands for the whole day, so the expected deadline is its last second.
QDateTime endOf(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(23, 59, 59));
}

const QDateTime kMay = at(2025, 5, 20);

TEST(DocTaskRulesTest, ANumberedLineWithADateBecomesATitledDatedSuggestion)
{
    // The title loses the leading number and the closing full stop, while the detail keeps the
    // line as written. The two-character heading before it yields no suggestion, hence a size of
    // one.
    const QString line = QStringLiteral("（一）请于6月30日前报送年度总结。");
    const QList<TaskSuggestion> found = extractTaskSuggestionsByRules(QStringLiteral("通知\n") + line + "\n", kMay);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], (TaskSuggestion{QStringLiteral("请于6月30日前报送年度总结"), endOf(2025, 6, 30), line,
                                        QStringLiteral("任务")}));
}

TEST(DocTaskRulesTest, ShortLinesAreSkippedAndTheFirstKeywordGivesTheCategory)
{
    // The first line has a keyword but only five characters, and the last is long enough but has
    // no keyword, so only the two middle lines remain. The third line mentions both supplies and
    // going out, and gets the supplies category.
    const QString text =
        QStringLiteral("要求：完成\n关于召开会议的通知\n做好物资采购和外出安排工作\n无关的一句普通的话");
    const QList<TaskSuggestion> found = extractTaskSuggestionsByRules(text, kMay);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].title, QStringLiteral("关于召开会议的通知"));
    EXPECT_EQ(found[0].category, QStringLiteral("会议"));
    EXPECT_EQ(found[0].deadline, std::nullopt);
    EXPECT_EQ(found[1].category, QStringLiteral("物资"));
}

TEST(DocTaskRulesTest, DatesInALineFollowThePatternsAndTheNearestYear)
{
    struct Case
    {
        const char *line;
        QDateTime now;
        std::optional<QDateTime> deadline;
    };
    // A month and day without a year take the current year unless that lies far back. On 2 October
    // 2025, 10 January is 265 days past and stays in 2025; on 3 December, the end of February is
    // 278 days past and moves to 2026. Days beyond the month roll over: February 2024 has 29 days,
    // so its 31st becomes 2 March. The year 1999 is not accepted, but the month and day after it
    // still count. Month 13 gives no deadline.
    const Case cases[] = {
        {"2月底前完成全部整改", at(2025, 12, 3), endOf(2026, 2, 28)},
        {"2月底前完成全部整改", at(2027, 12, 3), endOf(2028, 2, 29)},
        {"12月底前完成全部整改", at(2025, 5, 3), endOf(2025, 12, 31)},
        {"须于2024年2月31日提交材料", kMay, endOf(2024, 3, 2)},
        {"须于1999年5月1日提交材料", at(2025, 3, 1), endOf(2025, 5, 1)},
        {"须于2025/7/8提交相关材料", kMay, endOf(2025, 7, 8)},
        {"材料请在 7.15 前交到办公室", kMay, endOf(2025, 7, 15)},
        {"1月10日召开全体会议", at(2025, 11, 2), endOf(2026, 1, 10)},
        {"1月10日召开全体会议", at(2025, 10, 2), endOf(2025, 1, 10)},
        {"6月 30 日前报送总结", kMay, endOf(2025, 6, 30)},
        {"6月\u300030日前报送总结", kMay, endOf(2025, 6, 30)},
        {"13月5日召开没有这个日子的会议", kMay, std::nullopt},
    };
    for (const Case &c : cases) {
        const QList<TaskSuggestion> found = extractTaskSuggestionsByRules(QString::fromUtf8(c.line), c.now);
        // The size is checked for each case because a line whose date cannot be read must still
        // give a suggestion, only without a deadline.
        ASSERT_EQ(found.size(), 1) << c.line;
        EXPECT_EQ(found[0].deadline, c.deadline) << c.line;
    }
}

TEST(DocTaskRulesTest, TitlesAreCutAtAClauseMarkOrAColon)
{
    struct Case
    {
        const char *line;
        const char *title;
    };
    // A clause mark cuts the title only when enough text stands before it: the comma after two
    // characters is passed over, so the colon cuts that line, and without a colon it stays whole.
    // The last line has 45 characters and no mark, and is cut to 40.
    const Case cases[] = {
        {"1、做好汛期值班工作，确保安全", "做好汛期值班工作"},
        {"一、报送材料；其他事项", "报送材料"},
        {"• 落实整改：逐项销号", "落实整改"},
        {"要求，各单位：按时报送统计表", "要求，各单位"},
        {"要求，各单位按时报送统计表", "要求，各单位按时报送统计表"},
        {"(2) 开展安全检查", "开展安全检查"},
        {"各单位务必在规定时间内完成本年度全部档案材料的整理归档和移交工作并将结果报送办公室备案审查",
         "各单位务必在规定时间内完成本年度全部档案材料的整理归档和移交工作并将结果报送办公"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(suggestionTitleFromLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.title)) << c.line;
}

TEST(DocTaskRulesTest, TitlesThatDifferOnlyInSpacesCountOnceAndTwentyIsTheLimit)
{
    // These two are equal once spaces are removed, so the second is dropped and the first keeps
    // its own spacing. With the 25 numbered lines that makes 26 different titles, of which the
    // first 20 in text order remain, ending at number 19.
    QStringList lines{QStringLiteral("做好 安全生产检查"), QStringLiteral("做好安全 生产检查")};
    for (int i = 1; i <= 25; ++i)
        lines << QStringLiteral("落实第%1项整改任务").arg(i);
    const QList<TaskSuggestion> found = extractTaskSuggestionsByRules(lines.join('\n'), kMay);
    ASSERT_EQ(found.size(), 20);
    EXPECT_EQ(found[0].title, QStringLiteral("做好 安全生产检查"));
    EXPECT_EQ(found[1].title, QStringLiteral("落实第1项整改任务"));
    EXPECT_EQ(found[19].title, QStringLiteral("落实第19项整改任务"));
}

TEST(DocTaskRulesTest, AModelDeadlineNeedsAFullOrMonthDayDateWithinBounds)
{
    struct Case
    {
        const char *text;
        std::optional<QDateTime> deadline;
    };
    // Here the whole text must be a date, apart from spaces around it, so a time after the day is
    // refused. A year out of bounds gives nothing, unlike in a document line, where the month and
    // day are still used. Day overflow works as it does there: 30 February 2025 becomes 2 March.
    const Case cases[] = {
        {"2025-06-30", endOf(2025, 6, 30)}, {" 2025年6月30日 ", endOf(2025, 6, 30)},
        {"2025/2/30", endOf(2025, 3, 2)},   {"6月30号", endOf(2025, 6, 30)},
        {"1999-05-01", std::nullopt},       {"2025-13-01", std::nullopt},
        {"下周五", std::nullopt},           {"", std::nullopt},
        {"2025-06-30 18:00", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseSuggestionDate(QString::fromUtf8(c.text), kMay), c.deadline) << c.text;
}

TEST(DocTaskReplyTest, AModelReplyIsReadFromItsArrayWithDefaultsAndDeduplication)
{
    // Seven elements leave three suggestions. The second title repeats the first apart from a
    // space, the one-character title is too short, and the number and the string are not objects.
    // An unreadable deadline becomes none, a blank category becomes the default, and a numeric
    // title is read as text.
    const QString reply = QStringLiteral(
        "```json\n"
        "[{\"title\":\" 报送年度总结 \",\"deadline\":\"2025-06-30\",\"detail\":\" 原文摘录 \",\"category\":\"公文\"},"
        " {\"title\":\"报送 年度总结\"}, {\"title\":\"X\"}, 5, \"text\","
        " {\"title\":\"召开座谈会\",\"deadline\":\"不清楚\",\"category\":\" \"},"
        " {\"title\":12345,\"detail\":null}]\n```");
    const QList<TaskSuggestion> found = parseTaskSuggestionsJson(reply, kMay);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0], (TaskSuggestion{QStringLiteral("报送年度总结"), endOf(2025, 6, 30), QStringLiteral("原文摘录"),
                                        QStringLiteral("公文")}));
    EXPECT_EQ(found[1],
              (TaskSuggestion{QStringLiteral("召开座谈会"), std::nullopt, QString(), QStringLiteral("任务")}));
    EXPECT_EQ(found[2].title, QStringLiteral("12345"));
}

TEST(DocTaskReplyTest, TextAroundTheArrayIsIgnoredAndBrokenRepliesGiveTheirMessages)
{
    EXPECT_EQ(
        parseTaskSuggestionsJson(QStringLiteral("好的，结果如下：[{\"title\":\"落实整改\"}] 请核对"), kMay).size(), 1);
    struct Case
    {
        const char *reply;
        const char *message;
    };
    // Brackets in the wrong order count as no array at all and share that message. The trailing
    // comma sits inside a proper pair of brackets, so that text reaches the JSON parser and fails
    // there.
    const Case cases[] = {
        {"没有任务", "模型未按 JSON 数组返回"},
        {"] 反了 [", "模型未按 JSON 数组返回"},
        {"[{\"title\":\"a\",}]", "模型返回的不是有效 JSON"},
    };
    for (const Case &c : cases) {
        try {
            parseTaskSuggestionsJson(QString::fromUtf8(c.reply), kMay);
            // Without this line a reply that parsed without an exception would pass the test
            // unnoticed.
            ADD_FAILURE() << "no failure for " << c.reply;
        } catch (const SuggestionFormatError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

// A chat function that answers with a fixed reply, or fails, and remembers what it was asked.
struct ScriptedChat
{
    // Must hold a value whenever failure is empty, since the chat function dereferences it without
    // a check.
    std::optional<QString> reply;
    std::exception_ptr failure;
    QStringList userTexts;

    LlmChat function()
    {
        // The returned function captures this object by pointer, so the ScriptedChat has to
        // outlive the call that uses it; extract() ensures that by waiting for the result.
        return [this](const LlmConfig &, const QString &systemPrompt, const QString &userText) {
            EXPECT_EQ(systemPrompt, docTaskSystemPrompt());
            userTexts << userText;
            // A failure takes precedence over a reply, and it travels inside the future rather
            // than being thrown from the call, as an error from a network request would.
            if (failure)
                return QtFuture::makeExceptionalFuture<QString>(failure);
            return QtFuture::makeReadyFuture(*reply);
        };
    }
};

// The key is empty on purpose: an address and a model name are enough for the model to be asked.
const LlmConfig kReady(QStringLiteral("http://127.0.0.1:1"), QString(), QStringLiteral("m"));
const QString kRuleText = QStringLiteral("一、请于6月30日前报送年度总结。");

DocExtractOutcome extract(const QString &text, ScriptedChat &chat, std::optional<LlmConfig> config = kReady)
{
    return waitFor(extractTasksWithLlm(text, chat.function(), config, kMay));
}

TEST(DocTaskLlmTest, TheModelsSuggestionsReplaceTheRules)
{
    // The rules would find a suggestion in this text too, with a longer title, so the expected
    // title shows that the two lists are not merged. The deadline has no year and takes 2025 from
    // kMay.
    ScriptedChat chat{QStringLiteral("[{\"title\":\"报送总结\",\"deadline\":\"6-30\"}]"), {}, {}};
    const DocExtractOutcome outcome = extract(kRuleText, chat);
    EXPECT_EQ(outcome,
              (DocExtractOutcome{{{QStringLiteral("报送总结"), endOf(2025, 6, 30), QString(), QStringLiteral("任务")}},
                                 true,
                                 QStringLiteral("AI 增强识别，请逐条核对")}));
    EXPECT_EQ(chat.userTexts, QStringList{QStringLiteral("文档正文：\n") + kRuleText});
}

TEST(DocTaskLlmTest, EveryFallbackToTheRulesSaysWhy)
{
    const QList<TaskSuggestion> rules = extractTaskSuggestionsByRules(kRuleText, kMay);
    // If the rules found nothing here, the comparisons below would hold between empty lists and
    // prove nothing.
    ASSERT_EQ(rules.size(), 1);
    struct Case
    {
        std::optional<QString> reply;
        std::exception_ptr failure;
        QString text;
        QString note;
        bool rulesFound;
    };
    const auto llmFailure = std::make_exception_ptr(LlmException(QStringLiteral("API Key 无效或无权限（401/403）")));
    const auto otherFailure = std::make_exception_ptr(std::runtime_error("socket closed"));
    // An empty array is a valid answer and has its own note, while a reply that is not an array
    // counts as a failed call. The reason for a failure is added only when the rules found nothing
    // either; with suggestions to show, the note stays short. An exception of another type
    // contributes its what() text.
    const Case cases[] = {
        {QStringLiteral("[]"), {}, kRuleText, QStringLiteral("AI 未识别到任务，以下为规则抽取结果"), true},
        {QStringLiteral("[]"), {}, QStringLiteral("闲聊"), QStringLiteral("AI 未识别到任务"), false},
        {{}, llmFailure, kRuleText, QStringLiteral("AI 调用失败，已用规则抽取结果"), true},
        {{},
         llmFailure,
         QStringLiteral("闲聊"),
         QStringLiteral("AI 调用失败且未识别到任务：API Key 无效或无权限（401/403）"),
         false},
        {QStringLiteral("抱歉"),
         {},
         QStringLiteral("闲聊"),
         QStringLiteral("AI 调用失败且未识别到任务：模型未按 JSON 数组返回"),
         false},
        {{}, otherFailure, QStringLiteral("闲聊"), QStringLiteral("AI 调用失败且未识别到任务：socket closed"), false},
    };
    for (const Case &c : cases) {
        ScriptedChat chat{c.reply, c.failure, {}};
        const DocExtractOutcome outcome = extract(c.text, chat);
        EXPECT_FALSE(outcome.usedLlm);
        EXPECT_EQ(outcome.note, c.note);
        EXPECT_EQ(outcome.suggestions, c.rulesFound ? rules : QList<TaskSuggestion>());
    }
}

TEST(DocTaskLlmTest, WithoutAReadyConfigurationOnlyTheRulesRun)
{
    // The scripted reply would show up as a suggestion if the model were asked; the empty
    // userTexts at the end proves that it never was.
    ScriptedChat chat{QStringLiteral("[{\"title\":\"不该用到\"}]"), {}, {}};
    const LlmConfig noModel(QStringLiteral("https://x"), QStringLiteral("k"), QString());
    // The rules running alone is not reported as a fallback: the note stays empty as long as they
    // find something.
    EXPECT_EQ(extract(kRuleText, chat, noModel).note, QString());
    EXPECT_EQ(extract(kRuleText, chat, std::nullopt).suggestions.size(), 1);
    EXPECT_EQ(extract(QStringLiteral("闲聊"), chat, noModel),
              (DocExtractOutcome{{}, false, QStringLiteral("未识别到任务")}));
    // An empty chat function counts as not ready even with a complete configuration, and must not
    // be called.
    EXPECT_EQ(waitFor(extractTasksWithLlm(kRuleText, LlmChat(), kReady, kMay)).suggestions.size(), 1);
    EXPECT_TRUE(chat.userTexts.isEmpty());
}

TEST(DocTaskLlmTest, TheChatCompletionServiceIsAskedOverTheNetworkAndItsFailureTextReachesTheNote)
{
    ChatStandIn service;
    ASSERT_TRUE(service.start());
    const LlmConfig config(service.origin(), QStringLiteral("sk-1"), QStringLiteral("m"));
    // The rules find nothing in the text used here, so the suggestion can come only from this
    // reply, which also passes through the code fence.
    service.replyOnce(QStringLiteral("```json\n[{\"title\":\"整理档案\",\"category\":\"任务\"}]\n```"));
    const DocExtractOutcome found =
        waitFor(extractTasksWithLlm(QStringLiteral("闲聊"), llmChatFunction(), config, kMay));
    EXPECT_TRUE(found.usedLlm);
    EXPECT_EQ(found.suggestions.size(), 1);

    // The note carries the client's own sentence for status 404, not the message from the response
    // body.
    service.failOnce(404, {{"error", {{"message", "no such model"}}}});
    const DocExtractOutcome failed =
        waitFor(extractTasksWithLlm(QStringLiteral("闲聊"), llmChatFunction(), config, kMay));
    EXPECT_EQ(
        failed.note,
        QStringLiteral(
            "AI 调用失败且未识别到任务：接口不存在（404）：请检查 API 地址是否为 OpenAI 兼容格式、模型名是否正确"));
}

// The dao member is initialised from db, so the base class must have set db by the end of its
// constructor; opening the database in SetUp would be too late.
class DocTaskInsertTest : public DocumentDatabaseTest
{
protected:
    TaskDao dao{*db};
    const QDateTime now = QDateTime(QDate(2024, 5, 15), QTime(10, 0));

    // Ordering by id gives the rows in the order they were inserted, which the tests rely on when
    // they index the result.
    std::vector<Task> tasks()
    {
        return waitFor(
            db->run([](SqlConnection &c) { return selectRows<TasksTable>(c, QStringLiteral("ORDER BY id")); }));
    }
};

TEST_F(DocTaskInsertTest, ChosenSuggestionsBecomeDocumentTasksInOrder)
{
    // Titles are cleaned again on insertion. The second entry equals the first without spaces and
    // the third is blank, so four choices give two rows, and ids has no entry for the skipped
    // ones.
    const QList<TaskSuggestion> chosen{
        {QStringLiteral(" 报送年度总结 "), endOf(2024, 6, 30), QStringLiteral(" 原文 "), QStringLiteral(" 公文 ")},
        {QStringLiteral("报送 年度总结"), std::nullopt, QString(), QString()},
        {QStringLiteral("   "), std::nullopt, QString(), QString()},
        {QStringLiteral("召开座谈会"), std::nullopt, QString(), QStringLiteral(" ")},
    };
    const QList<qint64> ids = waitFor(insertSuggestionsAsTasks(dao, chosen, now));
    const std::vector<Task> rows = tasks();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ids, (QList<qint64>{rows[0].id(), rows[1].id()}));

    EXPECT_EQ(rows[0].name(), QStringLiteral("报送年度总结"));
    EXPECT_EQ(rows[0].category(), QStringLiteral("公文"));
    EXPECT_EQ(rows[0].deadline(), endOf(2024, 6, 30));
    EXPECT_EQ(rows[0].remark(), QStringLiteral("原文"));
    EXPECT_EQ(rows[0].assignDate(), now);
    EXPECT_EQ(rows[0].source(), TaskSource::document);
    EXPECT_EQ(rows[0].status(), TaskStatus::progress);
    EXPECT_EQ(rows[0].priority(), TaskPriority::mid);
    EXPECT_EQ(rows[0].progress(), 0);

    EXPECT_EQ(rows[1].category(), QStringLiteral("任务"));
    // A suggestion without a deadline gets the end of the day two days after now: 15 May becomes
    // 17 May.
    EXPECT_EQ(rows[1].deadline(), endOf(2024, 5, 17));
}

TEST_F(DocTaskInsertTest, ADatabaseFailureEndsTheCallAndKeepsTheTasksBeforeIt)
{
    // The trigger refuses a single name, so the failure comes from the database in the middle of
    // the list. In SQLite, ABORT undoes only the failing statement and leaves earlier work alone.
    waitFor(db->run([](SqlConnection &c) {
        c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tasks WHEN NEW.name = '拒收' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }));
    const QList<TaskSuggestion> chosen{{QStringLiteral("第一项任务"), std::nullopt, {}, {}},
                                       {QStringLiteral("拒收"), std::nullopt, {}, {}},
                                       {QStringLiteral("第三项任务"), std::nullopt, {}, {}}};
    EXPECT_ANY_THROW(waitFor(insertSuggestionsAsTasks(dao, chosen, now)));
    const std::vector<Task> rows = tasks();
    // One row means that the first insert was not rolled back and that the third was never tried
    // after the failure.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name(), QStringLiteral("第一项任务"));
}

}  // namespace
