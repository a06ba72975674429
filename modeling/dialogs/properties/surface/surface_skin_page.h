// The page of the skinned surfaces in the Edit Object window, by the rules of
// surface_page.h: seven switches of the skin and, behind the end-angles
// switch, the end angles and magnitudes.
//
//   closed          ShortParam2, stored as 2 (on) or 0 (off); any other
//                   nonzero code shows checked and is kept unless the box is
//                   changed. Written only into surfaces without guide curves;
//                   hidden when every surface has one.
//   simplify        Param[3], 0.0 or 1.0, as the next three
//   align           Param[2]
//   arc length      Param[0], only into surfaces whose ShortParam1 is 0
//   no twist        Param[1], likewise
//   normal          IntParam1: the ends held normal to their sections
//   end angles      on while Param[4] or Param[5] lies beyond +-180: they hold
//                   the start and end angle plus 360, FirstAxis x and y the
//                   start and end magnitude; off, Param[4] and Param[5] are 0.
//
// Every switch and value gathers over the surfaces: one that differs shows
// blank (a box indeterminate) and keeps each surface's own until the user
// changes it. Angles and magnitudes are written field by field, only those
// the user typed (or all of them, each surface's own where untyped, when the
// end-angles switch is turned on), and only into surfaces whose ShortParam1
// is 0 and whose end angles are on. An end angle of -180 degrees or less,
// which the skin would read as no angle, is refused with a message. A
// surface is recorded for undo and rebuilt only when something of it changes.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/surface/surface_page.h"

class kelCheckBtnControl;
class kelEntEditDlgC;

// Control ids.
inline constexpr int32_t SURFSKINPAGE_CLOSED = 3900;
inline constexpr int32_t SURFSKINPAGE_SIMPLIFY = 3901;
inline constexpr int32_t SURFSKINPAGE_NORMAL = 3902;
inline constexpr int32_t SURFSKINPAGE_ALIGN = 3903;
inline constexpr int32_t SURFSKINPAGE_ARC_LENGTH = 3904;
inline constexpr int32_t SURFSKINPAGE_NO_TWIST = 3905;
inline constexpr int32_t SURFSKINPAGE_ANGLES = 3906;
inline constexpr int32_t SURFSKINPAGE_START_ANGLE = 3908;
inline constexpr int32_t SURFSKINPAGE_END_ANGLE = 3910;
inline constexpr int32_t SURFSKINPAGE_START_MAGNITUDE = 3912;
inline constexpr int32_t SURFSKINPAGE_END_MAGNITUDE = 3914;

// The refusal of an end angle (under the sizes title).
inline constexpr uint32_t SURFPAGE_TEXT_SKIN_ANGLE = 8110;

// The closure code of a closed skin, as the page writes it.
inline constexpr int16_t SURFSKINPAGE_CLOSED_CODE = 2;

class kelSurfSkinEditPage : public kelEntEditCtlPage {
  public:
    kelSurfSkinEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSurfSkinEditPage() override;
    void Activate(bool active, bool setFocus) override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    // The surface has a guide curve (a LINK_SURFACE_GUIDECURVE parent).
    static bool HasGuide(EntData* surface);

  private:
    bool AllGuided() const { return withGuide_ > 0 && withoutGuide_ == 0; }
    // The angle fields usable while the end angles are not off and the ends
    // are not held normal; the end-angles switch while they are not; arc
    // length and no twist unless a closed skin has no guide at all.
    void UpdateEnabled();
    // Writes what changed into the surface; true when anything did.
    bool Write(ASurfClass& surface, bool guided);

    // In the order of the page: closed, simplify, align, arc length, no
    // twist, normal, end angles.
    kelCheckBtnControl* boxes_[7] = {};
    SurfPageSwitch switches_[7];
    // Start angle, end angle, start magnitude, end magnitude.
    SolidPageValue values_[4];
    int32_t withGuide_ = 0, withoutGuide_ = 0;
};

kelEntEditCtlPage* entedit_MakeSurfSkinPage(kelEntEditDlgC* dialog, int16_t general);
