/*
 * Holds the form of the task edit sheet from opening to closing and offers its values to the view
 * as texts, chips and rows. The setters and services configure it first; open() then starts the
 * watches, loads the row when editing and fills the form through applyInitialValues(). User
 * actions change the members and call changed(). Dirtiness is found by comparing a snapshot with
 * the one taken at filling. close() ends the watches and deletes held file copies unless a save is
 * still using them.
 */
#include "pages/tasks/edit/task_edit_sheet_state.h"

#include "core/db/attachment_file.h"
#include "core/db/task_dao.h"
#include "core/attachments/attachment_pickers.h"
#include "core/categories/category_rule_store.h"
#include "core/rules/repeat_rules.h"
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/rules/work_categories.h"
#include "core/utils/date_utils.h"
#include "design_system/calendar_pick.h"
#include "pages/tasks/categories/category_rules_notifier.h"
#include "providers/provider_value.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

namespace {

// Month and day without padding: 7 October gives "10.7".
QString monthDot(const QDateTime &day)
{
    return QStringLiteral("%1.%2").arg(day.date().month()).arg(day.date().day());
}

}  // namespace

TaskEditSheetState::TaskEditSheetState(QObject *parent) : QObject(parent) {}

// Destroying an open sheet must still release the drop handler and the held copies. After an
// earlier close() this call does nothing.
TaskEditSheetState::~TaskEditSheetState()
{
    close();
}

void TaskEditSheetState::setServices(TaskSheetServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit configChanged();
}

void TaskEditSheetState::setTaskId(qint64 id)
{
    if (m_taskId == id)
        return;
    m_taskId = id;
    // The kept row belongs to the old id. open() loads a row only when none is kept, so it has to
    // go.
    m_existing.reset();
    emit configChanged();
}

void TaskEditSheetState::setInitialCategory(const QString &category)
{
    if (m_initialCategory == category)
        return;
    m_initialCategory = category;
    emit configChanged();
}

void TaskEditSheetState::setMinimalRequested(bool minimal)
{
    if (m_minimalRequested == minimal)
        return;
    m_minimalRequested = minimal;
    emit configChanged();
}

QString TaskEditSheetState::headerTitle() const
{
    return isEdit() ? QStringLiteral("编辑任务") : QStringLiteral("新建任务");
}

// The minimal form's label wins over the choice between editing and creating.
QString TaskEditSheetState::saveLabel() const
{
    if (minimal())
        return QStringLiteral("登记");
    return isEdit() ? QStringLiteral("保存修改") : QStringLiteral("创建任务");
}

// ---- Opening and closing --------------------------------------------------------------------

void TaskEditSheetState::open()
{
    if (m_open || !m_services)
        return;
    // Set before the loads begin, because their callbacks ignore results that arrive while the
    // sheet is not open.
    m_open = true;
    const TaskSheetServices::Parts &parts = m_services->parts();
    m_now = parts.clock.now();
    TaskDao &dao = parts.db.taskDao();
    // The built-in names fill the chips until the watch delivers its first list. A delivery equal
    // to what is shown is dropped without a changed().
    m_categoryOptions = builtinCategories();
    m_categoriesWatch = dao.watchAllCategories().listen(this, [this](const QStringList &names) {
        if (names == m_categoryOptions)
            return;
        m_categoryOptions = names;
        changed();
    });
    m_departmentsWatch = dao.watchDepartments().listen(this, [this](const QStringList &names) {
        if (names == m_departments)
            return;
        m_departments = names;
        changed();
    });

    // The rules are read again at every opening; a save before they arrive uses what the
    // notifier already holds.
    CategoryRulesNotifier *rules = &parts.rules;
    onFutureResult(getCategoryRulesOnce(parts.db), this, [this, rules](const QList<CategoryRule> &list) {
        if (m_open)
            rules->setState(list);
    });

    if (parts.externalInput) {
        // Remembers whether the activation took effect, so close() deactivates only a handler that
        // was really active.
        m_dropHandlerActive = parts.externalInput->externalInputActivate(this);
    }
    if (parts.dayChanges)
        m_dayWatch = connect(parts.dayChanges, &ProviderNotifier::changed, this, &TaskEditSheetState::followNewDay);

    // An edit shows default values at once and stays not ready until the row arrives and fills the
    // form a second time. A row kept from before is used directly.
    if (isEdit() && !m_existing) {
        settleFuture(
            dao.getById(m_taskId), this,
            [this](const std::optional<Task> &task) {
                if (!m_open)
                    return;
                m_existing = task;
                applyInitialValues(task);
            },
            [this](const QString &error) {
                if (m_open && m_services)
                    m_services->toast(QStringLiteral("加载失败：") + error, kToastErrorIcon);
            });
        applyInitialValues(std::nullopt);
        m_ready = false;
        return;
    }
    applyInitialValues(m_existing);
}

// Fills the whole form from a row, or with the defaults of a new task when there is none, and
// makes the result the baseline for isDirty().
void TaskEditSheetState::applyInitialValues(const std::optional<Task> &task)
{
    m_name = task ? task->name() : QString();
    m_categoryTouched = false;
    // The row's category comes first, then the one the opener asked for, then the default. A
    // category asked for counts as touched, so the keyword rules do not replace it at saving.
    if (task && !task->category().trimmed().isEmpty()) {
        m_category = task->category().trimmed();
    } else if (!m_initialCategory.trimmed().isEmpty()) {
        m_category = m_initialCategory.trimmed();
        m_categoryTouched = true;
    } else {
        m_category = defaultCategory();
    }
    m_department = task ? normalizeDepartment(task->department()) : std::nullopt;
    m_remark = task ? task->remark() : QString();
    m_remarkOpen = !m_remark.isEmpty();
    m_repeatRule = task ? task->repeatRule() : std::nullopt;
    m_deadline = task ? task->deadline() : defaultDeadlineForNewTask(m_now);
    m_units = task ? PartnerUnit::listFromJson(task->partners()) : QList<PartnerUnit>();
    m_checklist = task ? ChecklistItem::listFromJson(task->checklist()) : QList<ChecklistItem>();
    m_moreOpen = !minimal();
    // No chip is marked at the start, even when the deadline would match one. A chip lights once
    // the user sets a date.
    m_quickDate = QuickDate::none;
    // Must come before the snapshot, which has one entry per known field label. Added later, the
    // labels alone would make an untouched form look changed.
    ensureFieldInputs(m_category);
    m_initialSnapshot = snapshot();
    // A lookup that finds no row leaves an edit not ready, and save() then does nothing.
    m_ready = !isEdit() || task.has_value();
    if (task)
        loadFieldValues();
    changed();
}

// Reads the custom fields of the tasks once, refreshes the shared cache with them and copies this
// task's non-empty values into the form. Values are keyed by the task id as text.
void TaskEditSheetState::loadFieldValues()
{
    const TaskSheetServices::Parts &parts = m_services->parts();
    TaskFieldsCacheNotifier *cache = &parts.fieldsCache;
    onFutureResult(getTaskFieldsOnce(parts.db), this, [this, cache](const TaskFieldsMap &fields) {
        if (!m_open)
            return;
        cache->setState(fields);
        const TaskFieldValues values = fields.value(QString::number(m_taskId));
        bool any = false;
        for (const QString &label : taskFieldKeysFor(m_category)) {
            const QString value = values.value(label);
            if (value.isEmpty())
                continue;
            if (!m_fieldLabels.contains(label))
                m_fieldLabels.append(label);
            m_fieldValues.insert(label, value);
            any = true;
        }
        // The baseline is taken again so that the loaded values do not count as the user's edits.
        m_initialSnapshot = snapshot();
        if (any)
            changed();
    });
}

void TaskEditSheetState::followNewDay()
{
    if (!m_open || !m_services)
        return;
    // The date chips name the new day's dates; the deadline in the form stays as it is and the
    // chip that lights is the one that names it now.
    m_now = m_services->parts().clock.now();
    // A deadline set as "tomorrow" on 7 October, 8 October 23:59:59, lights "today" once the 8th
    // begins. A form with no chip marked stays that way.
    if (m_quickDate != QuickDate::none)
        m_quickDate = quickDateOf(m_deadline, m_now);
    changed();
}

// May be called repeatedly; after the first call it returns at once. m_open goes false first,
// which makes loads that are still running drop their results.
void TaskEditSheetState::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_categoriesWatch.cancel();
    m_departmentsWatch.cancel();
    disconnect(m_dayWatch);
    if (m_dropHandlerActive && m_services && m_services->parts().externalInput)
        m_services->parts().externalInput->externalInputDeactivate(this);
    m_dropHandlerActive = false;
    // A save under way owns the held items until it ends.
    if (!m_saving)
        deleteHeldCopies();
}

// Deletes the copies behind photos and picked files and empties the three lists. Must not run once
// a draft's row exists, which is why the save takes each written draft off the list.
void TaskEditSheetState::deleteHeldCopies()
{
    for (const AttachmentDraft &draft : std::as_const(m_stagedOutdoorPhotos)) {
        if (!draft.path.isEmpty())
            deleteAttachmentFile(draft.path);
    }
    for (const AttachmentDraft &draft : std::as_const(m_pendingPicked)) {
        if (!draft.path.isEmpty())
            deleteAttachmentFile(draft.path);
    }
    m_stagedOutdoorPhotos.clear();
    m_pendingPicked.clear();
    m_pendingDropped.clear();
}

// ---- Snapshot and dirtiness -----------------------------------------------------------------

void TaskEditSheetState::ensureFieldInputs(const QString &category)
{
    // Labels are added and not removed, so their order stays fixed and the texts in two snapshots
    // line up position by position. Values of a category the user left are kept for a return to
    // it.
    for (const QString &label : taskFieldKeysFor(category)) {
        if (!m_fieldLabels.contains(label))
            m_fieldLabels.append(label);
    }
}

QString TaskEditSheetState::snapshot() const
{
    TaskFormValues values{m_name,
                          m_remark,
                          m_category,
                          m_department,
                          m_deadline,
                          PartnerUnit::listToJson(m_units),
                          ChecklistItem::listToJson(m_checklist),
                          m_repeatRule,
                          {}};
    // A label without a stored value contributes an empty text, so an input not yet filled equals
    // one that was cleared.
    for (const QString &label : m_fieldLabels)
        values.fieldTexts << m_fieldValues.value(label);
    return taskFormSnapshot(values);
}

// Held files are tested separately because the snapshot does not contain them.
bool TaskEditSheetState::isDirty() const
{
    if (!m_stagedOutdoorPhotos.isEmpty() || !m_pendingDropped.isEmpty() || !m_pendingPicked.isEmpty())
        return true;
    return snapshot() != m_initialSnapshot;
}

// ---- Text fields and toggles ----------------------------------------------------------------

void TaskEditSheetState::setName(const QString &name)
{
    // An input that writes back the text it already shows stops here and causes no further
    // changed(). The other setters of this group do the same.
    if (m_name == name)
        return;
    m_name = name;
    changed();
}

void TaskEditSheetState::setRemark(const QString &remark)
{
    if (m_remark == remark)
        return;
    m_remark = remark;
    changed();
}

void TaskEditSheetState::setRemarkOpen(bool open)
{
    if (m_remarkOpen == open)
        return;
    m_remarkOpen = open;
    changed();
}

void TaskEditSheetState::setMoreOpen(bool open)
{
    if (m_moreOpen == open)
        return;
    m_moreOpen = open;
    changed();
}

void TaskEditSheetState::toggleCkQuick()
{
    m_ckQuickOpen = !m_ckQuickOpen;
    changed();
    // Sent on opening alone, and after changed(), so the view has been told of the new state
    // first.
    if (m_ckQuickOpen)
        emit subtaskInputOpened();
}

// ---- Deadline and repeat --------------------------------------------------------------------

bool TaskEditSheetState::deadlineTimed() const
{
    // The end of the day stands for a date without a time, which is what the quick chips set. A
    // deadline at 15:00 counts as timed.
    return !isEndOfDay(m_deadline);
}

QString TaskEditSheetState::deadlineText() const
{
    return m_deadline.isValid() ? fmtPickerCN(m_deadline, deadlineTimed(), m_now) : QString();
}

QVariantList TaskEditSheetState::dateChips() const
{
    static const QString labels[] = {QStringLiteral("今天"), QStringLiteral("明天"), QStringLiteral("后天")};
    QVariantList chips;
    // The loop number is at once the label's index, the day offset and the QuickDate value, so the
    // three must keep the same order. From 30 January the dates read 1.30, 1.31 and 2.1.
    for (int n = 0; n < 3; ++n) {
        chips.append(QVariantMap{{QStringLiteral("label"), labels[n]},
                                 {QStringLiteral("sub"), monthDot(m_now.addMSecs(n * 24LL * 3600 * 1000))},
                                 {QStringLiteral("on"), m_quickDate == static_cast<QuickDate>(n)}});
    }
    const bool custom = m_quickDate == QuickDate::custom;
    chips.append(QVariantMap{{QStringLiteral("label"), QStringLiteral("选日期")},
                             {QStringLiteral("sub"), custom ? monthDot(m_deadline) : QString()},
                             {QStringLiteral("on"), custom}});
    return chips;
}

void TaskEditSheetState::tapQuickDate(int days)
{
    // The range keeps the cast below within today to dayAfter; 3 would already mean custom.
    if (days < 0 || days > 2)
        return;
    m_deadline = quickDateDeadline(m_now, days);
    m_quickDate = static_cast<QuickDate>(days);
    changed();
}

void TaskEditSheetState::applyPickedDeadline(const QDateTime &picked)
{
    if (!m_open || !picked.isValid())
        return;
    m_deadline = picked;
    // The chip follows the moment, not the way it was entered: tomorrow at 23:59:59 in the
    // calendar lights "tomorrow", tomorrow at 15:00 lights the custom chip.
    m_quickDate = quickDateOf(picked, m_now);
    changed();
}

// A stored rule without a known label reads the same as no rule.
QString TaskEditSheetState::repeatChipText() const
{
    const std::optional<QString> label = repeatRuleLabel(m_repeatRule);
    return label ? QStringLiteral("🔁 ") + *label : QStringLiteral("循环");
}

QVariantList TaskEditSheetState::repeatOptions() const
{
    QVariantList options;
    for (RepeatRule rule : EnumValues<RepeatRule>::all)
        options.append(QVariantMap{{QStringLiteral("name"), nameOf(rule)}, {QStringLiteral("label"), labelOf(rule)}});
    return options;
}

void TaskEditSheetState::chooseRepeatRule(const QString &ruleName)
{
    if (!m_open || !m_services)
        return;
    // An empty name is the choice to stop repeating. An unknown name is ignored further down and
    // leaves the current rule in place.
    if (ruleName.isEmpty()) {
        m_repeatRule.reset();
        changed();
        m_services->toast(QStringLiteral("已取消循环"), QStringLiteral("block"));
        return;
    }
    const std::optional<QString> label = repeatRuleLabel(ruleName);
    if (!label)
        return;
    // The rule's name is stored and the label is used just for the toast; repeatRuleLabel() turns
    // the name back into a label for the chip.
    m_repeatRule = ruleName;
    changed();
    m_services->toast(QStringLiteral("已设%1循环：到期提醒，完成自动滚下一期").arg(*label), QStringLiteral("repeat"));
}

QString TaskEditSheetState::registeredLine() const
{
    if (!isEdit())
        return QStringLiteral("登记时间：刚刚（保存时自动记录）");
    // While the edited row is still loading there is no creation time to show, so the line stays
    // empty.
    if (!m_existing)
        return QString();
    const QDateTime created = m_existing->createdAt();
    return QStringLiteral("登记时间 %1 %2").arg(fmtDate(created), created.time().toString(QStringLiteral("HH:mm")));
}

// ---- Category, department and custom fields -------------------------------------------------

QStringList TaskEditSheetState::categoryChips() const
{
    QStringList chips = m_categoryOptions;
    // The form's category can be missing from the list, for example on an older task. It is
    // appended so that the current choice still has a chip.
    if (!chips.contains(m_category))
        chips.append(m_category);
    return chips;
}

void TaskEditSheetState::selectCategory(const QString &name)
{
    // Tapping the category already chosen does not count as touching it, so a new task may still
    // get its category from the keyword rules.
    if (name == m_category)
        return;
    m_category = name;
    m_categoryTouched = true;
    ensureFieldInputs(m_category);
    changed();
}

void TaskEditSheetState::categoriesManaged()
{
    if (!m_open || !m_services)
        return;
    // The list is read afresh: the manager's writes may not have reached the watch yet.
    auto once = std::make_shared<Subscription>();
    *once = m_services->parts().db.taskDao().watchAllCategories().listen(this, [this, once](const QStringList &names) {
        // One list is enough here: the subscription ends at its first delivery, and the watch
        // begun in open() reports later changes.
        once->cancel();
        m_categoryOptions = names;
        // A category that is no longer listed gives way to the default one, whose field inputs
        // must then exist too.
        if (m_open && !names.contains(m_category)) {
            m_category = defaultCategory();
            ensureFieldInputs(m_category);
        }
        changed();
    });
}

QStringList TaskEditSheetState::departmentChips() const
{
    QStringList chips = m_departments;
    // A task's department that is no longer in the list keeps its chip, so it can be seen and
    // cleared.
    if (m_department && !chips.contains(*m_department))
        chips.append(*m_department);
    return chips;
}

void TaskEditSheetState::selectDepartment(const QString &name)
{
    if (m_departments.isEmpty())
        return;
    // Tapping the chosen department again clears it. An unset department equals no name, so the
    // first tap selects.
    if (m_department == name)
        m_department.reset();
    else
        m_department = name;
    changed();
}

void TaskEditSheetState::departmentsManaged()
{
    if (!m_open || !m_services)
        return;
    auto once = std::make_shared<Subscription>();
    *once = m_services->parts().db.taskDao().watchDepartments().listen(this, [this, once](const QStringList &names) {
        once->cancel();
        m_departments = names;
        // Unlike the category, the department may be empty, so a removed one is cleared instead of
        // replaced.
        if (m_open && m_department && !names.contains(*m_department))
            m_department.reset();
        changed();
    });
}

QString TaskEditSheetState::fieldsCaption() const
{
    return taskFieldSpecsFor(m_category).isEmpty() ? QString() : m_category + QStringLiteral("专项信息");
}

// Describes one input per field of the current category: label, hint, whether it takes a number,
// and the text so far. Dates are plain text with a sample as the hint.
QList<TaskEditFieldEntry> TaskEditSheetState::fieldEntries() const
{
    QList<TaskEditFieldEntry> rows;
    for (const CategoryFieldSpec &field : taskFieldSpecsFor(m_category)) {
        const bool date = field.type == CategoryFieldType::date;
        rows.append({field.label, date ? QStringLiteral("如 2026-10-07") : QStringLiteral("填写") + field.label,
                     field.type == CategoryFieldType::number, m_fieldValues.value(field.label)});
    }
    return rows;
}

void TaskEditSheetState::setFieldValue(const QString &label, const QString &value)
{
    // The label is registered first, since snapshot() sees a value only through m_fieldLabels.
    if (!m_fieldLabels.contains(label))
        m_fieldLabels.append(label);
    if (m_fieldValues.value(label) == value)
        return;
    m_fieldValues.insert(label, value);
    changed();
}

// ---- Partner units and checklist ------------------------------------------------------------

QStringList TaskEditSheetState::unitLines() const
{
    QStringList lines;
    for (const PartnerUnit &unit : m_units)
        lines << (unit.contact().isEmpty() ? unit.name() : unit.name() + QStringLiteral(" · ") + unit.contact());
    return lines;
}

// Returns false and adds nothing when the name is blank; a blank contact is allowed, and
// unitLines() then shows the name alone.
bool TaskEditSheetState::addUnit(const QString &name, const QString &contact)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    m_units.append(PartnerUnit(trimmed, contact.trimmed(), IsoTime(m_now)));
    changed();
    return true;
}

void TaskEditSheetState::removeUnit(int index)
{
    if (index < 0 || index >= m_units.size())
        return;
    m_units.removeAt(index);
    changed();
}

QStringList TaskEditSheetState::checklistLines() const
{
    QStringList lines;
    // Numbers come from the position and are not stored, so removing item 2 of 3 turns the third
    // into "2.".
    for (qsizetype i = 0; i < m_checklist.size(); ++i)
        lines << QStringLiteral("%1. %2").arg(i + 1).arg(m_checklist[i].text());
    return lines;
}

bool TaskEditSheetState::addChecklistItem(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The services are needed as well as a text, because the new item's id is made with their
    // clock.
    if (trimmed.isEmpty() || !m_services)
        return false;
    m_checklist.append(ChecklistItem(ChecklistItem::newId(m_services->parts().clock), trimmed));
    changed();
    return true;
}

void TaskEditSheetState::removeChecklistItem(int index)
{
    if (index < 0 || index >= m_checklist.size())
        return;
    m_checklist.removeAt(index);
    changed();
}
