// Work after start at a clerk's volume: the desktop shell at 1440 x 900 over a guest's data of
// N tasks and N cabinet files, and for each action the time from the input to the first frame
// that shows its result, with the longest stall of the GUI thread meanwhile (no frame can be
// drawn while it is busy). See README.md.
//   xvfb-run -a -s "-screen 0 1440x900x24" build-bench/bench/interaction_bench        # 1 and 10000
//   xvfb-run -a -s "-screen 0 1440x900x24" build-bench/bench/interaction_bench --tasks 10000
#include "shown_item.h"
#include "page_bench.h"
#include "startup_data.h"
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/task_line_row.h"
#include "design_system/theme.h"
#include "pages/calendar/board/calendar_board_state.h"
#include "pages/reports/knowledge/knowledge_view_state.h"
#include "pages/shell/desktop/task_column/desktop_mid_column_state.h"
#include "pages/shell/desktop/desktop_state.h"
#include "pages/shell/home/guest_guide_state.h"
#include "pages/shell/boot/page_incubation.h"
#include "pages/tasks/search/task_search_state.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickGraphicsConfiguration>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// The window, the shell and the global search sheet all take this size, and the printed headers
// quote it, so a change here moves them together.
constexpr int kWidth = 1440;
constexpr int kHeight = 900;

// Messages go to the error output because the standard output carries the lines that runChild
// parses; a child's messages still reach the terminal through its forwarded error channel.
void progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// N cabinet files in the root folder, one in ten tagged 依据 (so that it is in the knowledge
// base), newest first.
void seedFiles(AppDatabase &db, const QString &documents, int count, const QDateTime &now)
{
    // Waits for the write to finish, so the files are in place before runOne builds the container
    // over this database. The lambda holds copies of its inputs.
    waitFor(db.run([count, documents, now](SqlConnection &c) {
        // One transaction commits all the rows together; at 10,000 files a commit for each row
        // would make the seeding far slower.
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                const QString name = QStringLiteral("第%1号 材料.pdf").arg(i);
                AttachmentsCompanion file = AttachmentsCompanion::insert(name, documents + QStringLiteral("/") + name);
                // Each file is a minute older than the one before: file 0 is dated now, file 60 an
                // hour earlier and file 9999 almost seven days earlier.
                file.createdAt = now.addSecs(-i * 60);
                // File 0 is tagged even when count is 1, so the knowledge page has a row to wait
                // for at the smallest size; 10,000 files give 1,000 tagged ones.
                file.tags = i % 10 == 0 ? QStringLiteral(R"(["依据","上级"])") : QStringLiteral("[]");
                insertRow(c, file);
            }
        });
    }));
}

template<class T>
T *findState(QObject *root)
{
    // Returns the first descendant of this type whatever its object name, or null while the page
    // that owns it has not been made. The root itself is not considered.
    return root->findChild<T *>(QString(), Qt::FindChildrenRecursively);
}

// Takes its own copy, because sorting would otherwise reorder the caller's samples, which stand in
// step with their stall times.
double medianOf(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An odd count takes the middle value (1, 3, 5 gives 3); an even one takes the mean of the
    // middle two (1, 2, 3, 4 gives 2.5).
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times one action: from just before the input to the first frame swapped after the result
// was in the state that the window shows, and the longest gap between two runs of a 1 ms
// timer meanwhile (the longest the GUI thread was busy in one go).
class ActionClock
{
public:
    explicit ActionClock(QQuickWindow &window) : m_window(window)
    {
        // Started once and not restarted for a sample: each time in this class is an offset on
        // this one clock, so values taken on different threads can be subtracted.
        m_clock.start();
        // With a threaded render loop this signal comes from the render thread while the GUI
        // thread is blocked. The direct connection runs the handler inside that moment; a queued
        // one would run too late to tell which frame took up the result.
        QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window,
            [this] {
                // A frame counts only if its synchronization began after the result was ready. One
                // that was already being drawn at that point holds the older state.
                if (m_resultReady.load())
                    m_synced.store(true);
            },
            Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [this] {
                // Keeps the first qualifying swap: once m_swappedNs is set, later frames leave it
                // alone until measure resets it to -1.
                if (m_synced.load() && m_swappedNs.load() < 0)
                    m_swappedNs.store(m_clock.nsecsElapsed());
            },
            Qt::DirectConnection);
        // A coarse timer may have its timeouts shifted by Qt, which would show up as stalls that
        // did not happen.
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        // The timer fires on the GUI thread, so work that holds this thread for 40 ms delays the
        // next tick by about as much, and the gap between ticks records it.
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worstGapNs = std::max(m_worstGapNs, now - m_lastTickNs);
            m_lastTickNs = now;
        });
    }

    // The -1 defaults stand for a sample that did not succeed; note tells failures by a negative
    // ms.
    struct Sample
    {
        double ms = -1;
        double worstMs = -1;
    };

    // Runs input on the calling thread, waits until shown holds, then waits for a frame
    // synchronized after that. Gives an empty Sample if the result takes longer than allowedMs or
    // no such frame is swapped within 5 seconds. The members serve one measurement at a time, so
    // calls must not be nested.
    Sample measure(const std::function<void()> &input, const std::function<bool()> &shown, int allowedMs = 20'000)
    {
        // The flags are cleared before the time. If m_swappedNs went to -1 first, a late swap that
        // still found m_synced true would store the previous sample's frame as this one's.
        m_resultReady = false;
        m_synced = false;
        m_swappedNs = -1;
        m_worstGapNs = 0;
        const qint64 start = m_clock.nsecsElapsed();
        // Counting the first gap from the start includes the work that input does directly, before
        // the timer has had a chance to fire.
        m_lastTickNs = start;
        m_ticker.start();
        input();
        const bool ok = spinUntil(shown, allowedMs);
        if (ok) {
            // The flag has to be up before the next synchronization, and update() then asks for a
            // frame. Without that request a scene that had already drawn the result might swap
            // nothing more, and the wait below would run out.
            m_resultReady = true;
            m_window.update();
            (void)spinUntil([this] { return m_swappedNs.load() >= 0; }, 5'000);
        }
        // Closes the last gap by hand: a stall that lasted until the wait ended has had no tick
        // after it and would be missed.
        const qint64 tick = m_clock.nsecsElapsed();
        m_worstGapNs = std::max(m_worstGapNs, tick - m_lastTickNs);
        m_ticker.stop();
        if (!ok || m_swappedNs.load() < 0)
            return {};
        // Nanoseconds to milliseconds: a swap 16,700,000 ns after the start gives 16.7.
        return {double(m_swappedNs.load() - start) / 1e6, double(m_worstGapNs) / 1e6};
    }

private:
    QQuickWindow &m_window;
    QElapsedTimer m_clock;
    QTimer m_ticker;
    // Written by measure on the GUI thread and read in the synchronization handler, which may run
    // on the render thread; hence the atomics here and in the next two members.
    std::atomic<bool> m_resultReady = false;
    // Passes from the synchronization handler to the swap handler: the frame now under way
    // contains the result.
    std::atomic<bool> m_synced = false;
    // Offset on m_clock of the first swap that shows the result; -1 means that none has come yet.
    std::atomic<qint64> m_swappedNs = -1;
    // This and m_worstGapNs are plain integers because measure and the timer handler both run on
    // the GUI thread.
    qint64 m_lastTickNs = 0;
    qint64 m_worstGapNs = 0;
};

// Lets the program come to rest between two samples: the watches idle, the queued work run,
// the objects let go deleted and the animations that an action started (toasts, transitions)
// mostly over.
void settle(AppDatabase &db, int ms = 250)
{
    (void)spinUntil([&db] { return db.watchesIdle(); }, 30'000);
    // No event loop runs here, so nothing deletes what was let go with deleteLater (a page
    // the pane unloaded, with its states still listening) unless asked to, as the program's
    // event loop does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pause is counted from here, after the watches and the deletions, so ms is quiet time
    // added to that work and not a limit on the whole call.
    QElapsedTimer quiet;
    quiet.start();
    (void)spinUntil([&quiet, ms] { return quiet.elapsed() >= ms; });
}

// Collects the samples of one action. The constructor announces the action, so an object is made
// just before its measurements start, inside the check that the action is wanted.
struct ActionResult
{
    // Says on the error output which action is being measured (a profiler can be attached
    // from there on).
    explicit ActionResult(QString actionName) : name(std::move(actionName))
    {
        progress(QStringLiteral("measuring %1").arg(name));
    }

    // Printed in the result line, where runChild reads it up to the first blank, so a name must
    // not contain spaces.
    QString name;
    // Grows in step with worstMs: note adds to both or, for a failed sample, to neither.
    std::vector<double> ms;
    std::vector<double> worstMs;
    int failed = 0;
};

// Prints the line that runChild's regular expression reads back; the two formats have to change
// together. An action whose samples all failed prints -1.0 for both times, with samples=0.
void report(const ActionResult &result)
{
    // The stall reported is the largest over all samples, not a median. The check for empty is
    // needed because max_element would return the end iterator, which must not be read.
    const double worst = result.worstMs.empty() ? -1 : *std::max_element(result.worstMs.begin(), result.worstMs.end());
    std::printf("result %s median_ms=%.1f worst_frame_ms=%.1f samples=%zu failed=%d\n", qPrintable(result.name),
                medianOf(result.ms), worst, result.ms.size(), result.failed);
    // Output to a pipe is buffered in blocks, so flushing hands over each finished action even if
    // a later one ends the process abruptly.
    std::fflush(stdout);
}

// Keeps failed samples out of the statistics, where their -1 would pull the median down, and
// counts them instead.
void note(ActionResult &result, const ActionClock::Sample &sample)
{
    if (sample.ms < 0) {
        ++result.failed;
        return;
    }
    result.ms.push_back(sample.ms);
    result.worstMs.push_back(sample.worstMs);
}

// Sends one key press and release to the window's focused item.
void typeKey(QQuickWindow &window, Qt::Key key, const QString &text)
{
    // The text travels beside the key code because a text field inserts the event's text;
    // Backspace is sent with an empty one.
    QTest::sendKeyEvent(QTest::KeyAction::Click, &window, key, text, Qt::NoModifier);
}

// The keys typed into a search field, in turn: each one changes what matches (at one task as
// well: "1" keeps task 1, "12" keeps nothing).
struct Stroke
{
    Qt::Key key;
    QString text;
};
// One cycle takes the field from empty through "1", "12" and "1" back to empty, so it can be
// repeated without clearing the field.
const std::vector<Stroke> kStrokes{{Qt::Key_1, QStringLiteral("1")},
                                   {Qt::Key_2, QStringLiteral("2")},
                                   {Qt::Key_Backspace, QString()},
                                   {Qt::Key_Backspace, QString()}};

// Measures one data size in this process and returns 1 as soon as something it needs does not
// appear. The actions share one shell and run in a fixed order, each putting the section, search
// or selection back for the next. The locals are destroyed in reverse order, so the shell goes
// before the window and engine, and those before the container and database.
int runOne(int count, int samples, const QStringList &only)
{
    // An empty list selects every action.
    const auto wanted = [&only](const QString &action) { return only.isEmpty() || only.contains(action); };
    TempHome home;
    const QDateTime now = QDateTime::currentDateTime();
    progress(QStringLiteral("making a data folder with %1 tasks and %1 cabinet files").arg(count));
    makeDataFolder(home.path(), count, now);
    // Built on the same moment that dates the seeded tasks and files, so the services and the data
    // agree on what now is.
    FixedClock clock(now);
    ManualTimerSource timers;
    InMemoryCredentialStore credentials;
    PreferenceStore prefs(home.path() + QStringLiteral("/support/prefs.json"));
    // A clerk past the guest's first-run guide: its card, at the top of the window, lies over
    // the calendar's toolbar and takes every click there (the month arrows' among them).
    prefs.setBool(GuestGuideState::kDonePreference, true);
    // Opens the file that makeDataFolder wrote, so it has to come after that call. The seeding
    // below is finished before the container exists, so the container starts with the full data.
    AppDatabase db(std::make_unique<DatabaseExecutor>(databaseFileOf(home.path())), clock);
    seedFiles(db, home.path() + QStringLiteral("/documents"), count, now);

    // The program's own folder layout, which the tests' home does not have: the container is
    // made here over it, with the tests' services.
    ProviderContainer container(&db, &prefs, fixtureServices(clock, timers, credentials));
    (void)container.account().authStateProvider();
    waitFor(container.account().loadCredentials());
    // LEDRA_BENCH_TODO=1: the task column in its to-do mode.
    if (qEnvironmentVariableIntValue("LEDRA_BENCH_TODO") == 1)
        container.taskList().taskListModeProvider()->set(TaskListMode::todo);
    // The program's font and text drawing, and its window without a depth buffer.
    Theme::applyApplicationFont();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine gets the container before any component is created on it, since the shell's
    // states are built during that creation.
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    // Qt takes up a graphics configuration when the scene graph is initialized, so it must be set
    // before the window is shown.
    QQuickGraphicsConfiguration graphics = window.graphicsConfiguration();
    graphics.setDepthBufferFor2D(false);
    window.setGraphicsConfiguration(graphics);
    window.resize(kWidth, kHeight);
    // As the program does: what the scene makes asynchronously is made in short slices
    // between turns of the event loop.
    incubateInSlices(&engine, &window);

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/home/HomeShell.qml")));
    // create() gives null when the QML has errors, and the cast keeps it null, which the check
    // below reports. The pointer owns the shell.
    std::unique_ptr<QQuickItem> shell(qobject_cast<QQuickItem *>(component.create()));
    if (!shell) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Sets the visual parent, which does not transfer ownership: the shell still belongs to the
    // unique_ptr.
    shell->setParentItem(window.contentItem());
    shell->setSize(QSizeF(kWidth, kHeight));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("desktop-row-")); })) {
        std::fprintf(stderr, "the task column stayed empty\n");
        return 1;
    }
    settle(db, 1000);
    // runChild recognizes this line by its leading "tasks " and copies it into the header of the
    // comparison.
    std::printf("tasks %d cabinet_files %d window %dx%d platform %s\n", count, count, kWidth, kHeight,
                qPrintable(QGuiApplication::platformName()));

    ActionClock clock2(window);
    DesktopState &desktop = DesktopState::of(container);
    auto *mid = findState<DesktopMidColumnState>(shell.get());
    if (!mid) {
        std::fprintf(stderr, "no task column\n");
        return 1;
    }
    // Lets a search sample tell that the list was rebuilt after its key, by comparing this count
    // with the value taken before the input.
    int listChanges = 0;
    QObject::connect(mid->model(), &DesktopTaskListModel::listChanged, [&listChanges] { ++listChanges; });

    // ---- A keystroke in the desktop search ----
    if (wanted(QStringLiteral("desktop_search_key"))) {
        ActionResult result(QStringLiteral("desktop_search_key"));
        QQuickItem *field = shownItem(window.contentItem(), QStringLiteral("desktop-search-field"));
        if (!field) {
            std::fprintf(stderr, "no desktop search field\n");
            return 1;
        }
        // The typed keys go to the window's focused item, so the field must have the focus before
        // the first stroke.
        field->forceActiveFocus();
        settle(db);
        // Two strokes for each requested sample: 8 samples make 16 strokes, four full cycles of
        // kStrokes.
        for (int i = 0; i < samples * int(kStrokes.size()) / 2; ++i) {
            const Stroke &stroke = kStrokes[size_t(i) % kStrokes.size()];
            const int before = listChanges;
            // Works out the text the field should hold after the stroke: from "1", the key 2 gives
            // "12" and Backspace gives an empty text. Inside this loop the name hides the lambda
            // that picks actions.
            const QString wanted = [&] {
                QString text = field->property("text").toString();
                if (stroke.key == Qt::Key_Backspace)
                    text.chop(1);
                else
                    text += stroke.text;
                return text;
            }();
            // Both conditions are needed: the search value can be right before the list has
            // followed it, and a list change can come from something other than this key.
            note(result, clock2.measure([&] { typeKey(window, stroke.key, stroke.text); },
                                        [&] { return listChanges > before && desktop.search.value() == wanted; }));
            settle(db, 120);
        }
        report(result);
        // Takes the focus off the field, so that its blinking caret does not add frames to the
        // next action.
        window.contentItem()->forceActiveFocus();
        settle(db);
    }

    // ---- A keystroke in the global search ----
    if (wanted(QStringLiteral("global_search_key"))) {
        ActionResult result(QStringLiteral("global_search_key"));
        QQmlComponent sheetComponent(
            &engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/search/GlobalSearchSheet.qml")));
        // beginCreate leaves the sheet half made, so its parent and size are in place before
        // completeCreate finishes it. Completing it first would lay it out without a size and then
        // again with one.
        std::unique_ptr<QQuickItem> sheet(qobject_cast<QQuickItem *>(sheetComponent.beginCreate(engine.rootContext())));
        if (!sheet) {
            std::fprintf(stderr, "%s\n", qPrintable(sheetComponent.errorString()));
            return 1;
        }
        sheet->setParentItem(window.contentItem());
        sheet->setSize(QSizeF(kWidth, kHeight));
        sheetComponent.completeCreate();
        auto *search = findState<TaskSearchState>(sheet.get());
        QQuickItem *field = shownItem(sheet.get(), QStringLiteral("global-search-field"));
        if (!search || !field) {
            std::fprintf(stderr, "no global search field\n");
            return 1;
        }
        int changes = 0;
        QObject::connect(search, &TaskSearchState::resultsChanged, [&changes] { ++changes; });
        field->forceActiveFocus();
        settle(db, 500);
        for (int i = 0; i < samples * int(kStrokes.size()) / 2; ++i) {
            const Stroke &stroke = kStrokes[size_t(i) % kStrokes.size()];
            const int before = changes;
            // The result is there when the results have changed since the key and the state's
            // query has caught up with the text now in the field.
            note(result,
                 clock2.measure([&] { typeKey(window, stroke.key, stroke.text); },
                                [&] { return changes > before && search->query() == field->property("text"); }));
            settle(db, 120);
        }
        report(result);
        // The sheet covers the whole window, so it has to be gone before later actions click on
        // what lies beneath it.
        sheet.reset();
        window.contentItem()->forceActiveFocus();
        settle(db);
    }

    // The task that the write actions work on: the first open row of the list.
    const std::vector<Task> &live = container.tasks().tasksProvider().valueOrEmpty();
    const auto open =
        std::find_if(live.begin(), live.end(), [](const Task &task) { return task.status() != TaskStatus::done; });
    if (open == live.end()) {
        std::fprintf(stderr, "no open task\n");
        return 1;
    }
    // The id and the name are copied because open points into the provider's list, which the
    // writes below may replace.
    const qint64 taskId = open->id();
    const QString taskName = open->name();
    // Times the completions of one task through its done circle; every other toggle opens it
    // again, not timed.
    const auto timeCompletions = [&](const QString &name, qint64 id) {
        ActionResult result(name);
        // Reads the status the column's model holds, not the stored one. An id missing from the
        // map counts as in progress, that is, not done.
        const auto statusShown = [mid, id] { return mid->model()->statuses().value(id, TaskStatus::progress); };
        // From an open task, 8 samples make 16 toggles: 8 completions that are timed and 8
        // reopenings that are not, which leaves the task open at the end.
        for (int i = 0; i < samples * 2; ++i) {
            // Taken from the shown status and not from whether i is even, so a toggle that had no
            // effect does not turn the later samples round.
            const bool completing = statusShown() != TaskStatus::done;
            const auto sample = clock2.measure([&] { mid->toggleDone(double(id)); },
                                               [&] { return (statusShown() == TaskStatus::done) == completing; });
            // Reopening also goes through measure, to wait until it shows, but its sample is
            // dropped.
            if (completing)
                note(result, sample);
            settle(db, 400);
        }
        report(result);
    };

    // ---- Completing a task (the done circle) ----
    if (wanted(QStringLiteral("complete_task")))
        timeCompletions(QStringLiteral("complete_task"), taskId);

    // ---- Completing a task while the task column's search holds a text ----
    if (wanted(QStringLiteral("complete_task_searching"))) {
        // "1" keeps the task named 1 at one task and about a third of them at 10,000.
        desktop.search.set(QStringLiteral("1"));
        // Lets the column take up the search before the first toggle, so that the filtering is not
        // timed with it.
        settle(db, 400);
        const std::vector<Task> &tasks = container.tasks().tasksProvider().valueOrEmpty();
        // The provider's list is not narrowed by the column's search, so the condition on the name
        // is repeated here to pick a task that the filtered column can show.
        const auto found = std::find_if(tasks.begin(), tasks.end(), [](const Task &task) {
            return task.status() != TaskStatus::done && task.name().contains(QLatin1Char('1'));
        });
        if (found == tasks.end()) {
            std::fprintf(stderr, "no open task holds the search text\n");
            return 1;
        }
        timeCompletions(QStringLiteral("complete_task_searching"), found->id());
        // Clears the search so that the actions below work on the whole column again.
        desktop.search.set(QString());
        settle(db);
    }

    // ---- Renaming a task (the edit sheet's save) ----
    if (wanted(QStringLiteral("rename_task"))) {
        ActionResult result(QStringLiteral("rename_task"));
        // Walks the model's rows for the task and returns the title shown there, or an empty
        // string if it has no row. The id role holds a double, which is exact for whole numbers up
        // to 2^53.
        const auto titleShown = [mid, taskId]() -> QString {
            DesktopTaskListModel *model = mid->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex at = model->index(row);
                if (qint64(model->data(at, DesktopTaskListModel::TaskIdRole).toDouble()) == taskId)
                    return model->data(at, DesktopTaskListModel::RowRole).value<TaskLineRow>().title();
            }
            return QString();
        };
        for (int i = 0; i < samples; ++i) {
            // Built from the original name with the round's number, so it differs from the title
            // of the round before and the wait cannot succeed early; the name does not grow from
            // round to round.
            const QString name = taskName + QStringLiteral("（改%1）").arg(i);
            // The input is a write to the database with no wait for its result; the sample ends
            // when the new title has come through to a row of the column's model.
            note(result, clock2.measure(
                             [&] {
                                 TasksCompanion changes;
                                 changes.name = name;
                                 changes.updatedAt = now;
                                 db.taskDao().updateTaskFields(taskId, changes);
                             },
                             [&] { return titleShown() == name; }));
            settle(db, 200);
        }
        report(result);
    }

    // ---- Opening a task's detail in the detail pane (a row tap) ----
    if (wanted(QStringLiteral("open_detail"))) {
        ActionResult result(QStringLiteral("open_detail"));
        const std::vector<Task> &tasks = container.tasks().tasksProvider().valueOrEmpty();
        for (int i = 0; i < samples; ++i) {
            // Without clearing the selection, a run with one task would open the same task each
            // round, and its title would already be showing before the tap.
            desktop.selectedTask.set(std::nullopt);
            settle(db, 200);
            // Goes round the list when there are fewer tasks than samples. The list is not empty
            // here, since an open task was found above.
            const Task &task = tasks[size_t(i) % tasks.size()];
            const qint64 id = task.id();
            const QString name = task.name();
            note(result, clock2.measure([&] { mid->tapRow(double(id), false, false, false); },
                                        [&] {
                                            // Looked up anew at each check, because the title item
                                            // may not exist until the pane has loaded. Comparing
                                            // the text rules out a pane that still shows another
                                            // task.
                                            QQuickItem *title =
                                                shownItem(window.contentItem(), QStringLiteral("detail-task-title"));
                                            return title && title->property("text").toString() == name;
                                        }));
        }
        desktop.selectedTask.set(std::nullopt);
        settle(db);
        report(result);
    }

    // ---- An arrow click in the month calendar ----
    if (wanted(QStringLiteral("calendar_month_arrow"))) {
        ActionResult result(QStringLiteral("calendar_month_arrow"));
        desktop.section.set(DesktopSection::calendar);
        // The board's state exists once the calendar page has been loaded, which happens some time
        // after the section is set.
        if (!spinUntil([&] { return findState<CalendarBoardState>(shell.get()) != nullptr; })) {
            std::fprintf(stderr, "no calendar\n");
            return 1;
        }
        settle(db, 800);
        auto *board = findState<CalendarBoardState>(shell.get());
        int boardChanges = 0;
        QObject::connect(board, &CalendarBoardState::changed, [&boardChanges] { ++boardChanges; });
        // Next and previous take turns, so the board moves between two neighbouring months. Both
        // directions are timed: 8 samples give 16.
        for (int i = 0; i < samples * 2; ++i) {
            const QString name = i % 2 == 0 ? QStringLiteral("cal-nav-next") : QStringLiteral("cal-nav-prev");
            QQuickItem *arrow = shownItem(window.contentItem(), name);
            if (!arrow) {
                // A missing arrow costs this one sample and shows in the failed count; the
                // remaining rounds still run.
                ++result.failed;
                continue;
            }
            // The arrow's centre in scene coordinates, which is what a click on the window
            // expects.
            const QPoint at = arrow->mapToScene(QPointF(arrow->width() / 2, arrow->height() / 2)).toPoint();
            const QString before = board->anchorKey();
            const int changesBefore = boardChanges;
            // The anchor must have moved and the board must have announced a change since the
            // click, so the new key alone does not end the sample.
            note(result, clock2.measure([&] { QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at); },
                                        [&] { return boardChanges > changesBefore && board->anchorKey() != before; }));
            settle(db, 150);
        }
        report(result);
        desktop.section.set(DesktopSection::workbench);
        settle(db);
    }

    // ---- Opening the knowledge page and the weekly page from the workbench ----
    const auto openSection = [&](const QString &name, DesktopSection section, const std::function<bool()> &shown) {
        if (!wanted(name))
            return;
        ActionResult result(name);
        for (int i = 0; i < samples; ++i) {
            note(result, clock2.measure([&] { desktop.section.set(section); }, shown));
            settle(db, 300);
            desktop.section.set(DesktopSection::workbench);
            settle(db, 300);
        }
        report(result);
    };
    // Waits for a first knowledge row, which the tagged files from seedFiles provide.
    openSection(QStringLiteral("open_knowledge"), DesktopSection::knowledge,
                [&] { return hasShownItem(window.contentItem(), QLatin1String("knowledge-row-")); });
    // The weekly view alone is not the result: the sample goes on until the loading item inside it
    // is gone.
    openSection(QStringLiteral("open_weekly"), DesktopSection::dataWeekly, [&] {
        QQuickItem *view = shownItem(window.contentItem(), QStringLiteral("weekly-view"));
        return view && !shownItem(view, QStringLiteral("weekly-loading"));
    });

    // ---- Coming back to the workbench from the knowledge page ----
    if (wanted(QStringLiteral("open_workbench"))) {
        ActionResult result(QStringLiteral("open_workbench"));
        // Asks for both signs, the other section's item gone and a task row shown, so that a half
        // finished switch does not count.
        const auto workbenchShown = [&] {
            return !shownItem(window.contentItem(), QStringLiteral("detail-section"))
                   && hasShownItem(window.contentItem(), QLatin1String("desktop-row-"));
        };
        for (int i = 0; i < samples; ++i) {
            // The trip to the knowledge page only prepares the round; its rows must be there
            // before the way back is timed.
            desktop.section.set(DesktopSection::knowledge);
            (void)spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("knowledge-row-")); });
            settle(db, 300);
            note(result, clock2.measure([&] { desktop.section.set(DesktopSection::workbench); }, workbenchShown));
            settle(db, 300);
        }
        report(result);
        // The memory while another section shows, the workbench left behind.
        desktop.section.set(DesktopSection::knowledge);
        (void)spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("knowledge-row-")); });
        settle(db, 500);
        // The "rss_" at the start is what makes runChild keep this line for the header.
        std::printf("rss_on_knowledge_mb %.1f\n", rssMb());
        desktop.section.set(DesktopSection::workbench);
        settle(db);
    }

    // The peak covers everything since this process started, seeding included, so it also depends
    // on which actions were chosen.
    std::printf("peak_rss_mb %.1f\n", peakRssMb());
    return 0;
}

struct ChildResult
{
    double medianMs = -1;
    double worstMs = -1;
    // The number of failed samples as text, empty when there were none, so that the table can mark
    // failures alone.
    QString failed;
};

// Runs this program for one count and reads its result lines.
std::map<QString, ChildResult> runChild(int count, int samples, const QStringList &only, QStringList &order,
                                        QString &header)
{
    // Each count gets a process of its own, so peak memory and anything cached in one run do not
    // carry over into the next.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Passing --tasks makes the child take the runOne branch in main, so it does not start
    // children itself.
    QStringList arguments{QStringLiteral("--tasks"), QString::number(count), QStringLiteral("--samples"),
                          QString::number(samples)};
    if (!only.isEmpty())
        arguments << QStringLiteral("--only") << only.join(QLatin1Char(','));
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(30 * 60 * 1000);
    std::map<QString, ChildResult> results;
    // Captures the name, the median, the worst stall and the failures. "result open_weekly
    // median_ms=12.3 worst_frame_ms=8.1 samples=8 failed=0" gives open_weekly, 12.3, 8.1 and 0.
    static const QRegularExpression line(
        QStringLiteral(R"(^result (\S+) median_ms=(\S+) worst_frame_ms=(\S+) samples=\d+ failed=(\d+))"));
    for (const QByteArray &raw : child.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(raw);
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch()) {
            if (text.startsWith(QLatin1String("tasks ")) || text.startsWith(QLatin1String("peak_rss"))
                || text.startsWith(QLatin1String("rss_")))
                header += QStringLiteral("  ") + text + QLatin1Char('\n');
            continue;
        }
        // The map sorts by name, so this list, shared by all the children, keeps the actions in
        // the order in which they were first reported.
        if (!order.contains(match.captured(1)))
            order.append(match.captured(1));
        results[match.captured(1)] = {match.captured(2).toDouble(), match.captured(3).toDouble(),
                                      match.captured(4) == QLatin1String("0") ? QString() : match.captured(4)};
    }
    // A child that ended early is reported but not discarded: the results it printed before that
    // stay in the table.
    if (child.exitCode() != 0)
        progress(QStringLiteral("the run with %1 tasks ended with %2").arg(count).arg(child.exitCode()));
    return results;
}

}  // namespace

// With --tasks the program measures one size itself; otherwise it starts one child for each count
// and prints a table that compares them.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption tasksOption(QStringLiteral("tasks"),
                                         QStringLiteral("Run one count in this process (tasks and cabinet files)."),
                                         QStringLiteral("count"));
    const QCommandLineOption samplesOption(QStringLiteral("samples"), QStringLiteral("Samples per action (default 8)."),
                                           QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption countsOption(QStringLiteral("counts"),
                                          QStringLiteral("The counts to compare (default 1,10000)."),
                                          QStringLiteral("list"), QStringLiteral("1,10000"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Only these actions (comma separated)."),
                                        QStringLiteral("names"));
    parser.addOptions({tasksOption, samplesOption, countsOption, onlyOption});
    parser.process(app);
    // Zero, a negative number or text that is not a number becomes one sample.
    const int samples = std::max(1, parser.value(samplesOption).toInt());
    if (parser.isSet(tasksOption))
        return runOne(parser.value(tasksOption).toInt(), samples,
                      parser.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts));

    QList<int> counts;
    for (const QString &part : parser.value(countsOption).split(QLatin1Char(',')))
        counts.append(part.toInt());
    QStringList order;
    QString header;
    std::vector<std::map<QString, ChildResult>> runs;
    // The children run one after the other, so they do not compete for the processor while they
    // measure.
    for (int count : counts)
        runs.push_back(runChild(count, samples, parser.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts),
                                order, header));

    std::printf("interaction_bench: desktop shell at %dx%d, %s, %d samples an action\n%s", kWidth, kHeight,
                qPrintable(QGuiApplication::platformName()), samples, qPrintable(header));
    std::printf("input to the frame that shows the result: median ms (worst GUI stall ms)\n");
    std::printf("%-22s", "action");
    for (int count : counts)
        std::printf(" %22s", qPrintable(QStringLiteral("%1 tasks").arg(count)));
    std::printf(" %8s\n", "ratio");
    for (const QString &name : std::as_const(order)) {
        std::printf("%-22s", qPrintable(name));
        for (const auto &run : runs) {
            const auto found = run.find(name);
            // A dash marks an action that this run did not report. Otherwise the cell reads like
            // "12.3 (8.1)", with " !2" added when two samples failed.
            const QString cell = found == run.end() ? QStringLiteral("-")
                                                    : QStringLiteral("%1 (%2)%3")
                                                          .arg(found->second.medianMs, 0, 'f', 1)
                                                          .arg(found->second.worstMs, 0, 'f', 1)
                                                          .arg(found->second.failed.isEmpty()
                                                                   ? QString()
                                                                   : QStringLiteral(" !") + found->second.failed);
            std::printf(" %22s", qPrintable(cell));
        }
        // split keeps empty parts, so there is at least one count and therefore a first and a last
        // run to read.
        const auto first = runs.front().find(name);
        const auto last = runs.back().find(name);
        // Compares the last count with the first: medians of 4.0 and 10.0 print 2.50x. A first
        // median of -1, where all samples failed, or of 0 gives no usable ratio and is left out.
        if (runs.size() > 1 && first != runs.front().end() && last != runs.back().end() && first->second.medianMs > 0)
            std::printf(" %7.2fx", last->second.medianMs / first->second.medianMs);
        std::printf("\n");
    }
    return 0;
}
