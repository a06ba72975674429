// The interference check results ("Interference Check Results",
// kelInterferenceDlgDlgC): the caller's report lines in a list, a check box
// that keeps the interference solids, and the report saved as a text file or
// printed, a title, the column heading and a rule on every page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

inline constexpr int32_t INTERFERENCE_SAVE = 101;
inline constexpr int32_t INTERFERENCE_PRINT = 102;
inline constexpr int32_t INTERFERENCE_KEEP = 103;
inline constexpr int32_t INTERFERENCE_LIST = 104;

// Shows the lines (null or none: message 2982, answer 0); the answer is the
// dialog's: 1 keeps the interference solids, 0 has the caller undo them.
int16_t interference_Report(const std::vector<std::string>* lines);

// The lines the save and print buttons work on while a report runs (null:
// none); interference_Report sets and clears them.
void interference_SetLines(const std::vector<std::string>* lines);

// The saved report: the title (left out when it has no text), a line of one
// space, the column heading, a rule of 110 hyphens, then the lines; LF ends.
// False when the file cannot be written.
bool interference_WriteReport(const std::string& path, const std::vector<std::string>& lines);

// How many report lines a printed page of that height holds below its title,
// heading and rule (at least 1), and the pages the lines then take (at least 1).
int32_t interference_LinesPerPage(int32_t printableHeight, int32_t lineHeight);
int32_t interference_PageCount(int32_t lines, int32_t perPage);

class kelInterferenceDlgDlgC : public kelDialog {
  public:
    kelInterferenceDlgDlgC(int32_t helpValue, uint32_t flags);
    ~kelInterferenceDlgDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Asks for a file and writes the report; a file that cannot be written is
    // reported and the dialog stays open. False when nothing was written.
    bool SaveReport(kelEvent* event);
    // Prints the report on the current printer; false when nothing was printed.
    bool PrintReport(kelEvent* event);
};
