// What the program's window does with the items on it when it closes, and when another start
// hands its request over.
#include "app_window.h"
#include "host_window.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

// The application's root and, after it, an overlay that a card inside the root owns but shows
// over the whole window (its parent item is the window's content item): deleting the root
// takes the overlay along, which must then not be deleted a second time.
TEST(AppWindowContent, EveryItemOnTheWindowGoesOnceEvenWhenAnotherItemOwnsIt)
{
    QQuickWindow window;
    auto *root = new QQuickItem;
    root->setParentItem(window.contentItem());
    auto *card = new QQuickItem(root);
    auto *overlay = new QQuickItem;
    overlay->setParent(card);
    overlay->setParentItem(window.contentItem());
    auto *toasts = new QQuickItem;
    toasts->setParentItem(window.contentItem());
    const QList<QPointer<QQuickItem>> made = {root, card, overlay, toasts};
    ASSERT_EQ(window.contentItem()->childItems(), QList<QQuickItem *>({root, overlay, toasts}));

    deleteContentItems(window.contentItem());
    for (const QPointer<QQuickItem> &item : made)
        EXPECT_TRUE(item.isNull());
    EXPECT_TRUE(window.contentItem()->childItems().isEmpty());
    deleteContentItems(nullptr);
}

// Another start handed its files over while the window lay minimised: it comes back in the
// state it had before (here maximised) instead of staying out of sight.
TEST(HostWindowFront, AMinimisedWindowComesBackAsItWasWhenAnotherStartHandsOver)
{
    HostWindow window;
    ASSERT_TRUE(window.open(QStringLiteral("Ombrel"), QPoint(0, 0), QSize(640, 480)));
    window.show();
    window.setWindowStates(Qt::WindowMaximized | Qt::WindowMinimized);

    window.bringToFront();
    EXPECT_EQ(window.windowStates(), Qt::WindowStates(Qt::WindowMaximized));

    // A window already in view stays as it is.
    window.bringToFront();
    EXPECT_EQ(window.windowStates(), Qt::WindowStates(Qt::WindowMaximized));
}
