#pragma once

#include "app_export.h"

#include <QString>
#include <QStringList>

// The name filters of the program's file dialogs ("Word 文档(*.docx *.DOCX)"), so that each
// dialog says which files it is for and the clerk can still pick any file: every list ends
// with "所有文件(*)". Patterns name both letter cases, since the desktop's choosers match a
// file's name case by case.
namespace FileTypeFilters {

// The text that offers every file.
LEDRA_APP_EXPORT QString anyFile();

// A save dialog for a file of this suggested name: its type first where the program knows it
// (an .ombak backup, a Word document, a PNG picture...), then every file.
LEDRA_APP_EXPORT QStringList forSaving(const QString &suggestedName);
// The extension (without the dot, lower case) a name typed without one gets in that dialog;
// empty where the type is unknown.
LEDRA_APP_EXPORT QString defaultSuffix(const QString &suggestedName);

// Opening a backup archive.
LEDRA_APP_EXPORT QStringList backups();
// Adding an attachment: first every type a file comes in as (documents, sheets, slides,
// pictures, sound, archives and text, as the desktop entry offers them), then each group.
LEDRA_APP_EXPORT QStringList attachments();
// Pictures only (an avatar).
LEDRA_APP_EXPORT QStringList images();
// The texts the document tools read.
LEDRA_APP_EXPORT QStringList documents();

}  // namespace FileTypeFilters
