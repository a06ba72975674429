// The "Input XYZ" dialog (kelInputXYZDlgC): three fields for a point's X, Y
// and Z with the prompt below them, and prompt_XYZ, which runs it.
//
// Numbers are shown and read as plain numbers; the caller converts units.
// OK always ends the dialog: a field whose text does not evaluate leaves its
// coordinate as it was.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t INPUTXYZ_X = 102;
inline constexpr int32_t INPUTXYZ_Y = 103;
inline constexpr int32_t INPUTXYZ_Z = 104;
inline constexpr int32_t INPUTXYZ_PROMPT = 105;

class kelInputXYZDlgC : public kelDialog {
  public:
    // The prompt (borrowed) and the caller's three coordinates, read when the
    // dialog opens and written on OK. The dialog never has a parent.
    kelInputXYZDlgC(const char* prompt, double* x, double* y, double* z, int32_t helpValue, uint32_t flags);
    ~kelInputXYZDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    double* values_[3];
};

// Asks for a point, starting from *x, *y and *z: 1 after OK (each field that
// evaluates stored), 0 after Cancel or the close box (all three unchanged).
int16_t prompt_XYZ(const char* prompt, double* x, double* y, double* z);
