// Reading a start's command line into files and a shortcut, and the request's way between
// two starts, where what arrives is untrusted.
#include "launch_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QStringList launchArgs(std::initializer_list<const char *> parts)
{
    QStringList out;
    for (const char *part : parts)
        out << QString::fromUtf8(part);
    return out;
}

}  // namespace

TEST(LaunchArguments, ReadsFilesAndTheShortcutOfACommandLine)
{
    struct Case
    {
        const char *what;
        QStringList arguments;
        LaunchRequest expected;
    };
    const QString work = QStringLiteral("/home/clerk/下载");
    const Case cases[] = {
        {"nothing", {}, {}},
        {"absolute files in order",
         launchArgs({"/tmp/b.pdf", "/tmp/a 报告.docx"}),
         {{QStringLiteral("/tmp/b.pdf"), QStringLiteral("/tmp/a 报告.docx")}, {}}},
        {"a relative file from the working folder", launchArgs({"../x/./会议.txt"}),
         {{QStringLiteral("/home/clerk/x/会议.txt")}, {}}},
        {"a file URL", launchArgs({"file:///tmp/%E9%80%9A%E7%9F%A5.pdf"}), {{QStringLiteral("/tmp/通知.pdf")}, {}}},
        {"a remote URL is no file", launchArgs({"file://server/share/x.pdf"}), {}},
        {"the shortcut option", launchArgs({"--shortcut", "quick_note"}), {{}, QStringLiteral("quick_note")}},
        {"the shortcut option with =", launchArgs({"--shortcut=quick_record", "/tmp/a"}),
         {{QStringLiteral("/tmp/a")}, QStringLiteral("quick_record")}},
        {"an unknown shortcut is none", launchArgs({"--shortcut", "QUICK_NOTE"}), {}},
        {"a shortcut option without a value", launchArgs({"--shortcut"}), {}},
        {"other options are ignored", launchArgs({"--ignored-argument", "-x", "/tmp/a"}),
         {{QStringLiteral("/tmp/a")}, {}}},
        {"after -- a dash is a file", launchArgs({"--", "--shortcut", "-x"}),
         {{work + QStringLiteral("/--shortcut"), work + QStringLiteral("/-x")}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LaunchRequest got = parseLaunchArguments(c.arguments, work);
        EXPECT_EQ(got.files, c.expected.files);
        EXPECT_EQ(got.shortcut, c.expected.shortcut);
    }
}

TEST(LaunchArguments, KeepsAtMostTheFirstHundredFiles)
{
    QStringList arguments;
    for (int i = 0; i < 130; ++i)
        arguments << QStringLiteral("/tmp/f%1").arg(i);
    const LaunchRequest got = parseLaunchArguments(arguments, QStringLiteral("/"));
    ASSERT_EQ(got.files.size(), kLaunchMaxFiles);
    EXPECT_EQ(got.files.last(), QStringLiteral("/tmp/f99"));
}

TEST(LaunchRequestMessage, ARequestComesBackAsItWasSent)
{
    const LaunchRequest sent{{QStringLiteral("/tmp/通知 1.pdf"), QStringLiteral("/srv/x.xlsx")}, kQuickRecordShortcut};
    const std::optional<LaunchRequest> back = decodeLaunchRequest(encodeLaunchRequest(sent));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sent);
}

TEST(LaunchRequestMessage, UntrustedBytesGiveNothingOrOnlyTheSoundParts)
{
    const auto message = [](const QJsonObject &object) { return QJsonDocument(object).toJson(); };
    EXPECT_FALSE(decodeLaunchRequest("not json"));
    EXPECT_FALSE(decodeLaunchRequest("[1,2]"));
    EXPECT_FALSE(decodeLaunchRequest(message({{"v", 2}, {"files", QJsonArray{"/tmp/a"}}})));
    EXPECT_FALSE(decodeLaunchRequest(QByteArray(kLaunchMaxMessageBytes + 1, ' ')));

    const QString tooLong = QStringLiteral("/") + QString(5000, QLatin1Char('a'));
    const std::optional<LaunchRequest> mixed = decodeLaunchRequest(message(
        {{"v", 1},
         {"shortcut", "rm -rf"},
         {"files", QJsonArray{"/tmp/ok.pdf", "relative.pdf", "/tmp/../etc/passwd", 42, tooLong, "",
                              QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b")}}}));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->files, QStringList{QStringLiteral("/tmp/ok.pdf")});
    EXPECT_TRUE(mixed->shortcut.isEmpty());

    QJsonArray many;
    for (int i = 0; i < 150; ++i)
        many.append(QStringLiteral("/tmp/f%1").arg(i));
    const std::optional<LaunchRequest> capped = decodeLaunchRequest(message({{"v", 1}, {"files", many}}));
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->files.size(), kLaunchMaxFiles);
}
