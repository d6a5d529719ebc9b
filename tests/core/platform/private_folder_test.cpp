// The user's private folders: a folder in the shared temporary folder is used only when it is
// this user's alone, so that no other local user can take its name first, read what is
// written there or keep the program from writing (a recording, a backup being built).
#include "core/platform/app_paths.h"
#include "core/platform/private_folder.h"

#include "support/scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

bool isPrivate(const QString &path)
{
    const mode_t mode = modeOf(path);
    return S_ISDIR(mode) && (mode & 0777) == 0700;
}

}  // namespace

TEST(PrivateFolder, AFolderIsTakenOnlyWhenItIsThisUsersAlone)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkdir(QStringLiteral("elsewhere"));
    struct Case
    {
        const char *what;
        std::function<void(const QString &)> make;
        bool taken;
    };
    const auto folder = [](mode_t mode) {
        return [mode](const QString &path) {
            ASSERT_TRUE(QDir().mkpath(path));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        };
    };
    const Case cases[] = {
        {"missing: made", [](const QString &) {}, true},
        {"ours, private", folder(0700), true},
        {"ours, open to reading: narrowed", folder(0755), true},
        {"open to the group's writes", folder(0770), false},
        {"open to everyone's writes", folder(0777), false},
        {"a link to a folder", [&](const QString &path) { ASSERT_TRUE(QFile::link(root.filePath("elsewhere"), path)); },
         false},
        {"a file",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = root.filePath(QStringLiteral("case%1").arg(i++));
        c.make(path);
        EXPECT_EQ(PrivateFolder::ensure(path), c.taken);
        if (c.taken) {
            EXPECT_TRUE(isPrivate(path));
        }
    }
    // A folder another user made (only root can make one for the test).
    if (::geteuid() == 0) {
        const QString theirs = root.filePath(QStringLiteral("theirs"));
        ASSERT_TRUE(QDir().mkpath(theirs));
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0700), 0);
        EXPECT_FALSE(PrivateFolder::ensure(theirs));
    }
    EXPECT_FALSE(PrivateFolder::ensure(QStringLiteral("relative")));
}

TEST(PrivateFolder, TheRuntimeFolderIsUsedOnlyWhenItIsPrivate)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    {
        const ScopedEnvironment env("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        EXPECT_EQ(PrivateFolder::runtimeFolder(), QDir::cleanPath(runtime.path()));
        EXPECT_EQ(PrivateFolder::socketFolder(), QDir::cleanPath(runtime.path()));
        // Open to others: left as it is and not used.
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
        EXPECT_TRUE(PrivateFolder::runtimeFolder().isEmpty());
        EXPECT_EQ(modeOf(runtime.path()) & 0777, mode_t(0755));
    }
    const ScopedEnvironment unset("XDG_RUNTIME_DIR", QByteArray());
    EXPECT_TRUE(PrivateFolder::runtimeFolder().isEmpty());
    EXPECT_EQ(PrivateFolder::socketFolder(), PrivateFolder::userTempFolder());
}

// Before, every user's short-lived files went to one "ombrel" folder in the temporary folder:
// whoever made it first owned it, and the next user could not write a recording there.
TEST(PrivateFolder, EachUserGetsATemporaryFolderOfTheirOwnWhateverWasThereFirst)
{
    QTemporaryDir shared;
    QTemporaryDir cache;
    ASSERT_TRUE(shared.isValid() && cache.isValid());
    const ScopedEnvironment temp("TMPDIR", shared.path().toUtf8());
    const ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.path().toUtf8());
    // The folder an earlier version shared between all users, made by someone else, closed.
    ASSERT_TRUE(QDir(shared.path()).mkdir(QStringLiteral("ombrel")));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.filePath("ombrel")).constData(), 0555), 0);

    const QString own = shared.filePath(QStringLiteral("ombrel-%1").arg(::geteuid()));
    EXPECT_EQ(PrivateFolder::userTempFolder(), QDir::cleanPath(own));
    EXPECT_TRUE(isPrivate(own));
    {
        // Outside a test data folder the program's temporary folder is that one.
        const ScopedEnvironment noHome("LEDRA_HOME", QByteArray());
        EXPECT_EQ(AppPaths::tempDir(), QDir::cleanPath(own));
        QFile recording(AppPaths::tempDir() + QStringLiteral("/recorder.m4a"));
        EXPECT_TRUE(recording.open(QIODevice::WriteOnly));
    }

    // Its name taken by a link (to a folder the squatter can read): the user's cache instead.
    QDir(own).removeRecursively();
    ASSERT_TRUE(QFile::link(shared.path(), own));
    const QString fallback = QDir::cleanPath(cache.filePath(QStringLiteral("ombrel/run")));
    EXPECT_EQ(PrivateFolder::userTempFolder(), fallback);
    EXPECT_TRUE(isPrivate(fallback));
}
