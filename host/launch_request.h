#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What one start of the program asks of the running window: files to take in (from the file
// manager's "Open with") and a launcher shortcut ("quick_note" or "quick_record").
struct LaunchRequest
{
    QStringList files;  // absolute paths, in the order given
    QString shortcut;   // empty, "quick_note" or "quick_record"

    bool isEmpty() const { return files.isEmpty() && shortcut.isEmpty(); }
    friend bool operator==(const LaunchRequest &, const LaunchRequest &) = default;
};

// The launcher shortcuts the program knows.
inline const QString kQuickNoteShortcut = QStringLiteral("quick_note");
inline const QString kQuickRecordShortcut = QStringLiteral("quick_record");

// At most this many files travel in one request; the rest are dropped.
inline constexpr int kLaunchMaxFiles = 100;
// The longest encoded request the running window reads.
inline constexpr qsizetype kLaunchMaxMessageBytes = 512 * 1024;

// The request of a command line (without the program path): "--shortcut NAME" or
// "--shortcut=NAME" picks a shortcut (the last one wins; unknown names are dropped), "--"
// ends the options, other arguments that begin with "-" are ignored, and every other
// argument is a file: a "file:" URL becomes its local path and a relative path is taken
// from `workingDir`.
LaunchRequest parseLaunchArguments(const QStringList &arguments, const QString &workingDir);

// The request as it travels between two starts of the program, and back. Decoding treats
// the bytes as untrusted: anything malformed gives nothing; files that are not absolute
// paths, longer than 4096 characters or beyond the first kLaunchMaxFiles are dropped, and
// an unknown shortcut becomes none.
QByteArray encodeLaunchRequest(const LaunchRequest &request);
std::optional<LaunchRequest> decodeLaunchRequest(const QByteArray &bytes);
