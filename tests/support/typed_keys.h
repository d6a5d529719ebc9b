#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Types into the window's focused item as a clerk does, one key at a time: a Latin letter,
// digit or sign as its key press and release; any other character (Chinese, full-width signs)
// as an input method hands it in, a composition shown first and then committed. Returns false
// as soon as the item that had the focus when typing began loses it or goes away (the text
// after that would land nowhere).
inline bool typeKeyByKey(QQuickWindow &window, const QString &text)
{
    const QPointer<QQuickItem> typedInto = window.activeFocusItem();
    if (!typedInto)
        return false;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f) {
            QTest::keyClick(&window, ch.toLatin1());
        } else {
            QInputMethodEvent composing(QString(ch), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 1, 1)});
            QCoreApplication::sendEvent(typedInto.data(), &composing);
            if (!typedInto || !typedInto->hasActiveFocus())
                return false;
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QCoreApplication::sendEvent(typedInto.data(), &commit);
        }
        if (!typedInto || !typedInto->hasActiveFocus())
            return false;
    }
    return true;
}
