/*
 * Moves the keyword rules between one settings row and the rule list, as database jobs.
 */
#include "core/categories/category_rule_store.h"

#include "core/db/settings_row.h"

QFuture<QList<CategoryRule>> getCategoryRulesOnce(AppDatabase &db)
{
    const Clock &clock = db.clock();
    return db.run([&clock](SqlConnection &c) {
        return decodeCategoryRules(
            readSettingValue(c, QString::fromLatin1(kCategoryRulesSettingKey)).value_or(QString()), clock);
    });
}

QFuture<void> saveCategoryRules(AppDatabase &db, const QList<CategoryRule> &rules)
{
    // Encoded before the job is queued, so the job owns its text.
    return db.run([text = encodeCategoryRules(rules)](SqlConnection &c) {
        writeSettingValue(c, QString::fromLatin1(kCategoryRulesSettingKey), text);
    });
}
