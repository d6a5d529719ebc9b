#pragma once

// A private PulseAudio server for one test program: a null sink (a speaker that discards
// what it plays) and a null source (a microphone that hears silence), each the default.
// Started before the application object exists, it points Qt Multimedia and GStreamer at
// itself through PULSE_SERVER, so that the test records and plays real files on a machine
// without sound hardware and never touches the user's own sound server. The server runs in
// a folder of its own (its home, runtime folder and socket), writes what it says to a log
// there (never to the test's output, which ctest reads to its end), and ends with the program,
// also when the program is killed.

#include "support/ready_line_program.h"
#include "support/stopped_process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class PrivateSoundServer
{
public:
    // Starts the server. Call before the application object is made (initMain); without
    // PulseAudio the program is pointed at no sound server and skipReason() says why.
    static void start()
    {
        static PrivateSoundServer server;
        instance() = &server;
        server.launch();
    }

    // Points the program at a sound server that does not exist, so that it sees no audio
    // device at all. Call before the application object is made.
    static void startWithoutDevices()
    {
        static PrivateSoundServer server;
        instance() = &server;
        if (server.makeFolder())
            server.pointClientsAt(server.m_folder + QStringLiteral("/absent"));
    }

    // Empty when the private server runs.
    static QString skipReason()
    {
        return instance() ? instance()->m_skipReason : QStringLiteral("no sound server started");
    }

    // Stalls the server (it is stopped, as a sound server that hangs: its clients hear nothing
    // more and get no answer), or lets it go on again.
    static void stall(bool stalled)
    {
        PrivateSoundServer *server = instance();
        if (!server || server->m_pid <= 0)
            return;
        if (stalled)
            StoppedProcess::stop(server->m_pid);
        else
            ::kill(server->m_pid, SIGCONT);
    }

    ~PrivateSoundServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::kill(m_pid, SIGCONT);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }

private:
    static PrivateSoundServer *&instance()
    {
        static PrivateSoundServer *current = nullptr;
        return current;
    }

    bool makeFolder()
    {
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/ledra-sound-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            m_skipReason = QStringLiteral("no folder for the sound server");
            return false;
        }
        m_folder = QString::fromLocal8Bit(pattern);
        return true;
    }

    // The clients of this program (Qt Multimedia's device list, GStreamer's pulsesrc and
    // pulsesink) reach only the socket and never start a server of their own.
    void pointClientsAt(const QString &socket)
    {
        const QString config = m_folder + QStringLiteral("/client.conf");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write("autospawn = no\n");
        qputenv("PULSE_SERVER", "unix:" + socket.toLocal8Bit());
        qputenv("PULSE_CLIENTCONFIG", config.toLocal8Bit());
        qputenv("PULSE_COOKIE", (m_folder + QStringLiteral("/cookie")).toLocal8Bit());
    }

    void launch()
    {
        if (!makeFolder())
            return;
        // Whatever happens next, this program sees no other sound server.
        const QString socket = m_folder + QStringLiteral("/native");
        pointClientsAt(socket);
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulseaudio.isEmpty()) {
            m_skipReason = QStringLiteral("PulseAudio is not installed (scripts/install adds it)");
            return;
        }
        const QString script = m_folder + QStringLiteral("/server.pa");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly)) {
            m_skipReason = QStringLiteral("cannot write the sound server's script");
            return;
        }
        file.write("load-module module-null-sink sink_name=ledra_test_speaker\n"
                   "load-module module-null-source source_name=ledra_test_microphone\n"
                   "load-module module-native-protocol-unix auth-anonymous=1 socket="
                   + socket.toLocal8Bit()
                   + "\n"
                     "set-default-sink ledra_test_speaker\n"
                     "set-default-source ledra_test_microphone\n");
        file.close();
        const QByteArray runtime = (m_folder + QStringLiteral("/run")).toLocal8Bit();
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        QFile::setPermissions(QString::fromLocal8Bit(runtime),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const std::string program = pulseaudio.toStdString();
        const std::string scriptArg = "--file=" + script.toStdString();
        const std::string logArg = "--log-target=file:" + m_folder.toStdString() + "/server.log";
        const std::string outputFile = m_folder.toStdString() + "/server.out";
        const QByteArray home = m_folder.toLocal8Bit();
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            // Killed with the test (a stalled server takes no other signal), and what it prints
            // goes to its folder, not to the test's output.
            becomeTestHelper(parent, outputFile, SIGKILL);
            // The server's own files stay in the folder; it registers on no session bus.
            ::setenv("HOME", home.constData(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
            ::setenv("XDG_CONFIG_HOME", (home + "/config").constData(), 1);
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
            ::unsetenv("PULSE_SERVER");
            ::execl(program.c_str(), "pulseaudio", "--daemonize=no", "-n", scriptArg.c_str(), "--exit-idle-time=-1",
                    "--use-pid-file=no", "--disable-shm=yes", "--realtime=no", "--high-priority=no", "--system=no",
                    logArg.c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        if (m_pid < 0) {
            m_skipReason = QStringLiteral("cannot start PulseAudio");
            return;
        }
        // The socket appears once the server accepts clients.
        for (int waited = 0; waited < 15000; waited += 20) {
            if (QFile::exists(socket))
                return;
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                QFile log(m_folder + QStringLiteral("/server.log"));
                m_skipReason =
                    QStringLiteral("PulseAudio did not start: ")
                    + QString::fromLocal8Bit(log.open(QIODevice::ReadOnly) ? log.readAll().right(400) : QByteArray());
                return;
            }
            ::usleep(20'000);
        }
        m_skipReason = QStringLiteral("PulseAudio did not open its socket in time");
    }

    pid_t m_pid = -1;
    QString m_folder;
    QString m_skipReason;
};
