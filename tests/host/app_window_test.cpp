// What the program's window does with the items on it when it closes.
#include "app_window.h"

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
