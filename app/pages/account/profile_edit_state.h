#pragma once

#include "app_export.h"
#include "pages/account/work_record_list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "providers/provider_container.h"

// The form behind ProfileEditPage.qml: the name, organisation and role from the sign-in state,
// the stored resume's texts and its work history (newest start first), read once when the
// container is set. At most one work record is open for editing, in the four work fields;
// opening another, adding, moving, saving and "完 成" first take the open record's texts
// (trimmed) into the list. Saving stores the dossier in the profile preferences and, for an
// account, writes the profile document and asks the sync engine to push it; `saved` then
// tells the page to close. A failed save clears `saving` and reports `failed` with a
// ready-to-show text, so that the user can try again.
class LEDRA_APP_EXPORT ProfileEditState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProviderContainer *container READ container WRITE setContainer NOTIFY containerChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY textsChanged)
    Q_PROPERTY(QString org READ org WRITE setOrg NOTIFY textsChanged)
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY textsChanged)
    // At most kBioLimit characters; longer text is cut.
    Q_PROPERTY(QString bio READ bio WRITE setBio NOTIFY textsChanged)
    Q_PROPERTY(QString birthDate READ birthDate WRITE setBirthDate NOTIFY textsChanged)
    Q_PROPERTY(QString political READ political WRITE setPolitical NOTIFY textsChanged)
    Q_PROPERTY(QString education READ education WRITE setEducation NOTIFY textsChanged)
    Q_PROPERTY(QString joinDate READ joinDate WRITE setJoinDate NOTIFY textsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY textsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY textsChanged)
    Q_PROPERTY(bool nameValid READ nameValid NOTIFY textsChanged)
    Q_PROPERTY(QStringList politicalChips READ politicalChips NOTIFY textsChanged)
    Q_PROPERTY(QStringList educationChips READ educationChips NOTIFY textsChanged)
    Q_PROPERTY(WorkRecordListModel *works READ works CONSTANT)
    // The open record's row, or -1.
    Q_PROPERTY(int openIndex READ openIndex NOTIFY openChanged)
    Q_PROPERTY(QString workFrom READ workFrom WRITE setWorkFrom NOTIFY workFieldsChanged)
    Q_PROPERTY(QString workTo READ workTo WRITE setWorkTo NOTIFY workFieldsChanged)
    Q_PROPERTY(QString workOrg READ workOrg WRITE setWorkOrg NOTIFY workFieldsChanged)
    Q_PROPERTY(QString workTitle READ workTitle WRITE setWorkTitle NOTIFY workFieldsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // Whether an account (not a guest) was signed in when the page opened.
    Q_PROPERTY(bool account READ account NOTIFY containerChanged)

public:
    static constexpr int kBioLimit = 500;
    static inline const QStringList kPoliticalOptions{QStringLiteral("中共党员"), QStringLiteral("中共预备党员"),
                                                      QStringLiteral("共青团员"), QStringLiteral("民主党派成员"),
                                                      QStringLiteral("群众")};
    static inline const QStringList kEducationOptions{QStringLiteral("博士研究生"), QStringLiteral("硕士研究生"),
                                                      QStringLiteral("大学本科"), QStringLiteral("大学专科"),
                                                      QStringLiteral("中专")};
    static inline const QString kSaveFailed = QStringLiteral("档案保存失败，请重试");

    explicit ProfileEditState(QObject *parent = nullptr);

    ProviderContainer *container() const { return m_container; }
    void setContainer(ProviderContainer *container);

    QString name() const { return m_name; }
    void setName(const QString &text) { setText(m_name, text); }
    QString org() const { return m_org; }
    void setOrg(const QString &text) { setText(m_org, text); }
    QString role() const { return m_role; }
    void setRole(const QString &text) { setText(m_role, text); }
    QString bio() const { return m_bio; }
    void setBio(const QString &text);
    QString birthDate() const { return m_birthDate; }
    void setBirthDate(const QString &text) { setText(m_birthDate, text); }
    QString political() const { return m_political; }
    void setPolitical(const QString &text) { setText(m_political, text); }
    QString education() const { return m_education; }
    void setEducation(const QString &text) { setText(m_education, text); }
    QString joinDate() const { return m_joinDate; }
    void setJoinDate(const QString &text) { setText(m_joinDate, text); }
    QString phone() const { return m_phone; }
    void setPhone(const QString &text) { setText(m_phone, text); }
    QString email() const { return m_email; }
    void setEmail(const QString &text) { setText(m_email, text); }

    bool nameValid() const { return !m_name.trimmed().isEmpty(); }
    QStringList politicalChips() const { return chipsFor(kPoliticalOptions, m_political); }
    QStringList educationChips() const { return chipsFor(kEducationOptions, m_education); }
    WorkRecordListModel *works() { return &m_works; }
    int openIndex() const { return m_openIndex; }
    QString workFrom() const { return m_workFrom; }
    void setWorkFrom(const QString &text) { setWorkText(m_workFrom, text); }
    QString workTo() const { return m_workTo; }
    void setWorkTo(const QString &text) { setWorkText(m_workTo, text); }
    QString workOrg() const { return m_workOrg; }
    void setWorkOrg(const QString &text) { setWorkText(m_workOrg, text); }
    QString workTitle() const { return m_workTitle; }
    void setWorkTitle(const QString &text) { setWorkText(m_workTitle, text); }
    bool saving() const { return m_saving; }
    bool account() const { return m_account; }

    Q_INVOKABLE void expand(int row);
    Q_INVOKABLE void collapseEditing() { commitEditing(); }
    Q_INVOKABLE void addWork();
    // step -1 moves up, +1 down; nothing when the target lies outside the list.
    Q_INVOKABLE void moveWork(int row, int step);
    Q_INVOKABLE void deleteWork(int row);
    Q_INVOKABLE void save();

    // The suggestions to show: every option but the one equal to the trimmed text.
    static QStringList chipsFor(const QStringList &options, const QString &text);

signals:
    void containerChanged();
    void textsChanged();
    void openChanged();
    void workFieldsChanged();
    void savingChanged();
    // The dossier is stored (and, for an account, queued for sync): the page closes.
    void saved();
    void failed(const QString &message);

private:
    void load();
    void setText(QString &field, const QString &text);
    void setWorkText(QString &field, const QString &text);
    void commitEditing();
    void open(int row);
    void setSaving(bool saving);
    void fail(const QString &message);

    ProviderContainer *m_container = nullptr;
    QString m_name, m_org, m_role, m_bio, m_birthDate, m_political, m_education, m_joinDate, m_phone, m_email;
    WorkRecordListModel m_works;
    int m_openIndex = -1;
    QString m_workFrom, m_workTo, m_workOrg, m_workTitle;
    bool m_saving = false;
    bool m_account = false;
};
