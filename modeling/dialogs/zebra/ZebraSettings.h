// The zebra and normal plot settings window (kelZebraSettingsDlgC,
// "ZebraNormPlotSettings"): a modeless window beside the drawing window in
// which the user tunes the stripe cylinder of the two surface analyses, its
// stripe count (or, typed negative, the first colour's share in percent), its
// axis, and its two colours by name, by numbers or by sliders.
//
// Changes reach the display's stripe record (ZebraAnalysis) one second after
// the last one, so that dragging a slider redraws the analysed view once,
// after the release. The cylinder's centre and radii come from the box of
// the analysed entities; without a box the record's own centre and radius stay.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/dialogs/modeling/falsecolor/update_timer.h"
#include "modeling/math/pt3d.h"
#include "modeling/ui/rect/kelrect.h"

class EntData;
struct ZebraAnalysis;

// Control ids.
inline constexpr int32_t ZEBRA_COUNT = 102;
inline constexpr int32_t ZEBRA_AXIS_X = 104;
inline constexpr int32_t ZEBRA_FIRST_COLOUR = 108;
inline constexpr int32_t ZEBRA_SECOND_COLOUR = 109;
inline constexpr int32_t ZEBRA_NAMES = 110;
inline constexpr int32_t ZEBRA_RED = 112;  // then its slider (113); green 115/116, blue 118/119
// Titles of the two analyses.
inline constexpr uint32_t ZEBRA_STR_NORMALS = 3550;
inline constexpr uint32_t ZEBRA_STR_REFLECTIONS = 3553;
// The stripe counts the record takes.
inline constexpr int16_t ZEBRA_MIN_COUNT = 2;
inline constexpr int16_t ZEBRA_MAX_COUNT = 32767;

class kelZebraSettingsDlgC : public kelUpdateTimerDlgC {
  public:
    // The record edited (not owned), the analysed entities (not owned), the
    // render mode of the analysis (33 reflections, 34 normals).
    kelZebraSettingsDlgC(const char* title, ZebraAnalysis* settings, std::vector<EntData*> entities,
                         int16_t analysisMode, int32_t helpValue, uint32_t flags);
    ~kelZebraSettingsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Applies the pending changes to the record and redraws (nothing pending: nothing).
    void Update(bool redraw) override;

    bool Dirty() const { return dirty_ != 0; }
    const Pt3D& Centre() const { return centre_; }
    double AxisRadius(int axis) const { return axisRadius_[static_cast<std::size_t>(axis)]; }
    const Color8& FirstColour() const { return firstColor_; }

  private:
    void Initialise();
    void CountTyped(kelEvent* event);
    void ComponentTyped(int32_t id, kelEvent* event);
    void SliderMoved(int32_t id, kelEvent* event);
    void SelectAxis(int32_t id);
    void SelectColourButton(int32_t id);
    void NamedColourChosen();
    // The edited colour's name selected in the drop-down (none when unnamed).
    void SelectName();
    void ShowComponents();
    void RepaintSwatches();
    void Paint();
    void Changed();

    int16_t count_ = 25;
    int32_t axisButton_ = ZEBRA_AXIS_X;
    int32_t colorButton_ = ZEBRA_FIRST_COLOUR;
    double radius_ = 50.0;
    Pt3D centre_;
    double ratio_ = 0.4;
    std::array<double, 3> axisRadius_{};
    Color8 firstColor_{};
    kelRect firstSwatch_;
    Color8 secondColor_{};
    kelRect secondSwatch_;
    std::array<int32_t, 256> colorOrder_{};
    int16_t dirty_ = 1;
    Color8* editedColor_ = nullptr;
    std::vector<EntData*> entities_;
    ZebraAnalysis* settings_ = nullptr;
    int16_t analysisMode_ = 33;
};

// The zebra commands' window: opened on the selected solids and surfaces
// around the analysis, which runs until the tool is left.
void zebra_RunSettings(int16_t analysisMode);
