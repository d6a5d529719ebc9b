// One entry of the desktop task column given one kind after another, as the list does when it
// reuses an entry for another row: at every step it must show exactly what an entry made
// afresh for that row shows, and a meta line shows the user's text as typed.
#include "design_system/task_line_row.h"
#include "task_line_fixtures.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QtTest>

#include <memory>

namespace {

using B = TimelineBucket;
using S = TaskStatus;

// Every shown item under `item` with where it is and how it looks, one line each, sorted:
// texts with their text, colour and font, rectangles with their fill and border.
void describeShown(QQuickItem *item, QQuickItem *entry, QStringList &lines)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    // To a quarter pixel: centring in a box of fractional height may differ by a rounding.
    const auto quarter = [](qreal value) { return qRound(value * 4) / 4.0; };
    const QRectF box = item->mapRectToItem(entry, QRectF(0, 0, item->width(), item->height()));
    QString line = QStringLiteral("%1 %2 %3,%4 %5x%6 o%7 r%8")
                       .arg(QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0),
                            item->objectName())
                       .arg(quarter(box.x()), 0, 'f', 2)
                       .arg(quarter(box.y()), 0, 'f', 2)
                       .arg(quarter(box.width()), 0, 'f', 2)
                       .arg(quarter(box.height()), 0, 'f', 2)
                       .arg(item->opacity(), 0, 'f', 2)
                       .arg(item->rotation(), 0, 'f', 1);
    if (item->inherits("QQuickText")) {
        const QFont font = item->property("font").value<QFont>();
        line +=
            QStringLiteral(" text=%1 colour=%2 font=%3/%4 format=%5")
                .arg(item->property("text").toString(), item->property("color").value<QColor>().name(QColor::HexArgb))
                .arg(font.pixelSize())
                .arg(font.weight())
                .arg(item->property("textFormat").toInt());
    } else if (item->inherits("QQuickRectangle")) {
        const QObject *border = item->property("border").value<QObject *>();
        line += QStringLiteral(" fill=%1 border=%2/%3")
                    .arg(item->property("color").value<QColor>().name(QColor::HexArgb),
                         border ? border->property("color").value<QColor>().name(QColor::HexArgb) : QString())
                    .arg(border ? border->property("width").toReal() : 0);
    }
    // A loader shows only its item; an emptied one may keep its last size.
    if (!item->inherits("QQuickLoader"))
        lines << line;
    for (QQuickItem *child : item->childItems())
        describeShown(child, entry, lines);
}

QStringList shownOf(QQuickItem *entry)
{
    QStringList lines{QStringLiteral("entry %1 %2").arg(entry->objectName()).arg(entry->implicitHeight())};
    for (QQuickItem *child : entry->childItems())
        describeShown(child, entry, lines);
    lines.sort();
    return lines;
}

QVariant rowOf(const fixtures::Row &row)
{
    return QVariant::fromValue(TaskLineRow(fixtures::item(row)));
}

// What the list gives an entry for one row; what a step leaves out is the list's default.
QVariantMap entryOf(const QString &kind, QVariantMap fields)
{
    QVariantMap entry{
        {QStringLiteral("kind"), kind},          {QStringLiteral("row"), QVariant::fromValue(TaskLineRow())},
        {QStringLiteral("taskId"), 0.0},         {QStringLiteral("bucket"), QStringLiteral("later")},
        {QStringLiteral("title"), QString()},    {QStringLiteral("itemCount"), 0},
        {QStringLiteral("expanded"), true},      {QStringLiteral("collapsible"), false},
        {QStringLiteral("first"), false},        {QStringLiteral("lastInGroup"), false},
        {QStringLiteral("todo"), false},         {QStringLiteral("selected"), false},
        {QStringLiteral("current"), false},      {QStringLiteral("selectMode"), false},
        {QStringLiteral("now"), fixtures::kNow}, {QStringLiteral("footerHint"), QString()}};
    entry.insert(fields);
    return entry;
}

}  // namespace

class DesktopTaskEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void aReusedEntryShowsWhatAFreshOneShows()
    {
        const QColor document = QColor::fromRgba(0xFF5856D6);
        const QVariant fourParts =
            rowOf({11,
                   "整理三季度党建工作台账",
                   "剩 4 天",
                   B::later,
                   S::progress,
                   "2026-03-10 12:00",
                   {fixtures::part("登记 02-20"), fixtures::part(" · 办公室"), fixtures::part(" · 公文", document),
                    fixtures::part(" · 预算 3 万元", std::nullopt, true)},
                   "子任务 1/3",
                   false,
                   true});
        const QVariant markup = rowOf({12,
                                       "回复调研函",
                                       "超期 3 天",
                                       B::overdue,
                                       S::overdue,
                                       "2026-03-03 23:59",
                                       {fixtures::part(" · 备注里有 <b>尖括号</b> & 符号")}});
        const QVariant doneTodo = rowOf({13,
                                         "更新科室通讯录",
                                         "2 天前",
                                         B::done,
                                         S::done,
                                         "2026-03-05 09:10",
                                         {fixtures::part("登记 03-04"), fixtures::part(" · 财务科")},
                                         "子任务 3/3",
                                         true});
        const QVariant openTodo = rowOf({14,
                                         "补交差旅报销单据",
                                         "3 天前",
                                         B::overdue,
                                         S::overdue,
                                         "2026-03-03 18:00",
                                         {fixtures::part("登记 03-03")}});
        const QVariant bare = rowOf({15, "起草周例会纪要", "今天", B::today, S::progress, "2026-03-06 23:59", {}});
        // One entry goes through every kind in turn, and from a task to another with fewer
        // meta parts, another mode, selection and the detail's mark.
        // Each step with a piece of what its entry must show, so that an entry showing nothing
        // (a part that failed to load) does not pass for one like a fresh one.
        struct Step
        {
            const char *name;
            QVariantMap properties;
            QString shows;
        };
        const QList<Step> steps{
            {"an open head",
             entryOf(QStringLiteral("head"), {{QStringLiteral("bucket"), QStringLiteral("overdue")},
                                              {QStringLiteral("title"), QStringLiteral("已超期")},
                                              {QStringLiteral("itemCount"), 3},
                                              {QStringLiteral("first"), true}}),
             QStringLiteral("text=已超期 ")},
            {"a task of four parts", entryOf(QStringLiteral("task"), {{QStringLiteral("row"), fourParts}}),
             QStringLiteral("text= · 预算 3 万元 ")},
            {"a task of one part with markup",
             entryOf(QStringLiteral("task"), {{QStringLiteral("row"), markup}, {QStringLiteral("lastInGroup"), true}}),
             QStringLiteral("desktop-title-12 ")},
            {"a folded head",
             entryOf(QStringLiteral("head"), {{QStringLiteral("bucket"), QStringLiteral("done")},
                                              {QStringLiteral("title"), QStringLiteral("已办结")},
                                              {QStringLiteral("itemCount"), 12},
                                              {QStringLiteral("expanded"), false},
                                              {QStringLiteral("collapsible"), true}}),
             QStringLiteral("text=展开 ")},
            {"a done to-do row, selected",
             entryOf(QStringLiteral("task"), {{QStringLiteral("row"), doneTodo},
                                              {QStringLiteral("todo"), true},
                                              {QStringLiteral("selected"), true},
                                              {QStringLiteral("selectMode"), true}}),
             QStringLiteral("desktop-select-check ")},
            {"an overdue to-do row in select mode",
             entryOf(QStringLiteral("task"), {{QStringLiteral("row"), openTodo},
                                              {QStringLiteral("todo"), true},
                                              {QStringLiteral("selectMode"), true}}),
             QStringLiteral("text=逾3天 ")},
            {"the done rows' fold",
             entryOf(QStringLiteral("doneHead"), {{QStringLiteral("title"), QStringLiteral("已完成 2 项")},
                                                  {QStringLiteral("expanded"), false},
                                                  {QStringLiteral("collapsible"), true},
                                                  {QStringLiteral("todo"), true}}),
             QStringLiteral("text=已完成 2 项 ")},
            {"the hint line",
             entryOf(QStringLiteral("footer"), {{QStringLiteral("footerHint"), QStringLiteral("共 5 项")}}),
             QStringLiteral("text=共 5 项 ")},
            {"the task in the detail, without meta",
             entryOf(QStringLiteral("task"), {{QStringLiteral("row"), bare}, {QStringLiteral("current"), true}}),
             QStringLiteral("desktop-row-15 ")},
            {"a head of today",
             entryOf(QStringLiteral("head"), {{QStringLiteral("bucket"), QStringLiteral("today")},
                                              {QStringLiteral("title"), QStringLiteral("今天")},
                                              {QStringLiteral("itemCount"), 1}}),
             QStringLiteral("desktop-head-count-today ")},
            {"the task of four parts again", entryOf(QStringLiteral("task"), {{QStringLiteral("row"), fourParts}}),
             QStringLiteral("text=子任务 1/3 ")},
        };

        // The entries reach no provider: the scene's home stays without a container, and the
        // entries are put on its window by hand.
        ScreenScene scene(440, 220, false, fixtures::kNow);
        QQuickWindow &window = scene.window;
        QQmlComponent component(&scene.engine);
        component.setData("import QtQuick\nimport Ledra\nDesktopTaskEntry { width: 420 }", QUrl());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        std::unique_ptr<QQuickItem> reused;
        for (const auto &[name, properties, shows] : steps) {
            std::unique_ptr<QQuickItem> fresh(
                qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
            QVERIFY2(fresh, qPrintable(component.errorString()));
            // Away from the pointer, which hovers neither.
            fresh->setParentItem(window.contentItem());
            fresh->setY(140);
            if (!reused) {
                reused.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
                reused->setParentItem(window.contentItem());
                reused->setY(70);
            }
            for (auto it = properties.cbegin(); it != properties.cend(); ++it)
                reused->setProperty(it.key().toUtf8().constData(), it.value());
            // Laid out and any turning arrow at rest, they look alike.
            QTRY_COMPARE_WITH_TIMEOUT(shownOf(reused.get()), shownOf(fresh.get()), 3000);
            QVERIFY2(!QTest::currentTestFailed(), name);
            QVERIFY2(!shownOf(fresh.get()).filter(shows).isEmpty(), name);
        }

        // The meta line shows the user's markup as typed, in one run of plain text.
        reused->setProperty("row", markup);
        QTRY_COMPARE(
            shownOf(reused.get()).filter(QStringLiteral("text= · 备注里有 <b>尖括号</b> & 符号 colour=")).size(), 1);
        QVERIFY(shownOf(reused.get())
                    .filter(QStringLiteral("<b>尖括号</b>"))
                    .constFirst()
                    .endsWith(QStringLiteral(" format=0")));
    }
};

LEDRA_QTEST_MAIN(DesktopTaskEntryTest)
#include "desktop_task_entry_test.moc"
