// The decal page of the Edit Object window.
//
// kelDecalEditPage edits the selected render decals (entity type 36, read
// and written through the render data of entedit_render_data.h): rotation,
// width and height, the wrap mode or automatic wrap with the radius of the
// curved modes, the locked normal, the mask (shader, stencil picture or a
// constant factor; a text mask is kept and its text editable, but not
// offered) and the logo (shader, picture or the decal's own colour). It
// takes a selection only when every object is a decal. A value that differs
// among the decals shows blank, no entry or the third state and is written
// only when the user changed it. A width, height or wrap radius of 0.0001 or
// less, and the stencil mask without a picture, are refused with a message
// and nothing of that value is written.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelEntEditDlgC;
class kelFilesDropDownControl;
class kelFloatControl;
class kelSliderControl;

// Control ids.
inline constexpr int32_t DECALPAGE_ROTATION = 3266;
inline constexpr int32_t DECALPAGE_WIDTH = 3267;
inline constexpr int32_t DECALPAGE_HEIGHT = 3268;
inline constexpr int32_t DECALPAGE_WRAP_LABEL = 3251;
inline constexpr int32_t DECALPAGE_WRAP = 3250;
inline constexpr int32_t DECALPAGE_AUTO_WRAP = 3252;
inline constexpr int32_t DECALPAGE_LOCK_NORMAL = 3253;
inline constexpr int32_t DECALPAGE_RADIUS_LABEL = 3269;
inline constexpr int32_t DECALPAGE_RADIUS = 3270;
inline constexpr int32_t DECALPAGE_MASK_LABEL = 3254;
inline constexpr int32_t DECALPAGE_MASK = 3255;
inline constexpr int32_t DECALPAGE_STENCIL_LABEL = 3256;
inline constexpr int32_t DECALPAGE_STENCIL = 3257;
inline constexpr int32_t DECALPAGE_TEXT_LABEL = 3258;
inline constexpr int32_t DECALPAGE_TEXT = 3259;
inline constexpr int32_t DECALPAGE_FACTOR_LABEL = 3260;
inline constexpr int32_t DECALPAGE_FACTOR = 3261;
inline constexpr int32_t DECALPAGE_LOGO_LABEL = 3263;
inline constexpr int32_t DECALPAGE_LOGO = 3262;
inline constexpr int32_t DECALPAGE_IMAGE_LABEL = 3265;
inline constexpr int32_t DECALPAGE_IMAGE = 3264;

// The smallest size and wrap radius a decal takes (a value at or below it is refused).
inline constexpr double DECALPAGE_MIN_SIZE = 0.0001;
// Status-line texts of refused values.
inline constexpr uint32_t DECALPAGE_TEXT_SIZE = 6766;
inline constexpr uint32_t DECALPAGE_TEXT_RADIUS = 6767;
inline constexpr uint32_t DECALPAGE_TEXT_STENCIL = 6768;

class kelDecalEditPage : public kelEntEditCtlPage {
  public:
    kelDecalEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelDecalEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    void UpdateWrapControls();
    void UpdateMaskControls();
    void UpdateLogoControls();
    bool RadiusShown() const { return radiusShown_; }

  private:
    // A value gathered from the decals: after Accept the flag says they
    // differ, after Manage that the user changed it.
    template <class T>
    struct Value {
        int16_t flag = 0;
        T value{};
    };
    bool PickMode(kelDropDownControl* list, int (*fromName)(const char*), Value<int16_t>* mode);
    bool PickFile(kelFilesDropDownControl* list, Value<std::string>* name);
    // Writes the changed values into one decal's; true when anything changed.
    bool Write(EntData* entity, RendDecal* decal, const double typed[4], const bool changed[4]) const;

    Value<int16_t> autoWrap_, lockNormal_, wrapMode_, maskMode_, logoMode_;
    Value<std::string> stencil_, maskText_, logoImage_;
    Value<double> factor_;
    // The wrap radius row is shown: only then is a typed radius read.
    bool radiusShown_ = false;

    kelFloatControl* numbers_[4] = {};  // rotation, width, height, wrap radius
    kelDropDownControl* wraps_ = nullptr;
    kelDropDownControl* masks_ = nullptr;
    kelDropDownControl* logos_ = nullptr;
    kelCheckBtnControl* autoWrapBox_ = nullptr;
    kelCheckBtnControl* lockNormalBox_ = nullptr;
    kelFilesDropDownControl* stencils_ = nullptr;
    kelFilesDropDownControl* images_ = nullptr;
    kelSliderControl* factorSlider_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeDecalPage(kelEntEditDlgC* dialog, int16_t general);
