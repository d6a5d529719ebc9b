#include "pages/shell/reminders/weekly_reminder_gate.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/models/running_in_test.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"
#include "core/tasks/reminders.h"
#include "core/utils/date_utils.h"
#include "design_system/window_sheet.h"
#include "pages/shell/desktop/desktop_state.h"
#include "pages/shell/home/home_shell_state.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <QVariantMap>

namespace {

constexpr int kShownLines = 5;

}  // namespace

WeeklyReminderGate::WeeklyReminderGate(QObject *parent) : QObject(parent), m_quietUnderTest(kRunningInTest) {}

WeeklyReminderGate::~WeeklyReminderGate()
{
    if (m_providers)
        m_providers->foundation().timers().cancel(m_windowTimer);
    delete m_dialog.data();
}

void WeeklyReminderGate::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void WeeklyReminderGate::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &WeeklyReminderGate::applicationStateChanged);
    // Reading "now" starts its watch, so that a day change reaches the gate.
    providers.foundation().nowProvider();
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, &WeeklyReminderGate::followNow);
    QTimer::singleShot(0, this, &WeeklyReminderGate::followNow);
}

void WeeklyReminderGate::followNow()
{
    if (!m_providers)
        return;
    TimerSource &timers = m_providers->foundation().timers();
    timers.cancel(m_windowTimer);
    m_windowTimer = 0;
    const QDateTime now = m_providers->foundation().clock().now();
    if (const std::optional<QDateTime> opens = weeklyReminderWindowLaterToday(now)) {
        const qint64 wait = now.msecsTo(*opens);
        m_windowTimer = timers.startOneShot(int(wait), [self = QPointer<WeeklyReminderGate>(this)] {
            if (!self)
                return;
            self->m_windowTimer = 0;
            // A timer that came early sets itself again for the rest.
            self->followNow();
        });
    }
    maybeFire();
}

void WeeklyReminderGate::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (m_active) {
        // A sign-in or a guest entry brings the home shell: it gets the check a start gets.
        QTimer::singleShot(0, this, &WeeklyReminderGate::maybeFire);
    } else if (m_dialog) {
        // Signed out under the dialog: it goes with the home shell, unanswered.
        delete m_dialog.data();
        m_firing = false;
    }
}

QQuickItem *WeeklyReminderGate::host() const
{
    return m_host;
}

void WeeklyReminderGate::setHost(QQuickItem *host)
{
    if (host == m_host)
        return;
    m_host = host;
    emit hostChanged();
}

QQuickItem *WeeklyReminderGate::dialog() const
{
    return m_dialog;
}

void WeeklyReminderGate::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        maybeFire();
}

void WeeklyReminderGate::maybeFire()
{
    if (!m_providers || m_firing || !m_active || m_quietUnderTest)
        return;
    const QDateTime now = m_providers->foundation().clock().now();
    PreferenceStore &prefs = m_providers->foundation().prefsProvider();
    const QString key = QString::fromLatin1(kWeeklyReminderLastWeekPreference);
    if (!shouldFireWeeklyReminder(now, prefs.getString(key)))
        return;
    m_firing = true;
    // The week counts as served from here on, whatever follows.
    prefs.setString(key, weekKeyOf(now));
    m_providers->foundation()
        .dbProvider()
        .taskDao()
        .getActiveTasks()
        .then(this,
              [this, now](const std::vector<Task> &tasks) {
                  const std::vector<Task> due = weeklyDueTasks(tasks, now);
                  if (due.empty() || !m_active) {
                      m_firing = false;
                      return;
                  }
                  m_lead = QStringLiteral("新的一周，本周有 %1 件事到期：").arg(due.size());
                  m_lines.clear();
                  for (size_t i = 0; i < due.size() && i < size_t(kShownLines); ++i)
                      m_lines.append(QVariantMap{{QStringLiteral("date"), fmtDate(due[i].deadline())},
                                                 {QStringLiteral("name"), due[i].name()}});
                  m_more = due.size() > size_t(kShownLines)
                               ? QStringLiteral("…还有 %1 件").arg(due.size() - size_t(kShownLines))
                               : QString();
                  emit dialogChanged();
                  showDialog();
              })
        .onFailed(this, [this] { m_firing = false; });
}

void WeeklyReminderGate::showDialog()
{
    if (m_host) {
        // Over the whole window: a page pushed over the home shell cannot hide it.
        m_dialog = showAlertOnWindow(qmlEngine(m_host), m_host,
                                     QStringLiteral("pages/shell/reminders/WeeklyReminderDialog.qml"),
                                     {{QStringLiteral("gate"), QVariant::fromValue(this)}});
        if (!m_dialog) {
            // No window to show it on: the week stays served, as after any failure.
            m_firing = false;
            return;
        }
    }
    emit dialogRequested();
}

void WeeklyReminderGate::dialogClosed(bool viewAll)
{
    m_firing = false;
    if (!viewAll || !m_providers)
        return;
    // The home shell that is open shows its task list; no second shell is pushed.
    TabIndexNotifier::of(*m_providers).setIndex(0);
    DesktopState::of(*m_providers).section.set(DesktopSection::workbench);
}
