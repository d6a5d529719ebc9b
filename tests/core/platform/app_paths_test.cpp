/*
 * Checks that, with a TempHome in place, the support, documents and temp folders lie directly
 * under its path and exist as directories when asked for.
 */
#include "core/platform/app_paths.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(AppPaths, LedraHomeMovesEveryFolderUnderOneRoot)
{
    TempHome home;
    const QString root = QDir::cleanPath(home.path());
    EXPECT_EQ(AppPaths::supportDir(), root + "/support");
    EXPECT_EQ(AppPaths::documentsDir(), root + "/documents");
    EXPECT_EQ(AppPaths::tempDir(), root + "/temp");
    for (const QString &dir : {AppPaths::supportDir(), AppPaths::documentsDir(), AppPaths::tempDir()})
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
}
