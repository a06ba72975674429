// Runs the program in a child process as the harness sets it up
// (harness_child.cpp): isolated folders, answered message boxes, a save
// dialog that answers a file of the run's folder, pinned fonts and fixed
// window sizes, 96 dpi, the test tools; a journal played from the end of
// start-up with no delay, or recorded while a script of real input is
// injected. The child reports what it reached; the runner collects it.
//
// Each run gets folders of its own for settings and data, so one run's
// remembered settings never steer the next; the documents folder is the
// runner's and shared by its runs, so a test compares what two runs saved.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace torvex::test {

struct HarnessRun {
    std::string play;                   // a journal to play
    std::string record;                 // or a journal to record into ...
    std::string input;                  // ... while this input script is injected
    std::string saveName = "saved.tx";  // the file of the documents folder the save dialog answers
    int startTool = 0;                  // a tool made current at the end of start-up
    std::string shortcuts;              // the user's "Shortcuts.ini" as the program finds it
    int limitMs = 20000;                // the watchdog's limit
    int documentUnit = 0;               // the document's unit code; 0 for the default (inches)
    // Keys of the user's preferences as the program finds them: section, key, value.
    std::vector<std::array<std::string, 3>> preferences;
};

// The model as the run reported it at one moment (a save, the end of the journal).
struct HarnessSnapshot {
    std::string when;                        // the report line that began it
    std::vector<std::string> undo;           // undo command names, oldest first
    std::vector<std::vector<double>> lines;  // each line's points, x y z after another
    std::vector<std::vector<double>> arcs;   // each arc's report values (harness_protocol.h)
};

struct HarnessResult {
    bool finished = false;  // the process ended by itself
    int exitCode = -1;
    std::vector<std::string> report;
    std::vector<std::string> failures;
    std::vector<std::string> messages;
    std::vector<HarnessSnapshot> snapshots;
    bool started = false;       // the end of start-up was reached
    bool journalEnded = false;  // the end-of-journal rule ran
    std::string savedPath;      // the last file the save dialog answered

    // A run that ended by itself with 0 and reported no failure.
    bool Ok() const { return finished && exitCode == 0 && failures.empty(); }
    // The report and the outcome, for a failing test's message.
    std::string Describe() const;
    // The last snapshot (an empty one when none was reported).
    HarnessSnapshot Last() const;
};

class HarnessRunner {
  public:
    HarnessRunner();

    // A path in the documents folder.
    std::string Document(const std::string& name) const { return documents_ + name; }

    HarnessResult Run(const HarnessRun& run);

  private:
    TempDir dir_;
    std::string documents_;
    int runs_ = 0;
};

}  // namespace torvex::test
