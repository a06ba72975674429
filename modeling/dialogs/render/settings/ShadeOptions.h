// The Shade Options dialog (kelRenderOptionsDlgC) of View > Render Options:
// the static, dynamic and render-now modes of the drawing windows (the
// render-now list also offers the named render presets), the shading
// switches and the two transparency sliders, which act on the current
// drawing window while they move.
//
// A slider's moves are not drawn one by one: the dialog keeps the last value
// and redraws the view once, when the events waiting in the queue have been
// taken (a drag that sends twenty moves at once costs one redraw).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/display/render_modes/render_options.h"
#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t SHADEOPT_STATIC = 101;
inline constexpr int32_t SHADEOPT_DYNAMIC = 102;
inline constexpr int32_t SHADEOPT_NOW = 103;
inline constexpr int32_t SHADEOPT_FLIP_NORMALS = 104;
inline constexpr int32_t SHADEOPT_ANTI_ALIAS = 105;
inline constexpr int32_t SHADEOPT_DEPTH_CURVES = 106;
inline constexpr int32_t SHADEOPT_EYE_CLIP = 107;
inline constexpr int32_t SHADEOPT_FACET_EDGES = 108;
inline constexpr int32_t SHADEOPT_USE_TRANSPARENCY = 109;
inline constexpr int32_t SHADEOPT_USE_CLIP_PLANES = 110;
inline constexpr int32_t SHADEOPT_CULLING = 111;
inline constexpr int32_t SHADEOPT_USE_ENVMAP = 112;
inline constexpr int32_t SHADEOPT_TRANSPARENCY_TEXT = 113;
inline constexpr int32_t SHADEOPT_TRANSPARENCY = 114;
inline constexpr int32_t SHADEOPT_CLIP_TEXT = 115;
inline constexpr int32_t SHADEOPT_CLIP_TRANSPARENCY = 116;
inline constexpr int32_t SHADEOPT_CLIP_LABEL = 117;
inline constexpr int32_t SHADEOPT_EDIT_ENVMAP = 3;

// List rows of the mode lists: modes 1 to 8 are rows 0 to 7, the render
// modes 21 to 26 rows 8 to 13 (render-now list only), "User Preset" (27)
// the preset rows from 14. A mode a list does not hold is shown as the mode
// its redraws draw in (a render mode as Phong), so that every list shows a
// choice. -1 for a mode without such a row.
int32_t shadeopt_RowOfMode(uint8_t mode, bool nowList);
// The mode of a row (27 for a preset row of the render-now list).
uint8_t shadeopt_ModeOfRow(int32_t row, bool nowList);

class kelRenderOptionsDlgC : public kelDialog {
  public:
    kelRenderOptionsDlgC();
    ~kelRenderOptionsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The working values: copied in before the dialog runs, read after OK.
    RenderOptionsValues& Values() { return values_; }
    const std::vector<std::string>& PresetNames() const { return presets_; }

    // Draws the slider's last value now when a redraw waits; true when one did.
    bool FlushRedraw();
    bool RedrawPending() const { return redrawPending_; }

  private:
    void Initialise();
    void ReadBack();
    void SliderMoved(int32_t id, double value);
    void RequestRedraw();
    void StopRedraw();
    bool Checked(int32_t id);
    void Check(int32_t id, bool on);
    static void RedrawTimer(HWND hwnd, UINT message, uintptr_t id, int64_t time);

    RenderOptionsValues values_;
    std::vector<std::string> presets_;
    bool redrawPending_ = false;
};

// Runs the dialog on the values; after OK they hold the choices (modes as
// codes, the preset name of a "User Preset" choice). Answers the dialog's
// result; Cancel writes nothing back.
int16_t ShadeOptions_Run(RenderOptionsValues* values);
