// The pages of the fillet blend, offset, free (face) and tangent cover
// surfaces in the Edit Object window, by the rules of surface_page.h.
//
//   blend          the blend's size (Param[0], a length). A typed size below
//                  1e-6 in the display unit is refused with a message and
//                  nothing is written.
//   offset         the offset distance (Param[0], a length); zero and
//                  negative distances are written.
//   face           shown only for a selection of exactly one free surface:
//                  the u and v degrees, whether each direction is rational
//                  and the control point counts of its face's B-spline
//                  data, read once as the page gathers. Nothing is edited.
//   tangent cover  its value (Param[5]), which must lie strictly between 1
//                  and 100: another is refused with a message, nothing
//                  written or recorded.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/surface/surface_page.h"

class kelEntEditDlgC;
class kelFloatControl;

// Field ids; the face page's texts are addressed by their ids.
inline constexpr int32_t SURFBLENDPAGE_SIZE = 3000;
inline constexpr int32_t SURFOFFSETPAGE_DISTANCE = 3600;
inline constexpr int32_t FACEPAGE_DEGREE_U = 3852;
inline constexpr int32_t FACEPAGE_RATIONAL_U = 3853;
inline constexpr int32_t FACEPAGE_DEGREE_V = 3855;
inline constexpr int32_t FACEPAGE_RATIONAL_V = 3856;
inline constexpr int32_t FACEPAGE_COUNT_U = 3859;
inline constexpr int32_t FACEPAGE_COUNT_V = 3861;
inline constexpr int32_t TANCOVERPAGE_VALUE = 4151;

// The construction fields edited.
inline constexpr int SURFPAGE_PARAM_BLEND_SIZE = 0;
inline constexpr int SURFPAGE_PARAM_OFFSET = 0;
inline constexpr int SURFPAGE_PARAM_TANGENT_COVER = 5;

// Texts: labels, marks and the refusals (under the sizes title).
inline constexpr uint32_t SURFPAGE_TEXT_BLEND_SIZE = 8100;
inline constexpr uint32_t SURFPAGE_TEXT_SMALL_BLEND = 8101;
inline constexpr uint32_t SURFPAGE_TEXT_RATIONAL = 8102;
inline constexpr uint32_t SURFPAGE_TEXT_DEGREE = 8103;
inline constexpr uint32_t SURFPAGE_TEXT_CONTROL_POINTS = 8104;
inline constexpr uint32_t SURFPAGE_TEXT_TANGENT_COVER_RANGE = 8109;

// Sizes of a blend below this (in the display unit) are refused.
inline constexpr double SURFPAGE_MIN_BLEND = 1e-6;
// A tangent cover's value lies strictly between these.
inline constexpr double SURFPAGE_TANGENT_COVER_LOW = 1.0;
inline constexpr double SURFPAGE_TANGENT_COVER_HIGH = 100.0;

class kelSurfBlendEditPage : public kelEntEditCtlPage {
  public:
    kelSurfBlendEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfBlendEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* size_ = nullptr;
};

class kelSurfOffsetEditPage : public kelEntEditCtlPage {
  public:
    kelSurfOffsetEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfOffsetEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* distance_ = nullptr;
};

class kelSurfFaceEditPage : public kelEntEditCtlPage {
  public:
    kelSurfFaceEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfFaceEditPage() override;
    bool Accept(EntData* object) override;

  private:
    void ShowSplineData(const EntData* object);
};

class kelSurfTanCoverEditPage : public kelEntEditCtlPage {
  public:
    kelSurfTanCoverEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfTanCoverEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* value_ = nullptr;
};

// The page factories of the window's page table.
kelEntEditCtlPage* entedit_MakeSurfBlendPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfOffsetPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfFacePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfTanCoverPage(kelEntEditDlgC* dialog, int16_t general);
