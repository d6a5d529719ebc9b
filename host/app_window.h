#pragma once

#include "host_window.h"
#include "launch_request.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QQmlEngine;
class QQuickItem;

// What the window starts the application with: the folder that holds libapp.so and the
// arguments the application's entry point receives.
struct AppProject
{
    QString dataDir;
    std::vector<std::string> arguments;
};

// Deletes the items on a window's content item, each once: an item shown there may belong to
// another one (a card's overlay placed over the whole window), which takes it along.
void deleteContentItems(QQuickItem *contentItem);

// The main window: owns the QML engine, loads the application library into it and
// becomes visible once the first frame has been drawn.
class AppWindow final : public HostWindow
{
public:
    explicit AppWindow(AppProject project);
    ~AppWindow() override;

    // Called once, right after the first frame made the window visible.
    void setOnShown(std::function<void()> onShown) { m_onShown = std::move(onShown); }

    // Hands a start's files and shortcut to the application (once it has started) and says
    // how many files it took in and how many it refused; with no application, every file is
    // refused.
    LaunchReceipt deliverLaunch(const LaunchRequest &request);

protected:
    bool afterCreate() override;
    void beforeDestroy() override;

private:
    bool startApplication(QString *error);
    void releaseContent();

    AppProject m_project;
    std::unique_ptr<QQmlEngine> m_engine;
    std::function<void()> m_onShown;
    int (*m_receiveLaunch)(const char *, int, const char *const *) = nullptr;
    bool m_shown = false;
};
