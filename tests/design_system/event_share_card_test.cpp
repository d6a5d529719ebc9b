/*
 * Checks the layout and the drawing of a task's share card. A card built from its data answers
 * height() and rectOf() in logical pixels on a width of 360, and render() paints it three times as
 * large, 1080 pixels across. The tests look up sections by key, compare their rectangles, then
 * sample the image to see that ink really lies there. One fixture fills every section, while a
 * bare task shows which ones vanish.
 */
#include "design_system/event_share_card.h"

#include <gtest/gtest.h>

namespace {

// A task with something in every section, mixed with input that has nothing to show: an empty
// partner name and a null photo. The overdue days and the checklist summary are set by hand, so
// they must be kept in step with the dates and the items: due on the 5th and generated on the 7th
// makes 2 days, and one of two items is done.
EventShareCardData fullCard()
{
    EventShareCardData data;
    data.title = QStringLiteral("关于报送第一季度安全生产检查情况的通知");
    data.category = QStringLiteral("公文");
    data.status = TaskStatus::overdue;
    data.code = QStringLiteral("办〔2026〕12号");
    data.assignDate = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    data.deadline = QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59));
    data.partners = {QStringLiteral(" 办公室 "), QString(), QStringLiteral("安监科")};
    data.remark = QStringLiteral("请各科室于周五前汇总材料。");
    data.fields = {{QStringLiteral("文号"), QStringLiteral("12")}, {QStringLiteral("密级"), QStringLiteral("内部")}};
    // Twice as wide as high, so at the content width of 296 it must be drawn 148 high.
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(QColor(0x33, 0x66, 0x99));
    data.photos = {photo, QImage()};
    data.checklist = {ChecklistItem(QStringLiteral("c1"), QStringLiteral("收集材料"), true),
                      ChecklistItem(QStringLiteral("c2"), QStringLiteral("汇总上报"), false)};
    data.checklistSummary = ChecklistSummary{1, 2};
    data.overdue = true;
    data.overdueDays = 2;
    data.generatedAt = QDateTime(QDate(2026, 3, 7), QTime(10, 0));
    return data;
}

// Whether any pixel of the rectangle (logical pixels of a card drawn at 1080) differs
// clearly from the card's paper colour.
bool inkedIn(const QImage &image, const QRectF &rect)
{
    // Scales to image pixels and rounds outwards, so partly covered edge pixels count. The
    // intersection keeps the reads inside the image; a rectangle wholly outside it gives no ink.
    const QRect box = QRectF(rect.topLeft() * 3, rect.size() * 3).toAlignedRect() & image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // One channel below 200 is enough, so coloured text counts as well as dark text, while
            // pale tints pass for paper.
            if (c.red() < 200 || c.green() < 200 || c.blue() < 200)
                return true;
        }
    }
    return false;
}

}  // namespace

TEST(EventShareCardTest, DatesShowTheTimeUnlessItIsMidnightOrTheEndOfTheDay)
{
    // Only the exact times 00:00 and 23:59:59 hide the clock part; five past midnight still shows
    // it.
    const std::pair<QDateTime, QString> cases[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)), QStringLiteral("2026-03-05")},
        {QDateTime(QDate(2026, 3, 5), QTime(9, 30)), QStringLiteral("2026-03-05 09:30")},
        {QDateTime(QDate(2026, 3, 5), QTime(0, 0)), QStringLiteral("2026-03-05")},
        {QDateTime(QDate(2026, 3, 5), QTime(0, 5)), QStringLiteral("2026-03-05 00:05")},
    };
    for (const auto &[time, text] : cases)
        EXPECT_EQ(EventShareCard::fmtFull(time), text);
}

TEST(EventShareCardTest, TheImageIs1080WideAndEverySectionIsDrawnInOrder)
{
    const EventShareCard card(fullCard(), QStringLiteral("ombrel.example.cn"));
    const QImage image = card.render();
    EXPECT_EQ(image.width(), 1080);
    // Rounded up, so a fractional height doesn't lose its last row of pixels.
    EXPECT_EQ(image.height(), int(std::ceil(card.height() * 3)));
    EXPECT_GE(card.height(), EventShareCard::kMinHeight);

    const QStringList order = {
        QStringLiteral("event-card-header"),        QStringLiteral("event-card-category"),
        QStringLiteral("event-card-code"),          QStringLiteral("event-card-title"),
        QStringLiteral("event-card-status-row"),    QStringLiteral("event-card-time-assign"),
        QStringLiteral("event-card-time-deadline"), QStringLiteral("event-card-meta"),
        QStringLiteral("event-card-remark"),        QStringLiteral("event-card-fields"),
        QStringLiteral("event-card-checklist"),     QStringLiteral("event-card-checklist-lines"),
        QStringLiteral("event-card-footer"),
    };
    qreal previousTop = -1;
    for (const QString &key : order) {
        const QRectF rect = card.rectOf(key);
        // A section left out has an empty rectangle, so this stops before the position checks
        // could pass on nothing.
        ASSERT_FALSE(rect.isEmpty()) << qPrintable(key);
        // Equal tops are allowed, so sections may share a row.
        EXPECT_GE(rect.top(), previousTop) << qPrintable(key);
        // Both side margins are 32, which leaves 360 - 64 = 296 for the content.
        EXPECT_GE(rect.left(), 32) << qPrintable(key);
        EXPECT_LE(rect.right(), 360 - 32 + 0.01) << qPrintable(key);
        previousTop = rect.top();
        // Everything laid out is drawn: some ink lies in each part.
        EXPECT_TRUE(inkedIn(image, rect)) << qPrintable(key);
    }
    // A field's key ends in its label.
    EXPECT_FALSE(card.rectOf(QStringLiteral("event-card-field-密级")).isEmpty());
    // The photo that loaded is drawn across the content width; the broken one takes no room.
    EXPECT_EQ(card.rectOf(QStringLiteral("event-card-photo-0")).size(), QSizeF(296, 148));
    EXPECT_TRUE(card.rectOf(QStringLiteral("event-card-photo-1")).isEmpty());
    // The overdue note in red follows the deadline.
    const QRectF deadline = card.rectOf(QStringLiteral("event-card-time-deadline"));
    bool red = false;
    // Walks one row of image pixels through the middle of the deadline and stops at the first
    // clearly red one; grey or black text can't meet all three limits.
    for (int x = int(deadline.left() * 3); x < int(deadline.right() * 3) && !red; ++x) {
        const QColor c = image.pixelColor(x, int(deadline.center().y() * 3));
        red = c.red() > 180 && c.green() < 110 && c.blue() < 110;
    }
    EXPECT_TRUE(red);
    // The margins stay blank.
    EXPECT_FALSE(inkedIn(image, QRectF(0, 0, 30, card.height())));
}

TEST(EventShareCardTest, ABareTaskLeavesOutItsEmptySectionsAndKeepsTheMinimumHeight)
{
    EventShareCardData data;
    data.title = QStringLiteral("周例会");
    // Text made only of spaces or line breaks must count as missing, just like an empty string.
    data.category = QStringLiteral("   ");
    data.code = QStringLiteral("  ");
    data.remark = QStringLiteral(" \n ");
    data.partners = {QStringLiteral("  ")};
    data.assignDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
    data.deadline = QDateTime(QDate(2026, 3, 5), QTime(18, 0));
    data.generatedAt = QDateTime(QDate(2026, 3, 7), QTime(10, 0));
    const EventShareCard card(data, QStringLiteral("ombrel.example.cn"));
    EXPECT_EQ(card.height(), EventShareCard::kMinHeight);
    for (const char *key : {"event-card-code", "event-card-meta", "event-card-remark", "event-card-fields",
                            "event-card-checklist", "event-card-checklist-lines", "event-card-photo-0"})
        EXPECT_TRUE(card.rectOf(QString::fromLatin1(key)).isEmpty()) << key;
    // The footer follows the rule under the time rows.
    EXPECT_LT(card.rectOf(QStringLiteral("event-card-footer")).top()
                  - card.rectOf(QStringLiteral("event-card-time-deadline")).bottom(),
              40);
    const QImage image = card.render();
    // The minimum height of 480 logical pixels, times three.
    EXPECT_EQ(image.size(), QSize(1080, 1440));
    // The spare room of a short card lies below the footer; the strip starts 2 pixels lower to
    // clear the edges of its text.
    EXPECT_FALSE(inkedIn(image, QRectF(0, card.rectOf(QStringLiteral("event-card-footer")).bottom() + 2, 360, 100)));
    // A blank category takes the same colour as an empty one.
    EXPECT_EQ(EventCategoryStyle::of(data.category).color, EventCategoryStyle::of(QString()).color);
}

TEST(EventShareCardTest, ALongTitleWrapsAndTheCardGrows)
{
    EventShareCardData data = fullCard();
    const EventShareCard shortCard(data, QString());
    // Only the title changes between the two cards, so the extra height comes from its added
    // lines.
    data.title = data.title.repeated(6);
    const EventShareCard longCard(data, QString());
    EXPECT_GT(longCard.rectOf(QStringLiteral("event-card-title")).height(),
              3 * shortCard.rectOf(QStringLiteral("event-card-title")).height() / 2);
    EXPECT_GT(longCard.height(), shortCard.height());
    // The longer title must wrap inside the right margin, not run past it.
    EXPECT_LE(longCard.rectOf(QStringLiteral("event-card-title")).right(), 360 - 32 + 0.01);
}
