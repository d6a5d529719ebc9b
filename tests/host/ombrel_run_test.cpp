// Starts the real program as a user would and checks how it ends.
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct RunResult
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

RunResult runOmbrel(const QString &program, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEDRA_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("OMBREL_CLOSE_WHEN_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("--ignored-argument")});
    RunResult result;
    result.finished = process.waitForFinished(60000);
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

}  // namespace

TEST(OmbrelProgram, ShowsItsWindowAndExitsWithZeroWhenTheWindowIsClosed)
{
    TempHome home;
    const RunResult run = runOmbrel(QStringLiteral(OMBREL_PATH), home.path());
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("window shown"))) << run.out.toStdString();
}

TEST(OmbrelProgram, StartingOnAnEmptyDataFolderCreatesTheDatabase)
{
    TempHome home;
    const RunResult run = runOmbrel(QStringLiteral(OMBREL_PATH), home.path());
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("support/ledra.sqlite3"))));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Start-up failed"))) << run.err.toStdString();
}

TEST(OmbrelProgram, ExitsWithOneWhenTheApplicationLibraryIsMissing)
{
    TempHome home;
    QTemporaryDir lonely;
    const QString copy = lonely.filePath(QStringLiteral("Ombrel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(OMBREL_PATH), copy));
    QFile::setPermissions(copy, QFile::permissions(QStringLiteral(OMBREL_PATH)));
    const RunResult run = runOmbrel(copy, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Failed to create view controller."))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("window shown")));
}
