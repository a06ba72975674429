// The "Advanced Skin Options" dialog (kelAdvSkinOptsDlgC): the skinning
// switches of the Skinned Solid tool and the skinned surface (arc length, no
// twist, align, simplify, skinning normals, closed in the first method only)
// and the draft angles at the skin's start and end. It keeps no option of its
// own: the tool copies its remembered values into the members, runs the
// dialog and copies them back only after OK.
//
// Ticking Closed greys arc length and no twist and shows them off, keeping
// their states in the members; unticking shows those states again, and OK
// with Closed on leaves the two members as they were. The angle fields show
// the angles handed in, enabled only while Draft is ticked; OK reads them with
// Draft on, and a field that does not read keeps its angle.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

class kelCheckBtnControl;
class kelEditControl;

inline constexpr int32_t ADVSKIN_NORMALS = 102;
inline constexpr int32_t ADVSKIN_ARC_LENGTH = 103;
inline constexpr int32_t ADVSKIN_NO_TWIST = 104;
inline constexpr int32_t ADVSKIN_ALIGN = 105;
inline constexpr int32_t ADVSKIN_SIMPLIFY = 106;
inline constexpr int32_t ADVSKIN_CLOSED = 107;
inline constexpr int32_t ADVSKIN_DRAFT = 108;
inline constexpr int32_t ADVSKIN_START_ANGLE = 109;
inline constexpr int32_t ADVSKIN_END_ANGLE = 111;

class kelAdvSkinOptsDlgC : public kelDialog {
  public:
    // mode 0: with the Closed option (the first method), any other: without.
    kelAdvSkinOptsDlgC(int16_t mode, int32_t helpValue, uint32_t flags);
    ~kelAdvSkinOptsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    int16_t mode = 0;
    int16_t arcLength = 1;
    int16_t noTwist = 1;
    int16_t align = 1;
    int16_t simplify = 0;
    int16_t normals = 0;
    int16_t closed = 0;
    int16_t draft = 0;
    double startAngle = 0.0;  // degrees
    double endAngle = 0.0;

  private:
    void Init();
    void ShowDraft();
    void ClosedToggled();
    void Confirm();
    kelCheckBtnControl* Box(int32_t id) const;

    kelEditControl* startField_ = nullptr;
    kelEditControl* endField_ = nullptr;
};
