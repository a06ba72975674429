// Start-up of the real program against an empty Qt main window.
//
// Each iteration starts both as separate processes in folders of their own
// and measures from the exec to the moment each is interactive:
//   torvex          the program; its start-up probe (enabled by the variable
//                   TORVEX_STARTUP_PROBE) reports the first call of the event
//                   getter after start-up that finds nothing to do with the
//                   frame exposed, then the program quits by window request 2
//   startup_floor   a QMainWindow with a QMdiArea and a menu bar, reporting
//                   the same moment: the floor any Qt program pays
// Both run in turn in one loop on the same X server, so the ratio stays
// meaningful on a loaded machine. Argument 0 runs them under an Xvfb server
// the benchmark starts itself (the target: under 0.5 s), 1 on Qt's offscreen
// platform.
//
// Reported per run (means over the iterations):
//   torvex_ms, floor_ms, ratio      exec to interactive, and torvex / floor
//   before_main_ms                  exec to the application main (loading,
//                                   the Qt application, the program's wiring)
//   strings_ms, frame_ms, kernel_ms the string table, the frame and menu bars,
//                                   and the palettes with the modelling kernel
//   startup_ms                      the application main's 31 steps
//   to_idle_ms                      from step 31 to the first idle getter call
//   torvex_peak_MB, floor_peak_MB   peak resident memory of each process
// The folders are made once per benchmark and kept over its runs (after one
// run that is not timed), so the runs measure the usual start, not the first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string gDisplay;  // the Xvfb server's display, empty when none runs
pid_t gXvfb = -1;

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts Xvfb on a free display; it tells which one through a pipe.
bool StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The reading end goes first: it may hold the number 3 itself.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp", nullptr};
    const int rc = posix_spawnp(&gXvfb, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        gXvfb = -1;
        return false;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        return false;
    gDisplay = ":" + number;
    return true;
}

void StopXvfb() {
    if (gXvfb > 0) {
        kill(gXvfb, SIGTERM);
        waitpid(gXvfb, nullptr, 0);
    }
    gXvfb = -1;
}

struct RunResult {
    bool ok = false;
    std::string error;
    double totalMs = 0;  // exec to interactive
    double appMs = 0;    // the application main's start to interactive
    double peakMb = 0;
    std::map<int, double> steps;  // start-up step -> ms since the application main began
};

// Folders of one benchmark, made once.
class Folders {
  public:
    Folders() {
        char pattern[] = "/tmp/torvex-startup-XXXXXX";
        base_ = mkdtemp(pattern) ? pattern : "";
        for (const char* sub : {"/run", "/config", "/data", "/all"})
            std::filesystem::create_directories(base_ + sub);
        chmod((base_ + "/run").c_str(), 0700);
    }
    ~Folders() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    const std::string& Base() const { return base_; }

  private:
    std::string base_;
};

RunResult Launch(const char* program, const Folders& folders, bool offscreen) {
    RunResult result;
    const std::string probe = folders.Base() + "/probe.txt";
    std::remove(probe.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            entry.rfind("XDG_", 0) != 0 && entry.rfind("HOME=", 0) != 0 && entry.rfind("TORVEX_", 0) != 0)
            env.push_back(entry);
    }
    const std::string& base = folders.Base();
    env.push_back("HOME=" + base);
    env.push_back("XDG_CONFIG_HOME=" + base + "/config");
    env.push_back("XDG_DATA_HOME=" + base + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + base + "/run");
    env.push_back("TORVEX_ALLUSERS_DIR=" + base + "/all");
    env.push_back(std::string("TORVEX_DATA_DIR=") + TORVEX_SOURCE_DATA_DIR);
    env.push_back("TORVEX_STARTUP_PROBE=" + probe);
    if (offscreen) {
        env.push_back("QT_QPA_PLATFORM=offscreen");
    } else {
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + gDisplay);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const int64_t start = MonotonicNs();
    pid_t pid = -1;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) {
        result.error = std::string("cannot start ") + program;
        return result;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = std::string(program) + " did not end cleanly";
        return result;
    }
    result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(probe);
    long long at = 0;
    if (!(in >> at)) {
        result.error = std::string(program) + " wrote no probe";
        return result;
    }
    result.totalMs = static_cast<double>(at - start) / 1e6;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "exposed") {
            int exposed = 0;
            fields >> exposed;
            if (!exposed) {
                result.error = std::string(program) + ": the window was never exposed";
                return result;
            }
        } else if (first == "interactive") {
            fields >> result.appMs;
        } else {
            // "<ms> Startup <n> <what>"
            std::string phase;
            int step = 0;
            if (fields >> phase >> step && phase == "Startup")
                result.steps[step] = std::atof(first.c_str());
        }
    }
    result.ok = true;
    return result;
}

double Step(const RunResult& r, int step) {
    auto it = r.steps.find(step);
    return it == r.steps.end() ? 0.0 : it->second;
}

// The duration of a step: its time less the time of the step logged before it.
double StepDuration(const RunResult& r, int step) {
    auto it = r.steps.find(step);
    if (it == r.steps.end())
        return 0.0;
    if (it == r.steps.begin())
        return it->second;
    return it->second - std::prev(it)->second;
}

void StartupVsEmptyWindow(benchmark::State& state) {
    const bool offscreen = state.range(0) == 1;
    if (!offscreen && gDisplay.empty()) {
        state.SkipWithError("no Xvfb server could be started");
        return;
    }
    Folders folders;
    // One start that is not timed: it makes the user's folders and language file.
    Launch(TORVEX_PROGRAM_PATH, folders, offscreen);
    double torvex = 0, floor = 0, ratio = 0, beforeMain = 0, strings = 0, frame = 0, kernel = 0, startup = 0,
           toIdle = 0, torvexPeak = 0, floorPeak = 0;
    int runs = 0;
    for (auto _ : state) {
        const RunResult f = Launch(STARTUP_FLOOR_PATH, folders, offscreen);
        const RunResult t = Launch(TORVEX_PROGRAM_PATH, folders, offscreen);
        if (!f.ok || !t.ok) {
            state.SkipWithError((f.ok ? t.error : f.error).c_str());
            return;
        }
        state.SetIterationTime(t.totalMs / 1000.0);
        ++runs;
        torvex += t.totalMs;
        floor += f.totalMs;
        ratio += t.totalMs / f.totalMs;
        beforeMain += t.totalMs - t.appMs;
        strings += StepDuration(t, 4);
        frame += StepDuration(t, 8);
        kernel += StepDuration(t, 21);
        startup += Step(t, 31);
        toIdle += t.appMs - Step(t, 31);
        torvexPeak = std::max(torvexPeak, t.peakMb);
        floorPeak = std::max(floorPeak, f.peakMb);
    }
    if (runs == 0)
        return;
    const double n = runs;
    state.counters["torvex_ms"] = torvex / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = ratio / n;
    state.counters["before_main_ms"] = beforeMain / n;
    state.counters["strings_ms"] = strings / n;
    state.counters["frame_ms"] = frame / n;
    state.counters["kernel_ms"] = kernel / n;
    state.counters["startup_ms"] = startup / n;
    state.counters["to_idle_ms"] = toIdle / n;
    state.counters["torvex_peak_MB"] = torvexPeak;
    state.counters["floor_peak_MB"] = floorPeak;
}

BENCHMARK(StartupVsEmptyWindow)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("offscreen")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    StartXvfb();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopXvfb();
    return 0;
}
