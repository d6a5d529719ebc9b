#include "platform/qt_share_sheet.h"
#include "support/fake_device_services.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class QtShareSheetTest : public ::testing::Test
{
protected:
    QtShareSheet sheet()
    {
        return QtShareSheet(clipboard, [this](const QUrl &url) {
            opened.append(url);
            return openSucceeds;
        });
    }

    FakeClipboard clipboard;
    QList<QUrl> opened;
    bool openSucceeds = true;
};

}  // namespace

TEST_F(QtShareSheetTest, TextAloneGoesToTheClipboardAndOpensNoFolder)
{
    sheet().share(QStringLiteral("任务：报送材料"), {}).waitForFinished();
    EXPECT_EQ(clipboard.text, QStringLiteral("任务：报送材料"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(QtShareSheetTest, FilesAddTheirPathsAndOpenEachOfTheirFoldersOnce)
{
    const QList<ShareFile> files = {
        {QStringLiteral("/tmp/share/a.png"), QStringLiteral("image/png")},
        {QStringLiteral("/tmp/share/b.jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("/tmp/cards/c.png"), QStringLiteral("image/png")},
    };
    sheet().share(QStringLiteral("报告"), files).waitForFinished();
    const QString expected = QStringList{QStringLiteral("报告"),
                                         QDir::toNativeSeparators(files[0].path),
                                         QDir::toNativeSeparators(files[1].path),
                                         QDir::toNativeSeparators(files[2].path)}
                                 .join(QLatin1Char('\n'));
    EXPECT_EQ(clipboard.text, expected);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/share")),
                                   QUrl::fromLocalFile(QStringLiteral("/tmp/cards"))}));
}

TEST_F(QtShareSheetTest, AFolderThatCannotBeOpenedFailsAfterTheTextWasCopied)
{
    openSucceeds = false;
    QFuture<void> shared =
        sheet().share(QStringLiteral("报告"), {{QStringLiteral("/tmp/share/a.png"), QStringLiteral("image/png")}});
    EXPECT_THROW(shared.waitForFinished(), DeviceError);
    EXPECT_TRUE(clipboard.text.startsWith(QStringLiteral("报告\n")));
}

TEST(QtClipboard, TextLandsOnTheSystemClipboard)
{
    QtClipboard clipboard;
    clipboard.setText(QStringLiteral("已复制的报告"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("已复制的报告"));
}
