#pragma once

#include "app_export.h"

#include "core/devices/app_shortcuts.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The selected tab (0 to 4) of the mobile home shell: one value for the whole application,
// owned by the provider container, so every home shell on the navigation stack shows the
// same tab. Not stored.
class LEDRA_APP_EXPORT TabIndexNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
public:
    using QObject::QObject;

    // The container's notifier, made on first use.
    static TabIndexNotifier &of(ProviderContainer &providers);

    int index() const { return m_index; }
    // Values outside 0..4 are ignored.
    void setIndex(int index);

signals:
    void changed();

private:
    int m_index = 0;
};

// The home shell's state: the shared tab index, the count of files shared into the
// application for the banner, and the hooks that live as long as the shell: on a return to
// the foreground it pulls shared-in files and the pending launcher shortcut, and it answers
// the host's shortcut notices. Made in QML, it attaches itself to the engine's container;
// without one the tab index is the shell's own and the hooks do nothing.
class LEDRA_APP_EXPORT HomeShellState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(int sharedFileCount READ sharedFileCount NOTIFY sharedFileCountChanged)

public:
    explicit HomeShellState(QObject *parent = nullptr);
    // Clears the shortcut notice callback: later notices from the host are ignored.
    ~HomeShellState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    int tabIndex() const;
    void setTabIndex(int index);
    int sharedFileCount() const { return m_sharedFileCount; }

    // Opens the share-in page.
    Q_INVOKABLE void openShareIn();
    // Only the change to the active state (the application is resumed) counts: it starts
    // the share-in pull and then the pending-shortcut pull, neither awaited.
    void applicationStateChanged(Qt::ApplicationState state);
    // Takes the host's pending shortcut; unless the shell is gone, there is none, or a
    // shortcut-opened sheet is showing (the shortcut is then dropped), marks a shortcut
    // sheet as open and asks the view for the landing's sheet.
    Q_INVOKABLE void pullPendingShortcut();
    // The sheet opened for a shortcut has closed, whatever its result.
    Q_INVOKABLE void shortcutSheetClosed();
    // A sheet opened for a launcher shortcut is showing (one flag for the whole process).
    static bool shortcutSheetOpen();

signals:
    void tabIndexChanged();
    void sharedFileCountChanged();
    // A shortcut landed: the view opens the record capture sheet (recordPanel) or the short
    // new-task form (minimalDrawer) and reports its closing through shortcutSheetClosed.
    void recordSheetRequested();
    void minimalTaskSheetRequested();

private:
    void updateSharedFileCount();

    TabIndexNotifier m_ownIndex;
    TabIndexNotifier *m_index = &m_ownIndex;
    QPointer<ProviderContainer> m_providers;
    int m_sharedFileCount = 0;
};
