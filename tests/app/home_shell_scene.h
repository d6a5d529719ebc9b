#pragma once

#include "app_fixture.h"
#include "support/screen_scene.h"

#include <QSize>

// A window of that size over a container on the program's own clock and timers, for the
// home shell.
struct ShellScene : ScreenScene
{
    explicit ShellScene(QSize size) : ScreenScene(size.width(), size.height(), false, QDateTime::currentDateTime())
    {
        makeContainer(AppFixture::realTime);
    }

    bool loadShell(const QVariantMap &properties = {})
    {
        return load(QStringLiteral("pages/shell/home/HomeShell.qml"), properties) != nullptr;
    }
};
