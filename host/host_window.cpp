#include "host_window.h"

#include "platform/system_theme.h"
#include "program_icon.h"

#include <QCoreApplication>

bool HostWindow::open(const QString &title, QPoint origin, QSize size)
{
    setTitle(title);
    setIcon(programIcon());
    setGeometry(QRect(origin, size));
    create();
    followSystemTheme(this);
    return afterCreate();
}

void HostWindow::bringToFront()
{
    if (windowStates() & Qt::WindowMinimized)
        setWindowStates(windowStates() & ~Qt::WindowMinimized);
    raise();
    requestActivate();
    // Cleared by the toolkit once the window is active; a refused activation leaves it on.
    if (!isActive())
        alert(0);
}

bool HostWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Close && !m_destroyed) {
        const bool handled = QQuickWindow::event(event);
        if (event->isAccepted()) {
            m_destroyed = true;
            beforeDestroy();
            if (m_quitOnClose)
                QCoreApplication::exit(0);
        }
        return handled;
    }
    return QQuickWindow::event(event);
}

bool HostWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (isSystemThemeChangeMessage(message))
        followSystemTheme(this);
    return QQuickWindow::nativeEvent(eventType, message, result);
}
