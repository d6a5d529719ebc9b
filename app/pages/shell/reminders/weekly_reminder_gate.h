#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;
class QQuickItem;

// The Monday-morning weekly reminder around the home shell: after its first frame, each time
// the home shell comes in (a sign-in or a guest entry) and on every return to the foreground
// it checks the time (Monday 08:00 to 11:59:59) and the stored week key; the first check of a
// week that passes stores this week's key at once and then shows the open tasks due this week
// (none: nothing is shown) in a dialog over the whole window, above every page and sheet.
// "看全部" shows the task list in the home shell that is open. A program left open checks
// again when its "now" moves on and when the window opens on a Monday morning. Under the test
// runner it stays quiet unless told otherwise.
class LEDRA_APP_EXPORT WeeklyReminderGate : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The gate's child is shown (checks stop when it is not).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The item over whose window the dialog opens; without one the gate only asks for it
    // (dialogRequested) and leaves the showing to whoever listens.
    Q_PROPERTY(QQuickItem *host READ host WRITE setHost NOTIFY hostChanged)
    // "新的一周，本周有 N 件事到期：".
    Q_PROPERTY(QString lead READ lead NOTIFY dialogChanged)
    // [{date, name}] of the first five tasks.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY dialogChanged)
    // "…还有 N 件", or empty.
    Q_PROPERTY(QString moreText READ moreText NOTIFY dialogChanged)

public:
    explicit WeeklyReminderGate(QObject *parent = nullptr);
    // Takes its open dialog with it.
    ~WeeklyReminderGate() override;

    void classBegin() override {}
    void componentComplete() override;
    // Attaches; the first check runs once the event loop turns (after the first frame).
    void attach(ProviderContainer &providers);

    bool active() const { return m_active; }
    // Becoming active (the home shell came in) checks once the event loop turns; becoming
    // inactive closes an open dialog.
    void setActive(bool active);
    QQuickItem *host() const;
    void setHost(QQuickItem *host);
    // The dialog that shows, or null.
    QQuickItem *dialog() const;
    QString lead() const { return m_lead; }
    QVariantList lines() const { return m_lines; }
    QString moreText() const { return m_more; }
    bool firing() const { return m_firing; }
    // Whether the gate keeps quiet under the test runner (it does unless a test says so).
    void setQuietUnderTest(bool quiet) { m_quietUnderTest = quiet; }

    Q_INVOKABLE void maybeFire();
    void applicationStateChanged(Qt::ApplicationState state);
    // The dialog closed; "看全部" turns the open home shell to its task list (the first tab
    // on the phone, the workbench on the desktop).
    Q_INVOKABLE void dialogClosed(bool viewAll);

signals:
    void activeChanged();
    void hostChanged();
    void dialogChanged();
    // The view opens the weekly dialog and answers with dialogClosed().
    void dialogRequested();

private:
    void showDialog();
    // A new "now" (the day rolled over, the machine woke): checks, and on a Monday before the
    // window opens sets a timer for its opening.
    void followNow();

    QPointer<ProviderContainer> m_providers;
    quint64 m_windowTimer = 0;
    QPointer<QQuickItem> m_host;
    QPointer<QQuickItem> m_dialog;
    bool m_active = true;
    bool m_firing = false;
    bool m_quietUnderTest;
    QString m_lead;
    QVariantList m_lines;
    QString m_more;
};
