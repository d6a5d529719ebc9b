#include "pages/settings/general/agent_keys_state.h"

#include "core/network/agent_key_service.h"
#include "core/platform/clipboard.h"
#include "pages/settings/backup/backup_screen_services.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QVariantMap>

namespace {

const QString kInspiration = QStringLiteral("灵感");

QVariantList optionRows(const QStringList &options, const QStringList &chosen)
{
    QVariantList rows;
    for (const QString &name : options)
        rows.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("chosen"), chosen.contains(name)}});
    return rows;
}

}  // namespace

AgentAccessState::AgentAccessState(QObject *parent) : QObject(parent) {}

void AgentAccessState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void AgentAccessState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    reload();
}

QString AgentAccessState::value() const
{
    return m_count > 0 ? QStringLiteral("%1 把有效").arg(m_count) : QStringLiteral("未创建");
}

void AgentAccessState::reload()
{
    if (!m_providers)
        return;
    onFutureResult(m_providers->account().agentKeyServiceProvider().list(), this,
                   [this](const ServiceResult<QList<AgentKeyInfo>> &result) {
                       m_count = result.value ? int(result.value->size()) : 0;
                       emit changed();
                   });
}

AgentKeysState::AgentKeysState(QObject *parent) : QObject(parent) {}

void AgentKeysState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void AgentKeysState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(&providers.tasks().categoryOptionsProvider(), &ProviderNotifier::changed, this, &AgentKeysState::changed);
    reload();
}

void AgentKeysState::setServices(BackupScreenServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit changed();
}

QString AgentKeysState::mode() const
{
    switch (m_mode) {
    case Mode::list:
        return QStringLiteral("list");
    case Mode::create:
        return QStringLiteral("create");
    case Mode::plain:
        break;
    }
    return QStringLiteral("plain");
}

QVariantList AgentKeysState::keys() const
{
    QVariantList rows;
    for (const AgentKeyInfo &key : m_keys) {
        rows.append(QVariantMap{{QStringLiteral("id"), key.id},
                                {QStringLiteral("name"), key.name},
                                {QStringLiteral("lastUsed"), lastUsedText(key.lastUsedAt)},
                                {QStringLiteral("categories"), key.categories}});
    }
    return rows;
}

void AgentKeysState::setName(const QString &name)
{
    // At most 20 characters, as the field allows.
    const QString limited = name.left(20);
    if (m_name == limited)
        return;
    m_name = limited;
    emit changed();
}

QVariantList AgentKeysState::createOptions() const
{
    if (!m_providers)
        return {};
    return optionRows(createOptionsFrom(m_providers->tasks().categoryOptionsProvider().value()), m_chosen);
}

QString AgentKeysState::editTitle() const
{
    return m_editId == 0 ? QString() : QStringLiteral("「") + m_editName + QStringLiteral("」的类目白名单");
}

QVariantList AgentKeysState::editOptions() const
{
    return m_editId == 0 ? QVariantList() : optionRows(m_editOptions, m_editChosen);
}

QStringList AgentKeysState::createOptionsFrom(const QStringList &options)
{
    QStringList list = options;
    if (!list.contains(kInspiration))
        list.prepend(kInspiration);
    return list;
}

QStringList AgentKeysState::editOptionsFrom(const QStringList &options, const QStringList &keyCategories)
{
    QStringList list = options;
    for (const QString &name : keyCategories) {
        if (!list.contains(name))
            list << name;
    }
    if (!list.contains(kInspiration))
        list.prepend(kInspiration);
    return list;
}

void AgentKeysState::toggleChosen(QStringList &list, const QString &name)
{
    if (list.contains(name)) {
        if (list.size() >= 2)
            list.removeAll(name);
    } else {
        list << name;
    }
}

QString AgentKeysState::lastUsedText(const std::optional<qint64> &epochMillis)
{
    if (!epochMillis)
        return QStringLiteral("未使用过");
    return QStringLiteral("最后使用 ")
           + QDateTime::fromMSecsSinceEpoch(*epochMillis).toString(QStringLiteral("MM-dd HH:mm"));
}

void AgentKeysState::reload()
{
    if (!m_providers)
        return;
    settleFuture(
        m_providers->account().agentKeyServiceProvider().list(), this,
        [this](const ServiceResult<QList<AgentKeyInfo>> &result) {
            m_loading = false;
            if (result.value) {
                m_keys = *result.value;
                m_error.clear();
            } else {
                m_error = result.error;
            }
            emit changed();
        },
        [this](const QString &error) {
            m_loading = false;
            m_error = error;
            emit changed();
        });
}

void AgentKeysState::startCreate()
{
    m_mode = Mode::create;
    m_error.clear();
    m_chosen = QStringList{kInspiration};
    emit changed();
}

void AgentKeysState::backToList()
{
    if (m_busy)
        return;
    m_mode = Mode::list;
    m_error.clear();
    emit changed();
}

void AgentKeysState::toggleCreateCategory(const QString &name)
{
    toggleChosen(m_chosen, name);
    emit changed();
}

void AgentKeysState::create()
{
    if (m_busy || !m_providers || m_mode != Mode::create)
        return;
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        m_error = QStringLiteral("请输入 Key 名称（如：我的 Vantor）");
        emit changed();
        return;
    }
    m_busy = true;
    m_error.clear();
    emit changed();
    settleFuture(
        m_providers->account().agentKeyServiceProvider().create(name, m_chosen), this,
        [this](const ServiceResult<AgentKeyCreated> &result) {
            m_busy = false;
            if (result.value) {
                m_mode = Mode::plain;
                m_plain = result.value->plain;
                m_name.clear();
            } else {
                m_error = result.error;
            }
            emit changed();
        },
        [this](const QString &error) {
            m_busy = false;
            m_error = error;
            emit changed();
        });
}

void AgentKeysState::copyPlain()
{
    if (m_plain.isEmpty() || !m_services)
        return;
    m_services->clipboard().setText(m_plain);
    emit toast(QStringLiteral("Key 已复制"), QStringLiteral("content_copy"));
}

void AgentKeysState::closePlain()
{
    m_plain.clear();
    m_mode = Mode::list;
    emit changed();
    reload();
}

const AgentKeyInfo *AgentKeysState::keyOf(qint64 id) const
{
    for (const AgentKeyInfo &key : m_keys) {
        if (key.id == id)
            return &key;
    }
    return nullptr;
}

void AgentKeysState::startEdit(qint64 id)
{
    const AgentKeyInfo *key = keyOf(id);
    if (!key || !m_providers)
        return;
    m_editId = id;
    m_editName = key->name;
    m_editOptions = editOptionsFrom(m_providers->tasks().categoryOptionsProvider().value(), key->categories);
    m_editChosen = key->categories;
    emit changed();
}

void AgentKeysState::toggleEditCategory(const QString &name)
{
    if (m_editId == 0)
        return;
    toggleChosen(m_editChosen, name);
    emit changed();
}

void AgentKeysState::cancelEdit()
{
    m_editId = 0;
    m_editChosen.clear();
    emit changed();
}

void AgentKeysState::saveEdit()
{
    if (m_editId == 0 || !m_providers)
        return;
    const qint64 id = m_editId;
    const QStringList categories = m_editChosen;
    cancelEdit();
    settleFuture(
        m_providers->account().agentKeyServiceProvider().updateCategories(id, categories), this,
        [this](const ServiceResult<AgentKeyInfo> &result) {
            if (result.value) {
                emit toast(QStringLiteral("类目白名单已更新：") + result.value->categories.join(QStringLiteral("、")),
                           QStringLiteral("tune"));
                reload();
            } else {
                emit toast(result.error, QStringLiteral("error_outline"));
            }
        },
        [this](const QString &error) { emit toast(error, QStringLiteral("error_outline")); });
}

QString AgentKeysState::revokeMessage(qint64 id) const
{
    const AgentKeyInfo *key = keyOf(id);
    return QStringLiteral("「") + (key ? key->name : QString())
           + QStringLiteral("」将立即失效，用它的 Agent 会话会收到 401。\n吊销后可随时再生成新 Key。");
}

void AgentKeysState::revoke(qint64 id)
{
    const AgentKeyInfo *key = keyOf(id);
    if (!key || !m_providers)
        return;
    const QString name = key->name;
    settleFuture(
        m_providers->account().agentKeyServiceProvider().revoke(id), this,
        [this, name](const std::optional<QString> &error) {
            if (!error) {
                emit toast(QStringLiteral("已吊销「") + name + QStringLiteral("」"), QStringLiteral("key_off"));
                reload();
            } else {
                emit toast(*error, QStringLiteral("error_outline"));
            }
        },
        [this](const QString &error) { emit toast(error, QStringLiteral("error_outline")); });
}
