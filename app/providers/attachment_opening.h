#pragma once

#include "app_export.h"
#include "platform/file_opening.h"

#include <QFuture>
#include <QString>

class Attachment;
class ProviderContainer;

// How an attachment that is not a picture opens on this device: a recording in the recording
// player, any other file in the desktop's default program for its type.

// A recording (by its name or its stored file) kept on this device: it plays in the player.
LEDRA_APP_EXPORT bool playsAsRecording(const Attachment &row);

// A file kept on this device that may go to the desktop's program for its type: not a picture
// (those show in the program), not a recording, and not of a type that runs or installs
// something (the types refused at import, and desktop launchers), by its name or its stored
// file's name.
LEDRA_APP_EXPORT bool opensWithSystem(const Attachment &row);

// Hands the file to the desktop's default program (ProviderFoundation::openLocalFile).
// Finishes with the ready-to-show reason when it did not go: "此类文件不能直接打开",
// "文件不在本机，无法打开", or what fileOpeningRefusal says; empty when the file went to its
// program. The answer may come long after the call (the desktop's opener can take seconds to
// give up): a caller that says it should outlive the page that asked.
LEDRA_APP_EXPORT QFuture<QString> openAttachmentWithSystem(ProviderContainer &providers, const Attachment &row);

// The ready-to-show reason a file did not open: "没有可打开此文件的程序", "默认程序未能打开此文件",
// "此类文件的默认程序是本程序，没有其他可打开它的程序"; empty when it opened.
LEDRA_APP_EXPORT QString fileOpeningRefusal(FileOpening opening);
