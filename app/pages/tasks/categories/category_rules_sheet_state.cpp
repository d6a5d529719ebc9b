/*
 * Edits the ordered list of keyword rules for QML and saves it as a whole. Each change copies
 * current(), alters the copy and hands it to queueSave(), which shows it at once as m_pending and
 * queues the write. A finished write sets the notifier's state, and once no write is left
 * current() reads from the notifier again. The category names come from a database watch and
 * decide which rules are valid and which are orphans.
 */
#include "pages/tasks/categories/category_rules_sheet_state.h"

#include "core/db/task_dao.h"
#include "core/categories/category_rule_store.h"
#include "core/rules/work_categories.h"
#include "pages/tasks/categories/category_rules_notifier.h"
#include "providers/task_sheet_services.h"

#include "providers/settle_future.h"

// The built-in categories serve until the watch delivers the stored ones, so validation has a list
// to check against from the start.
CategoryRulesSheetState::CategoryRulesSheetState(QObject *parent) : QObject(parent), m_categories(builtinCategories())
{
}

void CategoryRulesSheetState::setServices(TaskSheetServices *services)
{
    if (m_services == services)
        return;
    // Drops the old notifier's signals only; otherwise its changes would still refresh this sheet.
    if (m_services)
        disconnect(&m_services->parts().rules, nullptr, this, nullptr);
    m_services = services;
    // Stops the old database's category names from arriving after the switch.
    m_categoriesWatch.cancel();
    emit servicesChanged();
    if (!m_services)
        return;
    CategoryRulesNotifier &notifier = m_services->parts().rules;
    connect(&notifier, &CategoryRulesNotifier::stateChanged, this, &CategoryRulesSheetState::rulesChanged);
    // Called after the connect, so the arrival of the list cannot be missed.
    notifier.ensureLoaded();
    m_categoriesWatch =
        m_services->parts().db.taskDao().watchAllCategories().listen(this, [this](const QStringList &names) {
            m_categories = names;
            emit categoriesChanged();
            // The orphan flag in rows() depends on the categories, so the rows must be read again
            // too.
            emit rulesChanged();
        });
    // The new notifier may have been loaded long ago and would then emit nothing itself.
    emit rulesChanged();
}

bool CategoryRulesSheetState::loaded() const
{
    return m_services && m_services->parts().rules.loaded();
}

const QList<CategoryRule> &CategoryRulesSheetState::current() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const QList<CategoryRule> none;
    // Unsaved changes come first, so a second quick edit builds on the first instead of on the
    // stored list.
    if (m_pending)
        return *m_pending;
    return m_services ? m_services->parts().rules.state() : none;
}

qsizetype CategoryRulesSheetState::indexOf(const QString &id) const
{
    const QList<CategoryRule> &rules = current();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (rules[i].id == id)
            return i;
    }
    return -1;
}

QVariantList CategoryRulesSheetState::rows() const
{
    QVariantList rows;
    const QList<CategoryRule> &rules = current();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const CategoryRule &rule = rules[i];
        // A rule is an orphan when its category is no longer among the offered ones; it stays in
        // the list. A single rule is both first and last.
        rows.append(QVariantMap{{QStringLiteral("id"), rule.id},
                                {QStringLiteral("keyword"), rule.keyword},
                                {QStringLiteral("category"), rule.category},
                                {QStringLiteral("on"), rule.enabled},
                                {QStringLiteral("orphan"), !m_categories.contains(rule.category)},
                                {QStringLiteral("first"), i == 0},
                                {QStringLiteral("last"), i == rules.size() - 1}});
    }
    return rows;
}

QString CategoryRulesSheetState::summary() const
{
    const QList<CategoryRule> &rules = current();
    if (rules.isEmpty())
        return QStringLiteral("未设置");
    const auto on = std::count_if(rules.begin(), rules.end(), [](const CategoryRule &r) { return r.enabled; });
    // Three rules with two enabled read "2/3 条 · 关键词".
    return QStringLiteral("%1/%2 条 · 关键词").arg(on).arg(rules.size());
}

QString CategoryRulesSheetState::summaryTone() const
{
    const QList<CategoryRule> &rules = current();
    if (rules.isEmpty())
        return QStringLiteral("none");
    const bool anyOn = std::any_of(rules.begin(), rules.end(), [](const CategoryRule &r) { return r.enabled; });
    return anyOn ? QStringLiteral("on") : QStringLiteral("off");
}

void CategoryRulesSheetState::tapChip(const QString &category)
{
    m_chosen = m_chosen == category ? QString() : category;
    emit chosenCategoryChanged();
}

bool CategoryRulesSheetState::add(const QString &keyword)
{
    if (!m_services)
        return false;
    // A value is the reason for the refusal, shown as it is; an empty optional lets the rule
    // through.
    if (const std::optional<QString> refusal = validateRule(keyword, m_chosen, m_categories)) {
        m_services->toast(*refusal, kToastErrorIcon);
        return false;
    }
    // A new rule starts enabled and goes to the end of the list. Keyword and category are stored
    // trimmed.
    const CategoryRule rule{newRuleId(m_services->parts().clock), keyword.trimmed(), m_chosen.trimmed(), true};
    QPointer<CategoryRulesSheetState> self(this);
    queueSave(current() + QList<CategoryRule>{rule}, [self, rule] {
        // The save ends later, and by then the services may have been cleared or the sheet
        // destroyed.
        if (self && self->m_services)
            self->m_services->toast(QStringLiteral("已添加「%1 → %2」").arg(rule.keyword, rule.category),
                                    kToastSuccessIcon);
    });
    // True means accepted and queued, not stored; a failed write is reported later by
    // queueSave()'s toast.
    return true;
}

bool CategoryRulesSheetState::edit(const QString &id, const QString &keyword, const QString &category)
{
    const qsizetype at = indexOf(id);
    if (!m_services || at < 0)
        return false;
    if (const std::optional<QString> refusal = validateRule(keyword, category, m_categories)) {
        m_services->toast(*refusal, kToastErrorIcon);
        return false;
    }
    QList<CategoryRule> rules = current();
    // The id, the position and the enabled flag stay as they were; only the two texts change.
    rules[at] = CategoryRule{id, keyword.trimmed(), category.trimmed(), rules[at].enabled};
    QPointer<CategoryRulesSheetState> self(this);
    queueSave(rules, [self] {
        if (self && self->m_services)
            self->m_services->toast(QStringLiteral("规则已更新"), kToastSuccessIcon);
    });
    return true;
}

void CategoryRulesSheetState::move(const QString &id, int offset)
{
    if (!m_services)
        return;
    // No toast on success, as in setOn(); a failure still shows one through queueSave().
    queueSave(movedRule(current(), indexOf(id), offset), [] {});
}

void CategoryRulesSheetState::setOn(const QString &id, bool on)
{
    const qsizetype at = indexOf(id);
    if (!m_services || at < 0)
        return;
    // A copy, because current() hands out the live list, which must change only through
    // queueSave().
    QList<CategoryRule> rules = current();
    rules[at].enabled = on;
    queueSave(rules, [] {});
}

void CategoryRulesSheetState::remove(const QString &id)
{
    const qsizetype at = indexOf(id);
    if (!m_services || at < 0)
        return;
    QList<CategoryRule> rules = current();
    rules.removeAt(at);
    QPointer<CategoryRulesSheetState> self(this);
    queueSave(rules, [self] {
        if (self && self->m_services)
            self->m_services->toast(QStringLiteral("已删除"), kToastSuccessIcon);
    });
}

QString CategoryRulesSheetState::ruleText(const QString &id) const
{
    const qsizetype at = indexOf(id);
    // An id that is not in the list gives an empty text, here and in the two getters below.
    return at < 0 ? QString() : QStringLiteral("%1 → %2").arg(current()[at].keyword, current()[at].category);
}

QString CategoryRulesSheetState::ruleCategory(const QString &id) const
{
    const qsizetype at = indexOf(id);
    return at < 0 ? QString() : current()[at].category;
}

QString CategoryRulesSheetState::ruleKeyword(const QString &id) const
{
    const qsizetype at = indexOf(id);
    return at < 0 ? QString() : current()[at].keyword;
}

QString CategoryRulesSheetState::offeredCategoryOf(const QString &id) const
{
    const QString category = ruleCategory(id);
    return m_categories.contains(category) ? category : QString();
}

// With [a] stored, adding b makes the pending list [a,b] with 1 write, and adding c at once makes
// it [a,b,c] with 2. The first write to end leaves 1 and the pending list stays; the second leaves
// 0, the pending list goes, and the notifier holds [a,b,c] by then.
void CategoryRulesSheetState::queueSave(const QList<CategoryRule> &rules, std::function<void()> done)
{
    m_pending = rules;
    ++m_pendingWrites;
    emit rulesChanged();
    // Captured now, so a later setServices() does not send this write to another database.
    TaskSheetServices *services = m_services;
    // The sequence holds this step back until the earlier ones have ended, so an older list cannot
    // land on top of a newer one.
    QFuture<void> written = m_writes.add<void>([services, rules]() -> QFuture<void> {
        StepPromise step;
        settleFuture(
            saveCategoryRules(services->parts().db, rules), services,
            [services, rules, step] {
                // Stored first, then shown: the notifier never holds a list that is not stored.
                services->parts().rules.setState(rules);
                // Finished only after the notifier has the list, so dropping m_pending below does
                // not bring the old rows back for a moment.
                step.finish();
            },
            [step](const QString &error) { step.fail(error); });
        return step.future();
    });
    settleFuture(
        written, this,
        [this, done] {
            // Only the last write may drop the pending list; doing so earlier would hide changes
            // that are still queued.
            if (--m_pendingWrites == 0)
                m_pending.reset();
            emit rulesChanged();
            done();
        },
        [this](const QString &error) {
            // Failures count down as well, or m_pending would never be dropped. When no other
            // write is left, the rows fall back to the notifier's last stored list and the failed
            // change disappears from view.
            if (--m_pendingWrites == 0)
                m_pending.reset();
            emit rulesChanged();
            if (m_services)
                m_services->toast(QStringLiteral("保存失败：") + error, kToastErrorIcon);
        });
}
