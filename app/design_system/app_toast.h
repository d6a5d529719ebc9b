#pragma once

#include "app_export.h"
#include "core/platform/timer_source.h"
#include "design_system/toast_queue.h"

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QQuickItem;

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
    Q_PROPERTY(qreal topClearance READ topClearance NOTIFY topClearanceChanged)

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
    // Controls along the top edge of the window that a toast in the wide layout must leave
    // free (a viewer's ✕, the shared-in files banner with "放入文件柜"): while one shows, the
    // stack starts below it. An item counts while it is shown, and is forgotten when it goes.
    Q_INVOKABLE void keepClearOf(QQuickItem *item);
    // How far down the window the lowest of those shown reaches (0 for none).
    qreal topClearance() const { return m_topClearance; }

    // Replaces the timers; for tests, before the first toast. `timers` must outlive this object.
    void useTimers(TimerSource &timers);

signals:
    void hostWidthChanged();
    void topClearanceChanged();

private:
    QtTimerSource m_qtTimers;
    std::unique_ptr<ToastQueue> m_queue;
    qreal m_hostWidth = -1;
    void updateTopClearance();
    QList<QPointer<QQuickItem>> m_keptClear;
    qreal m_topClearance = 0;
};
