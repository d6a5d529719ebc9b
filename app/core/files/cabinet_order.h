#pragma once

#include "core/db/attachments_table.h"
#include "core/db/folder_tree.h"
#include "core/models/enums.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The order and the filtering of cabinet file lists, shared by the desktop file manager and
// the phone cabinet. Pure functions: no database, no view state, no input makes them fail.

// How a cabinet file list is ordered; held by the views only, never stored.
enum class FmSortMode { name, date, smart };
// How the desktop file list shows its files: thumbnail cards, the basic or the indexed table.
enum class FmViewMode { thumb, basic, indexed };

template<>
struct EnumValues<FmSortMode>
{
    static constexpr std::array all{FmSortMode::name, FmSortMode::date, FmSortMode::smart};
};
template<>
struct EnumValues<FmViewMode>
{
    static constexpr std::array all{FmViewMode::thumb, FmViewMode::basic, FmViewMode::indexed};
};

QString nameOf(FmSortMode mode);
QString nameOf(FmViewMode mode);
// "名称", "日期", "智能排序".
QString labelOf(FmSortMode mode);
// "缩略图", "基本信息", "索引信息".
QString labelOf(FmViewMode mode);
std::optional<FmSortMode> fmSortModeFromName(const QString &name);
std::optional<FmViewMode> fmViewModeFromName(const QString &name);

// The first number in the name, read from the left: a run of ASCII digits (none when it does
// not fit in 64 bits, and the walk stops there), or a run of the numerals 零 to 九 and 十 that
// reads as a number (else the walk goes on after the run). Other characters are skipped.
std::optional<qint64> firstLeadingNumber(const QString &name);

// Names with a first number before names without; two numbers by size; otherwise (no numbers,
// equal numbers) by UTF-16 code units. Negative, zero or positive.
int smartNameCompare(const QString &a, const QString &b);

// A sorted copy: red-flagged files first, then by the mode (name: UTF-16 code units; date:
// newest created first; smart: smartNameCompare), remaining ties by id ascending.
std::vector<Attachment> sortCabinetFiles(std::vector<Attachment> files, FmSortMode mode);

// The files whose lower-cased name contains the trimmed, lower-cased query, in the given
// order; all files when the trimmed query is empty.
std::vector<Attachment> filterFilesByName(const std::vector<Attachment> &files, const QString &query);

// The red-flagged nodes in their given order, then the others in theirs (the nodes themselves,
// not copies of their subtrees).
std::vector<const FolderNode *> fmSortFolderNodesRedFirst(const std::vector<FolderNode> &nodes);
