/*
 * Checks where a share ends up and what it leaves on the clipboard. A fixture hands text and files
 * to the share sheet, which works against a fake clipboard and fake desktop programs; two flags
 * decide whether those programs accept, and lists keep what they were asked. The expected order is
 * a mail when there is text, then the file manager when there are files, then the clipboard alone.
 * The last tests check the subject rule by itself and write to the real system clipboard, so they
 * need a running QGuiApplication.
 */
#include "platform/desktop_handlers.h"
#include "platform/qt_share_sheet.h"
#include "support/fake_device_services.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The desktop's programs as the share sheet sees them: each answers at once with what the
// test set and records what it was handed.
class RecordingDesktopHandlers final : public DesktopHandlers
{
public:
    struct Mail
    {
        QString subject;
        QString body;
        QStringList attachments;
    };

    QFuture<bool> composeMail(const QString &subject, const QString &body, const QStringList &attachments) override
    {
        // The call is recorded before the answer is given, so a refused mail is listed too, and an
        // empty list proves that no mail was attempted.
        mails.append({subject, body, attachments});
        return readyFuture(hasMailProgram);
    }

    QFuture<bool> revealFiles(const QStringList &paths) override
    {
        revealed.append(paths);
        return readyFuture(hasFileManager);
    }

    bool hasMailProgram = true;
    bool hasFileManager = true;
    QList<Mail> mails;
    QList<QStringList> revealed;
};

class QtShareSheetTest : public ::testing::Test
{
protected:
    // Where the share went; nothing when it failed (with a DeviceError).
    std::optional<ShareHandOff> handOff(const QString &text, const QList<ShareFile> &files)
    {
        QFuture<ShareHandOff> shared = sheet.share(text, files);
        try {
            // This blocks without running the event loop, which works because the fake programs
            // answer at once. A stored exception is rethrown here or by result(), so both calls
            // stay inside the try.
            shared.waitForFinished();
            return shared.result();
        } catch (const DeviceError &) {
            return std::nullopt;
        }
    }

    FakeClipboard clipboard;
    RecordingDesktopHandlers desktop;
    // The sheet is built from the two fakes, so they must be declared before it: members are
    // constructed in declaration order.
    QtShareSheet sheet{clipboard, desktop};
    const QList<ShareFile> pictures = {
        {QStringLiteral("/tmp/share/a.png"), QStringLiteral("image/png")},
        {QStringLiteral("/tmp/share/b.jpg"), QStringLiteral("image/jpeg")},
    };
};

}  // namespace

TEST_F(QtShareSheetTest, ATextOpensANewMailNamedAfterItsFirstLineAndStaysOnTheClipboard)
{
    const QString report = QStringLiteral("【任务】报送季度材料\n【状态】进行中");
    EXPECT_EQ(handOff(report, {}), ShareHandOff::mail);
    EXPECT_EQ(clipboard.text, report);
    ASSERT_EQ(desktop.mails.size(), 1);
    // The subject loses the leading 【任务】 and the second line, while the body keeps the full
    // report.
    EXPECT_EQ(desktop.mails[0].subject, QStringLiteral("报送季度材料"));
    EXPECT_EQ(desktop.mails[0].body, report);
    EXPECT_TRUE(desktop.mails[0].attachments.isEmpty());
    EXPECT_TRUE(desktop.revealed.isEmpty());
}

TEST_F(QtShareSheetTest, PicturesGoWithTheMailOrAreShownInTheFileManagerWithoutOne)
{
    EXPECT_EQ(handOff(QStringLiteral("报告"), pictures), ShareHandOff::mail);
    ASSERT_EQ(desktop.mails.size(), 1);
    EXPECT_EQ(desktop.mails[0].attachments, (QStringList{pictures[0].path, pictures[1].path}));
    EXPECT_TRUE(desktop.revealed.isEmpty());
    // The clipboard gets one line for the text and one per file, three here, with paths in native
    // form; the mail gets the paths unchanged.
    EXPECT_EQ(clipboard.text, QStringList({QStringLiteral("报告"), QDir::toNativeSeparators(pictures[0].path),
                                           QDir::toNativeSeparators(pictures[1].path)})
                                  .join(QLatin1Char('\n')));

    desktop.hasMailProgram = false;
    EXPECT_EQ(handOff(QStringLiteral("报告"), pictures), ShareHandOff::fileManager);
    // The first share revealed nothing, so this single entry, holding both paths, comes from the
    // second.
    EXPECT_EQ(desktop.revealed, QList<QStringList>{(QStringList{pictures[0].path, pictures[1].path})});
}

TEST_F(QtShareSheetTest, ALonePictureIsShownInTheFileManagerWithoutAMail)
{
    // A mail program is available by default here, so it is the empty text that sends the picture
    // to the file manager.
    EXPECT_EQ(handOff(QString(), {pictures[0]}), ShareHandOff::fileManager);
    EXPECT_TRUE(desktop.mails.isEmpty());
    EXPECT_EQ(desktop.revealed, QList<QStringList>{QStringList{pictures[0].path}});
    EXPECT_EQ(clipboard.text, QDir::toNativeSeparators(pictures[0].path));
}

TEST_F(QtShareSheetTest, WhenNoProgramTakesItTheContentIsOnTheClipboardOnly)
{
    desktop.hasMailProgram = false;
    desktop.hasFileManager = false;
    EXPECT_EQ(handOff(QStringLiteral("报告"), {}), ShareHandOff::clipboardOnly);
    EXPECT_EQ(clipboard.text, QStringLiteral("报告"));
    // This has to be checked before the next shares, which carry files: the fake records a reveal
    // even when it refuses it.
    EXPECT_TRUE(desktop.revealed.isEmpty()) << "a text alone has no files to show";
    EXPECT_EQ(handOff(QStringLiteral("报告"), pictures), ShareHandOff::clipboardOnly);
    EXPECT_EQ(handOff(QString(), {pictures[0]}), ShareHandOff::clipboardOnly);
    EXPECT_EQ(clipboard.text, QDir::toNativeSeparators(pictures[0].path));
}

TEST(QtShareSheetSubject, DropsALeadingLabelAndKeepsTheFirstLineOnly)
{
    // The line break ends the subject, the leading label goes, and the spaces around 迎检 are
    // trimmed.
    EXPECT_EQ(QtShareSheet::subjectOf(QStringLiteral("【任务】 迎检 \n第二行")), QStringLiteral("迎检"));
    EXPECT_EQ(QtShareSheet::subjectOf(QStringLiteral("会议纪要【草稿】")), QStringLiteral("会议纪要【草稿】"));
    EXPECT_EQ(QtShareSheet::subjectOf(QString()), QString());
}

TEST(QtClipboard, TextLandsOnTheSystemClipboard)
{
    QtClipboard clipboard;
    clipboard.setText(QStringLiteral("已复制的报告"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("已复制的报告"));
}

TEST(QtClipboard, ALoneSharedPictureIsOfferedAsThePictureAndAsTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("事件卡.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n-card-");
    file.close();
    QtClipboard clipboard;
    clipboard.setShared(QString(), {{path, QStringLiteral("image/png")}});
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The bytes after the signature are no decodable image, so an exact match shows that the
    // file's content is offered as it is.
    EXPECT_EQ(mime->data(QStringLiteral("image/png")), QByteArray("\x89PNG\r\n\x1a\n-card-"));
    EXPECT_EQ(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(mime->text(), QDir::toNativeSeparators(path));

    // With a text, the text is what pastes.
    clipboard.setShared(QStringLiteral("报告"), {{path, QStringLiteral("image/png")}});
    // The new content replaces the old, so the clipboard's data is fetched again instead of using
    // the earlier pointer.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("报告\n") + QDir::toNativeSeparators(path));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasUrls());
}
