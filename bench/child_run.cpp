#include "child_run.h"

#include <QFile>

#include <chrono>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kSampleMs = 100;
constexpr double kIdleShareOfCore = 0.05;

qint64 monotonicUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// CPU time (user and system, all threads) of a running process, in microseconds.
qint64 cpuTimeUs(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    // utime and stime are fields 14 and 15, counted after the command name's ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1'000'000 / sysconf(_SC_CLK_TCK);
}

std::vector<QByteArray> environmentWith(const QStringList &overrides)
{
    std::vector<QByteArray> env;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray current(*entry);
        const QByteArray name = current.left(current.indexOf('=') + 1);
        bool replaced = false;
        for (const QString &pair : overrides)
            replaced = replaced || pair.toUtf8().startsWith(name);
        if (!replaced)
            env.push_back(current);
    }
    for (const QString &pair : overrides)
        env.push_back(pair.toUtf8());
    return env;
}

std::vector<char *> pointersTo(std::vector<QByteArray> &texts)
{
    std::vector<char *> pointers;
    for (QByteArray &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

const ProbeLine *ChildRun::line(const QString &event) const
{
    for (const ProbeLine &l : lines) {
        if (l.event == event)
            return &l;
    }
    return nullptr;
}

std::optional<double> ChildRun::msTo(const QString &event) const
{
    const ProbeLine *l = line(event);
    if (!l)
        return std::nullopt;
    return double(l->clockUs - startClockUs) / 1000.0;
}

ChildRun runChild(const ChildCommand &command)
{
    ChildRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;

    std::vector<QByteArray> args{QFile::encodeName(command.program)};
    for (const QString &argument : command.arguments)
        args.push_back(argument.toUtf8());
    std::vector<QByteArray> env = environmentWith(command.environment);
    std::vector<char *> argv = pointersTo(args);
    std::vector<char *> envp = pointersTo(env);
    const QByteArray errorLog = QFile::encodeName(command.errorLog);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errorLog.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    pid_t pid = 0;
    run.startClockUs = monotonicUs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }

    QByteArray pending;
    bool homeSeen = false;
    qint64 idleSinceUs = 0;
    qint64 lastCpuUs = 0;
    qint64 lastSampleUs = run.startClockUs;
    run.end = ChildRun::End::quit;
    for (bool open = true; open;) {
        pollfd fd{out[0], POLLIN, 0};
        poll(&fd, 1, kSampleMs);
        if (fd.revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                open = false;
            } else {
                pending.append(buffer, n);
                for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
                    if (const auto line = parseProbeLine(QString::fromUtf8(pending.left(end)))) {
                        run.lines.push_back(*line);
                        homeSeen = homeSeen || line->event == QLatin1String("first home frame");
                    }
                }
            }
        }
        const qint64 now = monotonicUs();
        if (now - run.startClockUs > qint64(command.timeoutMs) * 1000) {
            run.end = ChildRun::End::timeout;
            break;
        }
        if (now - lastSampleUs >= kSampleMs * 1000) {
            const qint64 cpu = cpuTimeUs(pid);
            const bool idle = cpu - lastCpuUs < qint64(double(now - lastSampleUs) * kIdleShareOfCore);
            lastCpuUs = cpu;
            lastSampleUs = now;
            idleSinceUs = homeSeen && idle ? (idleSinceUs ? idleSinceUs : now) : 0;
            if (idleSinceUs && now - idleSinceUs >= qint64(command.idleMs) * 1000) {
                run.end = ChildRun::End::idle;
                break;
            }
        }
    }
    close(out[0]);
    if (run.end != ChildRun::End::quit)
        kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakRssKb = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}
