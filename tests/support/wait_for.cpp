#include "support/wait_for.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <stdexcept>

void spinUntil(const std::function<bool()> &done)
{
    bool gaveUp = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&gaveUp] { gaveUp = true; });
    guard.start(60'000);
    while (!done()) {
        if (gaveUp)
            throw std::runtime_error("gave up waiting for the event loop");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
