/*
 * Checks the values a task row hands over for drawing (badge, node, date, meta line and overdue
 * label) and then the colours that the look functions derive from a palette. rowOf builds a row
 * from a bucket, a status, a due text and a time, while the meta line tests fill the fields
 * themselves because they need parts. The cut of the meta line is tested against widths measured
 * with the same fonts that are passed in, so no pixel width is fixed here.
 */
#include "design_system/task_line_row.h"
#include "design_system/task_row_look.h"
#include "support/qt_printers.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

// The text has to fit the pattern exactly; Qt returns an invalid QDateTime for anything else.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Bucket and status are set independently, so a test can pair an overdue bucket with a status that
// is still in progress.
TaskLineRow rowOf(TimelineBucket bucket, TaskStatus status, const char *when = "",
                  const char *time = "2026-03-04 16:20")
{
    TaskLineFields item;
    item.id = 7;
    item.title = QStringLiteral("报送月报");
    item.when = QString::fromUtf8(when);
    item.bucket = bucket;
    item.status = status;
    item.time = at(time);
    return TaskLineRow(item);
}

// The meta line's font at a weight, as the rows draw it.
QFont metaRunFont(int weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(11);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QString metaRunText(const QVariantList &runs)
{
    QString text;
    for (const QVariant &run : runs)
        text += run.toMap().value(QStringLiteral("text")).toString();
    return text;
}

}  // namespace

TEST(TaskLineRow, TheDueBadgeSaysDoneShortensTheOverdueTextAndMarksToday)
{
    struct Case
    {
        const char *what;
        TimelineBucket bucket;
        TaskStatus status;
        const char *when;
        const char *text;
        const char *tone;
    };
    // The done bucket wins over a due text that says overdue. For overdue rows "超期 12 天" becomes
    // "逾12天", and "17:30 前" just loses its space. A row due today shows the word for today in
    // place of its time, and a later row keeps its text as it is.
    const Case cases[] = {
        {"done bucket", TimelineBucket::done, TaskStatus::done, "超期 2 天", "已办结", "done"},
        {"overdue by days", TimelineBucket::overdue, TaskStatus::overdue, "超期 12 天", "逾12天", "overdue"},
        {"overdue by status, due later today", TimelineBucket::overdue, TaskStatus::overdue, "17:30 前", "17:30前",
         "overdue"},
        {"overdue bucket, status still open", TimelineBucket::overdue, TaskStatus::progress, "超期 3 天", "逾3天",
         "overdue"},
        {"today with a time", TimelineBucket::today, TaskStatus::progress, "17:30 前", "今天", "today"},
        {"later", TimelineBucket::later, TaskStatus::progress, "剩 4 天", "剩 4 天", "plain"},
    };
    for (const Case &c : cases) {
        const TaskLineRow row = rowOf(c.bucket, c.status, c.when);
        EXPECT_EQ(row.dueText(), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(row.dueToneName(), QString::fromLatin1(c.tone)) << c.what;
    }
}

TEST(TaskLineRow, TheStatusNodeFollowsTodayThenDoneThenTheStatus)
{
    struct Case
    {
        TimelineBucket bucket;
        TaskStatus status;
        const char *node;
    };
    // The first pair puts today ahead of an overdue status. In the later bucket a done status is
    // enough for the done node, and an overdue bucket does not decide the node: with a status in
    // progress it stays progress.
    const Case cases[] = {
        {TimelineBucket::today, TaskStatus::overdue, "today"},
        {TimelineBucket::done, TaskStatus::done, "done"},
        {TimelineBucket::later, TaskStatus::done, "done"},
        {TimelineBucket::overdue, TaskStatus::progress, "progress"},
        {TimelineBucket::overdue, TaskStatus::overdue, "overdue"},
        {TimelineBucket::later, TaskStatus::progress, "progress"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rowOf(c.bucket, c.status).nodeName(), QString::fromLatin1(c.node)) << nameOf(c.bucket).toStdString();
}

TEST(TaskLineRow, TheRailShowsTheTwoDigitMonthAndDayOfTheRowsTime)
{
    const TaskLineRow row = rowOf(TimelineBucket::done, TaskStatus::done, "", "2026-03-04 16:20");
    EXPECT_EQ(row.monthText(), QStringLiteral("03"));
    EXPECT_EQ(row.dayText(), QStringLiteral("04"));
}

TEST(TaskLineRow, TheMetaLineKeepsUserTextAsTypedAndUsesAPartsColourOnlyWhenAsked)
{
    TaskLineFields item;
    // A part is its text, an emphasis flag and an optional colour. The second text looks like
    // markup and has to come out character by character as it went in.
    item.parts = {{QStringLiteral("登记 03-01"), false, std::nullopt},
                  {QStringLiteral(" · <img src=\"http://x/y.png\"> & co"), false, std::nullopt},
                  {QStringLiteral(" · 会议"), false, QColor::fromRgba(0xFF0A84FF)},
                  {QStringLiteral(" · 预算"), true, std::nullopt}};
    const TaskLineRow row(item);
    const TaskRowLook look = taskRowLook(AppPalette::light());
    const QFont plain = metaRunFont(400);
    const QFont emphasis = metaRunFont(600);

    // A width of 0 means no cutting, so the four parts come back as four runs. The second argument
    // decides whether a part's own colour is used: with true the third run takes it, with false it
    // falls back to the plain colour.
    const QVariantList card = row.metaRuns(look, true, plain, emphasis, 0);
    ASSERT_EQ(card.size(), 4);
    EXPECT_EQ(metaRunText(card), QStringLiteral("登记 03-01 · <img src=\"http://x/y.png\"> & co · 会议 · 预算"));
    EXPECT_EQ(card[0].toMap().value(QStringLiteral("color")).value<QColor>(), look.metaPlain);
    EXPECT_EQ(card[2].toMap().value(QStringLiteral("color")).value<QColor>(), QColor::fromRgba(0xFF0A84FF));
    EXPECT_EQ(card[3].toMap().value(QStringLiteral("color")).value<QColor>(), look.metaEmphasis);
    EXPECT_TRUE(card[3].toMap().value(QStringLiteral("emphasis")).toBool());
    EXPECT_FALSE(card[2].toMap().value(QStringLiteral("emphasis")).toBool());

    const QVariantList todo = row.metaRuns(look, false, plain, emphasis, 0);
    ASSERT_EQ(todo.size(), 4);
    EXPECT_EQ(todo[2].toMap().value(QStringLiteral("color")).value<QColor>(), look.metaPlain);
}

// Cut to the width as drawn: the runs that fit whole, the one that does not ending with "…",
// measured with the emphasised font where a part is emphasised.
TEST(TaskLineRow, TheMetaLineIsCutWithAnEllipsisAtItsWidth)
{
    TaskLineFields item;
    item.parts = {{QStringLiteral("登记 03-01"), false, std::nullopt},
                  {QStringLiteral(" · 市应急管理局"), true, std::nullopt},
                  {QStringLiteral(" · 防汛物资清点与调拨"), false, std::nullopt}};
    const TaskLineRow row(item);
    const TaskRowLook look = taskRowLook(AppPalette::light());
    const QFont plain = metaRunFont(400);
    const QFont emphasis = metaRunFont(600);
    const QFontMetricsF plainMetrics(plain);
    const QFontMetricsF emphasisMetrics(emphasis);
    // Each part is measured in the font it is drawn with, because the two weights can differ in
    // width; using one font throughout would shift the cut points.
    const qreal first = plainMetrics.horizontalAdvance(item.parts[0].text);
    const qreal second = emphasisMetrics.horizontalAdvance(item.parts[1].text);
    const qreal third = plainMetrics.horizontalAdvance(item.parts[2].text);
    const auto widthOf = [&](const QVariantList &runs) {
        qreal width = 0;
        for (const QVariant &run : runs) {
            const QVariantMap map = run.toMap();
            width += (map.value(QStringLiteral("emphasis")).toBool() ? emphasisMetrics : plainMetrics)
                         .horizontalAdvance(map.value(QStringLiteral("text")).toString());
        }
        return width;
    };

    struct Case
    {
        qreal width;
        qsizetype runs;
        bool cut;
    };
    // The number of runs tells where the cut falls: half of the third part still gives three runs,
    // half of the second gives two. In the last case the first part fits with one pixel to spare,
    // yet its run must still end in an ellipsis because the parts after it are dropped.
    for (const Case &c : {Case{first + second + third + 1, 3, false}, Case{first + second + third / 2, 3, true},
                          Case{first + second / 2, 2, true}, Case{first + 1, 1, true}}) {
        const QVariantList runs = row.metaRuns(look, true, plain, emphasis, c.width);
        ASSERT_EQ(runs.size(), c.runs) << c.width;
        EXPECT_EQ(metaRunText(runs).endsWith(QChar(0x2026)), c.cut) << metaRunText(runs).toStdString();
        EXPECT_LE(widthOf(runs), c.width + 0.5) << metaRunText(runs).toStdString();
        EXPECT_TRUE(metaRunText(runs).startsWith(QStringLiteral("登记"))) << metaRunText(runs).toStdString();
    }
}

TEST(TaskLineRow, TheMetaLineIsLeftOutWithoutPartsAndWithoutAChecklist)
{
    TaskLineFields item;
    EXPECT_FALSE(TaskLineRow(item).hasMeta());
    item.checklistSummary = QStringLiteral("子任务 0/1");
    EXPECT_TRUE(TaskLineRow(item).hasMeta());
}

TEST(TaskLineRow, TheOverdueLabelCountsCalendarDaysFromTheRowsTimeToNow)
{
    const TaskLineRow row = rowOf(TimelineBucket::overdue, TaskStatus::overdue, "", "2026-03-03 18:00");
    // From 3 March 18:00 to 6 March 10:00 is less than three full days, but the dates are three
    // apart. In the next line the dates are equal, so five hours late gives 0 days.
    EXPECT_EQ(row.overdueLabel(at("2026-03-06 10:00")), QStringLiteral("逾3天"));
    EXPECT_EQ(row.overdueLabel(at("2026-03-03 23:00")), QStringLiteral("逾0天"));
    EXPECT_TRUE(row.openAndOverdue());
    // A done row is no longer open, even while it sits in the overdue bucket.
    EXPECT_FALSE(rowOf(TimelineBucket::overdue, TaskStatus::done).openAndOverdue());
}

TEST(TaskRowLook, TheDarkAxisIsSeventyTwoPercentAsStrongAsTheLightOne)
{
    const TimelineLook light = timelineLook(AppPalette::light());
    const TimelineLook dark = timelineLook(AppPalette::dark());
    ASSERT_EQ(light.axisColors.size(), 4);
    // The tolerance is a little wider than one step of an 8-bit alpha, 1/255 or about 0.004. The
    // dark values come to 0.36 and 0.0864.
    EXPECT_NEAR(light.axisColors[0].alphaF(), 0.50, 0.005);
    EXPECT_NEAR(dark.axisColors[0].alphaF(), 0.50 * 0.72, 0.005);
    EXPECT_NEAR(dark.axisColors[2].alphaF(), 0.12 * 0.72, 0.005);
    EXPECT_EQ(dark.axisColors[3].alpha(), 0);
}

TEST(TaskRowLook, TheOverduePillIsSolidDangerWithWhiteDigitsAndOnlyTheDoneHeadIsNeutral)
{
    const AppPalette palette = AppPalette::light().withAccent(AppAccent::purple);
    const TimelineHeadLook overdue = timelineHeadLook(TimelineBucket::overdue, palette);
    EXPECT_EQ(overdue.pillFill, palette.danger);
    EXPECT_EQ(overdue.pillText, QColor(Qt::white));
    EXPECT_TRUE(overdue.pillGlows);
    const TimelineHeadLook today = timelineHeadLook(TimelineBucket::today, palette);
    EXPECT_EQ(today.title, palette.primary);
    EXPECT_TRUE(today.lineGlows);
    EXPECT_EQ(today.lineHeight, 2);
    const TimelineHeadLook done = timelineHeadLook(TimelineBucket::done, palette);
    EXPECT_EQ(done.pillBorder, palette.semNeutral.bg);
    EXPECT_EQ(done.pillText, palette.inkSecondary);
}

TEST(TaskRowLook, TheTicksKeepTheirColoursInEveryAccent)
{
    const TaskRowLook blue = taskRowLook(AppPalette::dark());
    const TaskRowLook green = taskRowLook(AppPalette::dark().withAccent(AppAccent::green));
    // Two accents on the same dark palette: the tick colours must be equal, and the fill of a
    // selected row must differ, which shows that the accent did take effect.
    EXPECT_EQ(blue.selectStart, green.selectStart);
    EXPECT_EQ(blue.selectEnd, QColor::fromRgba(0xFF0A6BFF));
    EXPECT_EQ(green.tickBorder, QColor::fromRgba(0xFF8B8BA3));
    EXPECT_NE(blue.selectedFill, green.selectedFill);
}
