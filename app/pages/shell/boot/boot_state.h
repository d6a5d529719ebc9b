#pragma once

#include "app_export.h"
#include "core/db/database_health.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class AppDatabase;
class Clock;
class PreferenceStore;
#include "providers/provider_container.h"
class TimerSource;

// One step of the start-up work: its name, what the splash calls it when it fails, and the
// work itself.
struct BootStep
{
    QString name;
    QString label;
    std::function<QFuture<void>()> run;
};

// The database's start-up maintenance, in the order it must run: the overdue scan sees the
// tasks before the category and template documents are written, then the recycle-bin purge,
// and last the files of an import that never finished are settled.
LEDRA_APP_EXPORT std::vector<BootStep> startupMaintenance(AppDatabase &db);

// The state behind the boot splash: opens the preference store and the database, runs the
// start-up maintenance one step after another, makes the provider container and reads the
// stored sign-in, keeps the splash up for at least 600 ms from the start, then turns ready.
// A step that fails stops the start-up: `failure` then says which one and why, and the
// application is never shown over a store or database that did not open.
class LEDRA_APP_EXPORT BootState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application entry point")
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    // Empty while nothing went wrong.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(QString failureDetail READ failureDetail NOTIFY failureChanged)
    // The splash's version line.
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
public:
    static constexpr int kMinimumSplashMs = 600;

    // How the boot gets its parts; the program's own come from programEnvironment().
    struct Environment
    {
        // Each may throw; the message is shown.
        std::function<std::unique_ptr<PreferenceStore>()> openPrefs;
        std::function<std::unique_ptr<AppDatabase>()> openDatabase;
        // Where the database file lies, for the message when it cannot be opened.
        std::function<QString()> databasePath;
        std::function<std::vector<BootStep>(AppDatabase &)> maintenance = startupMaintenance;
        // Clears what a run stopped midway left behind (unfinished backup files); optional.
        std::function<void()> tidyUp;
        std::function<std::unique_ptr<ProviderContainer>(AppDatabase &, PreferenceStore &)> makeContainer;
        const Clock *clock = nullptr;
        TimerSource *timers = nullptr;
    };

    // The preference file and the database in the application's support folder, and the
    // container with the program's services.
    static Environment programEnvironment();

    // "v" and the version without its build number, then " · 内测版"; the build's version
    // when the application has none.
    static QString versionLineOf(const QString &applicationVersion);

    // What the splash says under "启动失败：打开数据库": the file, what is wrong with it when
    // that is known (damaged, not writable, a full disk, held by another program), that it was
    // left as it was, and what the clerk can do; SQLite's own text last, for support.
    static QString databaseOpenFailureText(const QString &path, DatabaseFault fault, const QString &sqliteMessage);

    explicit BootState(Environment environment, QObject *parent = nullptr);
    ~BootState() override;

    // Runs the start-up once; later calls do nothing.
    void start();

    bool ready() const { return m_ready; }
    QString failure() const { return m_failure; }
    QString failureDetail() const { return m_failureDetail; }
    QString versionLine() const;
    // Null until the container has been made.
    ProviderContainer *container() const { return m_container.get(); }

signals:
    // The container exists and has read the stored sign-in; emitted just before ready.
    void containerReady(ProviderContainer *container);
    void readyChanged();
    void failureChanged();

private:
    // Opens the database file now (its connection opens lazily) and checks it, so that a file
    // that cannot be opened, is damaged or cannot be written stops the start-up at "打开数据库"
    // before any step runs. A step that later fails on such a fault stops there too.
    void openDatabaseFile();
    void runStep(size_t index);
    void finishSteps();
    void fail(const QString &label, const QString &detail);
    void failOnDatabase(DatabaseFault fault, const QString &sqliteMessage);

    Environment m_env;
    std::unique_ptr<TimerSource> m_ownTimers;
    TimerSource *m_timers;
    const Clock *m_clock;
    qint64 m_startedMs = 0;
    bool m_started = false;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<ProviderContainer> m_container;
    std::vector<BootStep> m_steps;
    bool m_ready = false;
    QString m_failure;
    QString m_failureDetail;
};
