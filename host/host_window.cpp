#include "host_window.h"

#include "platform/system_theme.h"
#ifndef Q_OS_WIN
#include "platform/x11_activation.h"
#endif
#include "program_icon.h"

#include <QCoreApplication>
#include <QGuiApplication>

bool HostWindow::open(const QString &title, QPoint origin, QSize size)
{
    setTitle(title);
    setIcon(programIcon());
    setGeometry(QRect(origin, size));
    create();
    followSystemTheme(this);
    return afterCreate();
}

void HostWindow::bringToFront(const QString &activationToken, const QString &startupId)
{
    if (windowStates() & Qt::WindowMinimized)
        setWindowStates(windowStates() & ~Qt::WindowMinimized);
    raise();
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland && !activationToken.isEmpty()) {
        // Qt's Wayland platform hands the compositor the token it finds in the environment
        // when the window asks for the focus, and takes it out again; it is removed here too
        // so that no program started later inherits it.
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        requestActivate();
        qunsetenv("XDG_ACTIVATION_TOKEN");
    } else {
        requestActivate();
    }
#ifndef Q_OS_WIN
    if (!wayland)
        activateForLaunch(this, startupId);
#else
    Q_UNUSED(startupId);
#endif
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
