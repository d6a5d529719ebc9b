#include "pages/settings/account/account_dialog_state.h"

#include "core/auth/auth_controller.h"
#include "pages/settings/settings_group_state.h"
#include "providers/settle_future.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QFuture>

#include <optional>

namespace {

const QString kPassword = QStringLiteral("password");
const QString kPhone = QStringLiteral("phone");
const QString kDelete = QStringLiteral("delete");

}  // namespace

AccountDialogState::AccountDialogState(QObject *parent) : QObject(parent) {}

void AccountDialogState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void AccountDialogState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(providers.account().authStateProvider(), &AuthController::stateChanged, this, &AccountDialogState::changed);
    emit changed();
}

void AccountDialogState::setKind(const QString &kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit changed();
}

void AccountDialogState::setCurrentPassword(const QString &text)
{
    if (m_currentPassword == text)
        return;
    m_currentPassword = text;
    emit inputChanged();
}

void AccountDialogState::setNewPassword(const QString &text)
{
    if (m_newPassword == text)
        return;
    m_newPassword = text;
    emit inputChanged();
}

void AccountDialogState::setPhone(const QString &text)
{
    const QString cut = text.left(kPhoneMaxLength);
    if (m_phone == cut)
        return;
    m_phone = cut;
    emit inputChanged();
}

void AccountDialogState::setConfirmWord(const QString &text)
{
    if (m_confirmWord == text)
        return;
    m_confirmWord = text;
    emit inputChanged();
    emit changed();
}

bool AccountDialogState::canSubmit() const
{
    if (m_busy)
        return false;
    return m_kind != kDelete || armed();
}

bool AccountDialogState::phoneBound() const
{
    return m_providers && !m_providers->account().authStateProvider()->phone().isEmpty();
}

QString AccountDialogState::currentPhoneLine() const
{
    if (!phoneBound())
        return QString();
    return QStringLiteral("当前绑定：")
           + SettingsGroupState::maskPhone(m_providers->account().authStateProvider()->phone());
}

QString AccountDialogState::title() const
{
    if (m_kind == kPhone)
        return phoneBound() ? QStringLiteral("更换手机号") : QStringLiteral("绑定手机号");
    if (m_kind == kDelete)
        return QStringLiteral("注销账号");
    return QStringLiteral("修改密码");
}

QString AccountDialogState::submitLabel() const
{
    if (m_kind == kDelete)
        return m_busy ? QStringLiteral("注销中…") : QStringLiteral("永久注销");
    if (m_busy)
        return QStringLiteral("提交中…");
    if (m_kind == kPhone)
        return phoneBound() ? QStringLiteral("更换") : QStringLiteral("绑定");
    return QStringLiteral("确认修改");
}

void AccountDialogState::submit()
{
    if (!canSubmit() || !m_providers)
        return;
    m_busy = true;
    m_error.clear();
    emit changed();
    AuthController *auth = m_providers->account().authStateProvider();
    QFuture<std::optional<QString>> request;
    if (m_kind == kPhone)
        request = auth->setPhone(m_phone);
    else if (m_kind == kDelete)
        request = auth->deleteAccount();
    else
        request = auth->changePassword(m_currentPassword, m_newPassword);
    // A dialog closed meanwhile takes this state with it, and the outcome is not shown.
    settleFuture(
        request, this, [this](const std::optional<QString> &failure) { finish(failure); },
        [this](const QString &) { finish(QStringLiteral("网络异常，请稍后重试")); });
}

void AccountDialogState::finish(const std::optional<QString> &failure)
{
    if (failure) {
        m_busy = false;
        m_error = *failure;
        emit changed();
        return;
    }
    m_busy = false;
    m_currentPassword.clear();
    m_newPassword.clear();
    emit inputChanged();
    emit changed();
    if (m_kind == kDelete) {
        if (m_providers)
            m_providers->shell().navigator()->replaceAll(QStringLiteral("/login"));
        emit succeeded(QString());
    } else if (m_kind == kPhone) {
        emit succeeded(QStringLiteral("手机号已绑定，之后可用手机号登录"));
    } else {
        emit succeeded(QStringLiteral("密码已修改，下次登录请使用新密码"));
    }
}
