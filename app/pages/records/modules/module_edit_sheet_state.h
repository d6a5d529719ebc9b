#pragma once

#include "app_export.h"
#include "core/attachments/attachment_draft.h"
#include "core/db/module_items_table.h"
#include "core/records/module_schema.h"
#include "pages/records/modules/module_form_model.h"
#include "providers/outdoor_photo_staging.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AppDatabase;
class Attachment;
class ProviderContainer;

// Inserts the staged rows one after another as attachments of the record (a copy of each
// with the record's id), reads each new row back and hands it to onSaved (which starts its
// upload). The future fails at the first failed row; the rows before it are in, and onSaved
// has been called once for each of them.
LEDRA_APP_EXPORT QFuture<void> attachStagedModulePhotos(AppDatabase &db, qint64 recordId,
                                                        const QList<AttachmentDraft> &rows,
                                                        std::function<void(const Attachment &)> onSaved);

// The form of the module edit sheet: one value per schema field (hidden fields included),
// the field errors, the staged trip photos and the save. ModuleEditSheet.qml lays it out.
// Set module, recordId (0 for a new record) and preset before the component completes; a
// record to edit is read first (ready turns true once it is there).
class LEDRA_APP_EXPORT ModuleEditSheetState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The WorkModule by name ("meeting", "trip", ...).
    Q_PROPERTY(QString module READ module WRITE setModule NOTIFY configChanged)
    Q_PROPERTY(double recordId READ recordIdValue WRITE setRecordIdValue NOTIFY configChanged)
    // Initial texts by field key; only the date column's is used (the calendar's day).
    Q_PROPERTY(QVariantMap preset READ preset WRITE setPreset NOTIFY configChanged)
    // The staged trip photos of the form; their files go when the sheet does.
    Q_PROPERTY(OutdoorStagedPhotos *staged READ staged WRITE setStaged NOTIFY configChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY configChanged)
    Q_PROPERTY(bool wantsTripPhoto READ wantsTripPhoto NOTIFY configChanged)
    // "新建会议记录" / "编辑会议记录".
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY configChanged)
    // "创建记录" / "保存修改".
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY configChanged)
    Q_PROPERTY(ModuleFormModel *fields READ fields CONSTANT)
    // The task categories, then the current category value when it is not among them.
    Q_PROPERTY(QStringList categoryChips READ categoryChips NOTIFY formChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY formChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY formChanged)
    // Set when the record to edit no longer exists.
    Q_PROPERTY(QString loadError READ loadError NOTIFY formChanged)

public:
    explicit ModuleEditSheetState(QObject *parent = nullptr);
    ~ModuleEditSheetState() override;

    void classBegin() override {}
    void componentComplete() override;
    // Reads the record to edit (when one is set) and fills the form.
    void attach(ProviderContainer &providers);

    QString module() const;
    void setModule(const QString &name);
    qint64 recordId() const { return m_recordId; }
    double recordIdValue() const { return double(m_recordId); }
    void setRecordIdValue(double id);
    QVariantMap preset() const { return m_preset; }
    void setPreset(const QVariantMap &preset);
    OutdoorStagedPhotos *staged() const { return m_staged; }
    void setStaged(OutdoorStagedPhotos *staged);

    bool isEdit() const { return m_recordId > 0; }
    bool wantsTripPhoto() const { return m_module == WorkModule::trip; }
    QString headerTitle() const;
    QString saveLabel() const;
    ModuleFormModel *fields() { return &m_fields; }
    QStringList categoryChips() const;
    bool ready() const { return m_ready; }
    bool saving() const { return m_saving; }
    QString loadError() const { return m_loadError; }
    const ModuleSchema &schema() const { return kModuleSchemas[m_module]; }

    // The controllers' texts, untrimmed, and the trimmed form values.
    const ModuleValues &texts() const { return m_texts; }
    ModuleValues values() const;
    const QHash<QString, QString> &errors() const { return m_errors; }

    // Typing into a text field: the value changes and the field's error goes.
    Q_INVOKABLE void setText(const QString &key, const QString &text);
    // A chip of a select or category field: the value becomes the option, the error goes.
    Q_INVOKABLE void chooseOption(const QString &key, const QString &option);
    // Where the picker of a date, date-time or time field starts: {initial, timed, mode, now}
    // (mode 0 a day with an optional time, 1 a day, 2 a time; now marks today).
    Q_INVOKABLE QVariantMap pickStart(const QString &key) const;
    // Asks the view to open that picker: pickOpened with pickStart's values.
    Q_INVOKABLE void requestPick(const QString &key);
    // A pick of that picker; a shown error stays until the next save validates again.
    Q_INVOKABLE void applyPick(const QString &key, const QDateTime &picked, bool timed);
    Q_INVOKABLE bool isDirty() const;
    Q_INVOKABLE void save();
    // The sheet is going away without a save that finished: the staged files go.
    Q_INVOKABLE void close();

signals:
    void configChanged();
    void formChanged();
    // A save finished while the sheet was open: the sheet closes without asking.
    void saved();
    // For AppToast (icon: a Material icon name).
    void toastRequested(const QString &message, const QString &icon);
    void pickOpened(const QDateTime &initial, bool timed, int mode, const QDateTime &now);

private:
    struct SaveRun;
    friend struct SaveRun;

    void fill(const std::optional<ModuleItem> &existing);
    void changed();
    QDateTime now() const;

    QPointer<ProviderContainer> m_providers;
    QPointer<OutdoorStagedPhotos> m_staged;
    WorkModule m_module = WorkModule::meeting;
    qint64 m_recordId = 0;
    QVariantMap m_preset;
    std::optional<ModuleItem> m_existing;
    bool m_open = true;
    bool m_ready = false;
    bool m_saving = false;
    QString m_loadError;
    ModuleValues m_texts;
    ModuleValues m_initialTexts;
    QHash<QString, QString> m_errors;
    // The last save's messages: their room stays under the fields until the next save.
    QHash<QString, QString> m_errorRooms;
    ModuleFormModel m_fields;
    QStringList m_categories;
    // A record that an earlier save created before it failed later on: a retry updates it.
    std::optional<ModuleItem> m_created;
};
