// Start-up as a user feels it: from the exec of the program to the first click
// it answers. On a private Xvfb display with a window manager, each sample
// execs the real program (from a copy of the program folder) and, from the
// moment the window manager has its window, clicks its Settings button every
// few milliseconds until the Settings dialog appears. A bare Qt Widgets window
// whose one button opens a dialog is timed the same way, interleaved, so both
// see the same machine load. Nothing in either program is instrumented: the
// bench sees what the window manager publishes and clicks through XTest.
//
// Also timed, on a window left alone for a while after it appeared: from one
// click on Settings to the dialog.
//
// Needs Xvfb and openbox on the PATH. Usage: startup_bench [pairs [program-folder]]
// (by default the build's program folder; another build's, to compare).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SilentPlatform.h"
#include "startup/XDesktop.h"
#include "window/AppWindows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double msSince(Clock::time_point start, Clock::time_point end = Clock::now())
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// ---- child processes ----

std::vector<std::string> EnvironmentWith(const std::string& display)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0)
            result.push_back(text);
    }
    result.push_back("DISPLAY=" + display);
    return result;
}

// Starts argv with the environment given, its output to the null device
// (keepFd stays open in it).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    std::vector<char*> args, env;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    for (const std::string& entry : environment)
        env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(5ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private X server; its display name comes back through a pipe.
struct XServer {
    pid_t Pid = -1;
    std::string Display;
};

std::optional<XServer> StartXServer()
{
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    const std::vector<std::string> argv{
        "Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    // Not the bench's own output: a server left behind would hold it open.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    XServer server;
    const int failed = posix_spawnp(&server.Pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed) {
        close(ends[0]);
        return std::nullopt;
    }
    std::string number;
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ends[0]);
    if (number.empty()) {
        Stop(server.Pid);
        return std::nullopt;
    }
    server.Display = ":" + number;
    return server;
}

// ---- one start ----

constexpr auto ClickEvery = 10ms;
constexpr auto SettleTime = 1500ms;
const std::string DialogTitle = "Settings";

struct Start {
    double WindowMs = -1;     // exec to the main window managed
    double AnsweredMs = -1;   // exec to the Settings dialog managed
    double ClickMs = -1;      // a settled window: its one click to the dialog
};

// Runs argv; clicks at `at` in its main window as soon as it appears (or, when
// settled, once after it was left alone for SettleTime) until its dialog appears.
Start TimeStart(XDesktop& screen, const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                QPoint at, bool settled)
{
    // Known by the process, not by id: the X server gives a new client the ids of one gone.
    std::set<XDesktop::WindowId> seen;
    Start times;
    const auto begin = Clock::now();
    const pid_t pid = Spawn(argv, environment);
    if (pid <= 0)
        return times;
    std::optional<XDesktop::WindowId> main;
    Clock::time_point shown, lastClick;
    auto nextClick = begin;
    const auto deadline = begin + 60s;
    while (times.AnsweredMs < 0 && Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before it answered (status %d)\n", argv[0].c_str(), status);
            return times;
        }
        if (screen.clientsChanged(1000us)) {
            for (XDesktop::WindowId window : screen.clients()) {
                if (screen.pidOf(window) != pid || !seen.insert(window).second)
                    continue;
                if (screen.titleOf(window) == DialogTitle && main) {
                    times.AnsweredMs = msSince(begin);
                    times.ClickMs = msSince(lastClick);
                } else if (!main) {
                    main = window;
                    shown = Clock::now();
                    times.WindowMs = msSince(begin, shown);
                    nextClick = settled ? shown + SettleTime : shown;
                }
            }
        }
        const auto now = Clock::now();
        if (main && times.AnsweredMs < 0 && now >= nextClick) {
            screen.click(*main, at.x(), at.y());
            lastClick = now;
            // Unanswered, a settled window is clicked again after a while.
            nextClick = now + (settled ? 2000ms : ClickEvery);
        }
    }
    Stop(pid);
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The Settings button's centre in the main window, as the window lays it out
// (made offscreen in a child, which then exits).
std::optional<QPoint> LocateSettings(const QString& self, const QString& programFolder)
{
    QTemporaryDir scratch;
    const QString out = scratch.filePath(QStringLiteral("place"));
    const std::string command = "QT_QPA_PLATFORM=offscreen '" + self.toStdString() + "' --locate '" +
                                programFolder.toStdString() + "' > '" + out.toStdString() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> numbers = file.readAll().trimmed().split(' ');
    if (numbers.size() != 2)
        return std::nullopt;
    return QPoint(numbers[0].toInt(), numbers[1].toInt());
}

int Locate(int argc, char** argv)
{
    QApplication application(argc, argv);
    SilentPlatform platform;
    const AppWindows windows = CreateAppWindows(platform, QString::fromLocal8Bit(argv[2]), {});
    const QWidget& main = windows.mainWindow();
    const auto* button = main.findChild<QWidget*>(QStringLiteral("sbtnOptions"));
    if (!button)
        return 1;
    const QPoint centre = button->mapTo(&main, button->rect().center());
    std::printf("%d %d\n", centre.x(), centre.y());
    std::fflush(stdout);
    _exit(0);   // leaves the program folder as it was
}

bool CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isSymLink()) {
            if (!QFile::link(entry.symLinkTarget(), target))
                return false;
        } else if (entry.isDir()) {
            if (!CopyFolder(entry.filePath(), target))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--locate")
        return Locate(argc, argv);

    QCoreApplication driver(argc, argv);
    const int pairs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 9;
    const QString source = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(LUMORA_PROGRAM_DIR);
    QTemporaryDir scratch;
    const QString programFolder = scratch.filePath(QStringLiteral("program"));
    if (!CopyFolder(source, programFolder)) {
        std::fprintf(stderr, "could not copy the program folder %s\n", qPrintable(source));
        return 1;
    }
    const std::optional<QPoint> settings = LocateSettings(QCoreApplication::applicationFilePath(), programFolder);
    if (!settings) {
        std::fprintf(stderr, "could not find the Settings button\n");
        return 1;
    }

    const std::optional<XServer> server = StartXServer();
    if (!server) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    std::unique_ptr<XDesktop> desktop = XDesktop::Open(server->Display);
    if (!desktop) {
        std::fprintf(stderr, "no XTest on %s\n", server->Display.c_str());
        Stop(server->Pid);
        return 1;
    }
    XDesktop& screen = *desktop;
    const std::vector<std::string> environment = EnvironmentWith(server->Display);
    const pid_t windowManager = Spawn({"openbox"}, environment);
    const auto wmDeadline = Clock::now() + 10s;
    while (!screen.windowManagerRuns() && Clock::now() < wmDeadline)
        std::this_thread::sleep_for(20ms);
    if (!screen.windowManagerRuns()) {
        std::fprintf(stderr, "no window manager came up (is openbox installed?)\n");
        Stop(windowManager);
        Stop(server->Pid);
        return 1;
    }

    const std::vector<std::string> program{QDir(programFolder).filePath(QStringLiteral("lumora")).toStdString()};
    const std::vector<std::string> bare{LUMORA_BARE_WINDOW, std::to_string(settings->x()),
                                        std::to_string(settings->y())};
    const QString preferences = QDir(programFolder).filePath(QStringLiteral("Preferences.ini"));
    // Each start finds the preferences the first one left, whatever a stray click changed.
    TimeStart(screen, program, environment, *settings, false);
    TimeStart(screen, bare, environment, *settings, false);
    QFile::copy(preferences, scratch.filePath(QStringLiteral("Preferences.ini")));
    const auto startProgram = [&](bool settled) {
        QFile::remove(preferences);
        QFile::copy(scratch.filePath(QStringLiteral("Preferences.ini")), preferences);
        return TimeStart(screen, program, environment, *settings, settled);
    };

    std::vector<double> bareWindow, bareAnswered, window, answered, settledClick;
    int failed = 0;
    for (int i = 0; i < pairs; ++i) {
        const Start b = TimeStart(screen, bare, environment, *settings, false);
        const Start p = startProgram(false);
        const Start s = startProgram(true);
        std::fprintf(stderr, "pair %d: bare %.1f/%.1f ms, converter %.1f/%.1f ms, settled click %.1f ms\n", i + 1,
                     b.WindowMs, b.AnsweredMs, p.WindowMs, p.AnsweredMs, s.ClickMs);
        if (b.AnsweredMs < 0 || p.AnsweredMs < 0 || s.AnsweredMs < 0) {
            ++failed;
            continue;
        }
        bareWindow.push_back(b.WindowMs);
        bareAnswered.push_back(b.AnsweredMs);
        window.push_back(p.WindowMs);
        answered.push_back(p.AnsweredMs);
        settledClick.push_back(s.ClickMs);
    }
    desktop.reset();
    Stop(windowManager);
    Stop(server->Pid);
    if (bareAnswered.empty()) {
        std::fprintf(stderr, "no start was answered\n");
        return 1;
    }

    const int n = static_cast<int>(bareAnswered.size());
    std::printf("Xvfb with openbox; medians of %d interleaved pairs%s\n", n,
                failed ? (", " + std::to_string(failed) + " unanswered left out").c_str() : "");
    std::printf("bare Qt window:  window after %7.1f ms, first answered click after %7.1f ms\n", Median(bareWindow),
                Median(bareAnswered));
    std::printf("converter:       window after %7.1f ms, first answered click after %7.1f ms\n", Median(window),
                Median(answered));
    std::printf("Settings dialog after a click on a settled converter window: %.1f ms (goal: at most 50)\n",
                Median(settledClick));
    std::printf("ratio: %.2f (first answered click, converter / bare window; goal: at most 1.30)\n",
                Median(answered) / Median(bareAnswered));
    return 0;
}
