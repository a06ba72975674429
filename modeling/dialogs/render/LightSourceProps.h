// The ambient light dialog (kelLightSourcePropsDlgC, "Ambient Light
// Settings"): the colour of the model's ambient light by name, by numbers or
// by sliders, and its intensity. It edits its caller's colour and intensity
// and writes them back only on OK; a missing value ends it at once with 0.
//
// The intensity slider covers 0.0 to 1.0 in 100 steps; the field is not
// held to that range (2.5 typed is stored as 2.5, the slider at its end).
// While a field shows a value that came from its slider, the field's change
// event is only acknowledged, so the slider is not moved back by it.
#pragma once

#include <array>
#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/render/colour_rows.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/rect/kelrect.h"

// Control ids.
inline constexpr int32_t AMBIENT_NAMES = 101;
inline constexpr int32_t AMBIENT_RED = 103;  // green 106, blue 109; each slider one above its field
inline constexpr int32_t AMBIENT_INTENSITY = 112;
inline constexpr int32_t AMBIENT_INTENSITY_SLIDER = 113;

// Texts: the title and the intensity row's label.
inline constexpr uint32_t AMBIENT_STR_TITLE = 12450;
inline constexpr uint32_t AMBIENT_STR_INTENSITY = 12451;

class kelLightSourcePropsDlgC : public kelDialog {
  public:
    kelLightSourcePropsDlgC(Color8* colour, double* intensity, int32_t helpValue, uint32_t flags);
    ~kelLightSourcePropsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    const Color8& WorkingColour() const { return working_; }

  private:
    void Open();
    void SelectMatchingName();
    void ShowComponent(int row);
    void RepaintSwatch();
    void Paint();
    void ColourTyped(int row);
    void ColourSlid(int row, int16_t code);
    void IntensityTyped();
    void IntensitySlid();
    void Ok();

    Color8* colour_;
    double* intensity_;
    Color8 working_;
    kelRect swatch_;
    RenderColourNames names_;
    // The set-by-slider flags of the red, green, blue and intensity rows.
    std::array<int16_t, 4> setBySlider_{};
};
