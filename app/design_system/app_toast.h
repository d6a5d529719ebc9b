#pragma once

#include "app_export.h"
#include "core/platform/timer_source.h"
#include "design_system/toast_queue.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The icon names of the three kinds of toast.
inline const QString kToastSuccessIcon = QStringLiteral("check_circle_outline");
inline const QString kToastErrorIcon = QStringLiteral("error_outline");
inline const QString kToastInfoIcon = QStringLiteral("info_outline");

// The one way the application reports short results and errors: the `AppToast` singleton of
// the Ledra module, one per engine. QML calls AppToast.show(text) or
// AppToast.show(text, {icon, actionLabel, onAction}); C++ calls AppToast::of(engine)->show().
// An AppToastHost in the scene draws the cards and reports the window width; while no host
// is there, toasts are dropped.
class LEDRA_APP_EXPORT AppToast : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ToastQueue *cards READ cards CONSTANT)
    Q_PROPERTY(qreal hostWidth READ hostWidth WRITE setHostWidth NOTIFY hostWidthChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY hostWidthChanged)

public:
    struct Options
    {
        QString icon;
        QString actionLabel;
        std::function<void()> onAction;
    };

    explicit AppToast(QObject *parent = nullptr);
    ~AppToast() override;

    static AppToast *of(QQmlEngine *engine);

    void show(const QString &message, Options options);
    Q_INVOKABLE void show(const QString &message, const QJSValue &options = QJSValue());

    ToastQueue *cards() { return m_queue.get(); }
    // The width of the host's window, or a negative number while no host is there.
    qreal hostWidth() const { return m_hostWidth; }
    void setHostWidth(qreal width);
    bool wide() const { return m_queue->wide(); }

    // Replaces the timers; for tests, before the first toast. `timers` must outlive this object.
    void useTimers(TimerSource &timers);

signals:
    void hostWidthChanged();

private:
    QtTimerSource m_qtTimers;
    std::unique_ptr<ToastQueue> m_queue;
    qreal m_hostWidth = -1;
};
