#pragma once

#include <QString>

#include <optional>

// The data folder before anything is opened in it: whether it can hold the program's files,
// and, since a clerk's data is the clerk's alone, that what the program keeps there is for
// its user only.
namespace DataFolder {

// Why `folder` cannot hold the program's files, in words to follow its name: it is a file or
// something else that is no folder, it cannot be written (no permission, a read-only disk),
// the disk is full, or the system's own words. Empty when a file can be made in it. A missing
// folder is made (owner-only) first.
QString problemOf(const QString &folder);

// What a start says when the data folder cannot be used: the folder and why.
QString unusableText(const QString &folder, const QString &cause);

// Makes the data folder (AppPaths::dataHome()) and its support folder, documents folder and
// cache folder owner-only, and tightens what this user owns of an existing one: the data
// folder and every folder in those to 0700, the files of the support folder (the database
// with its journal and WAL files, the preferences, the window's lock and address) to the
// owner's own rights; nothing is followed through a link and nothing of another user's is
// changed. The ready-to-show text when the data folder or its support folder cannot be used.
std::optional<QString> prepare();

}  // namespace DataFolder
