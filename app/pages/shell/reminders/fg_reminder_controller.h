#pragma once

#include "app_export.h"
#include "core/platform/timer_source.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;
class QQuickItem;

// The foreground due reminders of the home screen: every 60 seconds, and each time the
// application comes back to the foreground, it looks for live tasks not done whose deadline
// passed since its previous check (the first check only marks the start) and that are not
// snoozed, and raises one card for them. While a card shows, checks return at once and the
// window of the next check still starts at the check that raised the card. "稍后提醒" holds
// the card's tasks back for 30 minutes in the synchronised snooze document. The card lies over
// the whole window, above every page, sheet and dialog. Made in QML, it attaches itself to
// the engine's container and starts; it stops, and takes its card away, when destroyed.
class LEDRA_APP_EXPORT FgReminderController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A card is showing.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The names of the card's tasks, earliest deadline first.
    Q_PROPERTY(QStringList cardNames READ cardNames NOTIFY busyChanged)
    // "N 项".
    Q_PROPERTY(QString cardCountText READ cardCountText NOTIFY busyChanged)
    // The item over whose window the card opens; without one the controller only asks for it
    // (cardRequested) and leaves the showing to whoever listens.
    Q_PROPERTY(QQuickItem *host READ host WRITE setHost NOTIFY hostChanged)

public:
    static constexpr int kPollMillis = 60'000;
    static constexpr qint64 kSnoozeMillis = 1'800'000;

    explicit FgReminderController(QObject *parent = nullptr);
    ~FgReminderController() override;

    void classBegin() override {}
    void componentComplete() override;
    // Attaches and starts (also listening for the application's return to the foreground).
    void attach(ProviderContainer &providers);

    // Restarts the 60-second poll and checks at once.
    void start();
    void stop();
    // One check (also on every return to the foreground).
    Q_INVOKABLE void checkDue();
    void applicationStateChanged(Qt::ApplicationState state);

    bool busy() const { return m_busy; }
    QQuickItem *host() const;
    void setHost(QQuickItem *host);
    QStringList cardNames() const { return m_cardNames; }
    QString cardCountText() const { return QStringLiteral("%1 项").arg(m_cardIds.size()); }
    std::optional<QDateTime> lastCheck() const { return m_lastCheck; }

    // The card's buttons: "知道了" closes it; "稍后提醒" writes the snoozes, then closes it;
    // "去处理" closes it with the result "open".
    Q_INVOKABLE void acknowledge();
    Q_INVOKABLE void snooze();
    Q_INVOKABLE void openDue();

signals:
    void busyChanged();
    void hostChanged();
    // The view shows the card for the current cardNames.
    void cardRequested();
    // The card closed ("open" for "去处理", else empty).
    void cardClosed(const QString &result);
    void toastRequested(const QString &message, const QString &icon);

private:
    void scheduleTick();
    void showCard();
    void closeCard(const QString &result);

    QPointer<ProviderContainer> m_providers;
    QPointer<QQuickItem> m_host;
    QPointer<QQuickItem> m_card;
    TimerSource::TimerId m_timer = 0;
    bool m_running = false;
    bool m_checking = false;
    bool m_busy = false;
    std::optional<QDateTime> m_lastCheck;
    QList<qint64> m_cardIds;
    QStringList m_cardNames;
};
