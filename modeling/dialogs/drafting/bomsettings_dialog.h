// The "BOM Settings" dialog (kelBOMOptsDlgC): the layout of a bill-of-materials
// table asked just before it is placed, the text height, the corner of the
// table at the picked point and whether the rows run down from the header.
// The text height is remembered program-wide between runs; the other two
// values come from the caller each time.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t BOMOPTS_HEIGHT_LABEL = 101;
inline constexpr int32_t BOMOPTS_HEIGHT = 102;
inline constexpr int32_t BOMOPTS_UPPER_LEFT = 103;
inline constexpr int32_t BOMOPTS_UPPER_RIGHT = 104;
inline constexpr int32_t BOMOPTS_LOWER_LEFT = 105;
inline constexpr int32_t BOMOPTS_LOWER_RIGHT = 106;
inline constexpr int32_t BOMOPTS_TOP_DOWN = 108;

class kelBOMOptsDlgC : public kelDialog {
  public:
    // The dialog over the three values (corner 1 upper left, 2 upper right,
    // 3 lower right, 4 lower left; none checked outside 1..4). OK writes
    // them back; Cancel leaves them.
    kelBOMOptsDlgC(double* textHeight, int16_t* topDown, int16_t* corner, int32_t helpValue, uint32_t flags);
    ~kelBOMOptsDlgC() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    double* textHeight_;
    int16_t* topDown_;
    int16_t* corner_;
};

// Runs the dialog from the remembered text height and the caller's flag and
// corner: 1 after OK, with the three values written back and the height
// remembered; 0 after Cancel, nothing changed. *textHeight is not read.
int16_t BomSettings_Run(double* textHeight, int16_t* topDown, int16_t* corner);
// The remembered text height, and its reset to 0.2 (the attributes window's showing).
double BomSettings_Height();
void BomSettings_ResetHeight();
