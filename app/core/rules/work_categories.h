#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The two name lists that classify tasks: work categories (seven built-ins plus the user's
// own) and departments (the user's own only). Both are synchronised documents in
// app_settings rows; tasks refer to entries by name. Everything here is pure: the document
// codecs, the reading of old category rows, the list edits and the checks that the
// management sheets run before saving.

inline constexpr char kWorkCategoriesSettingKey[] = "sync_kv_work_categories";
inline constexpr char kDepartmentsSettingKey[] = "sync_kv_departments";

// The category that cannot be renamed or removed; tasks of a removed category fall back to it.
QString defaultCategory();
// "任务", "会议", "公文", "外出", "用章", "物资", "日程".
const QStringList &builtinCategories();

// The built-ins, then every given name that is not a built-in, in the given order.
QStringList allCategoryOptions(const QStringList &names);

// The names of a stored categories row, current or old format: texts only, trimmed, blanks
// and repeats dropped. Unreadable or wrongly shaped text gives an empty list.
QStringList decodeCustomCategories(const QString &text);
// True when the text is a current-format categories document (an object whose "v" is 2).
bool isCategoriesRowMigrated(const QString &text);
// {"v":2,"items":[...]}.
QString encodeCustomCategories(const QStringList &names);

// The category list held by the settings row: the built-ins while the row is absent, the
// stored list as it is for a current-format row (built-ins may be missing from it), and the
// built-ins followed by the stored custom names for an old row.
QStringList categoriesOfRow(const std::optional<QString> &value);
// The text that the start-up pass must write into the categories row, or nothing when the row
// is already in the current format. An absent row gets the built-ins; an old or unreadable
// row gets the built-ins followed by its custom names.
std::optional<QString> categoriesRowAfterBootstrap(const std::optional<QString> &value);

bool isCategoryRemovable(const QString &name);
// The list without every entry equal to the name.
QStringList removedCustomList(const QStringList &names, const QString &name);
// Every entry equal to the old name replaced by the trimmed new name, order kept. Serves
// departments too.
QStringList renamedCustomList(const QStringList &names, const QString &oldName, const QString &newName);

// Ready-to-show refusal, or nothing when the name may be saved.
std::optional<QString> validateNewCategory(const QString &candidate, const QStringList &current);
std::optional<QString> validateRenameCategory(const QString &oldName, const QString &candidate,
                                              const QStringList &current);

// The department names of a stored row: every non-null element in its text form, trimmed,
// blanks and repeats dropped. Unreadable or wrongly shaped text gives an empty list.
QStringList decodeDepartments(const QString &text);
// {"v":1,"items":[...]}.
QString encodeDepartments(const QStringList &names);
// The trimmed name, or nothing when missing or blank.
std::optional<QString> normalizeDepartment(const std::optional<QString> &name);
QStringList removedDepartmentList(const QStringList &names, const QString &name);

std::optional<QString> validateNewDepartment(const QString &candidate, const QStringList &current);
std::optional<QString> validateRenameDepartment(const QString &oldName, const QString &candidate,
                                                const QStringList &current);
