/*
 * Drives ExternalInput the way the host does: a call on its channel is parsed, dropped paths are
 * read from disk, and the result goes as an event to the listener on top of a stack. Screens push
 * themselves with activate and leave with deactivate, and the top is looked up at each delivery. A
 * drop first sends the end of the hover and, once reading is done, one event with the files and
 * the number of unreadable paths. The tests use real files, links and a named pipe in a temporary
 * directory, because the rules depend on what a path leads to.
 */
#include "core/devices/external_input.h"
#include "core/files/external_file_rules.h"
#include "core/platform/native_path.h"
#include "core/platform/platform_channels.h"
#include "support/file_fixtures.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Keeps each delivered event in order, so a test can check both what a listener received and that
// it received nothing.
class RecordingListener final : public ExternalInputListener
{
public:
    QList<ExternalInputEvent> events;
    void onExternalInput(const ExternalInputEvent &event) override { events.append(event); }
};

// Builds the arguments of a drop call: a map whose "paths" entry holds the list as a single value.
QVariantMap dropOf(const QStringList &paths)
{
    return {{QStringLiteral("paths"), QVariant(paths)}};
}

// The channels are declared before the input that is built on them. The two listeners stand for
// two screens, so that tests can show which of them is served. The temporary directory is removed
// along with the fixture.
class ExternalInputTest : public ::testing::Test
{
protected:
    PlatformChannels channels;
    ExternalInput input{channels};
    RecordingListener sheet;
    RecordingListener page;
    QTemporaryDir dir;

    // Writes a real file into the temporary directory and returns its full path, ready to be put
    // into a drop.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // Plays the host's part and waits until the call has settled, including the reading of dropped
    // files. Events can therefore be checked as soon as it returns.
    QVariant hostCall(const QString &method, const QVariant &arguments)
    {
        return settled(channels.invokeApp(ChannelNames::externalInput, method, arguments)).result();
    }
};

}  // namespace

TEST_F(ExternalInputTest, TheHandlerIsInstalledByTheFirstActivationAndStays)
{
    EXPECT_FALSE(channels.hasAppHandler(ChannelNames::externalInput));
    EXPECT_TRUE(input.externalInputActivate(&sheet));
    input.externalInputDeactivate(&sheet);
    // The handler outlives the last listener. This is what allows a drop to be noticed, and
    // reported as unclaimed, when no screen is active.
    EXPECT_TRUE(channels.hasAppHandler(ChannelNames::externalInput));
}

TEST_F(ExternalInputTest, HoverReportsReachTheTopListenerOnly)
{
    input.externalInputActivate(&sheet);
    input.externalInputActivate(&page);
    // The host gets no value back from a hover report.
    EXPECT_FALSE(hostCall(QStringLiteral("onDropHover"), QVariantMap{{"enter", true}}).isValid());
    hostCall(QStringLiteral("onDropHover"), QVariantMap{{"enter", false}});
    // Only a real boolean true inside the map means entering. The number 1 and a bare true both
    // read as leaving, and each still produces an event. The unknown method below produces none,
    // so five calls give four events.
    hostCall(QStringLiteral("onDropHover"), QVariantMap{{"enter", 1}});
    hostCall(QStringLiteral("onDropHover"), QVariant(true));
    hostCall(QStringLiteral("onSomethingElse"), QVariantMap{{"enter", true}});

    EXPECT_TRUE(sheet.events.isEmpty());
    ASSERT_EQ(page.events.size(), 4);
    const bool expected[] = {true, false, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(page.events[i].kind, ExternalInputEventKind::dropHover);
        EXPECT_EQ(page.events[i].hovering, expected[i]) << i;
        EXPECT_TRUE(page.events[i].files.isEmpty());
    }
}

TEST_F(ExternalInputTest, DeactivatingWithoutAListenerGivesEventsBackToTheEarlierOne)
{
    input.externalInputActivate(&sheet);
    input.externalInputActivate(&page);
    // Without an argument the top entry is removed, whoever it belongs to.
    input.externalInputDeactivate();
    EXPECT_EQ(input.currentListener(), &sheet);
    input.externalInputDeactivate(&page);  // not on the stack: nothing happens
    EXPECT_EQ(input.currentListener(), &sheet);

    // The same listener may be on the stack more than once. Each activation adds an entry and each
    // deactivation takes away one, so the two have to be paired.
    input.externalInputActivate(&page);
    input.externalInputActivate(&page);
    input.externalInputDeactivate(&page);
    EXPECT_EQ(input.currentListener(), &page);  // the second entry is still there
    input.externalInputDeactivate(&page);
    input.externalInputDeactivate(&sheet);
    // Deactivating on an empty stack must do nothing.
    input.externalInputDeactivate();
    EXPECT_EQ(input.currentListener(), nullptr);
    hostCall(QStringLiteral("onDropHover"), QVariantMap{{"enter", true}});  // nobody listens
}

TEST_F(ExternalInputTest, ADropEndsTheHoverThenDeliversTheReadFilesInOrder)
{
    input.externalInputActivate(&page);
    const QString report = file(QStringLiteral("报告.pdf"), "pdf");
    const QString photo = file(QStringLiteral("photo.JPG"), "jpg");
    // The paths are given in the opposite order to that in which the files were created, so the
    // expected list can only follow the drop.
    hostCall(QStringLiteral("onDrop"), dropOf({photo, report}));

    // The hover ends before the files arrive, so a screen can drop its highlight without waiting
    // for the reading.
    ASSERT_EQ(page.events.size(), 2);
    EXPECT_EQ(page.events[0].kind, ExternalInputEventKind::dropHover);
    EXPECT_FALSE(page.events[0].hovering);
    EXPECT_EQ(page.events[1].kind, ExternalInputEventKind::dropFiles);
    EXPECT_EQ(page.events[1].files,
              (QList<ExternalDroppedFile>{{QStringLiteral("photo.JPG"), "jpg"}, {QStringLiteral("报告.pdf"), "pdf"}}));
}

TEST_F(ExternalInputTest, WhatADropCannotTakeIsCountedAndLinksMustLeadToARegularFile)
{
    input.externalInputActivate(&page);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString hidden = file(QStringLiteral(".env"), "secret");
    const QString notes = file(QStringLiteral("notes.txt"), "n");
    const QString tool = file(QStringLiteral("tool.exe"), "MZ");
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    // Opening a pipe that has no writer would block, so it has to be recognised by its type before
    // any attempt to read it.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Returns the path of the link itself, not of its target. It uses EXPECT_TRUE because the
    // fatal assertions cannot be used in a function that returns a value.
    const auto link = [&](const QString &target, const QString &name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    const QString dangling = link(dir.filePath(QStringLiteral("gone.pdf")), QStringLiteral("dangling.pdf"));
    const QString toFolder = link(folder, QStringLiteral("folder-link.pdf"));
    const QString disguised = link(tool, QStringLiteral("photo.png"));
    const QString toNotes = link(notes, QStringLiteral("notes-link.txt"));

    // Links named like documents that lead into the system's trees: a process's environment,
    // a kernel setting, a device.
    const QString environment = link(QStringLiteral("/proc/self/environ"), QStringLiteral("env.txt"));
    // This target is a directory, yet it is expected among the system files and not among the
    // unreadable paths like folder-link.pdf. The check for system trees therefore has to come
    // before the check for a regular file.
    const QString setting = link(QStringLiteral("/sys/kernel/mm"), QStringLiteral("settings.txt"));
    // Reading this device would never reach an end, so the target must be judged before any read.
    const QString device = link(QStringLiteral("/dev/zero"), QStringLiteral("zero.bin"));
    const QString lineBreak = file(QStringLiteral("会议\n纪要.docx"), "minutes");
    const QString onlyLineBreak = file(QStringLiteral("\n"), "untitled");

    hostCall(QStringLiteral("onDrop"),
             dropOf({folder, dir.filePath(QStringLiteral("missing.txt")), dangling, fifo, QStringLiteral("/dev/null"),
                     toFolder, disguised, hidden, toNotes, environment, setting, device,
                     QStringLiteral("/proc/self/status"), lineBreak, onlyLineBreak}));
    ASSERT_EQ(page.events.size(), 2);
    EXPECT_EQ(page.events[1].kind, ExternalInputEventKind::dropFiles);
    // Fifteen paths were dropped. The five that count here are the folder, the missing file, the
    // dangling link, the pipe and the link to the folder. The other ten appear in the list below,
    // read or not.
    EXPECT_EQ(page.events[1].unreadable, 5);
    // The link named like a picture is judged by the program it leads to, the hidden file by
    // its name; neither is read. A link to a regular file is read under its own name. Nothing
    // of /proc, /sys or /dev is read, whatever the link is called. A name with a line break is
    // read under its name without it, one of nothing but a line break under a placeholder.
    EXPECT_EQ(page.events[1].files,
              (QList<ExternalDroppedFile>{ExternalDroppedFile::inSystemTree(QStringLiteral("null")),
                                          ExternalDroppedFile::unread(QStringLiteral("tool.exe"), 2),
                                          ExternalDroppedFile::unread(QStringLiteral(".env"), 6),
                                          {QStringLiteral("notes-link.txt"), "n"},
                                          ExternalDroppedFile::inSystemTree(QStringLiteral("env.txt")),
                                          ExternalDroppedFile::inSystemTree(QStringLiteral("settings.txt")),
                                          ExternalDroppedFile::inSystemTree(QStringLiteral("zero.bin")),
                                          ExternalDroppedFile::inSystemTree(QStringLiteral("status")),
                                          {QStringLiteral("会议纪要.docx"), "minutes"},
                                          {kUnnamedExternalFile, "untitled"}}));

    // Only folders: the drop still says that nothing could be taken.
    hostCall(QStringLiteral("onDrop"), dropOf({folder}));
    // Each drop adds two events, so the files of this second drop are at index 3.
    ASSERT_EQ(page.events.size(), 4);
    EXPECT_EQ(page.events[3].kind, ExternalInputEventKind::dropFiles);
    EXPECT_TRUE(page.events[3].files.isEmpty());
    EXPECT_EQ(page.events[3].unreadable, 1);
}

TEST_F(ExternalInputTest, ADropThatNoScreenTakesIsReportedAndNotRead)
{
    int unclaimed = 0;
    QObject::connect(&input, &ExternalInput::unclaimedDrop, [&] { ++unclaimed; });
    // Activating once installs the channel handler, and deactivating then leaves it without a
    // listener. Without this pair the drop would find no handler at all.
    input.externalInputActivate(&page);
    input.externalInputDeactivate(&page);
    hostCall(QStringLiteral("onDrop"), dropOf({file(QStringLiteral("a.pdf"), "x")}));
    EXPECT_EQ(unclaimed, 1);
    EXPECT_TRUE(page.events.isEmpty());
    input.deliverPaste({}, 0);  // nothing read, nothing unreadable: no event
    // Even with a listener present, a paste that brought nothing and failed on nothing stays
    // silent. The drop of a single folder differs, because its unreadable count is 1.
    input.externalInputActivate(&page);
    input.deliverPaste({}, 0);
    EXPECT_TRUE(page.events.isEmpty());
}

TEST_F(ExternalInputTest, ArgumentsThatAreNotADropListReadAsNoPaths)
{
    EXPECT_EQ(parseDropPaths(QVariant()), QStringList());
    // A single string is not taken as a list of one. In a real list, entries that are not strings
    // are skipped and the others keep their order, so 3 disappears between /a and /b.
    EXPECT_EQ(parseDropPaths(QVariantMap{{"paths", QStringLiteral("/a")}}), QStringList());
    EXPECT_EQ(parseDropPaths(QVariantMap{{"paths", QVariantList{QStringLiteral("/a"), 3, QStringLiteral("/b")}}}),
              (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    EXPECT_TRUE(parseDropHover(QVariantMap{{"enter", true}}));
    // The text "true" is not a boolean, so it does not count, although QVariant could convert it.
    EXPECT_FALSE(parseDropHover(QVariantMap{{"enter", QStringLiteral("true")}}));
}

TEST_F(ExternalInputTest, DroppedNamesAreOneSafeComponentWhateverTheSeparator)
{
    const QString path = file(QStringLiteral("a.pdf"), "x");
    // Calls the reading step directly, with neither channel nor listener, to look at the names
    // alone.
    QList<ExternalDroppedFile> files = readDroppedFiles({path}).files;
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].name, QStringLiteral("a.pdf"));  // not the whole path

    // The question mark is allowed on this file system, so the file really exists under that name.
    // Only the reported name has it replaced by an underscore.
    const QString odd = file(QStringLiteral("what?.txt"), "x");
    files = readDroppedFiles({odd}).files;
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].name, QStringLiteral("what_.txt"));

    // A hidden name after a backslash is listed unread, for the importer to refuse.
    const QString backslashed = file(QStringLiteral("dir\\.hidden"), "x");
    // The backslash is an ordinary character in a file name here, but it is treated as a
    // separator: only the part after it remains, and the rule for hidden names is applied to that.
    // The 1 is the size of the file, which is known without reading it.
    EXPECT_EQ(readDroppedFiles({backslashed}).files,
              QList<ExternalDroppedFile>{ExternalDroppedFile::unread(QStringLiteral(".hidden"), 1)});
}

// A dropped file is judged by what it is: a picture.png that is a link to a program, and a
// document whose bytes are a program's, are kept out on their first bytes, never read whole.
// A name that is not UTF-8 is read under its readable form, a name of blanks as unnamed.
TEST_F(ExternalInputTest, DroppedFilesAreJudgedByWhatTheyAreAndReadWhateverTheirNames)
{
    // A real executable from the search path is needed, because the link's target is judged by its
    // content.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("env"));
    ASSERT_FALSE(program.isEmpty());
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(QFile::link(program, picture));
    // The literal is split after the first byte because a hex escape swallows following hex
    // digits, and E is one. The explicit length of 7 covers the header bytes; with the 1000 zeros
    // the file has 1007 bytes, which is the size expected for report.pdf below.
    const QByteArray elf = QByteArray("\x7f"
                                      "ELF\x02\x01\x01",
                                      7)
                           + QByteArray(1000, '\0');
    const QString report = file(QStringLiteral("report.pdf"), elf);
    const QString blank = file(QStringLiteral("  "), "blank");
    // The name contains a byte that is not valid UTF-8, so the path is put together as raw bytes.
    // Going through a QString would encode the letter differently and create another name.
    const QString latin1 = writeFileOfBytePath(QFile::encodeName(dir.path()) + "/caf\xe9.txt", "latin");

    const DroppedFiles read = readDroppedFiles({picture, report, blank, latin1});

    EXPECT_EQ(read.unreadable, 0);
    // For the link, the expected size is that of the program it leads to, while the name remains
    // that of the link.
    EXPECT_EQ(read.files, (QList<ExternalDroppedFile>{
                              ExternalDroppedFile::program(QStringLiteral("picture.png"), QFileInfo(program).size()),
                              ExternalDroppedFile::program(QStringLiteral("report.pdf"), elf.size()),
                              {kUnnamedExternalFile, "blank"},
                              {QStringLiteral("café.txt"), "latin"}}));
    // The names alone would let all four files pass, so the refusal must follow from the program
    // mark and from nothing else.
    for (const ExternalDroppedFile &file : read.files)
        EXPECT_EQ(file.refusedType(), file.isProgram) << file.name.toStdString();
    // A file whose bytes came some other way is judged by them too.
    EXPECT_TRUE(ExternalDroppedFile(QStringLiteral("notes.txt"), "#!/bin/sh\necho notes\n").refusedType());
}

TEST_F(ExternalInputTest, TheListenerIsLookedUpAgainWhenTheFilesHaveBeenRead)
{
    input.externalInputActivate(&sheet);
    const QString report = file(QStringLiteral("r.pdf"), "pdf");
    // The call is deliberately not waited for here, so that the next line changes the stack while
    // the drop is still being handled.
    auto answered = channels.invokeApp(ChannelNames::externalInput, QStringLiteral("onDrop"), dropOf({report}));
    input.externalInputActivate(&page);  // a page opens while the files are read
    settled(answered);
    // The hover end went to the sheet, which was on top when the drop arrived, and the files went
    // to the page, which was on top when the reading finished. A listener remembered from the
    // start of the drop would have given both events to the sheet.
    ASSERT_EQ(page.events.size(), 1);
    EXPECT_EQ(page.events[0].kind, ExternalInputEventKind::dropFiles);
    ASSERT_EQ(sheet.events.size(), 1);
    EXPECT_EQ(sheet.events[0].kind, ExternalInputEventKind::dropHover);
}
