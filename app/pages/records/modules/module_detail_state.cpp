#include "pages/records/modules/module_detail_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/records/module_detail.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QVariantMap>

namespace {

QVariantMap cellMap(const ModuleDetailCell &cell)
{
    return {{QStringLiteral("key"), cell.key},
            {QStringLiteral("label"), cell.label},
            {QStringLiteral("value"), cell.value}};
}

}  // namespace

QList<ModuleDetailGridRow> moduleDetailGrid(const ModuleSchema &schema, const ModuleValues &detail)
{
    QList<ModuleDetailCell> cells;
    QList<bool> wide;
    for (const ModuleFieldDef &field : schema.fields) {
        if (field.isDateColumn || field.key == QLatin1String("title") || !field.shownFor(detail))
            continue;
        const QString value = detail.value(field.key);
        cells.append({field.key, field.label, value.isEmpty() ? QStringLiteral("—") : value});
        wide.append(field.wide);
    }
    QList<ModuleDetailGridRow> rows;
    for (int i = 0; i < cells.size(); ++i) {
        if (wide[i]) {
            rows.append({cells[i], std::nullopt, true});
            continue;
        }
        ModuleDetailGridRow row{cells[i], std::nullopt, false};
        if (i + 1 < cells.size() && !wide[i + 1])
            row.right = cells[++i];
        rows.append(row);
    }
    return rows;
}

ModuleDetailState::ModuleDetailState(QObject *parent) : QObject(parent) {}

void ModuleDetailState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void ModuleDetailState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    follow();
}

void ModuleDetailState::setRecordIdValue(double id)
{
    const qint64 value = qint64(id);
    if (value == m_recordId)
        return;
    m_recordId = value;
    emit recordIdChanged();
    follow();
}

void ModuleDetailState::follow()
{
    if (!m_providers)
        return;
    disconnect(m_connection);
    m_recordRow = m_providers->records().moduleItemByIdProvider(m_recordId);
    m_connection = connect(m_recordRow.get(), &ProviderNotifier::changed, this, [this] { read(); });
    read();
}

void ModuleDetailState::read()
{
    auto &stream = *m_recordRow;
    m_loading = stream.isLoading();
    m_error = stream.error() ? failureText(stream.error()) : QString();
    if (const std::optional<ModuleItem> *latest = stream.latest())
        m_record = *latest;
    else
        m_record.reset();
    emit changed();
}

QString ModuleDetailState::status() const
{
    if (!m_error.isEmpty())
        return QStringLiteral("error");
    if (m_loading)
        return QStringLiteral("loading");
    return m_record ? QStringLiteral("ready") : QStringLiteral("missing");
}

QString ModuleDetailState::statusText() const
{
    const QString current = status();
    if (current == QLatin1String("error"))
        return QStringLiteral("加载失败：") + m_error;
    if (current == QLatin1String("missing"))
        return QStringLiteral("记录不存在");
    return QString();
}

QString ModuleDetailState::module() const
{
    return m_record ? nameOf(m_record->module()) : QString();
}

QString ModuleDetailState::title() const
{
    return m_record ? m_record->title() : QString();
}

QString ModuleDetailState::moduleTitle() const
{
    return m_record ? kModuleSchemas[m_record->module()].moduleTitle : QString();
}

QString ModuleDetailState::pageTitle() const
{
    return m_record ? moduleTitle() + QStringLiteral("详情") : QString();
}

QColor ModuleDetailState::moduleColor() const
{
    return m_record ? QColor::fromRgba(kModuleSchemas[m_record->module()].color) : QColor();
}

QString ModuleDetailState::dateLine() const
{
    if (!m_record)
        return QString();
    return fmtDate(m_record->date()) + QLatin1Char(' ') + m_record->date().toString(QStringLiteral("HH:mm"))
           + QStringLiteral(" · 更新于 ") + fmtMd(m_record->updatedAt());
}

QVariantList ModuleDetailState::grid() const
{
    QVariantList rows;
    if (!m_record)
        return rows;
    const QList<ModuleDetailGridRow> grid =
        moduleDetailGrid(kModuleSchemas[m_record->module()], moduleDetailOf(*m_record));
    for (const ModuleDetailGridRow &row : grid) {
        rows.append(QVariantMap{{QStringLiteral("wide"), row.wide},
                                {QStringLiteral("left"), cellMap(row.left)},
                                {QStringLiteral("right"), row.right ? QVariant(cellMap(*row.right)) : QVariant()}});
    }
    return rows;
}

QString ModuleDetailState::deleteTitle() const
{
    return QStringLiteral("删除") + moduleTitle() + QStringLiteral("记录");
}

void ModuleDetailState::deleteRecord()
{
    if (!m_providers || !m_record || m_deleting)
        return;
    m_deleting = true;
    emit changed();
    QPointer<ModuleDetailState> self(this);
    settleFuture(
        m_providers->foundation().dbProvider().taskDao().deleteModuleItem(*m_record), this,
        [self] {
            self->m_deleting = false;
            emit self->changed();
            emit self->toastRequested(QStringLiteral("记录已删除"), QStringLiteral("delete_outline"));
            emit self->deleted();
        },
        [self](const QString &) {
            // A failed delete shows nothing and leaves the record shown.
            self->m_deleting = false;
            emit self->changed();
        });
}
