#pragma once

#include <QString>

#include <optional>

// The fields copyWith may replace; an unset one keeps its value.
struct AuthStateEdit
{
    std::optional<QString> name;
    std::optional<QString> org;
    std::optional<QString> role;
    std::optional<QString> avatar;
    std::optional<QString> phone;
};

// The sign-in state of the application at one moment: signed out, expired (signed out by
// the service, name kept), guest, or signed in with an account.
struct AuthState
{
    // True for an account and for a guest.
    bool loggedIn = false;
    bool guest = false;
    // Display name; empty when signed out, except after an expiry.
    QString name;
    QString org;
    QString role;
    // Base64 image text; empty for none.
    QString avatar;
    // 0 for guests, when signed out, and when the service gave none.
    qint64 userId = 0;
    std::optional<QString> token;
    std::optional<QString> phone;
    // Only in the state left behind when the service rejected the token.
    bool expired = false;

    static AuthState signedOut() { return {}; }

    bool isAccount() const { return loggedIn && !guest; }
    AuthState copyWith(const AuthStateEdit &edit) const;
    // The account card line: organisation, role, then "游客" or "负责人", joined by " · ".
    QString subtitle() const;

    bool operator==(const AuthState &) const = default;
};
