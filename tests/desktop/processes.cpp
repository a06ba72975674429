// Starting, waiting for and ending the programs around a desktop test, by
// posix_spawn in this process's environment.
#include "tests/desktop/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

// Children start through SpawnWith, which Spawn wraps with output redirection and StartXvfb with a
// pipe that carries back the display number. The pid returned is the caller's to hand to Stop,
// which signals the child and reaps it. A child started with ownGroup leads its own process group,
// which Stop needs when asked to end a group.
extern char** environ;

namespace torvex::desktop {

// Walks PATH entry by entry, skipping empty ones; an unset PATH gives false.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string dir = rest.substr(0, colon);
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> BaseEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // rfind with position 0 matches only at the start, so "XDG_" drops a whole family of
        // variables while "HOME=" drops just that one.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            entry.rfind("XDG_", 0) != 0 && entry.rfind("HOME=", 0) != 0 && entry.rfind("TORVEX_", 0) != 0 &&
            entry.rfind("XAUTHORITY=", 0) != 0)
            env.push_back(entry);
    }
    return env;
}

namespace {

// Returns -1 when the spawn fails. argv must not be empty, as argv[0] names the program. The
// pointer arrays borrow the strings' storage, so neither vector may change before the spawn call.
pid_t SpawnWith(const std::vector<std::string>& argv, std::vector<std::string> env, bool ownGroup,
                posix_spawn_file_actions_t* actions) {
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (ownGroup) {
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child's pid its group id, which is what lets Stop signal -pid.
        posix_spawnattr_setpgroup(&attr, 0);
    }
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0].c_str(), actions, &attr, args.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    return failed ? -1 : pid;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& argv, std::vector<std::string> env, bool ownGroup,
            const std::string& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        // Must follow the open: stderr then shares stdout's file, and both append to it.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    const pid_t pid = SpawnWith(argv, std::move(env), ownGroup, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

pid_t StartXvfb(const std::vector<std::string>& options, std::string* display) {
    display->clear();
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    // Xvfb picks a free display number itself and writes it to fd 3.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::vector<std::string> argv{"Xvfb", "-displayfd", "3"};
    argv.insert(argv.end(), options.begin(), options.end());
    const pid_t pid = SpawnWith(argv, BaseEnvironment(), false, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the read below meets end of file if the server exits
    // without writing a number, instead of blocking forever.
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // "99" becomes ":99"; with nothing read, display stays empty even though the pid may be valid.
    if (!number.empty())
        *display = ":" + number;
    return pid;
}

void Stop(pid_t& pid, bool group) {
    if (pid <= 0)
        return;
    if (group)
        kill(-pid, SIGKILL);
    else
        kill(pid, SIGTERM);
    // Blocks until the child has ended, and reaps it so that no zombie remains.
    waitpid(pid, nullptr, 0);
    // Makes a second Stop on the same variable do nothing.
    pid = -1;
}

// The condition is tested before the clock, so it runs at least once even with ms at 0.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace torvex::desktop
