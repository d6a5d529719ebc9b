// A clerk's data is the clerk's alone: under the usual umask 022 the data folder, its folders
// and the files the program makes there are owner-only, what the user owns of an existing
// data folder is tightened at start, and a data folder that cannot hold the data is named
// with its cause.
#include "core/db/sql_connection.h"
#include "core/platform/app_paths.h"
#include "core/platform/data_folder.h"
#include "core/platform/preference_store.h"

#include "support/file_modes.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void setMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

void makeFile(const QString &path, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    setMode(path, mode);
}

class DataFolderTest : public ::testing::Test
{
protected:
    QString home() const { return m_root.filePath(QStringLiteral("data")); }
    QString at(const char *relative) const { return QDir(home()).filePath(QString::fromUtf8(relative)); }

    QTemporaryDir m_root;
    ScopedEnvironment m_home{"LEDRA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8()};
    ScopedUmask m_umask{022};
};

TEST_F(DataFolderTest, UnderTheUsualUmaskWhatTheProgramMakesIsOwnerOnly)
{
    ASSERT_EQ(DataFolder::prepare(), std::nullopt);
    for (const char *folder : {"", "support", "documents", "cache"})
        EXPECT_EQ(permissionBitsOf(at(folder)), 0700u) << folder;

    PreferenceStore prefs(at("support/prefs.json"));
    prefs.setString(QStringLiteral("k"), QStringLiteral("v"));
    prefs.flush();
    EXPECT_EQ(permissionBitsOf(at("support/prefs.json")), 0600u);

    // SQLite gives the journal and WAL files the rights of the database file; both kinds are
    // kept on disk by their modes here, so that they can be looked at.
    const struct
    {
        const char *mode;
        QStringList files;
    } journals[] = {
        {"PERSIST", {QStringLiteral("a.sqlite3"), QStringLiteral("a.sqlite3-journal")}},
        {"WAL", {QStringLiteral("b.sqlite3"), QStringLiteral("b.sqlite3-wal"), QStringLiteral("b.sqlite3-shm")}},
    };
    for (const auto &journal : journals) {
        SCOPED_TRACE(journal.mode);
        SqlConnection connection(at("support/") + journal.files.front());
        connection.execute(QStringLiteral("PRAGMA journal_mode = %1").arg(QString::fromLatin1(journal.mode)));
        connection.execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        connection.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        for (const QString &file : journal.files)
            EXPECT_EQ(permissionBitsOf(at("support/") + file), 0600u) << file.toStdString();
    }
}

TEST_F(DataFolderTest, AtStartWhatTheUserOwnsOfAnExistingDataFolderIsTightenedAndNothingElse)
{
    for (const char *folder : {"", "support", "documents", "documents/attachments", "cache/pictures"}) {
        QDir().mkpath(at(folder));
        setMode(at(folder), 0755);
    }
    makeFile(at("support/ledra.sqlite3"), 0644);
    makeFile(at("support/ledra.sqlite3-wal"), 0644);
    makeFile(at("support/prefs.json"), 0664);
    makeFile(at("support/window.lock"), 0644);
    makeFile(at("support/window.address"), 0644);
    // A database the user made read-only stays read-only, for the user alone.
    makeFile(at("support/old.sqlite3"), 0444);
    // A link leads out of the data folder: what it leads to is not the program's.
    const QString outside = m_root.filePath(QStringLiteral("outside.txt"));
    makeFile(outside, 0644);
    ASSERT_TRUE(QFile::link(outside, at("support/shared.txt")));
    // What another user owns is theirs (only root can make that here).
    const bool root = ::geteuid() == 0;
    if (root) {
        makeFile(at("support/theirs.txt"), 0644);
        ASSERT_EQ(::chown(QFile::encodeName(at("support/theirs.txt")).constData(), 65534, 65534), 0);
    }

    ASSERT_EQ(DataFolder::prepare(), std::nullopt);

    for (const char *folder : {"", "support", "documents", "documents/attachments", "cache", "cache/pictures"})
        EXPECT_EQ(permissionBitsOf(at(folder)), 0700u) << folder;
    for (const char *file : {"support/ledra.sqlite3", "support/ledra.sqlite3-wal", "support/prefs.json",
                             "support/window.lock", "support/window.address"})
        EXPECT_EQ(permissionBitsOf(at(file)), 0600u) << file;
    EXPECT_EQ(permissionBitsOf(at("support/old.sqlite3")), 0400u);
    EXPECT_EQ(permissionBitsOf(outside), 0644u);
    if (root) {
        EXPECT_EQ(permissionBitsOf(at("support/theirs.txt")), 0644u);
    }
}

TEST_F(DataFolderTest, ADataFolderThatCannotHoldTheDataIsNamedWithItsCause)
{
    const struct
    {
        const char *name;
        const char *blocked;  // where a file stands in the way
        const char *named;    // the folder the text names
    } cases[] = {
        {"a file in the data folder's place", "", ""},
        {"a file in the support folder's place", "support", "support"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home()).removeRecursively();
        QFile::remove(home());
        if (*c.blocked)
            QDir().mkpath(home());
        makeFile(at(c.blocked), 0644);

        const std::optional<QString> text = DataFolder::prepare();

        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text,
                  DataFolder::unusableText(QDir::cleanPath(at(c.named)), QStringLiteral("那里是一个文件，不是文件夹")));
        EXPECT_TRUE(text->contains(QDir::cleanPath(at(c.named))));
        EXPECT_FALSE(text->contains(QStringLiteral("未知错误")));
    }
}

}  // namespace
