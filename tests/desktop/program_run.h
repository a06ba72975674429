// The real torvex program on a test's desktop, started as a user starts it
// in a fresh account: HOME and every XDG folder inside a folder of the
// run's own, which outlives a start so that the next start finds what the
// last one left (a saved file, a crash note). The program's logs are every
// "*.log" file it writes there.
//
// The program is the one this build made; TORVEX_DESKTOP_PROGRAM and
// TORVEX_DESKTOP_DATA name another binary and its data folder, so that the
// suite can be run against any build of the program.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/desktop.h"

namespace torvex::desktop {

class ProgramRun {
  public:
    ProgramRun(Desktop& desktop, std::string folder);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the program with the arguments and waits until its frame is on
    // the screen, its start-up is done and the screen is still; false when
    // the frame does not come within 30 s.
    bool Start(const std::vector<std::string>& args = {});
    // The two halves of Start: the program spawned (false when it cannot be),
    // then its start-up waited for as Start waits. Between them a test can
    // answer what the program asks before its frame shows (the first run's
    // language choice).
    bool Launch(const std::vector<std::string>& args = {});
    bool WaitStarted();
    // A "NAME=value" entry added to the environment of the next starts.
    void AddEnvironment(std::string entry) { extraEnvironment_.push_back(std::move(entry)); }
    // Whether the program still runs.
    bool Running();
    // Whether a program it started still runs (the file picker, before its
    // window shows and while it shows).
    bool HasHelpers() const;
    // Waits up to ms for the program to end; its wait status, or -1.
    int WaitExit(int ms);
    // Sends a signal to the program itself.
    void Signal(int signal);
    // Ends the program and everything it started.
    void Kill();
    pid_t Pid() const { return pid_; }

    // The run's folder (its HOME).
    const std::string& Folder() const { return folder_; }
    // Every log the program wrote in the run's folders, each headed by its name.
    std::string Logs() const;
    // What the program wrote to its standard output and error.
    std::string Output() const;

  private:
    Desktop& desktop_;
    std::string folder_;
    std::vector<std::string> extraEnvironment_;
    std::string logBefore_;  // the session log as it was before the last launch
    pid_t pid_ = -1;
};

}  // namespace torvex::desktop
