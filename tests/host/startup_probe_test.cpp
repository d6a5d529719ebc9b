// The start-up probe on small scenes in a real window: which row counts as shown, and the
// scripted scroll through lists of both shapes the task page may have.
#include "startup_probe.h"
#include "startup_probe_report.h"
#include "support/wait_for.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Collects what the probe reports during one run. The callbacks in probeScene write into it by
// reference, so it has to outlive the probe.
struct ProbeRun
{
    std::vector<ProbeLine> lines;
    bool done = false;

    // Gives the first line with this event, or null if there was none. The pointer leads into
    // `lines` and is good only while the run lives and the vector is unchanged.
    const ProbeLine *line(const QString &event) const
    {
        for (const ProbeLine &l : lines) {
            if (l.event == event)
                return &l;
        }
        return nullptr;
    }
};

// Shows the scene in a 300 x 400 window under the probe until the probe is done.
ProbeRun probeScene(const QByteArray &qml, StartupProbe::Mode mode)
{
    ProbeRun run;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("probe_scene.qml")));
    // Declared before the window but filled after it: locals die in reverse order, so the window
    // goes first, while the probe still exists.
    std::unique_ptr<StartupProbe> probe;
    QQuickWindow window;
    probe = std::make_unique<StartupProbe>(
        window, mode, [&run] { run.done = true; },
        [&run](const QString &text) {
            // Text that does not parse as a probe line is dropped, so the tests see only
            // well-formed reports.
            if (const auto line = parseProbeLine(text))
                run.lines.push_back(*line);
        });
    // The unique_ptr owns the scene. setParentItem below sets only the visual parent and hands
    // over no ownership.
    std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem *>(component.create()));
    // EXPECT with an explicit return, because gtest's ASSERT macros work only in functions
    // returning void.
    EXPECT_TRUE(scene) << component.errorString().toStdString();
    if (!scene)
        return run;
    scene->setParentItem(window.contentItem());
    // A plain QQuickWindow does not fit items to its size, so window and scene are both sized, and
    // before show(), so that the first frame already has the final layout.
    window.resize(300, 400);
    scene->setSize(QSizeF(300, 400));
    window.show();
    // On a timeout the failure is recorded and the lines gathered so far are still returned.
    EXPECT_TRUE(spinUntil([&run] { return run.done; }));
    return run;
}

const QByteArray kListView = R"(
import QtQuick
ListView {
    model: 200
    delegate: Rectangle { required property int index; objectName: "tl-row-" + index; width: 300; height: 50 }
}
)";

// The content is 40 + 120 x 50 = 6,040 high. The 40 pixel item on top means the rows do not start
// at the content's edge.
const QByteArray kColumnInFlickable = R"(
import QtQuick
Flickable {
    contentHeight: column.height
    Column {
        id: column
        Item { width: 300; height: 40 }
        Repeater {
            model: 120
            Rectangle { required property int index; objectName: "todo-row-" + index; width: 300; height: 50 }
        }
    }
}
)";

// The desktop shell's task list: rows named "desktop-row-<id>" under a header row that is
// not a task.
const QByteArray kDesktopList = R"(
import QtQuick
ListView {
    model: 201
    delegate: Rectangle {
        required property int index
        objectName: index === 0 ? "desktop-head-overdue" : "desktop-row-" + index
        width: 300
        height: 50
    }
}
)";

}  // namespace

TEST(StartupProbe, CountsOnlyARowThatIsShownInsideTheWindow)
{
    // Four rows each fail for one reason: a hidden parent, a fully transparent parent, a place
    // below the 400 pixel window, and no width. Only the last can be reported.
    const ProbeRun run = probeScene(R"(
import QtQuick
Item {
    Item { visible: false; Rectangle { objectName: "tl-row-1"; width: 300; height: 50 } }
    Item { opacity: 0; Rectangle { objectName: "tl-row-2"; width: 300; height: 50 } }
    Rectangle { objectName: "tl-row-3"; y: 500; width: 300; height: 50 }
    Rectangle { objectName: "tl-row-4"; width: 0; height: 50 }
    Rectangle { objectName: "todo-row-5"; y: 200; width: 300; height: 50 }
}
)",
                                    StartupProbe::Mode::firstRows);
    ASSERT_TRUE(run.line(QStringLiteral("first frame")));
    const ProbeLine *rows = run.line(QStringLiteral("first rows frame"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->values.value(QStringLiteral("row")).toStdString(), "todo-row-5");
    // In firstRows mode the run ends without the scripted scroll.
    EXPECT_FALSE(run.line(QStringLiteral("scroll done")));
}

TEST(StartupProbe, CountsTheDesktopShellsTaskRowsButNotItsOtherItems)
{
    const ProbeRun run = probeScene(R"(
import QtQuick
Item {
    Item { visible: false; Rectangle { objectName: "desktop-row-1"; width: 300; height: 50 } }
    Rectangle { objectName: "desktop-head-count-today"; width: 300; height: 50 }
    Rectangle { objectName: "desktop-title-7"; y: 60; width: 300; height: 50 }
    Rectangle { objectName: "desktop-row-7"; y: 120; width: 300; height: 50 }
}
)",
                                    StartupProbe::Mode::firstRows);
    // The title and the header item are visible and lie above the row, so a match on "desktop-"
    // alone would report one of them.
    const ProbeLine *rows = run.line(QStringLiteral("first rows frame"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->values.value(QStringLiteral("row")).toStdString(), "desktop-row-7");
}

TEST(StartupProbe, PagesThroughAListViewOrAColumnInAFlickableToItsEnd)
{
    struct Case
    {
        const char *name;
        // A reference is enough, since the scenes are namespace constants that outlive the loop.
        const QByteArray &qml;
        int minimumPages;
    };
    // 200 rows of 50 in 400: 24 screenfuls below the first; 6,040 in 400: 14.
    for (const Case &c : {Case{"list view", kListView, 24}, Case{"column", kColumnInFlickable, 14},
                          Case{"desktop list", kDesktopList, 24}}) {
        const ProbeRun run = probeScene(c.qml, StartupProbe::Mode::scroll);
        ASSERT_TRUE(run.line(QStringLiteral("first rows frame"))) << c.name;
        const ProbeLine *scroll = run.line(QStringLiteral("scroll done"));
        ASSERT_TRUE(scroll) << c.name;
        // Compared as text, so the share scrolled through must be printed with three decimals and
        // reach the whole.
        EXPECT_EQ(scroll->values.value(QStringLiteral("covered")).toStdString(), "1.000") << c.name;
        const int pages = scroll->values.value(QStringLiteral("pages")).toInt();
        EXPECT_GE(pages, c.minimumPages) << c.name;
        // Fewer frames than pages would mean that some page was never drawn.
        EXPECT_GE(scroll->values.value(QStringLiteral("frames")).toInt(), pages) << c.name;
    }
}
