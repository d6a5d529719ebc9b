// The share picker and the event card sheet over a real database and fake platform services:
// the report as the domain function builds it, the failure texts of a missing share sheet,
// the card's file name and data, saving and sharing the card.
#include "core/custom_fields/task_fields_cache.h"
#include "core/db/settings_row.h"
#include "core/tasks/task_text.h"
#include "pages/tasks/share/event_share_sheet_state.h"
#include "pages/tasks/share/share_picker_state.h"
#include "platform/unavailable_share_sheet.h"
#include "share_states_fixture.h"
#include "support/task_rows.h"

#include "core/attachments/picture_decode.h"

#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Drives the two share states the way their views would: seed a task, hand over services and task
// id, attach to the container, wait until the data has loaded, then give a command. The services
// are fakes that record what they were handed, so the tests compare the clipboard, the shared
// files and the proposed file name with the toasts. Commands finish later, and their end is seen
// through a toast or the busy flag. Plain tests in between cover the file name, error text and
// card data functions with hand-made rows and no database.
class SharePickerTest : public ShareStatesTest
{
protected:
    // The picture is written as PNG whatever the name's extension is. With exists false only the
    // database row is made, and its path leads to no file.
    qint64 addImage(qint64 taskId, const QString &name, bool exists = true)
    {
        const QString path = home.filePath(name);
        if (exists) {
            QImage image(6, 6, QImage::Format_RGB32);
            image.fill(Qt::red);
            image.save(path, "PNG");
        }
        AttachmentsCompanion file;
        file.taskId = taskId;
        file.name = name;
        file.path = path;
        file.isImage = true;
        return waitFor(db.taskDao().insertAttachment(file));
    }

    // The code is padded with blanks on purpose: the file names expected further down contain HY-7
    // without them.
    qint64 addReportTask()
    {
        TasksCompanion task = TasksCompanion::insert(u8("迎检材料"), TaskSource::other, kNow, kNow.addDays(2),
                                                     TaskStatus::progress, TaskPriority::mid);
        task.createdAt = kNow;
        task.category = u8("会议");
        task.code = u8(" HY-7 ");
        return addFullTask(task);
    }
};

TEST_F(SharePickerTest, CopyPutsTheDomainReportOnTheClipboard)
{
    const qint64 id = addReportTask();
    addImage(id, QStringLiteral("现场.png"));
    waitFor(db.run([id](SqlConnection &c) {
        // Stores the custom field values as JSON keyed by task id, with the id filled in for %1.
        writeSettingValue(c, QStringLiteral("sync_kv_task_fields"),
                          QStringLiteral(R"({"v":1,"tasks":{"%1":{"会议地点":"三楼"}}})").arg(id));
    }));
    TaskSharePickerState picker;
    QSignalSpy toasts(&picker, &TaskSharePickerState::toastRequested);
    picker.setServices(&services);
    picker.setTaskId(double(id));
    picker.attach(*container);
    // Waits for the attachment and the custom field alike, since a report read before both are in
    // would differ from the expected one.
    ASSERT_TRUE(spinUntil([&] { return picker.imageCount() == 1 && picker.reportText().contains(u8("三楼")); }));
    EXPECT_EQ(picker.title(), u8("分享「迎检材料」"));

    const Task task = *waitFor(db.taskDao().getById(id));
    const std::vector<Attachment> files = waitFor(db.taskDao().getTaskAttachments(id));
    // The expected text comes from the same domain function, fed from fresh database reads. The
    // test therefore pins what the picker passes in, and leaves the report's wording to others.
    const QString expected = buildTaskPlainText(task, files, {{u8("会议地点"), u8("三楼")}});
    EXPECT_EQ(picker.reportText(), expected);

    picker.setTextMode(true);
    EXPECT_EQ(picker.title(), u8("纯文本报告"));
    picker.copyText();
    // Read without any wait, so the copy must reach the clipboard before copyText returns.
    EXPECT_EQ(clipboard.text, expected);
    EXPECT_EQ(messagesOf(toasts), QStringList{u8("已复制")});
}

TEST_F(SharePickerTest, ShareHandsOverTheImagesOnlyWhenChosen)
{
    const qint64 id = addReportTask();
    addImage(id, QStringLiteral("图一.png"));
    addImage(id, QStringLiteral("丢失.jpg"), false);  // its file is not on this device
    TaskSharePickerState picker;
    QSignalSpy toasts(&picker, &TaskSharePickerState::toastRequested);
    picker.setServices(&services);
    picker.setTaskId(double(id));
    picker.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return picker.imageCount() == 2; }));
    // The label counts attachment rows, so it says two pictures although one file is missing; the
    // files are sorted out only when sharing.
    EXPECT_EQ(picker.shareLabel(), u8("分享文本 + 2 张图"));

    picker.shareText();
    // This wait is meaningful only if shareText has raised the busy flag by the time it returns;
    // otherwise it would end at once.
    ASSERT_TRUE(spinUntil([&] { return !picker.busy(); }));
    EXPECT_EQ(shareSheet.sharedText, picker.reportText());
    ASSERT_EQ(shareSheet.sharedFiles.size(), 1);  // the missing file is left out
    EXPECT_EQ(shareSheet.sharedFiles.front().mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(clipboard.text, picker.reportText());

    picker.setIncludeImages(false);
    EXPECT_EQ(picker.shareLabel(), u8("分享文本"));
    picker.shareText();
    // The toast of the first share is still in the spy, so the second share is done when the count
    // reaches two.
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 2; }));
    // The fake still held a picture from the first share, so an empty list shows that this share
    // passed its own, empty one.
    EXPECT_TRUE(shareSheet.sharedFiles.isEmpty());
    EXPECT_EQ(messagesOf(toasts),
              QStringList({u8("已调起分享 · 文本已复制（图片随发）"), u8("已调起分享 · 文本已复制")}));
}

TEST_F(SharePickerTest, WithoutASystemShareSheetTheTextIsStillCopiedAndTheFailureSaysSo)
{
    const qint64 id = addReportTask();
    UnavailableShareSheet none;
    TaskShareServices noSheet(clipboard, none, saveDialog);
    TaskSharePickerState picker;
    QSignalSpy toasts(&picker, &TaskSharePickerState::toastRequested);
    picker.setServices(&noSheet);
    picker.setTaskId(double(id));
    picker.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return !picker.reportText().isEmpty(); }));
    picker.shareText();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_FALSE(picker.busy());
    EXPECT_EQ(messagesOf(toasts), QStringList{u8("调起分享失败，请重试（文本已复制）")});
    EXPECT_EQ(clipboard.text, picker.reportText());
}

TEST_F(SharePickerTest, WithoutAMailProgramTheToastSaysSoAndThatTheTextIsCopied)
{
    const qint64 id = addReportTask();
    addImage(id, QStringLiteral("图一.png"));
    TaskSharePickerState picker;
    QSignalSpy toasts(&picker, &TaskSharePickerState::toastRequested);
    picker.setServices(&services);
    picker.setTaskId(double(id));
    picker.attach(*container);
    // The picture has to be loaded first, because two of the expected texts speak of pictures.
    ASSERT_TRUE(spinUntil([&] { return picker.imageCount() == 1; }));

    // Where a desktop without a mail program left the report, and what the toast then says.
    const std::pair<ShareHandOff, const char *> cases[] = {
        {ShareHandOff::clipboardOnly, "未设置邮件程序 · 文本已复制，可直接粘贴"},
        {ShareHandOff::fileManager, "未设置邮件程序 · 文本已复制，图片已在文件管理器中显示"},
        {ShareHandOff::mail, "已调起分享 · 文本已复制（图片随发）"},
    };
    for (const auto &[handOff, toast] : cases) {
        shareSheet.handOff = handOff;
        // Clearing the spy makes a count of one belong to this pass alone.
        toasts.clear();
        picker.shareText();
        // Waiting for busy to drop as well lets the next pass start with this share finished.
        ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1 && !picker.busy(); }));
        EXPECT_EQ(messagesOf(toasts), QStringList{u8(toast)});
        EXPECT_EQ(clipboard.text, picker.reportText());
    }
}

TEST(EventCardFileName, PrefixCodeOrNumberAndTheSheetsTime)
{
    const QDateTime opened = localAt("2026-03-05 09:07");
    // Without a code the task's number stands in as No42. With one, the code is trimmed and used
    // alone. The time is written as date and minute, so 2026-03-05 09:07 becomes 20260305-0907.
    EXPECT_EQ(eventCardFileName(taskRow({.id = 42, .code = QString()}), opened),
              u8("Ombrel事件卡-No42-20260305-0907.png"));
    EXPECT_EQ(eventCardFileName(taskRow({.id = 42, .code = u8("  GW-12 ")}), opened),
              u8("Ombrel事件卡-GW-12-20260305-0907.png"));
}

TEST(BriefErrorText, DropsOneLeadingExceptionWordAndCutsLongTexts)
{
    // Both the ASCII and the full-width colon end the exception word, and only the first such word
    // goes. Blank input gets a fixed text. An exception word with nothing after it is kept, so the
    // message never ends up empty. 70 characters are cut to 60 plus an ellipsis.
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {u8("FileSystemException: 磁盘已满"), u8("磁盘已满")},
        {u8("IOError：权限不足 "), u8("权限不足")},
        {u8("StateError: ArgumentError: 嵌套"), u8("ArgumentError: 嵌套")},
        {u8("   "), u8("未知错误")},
        {u8("Exception: "), u8("Exception:")},
        {QString(70, QLatin1Char('x')), QString(60, QLatin1Char('x')) + u8("…")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(briefErrorText(c.in), c.out) << c.in.toStdString();
}

TEST(EventCardData, LeavesOutRecordingsAndPicturesThatCannotBeHad)
{
    // The partner list holds a padded name, an empty one and a blank one, of which only the first
    // survives, trimmed. The checklist entry refers to attachments 3 and 4, a picture and a PDF.
    const Task task = taskRow({.id = 7,
                               .category = u8(" 会议 "),
                               .deadline = localAt("2026-03-01 18:00"),
                               .partners = QStringLiteral(R"([" 财务科 ",""," "])"),
                               .checklist = QStringLiteral(R"([{"id":"c1","text":"布置","done":true,"attIds":[3,4]}])"),
                               .status = TaskStatus::progress});
    const std::vector<Attachment> files{
        attachmentRow({.id = 1,
                       .taskId = 7,
                       .name = QStringLiteral("a.png"),
                       .path = QStringLiteral("/d/a.png"),
                       .isImage = true}),
        attachmentRow({.id = 2,
                       .taskId = 7,
                       .name = QStringLiteral("r.png"),
                       .path = QStringLiteral("/d/recordings/r.png"),
                       .isImage = true}),
        attachmentRow({.id = 3,
                       .taskId = 7,
                       .name = QStringLiteral("b.png"),
                       .path = QStringLiteral("/d/b.png"),
                       .isImage = true}),
        attachmentRow({.id = 4,
                       .taskId = 7,
                       .name = QStringLiteral("x.pdf"),
                       .path = QStringLiteral("/d/x.pdf"),
                       .isImage = false}),
        attachmentRow({.id = 5,
                       .taskId = 7,
                       .name = QStringLiteral("remote.png"),
                       .path = QStringLiteral("/gone.png"),
                       .isImage = true}),
    };
    // Records which files the loader was asked for, to tell a file skipped beforehand from one
    // that was tried and failed.
    QStringList loaded;
    const CardImageLoader loader = [&](const Attachment &a) {
        loaded << a.name();
        // A null image is how the loader reports a picture that cannot be had.
        if (a.path() == QStringLiteral("/gone.png"))
            return QImage();
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    };
    const EventShareCardData data = eventCardDataOf(task, localAt("2026-03-05 09:07"), files, {}, loader);
    EXPECT_EQ(data.partners, QStringList{u8("财务科")});
    // Being used by a checklist entry does not take b.png out of the general photos; it appears in
    // both places.
    EXPECT_EQ(data.photos.size(), 2);  // a.png and b.png; the recording and the missing one are left out
    // The recording is flagged as an image like the others and differs by its recordings folder.
    // It is dropped before loading, whereas the missing picture drops out through its null image.
    EXPECT_FALSE(loaded.contains(QStringLiteral("r.png")));
    ASSERT_EQ(data.checklistPhotos.size(), 1);
    EXPECT_EQ(data.checklistPhotos.front().size(), 1);  // b.png; the PDF is no picture
    EXPECT_TRUE(data.overdue);
    // From 03-01 18:00 to 03-05 09:07 is less than four full days, so the count goes by calendar
    // dates: 5 minus 1 is 4.
    EXPECT_EQ(data.overdueDays, 4);
    EXPECT_EQ(data.checklistSummary, (ChecklistSummary{1, 1}));
}

// Inherits the helpers that make tasks and images, and gives the card sheet a suite name of its
// own.
class EventShareSheetTest : public SharePickerTest
{};

TEST_F(EventShareSheetTest, SavingGivesA1080WidePngUnderTheProposedNameOrSaysItWasCancelled)
{
    const qint64 id = addReportTask();
    EventShareSheetState sheet;
    QSignalSpy toasts(&sheet, &EventShareSheetState::toastRequested);
    sheet.setServices(&services);
    sheet.setTaskId(double(id));
    sheet.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return sheet.hasCard(); }));

    // No chosen path is how the dialog reports that the user cancelled.
    saveDialog.chosenPath = std::nullopt;
    sheet.save();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toasts.at(0).at(0).toString(), u8("已取消保存"));
    EXPECT_FALSE(sheet.busy());
    EXPECT_EQ(saveDialog.askedTitle, u8("保存事件卡"));
    // The stamp is the fixture's clock at the time the sheet opened, and the blanks around the
    // code are gone.
    EXPECT_EQ(saveDialog.askedName, u8("Ombrel事件卡-HY-7-20240515-1000.png"));

    const QString target = home.filePath(QStringLiteral("card.png"));
    saveDialog.chosenPath = target;
    // An hour later a name made at saving time would end in 1100; the second proposal must still
    // end in 1000.
    clock.setNow(kNow.addSecs(3600));  // the name keeps the time the sheet opened at
    sheet.save();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 2; }));
    EXPECT_EQ(toasts.at(1).at(0).toString(), u8("已保存：") + target);
    EXPECT_EQ(saveDialog.askedName, u8("Ombrel事件卡-HY-7-20240515-1000.png"));
    // Read back from disk, so a file that was not written would give a null image of width 0 and
    // fail the checks.
    const QImage saved(target);
    EXPECT_EQ(saved.width(), 1080);
    EXPECT_GE(saved.height(), 1440);
}

TEST_F(EventShareSheetTest, PhotosAreDecodedOnceEachOffTheUiThreadAtTheCardsWidthAndASaveWaitsForThem)
{
    const qint64 id = addReportTask();
    for (int i = 0; i < 3; ++i) {
        const QString path = home.filePath(QStringLiteral("large-%1.png").arg(i));
        // Larger than the card needs and in the ratio 4:3, so that the decoded size can be told
        // from the original and worked out exactly.
        QImage large(2400, 1800, QImage::Format_RGB32);
        large.fill(Qt::darkYellow);
        ASSERT_TRUE(large.save(path, "PNG"));
        AttachmentsCompanion file;
        file.taskId = id;
        file.name = QStringLiteral("large-%1.png").arg(i);
        file.path = path;
        file.isImage = true;
        waitFor(db.taskDao().insertAttachment(file));
    }
    EventShareSheetState sheet;
    QSignalSpy toasts(&sheet, &EventShareSheetState::toastRequested);
    // The decoder runs on worker threads, possibly several at once, so both lists are touched only
    // under this mutex.
    QMutex seen;
    QList<QThread *> decodeThreads;
    QList<QSize> decodedSizes;
    std::atomic<bool> released = false;
    // However the test ends, the decodes held back go on and finish before what they use goes.
    const auto releaseAtEnd = qScopeGuard([&] {
        // The flag has to be set before the workers are waited for, since a held decode would
        // otherwise loop without end. The guard is declared after the flag, the mutex and the
        // lists, so it runs while they still exist.
        released = true;
        settleWorkers();
    });
    // Set before the sheet is attached, because attaching leads to the first photo requests. The
    // real decoder still does the work inside, so the sizes recorded are genuine.
    sheet.photos().useDecoder([&](const QString &path, const QSize &bound) {
        // The decode holds its worker thread until the test lets it go.
        while (!released)
            QThread::msleep(1);
        const QImage image = decodePictureWithin(path, bound);
        // Locked only after the decode, so that the photos can be decoded side by side.
        const QMutexLocker lock(&seen);
        decodeThreads.append(QThread::currentThread());
        decodedSizes.append(image.size());
        return image;
    });
    sheet.setServices(&services);
    sheet.setTaskId(double(id));
    sheet.attach(*container);
    // The photos are asked for once the attachments are read, and held back by the decoder.
    ASSERT_TRUE(spinUntil([&] { return sheet.hasCard() && sheet.photos().pending(); }));
    // The card is already laid out, but without room for a photo that has not arrived.
    EXPECT_TRUE(sheet.card()->rectOf(QStringLiteral("event-card-photo-0")).isEmpty());

    // Asked for while the photos are on their way: the capture waits for them.
    const QString target = home.filePath(QStringLiteral("card.png"));
    saveDialog.chosenPath = target;
    sheet.save();
    // Gives a capture that did not wait the chance to run; the sheet must still be busy and silent
    // afterwards.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet.busy());
    EXPECT_EQ(toasts.count(), 0);
    released = true;
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toasts.at(0).at(0).toString(), u8("已保存：") + target);
    // Index 2 is the last of the three photos. The saved picture is also taller than the 1440
    // pixels a card has at least.
    EXPECT_FALSE(sheet.card()->rectOf(QStringLiteral("event-card-photo-2")).isEmpty());
    EXPECT_GT(QImage(target).height(), 1440);

    // The card laid out again (the task changed) decodes nothing again.
    QSignalSpy cards(&sheet, &EventShareSheetState::cardChanged);
    // Only the name is set.
    TasksCompanion rename;
    rename.name = u8("迎检材料（终稿）");
    waitFor(db.taskDao().updateTaskFields(id, rename));
    ASSERT_TRUE(spinUntil([&] { return cards.count() > 0; }));
    drainEvents();
    // The photos are back on the new layout, so they were carried over from the first decode.
    EXPECT_FALSE(sheet.card()->rectOf(QStringLiteral("event-card-photo-2")).isEmpty());
    // Declared last and so released first: the scope guard waits for the workers only after the
    // mutex is free again.
    const QMutexLocker lock(&seen);
    // Three photos and at least two layouts, yet three decodes in all.
    ASSERT_EQ(decodeThreads.size(), 3);
    for (QThread *thread : std::as_const(decodeThreads))
        EXPECT_NE(thread, QThread::currentThread());
    // 2400 by 1800 scaled to the card's photo width keeps its ratio, so the height is three
    // quarters of the width; a width of 1000 would give 750.
    for (const QSize &size : std::as_const(decodedSizes))
        EXPECT_EQ(size, QSize(EventShareCard::photoPixelWidth(), EventShareCard::photoPixelWidth() * 3 / 4));
}

TEST_F(EventShareSheetTest, SharingWritesTheCardAndReportsAMissingShareSheet)
{
    const qint64 id = addReportTask();
    EventShareSheetState sheet;
    QSignalSpy toasts(&sheet, &EventShareSheetState::toastRequested);
    sheet.setServices(&services);
    sheet.setTaskId(double(id));
    sheet.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return sheet.hasCard(); }));

    sheet.share();
    ASSERT_TRUE(spinUntil([&] { return !sheet.busy(); }));
    ASSERT_EQ(shareSheet.sharedFiles.size(), 1);
    // The shared file carries the same proposed name as a saved card, whatever folder it is
    // written to.
    EXPECT_TRUE(shareSheet.sharedFiles.front().path.endsWith(u8("Ombrel事件卡-HY-7-20240515-1000.png")));
    EXPECT_TRUE(QFile::exists(shareSheet.sharedFiles.front().path));
    EXPECT_EQ(toasts.count(), 0);  // a share that went out says nothing

    // A desktop has no share sheet: the card is on the clipboard, whether or not a file
    // manager showed its file.
    for (ShareHandOff handOff : {ShareHandOff::fileManager, ShareHandOff::clipboardOnly}) {
        shareSheet.handOff = handOff;
        // Starts each pass from an empty spy, so that the single toast awaited is the one for this
        // hand-off.
        toasts.clear();
        sheet.share();
        ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1 && !sheet.busy(); }));
        EXPECT_EQ(toasts.at(0).at(0).toString(), u8("已复制图片，可粘贴到聊天窗口"));
    }

    toasts.clear();
    UnavailableShareSheet none;
    TaskShareServices noSheet(clipboard, none, saveDialog);
    // The services are swapped on a sheet that is already attached, so the next share must use the
    // new ones and not those it started with.
    sheet.setServices(&noSheet);
    sheet.share();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toasts.at(0).at(0).toString(), u8("调起分享失败，请重试"));
    // A failed share must free the sheet as well, or no further command could be given.
    EXPECT_FALSE(sheet.busy());
}

}  // namespace
