// The calendar board's rebuild: the entry map, the rota year and every board's rows from
// 1 and from 10,000 tasks (with a roster of four members, so a whole year of rota days is
// part of the map). Reports the time of one change of the tasks with the month board shown,
// and of one navigation step, which reuses the rota year.
#include "core/calendar/duty_roster.h"
#include "pages/calendar/board/calendar_board_state.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

QList<CalendarTask> tasksOf(int count)
{
    QList<CalendarTask> tasks;
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
    for (int i = 0; i < count; ++i)
        tasks.append({i + 1, QStringLiteral("任务 %1").arg(i), start.addSecs(qint64(i) * 3517), TaskStatus::progress,
                      QStringLiteral("会议")});
    return tasks;
}

DutyRosterData roster()
{
    DutyRosterData data = DutyRosterData::empty();
    for (int i = 0; i < 4; ++i)
        data.config.members.append({QStringLiteral("m%1").arg(i), QStringLiteral("成员%1").arg(i), false});
    data.config.selfId = QStringLiteral("m1");
    return data;
}

void tasksChange(benchmark::State &state)
{
    CalendarBoardState board;
    board.setToday(QDate(2026, 3, 10));
    board.setRoster(roster());
    const QList<CalendarTask> tasks = tasksOf(int(state.range(0)));
    for (auto _ : state)
        board.setInputs(tasks, {}, {});
}
BENCHMARK(tasksChange)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);

void monthStep(benchmark::State &state)
{
    CalendarBoardState board;
    board.setToday(QDate(2026, 3, 10));
    board.setRoster(roster());
    board.setInputs(tasksOf(int(state.range(0))), {}, {});
    int step = 1;
    for (auto _ : state) {
        board.shift(step);
        step = -step;
    }
}
BENCHMARK(monthStep)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
