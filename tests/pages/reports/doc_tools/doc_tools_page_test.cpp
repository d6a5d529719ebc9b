// Drives the real document tool screens over a container on a temporary database: the
// knowledge page's tabs, chips and search, the task edit sheet's entry into the extraction
// flow with a fake file picker, the template panel's edit and generation sheets with the fake
// save dialog, and the notify template sheets. Also renders them for the gallery.
#include "pages/reports/report_fixture.h"
#include "support/screen_scene.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"

#include "app/find_item.h"
#include "core/db/attachments_table.h"
#include "core/platform/device_error.h"
#include "core/platform/ready_future.h"
#include "core/platform/timer_source.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QJSEngine>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(LEDRA_DOC_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picker whose chosen file cannot be read.
class UnreadablePicker final : public FileOpenPicker
{
public:
    QFuture<std::optional<PickedFile>> pickFile(PickKind) override
    {
        return failedFuture<std::optional<PickedFile>>(
            std::make_exception_ptr(DeviceError(QStringLiteral("无法读取所选文件：通知.pdf"))));
    }
};

class Scene : public ScreenSceneOn<ReportFixture>
{
public:
    Scene(int width = 400, int height = 860, bool dark = false) : ScreenSceneOn(width, height, dark)
    {
        reportServices->setFilePicker(&picker);
        ReportScreens::of(&engine)->useServices(reportServices.get());
    }

    ~Scene() override { closeWindow(); }

    bool load(const QString &file, const QString &readyKey) { return loadUntil(file, readyKey); }

    // Types into a FormTextField (or a TextInput) as an input method commits text.
    void type(const QString &field, const QString &value)
    {
        QVERIFY2(commitTextInto(window.contentItem(), field, value), qPrintable(field));
    }

    qint64 addFile(const QString &name, const QString &tags, std::optional<qint64> taskId = {},
                   std::optional<qint64> moduleItemId = {}, int minutesAgo = 0)
    {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QString());
        row.tags = tags;
        if (taskId)
            row.taskId = *taskId;
        if (moduleItemId)
            row.moduleItemId = *moduleItemId;
        row.createdAt = kReportNow.addSecs(-60 * minutesAgo);
        if (minutesAgo % 2 == 0)
            row.remoteUrl = QStringLiteral("https://files.example/") + name;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    // The ids of the seven files, in the order made.
    std::vector<qint64> seedKnowledge()
    {
        const qint64 task = addTask(QStringLiteral("汛期隐患排查"), QStringLiteral("防汛"), kReportNow);
        const qint64 meeting = addRecord(WorkModule::meeting, QStringLiteral("主任办公会"), kReportNow);
        const qint64 document = addRecord(WorkModule::document, QStringLiteral("关于汛期值班的通知"), kReportNow);
        return {
            addFile(QStringLiteral("市防指关于做好汛期工作的通知.pdf"), QStringLiteral(R"(["依据","上级"])"), {}, {},
                    1),
            addFile(QStringLiteral("隐患排查台账.xlsx"), QStringLiteral(R"(["台账"])"), task, {}, 2),
            addFile(QStringLiteral("会议纪要.docx"), QStringLiteral(R"(["会议"])"), {}, meeting, 3),
            addFile(QStringLiteral("值班表.docx"), QStringLiteral("[]"), {}, document, 4),
            addFile(QStringLiteral("现场照片.jpg"), QStringLiteral("[]"), task, {}, 5),
            addFile(QStringLiteral("补充材料.docx"), QStringLiteral(R"(["依据补充"])"), {}, {}, 6),
            addFile(QStringLiteral("省厅防汛工作要点.md"), QStringLiteral(R"(["依据"])"), {}, {}, 7),
        };
    }

    FakeFileOpenPicker picker;

protected:
    void bringIntoView(QQuickItem *target) override { scrollIntoView(target, true, 1.0 / 3); }
};

// Whether the caret of the text editor inside `field` lies within the field's visible box.
bool docCaretIsShown(QQuickItem *field)
{
    QQuickItem *editor = field ? findShownItem(field, QStringLiteral("formTextEditor")) : nullptr;
    if (!editor)
        return false;
    const QRectF caret = editor->mapRectToItem(field, editor->property("cursorRectangle").toRectF());
    return field->boundingRect().contains(caret);
}

// Puts the caret of the field's editor at the end of its text, as Ctrl+End does.
void docCaretToEnd(QQuickWindow &window, QQuickItem *field)
{
    QQuickItem *editor = findShownItem(field, QStringLiteral("formTextEditor"));
    editor->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
}

// Types the text into the focused field of the window one key at a time, as a clerk does; a
// line break is the Return key.
void docTypeKeys(QQuickWindow &window, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(&window, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, &window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The top of the item in the window.
qreal docSceneTop(QQuickItem *item)
{
    return item ? item->mapToScene(QPointF(0, 0)).y() : -1;
}

}  // namespace

class DocToolsPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(QDir().mkpath(screensDir()));
    }

    void knowledgePageListsGatheredFilesAndFilters()
    {
        Scene scene(400, 860);
        const std::vector<qint64> files = scene.seedKnowledge();
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-0")));
        QTRY_COMPARE(scene.text(QStringLiteral("knowledge-count")), QStringLiteral("按时间倒序 · 6 份"));
        QVERIFY(!scene.item(QStringLiteral("knowledge-row-%1").arg(files[5])));
        // A file opens its preview.
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("knowledge-row-%1").arg(files[0])));
        QTRY_COMPARE(pushes.count(), 1);
        QVERIFY(pushes.at(0).at(0).toUrl().toString().endsWith(QStringLiteral("/AttachmentPreviewPage.qml")));
        QCOMPARE(pushes.at(0).at(1).toMap().value(QStringLiteral("attachmentId")).toLongLong(), files[0]);
        QVERIFY(scene.click(QStringLiteral("knowledge-chip-1")));
        QTRY_COMPARE(scene.text(QStringLiteral("knowledge-count")), QStringLiteral("按时间倒序 · 2 份"));
        QVERIFY(scene.click(QStringLiteral("knowledge-chip-0")));
        QTRY_COMPARE(scene.text(QStringLiteral("knowledge-count")), QStringLiteral("按时间倒序 · 6 份"));
        scene.type(QStringLiteral("knowledge-search"), QStringLiteral("没有这个文件"));
        QTRY_VERIFY(scene.item(QStringLiteral("knowledge-empty")));
        QCOMPARE(scene.text(QStringLiteral("knowledge-count")), QStringLiteral("按时间倒序 · 0 份"));

        QVERIFY(scene.click(QStringLiteral("kview-tab-1")));
        QTRY_COMPARE(scene.text(QStringLiteral("doc-template-count")), QStringLiteral("共 4 个模板"));
        QVERIFY(!scene.item(QStringLiteral("knowledge-search")));
    }

    void everyModulesFilesShowThatModulesTitle()
    {
        Scene scene(1280, 860);
        const std::vector<std::pair<WorkModule, QString>> modules{
            {WorkModule::meeting, QStringLiteral("来自会议 · 周例会")},
            {WorkModule::schedule, QStringLiteral("来自日程 · 周例会")},
            {WorkModule::document, QStringLiteral("来自文件收发 · 周例会")},
            {WorkModule::trip, QStringLiteral("来自外出 · 周例会")},
            {WorkModule::seal, QStringLiteral("来自用章 · 周例会")},
            {WorkModule::supply, QStringLiteral("来自物资 · 周例会")},
            {WorkModule::duty, QStringLiteral("来自值班 · 周例会")},
        };
        std::vector<std::pair<qint64, QString>> files;
        int minutesAgo = 0;
        for (const auto &[module, label] : modules) {
            const qint64 record = scene.addRecord(module, QStringLiteral("周例会"), kReportNow);
            files.emplace_back(scene.addFile(nameOf(module) + QStringLiteral(".docx"), QStringLiteral("[]"), {}, record,
                                             minutesAgo += 2),
                               label);
        }
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-0")));
        for (const auto &[id, label] : files)
            QTRY_COMPARE(scene.text(QStringLiteral("knowledge-source-%1").arg(id)), label);
    }

    void theEditSheetsRowOpensTheExtractionFlow()
    {
        Scene scene(400, 860);
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-0")));
        // The quick-entry form, opened the way the screens open it.
        QQmlComponent opener(&scene.engine);
        opener.setData("import QtQuick\nimport Ledra\nQtObject { function open(page) { "
                       "return TaskSheets.showTaskEdit(page, { minimal: true }) !== null; } }",
                       QUrl());
        std::unique_ptr<QObject> open(opener.create());
        QVERIFY2(open, qPrintable(opener.errorString()));
        QVariant opened;
        QVERIFY(QMetaObject::invokeMethod(open.get(), "open", Q_RETURN_ARG(QVariant, opened),
                                          Q_ARG(QVariant, QVariant::fromValue(scene.page()))));
        QVERIFY(opened.toBool());
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-more-toggle")));
        QVERIFY(scene.click(QStringLiteral("task-edit-more-toggle")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-doc-extract")));
        QVERIFY(scene.waitStill());  // the more panel's opening animation

        // A cancelled pick does nothing.
        QVERIFY(scene.click(QStringLiteral("task-edit-doc-extract")));
        QTRY_COMPARE(scene.picker.asked.size(), 1);
        QCOMPARE(scene.picker.asked[0], PickKind::documents);
        // No sheet comes: a time in which it would be made.
        QTest::qWait(50);
        QVERIFY(!scene.item(QStringLiteral("doc-extract-sheet")));

        scene.picker.next = PickedFile{QStringLiteral("notice.docx"), fixture(QStringLiteral("circular.docx"))};
        QVERIFY(scene.click(QStringLiteral("task-edit-doc-extract")));
        QTRY_COMPARE(scene.text(QStringLiteral("doc-extract-header")), QStringLiteral("推荐任务（2 条）"));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-extract-row-1")));
        QCOMPARE(scene.text(QStringLiteral("doc-extract-deadline-text-0")), QStringLiteral("2026-03-20"));
        QVERIFY(scene.click(QStringLiteral("doc-extract-check-1")));
        QTRY_COMPARE(scene.text(QStringLiteral("doc-extract-selected")), QStringLiteral("已选 1"));
        QCOMPARE(scene.text(QStringLiteral("doc-extract-toggle")), QStringLiteral("全选"));
        QVERIFY(scene.click(QStringLiteral("doc-extract-toggle")));
        QTRY_COMPARE(scene.text(QStringLiteral("doc-extract-selected")), QStringLiteral("已选 2"));
        QVERIFY(scene.shot(QStringLiteral("doc_extract_400_light")));
        QVERIFY(scene.click(QStringLiteral("doc-extract-generate")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已生成 2 个任务")));
        QTRY_VERIFY(!scene.item(QStringLiteral("doc-extract-sheet")));
        QTRY_COMPARE(scene.container->tasks().tasksProvider().valueOrEmpty().size(), size_t(2));
    }

    void aFileThatCannotBeReadIsToastedAndOpensNoSheet()
    {
        Scene scene(400, 860);
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-0")));
        UnreadablePicker unreadable;
        scene.reportServices->setFilePicker(&unreadable);
        ReportScreens::of(&scene.engine)->startDocTaskExtract(scene.page());
        QTRY_VERIFY(scene.hasToast(QStringLiteral("文件读取失败：无法读取所选文件：通知.pdf")));
        QVERIFY(!scene.item(QStringLiteral("doc-extract-sheet")));
    }

    void templatesAreEditedGeneratedAndExported()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-1")));
        QVERIFY(scene.click(QStringLiteral("kview-tab-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-card-3")));

        // A new template: refused without a name, then created and appended.
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-new"))->isEnabled());
        QVERIFY(scene.click(QStringLiteral("doc-template-new")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-edit-sheet")));
        QVERIFY(scene.click(QStringLiteral("doc-template-save")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("模板名称不能为空")));
        scene.type(QStringLiteral("doc-template-name"), QStringLiteral("值班通知"));
        QVERIFY(scene.click(QStringLiteral("doc-template-cat-0")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-red-note")));
        scene.type(QStringLiteral("doc-template-body"),
                   QStringLiteral("{{标题}}\n{{编号}}\n{{内容}}\n{{单位}}\n{{日期}}"));
        QVERIFY(scene.shot(QStringLiteral("doc_template_edit_1280_light")));
        QVERIFY(scene.click(QStringLiteral("doc-template-save")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("模板「值班通知」已保存")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-card-4")));
        QCOMPARE(scene.pushedKeys, QStringList{QStringLiteral("doc_templates")});

        // Closing a changed edit sheet asks first.
        QVERIFY(scene.click(QStringLiteral("doc-template-edit-4")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-edit-sheet")));
        QVERIFY(scene.click(QStringLiteral("doc-template-cat-1")));
        QVERIFY(scene.click(QStringLiteral("doc-template-edit-close")));
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-discard")));
        QVERIFY(scene.click(QStringLiteral("unsaved-form-discard")));
        QTRY_VERIFY(!scene.item(QStringLiteral("doc-template-edit-sheet")));

        // Generation and export.
        QVERIFY(scene.click(QStringLiteral("doc-template-generate-4")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-generate-sheet")));
        QCOMPARE(scene.text(QStringLiteral("doc-generate-note")),
                 QStringLiteral("红头版式：文头 / 发文字号 / 红线自动排版，导出 Word 即用"));
        scene.type(QStringLiteral("doc-generate-field-0"), QStringLiteral("关于做好节日值班工作的通知"));
        QTRY_VERIFY(scene.text(QStringLiteral("doc-generate-preview"))
                        .startsWith(QStringLiteral("关于做好节日值班工作的通知\n")));
        QVERIFY(scene.shot(QStringLiteral("doc_generate_1280_light")));
        const QString path = scene.home.filePath(QStringLiteral("值班.docx"));
        scene.saveDialog.chosenPath = path;
        QVERIFY(scene.click(QStringLiteral("doc-generate-export")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已导出：") + path));
        QTRY_VERIFY(!scene.item(QStringLiteral("doc-generate-sheet")));
        QCOMPARE(scene.saveDialog.askedName, QStringLiteral("值班通知_2026-03-04.docx"));
        QVERIFY(QFile::exists(path));

        // Deleting asks first.
        QVERIFY(scene.click(QStringLiteral("doc-template-delete-4")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-remove-ok")));
        QCOMPARE(scene.text(QStringLiteral("confirmText")), QStringLiteral("删除后不可恢复，确定删除「值班通知」？"));
        QVERIFY(scene.click(QStringLiteral("doc-template-remove-ok")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已删除「值班通知」")));
        QTRY_VERIFY(!scene.item(QStringLiteral("doc-template-card-4")));
    }

    // The meeting notice's skeleton has fifteen lines, more than the body field shows: the field
    // scrolls to the caret instead of hiding it under its lower edge.
    void longTextInTheTemplateSheetsScrollsToTheCaret()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-1")));
        QVERIFY(scene.click(QStringLiteral("kview-tab-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-card-1")));
        QVERIFY(scene.click(QStringLiteral("doc-template-edit-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-edit-sheet")));
        QQuickItem *body = scene.item(QStringLiteral("doc-template-body"));
        QVERIFY(body);
        QQuickItem *bodyEditor = findShownItem(body, QStringLiteral("formTextEditor"));
        QCOMPARE(bodyEditor->property("lineCount").toInt(), 15);
        QVERIFY(body->height() < bodyEditor->property("contentHeight").toReal());
        docCaretToEnd(scene.window, body);
        QTRY_VERIFY(docCaretIsShown(body));
        QTest::keyClick(&scene.window, Qt::Key_Home, Qt::ControlModifier);
        QTRY_VERIFY(docCaretIsShown(body));
        QCOMPARE(findShownItem(body, QStringLiteral("formTextScroller"))->property("contentY").toReal(), 0.0);
        QVERIFY(scene.click(QStringLiteral("doc-template-edit-close")));
        QTRY_VERIFY(!scene.item(QStringLiteral("doc-template-edit-sheet")));

        // The generation sheet's multi-line field stops at six lines and follows the caret too.
        QVERIFY(scene.click(QStringLiteral("doc-template-generate-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-generate-sheet")));
        QQuickItem *agenda = nullptr;
        for (int i = 0; i < 12 && !agenda; ++i) {
            QQuickItem *field = scene.item(QStringLiteral("doc-generate-field-%1").arg(i));
            if (field && field->property("multiline").toBool())
                agenda = field;
        }
        QVERIFY(agenda);
        QStringList lines;
        for (int i = 1; i <= 12; ++i)
            lines << QStringLiteral("第%1项议程").arg(i);
        findShownItem(agenda, QStringLiteral("formTextEditor"))->forceActiveFocus();
        QInputMethodEvent event;
        event.setCommitString(lines.join(QLatin1Char('\n')));
        QCoreApplication::sendEvent(findShownItem(agenda, QStringLiteral("formTextEditor")), &event);
        QTRY_VERIFY(docCaretIsShown(agenda));
        QVERIFY(findShownItem(agenda, QStringLiteral("formTextScroller"))->property("contentY").toReal() > 0);
        QVERIFY(agenda->height() < 7 * 13 * 1.45 + 18);
    }

    // The generation sheet keeps still while the clerk types: the field under the pointer
    // stays there, whatever the preview below does with the text.
    void theGenerationSheetKeepsItsFieldsInPlaceWhileTyping()
    {
        Scene scene(1280, 860);
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-1")));
        QVERIFY(scene.click(QStringLiteral("kview-tab-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-card-0")));
        QVERIFY(scene.click(QStringLiteral("doc-template-generate-0")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-generate-field-3")));
        QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
        struct Case
        {
            int field;  // typed into
            QString keys;
            bool sheetKeepsItsHeight;  // a multi-line field grows by its own new lines
        };
        const Case cases[] = {
            {0, QStringLiteral("关于做好节日值班工作的通知"), true},
            {1, QStringLiteral("区政办发〔2026〕12号"), true},
            {2, QStringLiteral("一、提高认识\n二、压实责任\n三、做好保障"), false},
        };
        QQuickItem *card = scene.item(QStringLiteral("report-modal-card"));
        QVERIFY(card);
        for (const Case &c : cases) {
            QQuickItem *field = scene.item(QStringLiteral("doc-generate-field-%1").arg(c.field));
            QQuickItem *next = scene.item(QStringLiteral("doc-generate-field-%1").arg(c.field + 1));
            QVERIFY(field && next);
            const qreal nextTop = docSceneTop(next);
            const qreal cardHeight = card->height();
            const QString before = scene.text(QStringLiteral("doc-generate-preview"));
            findShownItem(field, QStringLiteral("formTextEditor"))->forceActiveFocus();
            docTypeKeys(scene.window, c.keys);
            QTRY_VERIFY(scene.text(QStringLiteral("doc-generate-preview")) != before);
            QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
            QCOMPARE(field->property("text").toString(), c.keys);
            QCOMPARE(docSceneTop(next), nextTop);
            if (c.sheetKeepsItsHeight)
                QCOMPARE(card->height(), cardHeight);
        }
    }

    // In a window too short for the whole sheet its inputs scroll, while "导出 Word" stays at
    // the sheet's foot in view, and the line being typed stays in view as a five-line 内容
    // grows.
    void theExportButtonAndTheTypedLineStayInViewAsTheContentGrows()
    {
        for (const QSize size : {QSize(1366, 768), QSize(420, 860), QSize(1280, 560)}) {
            Scene scene(size.width(), size.height());
            QVERIFY(
                scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-1")));
            QVERIFY(scene.click(QStringLiteral("kview-tab-1")));
            QTRY_VERIFY(scene.item(QStringLiteral("doc-template-card-0")));
            QVERIFY(scene.click(QStringLiteral("doc-template-generate-0")));
            QTRY_VERIFY(scene.item(QStringLiteral("doc-generate-field-2")));
            QQuickItem *content = scene.item(QStringLiteral("doc-generate-field-2"));
            QVERIFY(content->property("multiline").toBool());
            QQuickItem *body = scene.item(QStringLiteral("report-modal-body"));
            QVERIFY(body);
            const auto inView = [&](QQuickItem *item, const QRectF &area) {
                const QRectF shown = item->mapRectToItem(body, area);
                return shown.top() >= body->property("contentY").toReal() - 0.5
                       && shown.bottom() <= body->property("contentY").toReal() + body->height() + 0.5;
            };
            findShownItem(content, QStringLiteral("formTextEditor"))->forceActiveFocus();
            docTypeKeys(scene.window,
                        QStringLiteral("一、提高认识\n二、压实责任\n三、做好保障\n四、严明纪律\n五、及时报告"));
            QTRY_COMPARE(content->property("text").toString().count(QLatin1Char('\n')), 4);
            QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
            QQuickItem *editor = findShownItem(content, QStringLiteral("formTextEditor"));
            QTRY_VERIFY2(inView(editor, editor->property("cursorRectangle").toRectF()),
                         qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            QTRY_VERIFY(docCaretIsShown(content));
            // The button, whole, inside the card and the window.
            QQuickItem *button = scene.item(QStringLiteral("doc-generate-export"));
            QQuickItem *card = scene.item(QStringLiteral("report-modal-card"));
            QVERIFY(button && card);
            const QRectF place = button->mapRectToItem(card, button->boundingRect());
            QVERIFY2(card->boundingRect().contains(place), qPrintable(QStringLiteral("%1").arg(size.height())));
            QVERIFY(QRectF(0, 0, size.width(), size.height()).contains(button->mapRectToScene(button->boundingRect())));
            if (size == QSize(1280, 560))
                QVERIFY(scene.shot(QStringLiteral("doc_generate_five_lines_1280x560")));
        }
    }

    void notifyTemplatesAreCreatedAndApplied()
    {
        Scene scene(400, 860);
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-0")));
        // The caller's callback notes what it was handed.
        QJSValue box = scene.engine.newObject();
        QJSValue callback = scene.engine
                                .evaluate(QStringLiteral("(function(box) { return function(t) { box.name = t.name; "
                                                         "box.units = t.units.length; }; })"))
                                .call({box});
        QVERIFY(callback.isCallable());
        QQuickItem *sheet = ReportScreens::of(&scene.engine)->showNotifyTemplates(scene.page(), callback);
        QVERIFY(sheet);
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-empty")));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-new"))->isEnabled());
        QVERIFY(scene.click(QStringLiteral("notify-template-new")));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-edit-sheet")));
        scene.type(QStringLiteral("notify-template-name"), QStringLiteral("防汛成员单位"));
        scene.type(QStringLiteral("notify-unit-name-0"), QStringLiteral("水利局"));
        scene.type(QStringLiteral("notify-unit-contact-0"), QStringLiteral("张工"));
        QVERIFY(scene.click(QStringLiteral("notify-unit-add")));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-unit-name-1")));
        scene.type(QStringLiteral("notify-unit-name-1"), QStringLiteral("应急管理局"));
        QVERIFY(scene.click(QStringLiteral("notify-unit-add")));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-unit-name-2")));
        scene.type(QStringLiteral("notify-unit-name-2"), QStringLiteral("气象局"));
        QVERIFY(scene.shot(QStringLiteral("notify_template_edit_400_light")));
        QVERIFY(scene.click(QStringLiteral("notify-template-save")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("模板「防汛成员单位」已保存")));
        QTRY_COMPARE(scene.text(QStringLiteral("notify-template-summary-0")), QStringLiteral("水利局、应急管理局 等"));
        QCOMPARE(scene.text(QStringLiteral("notify-template-count-0")), QStringLiteral("3 家单位"));
        QCOMPARE(scene.pushedKeys, QStringList{QStringLiteral("notify_party_templates")});
        QVERIFY(scene.shot(QStringLiteral("notify_templates_400_light")));
        // The toast stands over the list; let it go.
        scene.toastTimers.advance(10'000);
        QTRY_VERIFY(!scene.hasToast(QStringLiteral("模板「防汛成员单位」已保存")));

        QVERIFY(scene.click(QStringLiteral("notify-template-apply-0")));
        QTRY_VERIFY(!scene.item(QStringLiteral("notify-template-sheet")));
        QTRY_COMPARE(box.property(QStringLiteral("name")).toString(), QStringLiteral("防汛成员单位"));
        QCOMPARE(box.property(QStringLiteral("units")).toInt(), 3);
        QTRY_VERIFY(!scene.item(QStringLiteral("notify-template-sheet")));
    }

    // The delete dialog names one template; a synchronised list that arrives while it is open
    // and puts another template in that row changes nothing about which one goes.
    void deletingATemplateRemovesTheConfirmedOneWhenAListArrivesMeanwhile()
    {
        Scene scene(400, 860);
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-1")));
        const DocTemplate first{QStringLiteral("dt-a"), QStringLiteral("例会通知"), QStringLiteral("通知"),
                                QStringLiteral("{{标题}}")};
        const DocTemplate second{QStringLiteral("dt-b"), QStringLiteral("签到表"), QStringLiteral("会议"),
                                 QStringLiteral("{{签到表}}")};
        const DocTemplate arrived{QStringLiteral("dt-c"), QStringLiteral("值班安排"), QStringLiteral("台账"),
                                  QStringLiteral("{{内容}}")};
        waitFor(scene.db.taskDao().saveDocTemplates({first, second}));
        QVERIFY(scene.click(QStringLiteral("kview-tab-1")));
        QTRY_COMPARE(scene.text(QStringLiteral("doc-template-count")), QStringLiteral("共 2 个模板"));
        QVERIFY(scene.click(QStringLiteral("doc-template-delete-1")));
        QTRY_COMPARE(scene.text(QStringLiteral("confirmText")), QStringLiteral("删除后不可恢复，确定删除「签到表」？"));
        // Another device's list puts a new template first: row 1 now holds 例会通知.
        waitFor(scene.db.taskDao().saveDocTemplates({arrived, first, second}));
        QTRY_COMPARE(scene.text(QStringLiteral("doc-template-count")), QStringLiteral("共 3 个模板"));
        QVERIFY(scene.click(QStringLiteral("doc-template-remove-ok")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已删除「签到表」")));
        QTRY_COMPARE(scene.container->reports().docTemplatesProvider().valueOrEmpty(),
                     (QList<DocTemplate>{arrived, first}));
        // The toast stands over the lists; let it go.
        scene.toastTimers.advance(10'000);
        QTRY_VERIFY(!scene.hasToast(QStringLiteral("已删除「签到表」")));

        const NotifyTemplate flood{QStringLiteral("nt-a"), QStringLiteral("防汛"), {{QStringLiteral("水利局"), {}}}};
        const NotifyTemplate safety{
            QStringLiteral("nt-b"), QStringLiteral("安全生产"), {{QStringLiteral("应急局"), {}}}};
        const NotifyTemplate news{QStringLiteral("nt-c"), QStringLiteral("宣传"), {}};
        waitFor(scene.db.taskDao().saveNotifyTemplates({flood, safety}));
        QVERIFY(ReportScreens::of(&scene.engine)->showNotifyTemplates(scene.page(), QJSValue()));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-delete-1")));
        QVERIFY(scene.waitStill());
        QVERIFY(scene.click(QStringLiteral("notify-template-delete-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-remove-ok")));
        waitFor(scene.db.taskDao().saveNotifyTemplates({news, flood, safety}));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-row-2")));
        QVERIFY(scene.click(QStringLiteral("notify-template-remove-ok")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已删除「安全生产」")));
        QTRY_COMPARE(scene.container->reports().notifyTemplatesProvider().valueOrEmpty(),
                     (QList<NotifyTemplate>{news, flood}));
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
        scene.seedKnowledge();
        QVERIFY(scene.load(QStringLiteral("pages/reports/knowledge/KnowledgePage.qml"), QStringLiteral("kview-tab-0")));
        QTRY_COMPARE(scene.text(QStringLiteral("knowledge-count")), QStringLiteral("按时间倒序 · 6 份"));
        const QString suffix = QStringLiteral("_%1_%2").arg(width).arg(dark ? "dark" : "light");
        QVERIFY(scene.shot(QStringLiteral("knowledge") + suffix));
        QVERIFY(scene.click(QStringLiteral("kview-tab-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-card-3")));
        QVERIFY(scene.shot(QStringLiteral("doc_templates") + suffix));
        QVERIFY(scene.click(QStringLiteral("doc-template-generate-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-generate-sheet")));
        QVERIFY(scene.shot(QStringLiteral("doc_generate") + suffix));
        QVERIFY(scene.click(QStringLiteral("doc-generate-close")));
        QTRY_VERIFY(!scene.item(QStringLiteral("doc-generate-sheet")));
        QVERIFY(ReportScreens::of(&scene.engine)
                    ->showDocTaskExtract(scene.page(), QStringLiteral("关于做好一季度工作的通知.txt"),
                                         fixture(QStringLiteral("notice.txt"))));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-extract-row-1")));
        QVERIFY(scene.shot(QStringLiteral("doc_extract") + suffix));
        QVERIFY(scene.click(QStringLiteral("doc-extract-close")));
        QTRY_VERIFY(!scene.item(QStringLiteral("doc-extract-sheet")));
        waitFor(
            scene.db.taskDao().saveNotifyTemplates({{QStringLiteral("nt1"),
                                                     QStringLiteral("防汛成员单位"),
                                                     {{QStringLiteral("水利局"), QStringLiteral("张工")},
                                                      {QStringLiteral("应急管理局"), {}},
                                                      {QStringLiteral("气象局"), {}}}},
                                                    {QStringLiteral("nt2"),
                                                     QStringLiteral("周例会"),
                                                     {{QStringLiteral("办公室"), {}}, {QStringLiteral("财务科"), {}}}},
                                                    {QStringLiteral("nt3"), QStringLiteral("临时组合"), {}}}));
        QVERIFY(ReportScreens::of(&scene.engine)->showNotifyTemplates(scene.page()));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-row-2")));
        QVERIFY(scene.shot(QStringLiteral("notify_templates") + suffix));
    }
};

LEDRA_QTEST_MAIN(DocToolsPageTest)
#include "doc_tools_page_test.moc"
