// The light page of the Edit Object window.
//
// kelLightEditPage edits the selected lights (entity type 25) and takes a
// selection only when every object of it is a light. It shows the kind
// (Distant, Point, Spot; a line or area light shows its own kind locked; the
// ambient kind is never offered), whether the light is on, its intensity and
// falloff, shadows with their softness and scattering, whether a line or
// area light renders its own shape, and for spot lights the cone, its soft
// rim (delta), the beam distribution and the projector picture. A value that
// differs among the lights shows blank, no entry or the third state, and is
// written only when the user changed it. The spot numbers are limited when
// written: the cone to more than 0 and less than 180 degrees (2 and 179), the
// delta to 0 up to half the cone, the beam distribution to 0 up to 10.
// "Flip Direction" reverses the selected lights as its own undoable command.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_page.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelEntEditDlgC;
class kelFilesDropDownControl;
class kelFloatControl;
class LightClass;

// Control ids.
inline constexpr int32_t LIGHTPAGE_ON = 2456;
inline constexpr int32_t LIGHTPAGE_FLIP = 2470;
inline constexpr int32_t LIGHTPAGE_KIND_LABEL = 2450;
inline constexpr int32_t LIGHTPAGE_KIND = 2451;
inline constexpr int32_t LIGHTPAGE_INTENSITY_LABEL = 2452;
inline constexpr int32_t LIGHTPAGE_INTENSITY = 2453;
inline constexpr int32_t LIGHTPAGE_FALLOFF_LABEL = 2454;
inline constexpr int32_t LIGHTPAGE_FALLOFF = 2455;
inline constexpr int32_t LIGHTPAGE_SHADOWS = 2457;
inline constexpr int32_t LIGHTPAGE_SOFTNESS = 2458;
inline constexpr int32_t LIGHTPAGE_SCATTERING = 2460;
inline constexpr int32_t LIGHTPAGE_SHAPE = 2469;
inline constexpr int32_t LIGHTPAGE_CONE_LABEL = 2461;
inline constexpr int32_t LIGHTPAGE_CONE = 2462;
inline constexpr int32_t LIGHTPAGE_DELTA_LABEL = 2463;
inline constexpr int32_t LIGHTPAGE_DELTA = 2464;
inline constexpr int32_t LIGHTPAGE_BEAM_LABEL = 2465;
inline constexpr int32_t LIGHTPAGE_BEAM = 2466;
inline constexpr int32_t LIGHTPAGE_PROJECTOR = 2467;
inline constexpr int32_t LIGHTPAGE_PROJECTOR_FILE = 2468;

// The application folder of the projector pictures.
inline constexpr int16_t LIGHTPAGE_PICTURE_FOLDER = 12;

// The spot numbers as they are written.
struct LightSpotNumbers {
    double cone = 0.0;
    double delta = 0.0;
    double beam = 0.0;
};
// The cone between 2 and 179 degrees (180 or more is 179, 0 or less is 2),
// the delta between 0 and half the limited cone, the beam between 0 and 10.
LightSpotNumbers LightPage_Limit(const LightSpotNumbers& typed);

class kelLightEditPage : public kelEntEditCtlPage {
  public:
    kelLightEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelLightEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    // Shows, hides and enables the controls from the page's values and fills
    // the kind list again.
    void UpdateControls();

    // The page's values (-1: varies), for the tests.
    int16_t KindValue() const { return switches_[kKind].value; }
    bool SpotPresent() const { return spotPresent_ != 0; }

  private:
    // The discrete values in the order they are gathered and compared.
    enum Switch { kKind, kFalloff, kOn, kShape, kShadows, kSoftness, kScattering, kSwitches };
    static int16_t ValueOf(const LightClass& light, int which);
    void ShowBox(kelCheckBtnControl* box, DimPageSwitch* field);
    void Flip();
    // Writes the changed values to one light; true when anything was written.
    bool Write(LightClass& light, const LightSpotNumbers& spot, const bool spotChanged[3],
               bool intensityChanged, double intensity);

    DimPageSwitch switches_[kSwitches];
    DimPageSwitch projectorUse_;
    int16_t projectorFileFlag_ = 0;
    std::string projectorFile_;
    int16_t spotPresent_ = 0;

    kelCheckBtnControl* on_ = nullptr;
    kelCheckBtnControl* shadows_ = nullptr;
    kelCheckBtnControl* scattering_ = nullptr;
    kelCheckBtnControl* shape_ = nullptr;
    kelCheckBtnControl* projector_ = nullptr;
    kelDropDownControl* kinds_ = nullptr;
    kelDropDownControl* falloffs_ = nullptr;
    kelDropDownControl* softnesses_ = nullptr;
    kelFilesDropDownControl* pictures_ = nullptr;
    kelFloatControl* intensity_ = nullptr;
    kelFloatControl* cone_ = nullptr;
    kelFloatControl* delta_ = nullptr;
    kelFloatControl* beam_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeLightPage(kelEntEditDlgC* dialog, int16_t general);
