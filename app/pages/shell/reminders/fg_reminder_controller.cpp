#include "pages/shell/reminders/fg_reminder_controller.h"

#include "core/db/app_database.h"
#include "core/db/settings_row.h"
#include "core/platform/clock.h"
#include "core/sync/sync_settings_rows.h"
#include "core/tasks/reminders.h"
#include "design_system/window_sheet.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

const QString kSnoozeDocumentKey = QStringLiteral("reminder_snooze");

}  // namespace

FgReminderController::FgReminderController(QObject *parent) : QObject(parent) {}

FgReminderController::~FgReminderController()
{
    stop();
    delete m_card.data();
}

QQuickItem *FgReminderController::host() const
{
    return m_host;
}

void FgReminderController::setHost(QQuickItem *host)
{
    if (host == m_host)
        return;
    m_host = host;
    emit hostChanged();
}

void FgReminderController::showCard()
{
    if (m_host) {
        m_card =
            showAlertOnWindow(qmlEngine(m_host), m_host, QStringLiteral("pages/shell/reminders/DueReminderCard.qml"),
                              {{QStringLiteral("controller"), QVariant::fromValue(this)}});
        if (!m_card) {
            // Nowhere to show it: the check ends quietly; its window has moved on all the same.
            closeCard(QString());
            return;
        }
    }
    emit cardRequested();
}

void FgReminderController::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void FgReminderController::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &FgReminderController::applicationStateChanged);
    start();
}

void FgReminderController::start()
{
    if (!m_providers)
        return;
    stop();
    m_running = true;
    scheduleTick();
    checkDue();
}

void FgReminderController::stop()
{
    m_running = false;
    if (m_timer && m_providers)
        m_providers->foundation().timers().cancel(m_timer);
    m_timer = 0;
}

void FgReminderController::scheduleTick()
{
    m_timer = m_providers->foundation().timers().startOneShot(kPollMillis, [this] {
        m_timer = 0;
        if (!m_running)
            return;
        scheduleTick();
        checkDue();
    });
}

void FgReminderController::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        checkDue();
}

void FgReminderController::checkDue()
{
    // A check that is still reading the snoozes counts like a card: one card at a time.
    if (!m_providers || m_busy || m_checking)
        return;
    const QDateTime now = m_providers->foundation().clock().now();
    const std::vector<Task> &tasks = m_providers->tasks().tasksProvider().valueOrEmpty();
    if (tasks.empty()) {
        m_lastCheck = now;
        return;
    }
    m_checking = true;
    const std::optional<QDateTime> from = m_lastCheck;
    readSettingRow(m_providers->foundation().dbProvider(), QString::fromLatin1(kReminderSnoozeSettingKey))
        .then(this,
              [this, from, now](const std::optional<QString> &text) {
                  m_checking = false;
                  const std::vector<Task> hits = dueReminderHits(from, now, decodeReminderSnooze(text),
                                                                 m_providers->tasks().tasksProvider().valueOrEmpty());
                  m_lastCheck = now;
                  if (hits.empty())
                      return;
                  m_cardIds.clear();
                  m_cardNames.clear();
                  for (const Task &task : hits) {
                      m_cardIds.append(task.id());
                      m_cardNames.append(task.name());
                  }
                  m_busy = true;
                  emit busyChanged();
                  showCard();
              })
        .onFailed(this, [this, now] {
            // An unreadable snooze row: the window moves on, as with no snoozes shown.
            m_checking = false;
            m_lastCheck = now;
        });
}

void FgReminderController::closeCard(const QString &result)
{
    if (!m_busy)
        return;
    m_busy = false;
    emit busyChanged();
    emit cardClosed(result);
}

void FgReminderController::acknowledge()
{
    closeCard(QString());
}

void FgReminderController::openDue()
{
    closeCard(QStringLiteral("open"));
}

void FgReminderController::snooze()
{
    if (!m_busy || !m_providers)
        return;
    const qint64 until = m_providers->foundation().clock().nowMillis() + kSnoozeMillis;
    const QList<qint64> ids = m_cardIds;
    AppDatabase &db = m_providers->foundation().dbProvider();
    const QString key = QString::fromLatin1(kReminderSnoozeSettingKey);
    QPointer<ProviderContainer> providers = m_providers;
    // Read, change and write in one job, so a pull that lands meanwhile is not lost.
    db.run([key, ids, until](SqlConnection &c) {
          ReminderSnooze snooze = decodeReminderSnooze(readSettingValue(c, key));
          for (const qint64 id : ids)
              snooze = snooze.with(QString::number(id), until);
          writeSettingValue(c, key, encodeReminderSnooze(snooze));
      })
        .then(this,
              [this, providers] {
                  if (providers)
                      providers->sync().requestKvPush(kSnoozeDocumentKey);
                  closeCard(QString());
              })
        .onFailed(this, [this] {
            // The card stays up for another try.
            emit toastRequested(QStringLiteral("稍后提醒失败，请重试"), QStringLiteral("error_outline"));
        });
}
