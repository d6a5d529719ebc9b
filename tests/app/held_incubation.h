#pragma once

#include "desktop_scene.h"

#include <QQmlIncubationController>

// Makes nothing by itself: creations wait until the test incubates them.
class HeldIncubation : public QObject, public QQmlIncubationController
{
public:
    explicit HeldIncubation(QObject *parent) : QObject(parent) {}
};

// Takes over the scene's incubation (the window owns the controller, as it owns the scene's own).
inline HeldIncubation *holdIncubation(DesktopScene &scene)
{
    auto *held = new HeldIncubation(&scene.window);
    scene.engine.setIncubationController(held);
    return held;
}
