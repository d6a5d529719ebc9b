#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What one start of the program asks of the running window: files to take in (from the file
// manager's "Open with") and a launcher shortcut ("quick_note" or "quick_record"), with the
// launcher's tokens that let the running window come to the front in its stead.
struct LaunchRequest
{
    QStringList files;  // the files as given, in order (see parseLaunchArguments)
    QString shortcut;   // empty, "quick_note" or "quick_record"
    // The launch's activation token on Wayland (XDG_ACTIVATION_TOKEN) and its startup
    // notification id on X11 (DESKTOP_STARTUP_ID); empty when the start had none.
    QString activationToken = {};
    QString startupId = {};

    bool isEmpty() const { return files.isEmpty() && shortcut.isEmpty(); }
    friend bool operator==(const LaunchRequest &, const LaunchRequest &) = default;
};

// What the running window did with the files of one request, the moment they arrived: how
// many it took in to stage and how many it refused (the window names each refused file).
struct LaunchReceipt
{
    int taken = 0;
    int refused = 0;

    friend bool operator==(const LaunchReceipt &, const LaunchReceipt &) = default;
};

// The launcher's tokens of this start, from its environment; empty where a token is missing or
// is not sound (see soundActivationToken). Read them before the application object exists:
// Qt's X11 platform takes DESKTOP_STARTUP_ID out of the environment.
struct LaunchTokens
{
    QString activationToken;
    QString startupId;

    static LaunchTokens fromEnvironment();
};

// A token as it may travel: 1 to kLaunchMaxTokenLength printable ASCII characters without
// blanks, quotes or backslashes (what launchers make; nothing that needs quoting on its way to
// the window manager).
inline constexpr qsizetype kLaunchMaxTokenLength = 512;
bool soundActivationToken(const QString &token);

// The launcher shortcuts the program knows.
inline const QString kQuickNoteShortcut = QStringLiteral("quick_note");
inline const QString kQuickRecordShortcut = QStringLiteral("quick_record");

// One message between two starts carries at most this many files and this many bytes; a
// longer request goes over in several messages.
inline constexpr int kLaunchFilesPerMessage = 100;
inline constexpr qsizetype kLaunchMaxMessageBytes = 512 * 1024;
// The longest path the program takes; a longer one travels cut to one character more, so
// that the running window can still name it as too long.
inline constexpr qsizetype kLaunchMaxPathLength = 4096;

// The request of a command line (without the program path): "--shortcut NAME" or
// "--shortcut=NAME" picks a shortcut (the last one wins; unknown names are dropped), "--"
// ends the options, other arguments that begin with "-" are ignored, and every other
// non-empty argument is a file: a local "file:" URL becomes its path and a relative path is
// taken from `workingDir`. Nothing is left out here: an argument that names no local file
// (another machine's "file:" URL) stays as it was given, for the running window to refuse by
// name.
LaunchRequest parseLaunchArguments(const QStringList &arguments, const QString &workingDir);

// Files are native paths (see NativePath): a name that is not UTF-8 keeps its own bytes, and
// travels with them between two starts.
//
// The request as it travels between two starts of the program: the messages, in order, each
// within kLaunchFilesPerMessage files and kLaunchMaxMessageBytes bytes; the shortcut travels
// in the first. A request without files is one message. Each message reads as a request of
// its own. The tokens travel in the first message too.
QList<QByteArray> encodeLaunchMessages(const LaunchRequest &request);
// One message, read as untrusted: anything malformed gives nothing (not JSON, another
// version, more than kLaunchFilesPerMessage files, a file that is not a non-empty text
// without NUL characters of at most kLaunchMaxPathLength + 1 characters), never a part of
// the files; an unknown shortcut becomes none, and so does a token that is not sound (the
// window then comes forward as it can without it).
std::optional<LaunchRequest> decodeLaunchRequest(const QByteArray &bytes);

// The running window's answer to one message, and back; malformed bytes give nothing.
QByteArray encodeLaunchReceipt(const LaunchReceipt &receipt);
std::optional<LaunchReceipt> decodeLaunchReceipt(const QByteArray &bytes);
