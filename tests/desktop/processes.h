// The programs a desktop test starts around the program under test (an X
// server, a window manager, xdotool): found on the PATH, started in this
// process's environment without what a run sets itself, waited for and ended.
// Kept apart from the desktop's Qt and xcb code so that any test that starts
// its own X server can use it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace torvex::desktop {

// Whether a program is on the PATH.
bool OnPath(const std::string& program);
// This process's environment without the variables a run sets itself.
std::vector<std::string> BaseEnvironment();
// Starts a program; with ownGroup it leads a process group of its own. -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, std::vector<std::string> env, bool ownGroup = false,
            const std::string& outputFile = "");
// Starts an Xvfb server with the options; it picks a free display number
// itself. Its pid (-1 when it could not be started) and its display (":1"),
// left empty when the server named none.
pid_t StartXvfb(const std::vector<std::string>& options, std::string* display);
// Ends a started program (its whole group with group) and waits for it.
void Stop(pid_t& pid, bool group = false);
// Polls done every 50 ms until it holds or ms pass.
bool WaitUntil(const std::function<bool()>& done, int ms);

}  // namespace torvex::desktop
