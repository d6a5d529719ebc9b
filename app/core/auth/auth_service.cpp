/*
 * Sends the account requests through the service client and turns each outcome into a value the
 * caller can show or use. Sign-in and registration share signIn, whose reply resultOf reads into a
 * token and a user; the other three calls share simpleCall, where okErrorOf looks only at the
 * envelope and an error message. Input that fails a check is answered with an already finished
 * future, so callers handle both cases alike. The continuations capture copies of texts and never
 * this object.
 */
#include "core/auth/auth_service.h"

#include "core/network/service_client.h"
#include "core/network/service_error.h"

#include <QRegularExpression>

namespace {

using MaybeText = std::optional<QString>;

// Passwords are measured in characters as the user sees them, not in UTF-16 units.
qsizetype characterCount(const QString &text)
{
    // One entry per code point: three emoji outside the BMP are six UTF-16 units but count as 3,
    // so they fail a minimum of 6.
    return text.toUcs4().size();
}

// Success needs both an ok envelope and a token. The fallback text is used only for a user object
// that cannot be read.
AuthResult resultOf(const ServiceResponse &response, const QString &username, const QString &fallback)
{
    const OrderedJson &body = response.body;
    const MaybeText token = jsonText(body, "token");
    if (isOkEnvelope(body) && token) {
        // Without a user object in the reply, the account keeps the name that was sent and the id
        // 0.
        AuthUser user{0, username, std::nullopt};
        if (const auto it = body.find("user"); it != body.end() && it->is_object()) {
            const std::optional<AuthUser> read = AuthUser::fromJson(*it);
            // A user object that is present but unreadable, such as one whose id is a text, fails
            // the whole sign-in instead of passing as id 0.
            if (!read)
                return AuthResult::failure(fallback);
            user = *read;
        }
        return AuthResult::success(*token, user);
    }
    // Also reached by an ok envelope without a token, which may carry no message to show.
    return AuthResult::failure(serverMessage(&response).value_or(QStringLiteral("服务端返回异常")));
}

MaybeText okErrorOf(const ServiceResponse &response, const QString &fallback)
{
    if (isOkEnvelope(response.body))
        return std::nullopt;
    return serverMessage(&response).value_or(fallback);
}

QFuture<AuthResult> refused(const QString &message)
{
    return QtFuture::makeReadyFuture(AuthResult::failure(message));
}

QFuture<MaybeText> refusedText(const QString &message)
{
    return QtFuture::makeReadyFuture(MaybeText(message));
}

}  // namespace

AuthService::AuthService(ServiceClient &client) : m_client(client) {}

bool AuthService::isValidPhone(const QString &text)
{
    // The anchors make surrounding spaces count against the match, so setPhone trims before it
    // asks.
    static const QRegularExpression pattern(QStringLiteral("^1[0-9]{10}$"));
    return pattern.match(text).hasMatch();
}

QFuture<AuthResult> AuthService::login(const QString &username, const QString &password)
{
    if (username.trimmed().isEmpty())
        return refused(QStringLiteral("请输入用户名"));
    if (password.isEmpty())
        return refused(QStringLiteral("请输入密码"));
    return signIn("/api/auth/login", username, password, QStringLiteral("登录失败，请重试"));
}

QFuture<AuthResult> AuthService::registerAccount(const QString &username, const QString &password)
{
    if (username.trimmed().isEmpty())
        return refused(QStringLiteral("请输入用户名"));
    if (characterCount(password) < 6)
        return refused(QStringLiteral("密码至少 6 位"));
    return signIn("/api/auth/register", username, password, QStringLiteral("注册失败，请重试"));
}

QFuture<AuthResult> AuthService::signIn(const char *path, const QString &username, const QString &password,
                                        const QString &fallback)
{
    // The trimmed name is both sent and handed to resultOf, so the two cannot differ. The password
    // goes out untrimmed, since spaces may belong to it.
    const QString name = username.trimmed();
    OrderedJson body = OrderedJson::object();
    body["username"] = name.toStdString();
    body["password"] = password.toStdString();
    // The order of the handlers matters: a ServiceError brings its own message, and the handler
    // without an argument takes any other exception, including one thrown while the reply is read.
    // Placed first, it would swallow the service's message.
    return m_client.post(QLatin1String(path), body)
        .then([name, fallback](const ServiceResponse &response) { return resultOf(response, name, fallback); })
        .onFailed([](const ServiceError &error) { return AuthResult::failure(error.message()); })
        .onFailed([fallback] { return AuthResult::failure(fallback); });
}

QFuture<MaybeText> AuthService::changePassword(const QString &oldPassword, const QString &newPassword)
{
    if (oldPassword.isEmpty())
        return refusedText(QStringLiteral("请输入旧密码"));
    if (characterCount(newPassword) < 6)
        return refusedText(QStringLiteral("新密码至少 6 位"));
    OrderedJson body = OrderedJson::object();
    body["oldPassword"] = oldPassword.toStdString();
    body["newPassword"] = newPassword.toStdString();
    return simpleCall("/api/auth/password", body, QStringLiteral("修改密码失败，请重试"));
}

QFuture<MaybeText> AuthService::setPhone(const QString &phone)
{
    const QString trimmed = phone.trimmed();
    if (!isValidPhone(trimmed))
        return refusedText(QStringLiteral("手机号格式不正确（1 开头 11 位数字）"));
    OrderedJson body = OrderedJson::object();
    body["phone"] = trimmed.toStdString();
    return simpleCall("/api/auth/phone", body, QStringLiteral("绑定失败，请重试"));
}

QFuture<MaybeText> AuthService::deleteAccount()
{
    return simpleCall("/api/account/delete", std::nullopt, QStringLiteral("注销失败，请重试"));
}

QFuture<MaybeText> AuthService::simpleCall(const char *path, std::optional<OrderedJson> body, const QString &fallback)
{
    // The handlers are ordered as in signIn. Here a text means failure, so both must return one;
    // an empty optional would report success.
    return m_client.post(QLatin1String(path), std::move(body))
        .then([fallback](const ServiceResponse &response) { return okErrorOf(response, fallback); })
        .onFailed([](const ServiceError &error) { return MaybeText(error.message()); })
        .onFailed([fallback] { return MaybeText(fallback); });
}
