/*
 * Reads, writes, checks and applies an ordered list of keyword rules. Stored text passes through
 * decodeCategoryRules, where ruleFromJson drops unusable entries, and matchKeywordRule scans the
 * resulting list from the front, so movedRule changes which rule wins. The only shared state is
 * the counter behind newRuleId, which decoding also uses for rules without an id.
 */
#include "core/categories/classification_rules.h"

#include "core/platform/json_text.h"
#include "core/utils/hidden_characters.h"

#include <atomic>

namespace {

constexpr int kMaxKeywordLength = 20;

// Atomic, so that ids drawn on different threads at the same time still get different numbers.
std::atomic<qint64> ruleIdSequence{0};

std::optional<CategoryRule> ruleFromJson(const OrderedJson &value, const Clock &clock)
{
    if (!value.is_object())
        return std::nullopt;
    CategoryRule rule;
    rule.keyword = JsonText::textFormOf(value, "kw").trimmed();
    rule.category = JsonText::textFormOf(value, "cat").trimmed();
    if (rule.keyword.isEmpty() || rule.category.isEmpty())
        return std::nullopt;
    const QString id = JsonText::textFormOf(value, "id");
    rule.id = id.trimmed().isEmpty() ? newRuleId(clock) : id;
    const OrderedJson *on = JsonText::member(value, "on");
    // Only a real false switches a rule off; {"on":0} or a missing member leaves it enabled.
    rule.enabled = on == nullptr || !on->is_boolean() || on->get<bool>();
    return rule;
}

}  // namespace

OrderedJson CategoryRule::toJson() const
{
    return OrderedJson{{"id", JsonText::string(id)},
                       {"kw", JsonText::string(keyword)},
                       {"cat", JsonText::string(category)},
                       {"on", enabled}};
}

QString encodeCategoryRules(const QList<CategoryRule> &rules)
{
    OrderedJson list = OrderedJson::array();
    for (const CategoryRule &rule : rules)
        list.push_back(rule.toJson());
    return JsonText::dump(OrderedJson{{"v", 1}, {"rules", std::move(list)}});
}

QList<CategoryRule> decodeCategoryRules(const QString &text, const Clock &clock)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<OrderedJson> document = JsonText::parse(text);
    const OrderedJson *list = document ? JsonText::member(*document, "rules") : nullptr;
    if (list == nullptr || !list->is_array())
        return {};
    QList<CategoryRule> rules;
    for (const OrderedJson &value : *list) {
        if (std::optional<CategoryRule> rule = ruleFromJson(value, clock))
            rules.append(std::move(*rule));
    }
    return rules;
}

std::optional<QString> matchKeywordRule(const CategoryClassifyInput &input)
{
    const QString text = input.text.toLower();
    for (const CategoryRule &rule : input.rules) {
        // The blank check matters because contains is true for an empty string, so such a rule
        // would match every title. A rule whose category is no longer offered is passed over, and
        // a later rule may still match.
        if (rule.enabled && input.options.contains(rule.category) && !rule.keyword.trimmed().isEmpty()
            && text.contains(rule.keyword.toLower()))
            return rule.category;
    }
    return std::nullopt;
}

std::optional<QString> KeywordCategoryMatcher::match(const CategoryClassifyInput &input) const
{
    return matchKeywordRule(input);
}

std::optional<QString> validateRule(const QString &keyword, const QString &category, const QStringList &offered)
{
    const QString trimmedKeyword = keyword.trimmed();
    if (trimmedKeyword.isEmpty())
        return QStringLiteral("关键词不能为空");
    if (trimmedKeyword.size() > kMaxKeywordLength)
        return QStringLiteral("关键词限 20 字以内");
    if (hasHiddenCharacter(trimmedKeyword))
        return QStringLiteral("关键词不能含控制字符或方向字符");
    if (category.trimmed().isEmpty())
        return QStringLiteral("请选择目标类目");
    // Compares the category untrimmed, so a name with spaces around it is refused even though it
    // passes the check above.
    if (!offered.contains(category))
        return QStringLiteral("目标类目不存在");
    return std::nullopt;
}

QList<CategoryRule> movedRule(const QList<CategoryRule> &rules, qsizetype index, qsizetype offset)
{
    const qsizetype target = index + offset;
    if (index < 0 || index >= rules.size() || target < 0 || target >= rules.size())
        return rules;
    QList<CategoryRule> moved = rules;
    // The target is the position after removal: index 0 with offset 2 turns a, b, c into b, c, a.
    moved.move(index, target);
    return moved;
}

QString newRuleId(const Clock &clock)
{
    // The counter starts again at 1 in each run; the clock part tells the runs apart.
    const qint64 sequence = ++ruleIdSequence;
    return QString::number(clock.nowMicros(), 36) + QLatin1Char('-') + QString::number(sequence);
}
