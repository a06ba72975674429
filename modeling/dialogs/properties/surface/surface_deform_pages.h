// The pages of the deformed and the matched surfaces in the Edit Object
// window, by the rules of surface_page.h.
//
//   deformed  the pressure (gain), the stretch and bend resistances and the
//             refinement, the last three each with a slider kept in step
//             with its field (entedit_slider_pair.h), and the fixed-boundary
//             switch. The numbers are written as typed, outside the sliders'
//             0 to 100 too; the refinement is written truncated toward zero
//             and is refused with a message when it lies outside the 16-bit
//             range or asks for more spans than the deform builder splits a
//             face into (GEI_DEFORM_MAX_SPANS). Words in a field beep. A
//             refusal or a beep writes nothing of the page.
//   matched   the match mode (0 tangent, 1 curvature) as two radio buttons,
//             neither set while the surfaces differ; a chosen mode is written
//             only into the surfaces that had another.
//
// The deformed surface keeps its kind in ShortParam1, the fixed-boundary flag
// in ShortParam2, the gain in Param[0], the resistances in Param[1] and
// Param[2] and the refinement in Param[5] (KernelSurface::SurfaceDeformFields);
// the matched surface its mode in ShortParam1.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_slider_pair.h"
#include "modeling/dialogs/properties/surface/surface_page.h"
#include "modeling/ui/controls/buttons.h"

class kelCheckBtnControl;
class kelEntEditDlgC;
class kelFloatControl;

// Control ids; each deform label carries the id just below its field's, each
// slider the id just above.
inline constexpr int32_t SURFDEFORMPAGE_PRESSURE = 4051;
inline constexpr int32_t SURFDEFORMPAGE_STRETCH = 4054;
inline constexpr int32_t SURFDEFORMPAGE_STRETCH_SLIDER = 4055;
inline constexpr int32_t SURFDEFORMPAGE_BEND = 4057;
inline constexpr int32_t SURFDEFORMPAGE_BEND_SLIDER = 4058;
inline constexpr int32_t SURFDEFORMPAGE_REFINEMENT = 4060;
inline constexpr int32_t SURFDEFORMPAGE_REFINEMENT_SLIDER = 4061;
inline constexpr int32_t SURFDEFORMPAGE_FIXED = 4062;
inline constexpr int32_t MATCHPAGE_TANGENT = 4100;
inline constexpr int32_t MATCHPAGE_CURVATURE = 4101;

// The construction fields edited.
inline constexpr int SURFPAGE_PARAM_PRESSURE = 0;
inline constexpr int SURFPAGE_PARAM_STRETCH = 1;
inline constexpr int SURFPAGE_PARAM_BEND = 2;
inline constexpr int SURFPAGE_PARAM_REFINEMENT = 5;

// Texts: the refusal of a refinement (a %d for the finest), the radio group.
inline constexpr uint32_t SURFPAGE_TEXT_REFINEMENT = 8105;
inline constexpr uint32_t SURFPAGE_TEXT_CONTINUITY = 8106;
inline constexpr uint32_t SURFPAGE_TEXT_TANGENT_MATCH = 8107;
inline constexpr uint32_t SURFPAGE_TEXT_CURVATURE_MATCH = 8108;

// Whether a deformed surface's refinement may be stored: a whole number (the
// value truncated toward zero) within 16 bits whose span count stays within
// what the deform builder splits.
bool SurfPage_RefinementFits(double truncated);

class kelSurfDeformEditPage : public kelEntEditCtlPage {
  public:
    kelSurfDeformEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfDeformEditPage() override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    // The fields in the order of their ids: pressure, stretch, bend, refinement.
    kelFloatControl* fields_[4] = {};
    EntEditSliderPair sliders_[3];
    kelCheckBtnControl* fixed_ = nullptr;
    SurfPageSwitch fixedSwitch_;
};

class kelSurfMatchEditPage : public kelEntEditCtlPage {
  public:
    kelSurfMatchEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfMatchEditPage() override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    kelRadioBtnControl* modes_[2] = {};
    kelRadioBtnSet modeSet_;
};

kelEntEditCtlPage* entedit_MakeSurfDeformPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfMatchPage(kelEntEditDlgC* dialog, int16_t general);
