// The pages of the primary surfaces in the Edit Object window: the plane,
// the revolved surface, the extruded (swept) surface and the tube, by the
// rules of surface_page.h.
//
//   plane      centre, normal and its two angles. An angle is written only
//              when the user changed it, the other taken from each plane; a
//              typed normal is stored normalised, and one too short to give
//              a direction is refused with a message. A plane whose angles
//              are untouched is placed again through its size style, around
//              its possibly moved centre.
//   revolved   the angle; when every surface is a revolution about two
//              points (kind 12) also those points, else the point fields
//              and their labels are hidden.
//   extruded   the length and the direction. The direction shows at unit
//              length, the typed components join it as shown, and it is
//              stored normalised; one within 1e-6 per component of a
//              surface's own writes nothing to it.
//   tube       the diameter, stored as the radius. The page does not judge
//              it: a radius the kernel cannot build fails the regeneration.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/surface/surface_page.h"

class kelEntEditDlgC;
class kelFloatControl;

// Field ids.
inline constexpr int32_t PLANEPAGE_CENTER_X = 700;
inline constexpr int32_t PLANEPAGE_NORMAL_X = 703;
inline constexpr int32_t PLANEPAGE_FIRST_ANGLE = 706;
inline constexpr int32_t PLANEPAGE_SECOND_ANGLE = 707;
inline constexpr int32_t REVPAGE_ANGLE = 750;
inline constexpr int32_t REVPAGE_START_X = 751;
inline constexpr int32_t REVPAGE_END_X = 754;
// The labels of the point fields 751 to 756.
inline constexpr int32_t REVPAGE_START_LABEL = 757;
inline constexpr int32_t SWEEPPAGE_LENGTH = 800;
inline constexpr int32_t SWEEPPAGE_DIRECTION_X = 801;
inline constexpr int32_t PIPEPAGE_DIAMETER = 850;

// Labels.
inline constexpr uint32_t SURFPAGE_TEXT_NORMAL_X = 7800;
inline constexpr uint32_t SURFPAGE_TEXT_DIRECTION_X = 7802;
inline constexpr uint32_t SURFPAGE_TEXT_FIRST_ANGLE = 7809;
inline constexpr uint32_t SURFPAGE_TEXT_SECOND_ANGLE = 7810;

class kelSurfPlnEditPage : public kelEntEditCtlPage {
  public:
    kelSurfPlnEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfPlnEditPage() override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    MixedValue centre_;
    MixedValue normal_;
    SolidPageValue first_, second_;
};

class kelSurfRevEditPage : public kelEntEditCtlPage {
  public:
    kelSurfRevEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfRevEditPage() override;
    // Hides the point fields and their labels unless every surface is a
    // revolution about two points.
    void Activate(bool active, bool setFocus) override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue angle_;
    int16_t allAboutPoints_ = 0;
    MixedValue start_;
    MixedValue end_;
};

class kelSurfSweepEditPage : public kelEntEditCtlPage {
  public:
    kelSurfSweepEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfSweepEditPage() override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    kelFloatControl* length_ = nullptr;
    MixedValue direction_;
};

class kelSurfPipeEditPage : public kelEntEditCtlPage {
  public:
    kelSurfPipeEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfPipeEditPage() override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue radius_;
};

// The page factories of the window's page table.
kelEntEditCtlPage* entedit_MakeSurfPlanePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfRevolvedPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfSweepPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSurfPipePage(kelEntEditDlgC* dialog, int16_t general);
