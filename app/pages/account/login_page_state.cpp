/*
 * Drives a form whose requests end in a later callback, with m_busy and m_error carrying the state
 * between the two. submit() checks the texts locally, sets busy, then starts the request; the
 * callback either puts the failure text in the message line and frees the form, or replaces the
 * page stack. The container has to be set first, because submitting, guest entry and the expired
 * notice do nothing without it.
 */
#include "pages/account/login_page_state.h"

#include "core/models/running_in_test.h"
#include "core/update/package_info.h"
#include "providers/provider_container.h"

#include <QRegularExpression>

#include <algorithm>

LoginPageState::LoginPageState(QObject *parent) : QObject(parent) {}

void LoginPageState::setContainer(ProviderContainer *container)
{
    if (container == m_container)
        return;
    // Must run while m_container still names the old container; otherwise its notice changes would
    // keep reaching this form.
    if (m_container)
        m_container->account().authStateProvider()->disconnect(this);
    m_container = container;
    if (m_container) {
        connect(m_container->account().authStateProvider(), &AuthController::credentialNoticeChanged, this,
                &LoginPageState::credentialNoticeChanged);
    }
    emit containerChanged();
    emit credentialNoticeChanged();
}

QString LoginPageState::credentialNotice() const
{
    return m_container ? m_container->account().authStateProvider()->credentialNotice() : QString();
}

void LoginPageState::setUserName(const QString &text)
{
    if (text == m_userName)
        return;
    m_userName = text;
    emit textsChanged();
}

void LoginPageState::setPassword(const QString &text)
{
    if (text == m_password)
        return;
    m_password = text;
    emit textsChanged();
}

void LoginPageState::setConfirm(const QString &text)
{
    if (text == m_confirm)
        return;
    m_confirm = text;
    emit textsChanged();
}

bool LoginPageState::loopMotionOff() const
{
    return kRunningInTest;
}

// Sets both values before the single signal, so QML does not see a new message paired with an old
// busy flag.
void LoginPageState::setMessage(bool busy, const QString &error)
{
    m_busy = busy;
    m_error = error;
    emit changed();
}

void LoginPageState::setMode(bool registering)
{
    m_registerMode = registering;
    m_error.clear();
    emit changed();
}

void LoginPageState::togglePassword()
{
    m_passwordHidden = !m_passwordHidden;
    emit changed();
}

void LoginPageState::toggleConfirm()
{
    m_confirmHidden = !m_confirmHidden;
    emit changed();
}

// The name is tested before the passwords: registering "13812345678" (a 1 and ten more digits) is
// refused even if the passwords match, while ten digits go on to the password comparison. Blank
// fields are not refused here.
std::optional<QString> LoginPageState::pageRefusal(bool registering, const QString &trimmedName,
                                                   const QString &password, const QString &confirm)
{
    if (!registering)
        return std::nullopt;
    static const QRegularExpression phoneLike(QStringLiteral("^1[0-9]{10}$"));
    if (phoneLike.match(trimmedName).hasMatch())
        return kPhoneLikeName;
    if (password != confirm)
        return kPasswordsDiffer;
    return std::nullopt;
}

void LoginPageState::submit()
{
    if (m_busy || !m_container)
        return;
    const QString name = m_userName.trimmed();
    if (const std::optional<QString> refusal = pageRefusal(m_registerMode, name, m_password, m_confirm)) {
        setMessage(false, *refusal);
        return;
    }
    // Busy is set before the request starts, so a second submit() returns at its first check; the
    // empty text also removes the previous failure.
    setMessage(true, QString());
    AuthController *auth = m_container->account().authStateProvider();
    QFuture<AuthController::MaybeText> request =
        m_registerMode ? auth->registerAccount(name, m_password) : auth->login(name, m_password);
    // With this object as context, the callback runs in its thread and is dropped if the form is
    // destroyed first. An empty result means success.
    request.then(this, [this](const AuthController::MaybeText &failure) {
        if (failure) {
            setMessage(false, *failure);
            return;
        }
        // Busy stays set: the page goes away with the stack.
        m_container->shell().navigator()->replaceAll(QStringLiteral("/"));
    });
}

void LoginPageState::enterGuest()
{
    // A sign-in under way finishes first: its result would otherwise replace the guest.
    if (m_busy || !m_container)
        return;
    m_container->account().authStateProvider()->enterAsGuest().then(
        this, [this] { m_container->shell().navigator()->replaceAll(QStringLiteral("/")); });
}

void LoginPageState::showExpiredNotice()
{
    if (!m_container || !m_container->account().authStateProvider()->expired())
        return;
    setUserName(m_container->account().authStateProvider()->name());
    // Passes the current busy flag through, so the notice does not unlock a form whose request is
    // still running.
    setMessage(m_busy, kExpiredNotice);
}

// Both limits are inclusive: 1000 x 560 gives WideCompact, 1000 x 760 gives Wide, and 999 x 900
// gives Narrow.
LoginPageState::Density LoginPageState::densityFor(qreal width, qreal height)
{
    if (width < 1000 || height < 560)
        return Narrow;
    return height >= 760 ? Wide : WideCompact;
}

// Takes a share of the free height within bounds. In Wide, 400 gives 248, 600 would give 372 and
// is held at 330, and 200 is raised to 140. Narrow ignores the height.
qreal LoginPageState::watermarkSize(Density density, qreal freeHeight)
{
    if (density == Wide)
        return std::clamp(freeHeight * 0.62, 140.0, 330.0);
    if (density == WideCompact)
        return std::clamp(freeHeight * 0.58, 140.0, 240.0);
    return 150;
}

QString LoginPageState::editionLine()
{
    return QStringLiteral("EST. 2026 · 内测版 v") + runningVersion();
}
