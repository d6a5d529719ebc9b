#pragma once

#include "support/wait_for.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include <functional>

// The place, size, opacity and colour of `root` and of every shown item below it, in tree
// order: what an animation changes from frame to frame.
inline QList<qreal> shownPose(QQuickItem *root)
{
    QList<qreal> values;
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
        if (!at->isVisible())
            return;
        const QRectF rect = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        values << rect.x() << rect.y() << rect.width() << rect.height() << at->opacity();
        const QVariant colour = at->property("color");
        if (colour.isValid())
            values << qreal(colour.value<QColor>().rgba());
        for (QQuickItem *child : at->childItems())
            visit(child);
    };
    visit(root);
    return values;
}

// Counts the ticks of the animation timer of the thread it lives on: a running animation
// of no end, which every tick advances in the same pass as every other animation of the
// thread (QML's animations, Behaviors and transitions included). A tick that lets no time
// pass advances none of them and is not counted.
class AnimationTicks : public QAbstractAnimation
{
public:
    explicit AnimationTicks(QObject *parent) : QAbstractAnimation(parent) { start(); }
    int duration() const override { return -1; }
    int count() const { return m_count; }

protected:
    void updateCurrentTime(int) override { ++m_count; }

private:
    int m_count = 0;
};

// The one tick counter of the application, made at the first wait and kept running until the
// application goes. Waits that each started and stopped a counter of their own would start
// and stop the animation timer itself, and Qt warns (failing the test) when a queued stop
// finds the timer already stopped.
inline const AnimationTicks &animationTicks()
{
    static QPointer<AnimationTicks> ticks;
    if (!ticks)
        ticks = new AnimationTicks(QCoreApplication::instance());
    return *ticks;
}

// Runs the event loop until `root` (the window's content by default) has come to rest: laid
// out, and its pose (shownPose) the same over three animation ticks in a row. An entrance, a
// slide, a fade or a change of colour has then ended: an animation moves what it drives at
// every tick. Ticks, not time: on a busy machine no tick may come for longer than three
// frames' time, and a pose unchanged meanwhile says nothing. False when it still moves after
// `allowedMs` (a window with an endless animation never rests).
inline bool restingOn(QQuickWindow &window, QQuickItem *root = nullptr, int allowedMs = 10'000)
{
    constexpr int kStillTicks = 3;
    const QPointer<QQuickItem> from = root ? root : window.contentItem();
    const AnimationTicks &ticks = animationTicks();
    QList<qreal> last = shownPose(from);
    int seen = ticks.count();
    int stillSince = seen;
    return spinUntil(
        [&] {
            if (!from)
                return true;  // what was watched has gone: nothing of it moves any more
            if (ticks.count() == seen)
                return false;  // no animation has moved since the last look
            seen = ticks.count();
            const QList<qreal> now = shownPose(from);
            if (now != last) {
                last = now;
                stillSince = seen;
            }
            return seen - stillSince >= kStillTicks && !QQuickTest::qIsPolishScheduled(&window);
        },
        allowedMs);
}
