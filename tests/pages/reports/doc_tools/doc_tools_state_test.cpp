// The document tools without a window: extracting tasks from documents of every kind (rules
// and the chat stand-in) and creating them, the two template lists with their checks, their
// saving by document key and their wait for the stored list, the generation sheet's inputs and
// Word export.
#include "pages/reports/report_fixture.h"

#include "core/tasks/task_search.h"
#include "pages/reports/doc_tools/doc_task_extract_state.h"
#include "pages/reports/doc_tools/doc_template_generate_state.h"
#include "pages/reports/doc_tools/doc_template_panel_state.h"
#include "pages/reports/doc_tools/notify_template_state.h"
#include "support/chat_stand_in.h"
#include "support/pdf_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QPromise>
#include <QThreadPool>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>
#include <QHash>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>

namespace {

// LEDRA_DOC_FIXTURES is a string literal from the build and is joined to "/" at compile time. A
// file that can't be opened fails the test under its name, yet the function goes on and returns
// empty bytes, so later checks in the same test may fail as well.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(LEDRA_DOC_FIXTURES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The milliseconds are zero, and QDateTime compares them too, so a deadline matches only if the
// code under test also stops at 23:59:59.000.
QDateTime endOf(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(23, 59, 59));
}

// Collects what a state says through its toast signal.
template<class State>
QStringList *collectToasts(State &state)
{
    // The list lives on the heap because the connected lambdas outlive this call. It belongs to
    // the state: use the returned pointer only while that state exists.
    auto *messages = new QStringList;
    // A toast sent on the state's own thread is appended during the emit, which is why tests can
    // read the last message right after a refused save.
    QObject::connect(&state, &State::toast, &state,
                     [messages](const QString &message, const QString &) { messages->append(message); });
    // QObject sends destroyed from its destructor, so the list is freed exactly once, together
    // with the state that fills it.
    QObject::connect(&state, &QObject::destroyed, [messages] { delete messages; });
    return messages;
}

// The text of each paragraph of a Word package's main part.
QStringList docxParagraphs(QByteArray bytes)
{
    // QBuffer needs an array it may write to, so the bytes are taken by value and the buffer
    // points at the local copy.
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    // Bytes that aren't a zip, or a package without the main part, give an empty list, so a check
    // for an expected paragraph then fails instead of crashing.
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("word/document.xml")))
        return {};
    QuaZipFile part(&zip);
    part.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(part.readAll());
    QStringList paragraphs;
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        // name() is the local name without its prefix, so w:t matches "t" and w:p matches "p". A
        // paragraph's text may be split over several runs; they are joined in current until the
        // paragraph ends.
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            current += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == QLatin1String("p")) {
            // Blank paragraphs are left out, so a test can't use this list to check empty lines in
            // the exported document.
            if (!current.isEmpty())
                paragraphs.append(current);
            current.clear();
        }
    }
    return paragraphs;
}

// GoogleTest builds a new fixture object for each TEST_F, so tasks, templates and pushed keys
// gathered in the fixture's members don't carry over from one test to the next.
class DocToolsTest : public ::testing::Test, public ReportFixture
{
protected:
    std::vector<Task> tasks()
    {
        // Waits only for the first value of the stream and then returns what it holds at that
        // moment. A test that expects a later change has to call this again inside its own
        // spinUntil.
        auto &stream = container->tasks().tasksProvider();
        EXPECT_TRUE(spinUntil([&] { return stream.hasValue(); }));
        return stream.valueOrEmpty();
    }

    // Waits until the extraction has ended.
    void run(DocTaskExtractState &state, const QString &name, const QByteArray &bytes)
    {
        // Name and bytes must both be in place before start(). The ASSERT at the end leaves only
        // this helper, not the calling test, so after a timeout the caller still runs its own
        // checks.
        state.setFileName(name);
        state.setFileBytes(bytes);
        state.start(*container);
        ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
    }
};

// ---- Task extraction ----

TEST_F(DocToolsTest, EveryKindOfDocumentGivesTheRuleSuggestionsAndCreatesTasksFromDocuments)
{
    const QString first = QStringLiteral("请于3月20日前报送一季度工作总结");
    // The same two suggestions must come out of all four formats, so a difference points at the
    // reader of that format and not at the rules. The trace adds the file name to a failure.
    for (const QString &name : {QStringLiteral("notice.txt"), QStringLiteral("minutes.md"),
                                QStringLiteral("circular.docx"), QStringLiteral("notice.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        DocTaskExtractState state;
        run(state, name, fixture(name));
        ASSERT_FALSE(state.hasError()) << state.errorText().toStdString();
        // No service was configured in this test, so the list comes from the rules alone.
        EXPECT_FALSE(state.usedLlm());
        EXPECT_EQ(state.headerText(), QStringLiteral("推荐任务（2 条）"));
        EXPECT_EQ(state.selectedText(), QStringLiteral("已选 2"));
        EXPECT_EQ(state.toggleText(), QStringLiteral("全不选"));
        EXPECT_EQ(state.generateText(), QStringLiteral("生成 2 个任务"));
        ASSERT_EQ(state.rows()->rows().size(), 2);
        EXPECT_EQ(state.rows()->rows()[0].title, first);
        // The text names no year. With the clock standing in March 2026, 3月20日 becomes the end of
        // 2026-03-20.
        EXPECT_EQ(state.rows()->rows()[0].deadline, endOf(2026, 3, 20));
        EXPECT_EQ(state.rows()->rows()[1].suggestion.category, QStringLiteral("会议"));
    }

    DocTaskExtractState state;
    run(state, QStringLiteral("notice.txt"), fixture(QStringLiteral("notice.txt")));
    // An empty optional means the signal hasn't come yet, which a plain count couldn't tell apart
    // from zero created tasks.
    std::optional<int> created;
    QObject::connect(&state, &DocTaskExtractState::generated, [&](int count) { created = count; });
    state.generate();
    // Read before any event is processed, so the busy text has to be set inside generate() itself
    // and not once the first write is done.
    EXPECT_EQ(state.generateText(), QStringLiteral("生成中…"));
    ASSERT_TRUE(spinUntil([&] { return created.has_value(); }));
    EXPECT_EQ(*created, 2);
    // The signal and the task stream are separate paths; the count may be reported before the
    // stream shows both tasks, so the stream gets its own wait.
    ASSERT_TRUE(spinUntil([&] { return tasks().size() == 2; }));
    // The order of the stream isn't relied on; the name decides which expectations apply.
    for (const Task &task : tasks()) {
        EXPECT_EQ(task.source(), TaskSource::document);
        EXPECT_EQ(task.status(), TaskStatus::progress);
        EXPECT_EQ(task.priority(), TaskPriority::mid);
        EXPECT_EQ(task.progress(), 0);
        EXPECT_EQ(task.assignDate(), kReportNow);
        if (task.name() == first) {
            EXPECT_EQ(task.category(), QStringLiteral("任务"));
            EXPECT_EQ(task.deadline(), endOf(2026, 3, 20));
            // The remark keeps the whole source sentence with its number （一） and its full stop,
            // while the title has lost both.
            EXPECT_EQ(task.remark(), QStringLiteral("（一）请于3月20日前报送一季度工作总结。"));
        } else {
            EXPECT_EQ(task.category(), QStringLiteral("会议"));
            EXPECT_EQ(task.deadline(), endOf(2026, 3, 12));
        }
    }
}

TEST_F(DocToolsTest, UnreadableAndEmptyDocumentsShowTheReadersSentence)
{
    struct Case
    {
        QString name;
        QByteArray bytes;
        QString error;
    };
    // The first case is refused because its bytes don't form a zip package, whatever the file name
    // says. The second reads well but holds only white space, which counts as no content.
    const Case cases[] = {
        {QStringLiteral("broken.docx"), "not a zip",
         QStringLiteral("不是有效的 docx 文档（可能已损坏或为 doc 旧格式）")},
        {QStringLiteral("empty.txt"), "   \n", QStringLiteral("文档内容为空")},
    };
    for (const Case &c : cases) {
        DocTaskExtractState state;
        run(state, c.name, c.bytes);
        EXPECT_TRUE(state.hasError());
        EXPECT_EQ(state.errorText(), c.error);
    }
}

TEST_F(DocToolsTest, ADocumentWithoutTasksShowsTheNoteAndNoRows)
{
    // Finding nothing is a normal result: it sets the note and leaves hasError() false, unlike a
    // document that can't be read. With no rows there is nothing to generate.
    DocTaskExtractState state;
    run(state, QStringLiteral("plain.txt"), QStringLiteral("一句普通的话。").toUtf8());
    EXPECT_FALSE(state.hasError());
    EXPECT_EQ(state.count(), 0);
    EXPECT_EQ(state.note(), QStringLiteral("未识别到任务"));
    EXPECT_FALSE(state.canGenerate());
}

TEST_F(DocToolsTest, TheModelsListReplacesTheRulesWhenTheServiceIsSetUp)
{
    ChatStandIn service;
    ASSERT_TRUE(service.start());
    configureLlm(service.origin());
    // The second object leaves out deadline and detail, so the test also covers an answer with
    // missing fields.
    service.replyOnce(QStringLiteral(
        R"([{"title":"编制应急预案","deadline":"2026-03-25","detail":"修订防汛应急预案","category":"公文"},)"
        R"({"title":"组织防汛演练","category":"会议"}])"));
    DocTaskExtractState state;
    run(state, QStringLiteral("notice.txt"), fixture(QStringLiteral("notice.txt")));
    EXPECT_TRUE(state.usedLlm());
    EXPECT_EQ(state.note(), QStringLiteral("AI 增强识别，请逐条核对"));
    ASSERT_EQ(state.count(), 2);
    EXPECT_EQ(state.rows()->rows()[0].title, QStringLiteral("编制应急预案"));
    EXPECT_EQ(state.rows()->rows()[0].deadline, endOf(2026, 3, 25));
    // A deadline the model didn't give stays empty in the row; it is neither filled with a default
    // nor taken from the rules' own suggestion.
    EXPECT_FALSE(state.rows()->rows()[1].deadline);
    ASSERT_EQ(service.requests().size(), 1);
    // The second message of the request carries the text read from the document, so a sentence of
    // the notice must turn up there.
    const OrderedJson request = service.requests()[0].json();
    EXPECT_TRUE(QString::fromStdString(request["messages"][1]["content"].get<std::string>())
                    .contains(QStringLiteral("报送一季度工作总结")));

    // A failing service falls back to the rules with a note, never an error.
    service.failOnce(500, OrderedJson{{"error", "boom"}});
    // A new state reads the same file, so its two rows can't be left over from the answer before;
    // they are the rules' own result.
    DocTaskExtractState fallback;
    run(fallback, QStringLiteral("notice.txt"), fixture(QStringLiteral("notice.txt")));
    EXPECT_FALSE(fallback.hasError());
    EXPECT_FALSE(fallback.usedLlm());
    EXPECT_EQ(fallback.note(), QStringLiteral("AI 调用失败，已用规则抽取结果"));
    EXPECT_EQ(fallback.count(), 2);
}

TEST_F(DocToolsTest, ClosingWhileTheModelWorksDropsItsAnswer)
{
    // This only makes the service count as set up. The function given to useChat answers in its
    // place, so the request never leaves the test.
    configureLlm(QStringLiteral("http://127.0.0.1:9"));
    // QPromise can't be copied, so the lambda and the test share one through the pointer. The test
    // then decides when the answer arrives, which has to be after close().
    auto answer = std::make_shared<QPromise<QString>>();
    answer->start();
    DocTaskExtractState state;
    std::optional<QString> asked;
    state.useChat([answer, &asked](const LlmConfig &, const QString &, const QString &text) {
        asked = text;
        return answer->future();
    });
    state.setFileName(QStringLiteral("notice.txt"));
    state.setFileBytes(fixture(QStringLiteral("notice.txt")));
    state.start(*container);
    // The document is read on a worker; the model is asked once its text is back.
    ASSERT_TRUE(spinUntil([&] { return asked.has_value(); }));
    EXPECT_TRUE(state.loading());
    // The order matters: close first, answer second. Workers are then settled and events drained,
    // so a late answer has had its chance to reach the state before the checks run.
    state.close();
    answer->addResult(QStringLiteral(R"([{"title":"编制应急预案"}])"));
    answer->finish();
    settleWorkers();
    drainEvents();
    // A closed state is left as it was: loading stays true and no row or error is added, because
    // the end of the work is no longer reported to it.
    EXPECT_TRUE(state.loading());
    EXPECT_EQ(state.count(), 0);
    EXPECT_FALSE(state.hasError());
}

TEST_F(DocToolsTest, ADocumentBeyondItsReadingBudgetShowsTheBudgetSentence)
{
    // Only the cap on the inflated total is lowered, to 4 × 1024 × 1024 = 4,194,304 bytes; the
    // other limits keep their defaults. The name and the small budget must be set before the
    // reading starts.
    DocTextBudget small;
    small.maxInflatedTotal = 4 * 1024 * 1024;
    DocTaskExtractState state;
    state.useTextBudget(small);
    run(state, QStringLiteral("bombs.pdf"), bombPdf(100, 1024 * 1024));
    EXPECT_TRUE(state.hasError());
    EXPECT_EQ(state.errorText(), kDocTextOverBudget);
    // Going over the budget is an error for the whole document: text read up to that point isn't
    // turned into rows.
    EXPECT_EQ(state.count(), 0);
}

TEST_F(DocToolsTest, ClosingOrDroppingTheSheetWhileTheDocumentIsReadStopsTheReading)
{
    // Minutes of inflating without a stop.
    DocTextBudget endless;
    // Neither limit may end the reading within this test: the size cap is out of reach and the
    // hour is far longer than the 60 seconds waited below. Only closing or destroying the state
    // can stop it in time.
    endless.maxInflatedTotal = std::numeric_limits<qsizetype>::max() / 2;
    endless.maxTime = std::chrono::hours(1);
    const QByteArray bombs = bombPdf(300, DocTextLimits::maxInflated);

    // This state is closed but stays alive to the end, so it can be checked afterwards for results
    // that arrive late.
    DocTaskExtractState closed;
    closed.useTextBudget(endless);
    closed.setFileName(QStringLiteral("bombs.pdf"));
    closed.setFileBytes(bombs);
    closed.start(*container);
    closed.close();

    // Held by pointer so that it can be destroyed while its reading may still be running. A worker
    // that touched the state after this would use freed memory.
    auto dropped = std::make_unique<DocTaskExtractState>();
    dropped->useTextBudget(endless);
    dropped->setFileName(QStringLiteral("bombs.pdf"));
    dropped->setFileBytes(bombs);
    dropped->start(*container);
    dropped.reset();

    // waitForDone returns false if a pool thread is still busy after 60,000 ms, so a reading that
    // ignored the stop fails here. Draining events then delivers anything the workers had queued.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(60'000));
    drainEvents();
    EXPECT_TRUE(closed.loading());
    EXPECT_FALSE(closed.hasError());
}

TEST_F(DocToolsTest, TicksTitlesAndDeadlinesDecideWhatIsCreated)
{
    DocTaskExtractState state;
    const QString text = QStringLiteral(
        "请于3月20日前报送工作总结材料\n请于 3月20日前 报送工作总结材料。\n组织召开全体干部职工大会\n要求各科室做好节前安全检查\n");
    run(state, QStringLiteral("a.txt"), text.toUtf8());
    // Four lines give three rows: the second line differs from the first only by spaces and the
    // full stop, so the two count as one task.
    ASSERT_EQ(state.count(), 3);

    // With one of three rows unticked the button offers 全选, and toggleAll() ticks the missing one.
    // Only when every row is ticked does the next call clear them all.
    state.setChecked(0, false);
    EXPECT_EQ(state.toggleText(), QStringLiteral("全选"));
    state.toggleAll();
    EXPECT_EQ(state.selectedCount(), 3);
    state.toggleAll();
    EXPECT_EQ(state.selectedCount(), 0);
    EXPECT_FALSE(state.canGenerate());
    // Ticks all three rows again, so that what is left out below is left out because of its title
    // and not because of its tick.
    state.toggleAll();

    // Row 1 becomes a copy of row 0 but for white space; row 2 is left without deadline and
    // gets one from the picker at a time of day that is ignored; row 0's deadline is cleared.
    state.setTitle(1, QStringLiteral("  请于3月20日前 报送工作总结材料 "));
    state.pickDeadline(2, QDateTime(QDate(2026, 4, 1), QTime(8, 30)));
    EXPECT_EQ(state.rows()->rows()[2].deadline, endOf(2026, 4, 1));
    state.clearDeadline(0);
    EXPECT_EQ(state.rows()->data(state.rows()->index(0), DocSuggestionRowsModel::DeadlineLabelRole),
              QStringLiteral("不限时"));
    // The picker opens at the current time for a row without a deadline, and at the row's own
    // deadline when it has one.
    EXPECT_EQ(state.deadlineStart(0), kReportNow);
    EXPECT_EQ(state.deadlineStart(2), endOf(2026, 4, 1));

    std::optional<int> created;
    QObject::connect(&state, &DocTaskExtractState::generated, [&](int count) { created = count; });
    state.generate();
    ASSERT_TRUE(spinUntil([&] { return created.has_value(); }));
    // Three rows are ticked but two tasks are made: titles are compared without white space, so
    // row 1 repeats row 0 and is skipped.
    EXPECT_EQ(*created, 2);
    ASSERT_TRUE(spinUntil([&] { return tasks().size() == 2; }));
    QHash<QString, QDateTime> deadlines;
    for (const Task &task : tasks())
        deadlines.insert(task.name(), task.deadline());
    // A cleared deadline isn't stored as empty. With the clock at 2026-03-04 the task gets the end
    // of 2026-03-06, and the 3月20日 in its title isn't read again.
    EXPECT_EQ(deadlines.value(QStringLiteral("请于3月20日前报送工作总结材料")), endOf(2026, 3, 6));
    EXPECT_EQ(deadlines.value(QStringLiteral("要求各科室做好节前安全检查")), endOf(2026, 4, 1));
}

// ---- Document templates ----

TEST_F(DocToolsTest, TemplateEditChecksNameAndBodyInOrder)
{
    DocTemplateEditState form;
    form.setExisting(builtinDocTemplates());
    QStringList *toasts = collectToasts(form);
    struct Case
    {
        QString name;
        QString body;
        QString message;
    };
    // Each case breaks one rule and keeps the other field valid, so the message shows which check
    // refused. The long name has 10 + 7 = 17 characters, one over the limit, and 会议通知 clashes with
    // a built-in once its spaces are trimmed.
    const Case cases[] = {
        {QStringLiteral("  "), QStringLiteral("{{标题}}"), QStringLiteral("模板名称不能为空")},
        {QStringLiteral("一二三四五六七八九十一二三四五六七"), QStringLiteral("{{标题}}"),
         QStringLiteral("模板名称限 16 字以内")},
        {QStringLiteral(" 会议通知 "), QStringLiteral("{{标题}}"), QStringLiteral("「会议通知」已存在")},
        {QStringLiteral("新模板"), QStringLiteral(" \n "),
         QStringLiteral("正文骨架不能为空（用 {{占位符}} 标注待填处）")},
    };
    for (const Case &c : cases) {
        // Opening with an empty map starts a new template, so nothing typed in the case before is
        // carried into this one.
        form.open({});
        form.setName(c.name);
        form.setBody(c.body);
        // A refused save returns an empty map and says why through the toast. Callers tell success
        // from refusal by whether the map is empty.
        EXPECT_TRUE(form.save().isEmpty());
        ASSERT_FALSE(toasts->isEmpty());
        EXPECT_EQ(toasts->last(), c.message);
    }

    form.open({});
    EXPECT_EQ(form.category(), QStringLiteral("通知"));
    EXPECT_FALSE(form.dirty());
    // Exactly 16 characters between two spaces. The limit applies after trimming; counting the raw
    // 18 would refuse the name.
    form.setName(QStringLiteral(" 一二三四五六七八九十一二三四五六 "));
    form.setBody(QStringLiteral("\n{{标题}}\n\n"));
    const QVariantMap saved = form.save();
    EXPECT_EQ(saved.value(QStringLiteral("name")), QStringLiteral("一二三四五六七八九十一二三四五六"));
    // Unlike the name, the body is kept as typed, with its leading and trailing line breaks. White
    // space matters only for the check that the body isn't blank.
    EXPECT_EQ(saved.value(QStringLiteral("body")), QStringLiteral("\n{{标题}}\n\n"));
    EXPECT_EQ(saved.value(QStringLiteral("cat")), QStringLiteral("通知"));
    EXPECT_TRUE(saved.value(QStringLiteral("id")).toString().startsWith(QStringLiteral("dt")));

    // Its own name is allowed; a category from elsewhere is kept; a chip change is an edit.
    form.open(docTemplateToMap(DocTemplate{QStringLiteral("builtin-meeting-notice"), QStringLiteral("会议通知"),
                                           QStringLiteral("函件"), QStringLiteral("{{标题}}")}));
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(form.category(), QStringLiteral("函件"));
    EXPECT_EQ(form.save().value(QStringLiteral("cat")), QStringLiteral("函件"));
    form.setCategory(QStringLiteral("红头文件"));
    EXPECT_TRUE(form.dirty());
    EXPECT_TRUE(form.redHead());
}

TEST_F(DocToolsTest, ThePanelShowsTheBuiltInsUntilAStoredListAndSavesTheWholeListByKey)
{
    DocTemplatePanelState panel;
    panel.attach(*container);
    // Read straight after attach(), before the stored list has arrived, so these four are the
    // built-ins.
    EXPECT_EQ(panel.countText(), QStringLiteral("共 4 个模板"));
    ASSERT_TRUE(spinUntil([&] { return panel.ready(); }));
    QStringList *toasts = collectToasts(panel);

    // It carries the id of a built-in, so saving replaces that entry where it stands, at index 2,
    // instead of adding one. The new id dt1 goes to the end: 4 + 1 = 5 cards.
    const DocTemplate edited{QStringLiteral("builtin-sign-sheet"), QStringLiteral("签到簿"), QStringLiteral("会议"),
                             QStringLiteral("{{标题}}\n{{签到表}}")};
    panel.saveTemplate(docTemplateToMap(edited));
    const DocTemplate added{QStringLiteral("dt1"), QStringLiteral("例会通知"), QStringLiteral("通知"),
                            QStringLiteral("\n\n")};
    // Sent without waiting for the first save. Each write holds the whole list, so the second must
    // build on the first or the renamed sheet would be lost.
    panel.saveTemplate(docTemplateToMap(added));
    ASSERT_TRUE(spinUntil([&] { return toasts->size() == 2; }));
    EXPECT_EQ(*toasts, (QStringList{QStringLiteral("模板「签到簿」已保存"), QStringLiteral("模板「例会通知」已保存")}));
    EXPECT_EQ(pushedKeys, (QStringList{QStringLiteral("doc_templates"), QStringLiteral("doc_templates")}));
    ASSERT_TRUE(spinUntil([&] { return panel.cards()->rowCount() == 5; }));
    EXPECT_EQ(panel.shown()[2], edited);
    EXPECT_EQ(panel.shown()[4], added);
    // A body of line breaks alone has no line to show, so the card falls back to a fixed text.
    EXPECT_EQ(panel.cards()->cards()[4].summary, QStringLiteral("（空骨架）"));
    EXPECT_EQ(panel.removeQuestion(4), QStringLiteral("删除后不可恢复，确定删除「例会通知」？"));

    for (const DocTemplate &item : builtinDocTemplates())
        panel.removeTemplate(item.id);
    // The edited sheet kept its built-in id, so the loop above has already removed it. The repeat
    // still reports its outcome, which makes 4 + 2 = 6 removal messages for five templates.
    panel.removeTemplate(QStringLiteral("builtin-sign-sheet"));
    panel.removeTemplate(added.id);
    ASSERT_TRUE(spinUntil([&] { return panel.empty(); }));
    // Every edit says how it went once its write is done, which may come after the list shows
    // it: two saves and six removals.
    const qsizetype removals = builtinDocTemplates().size() + 2;
    ASSERT_TRUE(spinUntil([&] { return toasts->size() == 2 + removals; })) << toasts->join(u'\n').toStdString();
    EXPECT_EQ(toasts->last(), QStringLiteral("已删除「例会通知」"));
    // A stored empty list is shown as such, never replaced by the built-ins.
    DocTemplatePanelState again;
    again.attach(*container);
    // Checked without a wait: the container already holds the stored list from the first panel, so
    // the second one shows it as soon as it is attached.
    EXPECT_TRUE(again.empty());
}

TEST_F(DocToolsTest, EditsMadeBeforeTheStoredListArrivedWaitForIt)
{
    const DocTemplate stored{QStringLiteral("dt-stored"), QStringLiteral("会商纪要"), QStringLiteral("会议"),
                             QStringLiteral("{{内容}}")};
    // Written straight through the DAO before any state is attached. These writes don't appear in
    // pushedKeys, which at the end lists only the two saves made through the states.
    waitFor(db.taskDao().saveDocTemplates({stored}));
    const NotifyTemplate storedUnits{
        QStringLiteral("nt-stored"), QStringLiteral("防汛成员"), {{QStringLiteral("水利局"), {}}}};
    waitFor(db.taskDao().saveNotifyTemplates({storedUnits}));

    DocTemplatePanelState panel;
    panel.attach(*container);
    NotifyTemplateSheetState sheet;
    sheet.attach(*container);
    // No events have been processed since attach(), so neither list can have arrived. The test
    // means something only while this holds, hence the ASSERT.
    ASSERT_FALSE(panel.ready());
    ASSERT_FALSE(sheet.ready());
    // The panel still shows the built-ins and the sheet nothing: saving now must not replace
    // the stored lists with lists derived from those.
    const DocTemplate added{QStringLiteral("dt-new"), QStringLiteral("新模板"), QStringLiteral("通知"),
                            QStringLiteral("{{标题}}")};
    panel.saveTemplate(docTemplateToMap(added));
    const NotifyTemplate addedUnits{QStringLiteral("nt-new"), QStringLiteral("新组合"), {}};
    sheet.saveTemplate(notifyTemplateToMap(addedUnits));

    // The stored entry plus the new one makes two in each list. Had the panel built on what it
    // showed, it would hold 4 + 1 = 5, and the sheet only its new entry.
    ASSERT_TRUE(spinUntil([&] { return panel.cards()->rowCount() == 2 && sheet.lines()->rowCount() == 2; }));
    EXPECT_EQ(panel.shown(), (QList<DocTemplate>{stored, added}));
    EXPECT_EQ(sheet.shown(), (QList<NotifyTemplate>{storedUnits, addedUnits}));
    // Each held-back edit is pushed once, under its own key.
    EXPECT_EQ(pushedKeys, (QStringList{QStringLiteral("doc_templates"), QStringLiteral("notify_party_templates")}));
}

// ---- Generation and Word export ----

TEST_F(DocToolsTest, GenerationOffersOneInputPerPlaceholderWithItsDefault)
{
    // The unit has spaces around it on purpose: the 单位 input below must offer it trimmed.
    container->account().authStateProvider()->updateFullProfile(
        QStringLiteral("李青"), QStringLiteral(" 市政府办公室 "), QStringLiteral("科员"), ProfileResume{});
    DocTemplateGenerateState form;
    form.attach(*container);
    form.setDocTemplate(docTemplateToMap(DocTemplate{
        QStringLiteral("t"), QStringLiteral("会议/通知"), QStringLiteral("通知"),
        QStringLiteral(
            "{{ 标题 }}\n{{签到表}}\n时间：{{时间}}  \n{{内容}}\n{{标题}}落款{{单位}}\n{{一二三四五六七八九十一二三四五六七八九十一}}")}));
    // Names come in order of first appearance and once each, with the spaces inside the braces
    // ignored, so both spellings of 标题 share one input. 签到表 stands for a table and takes no input.
    // The last name has 10 + 10 + 1 = 21 characters and is treated as plain text.
    EXPECT_EQ(form.names(), (QStringList{QStringLiteral("标题"), QStringLiteral("时间"), QStringLiteral("内容"),
                                         QStringLiteral("单位")}));
    const QVariantList fields = form.fields();
    EXPECT_EQ(fields[0].toMap().value(QStringLiteral("hint")), QStringLiteral("文件标题（如：关于××工作的通知）"));
    EXPECT_EQ(fields[1].toMap().value(QStringLiteral("value")), QStringLiteral("2026年03月04日"));
    EXPECT_TRUE(fields[2].toMap().value(QStringLiteral("multiline")).toBool());
    EXPECT_FALSE(fields[0].toMap().value(QStringLiteral("multiline")).toBool());
    EXPECT_EQ(fields[3].toMap().value(QStringLiteral("value")), QStringLiteral("市政府办公室"));
    // A name without a hint of its own is used as the hint.
    EXPECT_EQ(docPlaceholderHint(QStringLiteral("批示")), QStringLiteral("批示"));
    // Filled-in defaults such as the date and the unit don't count as edits.
    EXPECT_FALSE(form.dirty());

    form.setValue(0, QStringLiteral("防汛通知"));
    EXPECT_TRUE(form.dirty());
    // One value fills both places of 标题. The table is shown as a single line of description, the
    // spaces after the date are cut, the unfilled 内容 leaves an empty line, and the name that is
    // too long stays as written.
    EXPECT_EQ(form.preview(),
              QStringLiteral("防汛通知\n── 签到表：序号 / 姓名 / 单位 / 备注 × 15 行（导出 Word 生成表格）──\n"
                             "时间：2026年03月04日\n\n防汛通知落款市政府办公室\n"
                             "{{一二三四五六七八九十一二三四五六七八九十一}}"));
    // dirty() compares the values with their defaults, so going back to the start value makes the
    // form unchanged again.
    form.setValue(0, QString());
    EXPECT_FALSE(form.dirty());
    EXPECT_EQ(form.note(), QStringLiteral("按模板版式导出 Word · 填空后点「导出 Word」"));
    EXPECT_EQ(form.title(), QStringLiteral("生成 · 会议/通知"));
}

TEST_F(DocToolsTest, WordExportGoesThroughTheSaveDialogAndLogsFailures)
{
    DocTemplateGenerateState form;
    form.attach(*container);
    form.setServices(reportServices.get());
    QStringList *toasts = collectToasts(form);
    std::optional<QString> exported;
    QObject::connect(&form, &DocTemplateGenerateState::exported, [&](const QString &path) { exported = path; });
    form.setDocTemplate(docTemplateToMap(builtinDocTemplates()[1]));
    // The inputs are addressed by index, so the index is looked up by name instead of assuming the
    // template's order.
    const int title = int(form.names().indexOf(QStringLiteral("标题")));
    const int agenda = int(form.names().indexOf(QStringLiteral("议程")));
    form.setValue(title, QStringLiteral("关于召开防汛工作会议的通知"));
    form.setValue(agenda, QStringLiteral("听取汇报\n\n部署任务"));

    // No path has been chosen yet, which stands for a cancelled dialog: it gives a message but no
    // exported signal. The suggested file name is the template's name and the date.
    form.exportWord();
    ASSERT_TRUE(spinUntil([&] { return !form.exporting(); }));
    EXPECT_EQ(toasts->last(), QStringLiteral("已取消导出"));
    EXPECT_EQ(saveDialog.askedTitle, QStringLiteral("导出文档 Word"));
    EXPECT_EQ(saveDialog.askedName, QStringLiteral("会议通知_2026-03-04.docx"));
    EXPECT_FALSE(exported);

    const QString path = home.filePath(QStringLiteral("out.docx"));
    saveDialog.chosenPath = path;
    form.exportWord();
    ASSERT_TRUE(spinUntil([&] { return exported.has_value(); }));
    EXPECT_EQ(*exported, path);
    EXPECT_EQ(toasts->last(), QStringLiteral("已导出：") + path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList paragraphs = docxParagraphs(file.readAll());
    // Each line typed into the agenda becomes a paragraph of its own. The heading 四、会议议程 comes
    // from the template, which shows that its fixed text is exported along with the values.
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("关于召开防汛工作会议的通知")));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("听取汇报")));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("部署任务")));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("四、会议议程")));

    // A write that fails: the log keeps the whole text, the toast at most 120 characters.
    saveDialog.chosenPath =
        home.filePath(QStringLiteral("missing-folder/") + QString(130, QLatin1Char('x')) + QStringLiteral(".docx"));
    // The folder doesn't exist, so the file can't be created, and the 130 letters in its name
    // would push an error text that quotes the path past the toast's limit.
    form.exportWord();
    ASSERT_TRUE(spinUntil([&] { return !form.exporting(); }));
    const QString shown = toasts->last();
    ASSERT_TRUE(shown.startsWith(QStringLiteral("导出失败："))) << shown.toStdString();
    // The prefix 导出失败： is five characters long, and the limit of 120 applies to the error text
    // after it.
    EXPECT_LE(shown.size(), 5 + 120);
    QFile log(form.errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(line.startsWith(QStringLiteral("2026-03-04 10:00:00.000 "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(exportErrorForToast(QString(121, QLatin1Char('e'))).size(), 120);
}

TEST(DocxErrorLog, MicrosecondsFollowTheMillisecondsOnlyWhenNotZero)
{
    TempHome home;
    const QString path = home.filePath(QStringLiteral("docx_err.log"));
    const QDateTime at(QDate(2026, 5, 8), QTime(9, 5, 7, 42));
    // The third argument counts microseconds within the second: 42'000 is exactly the 42 ms of the
    // time, so nothing is added. In 42'017 there are 17 left, written as three digits after the
    // milliseconds: .042017.
    appendDocxErrorLog(path, at, 42'000, QStringLiteral("第一次"));
    appendDocxErrorLog(path, at, 42'017, QStringLiteral("第二次"));
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Both lines are present in order, so the second call adds to the file and doesn't replace it.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              QStringLiteral("2026-05-08 09:05:07.042 第一次\n2026-05-08 09:05:07.042017 第二次\n"));
}

// ---- Notify templates ----

TEST(NotifyTemplates, UnitSummaries)
{
    const NotifyTemplateUnit a{QStringLiteral("甲"), {}}, b{QStringLiteral("乙"), {}}, c{QStringLiteral("丙"), {}};
    EXPECT_EQ(notifyUnitSummary({a}), QStringLiteral("甲"));
    EXPECT_EQ(notifyUnitSummary({a, b}), QStringLiteral("甲、乙"));
    // Two names are shown at most; 等 appears only when there are more units than that.
    EXPECT_EQ(notifyUnitSummary({a, b, c}), QStringLiteral("甲、乙 等"));
    EXPECT_EQ(notifyUnitSummary({}), QStringLiteral("（未录单位）"));
}

TEST_F(DocToolsTest, NotifyEditCollectsUnitsAndChecksTheName)
{
    NotifyTemplateEditState form;
    form.setExisting({{QStringLiteral("nt1"), QStringLiteral("周通知"), {}}});
    QStringList *toasts = collectToasts(form);
    // The second name has 10 + 3 = 13 characters after trimming, one over this form's limit of 12.
    const std::pair<QString, QString> refusals[] = {
        {QStringLiteral(" "), QStringLiteral("模板名称不能为空")},
        {QStringLiteral(" 一二三四五六七八九十一二三 "), QStringLiteral("模板名称限 12 字以内")},
        {QStringLiteral("周通知"), QStringLiteral("「周通知」已存在")},
    };
    for (const auto &[name, message] : refusals) {
        form.open({});
        form.setName(name);
        EXPECT_TRUE(form.save().isEmpty());
        EXPECT_EQ(toasts->last(), message);
    }

    form.open({});
    // A new template starts with one blank unit row. Blank rows don't count as an edit, so adding
    // another leaves the form unchanged until something is typed.
    EXPECT_EQ(form.units()->rowCount(), 1);
    form.addUnitRow();
    EXPECT_FALSE(form.dirty());
    form.setUnitContact(1, QStringLiteral("王"));
    EXPECT_TRUE(form.dirty());
    form.setName(QStringLiteral(" 一二三四五六七八九十一二 "));
    form.setUnitName(0, QStringLiteral(" 水利局 "));
    form.setUnitContact(0, QStringLiteral(" 张三 "));
    form.addUnitRow();
    // A second row for the same unit is dropped on saving and the first one wins, so the contact
    // stays 张三. Row 1, with a contact but no unit name, is dropped too: four rows give two units.
    form.setUnitName(2, QStringLiteral("水利局"));
    form.setUnitContact(2, QStringLiteral("李四"));
    form.addUnitRow();
    form.setUnitName(3, QStringLiteral("应急局"));
    const NotifyTemplate saved = notifyTemplateFromMap(form.save());
    EXPECT_TRUE(saved.id.startsWith(QStringLiteral("nt")));
    EXPECT_EQ(saved.name, QStringLiteral("一二三四五六七八九十一二"));
    EXPECT_EQ(saved.units, (QList<NotifyTemplateUnit>{{QStringLiteral("水利局"), QStringLiteral("张三")},
                                                      {QStringLiteral("应急局"), QString()}}));

    // Every row removed: a template without units.
    form.open(notifyTemplateToMap({QStringLiteral("nt1"), QStringLiteral("周通知"), {{QStringLiteral("甲"), {}}}}));
    form.removeUnitRow(0);
    EXPECT_EQ(form.units()->rowCount(), 0);
    EXPECT_TRUE(form.dirty());
    const NotifyTemplate emptied = notifyTemplateFromMap(form.save());
    // Saving an opened template keeps its id, so the saved map replaces the stored entry and
    // doesn't add a second one.
    EXPECT_EQ(emptied.id, QStringLiteral("nt1"));
    EXPECT_TRUE(emptied.units.isEmpty());
}

TEST_F(DocToolsTest, NotifySheetSavesByKeyKeepsPlacesAndCountsUnits)
{
    NotifyTemplateSheetState sheet;
    sheet.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return sheet.ready(); }));
    // Unlike the document templates, this list has no built-ins: with nothing stored it is empty.
    EXPECT_TRUE(sheet.empty());
    QStringList *toasts = collectToasts(sheet);
    const NotifyTemplate first{QStringLiteral("nt1"),
                               QStringLiteral("周通知"),
                               {{QStringLiteral("甲"), {}}, {QStringLiteral("乙"), {}}, {QStringLiteral("丙"), {}}}};
    const NotifyTemplate second{QStringLiteral("nt2"), QStringLiteral("月报"), {}};
    sheet.saveTemplate(notifyTemplateToMap(first));
    sheet.saveTemplate(notifyTemplateToMap(second));
    // The same id as the first save with a new name: the entry is renamed at index 0 and doesn't
    // move behind 月报.
    sheet.saveTemplate(notifyTemplateToMap({QStringLiteral("nt1"), QStringLiteral("周通知单位"), first.units}));
    // Messages and list arrive separately, so the wait covers both, and also the new name, since
    // two rows are already there after the second save.
    ASSERT_TRUE(spinUntil([&] {
        return toasts->size() == 3 && sheet.lines()->rowCount() == 2
               && sheet.shown()[0].name == QStringLiteral("周通知单位");
    }));
    EXPECT_EQ(toasts->last(), QStringLiteral("模板「周通知单位」已保存"));
    EXPECT_EQ(sheet.lines()->lines()[0].countText, QStringLiteral("3 家单位"));
    EXPECT_EQ(sheet.lines()->lines()[0].summary, QStringLiteral("甲、乙 等"));
    EXPECT_EQ(sheet.lines()->lines()[1].countText, QStringLiteral("0 家单位"));
    EXPECT_EQ(sheet.removeQuestion(0), QStringLiteral("删除后不可恢复，确定删除「周通知单位」（3 家单位）？"));
    // One push for each save, all under the same key, because the list is stored as a whole.
    EXPECT_EQ(pushedKeys, QStringList(3, QStringLiteral("notify_party_templates")));

    sheet.removeTemplate(QStringLiteral("nt1"));
    ASSERT_TRUE(spinUntil([&] { return sheet.lines()->rowCount() == 1; }));
    EXPECT_EQ(toasts->last(), QStringLiteral("已删除「周通知单位」"));
}

}  // namespace
