#include "pages/records/modules/module_edit_sheet_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/clock.h"
#include "core/records/module_form.h"
#include "core/utils/iso_time.h"
#include "providers/outdoor_photo_staging.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QTime>

ModuleEditSheetState::ModuleEditSheetState(QObject *parent) : QObject(parent) {}

ModuleEditSheetState::~ModuleEditSheetState()
{
    close();
}

void ModuleEditSheetState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void ModuleEditSheetState::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    ComputedProvider<QStringList> &categories = providers.tasks().categoryOptionsProvider();
    m_categories = categories.value();
    connect(&categories, &ProviderNotifier::changed, this, [this, &categories] {
        if (categories.value() == m_categories)
            return;
        m_categories = categories.value();
        emit formChanged();
    });
    if (!isEdit()) {
        fill(std::nullopt);
        return;
    }
    QPointer<ModuleEditSheetState> self(this);
    settleFuture(
        providers.foundation().dbProvider().taskDao().getModuleItem(m_recordId), this,
        [self](const std::optional<ModuleItem> &item) {
            if (!item) {
                self->m_loadError = QStringLiteral("记录不存在");
                emit self->formChanged();
                return;
            }
            self->m_module = item->module();
            emit self->configChanged();
            self->fill(item);
        },
        [self](const QString &error) {
            self->m_loadError = QStringLiteral("加载失败：") + error;
            emit self->formChanged();
        });
}

void ModuleEditSheetState::fill(const std::optional<ModuleItem> &existing)
{
    m_existing = existing;
    ModuleValues preset;
    for (auto it = m_preset.cbegin(); it != m_preset.cend(); ++it)
        preset.insert(it.key(), it.value().toString());
    m_texts = moduleInitialValues(schema(), existing, preset);
    m_initialTexts = m_texts;
    m_errors.clear();
    m_errorRooms.clear();
    m_fields.reset(&schema(), m_texts);
    m_ready = true;
    emit formChanged();
}

QString ModuleEditSheetState::module() const
{
    return nameOf(m_module);
}

void ModuleEditSheetState::setModule(const QString &name)
{
    const std::optional<WorkModule> module = enumFromName<WorkModule>(name);
    if (!module || *module == m_module)
        return;
    m_module = *module;
    emit configChanged();
}

void ModuleEditSheetState::setRecordIdValue(double id)
{
    const qint64 value = id > 0 ? qint64(id) : 0;
    if (value == m_recordId)
        return;
    m_recordId = value;
    emit configChanged();
}

void ModuleEditSheetState::setPreset(const QVariantMap &preset)
{
    m_preset = preset;
    emit configChanged();
}

void ModuleEditSheetState::setStaged(OutdoorStagedPhotos *staged)
{
    if (staged == m_staged)
        return;
    if (m_staged)
        disconnect(m_staged, nullptr, this, nullptr);
    m_staged = staged;
    if (m_staged)
        connect(m_staged, &OutdoorStagedPhotos::changed, this, &ModuleEditSheetState::formChanged);
    emit configChanged();
}

QString ModuleEditSheetState::headerTitle() const
{
    return (isEdit() ? QStringLiteral("编辑") : QStringLiteral("新建")) + schema().moduleTitle + QStringLiteral("记录");
}

QString ModuleEditSheetState::saveLabel() const
{
    return isEdit() ? QStringLiteral("保存修改") : QStringLiteral("创建记录");
}

QStringList ModuleEditSheetState::categoryChips() const
{
    QStringList chips = m_categories;
    for (const ModuleFieldDef &field : schema().fields) {
        if (field.fieldType != ModuleFieldType::category)
            continue;
        const QString current = m_texts.value(field.key).trimmed();
        if (!current.isEmpty() && !chips.contains(current))
            chips << current;
    }
    return chips;
}

ModuleValues ModuleEditSheetState::values() const
{
    ModuleValues trimmed;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        trimmed.insert(it.key(), it.value().trimmed());
    return trimmed;
}

void ModuleEditSheetState::changed()
{
    m_fields.update(m_texts, m_errors, m_errorRooms);
    emit formChanged();
}

QDateTime ModuleEditSheetState::now() const
{
    return m_providers ? m_providers->foundation().clock().now() : QDateTime::currentDateTime();
}

void ModuleEditSheetState::setText(const QString &key, const QString &text)
{
    if (!m_ready || !schema().field(key))
        return;
    if (m_texts.value(key) == text && !m_errors.contains(key))
        return;
    m_texts.insert(key, text);
    m_errors.remove(key);
    changed();
}

void ModuleEditSheetState::chooseOption(const QString &key, const QString &option)
{
    setText(key, option);
}

QVariantMap ModuleEditSheetState::pickStart(const QString &key) const
{
    const ModuleFieldDef *field = schema().field(key);
    const QString value = m_texts.value(key).trimmed();
    const QDateTime current = now();
    QVariantMap start{{QStringLiteral("initial"), current},
                      {QStringLiteral("timed"), false},
                      {QStringLiteral("mode"), 0},
                      {QStringLiteral("now"), current}};
    if (!field)
        return start;
    switch (field->fieldType) {
    case ModuleFieldType::datetime: {
        const std::optional<IsoTime> parsed = parseIsoTime(value);
        const bool valid = parsed && parsed->isValid();
        start.insert(QStringLiteral("initial"), valid ? parsed->at : current);
        start.insert(QStringLiteral("timed"), valid);
        break;
    }
    case ModuleFieldType::date: {
        const std::optional<IsoTime> parsed = parseIsoTime(value);
        start.insert(QStringLiteral("initial"), parsed && parsed->isValid() ? parsed->at : current);
        start.insert(QStringLiteral("mode"), 1);
        break;
    }
    case ModuleFieldType::time: {
        const std::optional<QTime> time = parseModuleTime(value);
        start.insert(QStringLiteral("initial"), time ? QDateTime(current.date(), *time) : current);
        start.insert(QStringLiteral("timed"), true);
        start.insert(QStringLiteral("mode"), 2);
        break;
    }
    default:
        break;
    }
    return start;
}

void ModuleEditSheetState::requestPick(const QString &key)
{
    if (!m_open || !m_ready || !schema().field(key))
        return;
    const QVariantMap start = pickStart(key);
    emit pickOpened(start.value(QStringLiteral("initial")).toDateTime(), start.value(QStringLiteral("timed")).toBool(),
                    start.value(QStringLiteral("mode")).toInt(), start.value(QStringLiteral("now")).toDateTime());
}

void ModuleEditSheetState::applyPick(const QString &key, const QDateTime &picked, bool timed)
{
    const ModuleFieldDef *field = schema().field(key);
    if (!m_open || !m_ready || !field || !picked.isValid())
        return;
    QString text;
    switch (field->fieldType) {
    case ModuleFieldType::datetime: {
        const QDateTime at = timed ? picked : QDateTime(picked.date(), QTime(9, 0));
        text = at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        break;
    }
    case ModuleFieldType::date:
        text = picked.date().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case ModuleFieldType::time:
        text = picked.time().toString(QStringLiteral("HH:mm"));
        break;
    default:
        return;
    }
    m_texts.insert(key, text);
    changed();
}

bool ModuleEditSheetState::isDirty() const
{
    if (m_staged && m_staged->count() > 0)
        return true;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        if (it.value() != m_initialTexts.value(it.key()))
            return true;
    }
    return false;
}

void ModuleEditSheetState::close()
{
    if (!m_open)
        return;
    m_open = false;
    // Rows that a running save has taken are that save's; whatever is still staged goes.
    if (m_staged)
        m_staged->close();
}
