#pragma once

#include "core/network/agent_key_info.h"
#include "core/network/service_result.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ServiceClient;

// The signed-in account's agent keys: lists, creates, re-scopes and revokes them for the
// agent access settings. Each call checks its input first (a failed check sends nothing),
// sends one request with the account's bearer token and gives its result or a ready-to-show
// text (friendlyHttpError of the failure; a body it cannot read gives "操作失败，请重试").
// The futures never fail; the service keeps no state and never logs a key.
class AgentKeyService
{
public:
    explicit AgentKeyService(ServiceClient &client);

    QFuture<ServiceResult<QList<AgentKeyInfo>>> list();
    // The name is trimmed; an empty one gives "请输入 Key 名称". The categories go unchanged.
    QFuture<ServiceResult<AgentKeyCreated>> create(const QString &name, const QStringList &categories);
    // An empty list gives "至少勾选一个类目".
    QFuture<ServiceResult<AgentKeyInfo>> updateCategories(qint64 id, const QStringList &categories);
    // Nothing on success, else the text to show.
    QFuture<std::optional<QString>> revoke(qint64 id);

private:
    ServiceClient &m_client;
};
