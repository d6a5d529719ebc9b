#include "core/platform/device_error.h"
#include "core/reports/docx_save.h"
#include "support/wait_for.h"
#include "support/fake_device_services.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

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

    waitFor(saveDocxBytes(dialog, "x", QStringLiteral("a.docx"), QStringLiteral("导出文档 Word")));
    EXPECT_EQ(dialog.askedTitle, QStringLiteral("导出文档 Word"));
    EXPECT_EQ(readAll(path), QByteArray("x"));
}

TEST(DocxSave, ACancelledDialogWritesNothing)
{
    TempHome home;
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
    FakeFileSaveDialog dialog;
    dialog.chosenPath = home.filePath(QStringLiteral("missing-folder/周报.docx"));
    EXPECT_THROW(waitFor(saveDocxBytes(dialog, "bytes", QStringLiteral("周报.docx"))), DeviceError);
}
