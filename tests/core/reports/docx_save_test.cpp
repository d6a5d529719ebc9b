/*
 * Runs saveDocxBytes against a fake save dialog and looks at the outcome on disk: the bytes at the
 * chosen path, nothing after a cancel, or a DeviceError with a message fit to show.
 */
#include "core/platform/device_error.h"
#include "core/reports/docx_save.h"
#include "support/wait_for.h"
#include "support/fake_device_services.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so compare with non-empty bytes to prove that it
// exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(DocxSave, TheChosenPathGetsTheBytesEvenOverAFileOfTheSameSize)
{
    TempHome home;
    const QString path = home.filePath(QStringLiteral("周报.docx"));
    {
        // Old and new content are both 11 bytes long, so comparing sizes could not reveal a
        // skipped write. The block closes the file before the save replaces it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD-CONTENT");
    }
    FakeFileSaveDialog dialog;
    dialog.chosenPath = path;
    const QByteArray bytes("NEW-CONTENT");
    EXPECT_EQ(waitFor(saveDocxBytes(dialog, bytes, QStringLiteral("周报_2026-03-02_03-06.docx"))), path);
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(dialog.askedTitle, QStringLiteral("导出周报 Word"));
    EXPECT_EQ(dialog.askedName, QStringLiteral("周报_2026-03-02_03-06.docx"));

    // One byte over the former 11 also shows that no old tail remains.
    waitFor(saveDocxBytes(dialog, "x", QStringLiteral("a.docx"), QStringLiteral("导出文档 Word")));
    EXPECT_EQ(dialog.askedTitle, QStringLiteral("导出文档 Word"));
    EXPECT_EQ(readAll(path), QByteArray("x"));
}

TEST(DocxSave, ACancelledDialogWritesNothing)
{
    TempHome home;
    // No path and an empty path both count as a cancel.
    for (const std::optional<QString> &choice : {std::optional<QString>(), std::optional<QString>(QString())}) {
        FakeFileSaveDialog dialog;
        dialog.chosenPath = choice;
        EXPECT_EQ(waitFor(saveDocxBytes(dialog, "bytes", QStringLiteral("a.docx"))), std::nullopt);
    }
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files).isEmpty());
}

TEST(DocxSave, AFailedWriteFailsWithAReadyMessage)
{
    TempHome home;
    // A folder takes the name of the file to be saved.
    QDir(home.path()).mkpath(QStringLiteral("周报.docx"));
    const struct
    {
        QString chosen;
        QString message;
    } cases[] = {
        {home.filePath(QStringLiteral("missing-folder/周报.docx")),
         QStringLiteral("文件夹不存在：") + QDir::toNativeSeparators(home.filePath(QStringLiteral("missing-folder")))},
        {home.filePath(QStringLiteral("周报.docx")),
         QStringLiteral("所选位置是一个文件夹：")
             + QDir::toNativeSeparators(home.filePath(QStringLiteral("周报.docx")))},
    };
    for (const auto &c : cases) {
        FakeFileSaveDialog dialog;
        dialog.chosenPath = c.chosen;
        try {
            waitFor(saveDocxBytes(dialog, "bytes", QStringLiteral("周报.docx")));
            // Reached when no error was thrown; the remaining case still runs.
            ADD_FAILURE() << "saved to " << c.chosen.toStdString();
        } catch (const DeviceError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}
