// The real program started in a fresh account on a test's desktop.
#include "tests/desktop/program_run.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/installed_marker.h"

namespace torvex::desktop {
namespace {

// A variable that is set but empty counts as unset, so the fallback is used for it too.
std::string Setting(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? value : fallback;
}

// A file that cannot be opened reads as empty text, not as an error; AppLog and Logs pass that on
// to their callers.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program's session log, empty before it has written one.
std::string AppLog(const std::string& folder) {
    // The error code keeps the walk from throwing: a folder that does not exist yet ends the loop
    // at once and gives the empty text.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename() == "AppLog.log")
            return ReadAll(it->path());
    return "";
}

}  // namespace

ProgramRun::ProgramRun(Desktop& desktop, std::string folder)
    : desktop_(desktop), folder_(std::move(folder)) {}

ProgramRun::~ProgramRun() {
    Kill();
}

bool ProgramRun::Start(const std::vector<std::string>& args) {
    return Launch(args) && WaitStarted();
}

bool ProgramRun::Launch(const std::vector<std::string>& args) {
    // One object follows one process at a time, so an earlier run is ended before pid_ is
    // overwritten. The folder is kept, so settings and logs of that run are there for the next
    // one.
    Kill();
    for (const char* sub : {"/config", "/data", "/run", "/all", "/cache", "/state"})
        std::filesystem::create_directories(folder_ + sub);
    // The XDG runtime directory must be open to its owner only, which the default mode of
    // create_directories does not give.
    chmod((folder_ + "/run").c_str(), 0700);
    test::WriteInstalledMarker(folder_ + "/all");
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("HOME=" + folder_);
    env.push_back("XDG_CONFIG_HOME=" + folder_ + "/config");
    env.push_back("XDG_DATA_HOME=" + folder_ + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + folder_ + "/run");
    env.push_back("XDG_CACHE_HOME=" + folder_ + "/cache");
    env.push_back("XDG_STATE_HOME=" + folder_ + "/state");
    env.push_back("TORVEX_ALLUSERS_DIR=" + folder_ + "/all");
    env.push_back("TORVEX_DATA_DIR=" + Setting("TORVEX_DESKTOP_DATA", TORVEX_SOURCE_DATA_DIR));
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("DISPLAY=" + desktop_.Display());
    env.insert(env.end(), extraEnvironment_.begin(), extraEnvironment_.end());
    // Taken before the program starts: WaitStarted compares against it to tell this run's log
    // lines from those of an earlier run in the same folder.
    logBefore_ = AppLog(folder_);
    std::vector<std::string> argv{Setting("TORVEX_DESKTOP_PROGRAM", TORVEX_PROGRAM_PATH)};
    argv.insert(argv.end(), args.begin(), args.end());
    // The program leads its own process group, which is what lets kill(-pid_) elsewhere reach the
    // processes it started as well.
    pid_ = Spawn(argv, env, true, folder_ + "/output.txt");
    return pid_ > 0;
}

bool ProgramRun::WaitStarted() {
    if (pid_ <= 0)
        return false;
    const std::string& logBefore = logBefore_;
    // The frame is the program's normal window whose title names the program.
    const bool mapped = WaitUntil(
        [&] {
            // An exit ends the wait early instead of using up the 30 seconds; the check after the
            // wait turns it into a failure.
            if (!Running())
                return true;
            for (const WindowInfo& w : desktop_.Windows())
                if (w.name.rfind("Torvex", 0) == 0 && w.type == "_NET_WM_WINDOW_TYPE_NORMAL" &&
                    w.rect.w > 400 && w.rect.h > 300)
                    return true;
            return false;
        },
        30000);
    // Only this first wait can fail the start by running out of time. The second one's result is
    // not looked at, so a program that is still running after it counts as started.
    if (!mapped || !Running())
        return false;
    // A busy machine can keep the program in its start-up well after the
    // frame shows (its palettes come later): it has started once its log
    // notes the main loop's first pass, or once it asks something in a box.
    WaitUntil(
        [&] {
            if (!Running())
                return true;
            const std::string log = AppLog(folder_);
            // If the log still begins with the old text, say 500 bytes, the search starts at byte
            // 500, so an earlier session's first pass is not taken for this one's. If the log was
            // written anew, it is searched from 0.
            const size_t from = log.compare(0, logBefore.size(), logBefore) == 0 ? logBefore.size() : 0;
            if (log.find("Main loop: first pass", from) != std::string::npos)
                return true;
            for (const WindowInfo& w : desktop_.Windows())
                if (!w.overrideRedirect && w.type == "_NET_WM_WINDOW_TYPE_DIALOG")
                    return true;
            return false;
        },
        30000);
    desktop_.Settle(5000);
    return Running();
}

// Asking also reaps: once the exit is seen here, pid_ is -1 and the exit status is dropped, so a
// later WaitExit returns -1.
bool ProgramRun::Running() {
    if (pid_ <= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // The program is gone; whatever it started goes with it.
        kill(-pid_, SIGKILL);
        pid_ = -1;
        return false;
    }
    return true;
}

bool ProgramRun::HasHelpers() const {
    if (pid_ <= 0)
        return false;
    std::error_code ec;
    // Entries that give no stat line, such as those that are not processes or have just ended, are
    // skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long parent = 0;
        // Only direct children count, and a zombie does not, as it has already ended.
        if (rest >> state >> parent && parent == pid_ && state != "Z")
            return true;
    }
    return false;
}

// Returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS, or -1 when nothing runs
// or the time is up. After a timeout pid_ is kept, so the program can still be signalled or
// killed.
int ProgramRun::WaitExit(int ms) {
    int status = -1;
    const pid_t pid = pid_;
    if (pid <= 0)
        return -1;
    const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, ms);
    if (!ended)
        return -1;
    kill(-pid, SIGKILL);
    pid_ = -1;
    return status;
}

// Goes to the program alone, not to its group, unlike Kill.
void ProgramRun::Signal(int signal) {
    if (pid_ > 0)
        kill(pid_, signal);
}

void ProgramRun::Kill() {
    Stop(pid_, true);
}

std::string ProgramRun::Logs() const {
    std::string all;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Each log is headed by its path; the order of the files is whatever the directory walk
        // gives.
        if (it->is_regular_file(ec) && it->path().extension() == ".log")
            all += "== " + it->path().string() + "\n" + ReadAll(it->path()) + "\n";
    }
    return all;
}

std::string ProgramRun::Output() const {
    return ReadAll(folder_ + "/output.txt");
}

}  // namespace torvex::desktop
