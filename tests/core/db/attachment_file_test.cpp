/*
 * Checks which paths deleteAttachmentFile acts on. Files in the documents and temporary folders
 * are deleted, while a file elsewhere, a folder, a missing file and an empty path are passed over
 * without an error.
 */
#include "core/db/attachment_file.h"
#include "core/platform/app_paths.h"
#include "support/temp_home.h"
#include "support/test_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(DeleteAttachmentFile, DeletesFilesInTheApplicationsFoldersOnly)
{
    TempHome home;
    const QString document = writeTestFile(AppPaths::documentsDir() + QStringLiteral("/attachments/a1.jpg"));
    const QString temporary = writeTestFile(AppPaths::tempDir() + QStringLiteral("/event_cards/card.png"));
    const QString outside = writeTestFile(home.filePath(QStringLiteral("elsewhere/keep.txt")));
    // As text this begins with the documents folder, yet its two ".." steps lead out of it again,
    // so comparing the start of the raw path would not be enough to keep the target.
    const QString climbingOut = AppPaths::documentsDir() + QStringLiteral("/attachments/../../elsewhere/keep.txt");
    const QString link = AppPaths::documentsDir() + QStringLiteral("/attachments/link.txt");
    // Asserted, because the final check on the link would also pass if the link had never been
    // made.
    ASSERT_TRUE(QFile::link(outside, link));

    deleteAttachmentFile(document);
    deleteAttachmentFile(temporary);
    deleteAttachmentFile(outside);
    deleteAttachmentFile(climbingOut);
    deleteAttachmentFile(link);

    EXPECT_FALSE(QFile::exists(document));
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_TRUE(QFile::exists(outside));
    // A link inside is removed as a link; what it points to stays.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(DeleteAttachmentFile, PassesOverMissingFilesFoldersAndEmptyPaths)
{
    TempHome home;
    const QString folder = AppPaths::documentsDir() + QStringLiteral("/attachments");
    QDir().mkpath(folder);

    deleteAttachmentFile(folder + QStringLiteral("/never-there.pdf"));
    deleteAttachmentFile(folder);
    deleteAttachmentFile(QString());

    EXPECT_TRUE(QFileInfo(folder).isDir());
}
