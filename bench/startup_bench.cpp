// Start-up and quit of the real program against two floors, on X servers of
// the benchmark's own, with and without a window manager, and offscreen.
//
// Each iteration starts the three as separate processes in folders of their
// own, in an order that turns from one iteration to the next, and measures
// from the exec to two moments:
//   mapped       the first window of the process mapped on the screen, as the
//                X server reports it (a MapNotify on the root window's
//                substructure: the program's own top-level without a window
//                manager, the frame the window manager made for it with one);
//                a tool that polls for the window instead (xdotool search
//                --sync looks again every half second) overstates this moment
//                by up to 0.5 s
//   interactive  the moment the process reports itself ready:
//                torvex          its start-up probe (enabled by the variable
//                                TORVEX_STARTUP_PROBE) reports the first call
//                                of the event getter after start-up that finds
//                                nothing to do with the frame exposed, then
//                                the program quits by window request 2
//                startup_floor   a QMainWindow with a QMdiArea and a menu bar,
//                                reporting the same moment: the floor any Qt
//                                program pays
//                startup_floor gl  the same window making the OpenGL context
//                                a drawing window uses (with its frame buffer,
//                                one cleared frame read back): the floor of a
//                                Qt program that shows an OpenGL picture; the
//                                targets are interactive within 1.5x of it and
//                                idle resident memory within 1.2x of its
//                startup_floor gl-draw  the same with one shaded triangle and
//                                one line in the frame: what drawing anything
//                                costs under a software driver, which compiles
//                                shaders for it (reported beside, no target)
// and from interactive to the process's end (the quit: under 0.3 s).
// The argument picks the conditions:
//   0  an Xvfb server alone
//   1  an Xvfb server with openbox managing it (a reparenting window manager):
//      the target is a first mapped window within 0.5 s of the exec
//   2  Qt's offscreen platform (nothing is mapped: interactive only; it has no
//      OpenGL, so the OpenGL floor does not run)
// The X servers (and openbox) are started once, before the benchmarks run.
// Other builds of the program, named in TORVEX_STARTUP_OTHER_PROGRAMS (paths
// separated by ":"), each run as StartupOf_<file name> in the same invocation,
// against floors measured in that run: two builds compared side by side.
//
// What all produce: a main window with a menu bar, mapped and exposed; each
// run checks that a window was mapped (under the window manager: that it was
// framed, reparented into a window of the manager's) and that the process saw
// its window exposed, and skips loudly otherwise.
//
// Reported per run (means over the iterations; the benchmark's time is the
// program's first-mapped moment, or its interactive moment offscreen):
//   torvex_map_ms, floor_map_ms, map_ratio   exec to the first mapped window
//   gl_floor_map_ms, gl_map_ratio            the same against the OpenGL floor
//   torvex_ms, floor_ms, ratio               exec to interactive
//   gl_floor_ms, gl_ratio                    the same against the OpenGL floor
//   torvex_idle_MB, floor_idle_MB, gl_floor_idle_MB, idle_MB_ratio
//                                   resident memory at the interactive moment
//                                   (the ratio against the OpenGL floor)
//   drawn_floor_ms, drawn_ratio, drawn_floor_idle_MB, drawn_idle_MB_ratio
//                                   interactive and idle memory of the drawing
//                                   floor, and the program's against them
//   torvex_quit_ms, floor_quit_ms   interactive (the quit asked for) to the
//                                   process's end
//   after_log_ms                    the session log's end to the process's end:
//                                   what runs after the shut-down steps
//   before_main_ms                  exec to the application main (loading,
//                                   the Qt application, the program's wiring)
//   frame_shown_ms                  from the application main to the frame
//                                   made and shown (its step 8)
//   show_to_map_ms                  from the frame shown to its mapping: the
//                                   window manager's part
//   strings_ms, frame_ms, kernel_ms, drawing_ms
//                                   the string table, the frame and menu bars,
//                                   the palettes with the modelling kernel, and
//                                   the drawing layer
//   startup_ms                      the application main's 31 steps
//   to_idle_ms                      from step 31 to the first idle getter call
//   torvex_peak_MB, floor_peak_MB, gl_floor_peak_MB   peak resident memory
//   idle_libraries, idle_libraries_MB  the shared libraries the program has
//                                   loaded at the interactive moment (its probe
//                                   reads /proc/self/maps) and the MB they map
//   own_libraries, own_libraries_MB    of them, the program's own (the one
//                                   library of its code and the modules beside
//                                   it, or the per-folder libraries the test
//                                   programs link)
//   drawn_floor_libraries, drawn_floor_libraries_MB  the same of the drawing floor
//   quit_above_floor_ms             torvex_quit_ms less floor_quit_ms (target:
//                                   within 50 ms)
// The targets against the drawing floor: drawn_ratio within 1.5 and
// drawn_idle_MB_ratio within 1.25.
//
// QuitByKeysWithDocument quits as a user does: the program opens a saved
// document (a block and a plane surface over it, written by the desktop
// suite's document writer), and once its probe reports it interactive the
// benchmark presses Ctrl+Q through XTest (xdotool), the menu's keyboard path;
// the floors (the plain and the drawing one) have a File > Exit on Ctrl+Q and
// are quit the same way. Under openbox, which gives the new window the focus.
// Reported: torvex_key_quit_ms, floor_key_quit_ms, drawn_floor_key_quit_ms
// (from the key press sent to the process's end), key_quit_above_floor_ms
// (torvex's less the plain floor's; target: within 50 ms) and
// key_quit_ratio (torvex's over the drawing floor's), with torvex_ms, the
// start to interactive with the document, and after_log_ms, the session
// log's end to the process's end.
// The folders are made once per benchmark and kept over its runs (after one
// run that is not timed), so the runs measure the usual start, not the first.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/processes.h"
#include "tests/support/installed_marker.h"

namespace {

using torvex::desktop::BaseEnvironment;
using torvex::desktop::Spawn;
using torvex::desktop::Stop;

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A private Xvfb server on a free display (it tells which through a pipe),
// optionally with openbox managing it, in a home folder of its own.
class XServer {
  public:
    explicit XServer(bool windowManager) {
        if (!StartXvfb())
            return;
        if (windowManager && !StartOpenbox()) {
            display_.clear();
            return;
        }
    }
    ~XServer() {
        Stop(openbox_);
        Stop(xvfb_);
        if (!home_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(home_, ec);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The display, empty when the server (or its window manager) did not start.
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

  private:
    bool StartXvfb() {
        // -noreset: without it the server resets whenever its last client leaves,
        // and a connection made meanwhile fails.
        xvfb_ = torvex::desktop::StartXvfb({"-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                           &display_);
        if (display_.empty()) {
            error_ = "no Xvfb server could be started";
            return false;
        }
        return true;
    }

    // Starts openbox and waits until it manages the screen: it then names
    // itself on the root window (_NET_SUPPORTING_WM_CHECK).
    bool StartOpenbox() {
        char pattern[] = "/tmp/torvex-startup-wm-XXXXXX";
        home_ = mkdtemp(pattern) ? pattern : "";
        std::vector<std::string> env = BaseEnvironment();
        env.push_back("HOME=" + home_);
        env.push_back("XDG_CONFIG_HOME=" + home_ + "/config");
        env.push_back("XDG_CACHE_HOME=" + home_ + "/cache");
        env.push_back("DISPLAY=" + display_);
        openbox_ = Spawn({"openbox", "--sm-disable"}, env);
        if (openbox_ <= 0) {
            error_ = "openbox could not be started";
            return false;
        }
        xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            error_ = "the X server does not answer";
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        bool managed = false;
        for (int i = 0; atom && i < 1000 && !managed; ++i) {
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            managed = p && xcb_get_property_value_length(p) == 4;
            free(p);
            if (!managed)
                usleep(10000);
        }
        free(atom);
        xcb_disconnect(c);
        if (!managed)
            error_ = "openbox did not take over the screen";
        return managed;
    }

    std::string display_, error_, home_;
    pid_t xvfb_ = -1, openbox_ = -1;
};

XServer* gBare = nullptr;     // Xvfb alone
XServer* gManaged = nullptr;  // Xvfb with openbox

// The conditions of one benchmark.
enum class Conditions { bare = 0, windowManager = 1, offscreen = 2 };

const XServer* ServerFor(Conditions conditions) {
    switch (conditions) {
        case Conditions::bare:
            return gBare;
        case Conditions::windowManager:
            return gManaged;
        default:
            return nullptr;
    }
}

// Watches the screen of a display for windows being mapped and reparented,
// from the moment it is made (its selection is in force when it returns).
class MapWatch {
  public:
    explicit MapWatch(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        // A round trip: the server has the selection before anything starts.
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        ok_ = true;
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool Ok() const { return ok_; }
    int Fd() const { return xcb_get_file_descriptor(connection_); }

    // Reads what has arrived; the first window mapped (not an override-redirect
    // one: menus and tips) is noted with the time it was read.
    void Read() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
            const int type = e->response_type & 0x7f;
            if (type == XCB_REPARENT_NOTIFY) {
                frames_.insert(reinterpret_cast<xcb_reparent_notify_event_t*>(e)->parent);
            } else if (type == XCB_MAP_NOTIFY && mappedAt_ == 0) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!m->override_redirect) {
                    mappedAt_ = MonotonicNs();
                    mapped_ = m->window;
                    framed_ = frames_.count(m->window) != 0;
                }
            }
            free(e);
        }
    }

    int64_t MappedAt() const { return mappedAt_; }
    // Whether the first window mapped was a frame holding another window.
    bool Framed() const { return framed_; }

  private:
    xcb_connection_t* connection_ = nullptr;
    bool ok_ = false;
    std::set<xcb_window_t> frames_;
    int64_t mappedAt_ = 0;
    xcb_window_t mapped_ = 0;
    bool framed_ = false;
};

struct RunResult {
    bool ok = false;
    std::string error;
    double mapMs = 0;        // exec to the first window mapped (0 offscreen)
    double totalMs = 0;      // exec to interactive
    double appMs = 0;        // the application main's start to interactive
    double quitMs = 0;       // interactive (the quit asked for) to the process's end
    double afterLogMs = -1;  // the session log's last line to the process's end (-1: not reported)
    double peakMb = 0;
    double idleMb = 0;       // resident memory at the interactive moment
    int libraries = 0;       // shared libraries loaded at the interactive moment
    double librariesMb = 0;  // what they map
    int ownLibraries = 0;    // of them, the program's own (from its library folder)
    double ownLibrariesMb = 0;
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
        // An installed program past its first run: the start does not stop
        // at the first run's language question, which would wait for an answer.
        torvex::test::WriteInstalledMarker(base_ + "/all");
    }
    ~Folders() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    const std::string& Base() const { return base_; }

  private:
    std::string base_;
};

// Watches a folder for one file being renamed into it (the probe's file,
// written whole under another name): the program's own signal that it is
// interactive.
class FileWatch {
  public:
    FileWatch(const std::string& folder, const std::string& name) : name_(name) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    }
    ~FileWatch() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
    int Fd() const { return fd_; }
    // Reads what has arrived; true once the file has been renamed into place.
    bool Arrived() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && name_ == e->name)
                    arrived_ = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return arrived_;
    }

  private:
    std::string name_;
    int fd_ = -1;
    bool arrived_ = false;
};

// Waits for the process to end, reading the screen's events meanwhile; its
// resource use comes back in usage. With a file watch, `arrived` runs once
// when the file is there.
bool WaitWatching(pid_t pid, MapWatch* watch, int* status, rusage* usage, FileWatch* file = nullptr,
                  const std::function<void()>& arrived = {}) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return false;
    bool fired = false;
    for (;;) {
        pollfd fds[3] = {{pidfd, POLLIN, 0},
                         {watch ? watch->Fd() : -1, POLLIN, 0},
                         {file && !fired ? file->Fd() : -1, POLLIN, 0}};
        poll(fds, 3, 1000);
        if (watch)
            watch->Read();
        if (file && !fired && (fds[2].revents & POLLIN) && file->Arrived()) {
            fired = true;
            arrived();
        }
        if (fds[0].revents & POLLIN)
            break;
    }
    close(pidfd);
    if (watch)
        watch->Read();
    return wait4(pid, status, 0, usage) == pid;
}

// How a run ends: the probe quits the program by window request, or the
// benchmark presses the keys given once the probe reports it interactive.
struct Quit {
    std::string keys;  // xdotool key names ("ctrl+q"); empty: the probe quits
};

RunResult Launch(const std::vector<std::string>& command, const Folders& folders, Conditions conditions,
                 const Quit& quit = {}) {
    const char* program = command.front().c_str();
    RunResult result;
    const std::string probe = folders.Base() + "/probe.txt";
    std::remove(probe.c_str());
    std::vector<std::string> env = BaseEnvironment();
    const std::string& base = folders.Base();
    env.push_back("HOME=" + base);
    env.push_back("XDG_CONFIG_HOME=" + base + "/config");
    env.push_back("XDG_DATA_HOME=" + base + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + base + "/run");
    env.push_back("TORVEX_ALLUSERS_DIR=" + base + "/all");
    env.push_back(std::string("TORVEX_DATA_DIR=") + TORVEX_SOURCE_DATA_DIR);
    env.push_back("TORVEX_STARTUP_PROBE=" + probe);
    const bool byKeys = !quit.keys.empty();
    if (byKeys)
        env.push_back("TORVEX_STARTUP_PROBE_QUIT=user");
    std::unique_ptr<MapWatch> watch;
    if (const XServer* server = ServerFor(conditions)) {
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + server->Display());
        watch = std::make_unique<MapWatch>(server->Display());
        if (!watch->Ok()) {
            result.error = "the X server does not answer";
            return result;
        }
    } else {
        env.push_back("QT_QPA_PLATFORM=offscreen");
    }

    if (byKeys && !ServerFor(conditions)) {
        result.error = "keys need an X server";
        return result;
    }
    std::unique_ptr<FileWatch> file;
    if (byKeys)
        file = std::make_unique<FileWatch>(folders.Base(), "probe.txt");
    int64_t keysAt = 0;
    pid_t keysPid = -1;
    const auto pressKeys = [&] {
        std::vector<std::string> keysEnv = BaseEnvironment();
        keysEnv.push_back("DISPLAY=" + ServerFor(conditions)->Display());
        keysAt = MonotonicNs();
        keysPid = Spawn({"xdotool", "key", "--delay", "0", quit.keys}, keysEnv);
    };

    const int64_t start = MonotonicNs();
    const pid_t pid = Spawn(command, env);
    if (pid <= 0) {
        result.error = std::string("cannot start ") + program;
        return result;
    }
    int status = 0;
    rusage usage{};
    const bool waited = WaitWatching(pid, watch.get(), &status, &usage, file.get(), pressKeys);
    const int64_t end = MonotonicNs();
    if (keysPid > 0)
        waitpid(keysPid, nullptr, 0);
    if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = std::string(program) + " did not end cleanly";
        return result;
    }
    if (byKeys && keysAt == 0) {
        result.error = std::string(program) + " ended before its probe reported it interactive";
        return result;
    }
    if (watch) {
        if (watch->MappedAt() == 0) {
            result.error = std::string(program) + ": no window was mapped";
            return result;
        }
        if (conditions == Conditions::windowManager && !watch->Framed()) {
            result.error = std::string(program) + ": the window manager did not frame the first window";
            return result;
        }
        result.mapMs = static_cast<double>(watch->MappedAt() - start) / 1e6;
    }
    result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(probe);
    long long at = 0;
    if (!(in >> at)) {
        result.error = std::string(program) + " wrote no probe";
        return result;
    }
    result.totalMs = static_cast<double>(at - start) / 1e6;
    result.quitMs = static_cast<double>(end - (byKeys ? keysAt : at)) / 1e6;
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
        } else if (first == "resident") {
            long kb = 0;
            fields >> kb;
            result.idleMb = static_cast<double>(kb) / 1024.0;
        } else if (first == "library") {
            long kb = 0;
            std::string path;
            fields >> kb >> path;
            ++result.libraries;
            result.librariesMb += static_cast<double>(kb) / 1024.0;
            if (path.rfind(TORVEX_LIBRARY_DIR "/", 0) == 0 ||
                path.rfind(TORVEX_PROGRAM_LIBRARY_DIR "/", 0) == 0) {
                ++result.ownLibraries;
                result.ownLibrariesMb += static_cast<double>(kb) / 1024.0;
            }
        } else if (first == "session_ended") {
            long long endedAt = 0;
            fields >> endedAt;
            result.afterLogMs = static_cast<double>(end - endedAt) / 1e6;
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

void StartupOf(benchmark::State& state, const std::string& program) {
    const auto conditions = static_cast<Conditions>(state.range(0));
    const XServer* server = ServerFor(conditions);
    if (conditions != Conditions::offscreen && (server == nullptr || server->Display().empty())) {
        state.SkipWithError(server != nullptr ? server->Error().c_str() : "no X server");
        return;
    }
    const bool onScreen = server != nullptr;
    // Qt's offscreen platform has no OpenGL: there the second floor has no context to make.
    const bool withGLFloor = onScreen;
    const std::vector<std::string> torvexCommand{program};
    const std::vector<std::string> floorCommand{STARTUP_FLOOR_PATH};
    const std::vector<std::string> glFloorCommand{STARTUP_FLOOR_PATH, "gl"};
    const std::vector<std::string> drawnFloorCommand{STARTUP_FLOOR_PATH, "gl-draw"};
    Folders folders;
    // One start that is not timed: it makes the user's folders and language file.
    Launch(torvexCommand, folders, conditions);
    struct Sums {
        double torvexMap = 0, floorMap = 0, glFloorMap = 0, mapRatio = 0, glMapRatio = 0;
        double torvex = 0, floor = 0, glFloor = 0, ratio = 0, glRatio = 0;
        double beforeMain = 0, frameShown = 0, showToMap = 0, strings = 0, frame = 0, kernel = 0, drawing = 0,
               startup = 0, toIdle = 0;
        double torvexIdle = 0, floorIdle = 0, glFloorIdle = 0, idleRatio = 0;
        double drawnFloor = 0, drawnRatio = 0, drawnFloorIdle = 0, drawnIdleRatio = 0;
        double torvexQuit = 0, floorQuit = 0, afterLog = 0;
        double torvexPeak = 0, floorPeak = 0, glFloorPeak = 0;
        double libraries = 0, librariesMb = 0, ownLibraries = 0, ownLibrariesMb = 0;
        double drawnLibraries = 0, drawnLibrariesMb = 0;
    } sum;
    int runs = 0;
    for (auto _ : state) {
        // The four start in an order that turns each iteration, so none is always first.
        RunResult f, g, d, t;
        for (int k = 0; k < 4; ++k) {
            switch ((runs + k) % 4) {
                case 0:
                    f = Launch(floorCommand, folders, conditions);
                    break;
                case 1:
                    if (withGLFloor)
                        g = Launch(glFloorCommand, folders, conditions);
                    break;
                case 2:
                    if (withGLFloor)
                        d = Launch(drawnFloorCommand, folders, conditions);
                    break;
                default:
                    t = Launch(torvexCommand, folders, conditions);
                    break;
            }
        }
        if (!f.ok || !t.ok || (withGLFloor && (!g.ok || !d.ok))) {
            state.SkipWithError((!f.ok ? f.error : !t.ok ? t.error : !g.ok ? g.error : d.error).c_str());
            return;
        }
        if (t.afterLogMs < 0) {
            state.SkipWithError("torvex reported no end of its session log");
            return;
        }
        state.SetIterationTime((onScreen ? t.mapMs : t.totalMs) / 1000.0);
        ++runs;
        sum.torvexMap += t.mapMs;
        sum.floorMap += f.mapMs;
        sum.torvex += t.totalMs;
        sum.floor += f.totalMs;
        sum.ratio += t.totalMs / f.totalMs;
        if (onScreen) {
            sum.mapRatio += t.mapMs / f.mapMs;
            sum.glFloorMap += g.mapMs;
            sum.glMapRatio += t.mapMs / g.mapMs;
            sum.glFloor += g.totalMs;
            sum.glRatio += t.totalMs / g.totalMs;
            sum.glFloorIdle += g.idleMb;
            sum.idleRatio += t.idleMb / g.idleMb;
            sum.glFloorPeak = std::max(sum.glFloorPeak, g.peakMb);
            sum.drawnFloor += d.totalMs;
            sum.drawnRatio += t.totalMs / d.totalMs;
            sum.drawnFloorIdle += d.idleMb;
            sum.drawnIdleRatio += t.idleMb / d.idleMb;
            sum.drawnLibraries += d.libraries;
            sum.drawnLibrariesMb += d.librariesMb;
        }
        sum.libraries += t.libraries;
        sum.librariesMb += t.librariesMb;
        sum.ownLibraries += t.ownLibraries;
        sum.ownLibrariesMb += t.ownLibrariesMb;
        const double main = t.totalMs - t.appMs;
        sum.beforeMain += main;
        sum.frameShown += Step(t, 8);
        if (onScreen)
            sum.showToMap += t.mapMs - main - Step(t, 8);
        sum.strings += StepDuration(t, 4);
        sum.frame += StepDuration(t, 8);
        sum.kernel += StepDuration(t, 21);
        sum.drawing += StepDuration(t, 24);
        sum.startup += Step(t, 31);
        sum.toIdle += t.appMs - Step(t, 31);
        sum.torvexIdle += t.idleMb;
        sum.floorIdle += f.idleMb;
        sum.torvexQuit += t.quitMs;
        sum.floorQuit += f.quitMs;
        sum.afterLog += t.afterLogMs;
        sum.torvexPeak = std::max(sum.torvexPeak, t.peakMb);
        sum.floorPeak = std::max(sum.floorPeak, f.peakMb);
    }
    if (runs == 0)
        return;
    const double n = runs;
    if (onScreen) {
        state.counters["torvex_map_ms"] = sum.torvexMap / n;
        state.counters["floor_map_ms"] = sum.floorMap / n;
        state.counters["map_ratio"] = sum.mapRatio / n;
        state.counters["gl_floor_map_ms"] = sum.glFloorMap / n;
        state.counters["gl_map_ratio"] = sum.glMapRatio / n;
        state.counters["show_to_map_ms"] = sum.showToMap / n;
        state.counters["gl_floor_ms"] = sum.glFloor / n;
        state.counters["gl_ratio"] = sum.glRatio / n;
        state.counters["gl_floor_idle_MB"] = sum.glFloorIdle / n;
        state.counters["idle_MB_ratio"] = sum.idleRatio / n;
        state.counters["gl_floor_peak_MB"] = sum.glFloorPeak;
        state.counters["drawn_floor_ms"] = sum.drawnFloor / n;
        state.counters["drawn_ratio"] = sum.drawnRatio / n;
        state.counters["drawn_floor_idle_MB"] = sum.drawnFloorIdle / n;
        state.counters["drawn_idle_MB_ratio"] = sum.drawnIdleRatio / n;
        state.counters["drawn_floor_libraries"] = sum.drawnLibraries / n;
        state.counters["drawn_floor_libraries_MB"] = sum.drawnLibrariesMb / n;
    }
    state.counters["idle_libraries"] = sum.libraries / n;
    state.counters["idle_libraries_MB"] = sum.librariesMb / n;
    state.counters["own_libraries"] = sum.ownLibraries / n;
    state.counters["own_libraries_MB"] = sum.ownLibrariesMb / n;
    state.counters["quit_above_floor_ms"] = (sum.torvexQuit - sum.floorQuit) / n;
    state.counters["torvex_ms"] = sum.torvex / n;
    state.counters["floor_ms"] = sum.floor / n;
    state.counters["ratio"] = sum.ratio / n;
    state.counters["before_main_ms"] = sum.beforeMain / n;
    state.counters["frame_shown_ms"] = sum.frameShown / n;
    state.counters["strings_ms"] = sum.strings / n;
    state.counters["frame_ms"] = sum.frame / n;
    state.counters["kernel_ms"] = sum.kernel / n;
    state.counters["drawing_ms"] = sum.drawing / n;
    state.counters["startup_ms"] = sum.startup / n;
    state.counters["to_idle_ms"] = sum.toIdle / n;
    state.counters["torvex_idle_MB"] = sum.torvexIdle / n;
    state.counters["floor_idle_MB"] = sum.floorIdle / n;
    state.counters["torvex_quit_ms"] = sum.torvexQuit / n;
    state.counters["floor_quit_ms"] = sum.floorQuit / n;
    state.counters["after_log_ms"] = sum.afterLog / n;
    state.counters["torvex_peak_MB"] = sum.torvexPeak;
    state.counters["floor_peak_MB"] = sum.floorPeak;
}

void StartupVsEmptyWindow(benchmark::State& state) {
    StartupOf(state, TORVEX_PROGRAM_PATH);
}

BENCHMARK(StartupVsEmptyWindow)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("conditions")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void QuitByKeysWithDocument(benchmark::State& state) {
    const auto conditions = static_cast<Conditions>(state.range(0));
    const XServer* server = ServerFor(conditions);
    if (server == nullptr || server->Display().empty()) {
        state.SkipWithError(server != nullptr ? server->Error().c_str() : "no X server");
        return;
    }
    Folders folders;
    const std::string document = folders.Base() + "/part.tx";
    {
        std::vector<std::string> env = BaseEnvironment();
        env.push_back("HOME=" + folders.Base());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back(std::string("TORVEX_DATA_DIR=") + TORVEX_SOURCE_DATA_DIR);
        const pid_t writer = Spawn({DOCUMENT_WRITER_PATH, "capped", document}, env);
        int status = 0;
        if (writer <= 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0 || !std::filesystem::exists(document)) {
            state.SkipWithError("the document writer made no document");
            return;
        }
    }
    const std::vector<std::string> torvexCommand{TORVEX_PROGRAM_PATH, document};
    const std::vector<std::string> floorCommand{STARTUP_FLOOR_PATH};
    const std::vector<std::string> drawnFloorCommand{STARTUP_FLOOR_PATH, "gl-draw"};
    const Quit keys{"ctrl+q"};
    // One start that is not timed: it makes the user's folders and language file.
    Launch(torvexCommand, folders, conditions, keys);
    double torvex = 0, torvexQuit = 0, floorQuit = 0, drawnQuit = 0, ratio = 0, afterLog = 0;
    int runs = 0;
    for (auto _ : state) {
        RunResult f, d, t;
        for (int k = 0; k < 3; ++k) {
            switch ((runs + k) % 3) {
                case 0:
                    f = Launch(floorCommand, folders, conditions, keys);
                    break;
                case 1:
                    d = Launch(drawnFloorCommand, folders, conditions, keys);
                    break;
                default:
                    t = Launch(torvexCommand, folders, conditions, keys);
                    break;
            }
        }
        if (!f.ok || !d.ok || !t.ok) {
            state.SkipWithError((!f.ok ? f.error : !d.ok ? d.error : t.error).c_str());
            return;
        }
        state.SetIterationTime(t.quitMs / 1000.0);
        ++runs;
        torvex += t.totalMs;
        torvexQuit += t.quitMs;
        floorQuit += f.quitMs;
        drawnQuit += d.quitMs;
        ratio += t.quitMs / d.quitMs;
        afterLog += t.afterLogMs;
    }
    if (runs == 0)
        return;
    const double n = runs;
    state.counters["torvex_ms"] = torvex / n;
    state.counters["torvex_key_quit_ms"] = torvexQuit / n;
    state.counters["floor_key_quit_ms"] = floorQuit / n;
    state.counters["drawn_floor_key_quit_ms"] = drawnQuit / n;
    state.counters["key_quit_above_floor_ms"] = (torvexQuit - floorQuit) / n;
    state.counters["key_quit_ratio"] = ratio / n;
    state.counters["after_log_ms"] = afterLog / n;
}

BENCHMARK(QuitByKeysWithDocument)
    ->Arg(1)
    ->ArgName("conditions")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        XServer bare(false), managed(true);
        gBare = &bare;
        gManaged = &managed;
        std::istringstream others(
            std::getenv("TORVEX_STARTUP_OTHER_PROGRAMS") ? std::getenv("TORVEX_STARTUP_OTHER_PROGRAMS") : "");
        for (std::string program; std::getline(others, program, ':');) {
            const std::string name = "StartupOf_" + std::filesystem::path(program).filename().string();
            benchmark::RegisterBenchmark(name.c_str(),
                                         [program](benchmark::State& state) { StartupOf(state, program); })
                ->Arg(0)
                ->Arg(1)
                ->Arg(2)
                ->ArgName("conditions")
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(10);
        }
        benchmark::AddCustomContext("conditions", "0: Xvfb alone, 1: Xvfb with openbox, 2: offscreen");
        benchmark::RunSpecifiedBenchmarks();
        gBare = gManaged = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
