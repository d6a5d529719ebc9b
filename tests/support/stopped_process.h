// Stops another process as one that hangs (SIGSTOP) and returns once it has stopped.
//
// A stop signal is taken by one of the process's threads, which then stops the others: until
// that thread has run, the rest go on. On a busy machine a process whose main thread waits for
// the CPU can thus still answer on another thread (a D-Bus or audio thread) after kill()
// returned, so a test that means "it hangs from now on" waits until every thread is stopped.
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace StoppedProcess {

// True when every thread of `pid` is stopped (state T or t in /proc).
inline bool allThreadsStopped(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return false;
    for (const QString &thread : threads) {
        QFile stat(tasks + QLatin1Char('/') + thread + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) S ...": the name may hold spaces and brackets, the state follows the last ')'.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size())
            return false;
        const char state = line.at(close + 2);
        if (state != 'T' && state != 't')
            return false;
    }
    return true;
}

// Sends SIGSTOP and waits (at most `waitMs`, a bound for a machine that never lets the process
// run) until the whole process has stopped. False when it could not be stopped.
inline bool stop(pid_t pid, int waitMs = 60000)
{
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    const QDeadlineTimer deadline(waitMs);
    while (!allThreadsStopped(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

}  // namespace StoppedProcess
