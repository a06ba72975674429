// Drawing points: markers of fixed screen size through OpenGL or the 2D window
// layer, layer buttons, and the selection highlight.
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"

namespace {

// Reads the global print flag and counts missing globals as not printing, so that point drawing
// also works before the settings exist.
bool Printing() {
    return globals != nullptr && globals->Printing != 0;
}

// The marker of a style in the square of half size s about (x, y).
void DrawMarker(EntServices& s, int style, int x, int y, int size) {
    const EntRect square{x - size, y - size, x + size, y + size};
    switch (style) {
        case POINT_STYLE_PLUS:
            s.win2d_DrawLine(x - size, y, x + size, y);
            s.win2d_DrawLine(x, y - size, x, y + size);
            break;
        case POINT_STYLE_CROSS:
            s.win2d_DrawLine(x - size, y - size, x + size, y + size);
            s.win2d_DrawLine(x - size, y + size, x + size, y - size);
            break;
        case POINT_STYLE_CIRCLE:
            s.win2d_DrawEllipse(square, 5);
            break;
        case POINT_STYLE_SQUARE:
            s.win2d_FrameRect(square);
            break;
        default:
            s.win2d_DrawEllipse(square, 5);
            s.win2d_DrawLine(x - size, y - size, x + size, y + size);
            s.win2d_DrawLine(x - size, y + size, x + size, y - size);
            break;
    }
}

}  // namespace

void PointClass::Draw(int mode) {
    if (!HasPoints())
        return;
    // A redraw in mode 1 of a selected point becomes mode 10, so the pen setup and the highlight
    // test below both see the selected mode.
    if (Flags().selected != 0 && mode == 1)
        mode = 10;
    EntServices& s = ent_Services();
    const Pt3D p = RefPts(0);
    const uint8_t subType = Flags().subType;
    const bool button = subType == POINT_NEXT_LAYER_BUTTON || subType == POINT_PREVIOUS_LAYER_BUTTON;
    const bool gl = s.OpenGLDraws() && !Printing();
    // OpenGL views take the world position directly and skip the screen projection, the visibility
    // test and the highlight call further down. Generators draw nothing here, while the 2D path
    // gives them a marker.
    if (gl && !button) {
        if (subType == POINT_PLAIN || subType == POINT_GL_PLAIN) {
            SetupPen(this, mode, nullptr);
            s.gl_PointMarker(MarkerStyle(), p);
        }
        return;
    }
    const int style = MarkerStyle();
    // Half size in pixels: 2 for plus and cross, 3 for the rest. Printing scales it and cuts the
    // fraction, so 3 at a print scale of 4.5 becomes 13.
    int size = style == POINT_STYLE_PLUS || style == POINT_STYLE_CROSS ? 2 : 3;
    if (Printing())
        size = static_cast<int>(size * globals->PrintScale);
    int32_t x = 0, y = 0;
    s.ViewToScreen(s.WorldToView(p), &x, &y);
    const EntRect view = s.ViewScreenRect();
    // The marker must lie strictly inside the view: with a left edge of 0 and size 3, x has to be
    // at least 4. A point that fails does not report that something was drawn.
    if (!(x - size > view.left && x + size < view.right && y - size > view.top && y + size < view.bottom))
        return;
    s.SetDrewSomething();
    SetupPen(this, mode, nullptr);
    if (button) {
        // OpenGL views show the buttons on their overlay, where they can be clicked.
        if (gl)
            s.win2d_SetOverlay(true);
        point_DrawLayerButton(static_cast<int16_t>(x), static_cast<int16_t>(y), subType,
                              static_cast<int16_t>(mode));
        if (gl) {
            // The overlay must be switched off again before leaving, or later 2D drawing would
            // still go to it.
            s.win2d_SetOverlay(false);
            return;
        }
    } else {
        DrawMarker(s, style, x, y, size);
    }
    if (!s.HighlightSuppressed() && (mode == 10 || mode == -10 || Flags().selected != 0))
        selection_Port().HighlightEntity(*this, mode);
}

void point_DrawLayerButton(int16_t x, int16_t y, uint8_t subType, int16_t mode) {
    if (Printing())
        return;
    EntServices& s = ent_Services();
    const EntRect button{x - 30, y - 10, x + 30, y + 10};
    s.win2d_SetInterfaceFont(10, 0);
    // Mode 0 erases the button by filling its 60 by 20 pixel rectangle with the background colour;
    // modes 2 and -2 draw just its frame. Both come before the subtype test, so they work for any
    // subtype.
    if (mode == 0) {
        s.win2d_SetColor(prefs_Port().GetBackgroundColor());
        s.win2d_FillRect(button);
        return;
    }
    if (mode == 2 || mode == -2) {
        s.win2d_FrameRect(button);
        return;
    }
    if (subType != POINT_NEXT_LAYER_BUTTON && subType != POINT_PREVIOUS_LAYER_BUTTON)
        return;
    const bool next = subType == POINT_NEXT_LAYER_BUTTON;
    s.win2d_DrawBevelButton(button, 0);
    s.win2d_SetPaletteColor(0);
    const std::string label =
        curve_Services().GetText(next ? POINT_TEXT_NEXT_LAYER : POINT_TEXT_PREVIOUS_LAYER);
    // The text start is a fixed offset per label, not measured from the string, so a changed label
    // text or font size needs new offsets.
    s.win2d_DrawText(next ? x - 14 : x - 25, y + 5, label.c_str());
}
