#pragma once

#include "app_export.h"
#include "core/backup/backup_analysis.h"
#include "core/backup/backup_import.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "pages/settings/backup/backup_screen_services.h"
class ProviderContainer;

// The backup import wizard: pick an .ombak file, see it compared with the local data, choose
// a strategy (overwrite only after typing "覆盖") and import it in one step, then the counts.
// It keeps nothing after the page closes; results that arrive after that are dropped.
class LEDRA_APP_EXPORT BackupImportState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(BackupScreenServices *services READ services WRITE setServices NOTIFY changed)
    // "idle", "analyzing", "preview", "applying", "done", "error".
    Q_PROPERTY(QString stage READ stage NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // 0 merge, 1 overwrite, 2 skipNew.
    Q_PROPERTY(int strategy READ strategy WRITE chooseStrategy NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirmText WRITE setConfirmText NOTIFY changed)
    // The confirm button can start the import.
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
    // The page may be left (not while importing).
    Q_PROPERTY(bool canLeave READ canLeave NOTIFY changed)
    // Preview: {label, value} rows of the information card.
    Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY changed)
    // Empty unless the archive comes from another account.
    Q_PROPERTY(QString accountWarning READ accountWarning NOTIFY changed)
    Q_PROPERTY(bool newerWarning READ newerWarning NOTIFY changed)
    // Preview: {title, line1, line2} per table, one for the settings, then the cabinet folders,
    // the keyword rules and the duty roster.
    Q_PROPERTY(QVariantList comparisonRows READ comparisonRows NOTIFY changed)
    // Preview: what an overwrite does to the duty roster (which lives outside the tables).
    Q_PROPERTY(QString overwriteRosterNotice READ overwriteRosterNotice NOTIFY changed)
    // Done: {label, value} rows of the result card.
    Q_PROPERTY(QVariantList doneRows READ doneRows NOTIFY changed)
    // Done: "有 N 个附件文件未恢复" and the first reasons; empty when every file came back.
    Q_PROPERTY(QString skippedNotice READ skippedNotice NOTIFY changed)
    // The first reasons, one a line.
    Q_PROPERTY(QString skippedDetail READ skippedDetail NOTIFY changed)
    // Import progress, 0 to 1 (restoring the files comes first).
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // "37%" while files are being restored; empty otherwise.
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)

public:
    explicit BackupImportState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    BackupScreenServices *services() const { return m_services; }
    void setServices(BackupScreenServices *services);

    QString stage() const;
    QString errorText() const { return m_error; }
    int strategy() const { return int(m_strategy); }
    QString confirmText() const { return m_confirm; }
    bool confirmEnabled() const;
    QString confirmLabel() const;
    bool canLeave() const { return m_stage != Stage::applying; }
    QVariantList infoRows() const;
    QString accountWarning() const;
    bool newerWarning() const { return m_preview && m_preview->schemaNewer; }
    QVariantList comparisonRows() const;
    QString overwriteRosterNotice() const;
    QVariantList doneRows() const;
    QString skippedNotice() const;
    QStringList skippedLines() const;
    QString skippedDetail() const { return skippedLines().join(QLatin1Char('\n')); }
    double progress() const { return m_progress; }
    QString progressText() const;

    // "选择备份文件": asks for the file, then analyses it.
    Q_INVOKABLE void pickFile();
    // Analyses the file at the path (what pickFile does once a file was chosen).
    Q_INVOKABLE void openArchive(const QString &path);
    Q_INVOKABLE void chooseStrategy(int strategy);
    Q_INVOKABLE void setConfirmText(const QString &text);
    // The confirm button: imports when it is enabled; otherwise nothing.
    Q_INVOKABLE void startImport();
    // "重选文件": back to the start with everything cleared.
    Q_INVOKABLE void reset();

    // The failure's text without a leading type name ("FooException: "), trimmed, "未知错误"
    // when empty, cut to 60 characters and "…".
    static QString shortError(const QString &text);
    // createdAt as local "YYYY-MM-DD HH:mm"; the text itself when it does not parse.
    static QString backupTimeText(const QString &createdAt);
    // "512 B", "1.5 KB", "2.0 MB".
    static QString sizeText(qint64 bytes);

signals:
    void changed();

private:
    enum class Stage { idle, analyzing, preview, applying, done, error };

    void fail(const QString &message);
    void requestSettingsPush(const ImportResult &result);

    QPointer<ProviderContainer> m_providers;
    QPointer<BackupScreenServices> m_services;
    Stage m_stage = Stage::idle;
    QString m_archive;
    std::optional<ImportPreview> m_preview;
    std::optional<ImportResult> m_result;
    ImportStrategy m_strategy = ImportStrategy::merge;
    QString m_error;
    QString m_confirm;
    double m_progress = 0;
    // Bumped by reset, so the answer of an abandoned run is dropped.
    int m_run = 0;
};
