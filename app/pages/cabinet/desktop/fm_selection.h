#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/folders_table.h"

#include <QHash>
#include <QString>

#include <vector>

class ProviderContainer;

// Selects the folder in the desktop file manager: the folder becomes the selected one, the
// selected file is cleared, and every folder above it (not the folder itself) is expanded.
LEDRA_APP_EXPORT void fmSelectFolder(ProviderContainer &providers, const QString &folderId,
                                     const QHash<QString, Folder> &foldersById);

// Shows the file in its folder: selects the folder the file lists in (the root for no or an
// unknown folder), then the file.
LEDRA_APP_EXPORT void fmLocateFile(ProviderContainer &providers, const Attachment &file,
                                   const std::vector<Folder> &folders);
