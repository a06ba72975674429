// What the view tools need of the subsystems built above them or beside them:
// the dynamic rotation tool, the selection tool, the edit bar's scale field,
// a drawing view's own window and picture, and the palette they are chosen
// from. Every method has a harmless default (nothing runs, no palette), so
// the tools run and are testable without them; the program installs the real
// ones.
#pragma once

#include <cstdint>
#include <functional>

class EntData;

class ViewToolServices {
  public:
    virtual ~ViewToolServices() = default;
    // view_DynRotateTool (mode): one rotation drag; false when no rotation
    // tool exists (the palette's repetition then ends).
    virtual bool DynRotate(int16_t /*mode*/) { return false; }
    // select_RunSelectTool.
    virtual void RunSelectTool() {}
    // The edit bar shows one field with a label and a value, and calls back
    // with the text typed there; Clear takes the callback away.
    virtual void ShowScaleField(const char* /*label*/, double /*value*/,
                                std::function<void(const char*)> /*typed*/) {}
    virtual void ClearScaleField() {}
    // Pans the active drawing view's own window by (dx, dy) and its picture
    // by the fractions (px, py) of the view window.
    virtual void PanDrawingView(EntData* /*drawingView*/, double /*dx*/, double /*dy*/, double /*px*/,
                                double /*py*/) {}
};

// The palette the view tools are chosen from, as the tools see it.
class ViewToolPalette {
  public:
    virtual ~ViewToolPalette() = default;
    // The selected item (-1 none) and whether it was double-clicked.
    virtual int16_t SelectedItem() const = 0;
    virtual bool DoubleClicked() const = 0;
    virtual void ClearDoubleClick() = 0;
    // Shows an item pressed as the running choice.
    virtual void Select(int16_t item) = 0;
    // The pressed state of a mode item.
    virtual void SetValue(int16_t item, double value) = 0;
    // Draws one item, pressed or not.
    virtual void DrawItem(int16_t item, bool pressed) = 0;
};

// The installed services (defaults when none) and palette (null when none).
// The caller keeps ownership; null restores the default.
ViewToolServices& viewtool_Services();
void viewtool_SetServices(ViewToolServices* services);
ViewToolPalette* viewtool_Palette();
void viewtool_SetPalette(ViewToolPalette* palette);
