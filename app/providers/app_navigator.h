#pragma once

#include "app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The page a route name opens: its QML file and the properties it is made with.
struct RouteTarget
{
    QUrl page;
    QVariantMap properties;

    bool operator==(const RouteTarget &) const = default;
};

// The address of a screen's QML file, given by its path under app/pages ("shell/home/HomeShell.qml",
// "tasks/detail/TaskDetailPage.qml").
LEDRA_APP_EXPORT QUrl pageUrl(const QString &file);

// The route table of the root application. Names are compared exactly; an unknown name, or
// "/module" with anything but a work module's value name, gives nothing. "/task-detail" and
// "/module-detail" take an integer id (0 when absent or not a number). Screens that are not
// built yet open a page that says so, under their title.
LEDRA_APP_EXPORT std::optional<RouteTarget> resolveRoute(const QString &name, const QVariant &argument = {});

// The home shell that the sign-in gate shows, with its first tab.
LEDRA_APP_EXPORT RouteTarget homeShellRoute(int initialTab);
// The sign-in page.
LEDRA_APP_EXPORT RouteTarget loginRoute();

// The root navigator: opens pages by route name. The root scene carries out the requests on
// its page stack; code without a screen of its own (reminders, start-up prompts) shows its
// dialogs over `overlayParent`, the root scene's top item. The window's open sheets and
// dialogs hide under a pushed page and come back when it is popped (WindowLayers).
class LEDRA_APP_EXPORT AppNavigator : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *overlayParent READ overlayParent WRITE setOverlayParent NOTIFY overlayParentChanged)
public:
    using QObject::QObject;

    // Pushes the route's page; false (and a log line) when the name yields no route.
    Q_INVOKABLE bool push(const QString &name, const QVariant &argument = {});
    // Replaces the whole stack with the route's page (signing in and out).
    Q_INVOKABLE bool replaceAll(const QString &name, const QVariant &argument = {});
    // Pushes a page that has no route of its own (a settings group page on a narrow window).
    Q_INVOKABLE void pushPage(const QUrl &page, const QVariantMap &properties = {});
    // Closes the top page, unless it is the last one.
    Q_INVOKABLE void pop();
    // The system back action of a page (Escape, Back): pops, unless a sheet or dialog is open
    // over the window (the key is that layer's). False when it did not pop.
    Q_INVOKABLE bool back();
    // The same for the shown page `page`, which may go back its own way: through its
    // requestBack() when it has one (it asks before leaving unsaved work, or stays while it
    // works). False when a sheet or dialog is open.
    Q_INVOKABLE bool backFrom(QObject *page);
    // What the sign-in gate shows: the home shell for a signed-in user or guest, else the
    // sign-in page; its file and its properties.
    Q_INVOKABLE QUrl gatePage(bool signedIn) const;
    Q_INVOKABLE QVariantMap gateProperties(bool signedIn) const;

    QObject *overlayParent() const { return m_overlayParent; }
    void setOverlayParent(QObject *item);

signals:
    void pushRequested(const QUrl &page, const QVariantMap &properties);
    void replaceAllRequested(const QUrl &page, const QVariantMap &properties);
    void popRequested();
    void overlayParentChanged();

private:
    QObject *m_overlayParent = nullptr;
};
