#pragma once

#include <QFuture>

#include <functional>
#include <optional>

class PlatformChannels;

// The two launcher shortcuts on the application's icon.
enum class ShortcutTarget { quickNote, quickRecord };

// Where a shortcut lands: the recording sheet, or the task editor in its minimal form.
enum class ShortcutLanding { recordPanel, minimalDrawer };

// quickNote lands on minimalDrawer, quickRecord on recordPanel.
ShortcutLanding landingOf(ShortcutTarget target);

// The application's side of "ledra/shortcuts": the native side remembers the chosen
// shortcut until "takeShortcut" takes it (answered "quick_note", "quick_record" or nothing)
// and calls "onShortcut" when one is chosen while the application runs.
class AppShortcuts
{
public:
    AppShortcuts() = delete;

    // The pending shortcut; exactly "quick_note" or "quick_record", anything else gives
    // nothing. A missing native handler or an error answer gives nothing; any other
    // failure reaches the caller.
    static QFuture<std::optional<ShortcutTarget>> takeTarget(PlatformChannels &channels);

    // Runs the callback when the native side calls "onShortcut" (other methods are answered
    // with nothing); an empty callback clears it. A later call replaces the earlier one.
    static void setOnShortcut(PlatformChannels &channels, std::function<void()> callback);
};
