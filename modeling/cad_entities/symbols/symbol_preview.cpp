// The Symbol Manager's preview (see symbol.h): the current definition drawn
// with its members, fitted into a rectangle of the current port.
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"

namespace {

// The view of the standard frame the preview looks along (its subtype).
constexpr uint8_t kPreviewView = 3;
// How far the preview window reaches past the definition's box, per side,
// as a part of the box.
constexpr double kMargin = 0.2;
// The frame about the rectangle, and its grown border.
constexpr int16_t kBorder = 10;
const Color8 kFrameGrey(128, 128, 128);
// The drawing windows' foreground: the colour preferences offer no other.
const Color8 kForeground(0, 0, 0);
constexpr int kFontSize = 12;

}  // namespace

void symbol_DrawPreview(int16_t left, int16_t top, int16_t right, int16_t bottom, bool framed) {
    EntServices& s = ent_Services();
    const Color8 background = prefs_Port().GetBackgroundColor();
    const EntRect grown{static_cast<int16_t>(left - kBorder), static_cast<int16_t>(top - kBorder),
                        static_cast<int16_t>(right + kBorder), static_cast<int16_t>(bottom + kBorder)};
    const EntRect rect{left, top, right, bottom};
    s.win2d_SetColor(background);
    s.win2d_FillRect(grown);
    if (!framed) {
        s.win2d_FillRect(rect);
        s.win2d_SetColor(kForeground);
        s.win2d_FrameRect(grown);
    }
    s.win2d_SetColor(kFrameGrey);
    s.win2d_FrameRect(rect);

    SymbolClass* definition = nullptr;
    if (symbol_GetCurrentDefinition(&definition) && EntData::EnsureExtents(definition) && right - left > 2 &&
        bottom - top > 2) {
        // The window's own view is kept: the preview looks through the
        // standard view and gives the window its view back afterwards.
        ViewClass* windowView = gCurView;
        view_ApplyView(VIEW_APPLY_QUIET, kPreviewView, nullptr);
        if (gCurView != nullptr) {
            const ViewData saved = gCurView->Data();
            const ExtentsCache& c = *definition->Extents();
            Pt3D lo, hi;
            if (draw_BoxViewExtents(c.worldMin, c.worldMax, &lo, &hi)) {
                const Pt3D span = hi - lo;
                const Pt3D from = lo - span * kMargin;
                const Pt3D to = hi + span * kMargin;
                gCurView->SetScreenExtents(left, top, right, bottom);
                // A definition without width or height (a single line along
                // an axis) is shown at the scale its other direction gives.
                gCurView->SetViewWindow(from.x, from.y, from.z, to.x, to.y, to.z);
                symbol_SetPreview(true, from, to);
                definition->Draw(1);
                symbol_SetPreview(false, from, to);
            }
            gCurView->Data() = saved;
        }
        if (windowView != nullptr && windowView != gCurView)
            view_SetCurrent(windowView);
    }
    s.win2d_SetInterfaceFont(kFontSize, 0);
}
