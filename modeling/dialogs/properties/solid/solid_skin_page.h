// The skinned-solid page of the Edit Object window: the skinning options of
// every selected skin as seven three-state boxes (closed, simplify, align,
// arc length, no twist, normal to profiles, draft angles) and the draft
// angles at the first and last section with their take-off magnitudes.
//
// A box shows its third state while the skins differ; a click never leaves
// it there, so the user toggles between checked and clear, and a box left
// alone writes nothing. The draft fields gather like every solid field:
// blank where the skins differ, written only where the user typed, and the
// draft data of a skin changes only when the user changed the draft box or
// a draft field. Skins built along guide curves have no closed form, no
// arc-length or no-twist choice and no draft angles: those are written only
// to the skins without guides, and a selection of guided skins alone hides
// the closed box.
//
// A skin keeps its guide marker in S1, closed in S2 (0 open, 2 closed, 4
// closed and solid), arc length, no twist, align and simplify in D1 to D4,
// normal to profiles in D8, the draft angles in D5 and D6 as degrees plus
// 360 while they are on (0 while off; on when either is above 180 in
// magnitude) and the take-off magnitudes in YAxis.x and YAxis.y.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/solid/solid_page.h"

class kelCheckBtnControl;
class kelEntEditDlgC;
class kelEvent;

inline constexpr int32_t SKINPAGE_CLOSED = 4380;
inline constexpr int32_t SKINPAGE_SIMPLIFY = 4381;
inline constexpr int32_t SKINPAGE_NORMAL = 4382;
inline constexpr int32_t SKINPAGE_ALIGN = 4383;
inline constexpr int32_t SKINPAGE_ARC_LENGTH = 4384;
inline constexpr int32_t SKINPAGE_NO_TWIST = 4385;
inline constexpr int32_t SKINPAGE_DRAFT = 4386;
inline constexpr int32_t SKINPAGE_START_ANGLE = 4388;
inline constexpr int32_t SKINPAGE_END_ANGLE = 4390;
inline constexpr int32_t SKINPAGE_START_MAGNITUDE = 4392;
inline constexpr int32_t SKINPAGE_END_MAGNITUDE = 4394;

class kelSolSkinEditPage : public kelSolidEditPage {
  public:
    kelSolSkinEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolSkinEditPage() override;
    static bool IsSkin(const EntData* object);
    static bool HasGuides(EntData* skin);

    bool Accept(EntData* object) override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;
    // Skins were taken and every one has guide curves.
    bool AllGuided() const { return guided_ != 0 && unguided_ == 0; }

  private:
    // One box: the value the skins share (-1 while they differ) and the box.
    struct Switch {
        int32_t id;
        kelCheckBtnControl* box;
        int16_t mixed;
        int16_t value;
    };
    enum Index { kClosed, kSimplify, kAlign, kArcLength, kNoTwist, kNormal, kDraft, kSwitches };
    static int16_t SkinSwitch(const SolidClass& s, int index);
    Switch* SwitchOf(int32_t id);
    // The box's state differs from what the skins share; the shared value
    // becomes the box's.
    bool ReadSwitch(Switch* sw);
    void EnableDraftFields(bool on);
    void EnableTwistBoxes();

    Switch switches_[kSwitches];
    SolidPageValue startAngle_, endAngle_, startMagnitude_, endMagnitude_;
    int32_t guided_ = 0, unguided_ = 0;
};

kelEntEditCtlPage* entedit_MakeSkinPage(kelEntEditDlgC* dialog, int16_t general);
