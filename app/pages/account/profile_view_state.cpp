/*
 * Turns the stored resume into values QML can show directly. Each reload() reads the preferences
 * afresh, replaces the members and then emits one changed signal for them; the work list reports
 * its own changes through its model. Without a container, reload() leaves the earlier values in
 * place.
 */
#include "pages/account/profile_view_state.h"

#include "core/auth/auth_controller.h"
#include "providers/provider_container.h"

#include <QVariantMap>

ProfileViewState::ProfileViewState(QObject *parent) : QObject(parent) {}

void ProfileViewState::setContainer(ProviderContainer *container)
{
    if (container == m_container)
        return;
    m_container = container;
    reload();
    emit containerChanged();
}

QVariantList ProfileViewState::infoCellsOf(const ProfileResume &resume)
{
    // Points into the resume instead of copying its texts; the array order is the display order.
    const std::pair<QString, const QString *> fields[] = {
        {QStringLiteral("出生年月"), &resume.birthDate}, {QStringLiteral("政治面貌"), &resume.political},
        {QStringLiteral("学　　历"), &resume.education}, {QStringLiteral("入职年月"), &resume.joinDate},
        {QStringLiteral("联系方式"), &resume.phone},     {QStringLiteral("电子邮箱"), &resume.email},
    };
    QVariantList cells;
    for (const auto &[label, value] : fields) {
        // Trimming serves only the test: a field of spaces is dropped, a filled one is shown as
        // stored.
        if (!value->trimmed().isEmpty())
            cells.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), *value}});
    }
    return cells;
}

void ProfileViewState::reload()
{
    if (!m_container)
        return;
    const std::optional<ProfileResume> resume =
        AuthController::profileResumeFromPrefs(m_container->foundation().prefsProvider());
    const ProfileResume shown = resume.value_or(ProfileResume());
    m_empty = shown.isEmpty();
    m_infoCells = infoCellsOf(shown);
    m_bio = shown.bio;
    // An equal list is left alone, since a model reset would make the view rebuild its rows.
    if (m_works.records() != shown.works)
        m_works.setRecords(shown.works);
    emit changed();
}
