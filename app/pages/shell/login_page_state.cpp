#include "pages/shell/login_page_state.h"

#include "providers/provider_container.h"

LoginPageState::LoginPageState(QObject *parent) : QObject(parent) {}

void LoginPageState::setContainer(ProviderContainer *container)
{
    if (container == m_container)
        return;
    m_container = container;
    if (container && container->authStateProvider()->expired()) {
        m_error = kExpiredNotice;
        m_initialUserName = container->authStateProvider()->name();
    }
    emit containerChanged();
    emit changed();
}

void LoginPageState::setBusy(bool busy, const QString &error)
{
    m_busy = busy;
    m_error = error;
    emit changed();
}

void LoginPageState::signIn(const QString &userName, const QString &password)
{
    if (m_busy || !m_container)
        return;
    setBusy(true, QString());
    m_container->authStateProvider()
        ->login(userName.trimmed(), password)
        .then(this, [this](const std::optional<QString> &refusal) {
            if (refusal) {
                setBusy(false, *refusal);
                return;
            }
            // Busy stays set: the page goes away with the stack.
            m_container->navigator()->replaceAll(QStringLiteral("/"));
        });
}

void LoginPageState::enterAsGuest()
{
    if (m_busy || !m_container)
        return;
    setBusy(true, QString());
    m_container->authStateProvider()->enterAsGuest().then(this, [this] {
        m_container->navigator()->replaceAll(QStringLiteral("/"));
    });
}
