// Reading a start's command line into files and a shortcut, and the request's way between
// two starts, where what arrives is untrusted.
#include "launch_request.h"

#include "core/platform/native_path.h"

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
        {"a relative file from the working folder",
         launchArgs({"../x/./会议.txt"}),
         {{QStringLiteral("/home/clerk/x/会议.txt")}, {}}},
        {"a file URL", launchArgs({"file:///tmp/%E9%80%9A%E7%9F%A5.pdf"}), {{QStringLiteral("/tmp/通知.pdf")}, {}}},
        {"another machine's URL stays as given, for the window to refuse",
         launchArgs({"file://server/share/x.pdf"}),
         {{QStringLiteral("file://server/share/x.pdf")}, {}}},
        {"an empty argument is no file", launchArgs({""}), {}},
        {"the shortcut option", launchArgs({"--shortcut", "quick_note"}), {{}, QStringLiteral("quick_note")}},
        {"the shortcut option with =",
         launchArgs({"--shortcut=quick_record", "/tmp/a"}),
         {{QStringLiteral("/tmp/a")}, QStringLiteral("quick_record")}},
        {"an unknown shortcut is none", launchArgs({"--shortcut", "QUICK_NOTE"}), {}},
        {"a shortcut option without a value", launchArgs({"--shortcut"}), {}},
        {"other options are ignored",
         launchArgs({"--ignored-argument", "-x", "/tmp/a"}),
         {{QStringLiteral("/tmp/a")}, {}}},
        {"after -- a dash is a file",
         launchArgs({"--", "--shortcut", "-x"}),
         {{work + QStringLiteral("/--shortcut"), work + QStringLiteral("/-x")}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LaunchRequest got = parseLaunchArguments(c.arguments, work);
        EXPECT_EQ(got.files, c.expected.files);
        EXPECT_EQ(got.shortcut, c.expected.shortcut);
    }
}

TEST(LaunchArguments, KeepsEveryFileAndCutsAnOverlongPathJustPastTheLimit)
{
    QStringList arguments;
    for (int i = 0; i < 500; ++i)
        arguments << QStringLiteral("/tmp/f%1").arg(i);
    const QString overlong = QStringLiteral("/tmp/") + QString(9000, QChar(0x6587));
    arguments << overlong;
    const LaunchRequest got = parseLaunchArguments(arguments, QStringLiteral("/"));
    ASSERT_EQ(got.files.size(), 501);
    EXPECT_EQ(got.files.at(499), QStringLiteral("/tmp/f499"));
    // Still recognisably too long when it reaches the running window.
    EXPECT_EQ(got.files.last(), overlong.left(kLaunchMaxPathLength + 1));
}

// What goes over: every file of a request, in order, in messages that each fit the limits
// that the running window reads (and that an earlier version of it reads too).
TEST(LaunchRequestMessage, ALongRequestGoesOverInMessagesThatTogetherCarryEveryFile)
{
    struct Case
    {
        const char *what;
        int files;
        int nameLength;  // characters of each file's name
        qsizetype messages;
    };
    const Case cases[] = {
        {"five hundred short names", 500, 10, 5},
        {"three hundred names near the path limit", 300, 4000, 0},  // as many as the bytes allow
        {"no files", 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LaunchRequest request{{},
                              kQuickNoteShortcut,
                              QStringLiteral("a1b2-c3"),
                              QStringLiteral("gnome-shell/Ombrel/2144-3-desk_TIME88211")};
        for (int i = 0; i < c.files; ++i)
            request.files << QStringLiteral("/srv/%1/").arg(i) + QString(c.nameLength, QChar(0x62a5));
        const QList<QByteArray> messages = encodeLaunchMessages(request);
        if (c.messages > 0)
            EXPECT_EQ(messages.size(), c.messages);
        else
            EXPECT_GT(messages.size(), c.files / kLaunchFilesPerMessage);
        LaunchRequest back;
        for (qsizetype i = 0; i < messages.size(); ++i) {
            EXPECT_LE(messages[i].size(), kLaunchMaxMessageBytes);
            const std::optional<LaunchRequest> part = decodeLaunchRequest(messages[i]);
            ASSERT_TRUE(part) << "message " << i;
            EXPECT_LE(part->files.size(), kLaunchFilesPerMessage);
            // The shortcut and the launcher's tokens once, with the first message.
            EXPECT_EQ(part->shortcut, i == 0 ? kQuickNoteShortcut : QString());
            EXPECT_EQ(part->activationToken.isEmpty(), i > 0);
            EXPECT_EQ(part->startupId.isEmpty(), i > 0);
            back.files += part->files;
            if (i == 0) {
                back.shortcut = part->shortcut;
                back.activationToken = part->activationToken;
                back.startupId = part->startupId;
            }
        }
        EXPECT_EQ(back, request);
    }
}

TEST(LaunchRequestMessage, UntrustedBytesGiveAWholeMessageOrNothing)
{
    const auto message = [](const QJsonObject &object) { return QJsonDocument(object).toJson(); };
    EXPECT_FALSE(decodeLaunchRequest("not json"));
    EXPECT_FALSE(decodeLaunchRequest("[1,2]"));
    EXPECT_FALSE(decodeLaunchRequest(message({{"v", 2}, {"files", QJsonArray{"/tmp/a"}}})));
    EXPECT_FALSE(decodeLaunchRequest(QByteArray(kLaunchMaxMessageBytes + 1, ' ')));

    // A file that is no text, empty, holds a NUL or is far too long spoils the message: no
    // file of it is taken and the sender hears no answer, rather than losing a part quietly.
    const QString tooLong = QStringLiteral("/") + QString(5000, QLatin1Char('a'));
    for (const QJsonValue &bad : {QJsonValue(42), QJsonValue(""), QJsonValue(tooLong),
                                  QJsonValue(QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b"))}) {
        EXPECT_FALSE(decodeLaunchRequest(message({{"v", 1}, {"files", QJsonArray{"/tmp/ok.pdf", bad}}})));
    }
    QJsonArray many;
    for (int i = 0; i <= kLaunchFilesPerMessage; ++i)
        many.append(QStringLiteral("/tmp/f%1").arg(i));
    EXPECT_FALSE(decodeLaunchRequest(message({{"v", 1}, {"files", many}})));

    // What is no local file is still carried, for the window to name as refused.
    const std::optional<LaunchRequest> kept = decodeLaunchRequest(message(
        {{"v", 1}, {"shortcut", "rm -rf"}, {"files", QJsonArray{"/tmp/ok.pdf", "relative.pdf", "file://server/x"}}}));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->files, (QStringList{QStringLiteral("/tmp/ok.pdf"), QStringLiteral("relative.pdf"),
                                        QStringLiteral("file://server/x")}));
    EXPECT_TRUE(kept->shortcut.isEmpty());
}

// A file whose name is not UTF-8 keeps its bytes from the command line (as such or as a file
// address) to the running window; a window of an earlier version reads its name with U+FFFD.
TEST(LaunchRequestMessage, ANameThatIsNotUtf8KeepsItsBytesOnTheWay)
{
    const QString latin1 = NativePath::fromBytes("/tmp/caf\xe9.txt");
    const LaunchRequest parsed =
        parseLaunchArguments({NativePath::fromBytes("caf\xe9.txt"), QStringLiteral("file:///tmp/caf%E9.txt"),
                              QStringLiteral("/tmp/报告.pdf")},
                             QStringLiteral("/tmp"));
    ASSERT_EQ(parsed.files, (QStringList{latin1, latin1, QStringLiteral("/tmp/报告.pdf")}));

    const QList<QByteArray> messages = encodeLaunchMessages(parsed);
    ASSERT_EQ(messages.size(), 1);
    const std::optional<LaunchRequest> arrived = decodeLaunchRequest(messages.front());
    ASSERT_TRUE(arrived);
    EXPECT_EQ(NativePath::toBytes(arrived->files.front()), QByteArray("/tmp/caf\xe9.txt"));
    EXPECT_EQ(arrived->files, parsed.files);
    const QJsonArray shown =
        QJsonDocument::fromJson(messages.front()).object().value(QStringLiteral("files")).toArray();
    EXPECT_EQ(shown.at(0).toString(), QStringLiteral("/tmp/caf\uFFFD.txt"));

    // Bytes that are no Base64, or hold a NUL, leave the file as "files" has it.
    for (const char *bad : {"%%%", "L3RtcC9hAGI="}) {
        const QJsonObject object{{"v", 1}, {"files", QJsonArray{"/tmp/a.pdf"}}, {"nativeFiles", QJsonArray{bad}}};
        const std::optional<LaunchRequest> kept = decodeLaunchRequest(QJsonDocument(object).toJson());
        ASSERT_TRUE(kept) << bad;
        EXPECT_EQ(kept->files, QStringList{QStringLiteral("/tmp/a.pdf")}) << bad;
    }
}

// A token reaches the window manager in a message of its own; one that could break out of it
// (quotes, blanks, control characters) or is absurdly long is dropped on either side, and the
// request's files still go over.
TEST(LaunchRequestMessage, OnlySoundLauncherTokensTravel)
{
    struct Case
    {
        const char *what;
        QString token;
        bool sound;
    };
    const Case cases[] = {
        {"a startup id", QStringLiteral("xfce4-panel/Ombrel/1234-5-desk_TIME4242"), true},
        {"an activation token", QStringLiteral("8d4f0c2e-1a7b-4a53-9a0c-5f7f0c6b9e11"), true},
        {"the longest", QString(kLaunchMaxTokenLength, QLatin1Char('t')), true},
        {"empty", QString(), false},
        {"too long", QString(kLaunchMaxTokenLength + 1, QLatin1Char('t')), false},
        {"a blank", QStringLiteral("id with_TIME1"), false},
        {"a quote", QStringLiteral("id\"_TIME1"), false},
        {"a backslash", QStringLiteral("id\\_TIME1"), false},
        {"a line break", QStringLiteral("id\nNAME=x"), false},
        {"not ASCII", QStringLiteral("启动_TIME1"), false},
    };
    const auto message = [](const QJsonObject &object) { return QJsonDocument(object).toJson(); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(soundActivationToken(c.token), c.sound);
        const std::optional<LaunchRequest> got = decodeLaunchRequest(message(
            {{"v", 1}, {"files", QJsonArray{"/tmp/a.pdf"}}, {"activation_token", c.token}, {"startup_id", c.token}}));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->files, QStringList{QStringLiteral("/tmp/a.pdf")});
        EXPECT_EQ(got->activationToken, c.sound ? c.token : QString());
        EXPECT_EQ(got->startupId, c.sound ? c.token : QString());
    }
    EXPECT_TRUE(
        decodeLaunchRequest(message({{"v", 1}, {"files", QJsonArray{}}, {"startup_id", 42}}))->startupId.isEmpty());
}

TEST(LaunchRequestMessage, TheRunningWindowsReceiptComesBackAsSentOrNotAtAll)
{
    const LaunchReceipt sent{100, 400};
    EXPECT_EQ(decodeLaunchReceipt(encodeLaunchReceipt(sent)), sent);
    EXPECT_FALSE(decodeLaunchReceipt("k"));
    EXPECT_FALSE(decodeLaunchReceipt(R"({"taken":"1","refused":0})"));
    EXPECT_FALSE(decodeLaunchReceipt(R"({"taken":-1,"refused":0})"));
    EXPECT_FALSE(decodeLaunchReceipt(R"({"taken":3})"));
}
