#include "pages/shell/file_input/refused_files_state.h"

#include "core/devices/share_in_controller.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

RefusedFilesState::RefusedFilesState(QObject *parent) : QAbstractListModel(parent) {}

void RefusedFilesState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void RefusedFilesState::attach(ProviderContainer &providers)
{
    if (m_shareIn)
        return;
    m_shareIn = &providers.devices().shareInProvider();
    connect(m_shareIn, &ShareInController::refusalsAdded, this, &RefusedFilesState::added);
    connect(m_shareIn, &ShareInController::refusalsCleared, this, &RefusedFilesState::cleared);
    added();
}

int RefusedFilesState::count() const
{
    return int(m_rows);
}

QString RefusedFilesState::title() const
{
    return QStringLiteral("%1 个文件未接收").arg(m_rows);
}

int RefusedFilesState::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows);
}

QVariant RefusedFilesState::data(const QModelIndex &index, int role) const
{
    if (!m_shareIn || !index.isValid() || index.row() >= m_rows)
        return {};
    const ShareInRefusal &refusal = m_shareIn->refusals().at(index.row());
    switch (role) {
    case NameRole:
        return refusal.name;
    case ReasonRole:
        return refusal.reason;
    default:
        return {};
    }
}

QHash<int, QByteArray> RefusedFilesState::roleNames() const
{
    return {{NameRole, "name"}, {ReasonRole, "reason"}};
}

void RefusedFilesState::dismiss()
{
    if (m_shareIn)
        m_shareIn->clearRefusals();
}

void RefusedFilesState::added()
{
    const qsizetype total = m_shareIn->refusals().size();
    if (total <= m_rows)
        return;
    beginInsertRows({}, int(m_rows), int(total - 1));
    m_rows = total;
    endInsertRows();
    emit countChanged();
}

void RefusedFilesState::cleared()
{
    if (m_rows == 0)
        return;
    beginRemoveRows({}, 0, int(m_rows - 1));
    m_rows = 0;
    endRemoveRows();
    emit countChanged();
}
