#include "pages/settings/about_dialog_state.h"

#include "core/update/package_info.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>

AboutDialogState::AboutDialogState(QObject *parent) : QObject(parent) {}

void AboutDialogState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void AboutDialogState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    emit changed();
}

QString AboutDialogState::versionLabel() const
{
    if (!m_providers)
        return kFallbackVersionLabel;
    return ::versionLabel(m_providers->shell().packageInfoProvider());
}

QUrl AboutDialogState::feedbackMailUrl()
{
    QUrl url(QStringLiteral("mailto:") + kFeedbackEmail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(kMailSubject)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

bool AboutDialogState::open(const QUrl &url) const
{
    return m_providers && m_providers->foundation().openUrl(url);
}

void AboutDialogState::openSite()
{
    if (!open(QUrl(kSiteAddress)))
        emit toast(QStringLiteral("未能打开浏览器，请手动访问 ") + kSiteAddress, QStringLiteral("error_outline"));
}

void AboutDialogState::openFeedbackMail()
{
    if (!open(feedbackMailUrl()))
        emit toast(QStringLiteral("未能打开邮件应用，可复制邮箱后发送"), QStringLiteral("error_outline"));
}

void AboutDialogState::copyEmail()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(kFeedbackEmail);
    emit toast(QStringLiteral("邮箱已复制"), QStringLiteral("check_circle"));
}
