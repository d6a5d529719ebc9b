#pragma once

#include "core/db/attachments_table.h"

#include <QString>

#include <optional>

// How the cabinet names and sizes its files: the extension, the type badge and category
// texts, and the size text. Pure and total, except the two size reads, which look at the disk.

// The text after the last "." lower-cased; empty without a dot or when the dot ends the name
// ("Report.PDF" pdf, "a.tar.gz" gz, ".env" env, "name." empty).
QString fileExtOf(const QString &name);

// The short upper-case label of the type badge ("DOCX", "PDF", "FILE" for no extension, else
// the extension's first four letters upper-cased).
QString typeLabelOf(const QString &ext);

// The type category text ("Word 文档", "图片", "文件" for no extension, else the whole extension
// upper-cased).
QString typeCategoryLabel(const QString &ext);

// "—" below 0, "N B", "N.N KB"/"N KB", "N.N MB", "N.NN GB"; the unit is chosen before rounding.
QString formatFileSize(qint64 bytes);

// The length of the file at the path, or none when there is none or it cannot be read.
std::optional<qint64> probeLocalFileSize(const QString &path);

// The size of a cabinet file: the decoded length of an inline "data:" address, the length of
// the local file otherwise; none when the path is empty or unreadable.
std::optional<qint64> attachmentSizeBytes(const Attachment &file);

// formatFileSize of the file's size, or "—" when it is unknown.
QString fileSizeText(const Attachment &file);
