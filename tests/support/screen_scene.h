#pragma once

// The screen tests' scene: a window over a provider container on a temporary home, the QML
// engine with the container installed, a page loaded from the module with the toast host
// above it; helpers that find items by object name, click and type into them, save pictures
// for the gallery, and wait for the state a test needs next instead of for a fixed time.
#include "app/find_item.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "design_system/window_layers.h"
#include "providers/app_navigator.h"
#include "support/container_home.h"
#include "support/resting.h"
#include "support/screens_dir.h"
#include "support/settle.h"
#include "support/wait_for.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

// The scene stands on a home with the container (ContainerHome, or a fixture made from it
// whose helpers the tests want as well); `home` are the arguments of the home's constructor.
template<class Home>
class ScreenSceneOn : public Home
{
public:
    // How long a wait for a state goes on before the test fails: a guard against a hanging
    // test on a loaded machine, never a timing check.
    static constexpr int kStateMs = 10'000;

    template<class... HomeArgs>
    ScreenSceneOn(int width, int height, bool dark, HomeArgs &&...home)
        : Home(std::forward<HomeArgs>(home)...), m_width(width), m_height(height)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        Theme::of(&engine)->setDark(dark);
        AppToast::of(&engine)->useTimers(toastTimers);
        AppToast::of(&engine)->setHostWidth(width);
        window.resize(width, height);
        // A home that made its container in its own constructor made it before the engine.
        if (this->container)
            containerMade();
    }

    ~ScreenSceneOn() override { closeWindow(); }

    // Makes a QML file of the module (a path under Ledra/) over the whole window, with the
    // toast host above it, and shows the window; null when it cannot be made.
    QQuickItem *load(const QString &file, const QVariantMap &properties = {})
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/") + file));
        return show(component, properties);
    }

    // Makes the component's item over the whole window (with the toast host above it unless
    // the item brings its own) and shows the window; null when it cannot be made.
    QQuickItem *show(QQmlComponent &component, const QVariantMap &properties = {}, bool toastHost = true)
    {
        m_page = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!m_page) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        m_page->setParentItem(window.contentItem());
        m_page->setSize(QSizeF(m_width, m_height));
        if (toastHost && !m_toastHost) {
            QQmlComponent hostComponent(&engine,
                                        QUrl(QStringLiteral("qrc:/qt/qml/Ledra/design_system/AppToastHost.qml")));
            m_toastHost = qobject_cast<QQuickItem *>(hostComponent.create());
        }
        if (m_toastHost && !m_toastHost->parentItem()) {
            m_toastHost->setParentItem(window.contentItem());
            m_toastHost->setSize(QSizeF(m_width, m_height));
            m_toastHost->setZ(kWindowToastZ);
            if (m_overlayHost)
                this->container->shell().navigator()->setOverlayParent(m_toastHost);
        }
        window.show();
        return QTest::qWaitForWindowExposed(&window) ? m_page : nullptr;
    }

    // Loads the file and waits until the item named `ready` shows.
    bool loadUntil(const QString &file, const QString &ready, const QVariantMap &properties = {})
    {
        return load(file, properties) && waitShown(ready);
    }

    // Shows a page the navigator was asked to push, above the loaded one.
    QQuickItem *showPushed(const QUrl &page, const QVariantMap &properties)
    {
        QQmlComponent component(&engine, page);
        auto *pushed = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!pushed) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        pushed->setParentItem(window.contentItem());
        pushed->setSize(QSizeF(m_width, m_height));
        pushed->setZ(1000);
        return pushed;
    }

    QQuickItem *page() const { return m_page; }

    // Takes the page away (the toast host stays), as a route that closes it would.
    void closePage()
    {
        delete m_page;
        m_page = nullptr;
        drainEvents();
    }
    QQuickItem *toastHost() const { return m_toastHost; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The shown item of that name anywhere on the window.
    QQuickItem *item(const QString &name) const { return findShownItem(window.contentItem(), name); }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    static QPoint centreOf(const QQuickItem *target)
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    // Clicks the middle of the named item as a user would: once it shows, scrolled into
    // view, on a laid-out window (a positioner that has still to place its rows would put
    // another item under the point).
    bool click(const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        if (!waitShown(name)) {
            qWarning("no item %s", qPrintable(name));
            return false;
        }
        return click(item(name), modifiers, button);
    }

    bool click(QQuickItem *target, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        if (!target || !waitPolished())
            return false;
        bringIntoView(target);
        if (!waitPolished())
            return false;
        QTest::mouseClick(&window, button, modifiers, centreOf(target));
        return true;
    }

    // Holds a press on the named item until the long press has been taken (the item named
    // `opens` shows), then lets go.
    bool longPress(const QString &name, const QString &opens)
    {
        QQuickItem *target = waitShown(name) && waitPolished() ? item(name) : nullptr;
        if (!target) {
            qWarning("no item %s", qPrintable(name));
            return false;
        }
        const QPoint at = centreOf(target);
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        const bool opened = waitShown(opens);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at);
        return opened;
    }

    // Types into the text input inside the named item (a FormTextField's editor by default)
    // as an input method commits text; false when there is no such input.
    bool type(const QString &field, const QString &text, const QString &input = QStringLiteral("formTextEditor"))
    {
        QQuickItem *editor = findShownItem(item(field), input);
        if (!editor) {
            QTest::qFail(qPrintable(QStringLiteral("no input %1 in %2").arg(input, field)), __FILE__, __LINE__);
            return false;
        }
        editor->forceActiveFocus();
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(editor, &event);
        return true;
    }

    // The message of the toast that shows first, empty without one.
    QString toastText() const { return text(QStringLiteral("toastMessage")); }

    // Whether a shown toast card has that message (several may show at once).
    bool showsToast(const QString &message) const { return hasToastBelow(window.contentItem(), message, true); }

    // Whether any toast card has that message, shown or fading (older cards stay while the
    // toast timers stand still).
    bool hasToast(const QString &message) const { return hasToastBelow(window.contentItem(), message); }

    // Whether the toast queue holds a card with that message or is letting one go.
    bool queuedToast(const QString &message)
    {
        AppToast *toast = AppToast::of(&engine);
        return toast->cards()->heldMessages().contains(message) || toast->cards()->leavingMessages().contains(message);
    }

    // Lets the toasts shown run out, so that none lies over what is below them.
    bool clearToasts()
    {
        toastTimers.advance(60'000);
        return waitGone(QStringLiteral("toastMessage"));
    }

    // Saves a picture of the window for the gallery as <name> (".png" added when missing),
    // once what moves in has come to rest.
    bool shot(const QString &name)
    {
        if (!waitStill(nullptr, kShotStillMs))
            qInfo("%s: taken while the window still moves", qPrintable(name));
        QDir().mkpath(screensDir());
        const QImage image = window.grabWindow();
        const QString file = name.endsWith(QLatin1String(".png")) ? name : name + QStringLiteral(".png");
        return !image.isNull() && image.save(screensDir() + QStringLiteral("/") + file);
    }

    // --- Waiting for a state. Each runs the event loop until the state holds and is false
    // when it still does not after kStateMs.

    bool waitUntil(const std::function<bool()> &done, int allowedMs = kStateMs) { return spinUntil(done, allowedMs); }

    // A layer or an item of that name shows, or is gone.
    bool waitShown(const QString &name, int allowedMs = kStateMs)
    {
        return spinUntil([&] { return item(name) != nullptr; }, allowedMs);
    }
    bool waitGone(const QString &name, int allowedMs = kStateMs)
    {
        return spinUntil([&] { return item(name) == nullptr; }, allowedMs);
    }

    // The window has laid itself out: no item waits to be polished.
    bool waitPolished() { return QQuickTest::qWaitForPolish(&window, kStateMs); }

    // The window has drawn `count` more frames, each asking for the next: what it does once a
    // frame (hover the items under a pointer at rest, for one) has been done that often.
    bool waitFrames(int count = 3, int allowedMs = kStateMs)
    {
        const auto drawn = std::make_shared<int>(0);
        QPointer<QQuickWindow> drawing(&window);
        const QMetaObject::Connection next =
            QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [drawn, drawing] {
                ++*drawn;
                if (drawing)
                    drawing->update();
            });
        window.update();
        const bool done = spinUntil([&] { return *drawn >= count; }, allowedMs);
        QObject::disconnect(next);
        return done;
    }

    // The item's property has that value.
    static bool waitProperty(QObject *target, const char *property, const QVariant &value, int allowedMs = kStateMs)
    {
        return target && spinUntil([&] { return target->property(property) == value; }, allowedMs);
    }

    // A page stack (a StackView) has finished its push or pop.
    static bool waitStackIdle(QObject *stack, int allowedMs = kStateMs)
    {
        return stack && spinUntil([&] { return !stack->property("busy").toBool(); }, allowedMs);
    }

    // The application's page stack (LedraApp's navigator) has finished its push or pop.
    bool waitNavigatorIdle()
    {
        return waitStackIdle(findItem(window.contentItem(), QStringLiteral("ledra-root-navigator")));
    }

    // A provider (anything with isLoading()) has its value.
    template<class Provider>
    static bool waitLoaded(Provider &provider, int allowedMs = kStateMs)
    {
        return spinUntil([&] { return !provider.isLoading(); }, allowedMs);
    }

    // `root` (the whole window by default) has come to rest (see restingOn()).
    bool waitStill(QQuickItem *root = nullptr, int allowedMs = kStateMs) { return restingOn(window, root, allowedMs); }

    // The date picker's month switch is over: its grid switcher holds the grid of that month
    // (0 to 11) of that year alone. While the old month's grid slides out, both grids hold days
    // of the same names, and the one found first is the one going away.
    bool waitPickerMonth(int year, int month, int allowedMs = kStateMs)
    {
        return spinUntil(
            [&] {
                QQuickItem *switcher = item(QStringLiteral("ccp-grid-switcher"));
                if (!switcher)
                    return false;
                QList<QQuickItem *> grids;
                for (QQuickItem *child : switcher->childItems()) {
                    if (child->property("month").isValid())
                        grids << child;
                }
                return grids.size() == 1 && grids.front()->property("year").toInt() == year
                       && grids.front()->property("month").toInt() == month;
            },
            allowedMs);
    }

    // Scrolls the flickables around the item (without `lists`, those that are no list views)
    // so that its top is at `at` of their height (the middle by default).
    static void scrollIntoView(QQuickItem *target, bool lists = true, qreal at = 0.5)
    {
        for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable") || (!lists && up->inherits("QQuickListView")))
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal originY = up->property("originY").toReal();
            const qreal maxY =
                std::max<qreal>(originY, originY + up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::clamp<qreal>(y - up->height() * at, originY, maxY));
        }
    }

    // Whether an item below `at` (only a shown one with `shownOnly`) is a toast card with
    // that message.
    static bool hasToastBelow(QQuickItem *at, const QString &message, bool shownOnly = false)
    {
        for (QQuickItem *child : at->childItems()) {
            if (shownOnly && !child->isVisible())
                continue;
            if (child->objectName() == QLatin1String("toastMessage") && child->property("text").toString() == message)
                return true;
            if (hasToastBelow(child, message, shownOnly))
                return true;
        }
        return false;
    }

    ManualTimerSource toastTimers;
    QQmlEngine engine;
    QQuickWindow window;

protected:
    // Takes the page and whatever else shows on the window off it, before the engine that
    // made them goes: sheets and dialogs still open, an item shown there while another owns
    // it (each goes only if it remains). A scene whose own members the page uses calls it in
    // its destructor, before they go.
    void closeWindow()
    {
        if (m_overlayHost && this->container)
            this->container->shell().navigator()->setOverlayParent(nullptr);
        // What the engine is still making a slice at a time (a section's screen behind an
        // asynchronous Loader, a kept page body) is finished first: dropped half made, it would
        // leave creations that the engine counts as under way when it goes.
        if (QQmlIncubationController *slices = engine.incubationController()) {
            QDeadlineTimer guard(kStateMs);
            while (slices->incubatingObjectCount() > 0 && !guard.hasExpired()) {
                slices->incubateFor(kTeardownSliceMs);
                QCoreApplication::processEvents();
            }
        }
        deleteWindowItems(window.contentItem());
        m_page = nullptr;
        m_toastHost = nullptr;
        drainEvents();
        // What was let go with deleteLater() at the test's own level of the event loop is
        // deleted only when asked for: it goes now, before the engine that made it.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Brings the item a click goes to into view; a scene whose pages scroll otherwise says so.
    virtual void bringIntoView(QQuickItem *target) { scrollIntoView(target); }

    // The toast host is also the navigator's overlay (where a dialog the navigator opens shows).
    void hostNavigatorOverlay() { m_overlayHost = true; }

    void containerMade() override { ProviderContainer::install(&engine, this->container.get()); }

private:
    // How long a picture for the gallery waits for the window to come to rest: a window
    // with an endless animation (a busy sign) is taken as it is then.
    static constexpr int kShotStillMs = 3'000;
    // One slice of the creations that the teardown finishes.
    static constexpr int kTeardownSliceMs = 50;

    int m_width;
    int m_height;
    bool m_overlayHost = false;
    QQuickItem *m_page = nullptr;
    QQuickItem *m_toastHost = nullptr;
};

using ScreenScene = ScreenSceneOn<ContainerHome>;
