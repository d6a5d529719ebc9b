/*
 * Derives changed copies and the account card line from a sign-in state, leaving the state itself
 * as it is.
 */
#include "core/auth/auth_state.h"

#include <QStringList>

AuthState AuthState::copyWith(const AuthStateEdit &edit) const
{
    AuthState next = *this;
    if (edit.name)
        next.name = *edit.name;
    if (edit.org)
        next.org = *edit.org;
    if (edit.role)
        next.role = *edit.role;
    if (edit.avatar)
        next.avatar = *edit.avatar;
    // An unset phone means "keep", so an edit can replace the phone but cannot return it to unset.
    if (edit.phone)
        next.phone = edit.phone;
    return next;
}

QString AuthState::subtitle() const
{
    QStringList parts;
    if (const QString o = org.trimmed(); !o.isEmpty())
        parts << o;
    if (const QString r = role.trimmed(); !r.isEmpty())
        parts << r;
    parts << (guest ? QStringLiteral("游客") : QStringLiteral("负责人"));
    return parts.join(QStringLiteral(" · "));
}
