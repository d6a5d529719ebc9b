#pragma once

#include <QQuickWindow>

// A top-level window: opened hidden at a given place and size, with the title bar
// following the system theme, ending the event loop on close when asked to.
class HostWindow : public QQuickWindow
{
public:
    // Places the window (hidden) and runs afterCreate; true when both succeeded.
    bool open(const QString &title, QPoint origin, QSize size);
    void setQuitOnClose(bool quit) { m_quitOnClose = quit; }
    // Another start handed its request over: a minimised window comes back, rises and asks
    // for the focus with that start's launcher tokens (an activation token on Wayland, a
    // startup id on X11), which let the window manager give the focus to it; where the
    // window manager keeps the focus where it is, the window asks for attention (its taskbar
    // entry is marked) until the clerk turns to it.
    void bringToFront(const QString &activationToken = QString(), const QString &startupId = QString());

protected:
    virtual bool afterCreate() { return true; }
    virtual void beforeDestroy() {}

    bool event(QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool m_quitOnClose = false;
    bool m_destroyed = false;
};
