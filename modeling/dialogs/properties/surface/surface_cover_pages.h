// The pages of the tangent blend, law cover, draft and polygon cover
// surfaces in the Edit Object window, by the rules of surface_page.h.
//
//   tangent blend  the tangent factors at both ends, the end switches and
//                  the two options. Every switch shows indeterminate while
//                  its surfaces differ, and only a switch the user changed is
//                  written (an option of -1, "not chosen", is kept unless its
//                  box is changed).
//   law cover      its two values.
//   draft          the angle (degrees, in the user's angle format, kept in
//                  full precision) and the length; a length of 0 is refused
//                  with a message and nothing of the page is written.
//   polygon cover  whether the polygon it covers is shown: the switch hides
//                  or shows that parent (an undo record of the parent's,
//                  none of the surface, which is not rebuilt); a cover
//                  without the parent shows clear and is skipped.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/surface/surface_page.h"

class kelCheckBtnControl;
class kelEntEditDlgC;
class kelFloatControl;

// Field ids.
inline constexpr int32_t TANPAGE_START_FACTOR = 2800;
inline constexpr int32_t TANPAGE_START_TANGENT = 2801;
inline constexpr int32_t TANPAGE_END_FACTOR = 2802;
inline constexpr int32_t TANPAGE_END_TANGENT = 2803;
inline constexpr int32_t TANPAGE_FIRST_OPTION = 2804;
inline constexpr int32_t TANPAGE_SECOND_OPTION = 2805;
inline constexpr int32_t CAPPAGE_FIRST = 4175;
inline constexpr int32_t CAPPAGE_SECOND = 4176;
inline constexpr int32_t SURFDRAFTPAGE_ANGLE = 2350;
inline constexpr int32_t SURFDRAFTPAGE_LENGTH = 2351;
inline constexpr int32_t POLYCPAGE_SHOW_PARENT = 2400;

// Labels, and the refusal of a draft length of 0 (under the sizes title).
inline constexpr uint32_t SURFPAGE_TEXT_START = 7803;
inline constexpr uint32_t SURFPAGE_TEXT_TANGENT = 7804;
inline constexpr uint32_t SURFPAGE_TEXT_END = 7805;
inline constexpr uint32_t SURFPAGE_TEXT_ZERO_DRAFT = 7806;
inline constexpr uint32_t SURFPAGE_TEXT_SHOW_PARENT = 7807;
inline constexpr uint32_t SURFPAGE_TEXT_FIRST_OPTION = 7808;

class kelSurfTangentEditPage : public kelEntEditCtlPage {
  public:
    kelSurfTangentEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfTangentEditPage() override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    kelFloatControl* startFactor_ = nullptr;
    kelFloatControl* endFactor_ = nullptr;
    // The four boxes in the order of their ids (2801, 2803, 2804, 2805).
    kelCheckBtnControl* boxes_[4] = {};
    // The end switches as shown (1 checked, 0 clear), then the options.
    SurfPageSwitch switches_[4];
};

class kelSurfCapPage : public kelEntEditCtlPage {
  public:
    kelSurfCapPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfCapPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* values_[2] = {};
};

class kelSurfDraftEditPage : public kelEntEditCtlPage {
  public:
    kelSurfDraftEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfDraftEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* angle_ = nullptr;
    kelFloatControl* length_ = nullptr;
};

class kelSurfPolyCEditPage : public kelEntEditCtlPage {
  public:
    kelSurfPolyCEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfPolyCEditPage() override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    // The polygon a cover covers: its LINK_POLY_SURF parent 3 (5 for kind 59);
    // null without one.
    static EntData* CoveredPolygon(EntData* cover);

  private:
    kelCheckBtnControl* box_ = nullptr;
    SurfPageSwitch shown_;
};

// The page factories of the window's page table.
kelEntEditCtlPage* entedit_MakeSurfDraftPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfPolyCoverPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfTangentPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfCapPage(kelEntEditDlgC* dialog, int16_t general);
