// The section cards on the real task detail page: adding, ticking and deleting checklist rows
// by their keys, files pasted into a row's editor and into the add field, "添加备注" and the
// summary's guide line opening their editors on one click, the drop scrim while files hover
// the window, the drag tip over the title alone and never through a sheet, a task of 200
// checklist rows and 100 attachments that makes only the rows in view, and the gallery of the
// filled page at 400 and 1280 wide, light and dark.
#include "app/find_item.h"
#include "core/sync/sync_settings_rows.h"
#include "core/db/task_dao.h"
#include "core/rules/notify_templates.h"
#include "core/models/checklist_item.h"
#include "core/models/partner_unit.h"
#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "pages/shell/file_input/window_file_input.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "support/fitted_picture_checks.h"
#include "support/picture_fixtures.h"
#include "support/private_open_with_desktop.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"
#include "support/stub_programs.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

const QDateTime kCardsNow(QDate(2026, 3, 4), QTime(10, 0));

class CardsScene : public ScreenScene
{
public:
    CardsScene(int width = 400, int height = 860, bool dark = false) : ScreenScene(width, height, dark, kCardsNow)
    {
        makeContainer();
    }

    qint64 addTask(const QString &name, const std::function<void(TasksCompanion &)> &more = {})
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, kCardsNow, kCardsNow.addDays(3),
                                                     TaskStatus::progress, TaskPriority::mid);
        task.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        if (more)
            more(task);
        return waitFor(db.taskDao().insertTask(task));
    }

    // A picture attachment of the task: a soft gradient with a caption-like band.
    qint64 addPicture(qint64 taskId, const QString &name, const QColor &tone)
    {
        QImage image(240, 240, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 240, 240);
        gradient.setColorAt(0, tone.lighter(150));
        gradient.setColorAt(1, tone);
        painter.fillRect(image.rect(), gradient);
        painter.fillRect(QRect(0, 170, 240, 70), QColor(255, 255, 255, 70));
        painter.end();
        QDir().mkpath(home.filePath(QStringLiteral("pics")));
        const QString path = home.filePath(QStringLiteral("pics/") + name);
        image.save(path, "PNG");
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, path);
        row.taskId = taskId;
        row.isImage = true;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    // A phone's photo attached to the task, from its JPEG bytes.
    qint64 addPhoto(qint64 taskId, const QString &name, const QByteArray &jpeg)
    {
        QDir().mkpath(home.filePath(QStringLiteral("pics")));
        const QString path = home.filePath(QStringLiteral("pics/") + name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
            return 0;
        file.close();
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, path);
        row.taskId = taskId;
        row.isImage = true;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    // The preview page of the attachment, shown once its name is there.
    bool openPreview(qint64 attachmentId)
    {
        QQmlComponent component(
            &engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/attachments/AttachmentPreviewPage.qml")));
        return show(component, {{QStringLiteral("attachmentId"), attachmentId}}, false) && waitUntil([&] {
                   return !item(QStringLiteral("preview-title"))->property("text").toString().isEmpty();
               });
    }

    bool open(qint64 taskId)
    {
        QQmlComponent component(&engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/detail/TaskDetailPage.qml")));
        return show(component, {{QStringLiteral("taskId"), taskId}}, false)
               && waitShown(QStringLiteral("ck-input-field"));
    }

    int count(const QString &prefix) const { return countIn(window.contentItem(), prefix); }
    static int countIn(QQuickItem *root, const QString &prefix)
    {
        int n = root->objectName().startsWith(prefix) && root->isVisible() ? 1 : 0;
        for (QQuickItem *child : root->childItems())
            n += countIn(child, prefix);
        return n;
    }

    // The card body's height eases to its content's after a row comes or goes; a click while
    // it grows may land on a row still clipped away.
    bool bodySettled(const QString &bodyKey) const
    {
        QQuickItem *box = item(bodyKey);
        if (!box || box->childItems().isEmpty())
            return false;
        return qAbs(box->height() - box->childItems().first()->property("childrenRect").toRectF().height()) < 0.5;
    }

    void typeInto(const QString &name, const QString &value)
    {
        QQuickItem *field = item(name);
        QVERIFY2(field, qPrintable(name));
        field->forceActiveFocus();
        QInputMethodEvent event;
        event.setCommitString(value);
        QCoreApplication::sendEvent(field, &event);
    }

protected:
    // The section slots ease into their places as the cards measure themselves; while they
    // move, a later card can still lie over this one: a click goes once the target has come
    // to rest where it is.
    void bringIntoView(QQuickItem *target) override { (void)waitStill(target); }
};

QString unitsJson()
{
    const IsoTime notified(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    const IsoTime received(QDateTime(QDate(2026, 3, 3), QTime(14, 30)));
    return PartnerUnit::listToJson({PartnerUnit(QStringLiteral("市水务局"), QStringLiteral("李科长"), notified, 3, true,
                                                received, QStringLiteral("已确认派出抢险队 2 支")),
                                    PartnerUnit(QStringLiteral("气象台"), QString(), notified, 1, true, received),
                                    PartnerUnit(QStringLiteral("各街道办"), QStringLiteral("值班室"), notified, 12)});
}

}  // namespace

class TaskDetailCardsPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(QDir().mkpath(screensDir()));
    }

    void rowsAreAddedTickedAndDeletedByTheirKeys()
    {
        CardsScene scene;
        const qint64 id = scene.addTask(QStringLiteral("清单"));
        QVERIFY(scene.open(id));
        // The cards open their bodies as the page comes in: click once they have settled.
        QTRY_VERIFY(scene.bodySettled(QStringLiteral("checklist-collapse-body")));
        scene.typeInto(QStringLiteral("ck-input-field"), QStringLiteral("起草通知"));
        QVERIFY(scene.click(QStringLiteral("ck-add")));
        QTRY_COMPARE(ChecklistItem::listFromJson(waitFor(scene.db.taskDao().getById(id))->checklist()).size(), 1);
        const QString rowId = ChecklistItem::listFromJson(waitFor(scene.db.taskDao().getById(id))->checklist())[0].id();
        QTRY_VERIFY(scene.item(QStringLiteral("ck-row-item-") + rowId));
        QTRY_VERIFY(scene.bodySettled(QStringLiteral("checklist-collapse-body")));

        QVERIFY(scene.click(QStringLiteral("ck-toggle-") + rowId));
        QTRY_VERIFY_WITH_TIMEOUT(
            ChecklistItem::listFromJson(waitFor(scene.db.taskDao().getById(id))->checklist())[0].done(), 15000);

        QVERIFY(scene.click(QStringLiteral("ck-menu-") + rowId));
        QTRY_VERIFY(scene.item(QStringLiteral("ck-menu-delete-") + rowId));
        QVERIFY(!scene.item(QStringLiteral("ck-menu-detach-") + rowId));
        QVERIFY(scene.click(QStringLiteral("ck-menu-delete-") + rowId));
        QTRY_VERIFY(ChecklistItem::listFromJson(waitFor(scene.db.taskDao().getById(id))->checklist()).isEmpty());
        QTRY_VERIFY(!scene.item(QStringLiteral("ck-row-item-") + rowId));
    }

    // The remark's and the summary's editors stay hidden until asked for, and a hidden one
    // never takes the focus when the task's row arrives or changes (its cursor timer would
    // run on for nothing and the keys would go to it).
    void aHiddenRemarkOrSummaryEditorNeverTakesTheFocus()
    {
        CardsScene scene(400, 1400);
        const qint64 id = scene.addTask(QStringLiteral("焦点"));
        QVERIFY(scene.open(id));
        QTRY_VERIFY(scene.item(QStringLiteral("remark-empty-entry")));
        QTRY_VERIFY(scene.bodySettled(QStringLiteral("summary-collapse-body")));
        waitFor(scene.db.taskDao().saveName(id, QStringLiteral("焦点（改）")));
        waitFor(scene.db.taskDao().saveRemark(id, QStringLiteral("口径")));
        QTRY_VERIFY(scene.item(QStringLiteral("remark-text")));
        QQuickItem *focused = scene.window.activeFocusItem();
        QVERIFY2(!focused || focused->objectName() != QLatin1String("formTextEditor"),
                 "a hidden editor holds the focus");
    }

    // The entries shown while there is no remark or summary open their editors on one click.
    void anEmptyRemarkOrSummaryOpensOnOneClick()
    {
        CardsScene scene(400, 1400);
        const qint64 id = scene.addTask(QStringLiteral("备注"));
        QVERIFY(scene.open(id));
        QTRY_VERIFY(scene.bodySettled(QStringLiteral("evidence-collapse-body")));
        // The entry shows once the task's row has arrived: a click before that has nothing to open.
        QTRY_VERIFY(scene.item(QStringLiteral("remark-empty-entry")));
        QVERIFY(scene.click(QStringLiteral("remark-empty-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-remark-field")));
        QQuickItem *editor =
            findShownItem(scene.item(QStringLiteral("detail-remark-field")), QStringLiteral("formTextEditor"));
        QVERIFY(editor);
        editor->forceActiveFocus();
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("口径以市里通知为准"));
        QCoreApplication::sendEvent(editor, &typed);
        // The field grows with the text on the next frame, and the card's body after it.
        QVERIFY(scene.waitStill());
        QTRY_VERIFY(scene.bodySettled(QStringLiteral("evidence-collapse-body")));
        QVERIFY(scene.click(QStringLiteral("detail-remark-save")));
        QTRY_COMPARE(waitFor(scene.db.taskDao().getById(id))->remark(), QStringLiteral("口径以市里通知为准"));
        QTRY_VERIFY(scene.item(QStringLiteral("remark-text")));
        QVERIFY(!scene.item(QStringLiteral("remark-empty-entry")));

        QTRY_VERIFY(scene.bodySettled(QStringLiteral("summary-collapse-body")));
        QTRY_VERIFY(scene.item(QStringLiteral("summary-empty-guide")));
        QVERIFY(scene.click(QStringLiteral("summary-empty-guide")));
        QTRY_VERIFY(scene.item(QStringLiteral("detail-summary-field")));
    }

    // The partners card's template entry opens the notify-unit template sheet; the template
    // applied there adds its units to the task.
    void aTemplateFromTheSheetAddsItsUnits()
    {
        CardsScene scene;
        const qint64 id = scene.addTask(QStringLiteral("通知"));
        waitFor(writeSettingRow(
            scene.db, QString::fromLatin1(kNotifyTemplatesSettingKey),
            encodeNotifyTemplates({NotifyTemplate{QStringLiteral("nt1"),
                                                  QStringLiteral("常用"),
                                                  {{QStringLiteral("宣传股"), {}}, {QStringLiteral("组织股"), {}}}}})));
        QVERIFY(scene.open(id));
        QTRY_VERIFY(scene.item(QStringLiteral("partners-template-entry")));
        QVERIFY(scene.click(QStringLiteral("partners-template-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-apply-0")));
        QVERIFY(scene.click(QStringLiteral("notify-template-apply-0")));
        QTRY_VERIFY(scene.item(QStringLiteral("partners-unit-1")));
        QTRY_VERIFY(!scene.item(QStringLiteral("notify-template-sheet")));
    }

    // The "拖拽排序" tip is the title row's own: it shows for a pointer resting on the title,
    // never over a control laid on the row (模板), nor through a sheet over the card (the task
    // form, beside its 循环), nor right after a sheet or a file chooser goes while the pointer
    // rests where it was; it shows again once the pointer moves onto the title.
    void theDragTipShowsOverTheTitleAloneAndNeverThroughASheet()
    {
        CardsScene scene;
        const qint64 id = scene.addTask(QStringLiteral("通知"));
        QVERIFY(scene.open(id));
        QTRY_VERIFY(scene.item(QStringLiteral("partners-template-entry")));
        QVERIFY(scene.waitStill());
        QQuickItem *row =
            findShownItem(scene.item(QStringLiteral("detail-partners-card")), QStringLiteral("section-title-row"));
        QVERIFY(row);
        const QPoint handle = row->mapToScene(QPointF(30, row->height() / 2)).toPoint();
        const QPoint entry = CardsScene::centreOf(scene.item(QStringLiteral("partners-template-entry")));
        const auto tipShown = [&scene] { return scene.item(QStringLiteral("section-drag-tip")) != nullptr; };
        // A tip that does not show: the frames after which it would have.
        const auto staysHidden = [&] {
            QVERIFY(scene.waitFrames());
            QVERIFY(!tipShown());
        };

        QTest::mouseMove(&scene.window, handle);
        QTRY_VERIFY(tipShown());
        QTest::mouseMove(&scene.window, entry);
        QTRY_VERIFY(!tipShown());
        QTest::mouseMove(&scene.window, handle);
        QTRY_VERIFY(tipShown());

        // The task form over the card, the pointer moving over it where the title lies beneath.
        QQmlComponent opener(&scene.engine);
        opener.setData("import QtQuick\nimport Ledra\nQtObject { function open(from: Item) {"
                       " return TaskSheets.showTaskEdit(from, {}); } }",
                       QUrl(QStringLiteral("qrc:/qt/qml/Ledra/FormOpener.qml")));
        std::unique_ptr<QObject> opening(opener.create());
        QVERIFY2(opening, qPrintable(opener.errorString()));
        QMetaObject::invokeMethod(opening.get(), "open", Q_ARG(QQuickItem *, scene.page()));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-repeat-chip")));
        QTRY_VERIFY(!tipShown());
        QVERIFY(scene.waitStill());
        QTest::mouseMove(&scene.window, handle + QPoint(6, 0));
        staysHidden();
        QTest::mouseMove(&scene.window, handle);
        staysHidden();
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("task-edit-sheet")));
        staysHidden();
        QTest::mouseMove(&scene.window, handle + QPoint(1, 0));
        QTRY_VERIFY(tipShown());

        // 模板's sheet closes over the pointer resting on 模板.
        QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, entry);
        QTRY_VERIFY(scene.item(QStringLiteral("notify-template-sheet")));
        QTRY_VERIFY(!tipShown());
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("notify-template-sheet")));
        staysHidden();
        QTest::mouseMove(&scene.window, entry + QPoint(1, 0));
        staysHidden();

        // A file chooser closes over the pointer resting on the title.
        QTest::mouseMove(&scene.window, handle);
        QTRY_VERIFY(tipShown());
        QWindow chooser;
        chooser.setModality(Qt::ApplicationModal);
        chooser.resize(200, 120);
        chooser.show();
        QTRY_VERIFY(QGuiApplication::modalWindow() == &chooser);
        chooser.close();
        QTRY_VERIFY(!QGuiApplication::modalWindow());
        // What the chooser brought changes the window's layout under the resting pointer (a
        // file added to the card, say): the window hovers again where the pointer rests.
        scene.window.resize(scene.window.width(), scene.window.height() + 1);
        QVERIFY(scene.waitPolished());
        staysHidden();
        QTest::mouseMove(&scene.window, handle + QPoint(1, 0));
        QTRY_VERIFY(tipShown());
    }

    void theScrimShowsWhileFilesHover()
    {
        CardsScene scene;
        const qint64 id = scene.addTask(QStringLiteral("拖放"));
        QVERIFY(scene.open(id));
        QVERIFY(!scene.item(QStringLiteral("detail-drop-scrim")));
        scene.container->devices().platformChannels().invokeApp(
            ChannelNames::externalInput, QStringLiteral("onDropHover"), QVariantMap{{QStringLiteral("enter"), true}});
        QTRY_VERIFY(scene.item(QStringLiteral("detail-drop-scrim")));
        scene.container->devices().platformChannels().invokeApp(
            ChannelNames::externalInput, QStringLiteral("onDropHover"), QVariantMap{{QStringLiteral("enter"), false}});
        QTRY_VERIFY(!scene.item(QStringLiteral("detail-drop-scrim")));
    }

    // The paste keys with a file manager's copy on the clipboard, in the checklist's two places
    // for pasted files: in the editor of a row (opened from the row's menu) the first file
    // becomes the row's linked picture and the row keeps its text; in the add field the file
    // becomes a new row named after it.
    void thePasteKeysInTheChecklistsFieldsTakeTheCopiedFiles()
    {
        CardsScene scene;
        const qint64 id = scene.addTask(QStringLiteral("粘贴"));
        waitFor(scene.db.taskDao().saveChecklist(id, {ChecklistItem(QStringLiteral("c1"), QStringLiteral("现场"))}));
        const QString picture = scene.home.filePath(QStringLiteral("现场照片.png"));
        QImage(8, 8, QImage::Format_RGB32).save(picture, "PNG");
        WindowFileInput input(scene.container.get());
        input.watchWindow(&scene.window);
        QVERIFY(scene.open(id));
        QTRY_VERIFY(scene.item(QStringLiteral("ck-row-item-c1")));
        QTRY_VERIFY(scene.bodySettled(QStringLiteral("checklist-collapse-body")));
        const auto copyPicture = [&picture] {
            auto *mime = new QMimeData;
            mime->setUrls({QUrl::fromLocalFile(picture)});
            mime->setText(picture);
            QGuiApplication::clipboard()->setMimeData(mime);
        };
        const auto checklist = [&] {
            return ChecklistItem::listFromJson(waitFor(scene.db.taskDao().getById(id))->checklist());
        };

        QVERIFY(scene.click(QStringLiteral("ck-menu-c1")));
        QTRY_VERIFY(scene.item(QStringLiteral("ck-menu-edit-c1")));
        QVERIFY(scene.click(QStringLiteral("ck-menu-edit-c1")));
        QTRY_VERIFY(scene.item(QStringLiteral("ck-edit-field-c1"))
                    && scene.item(QStringLiteral("ck-edit-field-c1"))->hasActiveFocus());
        copyPicture();
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(waitFor(scene.db.taskDao().getTaskAttachments(id)).size(), 1u);
        QTRY_COMPARE(checklist().at(0).attIds().size(), 1);
        QCOMPARE(scene.item(QStringLiteral("ck-edit-field-c1"))->property("text").toString(), QStringLiteral("现场"));
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("ck-edit-field-c1")));

        scene.item(QStringLiteral("ck-input-field"))->forceActiveFocus();
        copyPicture();
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(checklist().size(), 2);
        QCOMPARE(checklist().at(1).text(), QStringLiteral("现场照片"));
        QCOMPARE(checklist().at(1).attIds().size(), 1);
        QCOMPARE(checklist().at(0).text(), QStringLiteral("现场"));
        QCOMPARE(scene.item(QStringLiteral("ck-input-field"))->property("text").toString(), QString());
        QGuiApplication::clipboard()->clear();
    }

    void aLongChecklistMakesOnlyTheRowsInView()
    {
        CardsScene scene(400, 860);
        const qint64 id = scene.addTask(QStringLiteral("大清单"));
        QList<ChecklistItem> items;
        for (int i = 0; i < 200; ++i)
            items << ChecklistItem(QStringLiteral("c%1").arg(i), QStringLiteral("第 %1 项检查内容").arg(i + 1),
                                   i % 3 == 0);
        waitFor(scene.db.taskDao().saveChecklist(id, items));
        for (int i = 0; i < 100; ++i) {
            AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("f%1.pdf").arg(i), QString());
            row.taskId = id;
            waitFor(scene.db.taskDao().insertAttachment(row));
        }
        QVERIFY(scene.open(id));
        QTRY_VERIFY(scene.item(QStringLiteral("ck-row-item-c0")));
        QTRY_VERIFY(scene.item(QStringLiteral("evidence-thumbs")));
        QVERIFY2(scene.count(QStringLiteral("ck-row-item-")) < 40,
                 qPrintable(QString::number(scene.count(QStringLiteral("ck-row-item-")))));
        QVERIFY2(scene.count(QStringLiteral("evidence-thumb-")) < 50,
                 qPrintable(QString::number(scene.count(QStringLiteral("evidence-thumb-")))));
    }

    // The four add chips sit at the right end of the evidence card's title row, after its
    // title, inside the card, side by side; on a phone they show their icons alone. A chip
    // takes its own tap although the rest of the row is the drag handle.
    void theEvidenceChipsSitInTheTitleRow()
    {
        for (const int width : {400, 1280}) {
            CardsScene scene(width, 1000);
            const qint64 id = scene.addTask(QStringLiteral("证据卡片"));
            QVERIFY(scene.open(id));
            QTRY_VERIFY(scene.item(QStringLiteral("evidence-add-ocr")));
            QQuickItem *card = scene.item(QStringLiteral("detail-evidence-card"));
            if (!card)
                card = scene.item(QStringLiteral("elevated-detail-evidence"));
            QVERIFY(card);
            QQuickItem *titleRow = findShownItem(card, QStringLiteral("section-title-row"));
            QVERIFY(titleRow);
            const QRectF row = titleRow->mapRectToScene(QRectF(0, 0, titleRow->width(), titleRow->height()));
            const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            qreal left = row.left() + 70;  // right of the grip and the title's first characters
            for (const char *source : {"camera", "gallery", "file", "ocr"}) {
                QQuickItem *chip = findShownItem(card, QStringLiteral("evidence-add-") + QLatin1String(source));
                QVERIFY2(chip, source);
                const QRectF rect = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
                QVERIFY2(rect.top() >= row.top() - 0.5 && rect.bottom() <= row.bottom() + 0.5, source);
                QVERIFY2(rect.left() >= left, source);
                QVERIFY2(rect.right() <= cardRect.right(), source);
                QCOMPARE(rect.width() <= 28.5, width == 400);
                left = rect.right();
            }
            QVERIFY(scene.click(QStringLiteral("evidence-add-ocr")));
            QTRY_VERIFY(scene.queuedToast(QStringLiteral("当前平台不支持文字识别")));
        }
    }

    void gallery()
    {
        for (const int width : {400, 1280}) {
            for (const bool dark : {false, true}) {
                CardsScene scene(width, width == 400 ? 1400 : 1000, dark);
                const qint64 id = scene.addTask(QStringLiteral("全市防汛应急演练筹备"), [](TasksCompanion &task) {
                    task.category = QStringLiteral("会议");
                    task.remark = QStringLiteral("演练以城区内涝处置为主，兼顾山洪转移；注意提前发布交通管制公告。");
                    task.partners = unitsJson();
                });
                const qint64 a = scene.addPicture(id, QStringLiteral("点位踏勘.png"), QColor(60, 130, 200));
                scene.addPicture(id, QStringLiteral("物资清点.png"), QColor(70, 160, 120));
                scene.addPicture(id, QStringLiteral("会商现场.png"), QColor(200, 140, 60));
                AttachmentsCompanion doc = AttachmentsCompanion::insert(QStringLiteral("演练方案.docx"), QString());
                doc.taskId = id;
                waitFor(scene.db.taskDao().insertAttachment(doc));
                waitFor(scene.db.taskDao().saveChecklist(
                    id,
                    {ChecklistItem(QStringLiteral("c1"), QStringLiteral("起草演练方案并送应急局会签"), true,
                                   IsoTime(kCardsNow.addDays(-1))),
                     ChecklistItem(QStringLiteral("c2"), QStringLiteral("踏勘现场点位"), true, IsoTime(kCardsNow), {a}),
                     ChecklistItem(QStringLiteral("c3"), QStringLiteral("确认参演单位与人员名单")),
                     ChecklistItem(QStringLiteral("c4"), QStringLiteral("物资与车辆调度")),
                     ChecklistItem(QStringLiteral("c5"), QStringLiteral("彩排并复盘"))}));
                QVERIFY(scene.open(id));
                QTRY_VERIFY(scene.item(QStringLiteral("ck-row-item-c5")));
                QTRY_VERIFY(scene.item(QStringLiteral("partners-unit-2")));
                QTRY_VERIFY(scene.item(QStringLiteral("remark-text")));
                QVERIFY(scene.shot(QStringLiteral("task_detail_cards_%1_%2").arg(width).arg(dark ? "dark" : "light")));
            }
        }
    }

    // A phone's 48-megapixel photo, which Qt refuses to read whole, shows in the preview page
    // and in the zoom that its evidence tile opens: read at the size shown, and once zoomed in
    // read again, sharper, still within the longest side.
    void aPhonesLargePhotoShowsInThePreviewAndTheZoom()
    {
        const QByteArray photo = gradientPhotoJpeg(QSize(8000, 6000));
        {
            CardsScene scene(1280, 800);
            const qint64 id = scene.addTask(QStringLiteral("现场"));
            const qint64 picture = scene.addPhoto(id, QStringLiteral("IMG_0001.jpg"), photo);
            QVERIFY(picture > 0);
            QVERIFY(scene.openPreview(picture));
            QTRY_VERIFY(scene.item(QStringLiteral("preview-image")));
            QQuickItem *shown = scene.item(QStringLiteral("preview-image"));
            QTRY_COMPARE(shown->property("status").toInt(), 1);
            const QSizeF box(shown->width(), shown->height());
            QCOMPARE(fittedPictureLayerProblem(shown, "fitted-picture", 1), QString());
            // Fitted: the photo's 4:3 across the box's height.
            QCOMPARE(shown->property("paintedHeight").toReal(), box.height());
            QCOMPARE(qRound(shown->property("paintedWidth").toReal()), qRound(box.height() * 4 / 3));
            QVERIFY(!fittedPictureLayer(shown, "sharper-picture")->isVisible());
            // A window resized within a step keeps what it read: a new read would show nothing
            // until it is done.
            QQuickItem *page = scene.item(QStringLiteral("attachment-preview-page"));
            page->setWidth(1240);
            QCOMPARE(shown->width(), 1240.0);
            QCOMPARE(shown->property("status").toInt(), 1);
            page->setWidth(1280);

            // Zoomed in twice (1.44 times), it is read again at twice the box.
            wheelOver(scene.window, scene.item(QStringLiteral("preview-viewer")), 2);
            QTRY_VERIFY(fittedPictureLayer(shown, "sharper-picture")->isVisible());
            QCOMPARE(fittedPictureLayerProblem(shown, "sharper-picture", 2), QString());
            QVERIFY(fittedPictureLayer(shown, "sharper-picture")->implicitHeight() > box.height() * 1.5);
            // Far in (eight times), it is read within the longest side.
            wheelOver(scene.window, scene.item(QStringLiteral("preview-viewer")), 12);
            const QSize farthest = shownPictureBound(box, 8, 1);
            QCOMPARE(farthest.width(), kMaxShownPictureSide);
            QTRY_COMPARE(qRound(fittedPictureLayer(shown, "sharper-picture")->implicitHeight()), farthest.height());
            QTRY_VERIFY(fittedPictureLayer(shown, "sharper-picture")->isVisible());
            QCOMPARE(fittedPictureLayerProblem(shown, "sharper-picture", 8), QString());
            QVERIFY(scene.shot(QStringLiteral("attachment_preview_large_photo_1280")));
        }

        CardsScene scene(1280, 800);
        const qint64 id = scene.addTask(QStringLiteral("现场"));
        const qint64 picture = scene.addPhoto(id, QStringLiteral("IMG_0002.jpg"), photo);
        QVERIFY(scene.open(id));
        QTRY_VERIFY(scene.item(QStringLiteral("evidence-thumb-%1").arg(picture)));
        QVERIFY(scene.click(QStringLiteral("evidence-thumb-%1").arg(picture)));
        QTRY_VERIFY(scene.item(QStringLiteral("ck-zoom-picture-%1").arg(picture)));
        QQuickItem *shown = scene.item(QStringLiteral("ck-zoom-picture-%1").arg(picture));
        QTRY_COMPARE(shown->property("status").toInt(), 1);
        const QSizeF box(shown->width(), shown->height());
        QCOMPARE(fittedPictureLayerProblem(shown, "fitted-picture", 1), QString());
        QVERIFY(shown->property("paintedWidth").toReal() > box.width() / 2);

        wheelOver(scene.window, shown, 1);
        QTRY_VERIFY(shown->scale() > 1);
        QTRY_VERIFY(fittedPictureLayer(shown, "sharper-picture")->isVisible());
        QCOMPARE(fittedPictureLayerProblem(shown, "sharper-picture", shown->scale()), QString());
        QVERIFY(scene.shot(QStringLiteral("attachment_zoom_large_photo_1280")));
    }

    // "用默认程序打开" says how it went however late the desktop's opener answers (xdg-open
    // can take seconds to give up), the page never waiting for it; and a type whose default
    // program is this one goes to the next program of the type, or is refused with the
    // reason, instead of coming back in as a foreign file.
    void openingWithTheDefaultProgramSaysHowItWent()
    {
        StubPrograms programs(true);
        PrivateOpenWithDesktop desktop;
        const struct KeptDesktopName
        {
            QString name = QGuiApplication::desktopFileName();
            ~KeptDesktopName() { QGuiApplication::setDesktopFileName(name); }
        } kept;
        QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.Ombrel"));
        CardsScene scene(400, 760);
        const qint64 task = scene.addTask(QStringLiteral("预览"));
        QDir().mkpath(scene.home.filePath(QStringLiteral("docs")));
        const QString path = scene.home.filePath(QStringLiteral("docs/实施方案.pdf"));
        {
            QFile pdf(path);
            QVERIFY(pdf.open(QIODevice::WriteOnly));
            pdf.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n");
        }
        AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("实施方案.pdf"), path);
        row.taskId = task;
        const qint64 id = waitFor(scene.db.taskDao().insertAttachment(row));
        QVERIFY(scene.openPreview(id));
        QTRY_VERIFY(scene.item(QStringLiteral("preview-open-system")));

        // No program for the type: xdg-open gives up late.
        programs.addHeld(QStringLiteral("xdg-open"), 3);
        QVERIFY(scene.click(QStringLiteral("preview-open-system")));
        QTRY_COMPARE(programs.calls(QStringLiteral("xdg-open")), QList<QStringList>{{path}});
        QVERIFY(!scene.queuedToast(QStringLiteral("没有可打开此文件的程序")));
        // The page answers while the opener runs.
        QVERIFY(scene.click(QStringLiteral("preview-open-system")));
        QTRY_COMPARE(programs.calls(QStringLiteral("xdg-open")).size(), 2);
        programs.release(QStringLiteral("xdg-open"));
        QTRY_VERIFY(scene.queuedToast(QStringLiteral("没有可打开此文件的程序")));

        // This program is the type's default: the next program of the type opens the file.
        const QString own = QStringLiteral("com.corvane.Ombrel.desktop");
        const QString type = QStringLiteral("application/pdf");
        programs.add(QStringLiteral("ombrel-itself"));
        programs.add(QStringLiteral("pdf-reader"));
        desktop.addEntry(desktop.userApplications(), own, programs.folder() + QStringLiteral("/ombrel-itself %F"),
                         {type});
        desktop.addEntry(desktop.systemApplications(), QStringLiteral("reader.desktop"),
                         programs.folder() + QStringLiteral("/pdf-reader %U"), {type});
        desktop.setDefault(type, own);
        QVERIFY(scene.click(QStringLiteral("preview-open-system")));
        QTRY_COMPARE(programs.calls(QStringLiteral("pdf-reader")), QList<QStringList>{{path}});

        // And no other program: the reason is said.
        QVERIFY(QFile::remove(QDir(desktop.systemApplications()).filePath(QStringLiteral("reader.desktop"))));
        QVERIFY(scene.click(QStringLiteral("preview-open-system")));
        QTRY_VERIFY(scene.queuedToast(QStringLiteral("此类文件的默认程序是本程序，没有其他可打开它的程序")));
        QVERIFY(programs.calls(QStringLiteral("ombrel-itself")).isEmpty());
        QCOMPARE(programs.calls(QStringLiteral("xdg-open")).size(), 2);
    }

    void previewGallery()
    {
        CardsScene scene(400, 760, true);
        const qint64 id = scene.addTask(QStringLiteral("预览"));
        const qint64 picture = scene.addPicture(id, QStringLiteral("会商现场.png"), QColor(200, 140, 60));
        QVERIFY(scene.openPreview(picture));
        QTRY_VERIFY(scene.item(QStringLiteral("preview-image")));
        QVERIFY(scene.item(QStringLiteral("m24-rotate-btn")));
        QVERIFY(scene.click(QStringLiteral("m24-rotate-btn")));
        QVERIFY(scene.shot(QStringLiteral("attachment_preview_image_400")));

        CardsScene fileScene(400, 760, true);
        AttachmentsCompanion doc =
            AttachmentsCompanion::insert(QStringLiteral("防汛演练方案（第二稿）.docx"), QString());
        doc.remoteUrl = QStringLiteral("/api/files/abc-123.pdf");
        const qint64 docId = waitFor(fileScene.db.taskDao().insertAttachment(doc));
        QVERIFY(fileScene.openPreview(docId));
        QTRY_COMPARE(fileScene.item(QStringLiteral("preview-note"))->property("text").toString(),
                     QStringLiteral("非图片文件 · 云端副本（其他设备可见）"));
        // Without a signed-in account there is no cloud copy to open.
        QVERIFY(!fileScene.item(QStringLiteral("preview-open-cloud")));
        QVERIFY(!fileScene.item(QStringLiteral("m24-rotate-btn")));
        QVERIFY(fileScene.shot(QStringLiteral("attachment_preview_file_400")));
    }
};

LEDRA_QTEST_MAIN(TaskDetailCardsPageTest)
#include "task_detail_cards_page_test.moc"
