#pragma once

#include "app_export.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Wraps a task list and notes, at every press inside it and before any row or the list
// itself handles it, which kind of pointer pressed and whether a Control or a Shift key was
// held. Row taps read it to tell a mouse or trackpad click (which works the multi-selection)
// from a finger or pen tap (which always opens the task). The Command key is not consulted.
// A click that lands on no row (on `blankTarget`, the list itself, or on the area) and is
// released without dragging is reported as blankTapped().
class LEDRA_APP_EXPORT DesktopPointingArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // "none" before the first press, then "mouse", "trackpad", "touch", "stylus" or "other".
    Q_PROPERTY(QString pointerKind READ pointerKind NOTIFY pressed)
    // The last press came from a mouse or a trackpad.
    Q_PROPERTY(bool mouseLike READ mouseLike NOTIFY pressed)
    Q_PROPERTY(bool ctrlHeld READ ctrlHeld NOTIFY pressed)
    Q_PROPERTY(bool shiftHeld READ shiftHeld NOTIFY pressed)
    Q_PROPERTY(QQuickItem *blankTarget READ blankTarget WRITE setBlankTarget NOTIFY blankTargetChanged)

public:
    explicit DesktopPointingArea(QQuickItem *parent = nullptr);

    QString pointerKind() const { return m_kind; }
    bool mouseLike() const;
    bool ctrlHeld() const { return m_ctrl; }
    bool shiftHeld() const { return m_shift; }
    QQuickItem *blankTarget() const { return m_blankTarget; }
    void setBlankTarget(QQuickItem *target);

signals:
    void pressed();
    void blankTargetChanged();
    void blankTapped();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void note(QEvent *event);
    void watchBlank(QEvent *event, bool onBlank);

    QString m_kind = QStringLiteral("none");
    bool m_ctrl = false;
    bool m_shift = false;
    QPointer<QQuickItem> m_blankTarget;
    std::optional<QPointF> m_blankPress;
};
