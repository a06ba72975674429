// The pages of the profile features in the Edit Object window: cutouts and
// add-ons, extrusions (plain and thin) and pipes.
//
// A cutout or add-on is edited alone: its length, draft angle and
// direction. The cutout shows its direction as a unit vector; the add-on
// shows the components as lengths, so a metric document shows 25.4 for a
// component of 1. Either way the direction is stored as a unit vector, and
// a direction typed with no length is refused with a message, the feature
// keeping its own.
//
// The extrusion page shows what each kind of extrusion has: the length of
// every one, the draft angle of the plain ones, the direction of those that
// run along one, the wall's thickness and side of the thin ones. A draft of
// 90 degrees (modulo 180) refuses the whole Apply with a message. As the
// extrude tool does, a length of 0 is refused with a message while the other
// values are written, and a negative length is written as its magnitude
// along the reversed direction with a note on the status line. An edited
// direction component replaces that component of each extrusion's own
// direction; a direction that comes out with no length is refused for that
// extrusion with one message, the others taking it.
//
// The pipe page shows the outer and inner diameters and the wall; only
// Apply reconciles them: an inner diameter typed takes precedence over a
// wall typed with it, an inner diameter not below the outer one is ignored
// for that pipe, and a wall thicker than the outer radius leaves no hole.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/solid/solid_page.h"

class kelControl;
class kelDropDownControl;
class kelEntEditDlgC;

// Field ids.
inline constexpr int32_t CUTOUTPAGE_LENGTH = 1700;  // then angle, X, Y, Z
inline constexpr int32_t ADDONPAGE_LENGTH = 1750;
inline constexpr int32_t EXTRUDEPAGE_LENGTH = 1851;
inline constexpr int32_t EXTRUDEPAGE_ANGLE = 1853;
inline constexpr int32_t EXTRUDEPAGE_X = 1855;
inline constexpr int32_t EXTRUDEPAGE_Y = 1857;
inline constexpr int32_t EXTRUDEPAGE_Z = 1859;
inline constexpr int32_t EXTRUDEPAGE_THICKNESS = 1861;
inline constexpr int32_t EXTRUDEPAGE_SIDE = 1863;
inline constexpr int32_t PIPEPAGE_OUTER = 1950;
inline constexpr int32_t PIPEPAGE_INNER = 1951;
inline constexpr int32_t PIPEPAGE_WALL = 1952;

// The messages of the extrusion's length, as the extrude tool gives them.
inline constexpr uint32_t EXTRUDEPAGE_TEXT_NO_LENGTH = 1027;
inline constexpr uint32_t EXTRUDEPAGE_TEXT_TURNED = 1028;
inline constexpr uint32_t EXTRUDEPAGE_TEXT_UPRIGHT = 4125;

// The cutout and add-on pages: one feature, its direction shown as a unit
// vector (cutout) or as lengths (add-on).
class kelSolDirectedFeaturePage : public kelSolidEditPage {
  public:
    kelSolDirectedFeaturePage(kelEntEditDlgC* dialog, uint32_t flags, int32_t pageId, int32_t firstId,
                              uint8_t subType, bool directionAsLengths);
    ~kelSolDirectedFeaturePage() override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    Pt3D ShownDirection(const SolidClass& s) const;

    int32_t firstId_;
    uint8_t subType_;
    bool asLengths_;
    SolidPageValue length_, angle_;
    MixedValue direction_;
};

class kelSolCutoutEditPage : public kelSolDirectedFeaturePage {
  public:
    kelSolCutoutEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolCutoutEditPage() override;
    static bool IsCutout(const EntData* object);
};

class kelSolAddonEditPage : public kelSolDirectedFeaturePage {
  public:
    kelSolAddonEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolAddonEditPage() override;
    static bool IsAddon(const EntData* object);
};

class kelSolExtrudeEditPage : public kelSolidEditPage {
  public:
    kelSolExtrudeEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolExtrudeEditPage() override;
    static bool IsExtrusion(const EntData* object);
    bool Accept(EntData* object) override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    // The side gathered: none yet, or thin extrusions that differ.
    static constexpr int32_t kNoSide = 9999;
    static constexpr int32_t kSidesDiffer = -1;

    struct Gathered {
        SolidPageValue v;
        bool seen = false;
        void Gather(double value) {
            v.Gather(value, !seen);
            seen = true;
        }
    };
    void ShowField(kelControl* label, int32_t fieldId, bool shown);

    Gathered length_, angle_, thickness_;
    MixedValue direction_;
    int32_t side_ = kNoSide;
    std::vector<kelControl*> labels_;  // of the fields, in order
    kelControl* sideLabel_ = nullptr;
    kelDropDownControl* sideList_ = nullptr;
    // Set while writing when an extrusion's edited direction has no length.
    mutable bool noDirection_ = false;
};

class kelSolPipeEditPage : public kelSolidEditPage {
  public:
    kelSolPipeEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolPipeEditPage() override;
    static bool IsPipe(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue outer_, inner_, wall_;  // radii and the wall
};

kelEntEditCtlPage* entedit_MakeCutoutPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeAddonPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeExtrudePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakePipePage(kelEntEditDlgC* dialog, int16_t general);
