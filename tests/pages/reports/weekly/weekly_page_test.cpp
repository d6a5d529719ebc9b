// Drives the real weekly report page over a container on a temporary database: draft
// generation with and without material, a week whose meeting and 公文 task are listed once and
// whose multi-stage task brings its stage summaries, the polish flow against the chat stand-in, the Word
// export through a fake save dialog, and the settings dialog's test call. Also renders the
// page for the gallery.
#include "pages/reports/report_fixture.h"
#include "support/screen_scene.h"
#include "support/qt_test_main.h"

#include "app/find_item.h"
#include "core/platform/timer_source.h"
#include "core/reports/weekly_state.h"
#include "core/stages/task_stage_store.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "support/chat_stand_in.h"
#include "support/screens_dir.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QQuickWindow>
#include <QtTest>

namespace {

const QString kIndent = QStringLiteral("\u3000\u3000");

class Scene : public ScreenSceneOn<ReportFixture>
{
public:
    Scene(int width = 400, int height = 860, bool dark = false) : ScreenSceneOn(width, height, dark) {}

    bool load(const QString &file = QStringLiteral("pages/reports/weekly/WeeklyPage.qml"))
    {
        return loadUntil(file, QStringLiteral("weekly-generate-btn"),
                         {{QStringLiteral("services"), QVariant::fromValue(reportServices.get())}});
    }

protected:
    void bringIntoView(QQuickItem *target) override { scrollIntoView(target, true, 1.0 / 3); }
};

// The reply to a whole-document polish of the default draft without material: every heading
// and paragraph sent back reworded, markers kept.
QString wholeReply(int keep)
{
    QStringList lines;
    const char *kinds[] = {"h1", "body"};
    for (int i = 0; i < keep; ++i) {
        lines << QStringLiteral("<<<BLOCK %1>>>").arg(QString::fromLatin1(kinds[i % 2]));
        lines << QStringLiteral("润色第%1块").arg(i + 1);
    }
    return lines.join('\n');
}

// How many items of that name the tree below `root` holds, shown or hidden.
int weeklyItemsNamed(QQuickItem *root, const QString &name)
{
    int count = root->objectName() == name ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        count += weeklyItemsNamed(child, name);
    return count;
}

}  // namespace

class WeeklyPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(QDir().mkpath(screensDir())); }

    // The date picker is made on the first tap of a date button, and each button's pick sets
    // its own end of the range.
    void eachDateButtonPicksItsEndOfTheRangeInAPickerMadeOnFirstUse()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load());
        QVERIFY(!scene.window.contentItem()->findChild<QQuickItem *>(QStringLiteral("calendar-card-picker")));
        QVERIFY(scene.click(QStringLiteral("weekly-end-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("ccp-panel")));
        QVERIFY(scene.click(QStringLiteral("ccp-day-10")));
        QVERIFY(scene.click(QStringLiteral("ccp-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("ccp-panel")));
        QCOMPARE(scene.container->reports().weeklyRangeProvider()->range().second.date(), QDate(2026, 3, 10));
        QCOMPARE(scene.container->reports().weeklyRangeProvider()->range().first.date(), QDate(2026, 3, 2));

        QVERIFY(scene.click(QStringLiteral("weekly-start-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("ccp-panel")));
        QVERIFY(scene.click(QStringLiteral("ccp-day-3")));
        QVERIFY(scene.click(QStringLiteral("ccp-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("ccp-panel")));
        QCOMPARE(scene.container->reports().weeklyRangeProvider()->range().first.date(), QDate(2026, 3, 3));
        QCOMPARE(scene.container->reports().weeklyRangeProvider()->range().second.date(), QDate(2026, 3, 10));
    }

    void generatingWithoutMaterialGivesTheSkeletonDraft()
    {
        Scene scene;
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-material-count")), QStringLiteral("圈内素材 0 条"));
        QVERIFY(!scene.item(QStringLiteral("weekly-preview")));
        QCOMPARE(scene.text(QStringLiteral("topbar-title")), QStringLiteral("周报生成"));
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-block-editor-0")), QStringLiteral("工作梳理汇总"));
        QCOMPARE(scene.text(QStringLiteral("weekly-block-editor-1")),
                 QStringLiteral("（2026年03月02日 — 2026年03月06日）"));
        QCOMPARE(scene.text(QStringLiteral("weekly-block-editor-3")), kIndent + QStringLiteral("（本期无相关记录）"));
        QVERIFY(!scene.item(QStringLiteral("weekly-block-delete-0")));
        QVERIFY(!scene.item(QStringLiteral("weekly-block-delete-1")));
        QVERIFY(scene.item(QStringLiteral("weekly-block-delete-2")));
    }

    // The title's lines are 1.5 times the font's height and every other block's 1.75 times
    // (28 points at 16), also for a paragraph typed into a block afterwards.
    void theDraftsBlocksTakeTheirLineHeights()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-block-editor-0")), QStringLiteral("工作梳理汇总"));
        auto lineHeightsOf = [&](const QString &name) {
            QQuickItem *editor = scene.item(name);
            QList<qreal> heights;
            auto *document = editor ? editor->property("textDocument").value<QQuickTextDocument *>() : nullptr;
            if (!document)
                return heights;
            for (QTextBlock block = document->textDocument()->begin(); block.isValid(); block = block.next())
                heights << block.blockFormat().lineHeight();
            return heights;
        };
        QCOMPARE(lineHeightsOf(QStringLiteral("weekly-block-editor-0")), QList<qreal>{150});
        for (int row : {1, 2, 3})
            QCOMPARE(lineHeightsOf(QStringLiteral("weekly-block-editor-%1").arg(row)), QList<qreal>{175});

        // The drawn line: a one-line body block is as high as 1.75 of its font's lines.
        QQuickItem *body = scene.item(QStringLiteral("weekly-block-editor-3"));
        const QFontMetricsF metrics(body->property("font").value<QFont>());
        QVERIFY2(body->property("contentHeight").toReal() >= 1.7 * metrics.height(),
                 qPrintable(QString::number(body->property("contentHeight").toReal())));

        body->forceActiveFocus();
        QTest::keyClick(&scene.window, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&scene.window, Qt::Key_Return);
        for (const char key : {'a', 'b', 'c'})
            QTest::keyClick(&scene.window, key);
        QTRY_COMPARE(lineHeightsOf(QStringLiteral("weekly-block-editor-3")), (QList<qreal>{175, 175}));
    }

    void generatingWithMaterialCountsAndFillsTheDraft()
    {
        Scene scene;
        scene.addTask(QStringLiteral("汛期检查"), QStringLiteral("防汛"), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        scene.addRecord(WorkModule::meeting, QStringLiteral("周例会"), QDateTime(QDate(2026, 3, 5), QTime(15, 0)));
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-material-count")), QStringLiteral("圈内素材 2 条"));
        QVERIFY(scene.item(QStringLiteral("weekly-preview-row-防汛")));
        QVERIFY(scene.item(QStringLiteral("weekly-preview-row-会议")));
        QCOMPARE(scene.text(QStringLiteral("weekly-cat-badge")), QStringLiteral("6/6"));
        QVERIFY(scene.shot(QStringLiteral("weekly_input_400_light")));

        QVERIFY(scene.click(QStringLiteral("weekly-cat-chip-会议")));
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-material-count")), QStringLiteral("圈内素材 1 条"));
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-block-editor-3")));
        QVERIFY(scene.text(QStringLiteral("weekly-block-editor-3")).contains(QStringLiteral("防汛 共 1 项")));
    }

    // A week of one meeting record, a 公文 task and a couple of others, one of them with stages:
    // the draft lists every entry once and carries the stage's work summary.
    void theDraftListsEveryEntryOnceWithItsStageSummaries()
    {
        Scene scene(1280, 2400);
        scene.addTask(QStringLiteral("转发防汛通知"), QStringLiteral("公文"),
                      QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        scene.addTask(QStringLiteral("汛前检查"), QStringLiteral("防汛"), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        const qint64 staged = scene.addTask(QStringLiteral("整理台账"), QStringLiteral("任务"),
                                            QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        scene.addRecord(WorkModule::meeting, QStringLiteral("周例会"), QDateTime(QDate(2026, 3, 5), QTime(15, 0)));
        const std::optional<TaskStageRecord> record = waitFor(enableMultiStages(scene.db, QString::number(staged)));
        QVERIFY(record);
        waitFor(
            setStageSummary(scene.db, QString::number(staged), record->firstStageId(), QStringLiteral("台账已核对")));
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-material-count")), QStringLiteral("圈内素材 4 条"));
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-block-editor-0")));

        QStringList draft;
        for (int i = 0; scene.item(QStringLiteral("weekly-block-editor-%1").arg(i)); ++i)
            draft << scene.text(QStringLiteral("weekly-block-editor-%1").arg(i));
        QVERIFY2(draft.contains(QStringLiteral("五、下周工作计划")), qPrintable(draft.join('\n')));
        for (const QString &title : {QStringLiteral("转发防汛通知"), QStringLiteral("汛前检查"),
                                     QStringLiteral("整理台账"), QStringLiteral("周例会")}) {
            const auto listed =
                std::count_if(draft.cbegin(), draft.cend(), [&](const QString &text) { return text.contains(title); });
            QVERIFY2(listed == 1, qPrintable(title + QStringLiteral(" ×%1\n").arg(listed) + draft.join('\n')));
        }
        const qsizetype meetings = draft.indexOf(QStringLiteral("三、会议与协调"));
        QVERIFY(meetings > 0);
        QVERIFY(draft.at(meetings + 1).contains(QStringLiteral("周例会")));
        QVERIFY2(draft.join('\n').contains(QStringLiteral("整理台账（推进中）〔来源：其他〕〔阶段1小结：台账已核对〕")),
                 qPrintable(draft.join('\n')));
    }

    void polishWithoutAServiceOffersTheSettingsWhoseTestCallsTheService()
    {
        Scene scene(1280, 860);
        ChatStandIn service;
        QVERIFY(service.start());
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QVERIFY(scene.click(QStringLiteral("weekly-polish-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-guide")));
        QVERIFY(scene.click(QStringLiteral("polish-guide-configure")));
        QTRY_VERIFY(scene.item(QStringLiteral("llm-config-dialog")));
        QVERIFY(!scene.item(QStringLiteral("polish-guide")));

        scene.type(QStringLiteral("llm-config-url-field"), service.origin());
        scene.type(QStringLiteral("llm-config-model-field"), QStringLiteral("test-model"));
        QVERIFY(scene.click(QStringLiteral("llm-config-test-btn")));
        QTRY_COMPARE(scene.text(QStringLiteral("llm-config-result")), QStringLiteral("✓ 连接成功，模型正常回复"));
        QCOMPARE(service.requests().size(), 1);
        QVERIFY(scene.shot(QStringLiteral("weekly_llm_settings_1280_light")));
        QVERIFY(scene.click(QStringLiteral("llm-config-save-btn")));
        QTRY_VERIFY(!scene.item(QStringLiteral("llm-config-dialog")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("模型配置已保存（仅存本机）")));
        QVERIFY(scene.container->chatCompletion().llmConfigProvider()->state().isReady());
    }

    void wholeDocumentPolishRefusesAChangedStructureAndAdoptsAGoodReply()
    {
        Scene scene(1280, 860);
        ChatStandIn service;
        QVERIFY(service.start());
        scene.configureLlm(service.origin());
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-block-editor-0")));

        service.replyOnce(wholeReply(9));
        QVERIFY(scene.click(QStringLiteral("weekly-polish-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-scope-sheet")));
        QVERIFY(scene.item(QStringLiteral("polish-scope-block-0")));
        QVERIFY(!scene.item(QStringLiteral("polish-scope-selection")));
        QVERIFY(scene.shot(QStringLiteral("weekly_polish_scope_1280_light")));
        QVERIFY(scene.click(QStringLiteral("polish-scope-whole")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-error")));
        QCOMPARE(scene.text(QStringLiteral("polish-error-title")), QStringLiteral("润色失败"));
        QCOMPARE(scene.text(QStringLiteral("polish-error-message")),
                 QStringLiteral("模型改变了段落结构（9 段 \u2260 原 10 段）\n建议改用「润色此段」逐段处理。"));
        QCOMPARE(scene.text(QStringLiteral("weekly-block-editor-2")), QStringLiteral("一、本周工作概述"));

        service.replyOnce(wholeReply(10));
        QVERIFY(scene.click(QStringLiteral("polish-retry")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-compare-9")));
        QVERIFY(scene.shot(QStringLiteral("weekly_polish_compare_1280_light")));
        QVERIFY(scene.click(QStringLiteral("polish-adopt")));
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-block-editor-2")), QStringLiteral("润色第1块"));
        QCOMPARE(scene.text(QStringLiteral("weekly-block-editor-3")), kIndent + QStringLiteral("润色第2块"));
        QCOMPARE(scene.text(QStringLiteral("weekly-block-editor-0")), QStringLiteral("工作梳理汇总"));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("润色稿已落稿")));
        QVERIFY(!scene.item(QStringLiteral("polish-sheet")));
    }

    void typingAndPolishingASelectionReplaceExactlyTheSelectedText()
    {
        Scene scene(1280, 860);
        ChatStandIn service;
        QVERIFY(service.start());
        scene.configureLlm(service.origin());
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-block-editor-3")));

        QQuickItem *editor = scene.item(QStringLiteral("weekly-block-editor-3"));
        editor->forceActiveFocus();
        QMetaObject::invokeMethod(editor, "selectAll");
        QInputMethodEvent typing;
        typing.setCommitString(kIndent + QStringLiteral("本周开了三个会"));
        QCoreApplication::sendEvent(editor, &typing);
        QCOMPARE(editor->property("text").toString(), kIndent + QStringLiteral("本周开了三个会"));
        QMetaObject::invokeMethod(editor, "select", Q_ARG(int, 4), Q_ARG(int, 6));

        service.replyOnce(QStringLiteral("召开"));
        QVERIFY(scene.click(QStringLiteral("weekly-polish-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-scope-selection")));
        QVERIFY(scene.click(QStringLiteral("polish-scope-selection")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-adopt")));
        QCOMPARE(QString::fromStdString(service.requests().last().json()["messages"][1]["content"].get<std::string>()),
                 QStringLiteral("开了"));
        QVERIFY(scene.click(QStringLiteral("polish-adopt")));
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-block-editor-3")), kIndent + QStringLiteral("本周召开三个会"));
    }

    void leavingOrRestartingADirtyDraftAsksFirst()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-block-editor-3")));
        QSignalSpy pops(scene.container->shell().navigator(), &AppNavigator::popRequested);

        QQuickItem *editor = scene.item(QStringLiteral("weekly-block-editor-3"));
        editor->forceActiveFocus();
        QInputMethodEvent typing;
        typing.setCommitString(QStringLiteral("补"));
        QCoreApplication::sendEvent(editor, &typing);

        // "重选" on a dirty draft: "继续编辑" keeps it.
        QVERIFY(scene.click(QStringLiteral("weekly-back-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-stay")));
        QVERIFY(scene.click(QStringLiteral("unsaved-form-stay")));
        QTRY_VERIFY(!scene.item(QStringLiteral("unsaved-form-stay")));
        QVERIFY(scene.item(QStringLiteral("weekly-block-editor-3")));

        // The back action asks too, and leaves only on "放弃并退出".
        editor->forceActiveFocus();
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-discard")));
        QCOMPARE(pops.count(), 0);
        QVERIFY(scene.click(QStringLiteral("unsaved-form-discard")));
        QTRY_COMPARE(pops.count(), 1);
    }

    void aFailedBlockPolishEndsLoadingAndDiscardingKeepsTheDraft()
    {
        Scene scene(1280, 860);
        ChatStandIn service;
        QVERIFY(service.start());
        scene.configureLlm(service.origin());
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-block-editor-3")));

        service.failOnce(503, OrderedJson::object());
        QVERIFY(scene.click(QStringLiteral("weekly-polish-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-scope-block-3")));
        QVERIFY(scene.click(QStringLiteral("polish-scope-block-3")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-error")));
        QVERIFY(!scene.item(QStringLiteral("polish-loading")));
        QCOMPARE(scene.text(QStringLiteral("polish-error-title")), QStringLiteral("润色失败"));
        QVERIFY(!scene.text(QStringLiteral("polish-error-message")).isEmpty());
        QVERIFY(scene.click(QStringLiteral("polish-discard")));
        QTRY_VERIFY(!scene.item(QStringLiteral("polish-sheet")));
        QCOMPARE(scene.text(QStringLiteral("weekly-block-editor-3")), kIndent + QStringLiteral("（本期无相关记录）"));
    }

    void exportGoesThroughTheSaveDialog()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-export-btn")));
        QVERIFY(scene.click(QStringLiteral("weekly-export-btn")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已取消导出")));
        QCOMPARE(scene.saveDialog.askedName, QStringLiteral("周报_2026-03-02_03-06.docx"));

        const QString path = scene.home.filePath(QStringLiteral("out.docx"));
        scene.saveDialog.chosenPath = path;
        QVERIFY(scene.click(QStringLiteral("weekly-export-btn")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已导出：") + path));
        QVERIFY(QFile::exists(path));
    }

    void templateDialogRefusesBadJsonAndAsksBeforeDroppingEdits()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-template-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-template-dialog")));
        QQuickItem *editor = scene.item(QStringLiteral("weekly-template-editor"));
        QVERIFY(editor);
        QVERIFY(editor->property("text").toString().contains(QStringLiteral("默认周报模板")));
        QVERIFY(scene.shot(QStringLiteral("weekly_template_1280_light")));
        editor->setProperty("text", QStringLiteral("{}"));
        QVERIFY(scene.click(QStringLiteral("weekly-template-save")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("缺少 sections 数组")));
        QVERIFY(scene.item(QStringLiteral("weekly-template-dialog")));
        QCOMPARE(editor->property("text").toString(), QStringLiteral("{}"));
        QVERIFY(scene.click(QStringLiteral("weekly-template-close")));
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-discard")));
        QVERIFY(scene.click(QStringLiteral("unsaved-form-discard")));
        QTRY_VERIFY(!scene.item(QStringLiteral("weekly-template-dialog")));
    }

    // The JSON editor is monospaced in a font this system has, and follows the caret past its
    // lower edge.
    void theTemplateJsonEditorIsMonospacedAndScrollsToTheCaret()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("weekly-template-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-template-dialog")));
        QQuickItem *editor = scene.item(QStringLiteral("weekly-template-editor"));
        QVERIFY(editor);
        const QFont font = editor->property("font").value<QFont>();
        // The family is installed (no fallback), and its Latin letters all take one width.
        QCOMPARE(QFontInfo(font).family(), font.family());
        QFontMetricsF metrics(font);
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")));

        QQuickItem *box = editor->parentItem()->parentItem();  // the Flickable around the editor
        QVERIFY(box->inherits("QQuickFlickable"));
        QVERIFY(editor->property("contentHeight").toReal() > box->height());
        editor->forceActiveFocus();
        QTest::keyClick(&scene.window, Qt::Key_End, Qt::ControlModifier);
        auto caretShown = [&] {
            const QRectF caret = editor->mapRectToItem(box, editor->property("cursorRectangle").toRectF());
            return QRectF(0, 0, box->width(), box->height()).contains(caret);
        };
        QTRY_VERIFY(caretShown());
        QVERIFY(box->property("contentY").toReal() > 0);
        QTest::keyClick(&scene.window, Qt::Key_Home, Qt::ControlModifier);
        QTRY_VERIFY(caretShown());
        QCOMPARE(box->property("contentY").toReal(), 0.0);
    }

    // The template dialog, the polish flow and the unsaved-draft question are not made with
    // the page (hidden, they would still be laid out and drawn when it first shows); each is
    // made when first asked for and that one serves every later asking.
    void theViewsDialogsAreMadeOnFirstUseAndServeEveryLaterUse()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load());
        QQuickItem *root = scene.window.contentItem();
        QSignalSpy pops(scene.container->shell().navigator(), &AppNavigator::popRequested);
        QCOMPARE(weeklyItemsNamed(root, QStringLiteral("weekly-template-dialog")), 0);
        QCOMPARE(weeklyItemsNamed(root, QStringLiteral("polish-guide")), 0);

        for (int round = 0; round < 2; ++round) {
            QVERIFY(scene.click(QStringLiteral("weekly-template-btn")));
            QTRY_VERIFY(scene.item(QStringLiteral("weekly-template-dialog")));
            QVERIFY(scene.text(QStringLiteral("weekly-template-editor")).contains(QStringLiteral("默认周报模板")));
            QVERIFY(scene.click(QStringLiteral("weekly-template-close")));
            QTRY_VERIFY(!scene.item(QStringLiteral("weekly-template-dialog")));
        }
        QCOMPARE(weeklyItemsNamed(root, QStringLiteral("weekly-template-dialog")), 1);

        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-block-editor-3")));
        for (int round = 0; round < 2; ++round) {
            QVERIFY(scene.click(QStringLiteral("weekly-polish-btn")));
            QTRY_VERIFY(scene.item(QStringLiteral("polish-guide")));
            QVERIFY(scene.click(QStringLiteral("polish-guide-later")));
            QTRY_VERIFY(!scene.item(QStringLiteral("polish-guide")));
        }
        QCOMPARE(weeklyItemsNamed(root, QStringLiteral("polish-guide")), 1);

        // The page's own guard and the template dialog's are there already.
        const int guardsBefore = weeklyItemsNamed(root, QStringLiteral("unsaved-form-guard"));
        QQuickItem *editor = scene.item(QStringLiteral("weekly-block-editor-3"));
        editor->forceActiveFocus();
        QInputMethodEvent typing;
        typing.setCommitString(QStringLiteral("补"));
        QCoreApplication::sendEvent(editor, &typing);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(scene.click(QStringLiteral("weekly-back-btn")));
            QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-stay")));
            QVERIFY(scene.click(QStringLiteral("unsaved-form-stay")));
            QTRY_VERIFY(!scene.item(QStringLiteral("unsaved-form-stay")));
            QVERIFY(scene.item(QStringLiteral("weekly-block-editor-3")));
        }
        QCOMPARE(weeklyItemsNamed(root, QStringLiteral("unsaved-form-guard")), guardsBefore + 1);

        // Discarding goes back to the input stage once, and the page stays.
        QVERIFY(scene.click(QStringLiteral("weekly-back-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-discard")));
        QVERIFY(scene.click(QStringLiteral("unsaved-form-discard")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-generate-btn")));
        QVERIFY(!scene.item(QStringLiteral("weekly-block-editor-3")));
        QCOMPARE(pops.count(), 0);
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (bool dark : {false, true}) {
            for (int width : {400, 1280})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(width)))
                    << dark << width;
        }
    }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        Theme::applyApplicationFont();
        Scene scene(width, 860, dark);
        scene.addTask(QStringLiteral("汛期隐患排查"), QStringLiteral("防汛"),
                      QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        scene.addTask(QStringLiteral("编制季度预算"), QStringLiteral("财务"),
                      QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        scene.addTask(QStringLiteral("防汛物资盘点"), QStringLiteral("防汛"),
                      QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        scene.addRecord(WorkModule::meeting, QStringLiteral("周例会"), QDateTime(QDate(2026, 3, 5), QTime(15, 0)));
        scene.addRecord(WorkModule::document, QStringLiteral("关于汛期值班的通知"),
                        QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("weekly-material-count")), QStringLiteral("圈内素材 5 条"));
        const QString suffix = QStringLiteral("_%1_%2").arg(width).arg(dark ? "dark" : "light");
        QVERIFY(scene.shot(QStringLiteral("weekly_input") + suffix));
        QVERIFY(scene.click(QStringLiteral("weekly-generate-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("weekly-block-editor-3")));
        QVERIFY(scene.shot(QStringLiteral("weekly_editor") + suffix));
        QVERIFY(scene.click(QStringLiteral("weekly-polish-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("polish-guide")));
        QVERIFY(scene.shot(QStringLiteral("weekly_polish_guide") + suffix));
    }
};

LEDRA_QTEST_MAIN(WeeklyPageTest)
#include "weekly_page_test.moc"
