/*
 * Keeps the keyword rules in memory, read from the database on demand, and announces each new list
 * through stateChanged.
 */
#include "pages/tasks/categories/category_rules_notifier.h"

#include "core/categories/category_rule_store.h"
#include "providers/settle_future.h"

CategoryRulesNotifier::CategoryRulesNotifier(AppDatabase &db, QObject *parent) : QObject(parent), m_db(db) {}

void CategoryRulesNotifier::ensureLoaded()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    settleFuture(
        getCategoryRulesOnce(m_db), this,
        [this](const QList<CategoryRule> &rules) {
            m_loading = false;
            // A list set during the read wins; the older one just read must not overwrite it.
            if (!m_loaded)
                setState(rules);
        },
        [this](const QString &) { m_loading = false; });
}

void CategoryRulesNotifier::setState(const QList<CategoryRule> &rules)
{
    m_state = rules;
    m_loaded = true;
    emit stateChanged();
}
