#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The first-run guide of a guest: three hints, one at a time, until the guest has finished or
// skipped them once on this device ("guest_guide_done_v1"). Decided once after the home
// screen's first frame; a signed-in account never sees it.
class LEDRA_APP_EXPORT GuestGuideState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // 0..2 while showing, -1 when hidden.
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY stepChanged)
    Q_PROPERTY(QString text READ text NOTIFY stepChanged)
    // "知道了（1/3）", "知道了（2/3）", then "知道了".
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY stepChanged)

public:
    static constexpr int kSteps = 3;
    static inline const QString kDonePreference = QStringLiteral("guest_guide_done_v1");

    explicit GuestGuideState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;
    // Attaches; the decision runs once the event loop turns (after the first frame).
    void attach(ProviderContainer &providers);

    int step() const { return m_step; }
    QString icon() const;
    QString text() const;
    QString nextLabel() const;

    // Shows step 0 for a guest who has not finished the guide.
    Q_INVOKABLE void resolve();
    // The next button and a swipe on the card.
    Q_INVOKABLE void next();
    // "跳过" and the end of the last step: remembered on the device, hidden at once.
    Q_INVOKABLE void finish();

signals:
    void stepChanged();

private:
    void setStep(int step);

    QPointer<ProviderContainer> m_providers;
    int m_step = -1;
    bool m_resolved = false;
};
