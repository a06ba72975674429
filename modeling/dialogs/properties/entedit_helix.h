// The helix page of the Edit Object window: the diameter, pitch, height,
// taper angle and handedness from which a helix curve is built, for one
// helix or several.
//
// The numeric fields keep the values of all the helices themselves (blank
// when they differ) and report only what the user typed; the handedness box
// shows its third state when the helices differ, and a click on it gives
// right- or left-handed, never the third state again. A diameter or pitch of
// 0 or below and a taper angle of 90 degrees or more either way are refused
// with a message. A typed height moves the end of the axis to it unless the
// helix takes its height from the axis (height 0) or the new height is not
// above 0. The helix is rebuilt from its values when it regenerates.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"

class kelCheckBtnControl;
class kelEntEditDlgC;
class kelFloatControl;

// Field ids.
inline constexpr int32_t HELIXPAGE_DIAMETER = 2650;
inline constexpr int32_t HELIXPAGE_PITCH = 2651;
inline constexpr int32_t HELIXPAGE_HEIGHT = 2652;
inline constexpr int32_t HELIXPAGE_TAPER = 2653;
inline constexpr int32_t HELIXPAGE_RIGHT_HANDED = 2655;

class kelHelixEditPage : public kelEntEditCtlPage {
  public:
    kelHelixEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelHelixEditPage() override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    kelFloatControl* Field(int32_t id) const;
    kelCheckBtnControl* Handedness() const { return rightHanded_; }

  private:
    bool TakesEntity(EntData* entity) const;

    kelFloatControl* diameter_ = nullptr;
    kelFloatControl* pitch_ = nullptr;
    kelFloatControl* height_ = nullptr;
    kelFloatControl* taper_ = nullptr;
    kelCheckBtnControl* rightHanded_ = nullptr;
    int16_t handVaries_ = 0;
    int16_t hand_ = 0;  // 0 left, 1 right, -1 once shown as varying
};

kelEntEditCtlPage* entedit_MakeHelixPage(kelEntEditDlgC* dialog, int16_t general);
