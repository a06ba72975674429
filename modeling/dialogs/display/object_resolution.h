// The "Object Resolution" dialog (kelObjectResDlgC): the display resolution
// of the selected curves, polygons, solids and surfaces, the isoline counts,
// silhouette and fine-refinement mark of the solids and surfaces, and the
// tessellation flag of the curves. The opener merges every selected entity's
// settings in (AddObject, AddSurface, AddCurve); a setting on which they
// disagree shows as mixed (no radio, an empty field, a box in its third
// state) and reports itself unchanged unless the user sets it. Each getter
// says whether its value changed, so that only changed settings are written.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

struct ResolutionObject;
struct ResolutionResult;

// Control ids.
inline constexpr int32_t OBJRES_RES4 = 102;  // the radios 102..106 stand for codes 4, 5, 3, 2, 1
inline constexpr int32_t OBJRES_RES1 = 106;
inline constexpr int32_t OBJRES_OTHER = 107;
inline constexpr int32_t OBJRES_SLIDER = 108;
inline constexpr int32_t OBJRES_FIELD = 110;
inline constexpr int32_t OBJRES_ISO_GROUP = 111;
inline constexpr int32_t OBJRES_ISO_U = 113;
inline constexpr int32_t OBJRES_ISO_V = 115;
inline constexpr int32_t OBJRES_FORCE_UV = 116;
inline constexpr int32_t OBJRES_SILHOUETTE = 117;
inline constexpr int32_t OBJRES_FINE = 118;
inline constexpr int32_t OBJRES_CURVE_FLAG = 119;

// The most isolines a count may ask for: larger counts are cut to it.
inline constexpr uint16_t OBJRES_MAX_ISOLINES = 500;
// The isoline value that stands for "mixed".
inline constexpr uint16_t OBJRES_MIXED_ISO = 65535;

class kelObjectResDlgC : public kelDialog {
  public:
    kelObjectResDlgC(int32_t helpValue, uint32_t flags);
    ~kelObjectResDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    void AddObject(uint8_t resolution);
    void AddSurface(uint16_t isoU, uint16_t isoV, int16_t silhouette, int16_t fine);
    void AddCurve(int16_t flag);

    // Checks the radio of the resolution code; a mixed code checks none.
    void ShowResolution();

    // Each answers the value and, when given, whether it changed.
    void GetResolution(uint8_t* value, int16_t* changed) const;
    void GetIsoU(uint16_t* value, int16_t* changed) const;
    void GetIsoV(uint16_t* value, int16_t* changed) const;
    void GetSilhouette(int16_t* value, int16_t* changed) const;
    void GetFineRefinement(int16_t* value, int16_t* changed) const;
    void GetCurveFlag(int16_t* value, int16_t* changed) const;

  private:
    template <class T>
    struct Setting {
        T value{};
        T opening{};
        bool varies = false;
    };
    void OnInit();
    void OnRadio(int32_t controlId);
    void OnIsoTyped(int32_t controlId);
    void OnForceUV();
    void OnOK();
    bool BoxState(int32_t id, int16_t* value) const;
    void ShowBox(int32_t id, Setting<int16_t>& setting);

    bool firstObject_ = true;
    bool firstSurface_ = true;
    bool firstCurve_ = true;
    Setting<int16_t> resolution_{2, 2, false};
    Setting<uint16_t> isoU_, isoV_;
    Setting<int16_t> silhouette_, fine_, curveFlag_;
    int16_t forceUV_ = 0;
    int32_t lastEdited_ = OBJRES_ISO_U;
};

// Runs the dialog over the objects (a curve, polygon, solid or kernel
// surface each) and fills the result with every value and its changed flag:
// false for Cancel or when there is no object.
bool objres_Run(const std::vector<ResolutionObject>& objects, ResolutionResult* result);
