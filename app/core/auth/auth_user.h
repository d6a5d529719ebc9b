#pragma once

#include "core/platform/ordered_json.h"

#include <QString>

#include <optional>

// The account as the service describes it.
struct AuthUser
{
    qint64 id = 0;
    QString username;
    std::optional<QString> phone;

    // Reads {"id", "username", "phone"}: the id a number (truncated; absent or null gives
    // 0), the user name the text form of its value (absent or null gives ""), the phone a
    // text or absent/null. Gives nothing when the value is not an object or the id or phone
    // has another type.
    static std::optional<AuthUser> fromJson(const OrderedJson &json);
    // {"id", "username"}, plus "phone" only when it is known.
    OrderedJson toJson() const;

    bool operator==(const AuthUser &) const = default;
};

// The JSON text of the user, as kept in the credential store.
QString encodeUser(const AuthUser &user);
// The stored user back; nothing for absent, empty or unreadable text.
std::optional<AuthUser> decodeUser(const std::optional<QString> &text);

// The outcome of sign-in or registration: either a ready-to-show error, or the token and
// the user.
struct AuthResult
{
    std::optional<QString> error;
    QString token;
    AuthUser user;

    static AuthResult failure(QString message) { return {std::move(message), {}, {}}; }
    static AuthResult success(QString token, AuthUser user)
    {
        return {std::nullopt, std::move(token), std::move(user)};
    }
    bool succeeded() const { return !error.has_value(); }
};
