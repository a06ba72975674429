// The rib page of the Edit Object window: the thicknesses, the angle, the
// kind, the extend switch and the direction of every selected rib.
//
// A rib keeps its kind in S1 (1 one side, 2 two thicknesses, 3 both sides),
// the extend switch in S3, the direction in XAxis, the (first) thickness in
// D1 and, by its kind, either the second thickness in D2 and the angle in D3
// (kind 2) or the angle in D2. The second-thickness field is enabled only
// for kind 2; for the other kinds it shows the first thickness, which a rib
// changed to kind 2 takes as its second thickness unless one is typed. On a
// kind change the rib's angle moves to the slot of its new kind, so a 5
// degree angle never becomes a 5 inch wall. A thickness below 0.0001 is
// refused with a message; the page's other values are still written.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/solid/solid_page.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelEntEditDlgC;
class kelEvent;

inline constexpr int32_t RIBPAGE_THICKNESS = 4220;
inline constexpr int32_t RIBPAGE_SECOND_THICKNESS = 4221;
inline constexpr int32_t RIBPAGE_KIND = 4222;
inline constexpr int32_t RIBPAGE_EXTEND = 4223;
inline constexpr int32_t RIBPAGE_ANGLE = 4224;
inline constexpr int32_t RIBPAGE_DIR_X = 4225;
inline constexpr int32_t RIBPAGE_DIR_Y = 4226;
inline constexpr int32_t RIBPAGE_DIR_Z = 4227;

enum class RibKind : int16_t { kOneSide = 1, kTwoThicknesses = 2, kBothSides = 3 };

class kelSolRibEditPage : public kelSolidEditPage {
  public:
    kelSolRibEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolRibEditPage() override;
    static bool IsRib(const EntData* object);

    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // The drop-down's new choice: the second thickness is open for kind 2 only.
    void OnKindChanged();
    void Apply() override;

  private:
    SolidPageValue thickness_, second_, angle_, direction_[3];
    int32_t kindAtGather_ = -1;
    int32_t extendAtGather_ = 0;
    kelDropDownControl* kind_ = nullptr;
    kelCheckBtnControl* extend_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeRibPage(kelEntEditDlgC* dialog, int16_t general);
