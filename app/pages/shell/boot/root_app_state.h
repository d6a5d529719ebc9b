#pragma once

#include "app_export.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppToast;
class DesktopColorScheme;
class ProviderContainer;
class Theme;

// The work of the root scene that outlives every page: applies the theme mode and accent
// to the design system's Theme (announcing every change after the first, which the root
// item cross-fades), keeps the sync engine and the upload queue alive, takes
// over a newer synchronised profile, pushes the local profile after an account signs in
// when it is newer than the stored document, tells the user about files too large to
// upload, about a sign-in that no credential service can keep and about what sync has to
// tell (syncStatus's noticeRaised), and runs the silent update
// check once, then the start-up new-version prompt.
// Every reaction runs after the change that caused it, never inside it.
class LEDRA_APP_EXPORT RootAppState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application entry point")
public:
    static inline const QString kProfileDocumentKey = QStringLiteral("user_profile");

    // theme and toast may be null (tests without an engine).
    RootAppState(ProviderContainer &container, Theme *theme, AppToast *toast, QObject *parent = nullptr);

    // The mode "system" follows the desktop's light or dark preference from now on, and again
    // whenever it changes (the program's window does; tests without one leave it unset). Call
    // right after construction: the look it finds is set without a fade. The scheme stays the
    // caller's.
    void followDesktopColorScheme(DesktopColorScheme *scheme);
    // Whether the system asks for a dark theme: the desktop's preference where it states one,
    // else as far as Qt's palette tells.
    bool systemPrefersDark() const;
    // What the upload queue's too-large notice says.
    static QString tooLargeMessage(const QString &fileName);

    // Stores the local profile as the synchronised document and asks for its push when an
    // account is signed in, the local profile has an update time and the stored document is
    // missing or older. Swallows every failure. Finishes when done.
    QFuture<void> pushLocalProfileIfNewer();

protected:
    // Follows the system's light or dark setting while the mode is "system".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTheme();
    void applyLook(bool announce);
    void onProfileDocument();
    void onAuthChanged();
    // Toasts the sign-in's credential notice, once.
    void tellCredentialNotice();

    ProviderContainer &m_container;
    Theme *m_theme;
    AppToast *m_toast;
    // Made before this state at the start and owned beside it.
    QPointer<DesktopColorScheme> m_colorScheme;
    bool m_wasAccount = false;
    bool m_themeApplied = false;
    bool m_toldCredentialNotice = false;
};
