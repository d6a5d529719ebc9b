#pragma once

#include "core/platform/clock.h"
#include "core/platform/ordered_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Keyword rules that pick the work category of a new task from its title ("when the title
// contains 发文, use 公文"). The list is kept on this device only, in the app_settings row
// below, and its order is the matching priority. Everything is pure except the id counter.

// Not a "sync_kv_" key: the rules are never synchronised.
inline constexpr char kCategoryRulesSettingKey[] = "category_rules";

// One rule. JSON keys: "id", "kw", "cat", "on".
struct CategoryRule
{
    QString id;
    // Looked for in the title; saved trimmed.
    QString keyword;
    QString category;
    // Only enabled rules take part in matching.
    bool enabled = true;

    OrderedJson toJson() const;
    bool operator==(const CategoryRule &) const = default;
};

// {"v":1,"rules":[...]}, compact, in list order.
QString encodeCategoryRules(const QList<CategoryRule> &rules);
// Never fails: blank or unreadable text, or a document without a "rules" array, gives an
// empty list. Non-objects and rules whose trimmed keyword or category is empty are dropped;
// keyword and category are read trimmed; a rule without an id gets a fresh one (so it keeps
// it only once the list is saved again); "on" counts only when it is a boolean (else on).
QList<CategoryRule> decodeCategoryRules(const QString &text, const Clock &clock);

// The question put to a classifier: the text (a new task's trimmed title), the rules in
// priority order and the category names currently offered.
struct CategoryClassifyInput
{
    QString text;
    QList<CategoryRule> rules;
    QStringList options;
};

// The category of the first rule, in list order, that is enabled, names an offered
// category, has a keyword that is not blank, and whose keyword occurs in the text, both
// lower-cased; nothing when no rule passes.
std::optional<QString> matchKeywordRule(const CategoryClassifyInput &input);

// A classifier that answers a question with a category name or nothing.
class CategoryMatcher
{
public:
    virtual ~CategoryMatcher() = default;
    virtual std::optional<QString> match(const CategoryClassifyInput &input) const = 0;
};

// The keyword rules as a classifier: the answer of matchKeywordRule. Has no state.
class KeywordCategoryMatcher final : public CategoryMatcher
{
public:
    std::optional<QString> match(const CategoryClassifyInput &input) const override;
};

// The ready-to-show refusal of a rule, or nothing when it may be saved: the keyword, trimmed,
// must not be empty, may hold at most 20 UTF-16 code units and no control, separator or
// format character (a direction mark among them); the category must be one of those offered.
// The rule sheet checks what the user typed, a backup import every rule of the archive.
std::optional<QString> validateRule(const QString &keyword, const QString &category, const QStringList &offered);

// The list with the rule at `index` taken out and put back at index + offset; the list
// unchanged when either position lies outside it.
QList<CategoryRule> movedRule(const QList<CategoryRule> &rules, qsizetype index, qsizetype offset);

// The clock's microseconds in base 36, "-" and the next number of a counter shared by the
// whole run of the program.
QString newRuleId(const Clock &clock);
