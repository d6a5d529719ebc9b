#include "core/rules/work_categories.h"

#include "core/platform/json_text.h"

namespace {

constexpr int kMaxNameLength = 12;

// The refusal texts of one of the two lists.
struct NameMessages
{
    const char16_t *empty;
    const char16_t *tooLong;
    const char16_t *notFound;
    const char16_t *clashSuffix;
};

constexpr NameMessages kCategoryMessages{u"类目名称不能为空", u"类目名称限 12 字以内", u"该类目不存在",
                                         u"」与其他类目重名"};
constexpr NameMessages kDepartmentMessages{u"科室名称不能为空", u"科室名称限 12 字以内", u"该科室不存在",
                                           u"」与其他科室重名"};

QString quoted(const QString &name, const char16_t *suffix)
{
    return QStringLiteral("「") + name + QString::fromUtf16(suffix);
}

std::optional<QString> checkNameShape(const QString &name, const NameMessages &messages)
{
    if (name.isEmpty())
        return QString::fromUtf16(messages.empty);
    if (name.size() > kMaxNameLength)
        return QString::fromUtf16(messages.tooLong);
    return std::nullopt;
}

std::optional<QString> validateNew(const QString &candidate, const QStringList &current, const NameMessages &messages)
{
    const QString name = candidate.trimmed();
    if (auto refusal = checkNameShape(name, messages))
        return refusal;
    if (current.contains(name))
        return quoted(name, u"」已存在");
    return std::nullopt;
}

std::optional<QString> validateRename(const QString &oldName, const QString &candidate, const QStringList &current,
                                      const NameMessages &messages)
{
    if (!current.contains(oldName))
        return QString::fromUtf16(messages.notFound);
    const QString name = candidate.trimmed();
    if (auto refusal = checkNameShape(name, messages))
        return refusal;
    if (name != oldName && current.contains(name))
        return quoted(name, messages.clashSuffix);
    return std::nullopt;
}

enum class ElementRule { textsOnly, anyNonNull };

// The array of a stored list: an object's "items", or the value itself when it is an array.
QStringList decodeNameList(const QString &text, ElementRule rule)
{
    QStringList names;
    if (text.trimmed().isEmpty())
        return names;
    const auto value = JsonText::parse(text);
    if (!value)
        return names;
    const OrderedJson *list = value->is_object() ? JsonText::member(*value, "items") : &*value;
    if (!list || !list->is_array())
        return names;
    for (const OrderedJson &element : *list) {
        if (element.is_null() || (rule == ElementRule::textsOnly && !element.is_string()))
            continue;
        const QString name = JsonText::textForm(element).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString encodeNameList(int version, const QStringList &names)
{
    OrderedJson items = OrderedJson::array();
    for (const QString &name : names)
        items.push_back(JsonText::string(name));
    return JsonText::dumpItemsDocument(version, std::move(items));
}

QStringList withoutName(const QStringList &names, const QString &name)
{
    QStringList kept;
    for (const QString &entry : names) {
        if (entry != name)
            kept.append(entry);
    }
    return kept;
}

}  // namespace

QString defaultCategory()
{
    return QStringLiteral("任务");
}

const QStringList &builtinCategories()
{
    static const QStringList names{QStringLiteral("任务"), QStringLiteral("会议"), QStringLiteral("公文"),
                                   QStringLiteral("外出"), QStringLiteral("用章"), QStringLiteral("物资"),
                                   QStringLiteral("日程")};
    return names;
}

QStringList allCategoryOptions(const QStringList &names)
{
    QStringList options = builtinCategories();
    for (const QString &name : names) {
        if (!builtinCategories().contains(name))
            options.append(name);
    }
    return options;
}

QStringList decodeCustomCategories(const QString &text)
{
    return decodeNameList(text, ElementRule::textsOnly);
}

bool isCategoriesRowMigrated(const QString &text)
{
    const auto value = JsonText::parse(text);
    if (!value)
        return false;
    const OrderedJson *version = JsonText::member(*value, "v");
    return version && version->is_number() && *version == 2;
}

QString encodeCustomCategories(const QStringList &names)
{
    return encodeNameList(2, names);
}

QStringList categoriesOfRow(const std::optional<QString> &value)
{
    if (!value)
        return builtinCategories();
    if (isCategoriesRowMigrated(*value))
        return decodeCustomCategories(*value);
    return allCategoryOptions(decodeCustomCategories(*value));
}

std::optional<QString> categoriesRowAfterBootstrap(const std::optional<QString> &value)
{
    if (value && isCategoriesRowMigrated(*value))
        return std::nullopt;
    return encodeCustomCategories(categoriesOfRow(value));
}

bool isCategoryRemovable(const QString &name)
{
    return name != defaultCategory();
}

QStringList removedCustomList(const QStringList &names, const QString &name)
{
    return withoutName(names, name);
}

QStringList renamedCustomList(const QStringList &names, const QString &oldName, const QString &newName)
{
    const QString replacement = newName.trimmed();
    QStringList renamed;
    for (const QString &entry : names)
        renamed.append(entry == oldName ? replacement : entry);
    return renamed;
}

std::optional<QString> validateNewCategory(const QString &candidate, const QStringList &current)
{
    return validateNew(candidate, current, kCategoryMessages);
}

std::optional<QString> validateRenameCategory(const QString &oldName, const QString &candidate,
                                              const QStringList &current)
{
    if (oldName == defaultCategory())
        return QStringLiteral("「任务」为默认类目，不可改名");
    return validateRename(oldName, candidate, current, kCategoryMessages);
}

QStringList decodeDepartments(const QString &text)
{
    return decodeNameList(text, ElementRule::anyNonNull);
}

QString encodeDepartments(const QStringList &names)
{
    return encodeNameList(1, names);
}

std::optional<QString> normalizeDepartment(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QStringList removedDepartmentList(const QStringList &names, const QString &name)
{
    return withoutName(names, name);
}

std::optional<QString> validateNewDepartment(const QString &candidate, const QStringList &current)
{
    return validateNew(candidate, current, kDepartmentMessages);
}

std::optional<QString> validateRenameDepartment(const QString &oldName, const QString &candidate,
                                                const QStringList &current)
{
    return validateRename(oldName, candidate, current, kDepartmentMessages);
}
