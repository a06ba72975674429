// Small system services reached through the window layer: generated view
// names, a description of the system, opening documents, web pages and help
// files, the free-memory measure, and the bevelled button the popup palettes
// mask onto the screen.
//
// Documents open with the desktop's handler; a browser named
// in the web settings file ("Web.ini", [settings] "browser") is started as an
// executable with the page as its one argument, never through a shell. The
// launching goes through an installable launcher so that tests see what would
// be started. Help files are HTML and open in the browser.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A child process the program waits for: asked whether it still runs,
// stopped when the wait ends without it. Destroying the record stops a
// process that still runs.
class WatchedProcess {
  public:
    virtual ~WatchedProcess() = default;
    virtual bool Running() = 0;
    virtual void Stop() = 0;
};

// What the services start.
class ShellLauncher {
  public:
    virtual ~ShellLauncher() = default;
    // Opens a document, folder or web address with the desktop's handler for
    // the verb; only "open" exists on this platform (others answer false).
    virtual bool Open(const std::string& verb, const std::string& target);
    // Starts an executable with its arguments, detached.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments);
    // Starts a command line (split into words as a shell would, never run
    // through one) with more arguments after its own, as a child process
    // of this one; null when it did not start.
    virtual std::unique_ptr<WatchedProcess> StartWatched(const std::string& commandLine,
                                                         const std::vector<std::string>& arguments);
};
// The installed launcher (the desktop's when none is installed); null restores it.
ShellLauncher& win_Launcher();
void win_SetLauncher(ShellLauncher* launcher);

// The system description record.
struct SystemDescription {
    std::string os;           // name, a blank and the version
    std::string processor;    // "AMD   x8664", "Intel 386", ...; unchanged when unknown
    std::string totalMemory;  // physical memory in MB, decimal
    std::string availMemory;  // available physical memory in MB, decimal
};

// Sets the frame window's title when both exist.
void win_SetFrameTitle(const char* text);
// Writes "UserView<n>" with a program-wide counter that starts at 1 and grows by
// one a call; answers 1.
int16_t win_NextViewName(std::string* name);
// Fills the description from the system's product and kernel names and the kernel's memory figures;
// answers 1.
int16_t win_DescribeSystem(SystemDescription* record);
// The major version of Windows: 0, there is none on this platform.
int16_t win_GetWindowsVersion();
// Opens a document with the desktop's handler; true when it was handed over.
bool win_OpenDocument(const std::string& file);
// Opens a file, or starts it with the parameters (split like a command line)
// when parameters are given; true when it was handed over.
bool win_ShellOpen(const std::string& file, const char* parameters);
// Opens a web page or document: in the configured browser when the web
// settings name one, else with the desktop's handler for the verb ("open" for
// targets with "http://", else [settings] "ShellCmd", default "open"). An empty
// target does nothing and answers false.
bool win_OpenWebPage(const std::string& target);
// Opens a help file in the browser (contents or search both show the file);
// false for an empty path or when it could not be opened.
bool win_ShowHelp(const std::string& path, bool contents);
// The available memory in bytes (MemAvailable of /proc/meminfo), also into
// physical when given; 0 when it cannot be read.
uint64_t win_GetFreeMemory(uint64_t* physical);
// Does nothing; answers 0.
int16_t win_CompactMemory();
// Does nothing (the drawing-view and link code calls it after enabling a menu item).
void win_MenuItemNoOp(int16_t menu, int16_t item);
// Draws a bevelled button of the style into a 150 x 150 off-screen picture and
// masks it onto the port at (x, y) (and-ed, so white leaves the port alone).
void win_BlitBevelButton(int16_t x, int16_t y, int16_t right, int16_t bottom, int16_t style);
