#pragma once

#include "core/auth/auth_user.h"

#include <QFuture>
#include <QString>

#include <optional>

class ServiceClient;
struct ServiceResponse;

// The account calls of the service: sign-in, registration, password change, phone binding
// and account deletion. Each checks its input first (a failed check sends nothing), sends
// one request and gives either its result or a ready-to-show Chinese text. The futures
// never fail and the service keeps no state.
class AuthService
{
public:
    explicit AuthService(ServiceClient &client);

    QFuture<AuthResult> login(const QString &username, const QString &password);
    QFuture<AuthResult> registerAccount(const QString &username, const QString &password);
    // The next three give nothing on success, else the text to show.
    QFuture<std::optional<QString>> changePassword(const QString &oldPassword, const QString &newPassword);
    QFuture<std::optional<QString>> setPhone(const QString &phone);
    QFuture<std::optional<QString>> deleteAccount();

    // Eleven ASCII digits starting with 1.
    static bool isValidPhone(const QString &text);

private:
    QFuture<AuthResult> signIn(const char *path, const QString &username, const QString &password,
                               const QString &fallback);
    QFuture<std::optional<QString>> simpleCall(const char *path, std::optional<OrderedJson> body,
                                               const QString &fallback);

    ServiceClient &m_client;
};
