#pragma once

#include "app_export.h"

#include "core/db/attachments_table.h"
#include "core/db/subscription.h"
#include "core/db/tasks_table.h"
#include "core/attachments/attachment_draft.h"
#include "core/devices/external_input.h"
#include "core/models/checklist_item.h"
#include "core/models/partner_unit.h"
#include "providers/outdoor_photo_staging.h"
#include "pages/tasks/edit/task_edit_field_model.h"
#include "pages/tasks/edit/task_edit_rules.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "providers/task_sheet_services.h"

// The form state of the task edit sheet: its initial values, the dirty test, the files it
// holds until the task exists, and the save. The QML sheet (TaskEditSheet.qml) lays it out
// and binds to it. Set services, then taskId, initialCategory and
// minimalRequested, then call open(); close() discards (held copies are deleted).
class LEDRA_APP_EXPORT TaskEditSheetState : public QObject, public ExternalInputListener
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(TaskSheetServices *services READ services WRITE setServices NOTIFY configChanged)
    // A task id as QML numbers carry it; 0 for a new task.
    Q_PROPERTY(double taskId READ taskIdValue WRITE setTaskIdValue NOTIFY configChanged)
    Q_PROPERTY(QString initialCategory READ initialCategory WRITE setInitialCategory NOTIFY configChanged)
    Q_PROPERTY(bool minimalRequested READ minimalRequested WRITE setMinimalRequested NOTIFY configChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY configChanged)
    Q_PROPERTY(bool minimal READ minimal NOTIFY configChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY formChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY configChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY configChanged)

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString remark READ remark WRITE setRemark NOTIFY formChanged)
    Q_PROPERTY(bool remarkOpen READ remarkOpen WRITE setRemarkOpen NOTIFY formChanged)
    Q_PROPERTY(bool moreOpen READ moreOpen WRITE setMoreOpen NOTIFY formChanged)
    Q_PROPERTY(bool ckQuickOpen READ ckQuickOpen NOTIFY formChanged)

    Q_PROPERTY(QString category READ category NOTIFY formChanged)
    Q_PROPERTY(QStringList categoryChips READ categoryChips NOTIFY formChanged)
    Q_PROPERTY(QString department READ department NOTIFY formChanged)
    Q_PROPERTY(QStringList departmentChips READ departmentChips NOTIFY formChanged)
    Q_PROPERTY(bool departmentsEmpty READ departmentsEmpty NOTIFY formChanged)

    // The "now" of the form (today's date on the chips, today in the date picker).
    Q_PROPERTY(QDateTime now READ now NOTIFY formChanged)
    Q_PROPERTY(QDateTime deadline READ deadline NOTIFY formChanged)
    Q_PROPERTY(bool deadlineTimed READ deadlineTimed NOTIFY formChanged)
    Q_PROPERTY(QString deadlineText READ deadlineText NOTIFY formChanged)
    Q_PROPERTY(QVariantList dateChips READ dateChips NOTIFY formChanged)
    Q_PROPERTY(QString repeatRule READ repeatRule NOTIFY formChanged)
    Q_PROPERTY(QString repeatChipText READ repeatChipText NOTIFY formChanged)
    Q_PROPERTY(QVariantList repeatOptions READ repeatOptions CONSTANT)
    Q_PROPERTY(QString registeredLine READ registeredLine NOTIFY formChanged)

    Q_PROPERTY(QStringList unitLines READ unitLines NOTIFY formChanged)
    Q_PROPERTY(QStringList checklistLines READ checklistLines NOTIFY formChanged)
    Q_PROPERTY(QString fieldsCaption READ fieldsCaption NOTIFY formChanged)
    // The inputs of the category's custom fields, updated in place.
    Q_PROPERTY(TaskEditFieldModel *fieldRows READ fieldRows CONSTANT)

    Q_PROPERTY(bool showOutdoor READ showOutdoor NOTIFY formChanged)
    Q_PROPERTY(QStringList stagedPhotoPaths READ stagedPhotoPaths NOTIFY formChanged)
    // The same staged photos as rows of the staged-photo strip.
    Q_PROPERTY(OutdoorStagedPhotoModel *stagedPhotoRows READ stagedPhotoRows CONSTANT)
    Q_PROPERTY(bool pickingOutdoorPhoto READ pickingOutdoorPhoto NOTIFY formChanged)
    Q_PROPERTY(QVariantList heldFileChips READ heldFileChips NOTIFY formChanged)
    Q_PROPERTY(int heldFileCount READ heldFileCount NOTIFY formChanged)
    Q_PROPERTY(bool dropHover READ dropHover NOTIFY formChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY formChanged)

public:
    explicit TaskEditSheetState(QObject *parent = nullptr);
    ~TaskEditSheetState() override;

    TaskSheetServices *services() const { return m_services; }
    void setServices(TaskSheetServices *services);
    qint64 taskId() const { return m_taskId; }
    void setTaskId(qint64 id);
    double taskIdValue() const { return double(m_taskId); }
    void setTaskIdValue(double id) { setTaskId(qint64(id)); }
    QString initialCategory() const { return m_initialCategory; }
    void setInitialCategory(const QString &category);
    bool minimalRequested() const { return m_minimalRequested; }
    void setMinimalRequested(bool minimal);

    bool isEdit() const { return m_taskId > 0; }
    bool minimal() const { return m_minimalRequested && !isEdit(); }
    bool ready() const { return m_ready; }
    QString headerTitle() const;
    QString saveLabel() const;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString remark() const { return m_remark; }
    void setRemark(const QString &remark);
    bool remarkOpen() const { return m_remarkOpen; }
    void setRemarkOpen(bool open);
    bool moreOpen() const { return m_moreOpen; }
    void setMoreOpen(bool open);
    bool ckQuickOpen() const { return m_ckQuickOpen; }

    QString category() const { return m_category; }
    QStringList categoryChips() const;
    QString department() const { return m_department.value_or(QString()); }
    QStringList departmentChips() const;
    bool departmentsEmpty() const { return m_departments.isEmpty(); }

    QDateTime now() const { return m_now; }
    QDateTime deadline() const { return m_deadline; }
    bool deadlineTimed() const;
    QString deadlineText() const;
    QVariantList dateChips() const;
    QString repeatRule() const { return m_repeatRule.value_or(QString()); }
    QString repeatChipText() const;
    QVariantList repeatOptions() const;
    QString registeredLine() const;

    QStringList unitLines() const;
    QStringList checklistLines() const;
    QString fieldsCaption() const;
    TaskEditFieldModel *fieldRows() { return &m_fieldRows; }

    bool showOutdoor() const;
    QStringList stagedPhotoPaths() const;
    OutdoorStagedPhotoModel *stagedPhotoRows() { return &m_stagedPhotoRows; }
    bool pickingOutdoorPhoto() const { return m_pickingOutdoorPhoto; }
    QVariantList heldFileChips() const;
    int heldFileCount() const { return int(m_pendingDropped.size() + m_pendingPicked.size()); }
    bool dropHover() const { return m_dropHover; }
    bool saving() const { return m_saving; }

    // Sets the initial values and starts the loads; registers the drop handler.
    Q_INVOKABLE void open();
    // Closing without a completed save: the held copies are deleted, the drop handler goes.
    Q_INVOKABLE void close();
    Q_INVOKABLE bool isDirty() const;

    Q_INVOKABLE void tapQuickDate(int days);
    // A pick of the calendar card picker.
    Q_INVOKABLE void applyPickedDeadline(const QDateTime &picked);
    // A stored rule name, or the empty text for "no repeat".
    Q_INVOKABLE void chooseRepeatRule(const QString &ruleName);
    Q_INVOKABLE void selectCategory(const QString &name);
    Q_INVOKABLE void selectDepartment(const QString &name);
    // After the category or department manager has closed.
    Q_INVOKABLE void categoriesManaged();
    Q_INVOKABLE void departmentsManaged();
    // False (and nothing added) for a blank name.
    Q_INVOKABLE bool addUnit(const QString &name, const QString &contact);
    Q_INVOKABLE void removeUnit(int index);
    Q_INVOKABLE void toggleCkQuick();
    // False (and nothing added) for a blank text.
    Q_INVOKABLE bool addChecklistItem(const QString &text);
    Q_INVOKABLE void removeChecklistItem(int index);
    Q_INVOKABLE void setFieldValue(const QString &label, const QString &value);

    Q_INVOKABLE void pickPendingFile();
    Q_INVOKABLE void pickStagedOutdoorPhoto(const QString &source);
    Q_INVOKABLE void removePendingPicked(int index);
    Q_INVOKABLE void removePendingDropped(int index);
    Q_INVOKABLE void removeStagedOutdoorPhoto(int index);
    void stageExternalFiles(const QList<ExternalDroppedFile> &files, int unreadable = 0);
    void onExternalInput(const ExternalInputEvent &event) override;

    Q_INVOKABLE void save();

    // The staged site photos, for tests.
    const QList<AttachmentDraft> &stagedOutdoorPhotos() const { return m_stagedOutdoorPhotos; }

signals:
    void configChanged();
    void formChanged();
    // A save completed while the sheet was open: the sheet closes.
    void saved();
    // The sub-task input should take the focus.
    void subtaskInputOpened();

private:
    // "Today" moved on while the sheet is open.
    void followNewDay();
    struct SaveRun;
    friend struct SaveRun;

    void applyInitialValues(const std::optional<Task> &task);
    void loadFieldValues();
    void ensureFieldInputs(const QString &category);
    QList<TaskEditFieldEntry> fieldEntries() const;
    QString snapshot() const;
    std::optional<QString> autoCategoryIfUntouched(const QString &title) const;
    TasksCompanion editedColumns(const QString &name, const QDateTime &now) const;
    void pickAttachment(const QString &source, std::function<void(const AttachmentDraft &)> take,
                        const QString &failurePrefix, std::function<void()> done);
    void deleteHeldCopies();
    void changed()
    {
        if (m_stagedPhotoRows.rows() != m_stagedOutdoorPhotos)
            m_stagedPhotoRows.setRows(m_stagedOutdoorPhotos);
        m_fieldRows.setEntries(fieldEntries());
        emit formChanged();
    }

    QPointer<TaskSheetServices> m_services;
    std::optional<Task> m_existing;
    qint64 m_taskId = 0;
    QString m_initialCategory;
    bool m_minimalRequested = false;
    bool m_open = false;
    bool m_ready = false;
    QDateTime m_now;

    QString m_name;
    QString m_remark;
    bool m_remarkOpen = false;
    bool m_moreOpen = true;
    bool m_ckQuickOpen = false;
    QString m_category;
    bool m_categoryTouched = false;
    std::optional<QString> m_department;
    QDateTime m_deadline;
    QuickDate m_quickDate = QuickDate::none;
    std::optional<QString> m_repeatRule;
    QList<PartnerUnit> m_units;
    QList<ChecklistItem> m_checklist;
    QStringList m_fieldLabels;  // in the order the inputs were made
    QHash<QString, QString> m_fieldValues;
    TaskEditFieldModel m_fieldRows;

    QList<AttachmentDraft> m_stagedOutdoorPhotos;
    OutdoorStagedPhotoModel m_stagedPhotoRows;
    QList<AttachmentDraft> m_pendingPicked;
    QList<ExternalDroppedFile> m_pendingDropped;
    bool m_pickingOutdoorPhoto = false;
    bool m_dropHover = false;
    bool m_saving = false;
    bool m_dropHandlerActive = false;
    QString m_initialSnapshot;

    // What earlier attempts of a save that failed midway already wrote, so that a retry
    // neither creates the task again nor counts its files twice.
    struct SaveProgress
    {
        qint64 createdTaskId = 0;
        std::optional<QString> ruleCategory;
        int photos = 0;
        int files = 0;
    };
    std::shared_ptr<SaveProgress> m_progress = std::make_shared<SaveProgress>();

    QStringList m_categoryOptions;
    QStringList m_departments;
    Subscription m_categoriesWatch;
    Subscription m_departmentsWatch;
    QMetaObject::Connection m_dayWatch;
};
