/*
 * Holds an editable copy of the stored profile and writes it back in one go on save. The open work
 * record lives twice, in the list and in the four work fields, and m_openIndex ties them together
 * by row number. Operations that reorder the list or open another record therefore commit the
 * fields first. Saving goes through the sign-in state, and for an account continues with an
 * asynchronous database write followed by a sync request.
 */
#include "pages/account/profile_edit_state.h"

#include "core/auth/auth_controller.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QPointer>

ProfileEditState::ProfileEditState(QObject *parent) : QObject(parent) {}

void ProfileEditState::setContainer(ProviderContainer *container)
{
    if (container == m_container)
        return;
    m_container = container;
    // Loads before the signal, since the account property notifies through containerChanged and
    // must already hold its new value.
    load();
    emit containerChanged();
}

void ProfileEditState::load()
{
    if (!m_container)
        return;
    const AuthState &state = m_container->account().authStateProvider()->state();
    m_account = state.isAccount();
    m_name = state.name;
    m_org = state.org;
    m_role = state.role;
    const ProfileResume resume =
        AuthController::profileResumeFromPrefs(m_container->foundation().prefsProvider()).value_or(ProfileResume());
    m_bio = resume.bio.left(kBioLimit);
    m_birthDate = resume.birthDate;
    m_political = resume.political;
    m_education = resume.education;
    m_joinDate = resume.joinDate;
    m_phone = resume.phone;
    m_email = resume.email;
    m_works.setRecords(sortWorksDesc(resume.works));
    m_openIndex = -1;
    emit textsChanged();
    emit openChanged();
}

// The field is a reference to one of the members. The shared signal also makes QML re-read
// nameValid and the chip lists, which derive from these texts.
void ProfileEditState::setText(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit textsChanged();
}

void ProfileEditState::setBio(const QString &text)
{
    // Emitted also when the text was cut, so that the field shows the kept text.
    m_bio = text.left(kBioLimit);
    emit textsChanged();
}

void ProfileEditState::setWorkText(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit workFieldsChanged();
}

// Text that matches no option, blank text included, leaves all options; "群众 " still hides "群众"
// because the text is trimmed first.
QStringList ProfileEditState::chipsFor(const QStringList &options, const QString &text)
{
    QStringList chips;
    const QString current = text.trimmed();
    for (const QString &option : options) {
        if (option != current)
            chips.append(option);
    }
    return chips;
}

// With no record open the list stays untouched, so callers need not check first. The signals are
// emitted either way.
void ProfileEditState::commitEditing()
{
    if (m_openIndex >= 0 && m_openIndex < m_works.count()) {
        m_works.replaceRecord(m_openIndex, WorkRecord{m_workFrom.trimmed(), m_workTo.trimmed(), m_workOrg.trimmed(),
                                                      m_workTitle.trimmed()});
    }
    m_openIndex = -1;
    m_workFrom.clear();
    m_workTo.clear();
    m_workOrg.clear();
    m_workTitle.clear();
    emit workFieldsChanged();
    emit openChanged();
}

// The row must exist, and earlier edits must already be committed, because the four fields are
// overwritten here.
void ProfileEditState::open(int row)
{
    const WorkRecord &record = m_works.records().at(row);
    m_openIndex = row;
    m_workFrom = record.from;
    m_workTo = record.to;
    m_workOrg = record.org;
    m_workTitle = record.title;
    emit workFieldsChanged();
    emit openChanged();
}

void ProfileEditState::expand(int row)
{
    // Committing keeps the row count, so the row stays valid. A row outside the list, such as -1,
    // merely closes the open record.
    commitEditing();
    if (row >= 0 && row < m_works.count())
        open(row);
}

void ProfileEditState::addWork()
{
    // Has to come before the insertion: a new row 0 shifts the others down, and m_openIndex would
    // then write the texts into the wrong record.
    commitEditing();
    m_works.insertRecord(0, WorkRecord{});
    open(0);
}

void ProfileEditState::moveWork(int row, int step)
{
    const int target = row + step;
    // Checked before committing, so an impossible move (row 0 with step -1 gives target -1) leaves
    // the open record open.
    if (row < 0 || row >= m_works.count() || target < 0 || target >= m_works.count())
        return;
    commitEditing();
    m_works.moveRecord(row, target);
}

void ProfileEditState::deleteWork(int row)
{
    // The open record cannot be deleted; it has to be collapsed first.
    if (row < 0 || row >= m_works.count() || row == m_openIndex)
        return;
    if (m_openIndex > row) {
        // Lowered before the removal, so handlers of the model's signals already find the new
        // index: with row 3 open, deleting row 1 makes it 2.
        --m_openIndex;
        emit openChanged();
    }
    m_works.removeRecord(row);
}

void ProfileEditState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

void ProfileEditState::fail(const QString &message)
{
    // Cleared before the signal, so a handler of failed can already start another save.
    setSaving(false);
    emit failed(message);
}

void ProfileEditState::save()
{
    if (!m_container || !nameValid() || m_saving)
        return;
    setSaving(true);
    // Brings the open record's texts into the list before the loop below collects it.
    commitEditing();

    ProfileResume resume;
    resume.bio = m_bio.trimmed();
    resume.birthDate = m_birthDate.trimmed();
    resume.political = m_political.trimmed();
    resume.education = m_education.trimmed();
    resume.joinDate = m_joinDate.trimmed();
    resume.phone = m_phone.trimmed();
    resume.email = m_email.trimmed();
    for (const WorkRecord &record : m_works.records()) {
        if (record.isKept())
            resume.works.append(record);
    }

    AuthController *auth = m_container->account().authStateProvider();
    const bool account = auth->state().isAccount();
    std::optional<UserProfileKv> document;
    try {
        document = auth->updateFullProfile(m_name, m_org, m_role, resume);
    } catch (const ProfileStoreError &error) {
        fail(error.message());
        return;
    }
    // With no document or no account there is nothing to write to the database, so the save ends
    // here. The saving flag stays set on success.
    if (!document || !account) {
        emit saved();
        return;
    }
    // The push goes out even when the page has closed meanwhile.
    QPointer<ProfileEditState> self(this);
    // Copied because the callback may run after this object is gone, when m_container can no
    // longer be read.
    ProviderContainer *container = m_container;
    settleFuture(
        container->foundation().dbProvider().taskDao().saveUserProfileKv(*document), container,
        [self, container] {
            // Requested only after the write has succeeded, so the push finds the new document in
            // the database.
            container->sync().requestKvPush(QStringLiteral("user_profile"));
            if (self)
                emit self->saved();
        },
        [self](const QString &) {
            if (self)
                self->fail(kSaveFailed);
        });
}
