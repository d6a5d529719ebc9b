#pragma once

// A helper program (Xvfb, dbus-daemon) that a test starts, also before its application object
// exists, and that says on a pipe when it is ready: the first line it writes there (a display
// number, a bus address). Ends the program with the object, and with the test when the test is
// killed. What it (or a program it starts) prints goes to a log of its own, never to the test's
// output: ctest reads that to its end, so a helper left holding it would hold ctest as well.

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// In a child that a test has just forked (`parent`: the test's process): makes it end with the
// test (with `deathSignal`), also when the test is killed or was gone before this call, and
// sends what it prints to the file `log`. Ends the child when that cannot be done.
inline void becomeTestHelper(pid_t parent, const std::string &log, int deathSignal = SIGTERM)
{
    ::prctl(PR_SET_PDEATHSIG, deathSignal);
    if (::getppid() != parent)
        ::_exit(1);
    const int input = ::open("/dev/null", O_RDONLY);
    const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (input < 0 || output < 0)
        ::_exit(126);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
}

class ReadyLineProgram
{
public:
    ReadyLineProgram() = default;
    ReadyLineProgram(const ReadyLineProgram &) = delete;
    ReadyLineProgram &operator=(const ReadyLineProgram &) = delete;

    ~ReadyLineProgram() { stop(); }

    // Runs `program` with the arguments, in which "{fd}" stands for the number of the pipe it
    // writes its ready line to, and waits up to 15 s for that line; empty when it did not come.
    // Its output is appended to the file `log`.
    std::string start(const std::string &program, const std::vector<std::string> &arguments,
                      const std::string &log = "/dev/null")
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return std::string();
        std::vector<std::string> words;
        for (std::string argument : arguments) {
            const std::size_t at = argument.find("{fd}");
            if (at != std::string::npos)
                argument.replace(at, 4, std::to_string(fds[1]));
            words.push_back(argument);
        }
        launch(program, words, fds[0], log);
        ::close(fds[1]);
        std::string line;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&wait, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(fds[0]);
        return m_pid > 0 ? line : std::string();
    }

    // Runs `program` with the arguments and returns at once, for a program that says nothing
    // when it is ready (the caller looks for what it makes); `closeInChild` is a descriptor the
    // program does not get. Its output is appended to the file `log`.
    void launch(const std::string &program, const std::vector<std::string> &arguments, int closeInChild = -1,
                const std::string &log = "/dev/null")
    {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            if (closeInChild >= 0)
                ::close(closeInChild);
            becomeTestHelper(parent, log);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }

    void stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};
