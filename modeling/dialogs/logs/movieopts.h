// The movie capture options (kelQTMovOptsDlgC, "QTMovieOpts"): before a
// screen movie is recorded the user chooses what each frame captures, the
// current drawing window (mode 1), the main frame window (2) or the whole
// screen (3).
//
// Opened with mode 200 it starts from the stored choice, "CaptureMode" of
// its section in the dialog settings file (default 100, shown as 2); any
// other mode is shown as it is. OK takes the mode from the checked button
// (2 when none is checked) and stores it as the next opening's choice;
// Cancel keeps the mode it was opened with and writes nothing.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// Opening modes beside the capture areas 1..3.
inline constexpr int32_t MOVIEOPTS_MODE_DEFAULT = 100;  // the stored default: no choice yet
inline constexpr int32_t MOVIEOPTS_MODE_STORED = 200;   // read the stored choice first
// Control ids.
inline constexpr int32_t MOVIEOPTS_GROUP = 101;
inline constexpr int32_t MOVIEOPTS_DRAWING = 102;
inline constexpr int32_t MOVIEOPTS_FRAME = 103;
inline constexpr int32_t MOVIEOPTS_DESKTOP = 104;

class kelQTMovOptsDlgC : public kelDialog {
  public:
    kelQTMovOptsDlgC(int32_t mode, int32_t helpValue, uint32_t flags);
    ~kelQTMovOptsDlgC() override;

    // The capture mode; read after DoModal.
    int32_t GetMode() const { return mode_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    int32_t mode_;
};
