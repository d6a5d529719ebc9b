/*
 * Turns a document's text into task suggestions and inserts chosen suggestions into the database.
 * extractTasksWithLlm() computes the rule suggestions first, then asks the model if it can;
 * outcomeOf() picks between the two lists and words the note. insertSuggestionsAsTasks() is a
 * separate later step: it prepares all rows up front and hands them to a SuggestionInserter, which
 * chains the inserts and deletes itself at the end.
 */
#include "core/documents/doc_task_extract.h"

#include "core/db/task_dao.h"
#include "core/platform/json_text.h"

#include <QPromise>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace {

// Rethrows the stored exception to learn its type. ShownError comes first so that its own message
// is used; an exception of an unknown type gives an empty text.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ShownError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QString();
}

DocExtractOutcome fromRules(const QList<TaskSuggestion> &rules, const QString &noteWithRules,
                            const QString &noteWithout)
{
    return {rules, false, rules.isEmpty() ? noteWithout : noteWithRules};
}

// result() rethrows what the chat call failed with, so a failed call and an answer that cannot be
// parsed end in the same catch block. An answer with a valid but unusable list is no failure and
// gets its own note.
DocExtractOutcome outcomeOf(QFuture<QString> &reply, const QList<TaskSuggestion> &rules, const QDateTime &now)
{
    try {
        const QList<TaskSuggestion> found = parseTaskSuggestionsJson(reply.result(), now);
        if (!found.isEmpty())
            return {found, true, QStringLiteral("AI 增强识别，请逐条核对")};
        return fromRules(rules, QStringLiteral("AI 未识别到任务，以下为规则抽取结果"),
                         QStringLiteral("AI 未识别到任务"));
    } catch (...) {
        return fromRules(rules, QStringLiteral("AI 调用失败，已用规则抽取结果"),
                         QStringLiteral("AI 调用失败且未识别到任务：") + failureText(std::current_exception()));
    }
}

// Inserts the tasks one at a time; lives on the UI thread until the last insert has ended.
class SuggestionInserter : public QObject
{
public:
    SuggestionInserter(TaskDao &dao, QList<TasksCompanion> rows) : m_dao(dao), m_rows(std::move(rows))
    {
        m_promise.start();
    }

    QFuture<QList<qint64>> future() { return m_promise.future(); }

    // The number of ids is also the index of the next row: with three rows and one id, m_rows[1]
    // is inserted next. An empty list of rows finishes at once with an empty result.
    void next()
    {
        if (m_ids.size() == m_rows.size()) {
            m_promise.addResult(m_ids);
            return end();
        }
        // The continuation takes the future and not its value, so it also runs after a failed
        // insert, where result() throws into the catch block below.
        m_dao.insertTask(m_rows[m_ids.size()]).then(this, [this](QFuture<qint64> inserted) {
            try {
                m_ids.append(inserted.result());
            } catch (...) {
                // The future then carries the exception alone; the ids collected so far are not
                // delivered.
                m_promise.setException(std::current_exception());
                return end();
            }
            next();
        });
    }

private:
    void end()
    {
        m_promise.finish();
        // Deferred because the object is still inside its own member function here.
        deleteLater();
    }

    TaskDao &m_dao;
    QList<TasksCompanion> m_rows;
    QList<qint64> m_ids;
    QPromise<QList<qint64>> m_promise;
};

}  // namespace

QString docTaskSystemPrompt()
{
    return QStringLiteral(
        "你是机关办公任务梳理助手。给你一份文档正文，请从中提取出需要办理的任务（工作要求、时间节点、待办事项）。"
        "只输出一个 JSON 数组，不要任何解释、说明或 markdown 代码围栏。每个元素形如："
        "{\"title\":\"任务名称（20字内）\",\"deadline\":\"YYYY-MM-DD\",\"detail\":\"具体细节与相关信息（原文摘录，60字内）\","
        "\"category\":\"会议/公文/外出/用章/物资/日程/任务 之一\"}。"
        "规则：deadline 仅在原文有明确日期时填写，没有就省略该字段，绝不编造；category 省略时默认「任务」；"
        "最多 20 条，按文中出现顺序。");
}

QFuture<DocExtractOutcome> extractTasksWithLlm(const QString &text, const LlmChat &chat,
                                               const std::optional<LlmConfig> &config, const QDateTime &now)
{
    // Computed before anything else because each way out below may need it as the fallback.
    const QList<TaskSuggestion> rules = extractTaskSuggestionsByRules(text, now);
    if (!chat || !config || !config->isReady())
        return QtFuture::makeReadyFuture(fromRules(rules, QString(), QStringLiteral("未识别到任务")));

    QFuture<QString> reply;
    try {
        reply = chat(*config, docTaskSystemPrompt(), QStringLiteral("文档正文：\n") + text);
    } catch (...) {
        // A chat function may throw before it returns a future. Turning that into a failed future
        // sends both kinds of failure through outcomeOf().
        reply = QtFuture::makeExceptionalFuture<QString>(std::current_exception());
    }
    // Takes the future itself so that it runs after a failure too. Without a context object it may
    // run on whichever thread finishes the reply, so it works on captured copies.
    return reply.then([rules, now](QFuture<QString> done) { return outcomeOf(done, rules, now); });
}

QList<TaskSuggestion> parseTaskSuggestionsJson(const QString &reply, const QDateTime &now)
{
    // Matches when the fence encloses the whole answer. With text around the fence nothing
    // matches, and the bracket search below finds the array by itself.
    static const QRegularExpression fence(QStringLiteral("^```[a-zA-Z]*\\s*(.*?)\\s*```$"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::UseUnicodePropertiesOption);
    QString text = reply.trimmed();
    if (const QRegularExpressionMatch match = fence.match(text); match.hasMatch())
        text = match.captured(1).trimmed();

    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
    // Covers a missing bracket on either side as well as a "]" that stands before the first "[".
    if (open < 0 || open >= close)
        throw SuggestionFormatError(QStringLiteral("模型未按 JSON 数组返回"));
    const std::optional<OrderedJson> array = JsonText::parse(text.mid(open, close - open + 1));
    if (!array || !array->is_array())
        throw SuggestionFormatError(QStringLiteral("模型返回的不是有效 JSON"));

    QList<TaskSuggestion> out;
    QSet<QString> seen;
    for (const OrderedJson &element : *array) {
        if (!element.is_object())
            continue;
        const QString title = JsonText::textFormOf(element, "title").trimmed();
        if (title.size() < 2)
            continue;
        // White space does not make a title different: "提交 报告" and "提交报告" count as one, and the
        // first is kept.
        const QString key = withoutWhiteSpace(title);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const QString category = JsonText::textFormOf(element, "category").trimmed();
        // A deadline that cannot be read leaves the suggestion without one; the suggestion itself
        // stays.
        out.append({title, parseSuggestionDate(JsonText::textFormOf(element, "deadline"), now),
                    JsonText::textFormOf(element, "detail").trimmed(),
                    category.isEmpty() ? QStringLiteral("任务") : category});
        if (out.size() >= kMaxTaskSuggestions)
            break;
    }
    return out;
}

QFuture<QList<qint64>> insertSuggestionsAsTasks(TaskDao &dao, const QList<TaskSuggestion> &suggestions,
                                                const QDateTime &now)
{
    // The time of day is dropped after adding 48 hours: 10:00 on 1 May gives 3 May at 23:59:59.
    const QDateTime fallbackDeadline(now.addSecs(48 * 3600).date(), QTime(23, 59, 59));
    QList<TasksCompanion> rows;
    QSet<QString> seen;
    for (const TaskSuggestion &suggestion : suggestions) {
        const QString title = suggestion.title.trimmed();
        const QString key = withoutWhiteSpace(title);
        // Checked again although the parsers remove duplicates, because the list given here may
        // come from any caller.
        if (title.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        TasksCompanion row =
            TasksCompanion::insert(title, TaskSource::document, now, suggestion.deadline.value_or(fallbackDeadline),
                                   TaskStatus::progress, TaskPriority::mid);
        const QString category = suggestion.category.trimmed();
        row.category = category.isEmpty() ? QStringLiteral("任务") : category;
        row.progress = qint64(0);
        row.remark = suggestion.detail.trimmed();
        rows.append(row);
    }
    auto *inserter = new SuggestionInserter(dao, std::move(rows));
    QFuture<QList<qint64>> future = inserter->future();
    // From here the inserter owns itself: end() schedules its deletion, so the pointer must not be
    // kept.
    inserter->next();
    return future;
}
