#pragma once

#include <QString>

class QFileDevice;

// Folders that only this user can enter, for what must not be shared with the other users of
// the machine: the socket that keeps the program to one window, and the short-lived files
// (recordings being made, backups being built, share copies). A name in the shared temporary
// folder can be taken first by anyone, so a folder found there is used only when it is a real
// folder (not a link) that this user owns and that no one else could write into.
namespace PrivateFolder {

// Makes `path` this user's private folder: created with mode 0700 when missing (its parent
// must exist); an existing one is taken only when it is a folder, not a link, owned by this
// user and not writable by others, and its mode is then narrowed to 0700. False when the
// folder is someone else's, a link, a file, open to others' writes, or cannot be made.
bool ensure(const QString &path);

// The user's runtime folder ($XDG_RUNTIME_DIR) when it is one only this user can enter (an
// absolute path to a folder, not a link, owned by this user, mode 0700); empty otherwise.
QString runtimeFolder();

// This user's folder for short-lived files: "ombrel-<user id>" in the temporary folder; when
// that name is taken by someone else, "ombrel/run" in the user's own cache folder. Empty
// when neither can be had.
QString userTempFolder();

// Where the program's local sockets live: the runtime folder, else userTempFolder().
QString socketFolder();

// Makes `path` with any missing parents, each folder it makes with mode 0700 whatever the
// umask; folders that exist are left as they are. False when it cannot be made (errno then
// says why).
bool makePath(const QString &path);

// Narrows what this user owns at `path` to the owner alone: a folder to 0700, a regular file
// to the owner's own rights (0644 becomes 0600; one the user made read-only stays so). A link
// (never followed), what another user owns and anything else is left alone.
void narrowToOwner(const QString &path);

// Narrows `file` (open, or a QSaveFile being written) to its owner alone (0600), for a file
// that is made in the data folder; false when the system refused.
bool restrictToOwner(QFileDevice &file);

}  // namespace PrivateFolder
