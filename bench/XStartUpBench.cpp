// The start-up as users meet it: on a real X server (Xvfb, started here, no
// GPU), through Qt's xcb platform. Ozmira and a bare Qt tab window take
// turns; for each run it measures the time from the start of the process to
// its window being mapped, and the resident memory one second later. A
// further run times the calendar page's first visit, up to the page loaded
// with its script run.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since start, as a fraction, from the steady clock, so a change of the wall clock
// during a run cannot skew it.
double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ProgramFolder()
{
    char path[4096];
    // readlink writes no terminating NUL, so the length it returns bounds the string; the folder
    // is everything before the last slash, e.g. "/build/bench/x_bench" gives "/build/bench".
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        throw std::runtime_error("cannot find this program's folder");
    std::string folder(path, static_cast<std::size_t>(length));
    return folder.substr(0, folder.rfind('/'));
}

// An X server of its own, with the display number it chose.
class TXServer {
public:
    // Xvfb is started with -displayfd, so it picks a free display itself and writes that number
    // into the pipe once it is ready; the child's stderr goes to /dev/null.
    TXServer()
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipeEnds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            const std::string fd = std::to_string(pipeEnds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        char number[32] = {};
        // The read waits until Xvfb has written its number or exited; an empty read means it never
        // came up.
        const ssize_t got = ::read(pipeEnds[0], number, sizeof number - 1);
        ::close(pipeEnds[0]);
        if (got <= 0)
            throw std::runtime_error("Xvfb did not start (is it installed?)");
        m_display = ":" + std::string(number, static_cast<std::size_t>(got));
        // Trailing newline and spaces are cut, e.g. "7\n" becomes ":7".
        m_display.erase(m_display.find_last_not_of("\n ") + 1);
        // Up to 100 attempts 20 ms apart, about two seconds, for the server to accept connections.
        for (int attempt = 0; attempt < 100 && !m_connection; ++attempt) {
            m_connection = XOpenDisplay(m_display.c_str());
            if (!m_connection)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!m_connection)
            throw std::runtime_error("cannot connect to " + m_display);
        // Every top-level window's map reaches us: there is no window manager.
        XSelectInput(m_connection, DefaultRootWindow(m_connection), SubstructureNotifyMask);
        // The round trip makes sure the root window's event mask is in place before any program
        // under test can map a window.
        XSync(m_connection, False);
    }
    // The connection is closed before the server is stopped and reaped.
    ~TXServer()
    {
        if (m_connection)
            XCloseDisplay(m_connection);
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;

    const std::string& Display() const { return m_display; }

    // Waits for the first top-level window to be mapped; false on timeout.
    bool WaitForMap(Clock::time_point deadline)
    {
        // Events already queued are checked first; then select waits up to 2 ms for more on the
        // connection's socket, so the deadline is checked at least that often.
        const int fd = ConnectionNumber(m_connection);
        while (Clock::now() < deadline) {
            while (XPending(m_connection)) {
                XEvent event;
                XNextEvent(m_connection, &event);
                // Override-redirect windows such as popups and tooltips are not counted as the
                // program's window.
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return true;
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            timeval wait{0, 2000};
            ::select(fd + 1, &readable, nullptr, nullptr, &wait);
        }
        return false;
    }
    // Discards events left from earlier runs, so the next WaitForMap sees only maps from the
    // program started after it.
    void Drain()
    {
        XSync(m_connection, False);
        while (XPending(m_connection)) {
            XEvent event;
            XNextEvent(m_connection, &event);
        }
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
    ::Display* m_connection = nullptr;
};

// One X server for the whole run.
TXServer& Server()
{
    // Started on the first call and kept for every later benchmark; torn down at process exit.
    static TXServer server;
    return server;
}

// In the child, stdout goes to outputFd when one is given, otherwise to /dev/null, and stderr
// always to /dev/null; the parent gets the child's pid at once and does not wait.
pid_t Start(const std::string& program, const std::string& display, const std::vector<std::string>& environment,
            int outputFd = -1)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        for (const std::string& setting : environment)
            ::putenv(const_cast<char*>(setting.c_str()));
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(outputFd >= 0 ? outputFd : null, 1);
        ::dup2(null, 2);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// SIGTERM first, then up to 300 checks 10 ms apart (three seconds) before SIGKILL.
void End(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// VmRSS is given in kB; stod skips the leading spaces and stops at " kB", so "VmRSS:   51200 kB"
// gives 50.0 MiB. -1 when the process is gone.
double ResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

struct TStart {
    // -1 in either field means the run gave no value.
    double mapMs = -1;
    double residentMiB = -1;
};

TStart TimeStart(TXServer& server, const std::string& program)
{
    server.Drain();
    TStart result;
    // The clock starts before the fork, so the time includes fork and exec of the program.
    const Clock::time_point start = Clock::now();
    const pid_t pid = Start(program, server.Display(), {});
    if (server.WaitForMap(start + std::chrono::seconds(30))) {
        result.mapMs = MsSince(start);
        // Memory is read one second after the map, not at it.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        result.residentMiB = ResidentMiB(pid);
    }
    End(pid);
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // The copy is sorted; for an even count this takes the upper of the two middle values, e.g.
    // {1,2,3,4} gives 3; empty gives -1.
    return values.empty() ? -1 : values[values.size() / 2];
}

void BM_StartUpUnderX(benchmark::State& state)
{
    const std::string folder = ProgramFolder();
    const std::string ours = folder + "/../app/ozmira";
    const std::string bare = folder + "/bare_window";
    TXServer& server = Server();
    std::vector<double> oursMs, bareMs, oursMiB, bareMiB;
    for (auto _ : state) {
        // The two programs alternate within each iteration, so a slow spell of the machine falls
        // on both alike.
        const TStart a = TimeStart(server, ours);
        const TStart b = TimeStart(server, bare);
        // One window never mapped ends the whole benchmark with no counters.
        if (a.mapMs < 0 || b.mapMs < 0) {
            state.SkipWithError("a window was never mapped");
            return;
        }
        oursMs.push_back(a.mapMs);
        bareMs.push_back(b.mapMs);
        oursMiB.push_back(a.residentMiB);
        bareMiB.push_back(b.residentMiB);
        // Only our program's start counts as the iteration time; the bare window appears in the
        // counters alone.
        state.SetIterationTime(a.mapMs / 1000);
    }
    state.counters["ozmira_map_ms"] = Median(oursMs);
    state.counters["bare_map_ms"] = Median(bareMs);
    state.counters["ratio"] = Median(oursMs) / Median(bareMs);
    state.counters["ozmira_rss_MiB"] = Median(oursMiB);
    state.counters["bare_rss_MiB"] = Median(bareMiB);
}
// An odd count, so the median is an actual run.
BENCHMARK(BM_StartUpUnderX)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// The program opens its calendar page itself after its first paint and
// prints the time to the page's load (the start-up probe, preloaded).
void BM_CalendarFirstVisitUnderX(benchmark::State& state)
{
    const std::string ours = ProgramFolder() + "/../app/ozmira";
    TXServer& server = Server();
    std::vector<double> visits;
    for (auto _ : state) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const pid_t pid = Start(ours, server.Display(),
                                {"OZMIRA_TIME_CALENDAR_PAGE=1", "LD_PRELOAD=" OZMIRA_STARTUP_PROBE}, pipeEnds[1]);
        ::close(pipeEnds[1]);
        std::string output;
        char buffer[256];
        // Blocks until the program closes its stdout, normally at exit after printing its one
        // line.
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(got));
        ::close(pipeEnds[0]);
        End(pid);
        std::istringstream words(output);
        std::string what;
        double ms = -1;
        // The probe prints "calendar_ms" and a number; it prints -1 when the page or engine is
        // missing or 30 seconds pass.
        words >> what >> ms;
        if (what != "calendar_ms" || ms < 0) {
            state.SkipWithError("the calendar page did not load");
            return;
        }
        visits.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["calendar_ms"] = Median(visits);
}
BENCHMARK(BM_CalendarFirstVisitUnderX)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Supplies main for this benchmark program, without a QApplication of its own; the programs under
// test run in separate processes.
BENCHMARK_MAIN();
