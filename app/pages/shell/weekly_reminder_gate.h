#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The Monday-morning weekly reminder around the home shell: after its first frame and on
// every return to the foreground it checks the time (Monday 08:00 to 11:59:59) and the
// stored week key; the first check of a week that passes stores this week's key at once and
// then asks the view to show the open tasks due this week (none: nothing is shown). Under
// the test runner it stays quiet unless told otherwise.
class LEDRA_APP_EXPORT WeeklyReminderGate : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The gate's child is shown (checks stop when it is not).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // "新的一周，本周有 N 件事到期：".
    Q_PROPERTY(QString lead READ lead NOTIFY dialogChanged)
    // [{date, name}] of the first five tasks.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY dialogChanged)
    // "…还有 N 件", or empty.
    Q_PROPERTY(QString moreText READ moreText NOTIFY dialogChanged)

public:
    explicit WeeklyReminderGate(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;
    // Attaches; the first check runs once the event loop turns (after the first frame).
    void attach(ProviderContainer &providers);

    bool active() const { return m_active; }
    void setActive(bool active);
    QString lead() const { return m_lead; }
    QVariantList lines() const { return m_lines; }
    QString moreText() const { return m_more; }
    bool firing() const { return m_firing; }
    // Whether the gate keeps quiet under the test runner (it does unless a test says so).
    void setQuietUnderTest(bool quiet) { m_quietUnderTest = quiet; }

    Q_INVOKABLE void maybeFire();
    void applicationStateChanged(Qt::ApplicationState state);
    // The dialog closed; "看全部" pushes the task list.
    Q_INVOKABLE void dialogClosed(bool viewAll);

signals:
    void activeChanged();
    void dialogChanged();
    // The view opens the weekly dialog and answers with dialogClosed().
    void dialogRequested();

private:
    QPointer<ProviderContainer> m_providers;
    bool m_active = true;
    bool m_firing = false;
    bool m_quietUnderTest;
    QString m_lead;
    QVariantList m_lines;
    QString m_more;
};
