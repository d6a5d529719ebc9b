#include "pages/shell/weekly_reminder_gate.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/models/running_in_test.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"
#include "core/tasks/reminders.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

namespace {

constexpr int kShownLines = 5;

}  // namespace

WeeklyReminderGate::WeeklyReminderGate(QObject *parent) : QObject(parent), m_quietUnderTest(kRunningInTest) {}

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
    QTimer::singleShot(0, this, &WeeklyReminderGate::maybeFire);
}

void WeeklyReminderGate::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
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
    const QDateTime now = m_providers->clock().now();
    PreferenceStore &prefs = m_providers->prefsProvider();
    const QString key = QString::fromLatin1(kWeeklyReminderLastWeekPreference);
    if (!shouldFireWeeklyReminder(now, prefs.getString(key)))
        return;
    m_firing = true;
    // The week counts as served from here on, whatever follows.
    prefs.setString(key, weekKeyOf(now));
    m_providers->dbProvider()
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
                  emit dialogRequested();
              })
        .onFailed(this, [this] { m_firing = false; });
}

void WeeklyReminderGate::dialogClosed(bool viewAll)
{
    m_firing = false;
    if (viewAll && m_providers)
        m_providers->navigator()->push(QStringLiteral("/tasks"));
}
