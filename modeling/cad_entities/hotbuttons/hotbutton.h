// HotButtonClass: the hot-button entity (type 28), a labelled push button drawn
// in screen space at its anchor, the entity's single def point. A click on it
// in a drawing window runs its actions: the next or previous layer, a layer
// named by the button, a standard view, the view's fit command.
//
// The button is 2 × h pixels wide and 20 high about its anchor's pixel, with
// h = w / 2 + 10 for a width w (the width field, or the label's width in the
// interface font at size 10 when the field is 0).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/entdata.h"

// Sizes of the button's fixed text fields on file.
inline constexpr std::size_t HOTBUTTON_TEXT_SIZE = 32;

// Action flags.
inline constexpr int32_t HOTBUTTON_NEXT_LAYER = 1;
inline constexpr int32_t HOTBUTTON_PREVIOUS_LAYER = 2;
inline constexpr int32_t HOTBUTTON_VIEW_FIT = 4;
inline constexpr int32_t HOTBUTTON_NAMED_LAYER = 8;
inline constexpr int32_t HOTBUTTON_STANDARD_VIEW = 16;

// What a click's actions do to the program; the defaults do nothing. The
// program installs the real one (layers and views); tests install recorders.
class HotButtonActions {
  public:
    virtual ~HotButtonActions() = default;
    virtual void NextLayer() {}
    virtual void PreviousLayer() {}
    // The layer of that name becomes current (with a redraw).
    virtual void NamedLayer(const std::string& /*name*/) {}
    // The standard view of a view code (3, 4, 5 or 9) is selected.
    virtual void StandardView(int16_t /*code*/) {}
    // A view command on the current view.
    virtual void ViewCommand(int16_t /*command*/) {}
};
HotButtonActions& hotbutton_Actions();
// The caller keeps ownership; null restores the default.
void hotbutton_SetActions(HotButtonActions* actions);

class HotButtonClass : public EntData {
  public:
    HotButtonClass();
    // A button anchored at the point (its single def point), updated.
    explicit HotButtonClass(const Pt3D& anchor);

    // Record version 1: label, width, action flags, view number, layer name.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 100 (kept as a generic entity) for a version other than 1; 102 when the
    // stream failed; else 101. Both text fields are always terminated.
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    // A new button at the transformed anchor with the button's own fields and
    // a new entity id, not selected; null when it cannot be made.
    EntData* Clone(const Matrix3D& matrix) const override;
    int Update() override;
    void Draw(int mode) override;

    // 1 when the click at the pixel (x, y) lies strictly inside the button,
    // after running its actions; else 0.
    int Click(int16_t x, int16_t y);
    // The button's half width in pixels for a label `labelPixels` wide; when
    // drawing, a label that measures 0 counts 10 pixels a character.
    int32_t HalfWidth(int32_t labelPixels, bool drawing) const;
    // Whether a click at (cx, cy) hits the button anchored at pixel (x, y)
    // with that half width (all comparisons strict).
    static bool Hits(int32_t x, int32_t y, int32_t half, int32_t cx, int32_t cy);
    // The click's actions, in order: layer (flag 1, else 2, else 8), then the
    // standard view of view number 1..4 (flag 16), then the fit command (flag 4).
    void RunActions() const;

    std::string Label() const;
    void SetLabel(const std::string& text);
    std::string LayerName() const;
    void SetLayerName(const std::string& text);
    int16_t Width() const { return fields_.width; }
    void SetWidth(int16_t w) { fields_.width = w; }
    int32_t ActionFlags() const { return fields_.actions; }
    void SetActionFlags(int32_t flags) { fields_.actions = flags; }
    int16_t ViewNumber() const { return fields_.view; }
    void SetViewNumber(int16_t n) { fields_.view = n; }

    // The button's own fields as one block (the undo history's copy).
    struct Fields {
        std::array<char, HOTBUTTON_TEXT_SIZE> label{};
        int16_t width = 0;
        int32_t actions = 0;
        int16_t view = 0;
        std::array<char, HOTBUTTON_TEXT_SIZE> layer{};
    };
    const Fields& OwnFields() const { return fields_; }
    void SetOwnFields(const Fields& f) { fields_ = f; }

  private:
    // The label's width in the interface font at size 10.
    int32_t MeasureLabel() const;
    // The anchor's pixel in the current view; false without one.
    bool AnchorPixel(int32_t* x, int32_t* y) const;

    Fields fields_;
};

// The entity as a hot button (type 28), or null.
HotButtonClass* hotbutton_Of(EntData* entity);

// Names of the undo commands of hotbutton_PointEntered.
inline constexpr uint32_t HOTBUTTON_TEXT_MOVE = 919;
inline constexpr uint32_t HOTBUTTON_TEXT_PLACE = 920;
// Labels of the data-entry bar's three fields while the hot-button tool runs.
inline constexpr uint32_t HOTBUTTON_TEXT_X = 134;
inline constexpr uint32_t HOTBUTTON_TEXT_Y = 135;
inline constexpr uint32_t HOTBUTTON_TEXT_Z = 136;

// The data-entry bar's handler while the hot-button tool runs: the three
// field texts are read as x, y and z (a text that does not read gives 0).
// The bar's hot button (attached) moves there as one undo command; without
// one a new button is appended to the model list there, its creation one
// undo command. Answers the button (updated and drawn), null when none could
// be made. The caller shows the point in the bar again.
HotButtonClass* hotbutton_PointEntered(const std::string& x, const std::string& y, const std::string& z,
                                       EntData* attached);
