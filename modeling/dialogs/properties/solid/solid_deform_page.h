// The deform page of the Edit Object window: the pressure, the stretch and
// bend resistances and the refinement of every selected deformed solid, the
// last three each with a slider kept in step with its field, and the
// constraint choice as six radio buttons.
//
// The fields carry the values Apply reads; a slider only follows its field
// (typing moves it, clamped to 0..100) and drives it (dragging writes the
// slider's value into the field). A negative resistance is not written. The
// refinement is read as a whole number, truncated towards zero; one below 0
// or one finer than the deform builder can split a face into
// (GEI_DEFORM_MAX_SPANS spans) is refused with a message. The page's other
// values are still written.
//
// The deformed solid keeps the pressure in D1, the resistances in D2 and D3,
// the refinement in S3, the fixed-boundary flag in S2 and the multi-face mode
// in S4 (the deform builder's fields).
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_slider_pair.h"
#include "modeling/dialogs/properties/solid/solid_page.h"
#include "modeling/ui/controls/buttons.h"

class kelEntEditDlgC;
class kelEvent;

inline constexpr int32_t DEFORMPAGE_PRESSURE = 3201;
inline constexpr int32_t DEFORMPAGE_STRETCH = 3203;
inline constexpr int32_t DEFORMPAGE_STRETCH_SLIDER = 3204;
inline constexpr int32_t DEFORMPAGE_BEND = 3206;
inline constexpr int32_t DEFORMPAGE_BEND_SLIDER = 3207;
inline constexpr int32_t DEFORMPAGE_REFINEMENT = 3209;
inline constexpr int32_t DEFORMPAGE_REFINEMENT_SLIDER = 3210;
// The radio buttons of the constraint choice: free, fixed boundary, then the
// multi-face modes 1 to 4.
inline constexpr int32_t DEFORMPAGE_FIRST_CHOICE = 3211;
inline constexpr int32_t DEFORMPAGE_FIXED_CHOICE = 3212;
inline constexpr int32_t DEFORMPAGE_CHOICES = 6;
inline constexpr uint32_t DEFORMPAGE_TEXT_REFINEMENT_REFUSED = 7710;

// The radio id of a solid's fixed-boundary flag and multi-face mode.
int32_t Deform_ChoiceFromSolid(int16_t fixed, int16_t kind);
// The flag and mode of a radio id (free and mode 0 for an id of no button).
void Deform_ChoiceToSolid(int32_t radioId, int16_t* fixed, int16_t* kind);
// The finest refinement the deform builder splits a face for.
int32_t Deform_MaxRefinement();

class kelSolDeformEditPage : public kelSolidEditPage {
  public:
    kelSolDeformEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolDeformEditPage() override;
    static bool IsDeform(const EntData* object);

    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    void ShowChoice();

    SolidPageValue pressure_, stretch_, bend_, refinement_;
    EntEditSliderPair rows_[3];
    kelRadioBtnControl* choices_[DEFORMPAGE_CHOICES] = {};
    kelRadioBtnSet choiceSet_;
};

kelEntEditCtlPage* entedit_MakeDeformPage(kelEntEditDlgC* dialog, int16_t general);
