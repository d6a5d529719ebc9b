// The calls the stand-in service answers. Each handler gives the status and JSON body that
// the real service would; scripted answers (answerOnce) win over all of them.
#include "support/stand_in_service.h"

#include "core/platform/json_text.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

using Answer = StandInService::Answer;

Answer json(int status, const OrderedJson &body)
{
    return {status, QByteArray::fromStdString(body.dump()), "application/json"};
}

Answer ok(OrderedJson body = OrderedJson::object())
{
    OrderedJson out = OrderedJson::object();
    out["ok"] = true;
    for (auto it = body.begin(); it != body.end(); ++it)
        out[it.key()] = it.value();
    return json(200, out);
}

Answer refuse(int status, const char *message)
{
    return json(status, {{"ok", false}, {"error", message}});
}

QString textOf(const OrderedJson &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || !body[key].is_string())
        return {};
    return QString::fromStdString(body[key].get<std::string>());
}

OrderedJson userJson(const StandInService::Account &account)
{
    OrderedJson user = {{"id", account.id}, {"username", account.username.toStdString()}};
    if (account.phone)
        user["phone"] = account.phone->toStdString();
    return user;
}

OrderedJson keyJson(const StandInService::AgentKey &key)
{
    OrderedJson categories = OrderedJson::array();
    for (const QString &category : key.categories)
        categories.push_back(category.toStdString());
    return {{"id", key.id},
            {"name", key.name.toStdString()},
            {"categories", categories},
            {"createdAt", key.createdAt},
            {"lastUsedAt", nullptr}};
}

std::optional<QStringList> categoriesOf(const OrderedJson &body)
{
    if (!body.is_object() || !body.contains("categories") || !body["categories"].is_array())
        return std::nullopt;
    QStringList out;
    for (const OrderedJson &entry : body["categories"]) {
        if (entry.is_string())
            out << QString::fromStdString(entry.get<std::string>());
    }
    return out;
}

QByteArray randomHex(int bytes)
{
    QByteArray random;
    for (int i = 0; i < bytes; ++i)
        random.append(char(QRandomGenerator::global()->bounded(256)));
    return random.toHex();
}

}  // namespace

StandInService::Answer StandInService::dispatch(const Request &request)
{
    if (std::optional<Answer> scripted = scriptedAnswer(request))
        return *scripted;
    const QString &path = request.path;
    if (m_dataFailing && path == QLatin1String("/api/data"))
        return refuse(*m_dataFailing, "服务暂不可用");
    if (request.method == "POST" && path == QLatin1String("/api/auth/login"))
        return signIn(request, false);
    if (request.method == "POST" && path == QLatin1String("/api/auth/register"))
        return signIn(request, true);
    if (path.startsWith(QLatin1String("/api/files/")))
        return fileCall(request);

    const std::optional<QString> username = userOfBearer(request);
    if (!username)
        return refuse(401, "登录已失效，请重新登录");
    if (auto answer = accountCall(request, *username))
        return *answer;
    if (path == QLatin1String("/api/data"))
        return dataCall(request, *username);
    if (request.method == "POST" && path == QLatin1String("/api/upload"))
        return uploadCall(request, *username);
    if (auto answer = agentKeyCall(request, *username))
        return *answer;
    return refuse(404, "接口不存在");
}

StandInService::Answer StandInService::signIn(const Request &request, bool registering)
{
    const OrderedJson body = request.json();
    const QString username = textOf(body, "username").trimmed();
    const QString password = textOf(body, "password");
    if (username.isEmpty() || password.isEmpty())
        return refuse(400, "请输入用户名和密码");
    if (registering) {
        if (m_accounts.contains(username))
            return refuse(409, "用户名已存在");
        if (password.size() < 6)
            return refuse(400, "密码至少 6 位");
        seedAccount(username, password);
    } else {
        const auto it = m_accounts.constFind(username);
        if (it == m_accounts.cend() || it->account.password != password)
            return refuse(401, "用户名或密码错误");
    }
    const QString token = issueToken(username);
    return ok({{"token", token.toStdString()}, {"user", userJson(m_accounts[username].account)}});
}

std::optional<StandInService::Answer> StandInService::accountCall(const Request &request, const QString &username)
{
    if (request.method != "POST")
        return std::nullopt;
    Account &account = m_accounts[username].account;
    const OrderedJson body = request.json();
    if (request.path == QLatin1String("/api/auth/password")) {
        if (textOf(body, "oldPassword") != account.password)
            return refuse(400, "旧密码不正确");
        const QString next = textOf(body, "newPassword");
        if (next.size() < 6)
            return refuse(400, "新密码至少 6 位");
        account.password = next;
        return ok();
    }
    if (request.path == QLatin1String("/api/auth/phone")) {
        static const QRegularExpression phone(QStringLiteral("^1[0-9]{10}$"));
        const QString number = textOf(body, "phone");
        if (!phone.match(number).hasMatch())
            return refuse(400, "手机号格式不正确");
        account.phone = number;
        return ok();
    }
    if (request.path == QLatin1String("/api/account/delete")) {
        forgetAccount(username);
        return ok();
    }
    return std::nullopt;
}

StandInService::Answer StandInService::dataCall(const Request &request, const QString &username)
{
    QMap<QString, QString> &documents = m_accounts[username].documents;
    if (request.method == "GET") {
        // Written straight as text: the documents can be many megabytes, and a value tree
        // copied and dumped would make the stand-in's own work count in the pull it serves.
        std::string body = R"({"ok":true,"data":{)";
        for (auto it = documents.cbegin(); it != documents.cend(); ++it) {
            if (it != documents.cbegin())
                body += ',';
            JsonText::appendString(body, it.key());
            body += ':';
            JsonText::appendString(body, it.value());
        }
        body += "}}";
        return {200, QByteArray::fromStdString(body), "application/json"};
    }
    if (request.method != "POST")
        return refuse(405, "不支持的请求方法");
    const OrderedJson body = request.json();
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object())
        return refuse(400, "缺少 data");
    for (auto it = body["data"].begin(); it != body["data"].end(); ++it) {
        if (!it.value().is_string())
            return refuse(400, "文档必须是文本");
    }
    for (auto it = body["data"].begin(); it != body["data"].end(); ++it)
        documents.insert(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
    signalOthers(username, QString::fromUtf8(request.header("x-ws-conn")));
    return ok();
}

StandInService::Answer StandInService::uploadCall(const Request &request, const QString &username)
{
    static const QRegularExpression allowed(QStringLiteral("^(jpg|png|webp|pdf)$"));
    const QString ext = request.query.queryItemValue(QStringLiteral("ext"));
    if (!allowed.match(ext).hasMatch())
        return refuse(400, "不支持的文件类型");
    if (request.body.isEmpty())
        return refuse(400, "文件为空");
    const QString name = QString::fromLatin1(randomHex(12)) + QLatin1Char('.') + ext;
    m_files.insert(name, {username, request.body});
    return ok({{"url", ("/api/files/" + name).toStdString()}});
}

QString StandInService::putFile(const QString &username, const QString &ext, const QByteArray &bytes)
{
    const QString name = QString::fromLatin1(randomHex(12)) + QLatin1Char('.') + ext;
    m_files.insert(name, {username, bytes});
    return QStringLiteral("/api/files/") + name;
}

StandInService::Answer StandInService::fileCall(const Request &request)
{
    const QString name = request.path.mid(int(qstrlen("/api/files/")));
    // A token in the query (older clients) speaks for the request; without one, the sign-in
    // header does.
    const bool queryToken = request.query.hasQueryItem(QStringLiteral("token"));
    const std::optional<QString> username =
        queryToken ? userOfToken(request.query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded))
                   : userOfBearer(request);
    if (!username)
        return refuse(401, "登录已失效，请重新登录");
    const auto it = m_files.constFind(name);
    if (it == m_files.cend() || it->owner != *username)
        return refuse(404, "文件不存在");
    const QString ext = name.section(QLatin1Char('.'), -1);
    const QByteArray type = ext == QLatin1String("pdf")   ? "application/pdf"
                            : ext == QLatin1String("jpg") ? "image/jpeg"
                                                          : "image/" + ext.toLatin1();
    return {200, it->bytes, type};
}

std::optional<StandInService::Answer> StandInService::agentKeyCall(const Request &request, const QString &username)
{
    static const QRegularExpression onePath(QStringLiteral("^/api/agentkey/([0-9]+)(/categories)?$"));
    QList<AgentKey> &keys = m_accounts[username].agentKeys;
    const OrderedJson body = request.json();
    if (request.path == QLatin1String("/api/agentkey")) {
        if (request.method == "GET") {
            OrderedJson list = OrderedJson::array();
            for (const AgentKey &key : keys)
                list.push_back(keyJson(key));
            return ok({{"keys", list}});
        }
        if (request.method != "POST")
            return std::nullopt;
        const QString name = textOf(body, "name").trimmed();
        if (name.isEmpty())
            return refuse(400, "请输入 Key 名称");
        const QByteArray plain = "ak_" + randomHex(16);
        AgentKey key{m_nextId++, name, categoriesOf(body).value_or(QStringList()), QDateTime::currentMSecsSinceEpoch(),
                     QCryptographicHash::hash(plain, QCryptographicHash::Sha256)};
        keys.append(key);
        OrderedJson created = keyJson(key);
        created["plain"] = plain.toStdString();
        return ok({{"key", created}});
    }
    const QRegularExpressionMatch match = onePath.match(request.path);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 id = match.captured(1).toLongLong();
    const bool categoriesPath = !match.captured(2).isEmpty();
    const auto key = std::find_if(keys.begin(), keys.end(), [id](const AgentKey &k) { return k.id == id; });
    if (key == keys.end())
        return refuse(404, "Key 不存在");
    if (request.method == "PUT" && categoriesPath) {
        const std::optional<QStringList> categories = categoriesOf(body);
        if (!categories || categories->isEmpty())
            return refuse(400, "至少勾选一个类目");
        key->categories = *categories;
        return ok({{"key", keyJson(*key)}});
    }
    if (request.method == "DELETE" && !categoriesPath) {
        keys.erase(key);
        return ok();
    }
    return std::nullopt;
}
