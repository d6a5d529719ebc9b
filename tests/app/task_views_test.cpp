// The task card, the timeline and the to-do list over fixture rows: rendered offscreen, light
// and dark, narrow and wide, in every accent, to PNG files in the screens folder; then found
// by object name, clicked, and checked for what they show and which signal they sent.
#include "design_system/task_line_row.h"
#include "design_system/task_row_look.h"
#include "design_system/theme.h"
#include "design_system/timeline_group_model.h"
#include "design_system/todo_list_model.h"
#include "find_item.h"
#include "screenshot_rows.h"
#include "task_line_fixtures.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"

#include <QDir>
#include <QFont>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRegularExpression>
#include <QStyleHints>
#include <QtTest>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// The fixture rows' models the gallery shows; a first base of the scene, so that they outlive
// its window.
struct TaskViewsModels
{
    TimelineGroupModel timelineModel;
    TimelineGroupModel selectingModel;
    TodoListModel todoModel;
};

// One window with the task views gallery, on its own engine, over the fixture rows; the
// scene's home stays without a container, as the gallery reaches no provider.
class TaskViewsScene : private TaskViewsModels, public ScreenScene
{
public:
    TaskViewsScene(int width, int height, bool dark = false, const QString &accent = QStringLiteral("blue"),
                   const QVariantMap &extra = {})
        : ScreenScene(width, height, dark, fixtures::kNow)
    {
        theme()->setAccent(accent);
        timelineModel.setGroups(fixtures::timelineGroups());
        selectingModel.setGroups(fixtures::timelineGroups());
        todoModel.setItems(fixtures::todoItems());
        QVariantMap properties{{QStringLiteral("timeline"), QVariant::fromValue(&timelineModel)},
                               {QStringLiteral("selectingTimeline"), QVariant::fromValue(&selectingModel)},
                               {QStringLiteral("todo"), QVariant::fromValue(&todoModel)},
                               {QStringLiteral("now"), fixtures::kNow}};
        properties.insert(extra);
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(LEDRA_TASK_VIEWS_QML)));
        m_shown = show(component, properties, false) != nullptr;
    }

    bool ready() const { return m_shown; }
    QQuickItem *root() const { return page(); }
    Theme *theme() { return Theme::of(&engine); }
    TimelineGroupModel &timeline() { return timelineModel; }
    TodoListModel &todo() { return todoModel; }

    // The shown item of that name inside the named view, once the view has laid out its
    // latest lines (a list view does that before it draws; a test looks sooner). Lines that
    // the view keeps for reuse are hidden and do not count.
    QQuickItem *in(const char *view, const QString &name) const
    {
        QQuickItem *list = findItem(page(), QString::fromLatin1(view));
        if (list)
            QMetaObject::invokeMethod(list, "forceLayout");
        return findShownItem(list, name);
    }

    QStringList log() const { return page()->property("log").toStringList(); }
    void clearLog() { page()->setProperty("log", QVariantList()); }

    // Clicks the item at `at` (its middle by default) as it lies now, without scrolling.
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton, QPointF at = QPointF(-1, -1))
    {
        QVERIFY(item);
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(&window, button, {}, item->mapToScene(at).toPoint());
    }

private:
    bool m_shown = false;
};

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

QColor colorOf(QQuickItem *item)
{
    return item ? item->property("color").value<QColor>() : QColor();
}

bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}

QString rowName(const char *prefix, int id)
{
    return QString::fromLatin1(prefix) + QString::number(id);
}

// Lines of every kind, more than a short view shows: today's group between others, groups of
// different lengths so that heads fall on different places of a page, and meta lines of one
// to four parts. The done group stays folded.
QList<TimelineGroupData> reuseTimelineGroups()
{
    using B = TimelineBucket;
    const std::array<std::tuple<B, const char *, int>, 4> groups{{{B::overdue, "已超期", 7},
                                                                  {B::today, "今天 · 03-06 周五", 9},
                                                                  {B::later, "明天及后续", 13},
                                                                  {B::done, "已办结", 3}}};
    QList<TimelineGroupData> data;
    qint64 id = 100;
    for (const auto &[bucket, title, rows] : groups) {
        TimelineGroupData group{bucket, {}, QString::fromUtf8(title)};
        for (int row = 0; row < rows; ++row, ++id) {
            TaskLineFields item;
            item.id = id;
            item.title = QStringLiteral("第 %1 项任务").arg(id);
            item.when = QStringLiteral("剩 %1 天").arg(row + 1);
            item.bucket = bucket;
            item.status = bucket == B::done ? TaskStatus::done : TaskStatus::progress;
            item.time = fixtures::at("2026-03-06 12:00");
            item.parts = {fixtures::part("登记 03-01")};
            if (id % 2 == 0)
                item.parts.append(fixtures::part(" · 办公室"));
            if (id % 3 == 0)
                item.parts.append(fixtures::part(" · 公文", QColor::fromRgba(0xFF5856D6)));
            if (id % 5 == 0)
                item.parts.append(fixtures::part(" · 预算 3 万元", std::nullopt, true));
            group.items.append(item);
        }
        data.append(group);
    }
    return data;
}

// The model of a paged timeline; a first base of its scene, so that it outlives the window.
struct PagedTimelineModel
{
    TimelineGroupModel model;
};

// A short timeline view over reuseTimelineGroups() in a window of its own, paged through a
// screenful at a time so that its line items are reused for other lines.
struct PagedTimeline : PagedTimelineModel, ScreenScene
{
    explicit PagedTimeline(const QVariantMap &properties = {}) : ScreenScene(360, 260, false, fixtures::kNow)
    {
        model.setGroups(reuseTimelineGroups());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ledra\nTimelineView { width: 360; height: 260 }", QUrl());
        QVariantMap initial = properties;
        initial.insert(QStringLiteral("groups"), QVariant::fromValue(&model));
        view = show(component, initial, false);
    }

    bool ready() const { return view != nullptr; }

    // Calls `check` on the first page, on every page down to the end and on every page back
    // up to the top; stops once a check fails.
    void pageDownAndUp(const std::function<void()> &check)
    {
        const qreal top = view->property("originY").toReal();
        const auto pageTo = [&](bool down) {
            const qreal bottom = top + view->property("contentHeight").toReal() - view->height();
            const qreal y = view->property("contentY").toReal();
            if (down ? y >= bottom - 0.5 : y <= top + 0.5)
                return false;
            view->setProperty("contentY",
                              down ? std::min(y + view->height(), bottom) : std::max(y - view->height(), top));
            return true;
        };
        check();
        while (!QTest::currentTestFailed() && pageTo(true))
            check();
        while (!QTest::currentTestFailed() && pageTo(false))
            check();
    }

    QQuickItem *view = nullptr;
};

// The texts of the shown Text items under `item`, in order, joined.
QString reuseShownTexts(QQuickItem *item)
{
    QString joined;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->property("textFormat").isValid())
            joined += child->property("text").toString();
        else
            joined += reuseShownTexts(child);
    }
    return joined;
}

}  // namespace

class TaskViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(prepareScreenshots()); }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void rendersTheTaskViews_data() { addScreenshotRows("task-views"); }

    // Writes task-views-<mode>-<width>-<accent>.png with the done groups opened, and checks
    // that the accent-coloured parts follow the accent.
    void rendersTheTaskViews()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(QString, accent);
        TaskViewsScene scene(width, width < 420 ? 1900 : 760, dark, accent,
                             {{QStringLiteral("todoDoneCollapsed"), false}});
        QVERIFY(scene.ready());
        scene.timeline().toggleExpanded(3);
        const AppPalette palette = scene.theme()->palette();
        QCOMPARE(colorOf(scene.in("timelineView", QStringLiteral("tl-due-21"))), palette.primary);
        QCOMPARE(colorOf(scene.in("timelineView", QStringLiteral("tl-title-today"))), palette.primary);
        QCOMPARE(colorOf(scene.in("timelineView", QStringLiteral("tl-main-11"))),
                 withOpacity(palette.danger, dark ? 0.08 : 0.10));
        QTRY_VERIFY(scene.in("timelineView", QStringLiteral("tl-row-41")));

        const QImage shot = scene.window.grabWindow();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(screensDir() + QStringLiteral("/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

    // The meta line's emphasised part is drawn at weight 600, the others at 400, and a user's
    // markup in a part is drawn as typed.
    void theMetaLineDrawsEmphasisedPartsAtWeight600()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        QQuickItem *meta = scene.in("timelineView", QStringLiteral("tl-meta-31"));
        QVERIFY(meta);
        QHash<QString, int> weights;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item != meta && item->property("textFormat").isValid())
                weights.insert(item->property("text").toString(), item->property("font").value<QFont>().weight());
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(meta);
        QCOMPARE(weights.value(QStringLiteral(" · 预算 3 万元")), 600);
        QCOMPARE(weights.value(QStringLiteral("登记 03-01")), 400);
        QCOMPARE(weights.value(QStringLiteral(" · 工会")), 400);
        QCOMPARE(textOf(meta), QStringLiteral("登记 03-01 · 工会 · 物资 · 预算 3 万元"));
    }

    void theTimelineShowsEachRowsBadgeNodeAndRail()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        const AppPalette palette = scene.theme()->palette();
        const TaskRowLook look = taskRowLook(palette);

        // Overdue, still marked overdue: shortened badge, tinted row, red ring.
        QCOMPARE(textOf(scene.in("timelineView", QStringLiteral("tl-due-11"))), QStringLiteral("逾3天"));
        QCOMPARE(colorOf(scene.in("timelineView", QStringLiteral("tl-due-11"))), palette.semDanger.fg);
        QCOMPARE(scene.in("timelineView", QStringLiteral("tl-node-11"))->property("kind").toString(),
                 QStringLiteral("overdue"));
        QVERIFY(shown(scene.in("timelineView", QStringLiteral("tl-att-11"))));
        QCOMPARE(scene.in("timelineView", QStringLiteral("tl-ck-11"))->property("text").toString(),
                 QStringLiteral("子任务 1/3"));
        // Overdue by its deadline but still open: the tint and badge, and the green node.
        QCOMPARE(textOf(scene.in("timelineView", QStringLiteral("tl-due-12"))), QStringLiteral("逾12天"));
        QCOMPARE(colorOf(scene.in("timelineView", QStringLiteral("tl-main-12"))), look.overdueFill);
        QCOMPARE(scene.in("timelineView", QStringLiteral("tl-node-12"))->property("kind").toString(),
                 QStringLiteral("progress"));
        // A row without a checklist has no pill; its meta line holds its one part.
        QVERIFY(!shown(scene.in("timelineView", QStringLiteral("tl-ck-12"))));
        QVERIFY(textOf(scene.in("timelineView", QStringLiteral("tl-meta-12"))).contains(QStringLiteral("登记 02-10")));

        // Today: "今天" in the primary colour, the node placed on the axis, the demo chip.
        QCOMPARE(textOf(scene.in("timelineView", QStringLiteral("tl-due-22"))), QStringLiteral("今天"));
        QQuickItem *todayNode = scene.in("timelineView", QStringLiteral("tl-node-21"));
        QCOMPARE(todayNode->position(), QPointF(0, 19));
        QCOMPARE(todayNode->width(), 11.0);
        QVERIFY(shown(scene.in("timelineView", QStringLiteral("tl-demo-21"))));
        QVERIFY(!shown(scene.in("timelineView", QStringLiteral("tl-demo-22"))));
        QCOMPARE(textOf(scene.in("timelineView", QStringLiteral("tl-rail-day-21"))), QStringLiteral("06"));
        QVERIFY(shown(
            findItem(scene.in("timelineView", QStringLiteral("tl-group-today")), QStringLiteral("tl-today-line"))));
        QVERIFY(!shown(
            findItem(scene.in("timelineView", QStringLiteral("tl-group-later")), QStringLiteral("tl-today-line"))));

        // Later: the prepared time text; user text in the meta line is escaped, not markup.
        QCOMPARE(textOf(scene.in("timelineView", QStringLiteral("tl-due-31"))), QStringLiteral("剩 4 天"));
        QCOMPARE(colorOf(scene.in("timelineView", QStringLiteral("tl-due-31"))), palette.inkSecondary);
        QVERIFY(textOf(scene.in("timelineView", QStringLiteral("tl-meta-32")))
                    .contains(QStringLiteral("<b>尖括号</b> & 符号")));
        QVERIFY(scene.in("timelineView", QStringLiteral("tl-row-12"))->height() >= 50);

        // Heads: counts, the overdue pill solid red with white digits.
        QCOMPARE(scene.in("timelineView", QStringLiteral("tl-count-overdue"))->property("text").toString(),
                 QStringLiteral("2"));
        QCOMPARE(colorOf(scene.in("timelineView", QStringLiteral("tl-count-pill-overdue"))), palette.danger);
        QCOMPARE(textOf(scene.in("timelineView", QStringLiteral("tl-title-today"))),
                 QStringLiteral("今天 · 03-06 周五"));
        // The last card of a group draws no divider; the others do.
        QVERIFY(shown(findItem(scene.in("timelineView", QStringLiteral("tl-row-11")), QStringLiteral("rowDivider"))));
        QVERIFY(!shown(findItem(scene.in("timelineView", QStringLiteral("tl-row-12")), QStringLiteral("rowDivider"))));
        // Not in selection mode: no ticks.
        QVERIFY(!shown(scene.in("timelineView", QStringLiteral("tl-sel-21"))));
    }

    void theDoneGroupStartsFoldedAndATapNearItsHeadOpensIt()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        QCOMPARE(textOf(scene.in("timelineView", QStringLiteral("tl-toggle-done"))), QStringLiteral("展开"));
        QCOMPARE(scene.in("timelineView", QStringLiteral("tl-chevron-done"))->rotation(), -90.0);
        QVERIFY(!scene.in("timelineView", QStringLiteral("tl-row-41")));
        // Other heads do not fold.
        QVERIFY(!shown(scene.in("timelineView", QStringLiteral("tl-toggle-later"))));

        // 10 above the head's line still reaches its tap area.
        QQuickItem *head = scene.in("timelineView", QStringLiteral("tl-head-done"));
        scene.click(head, Qt::LeftButton, QPointF(head->width() / 2, 6 - 10));
        QCOMPARE(textOf(scene.in("timelineView", QStringLiteral("tl-toggle-done"))), QStringLiteral("收起"));
        QVERIFY(scene.log().isEmpty());

        QQuickItem *done = scene.in("timelineView", QStringLiteral("tl-row-41"));
        QVERIFY(done);
        QCOMPARE(textOf(findItem(done, QStringLiteral("tl-due-41"))), QStringLiteral("已办结"));
        QVERIFY(shown(findItem(done, QStringLiteral("titleStrike"))));
        QCOMPARE(findItem(done, QStringLiteral("tl-node-41"))->property("kind").toString(), QStringLiteral("done"));
        QCOMPARE(findItem(done, QStringLiteral("tl-node-41"))->width(), 9.0);
        QCOMPARE(textOf(findItem(done, QStringLiteral("tl-rail-month-41"))), QStringLiteral("03"));
        QCOMPARE(textOf(findItem(done, QStringLiteral("tl-rail-day-41"))), QStringLiteral("04"));
        // A single-row group draws its card without a divider.
        QVERIFY(!shown(findItem(done, QStringLiteral("rowDivider"))));

        // New data with the same groups keeps the opened group open.
        scene.timeline().setGroups(fixtures::timelineGroups());
        QVERIFY(scene.in("timelineView", QStringLiteral("tl-row-41")));
    }

    void newRowsUpdateTheShownCardsInPlace()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        QQuickItem *card = scene.in("timelineView", QStringLiteral("tl-row-31"));
        QList<TimelineGroupData> groups = fixtures::timelineGroups();
        groups[2].items[0].edit().title = QStringLiteral("筹备春季运动会物资（已改期）");
        groups[2].items.removeAt(1);
        groups[2].title = QStringLiteral("明天及后续");
        scene.timeline().setGroups(groups);
        QCOMPARE(scene.in("timelineView", QStringLiteral("tl-row-31")), card);
        QCOMPARE(textOf(findItem(card, QStringLiteral("tl-title-31"))), QStringLiteral("筹备春季运动会物资（已改期）"));
        QVERIFY(!scene.in("timelineView", QStringLiteral("tl-row-32")));
        QCOMPARE(scene.in("timelineView", QStringLiteral("tl-count-later"))->property("text").toString(),
                 QStringLiteral("1"));
        // The group's last card now draws no divider.
        QVERIFY(!shown(findItem(card, QStringLiteral("rowDivider"))));
    }

    // Paging through a short view reuses each line item for heads, cards and today's lines in
    // turn: each line shows only its own kind, with its own line's texts (no piece left from
    // an earlier line), and a folded head's chevron is turned at once.
    void aReusedLineShowsItsOwnKindAndTexts()
    {
        PagedTimeline paged;
        QVERIFY(paged.ready());
        TimelineGroupModel &model = paged.model;
        QQuickItem *view = paged.view;

        const QHash<int, QByteArray> roles = model.roleNames();
        const auto roleOf = [&](const char *name) { return roles.key(name); };
        auto *content = view->property("contentItem").value<QQuickItem *>();
        QHash<QQuickItem *, QSet<QString>> kindsSeen;
        int linesChecked = 0;
        const auto checkPage = [&] {
            QMetaObject::invokeMethod(view, "forceLayout");
            for (QQuickItem *line : content->childItems()) {
                if (!line->isVisible() || !line->property("isHead").isValid())
                    continue;
                const QModelIndex index = model.index(line->property("index").toInt());
                const bool head = index.data(roleOf("isHead")).toBool();
                const QString bucket = index.data(roleOf("bucket")).toString();
                const QString where = QStringLiteral("line %1").arg(index.row());
                QQuickItem *shownHead = findShownItem(line, QStringLiteral("tl-head-") + bucket);
                QVERIFY2(bool(shownHead) == head, qPrintable(where));
                QVERIFY2(shown(findItem(line, QStringLiteral("tl-today-line"))) == (bucket == QLatin1String("today")),
                         qPrintable(where));
                kindsSeen[line].insert(head ? QStringLiteral("head") : QStringLiteral("card"));
                kindsSeen[line].insert(bucket);
                if (head) {
                    QCOMPARE(textOf(findShownItem(line, QStringLiteral("tl-title-") + bucket)),
                             index.data(roleOf("title")).toString());
                    QCOMPARE(findShownItem(line, QStringLiteral("tl-count-") + bucket)->property("text").toString(),
                             QString::number(index.data(roleOf("itemCount")).toInt()));
                    // The card keeps the row it was given (a head's is empty) and stays hidden.
                    const qint64 cardId = line->property("row").value<TaskLineRow>().id();
                    QVERIFY2(!findShownItem(line, QStringLiteral("tl-row-%1").arg(cardId)), qPrintable(where));
                    if (bucket == QLatin1String("done"))
                        QCOMPARE(findShownItem(line, QStringLiteral("tl-chevron-done"))->rotation(), -90.0);
                } else {
                    const TaskLineRow row = index.data(roleOf("row")).value<TaskLineRow>();
                    const QString id = QString::number(row.id());
                    QVERIFY2(findShownItem(line, QStringLiteral("tl-row-") + id), qPrintable(where));
                    QCOMPARE(textOf(findShownItem(line, QStringLiteral("tl-title-") + id)), row.title());
                    QString meta;
                    for (const SubPart &part : row.item().parts())
                        meta += part.text;
                    QCOMPARE(reuseShownTexts(findShownItem(line, QStringLiteral("tl-meta-") + id)), meta);
                }
                ++linesChecked;
            }
        };
        paged.pageDownAndUp(checkPage);
        QVERIFY(linesChecked > model.count());
        // The paging did reuse items across kinds and groups.
        QVERIFY(std::any_of(kindsSeen.cbegin(), kindsSeen.cend(), [](const QSet<QString> &kinds) {
            return kinds.contains(QStringLiteral("head")) && kinds.contains(QStringLiteral("card"));
        }));
        QVERIFY(std::any_of(kindsSeen.cbegin(), kindsSeen.cend(), [](const QSet<QString> &kinds) {
            return kinds.contains(QStringLiteral("today")) && kinds.contains(QStringLiteral("later"));
        }));
    }

    // In selection mode a reused line ticks exactly when its own row is selected, and the
    // ticks follow the mode as it is turned off and on again on a paged view.
    void aReusedLineShowsItsOwnRowsSelection()
    {
        const auto selectedId = [](qint64 id) { return id % 3 == 0; };
        QVariantList selectedIds;
        for (qint64 id = 100; id < 140; ++id) {
            if (selectedId(id))
                selectedIds.append(double(id));
        }
        PagedTimeline paged({{QStringLiteral("selectMode"), true}, {QStringLiteral("selectedIds"), selectedIds}});
        QVERIFY(paged.ready());
        auto *content = paged.view->property("contentItem").value<QQuickItem *>();
        int cardsChecked = 0;
        const auto checkTicks = [&](bool selectMode) {
            QMetaObject::invokeMethod(paged.view, "forceLayout");
            for (QQuickItem *line : content->childItems()) {
                if (!line->isVisible() || !line->property("isHead").isValid())
                    continue;
                const QModelIndex index = paged.model.index(line->property("index").toInt());
                if (index.data(TimelineGroupModel::IsHeadRole).toBool())
                    continue;
                const qint64 id = index.data(TimelineGroupModel::RowRole).value<TaskLineRow>().id();
                QQuickItem *tick = findShownItem(line, QStringLiteral("tl-sel-%1").arg(id));
                QVERIFY2(bool(tick) == selectMode, qPrintable(QStringLiteral("row %1").arg(id)));
                if (tick)
                    QVERIFY2(tick->property("selected").toBool() == selectedId(id),
                             qPrintable(QStringLiteral("row %1").arg(id)));
                ++cardsChecked;
            }
        };
        paged.pageDownAndUp([&] { checkTicks(true); });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(cardsChecked > paged.model.count());

        paged.view->setProperty("selectMode", false);
        checkTicks(false);
        paged.view->setProperty("selectMode", true);
        checkTicks(true);
    }

    void timelineRowsReportTapsLongPressesAndSecondaryPresses()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        QQuickItem *row = scene.in("timelineView", QStringLiteral("tl-row-21"));
        scene.click(row);
        scene.click(row, Qt::RightButton);
        QCOMPARE(scene.log(), (QStringList{QStringLiteral("tap:21"), QStringLiteral("secondary:21")}));

        scene.clearLog();
        const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        QTest::mousePress(&scene.window, Qt::LeftButton, {}, centre);
        QTRY_COMPARE(scene.log(), QStringList{QStringLiteral("longStart:21")});
        QTest::mouseMove(&scene.window, centre + QPoint(6, 0));
        QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, centre + QPoint(6, 0));
        QCOMPARE(scene.log(), (QStringList{QStringLiteral("longStart:21"), QStringLiteral("longMove:21"),
                                           QStringLiteral("longEnd:21")}));
    }

    void withoutALongPressHandlerALongHoldIsATap()
    {
        TaskViewsScene scene(1280, 760, false, QStringLiteral("blue"), {{QStringLiteral("handlesLongPress"), false}});
        QVERIFY(scene.ready());
        QQuickItem *row = scene.in("timelineView", QStringLiteral("tl-row-31"));
        const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        QTest::mousePress(&scene.window, Qt::LeftButton, {}, centre);
        // Held past the long-press time (a system interval, no state to wait for): still a tap.
        QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100);
        QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, centre);
        QCOMPARE(scene.log(), QStringList{QStringLiteral("tap:31")});
    }

    void inSelectionModeRowsShowTheirTickAndTheSelectedTint()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        const TaskRowLook look = taskRowLook(scene.theme()->palette());
        QQuickItem *selected = scene.in("selectingTimeline", QStringLiteral("tl-sel-31"));
        QVERIFY(shown(selected));
        QVERIFY(selected->property("selected").toBool());
        QVERIFY(!scene.in("selectingTimeline", QStringLiteral("tl-sel-32"))->property("selected").toBool());
        QCOMPARE(colorOf(scene.in("selectingTimeline", QStringLiteral("tl-main-31"))), look.selectedFill);
        // The pointer over a selected row keeps the selected tint.
        QQuickItem *row = scene.in("selectingTimeline", QStringLiteral("tl-row-31"));
        QTest::mouseMove(&scene.window, row->mapToScene(QPointF(100, 10)).toPoint());
        QTRY_VERIFY(row->property("hovered").toBool());
        QCOMPARE(colorOf(scene.in("selectingTimeline", QStringLiteral("tl-main-31"))), look.selectedFill);
        // An unselected row under the pointer gets the hover tint.
        QQuickItem *other = scene.in("selectingTimeline", QStringLiteral("tl-row-32"));
        QTest::mouseMove(&scene.window, other->mapToScene(QPointF(100, 10)).toPoint());
        QTRY_COMPARE(colorOf(scene.in("selectingTimeline", QStringLiteral("tl-main-32"))), look.hoverFill);
        scene.click(other);
        QCOMPARE(scene.log(), QStringList{QStringLiteral("selectTap:32")});
    }

    void theTodoListShowsOpenRowsThenTheFoldedDoneRows()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        const AppPalette palette = scene.theme()->palette();
        QCOMPARE(textOf(scene.in("todoListView", QStringLiteral("todo-done-count"))), QStringLiteral("已完成 2 项"));
        QCOMPARE(scene.in("todoListView", QStringLiteral("todo-done-chevron"))->property("name").toString(),
                 QStringLiteral("expand_more"));
        QVERIFY(!scene.in("todoListView", QStringLiteral("todo-row-54")));
        // With done rows every open row has its hairline.
        for (int id : {51, 52, 53})
            QVERIFY(shown(findItem(scene.in("todoListView", rowName("todo-row-", id)), QStringLiteral("rowDivider"))));

        // The overdue open row: days overdue before its relative time, tinted.
        QCOMPARE(textOf(scene.in("todoListView", QStringLiteral("todo-overdue-52"))), QStringLiteral("逾3天"));
        QCOMPARE(textOf(scene.in("todoListView", QStringLiteral("todo-rel-52"))), QStringLiteral("3 天前"));
        QCOMPARE(colorOf(scene.in("todoListView", QStringLiteral("todo-main-52"))), withOpacity(palette.danger, 0.10));
        QVERIFY(!shown(scene.in("todoListView", QStringLiteral("todo-overdue-51"))));
        QCOMPARE(colorOf(scene.in("todoListView", QStringLiteral("todo-rel-51"))), palette.inkSecondary);
        // A part's own colour is not used here: the category part is drawn in the ink colours.
        const QVariantList metaRuns =
            scene.in("todoListView", QStringLiteral("todo-meta-52"))->property("runs").toList();
        QCOMPARE(metaRuns.size(), 3);
        for (const QVariant &run : metaRuns)
            QCOMPARE(run.toMap().value(QStringLiteral("color")).value<QColor>(), palette.inkTertiary);
        QCOMPARE(textOf(scene.in("todoListView", QStringLiteral("todo-ck-53"))), QStringLiteral("子任务 0/2"));
        QCOMPARE(colorOf(scene.in("todoListView", QStringLiteral("todo-ck-53"))), palette.primary);

        // Opening the done rows: completed rows show no overdue days and a tertiary time.
        scene.click(scene.in("todoListView", QStringLiteral("todo-done-group")));
        QCOMPARE(scene.log(), QStringList{QStringLiteral("collapsed:false")});
        QQuickItem *done = scene.in("todoListView", QStringLiteral("todo-row-54"));
        QVERIFY(done);
        QCOMPARE(colorOf(findItem(done, QStringLiteral("todo-rel-54"))), palette.inkTertiary);
        QVERIFY(!shown(findItem(done, QStringLiteral("todo-overdue-54"))));
        QVERIFY(shown(findItem(done, QStringLiteral("rowDivider"))));
        QVERIFY(
            !shown(findItem(scene.in("todoListView", QStringLiteral("todo-row-55")), QStringLiteral("rowDivider"))));
        QCOMPARE(scene.in("todoListView", QStringLiteral("todo-done-chevron"))->property("name").toString(),
                 QStringLiteral("expand_less"));
    }

    void theTickCompletesWithoutOpeningAndTheRowOpensWithoutCompleting()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        scene.click(scene.in("todoListView", QStringLiteral("todo-check-52")));
        scene.click(scene.in("todoListView", QStringLiteral("todo-main-51")));
        scene.click(scene.in("todoListView", QStringLiteral("todo-row-53")), Qt::RightButton);
        QCOMPARE(scene.log(),
                 (QStringList{QStringLiteral("toggle:52"), QStringLiteral("tap:51"), QStringLiteral("secondary:53")}));
    }

    void aControlledFoldChangesOnlyWhenItsOwnerSaysSo()
    {
        TaskViewsScene scene(1280, 760, false, QStringLiteral("blue"), {{QStringLiteral("todoDoneCollapsed"), true}});
        QVERIFY(scene.ready());
        QQuickItem *header = scene.in("todoListView", QStringLiteral("todo-done-group"));
        scene.click(header);
        QCOMPARE(scene.log(), QStringList{QStringLiteral("collapsed:false")});
        QVERIFY(!scene.in("todoListView", QStringLiteral("todo-row-54")));
        scene.root()->setProperty("todoDoneCollapsed", false);
        QVERIFY(scene.in("todoListView", QStringLiteral("todo-row-54")));
        scene.click(header);
        QCOMPARE(scene.log().last(), QStringLiteral("collapsed:true"));
        QVERIFY(scene.in("todoListView", QStringLiteral("todo-row-54")));
    }

    void withoutDoneRowsThereIsNoHeaderAndTheLastRowHasNoHairline()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        QList<TaskLineItem> open = fixtures::todoItems();
        open.resize(3);
        scene.todo().setItems(open);
        QVERIFY(!shown(scene.in("todoListView", QStringLiteral("todo-done-group"))));
        QVERIFY(shown(findItem(scene.in("todoListView", QStringLiteral("todo-row-52")), QStringLiteral("rowDivider"))));
        QVERIFY(
            !shown(findItem(scene.in("todoListView", QStringLiteral("todo-row-53")), QStringLiteral("rowDivider"))));
    }

    void inSelectionModeTheLeadingTickStillCompletes()
    {
        TaskViewsScene scene(1280, 760);
        QVERIFY(scene.ready());
        QQuickItem *list = findItem(scene.root(), QStringLiteral("todoListView"));
        list->setProperty("selectMode", true);
        list->setProperty("selectedIds", QVariant::fromValue(QVariantList{52}));
        QVERIFY(shown(scene.in("todoListView", QStringLiteral("todo-sel-52"))));
        QVERIFY(scene.in("todoListView", QStringLiteral("todo-sel-52"))->property("selected").toBool());
        QVERIFY(!scene.in("todoListView", QStringLiteral("todo-sel-51"))->property("selected").toBool());
        scene.click(scene.in("todoListView", QStringLiteral("todo-check-51")));
        QCOMPARE(scene.log(), QStringList{QStringLiteral("toggle:51")});
    }
};

LEDRA_QTEST_MAIN(TaskViewsTest)
#include "task_views_test.moc"
