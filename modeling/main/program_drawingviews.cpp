// The drawing views' part of the program's wiring (see program_drawingviews.h).
#include "modeling/main/program_drawingviews.h"

#include <algorithm>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/dialogs/ViewProps.h"
#include "modeling/dialogs/drafting/AuxProps.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_services.h"
#include "modeling/files/doc_factory.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/photorender/auxview/render_auxview.h"
#include "modeling/printing/pagelayout/printer_metrics.h"
#include "modeling/printing/print_setup.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_ops.h"
#include "modeling/tools/auxview/auxview_palette.h"
#include "modeling/tools/auxview/changeview_dialog.h"
#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winops.h"
#include "modeling/windows/wintablewin.h"

namespace {

// Connects the drawing-view entities to the rest of the program through three file-scope adapters:
// one answers dimension queries, one draws, one supplies input. program_InstallDrawingViews hands
// these adapters and a document factory to their subsystems, and program_RemoveDrawingViews
// withdraws them and registers again the entity kind held here. The functions of
// program_drawingviews mostly turn a plain entity pointer into a drawing view with auxview_Of and
// give a neutral answer, or do nothing, when that yields null. The flag g_viewsDrawn is shared:
// SheetInput reads and sets it, and SetViewsDrawn swaps it.
DocEntityKind g_docBefore;

// Dimensions placed in a drawing view read their text through the view's camera.
class DimensionViews : public DimViewPort {
  public:
    // The output matrix is written only on success, so it keeps its old contents when the entity
    // is no drawing view or the view has no camera.
    bool ViewMatrix(const EntData& drawingView, Matrix3D* out) const override {
        const AuxViewClass* view = auxview_Of(&drawingView);
        if (view == nullptr || view->Camera() == nullptr || out == nullptr)
            return false;
        *out = view->Camera()->Data().matrix;
        return true;
    }
    // A center mark on a view's line of a circular model edge takes that
    // circle's centre; the views give no radius or normal, so the mark keeps its own.
    bool EdgeCircle(EntData& line, Pt3D* centre, double*, Pt3D*) const override {
        // The type test comes first, so auxview_GetEdgeCircle is asked about lines only and centre
        // stays untouched for other entities.
        return line.Type() == ENT_LINE && auxview_GetEdgeCircle(line, centre);
    }
    // A section or auxiliary view takes its name from its mark's label.
    void NameViewFromLabel(EntData& view, const char* label) const override {
        auxview_SetNameFromLabel(view, label);
    }
};
DimensionViews g_dimensionViews;

// Starts at 1, so the views count as drawn until SetViewsDrawn stores 0; any nonzero value reads
// as drawn.
int16_t g_viewsDrawn = 1;

// The frame, its handles and texts through the window layer; the contents of the
// hidden-line modes through the window-layer redraw of the view's camera.
class SheetDrawPort : public AuxViewDrawPort {
  public:
    bool Printing() const override { return globals != nullptr && globals->Printing != 0; }
    bool HasPort() const override { return win2d_GetCurrentDC() != nullptr; }
    Color8 ForegroundColor() const override { return redraw_Services().ForegroundColor(); }
    // The window's own view, not the active view's camera, spans the window.
    // The page's resolution when a printer is known, else the 150 pixels per inch a
    // print without one is made at.
    int16_t PrintResolution() const override {
        // Print Layout's printer-resolution box: the printer's own dots per inch.
        if (drawsize_UsePrinterResolution() != 0) {
            // A DpiX of 0 triggers the initialisation. The value is tested again afterwards, so if
            // it is still not positive the search goes on with the print setup.
            if (drawsize_Metrics().DpiX == 0)
                DrawSize_InitPrinterMetrics();
            // The limit is applied before the cast to 16 bits: 40000 is returned as 32767, where
            // the cast alone would give -25536.
            if (drawsize_Metrics().DpiX > 0)
                return static_cast<int16_t>(std::min<int32_t>(drawsize_Metrics().DpiX, 32767));
        }
        // All three conditions must hold; a zero or negative resolution in the print setup is
        // passed over and the base class answers.
        if (gPrinterKnown && gPrintSetup.devMode.has_value() && gPrintSetup.devMode->resolution > 0)
            return gPrintSetup.devMode->resolution;
        return AuxViewDrawPort::PrintResolution();
    }
    // Without a window view both sizes are set to 0, so the outputs have a defined value either
    // way.
    void WindowSize(int16_t* width, int16_t* height) const override {
        *width = gWindowView != nullptr ? gWindowView->Data().sMaxX : 0;
        *height = gWindowView != nullptr ? gWindowView->Data().sMaxY : 0;
    }
    // Must be called before Line, because it chooses both the colour and, through xor_, the pen
    // mode that Line draws with.
    void SetFrameColor(AuxFrameColor color, const EntData& view) override {
        switch (color) {
            case AuxFrameColor::active:
                win2d_SetPaletteColor(kActivePalette);
                break;
            case AuxFrameColor::foreground:
                win2d_SetColor(redraw_Services().ForegroundColor());
                break;
            case AuxFrameColor::background:
                win2d_SetColor(Color8(255, 255, 255));
                break;
            case AuxFrameColor::highlight:
                win2d_SetPaletteColor(kHighlightPalette);
                break;
            // The colour is fetched from the view entity itself, the one case that uses the view
            // argument.
            case AuxFrameColor::own: {
                Color8 own;
                view.GetColor(&own);
                win2d_SetColor(own);
                break;
            }
            case AuxFrameColor::xorPen:
                win2d_SetPaletteColor(0);
                break;
        }
        // Recomputed on each call, so choosing another colour is what ends XOR drawing.
        xor_ = color == AuxFrameColor::xorPen;
    }
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style) override {
        // The mode and style are set for this one line and put back to 1, 1, 1 below, so a dashed
        // or XOR line does not affect what is drawn next. The colour is left as SetFrameColor
        // chose it.
        win2d_SetPenStyle(xor_ ? 2 : 1, 1, style);
        win2d_DrawLine(x1, y1, x2, y2);
        win2d_SetPenStyle(1, 1, 1);
    }
    void FillRect(int16_t l, int16_t t, int16_t r, int16_t b, bool background) override {
        win2d_FillRect(background ? 1 : 2, l, t, r, b, 0);
    }
    // The photorendered picture of a photo mode, from its last render.
    bool DrawPhoto(AuxViewClass& view, const AuxScreenRect& frame) override {
        return ren_PaintAuxViewPhoto(view, frame.left, frame.top, frame.right, frame.bottom);
    }
    void FillQuad(const int16_t* xs, const int16_t* ys) override {
        // Corners 0 and 2 are taken as opposite corners, so the points must run round an upright
        // rectangle: xs 10, 50, 50, 10 with ys 20, 20, 40, 40 fills from 10, 20 to 50, 40.
        win2d_FillRect(2, xs[0], ys[0], xs[2], ys[2], 0);
    }
    // Measured in the font the text is drawn in: the name and the scale after it line up
    // whatever font was drawn in before.
    int16_t TextWidth(const std::string& text) const override {
        win2d_SetFont(0, kTextSize, 0);
        int16_t height = 0;
        return win2d_TextWidth(text.c_str(), &height);
    }
    void Text(int16_t x, int16_t y, const std::string& text) override {
        win2d_SetFont(0, kTextSize, 0);
        win2d_DrawText(x, y, text.c_str());
    }
    void SetOrigin(int16_t, int16_t) override {}
    void RedrawCamera(ViewClass& camera, int16_t mode) override { view_RedrawGDI(&camera, mode, 0); }
    void PolyLine3D(EntData& view, const Pt3D* points, int count, int16_t palette) override {
        // A palette of 0 or less keeps the colour already in force; the pen is the view's in both
        // cases.
        if (palette > 0)
            win2d_SetPaletteColor(palette);
        ent_Services().draw_PolyLine3D(points, count, view.Pen());
    }

  private:
    static constexpr int16_t kActivePalette = 2;
    static constexpr int16_t kHighlightPalette = 6;
    static constexpr int16_t kTextSize = 10;
    bool xor_ = false;
};
SheetDrawPort g_drawPort;

// NextHover presets its key with this value and takes both it and 0 to mean that no key was
// pressed.
constexpr uint8_t kNoKey = 126;
constexpr uint32_t kChangeOrientationTitle = 6285;

// The pointer, keys, cursors and menus of the program for the drawing views' clicks.
class SheetInput : public AuxViewInputPort {
  public:
    bool ViewsDrawn() const override { return g_viewsDrawn != 0; }
    void SetViewsDrawn() override { g_viewsDrawn = 1; }
    int16_t CurrentWindow() const override { return globals != nullptr ? globals->CurDrawWindow : -1; }
    bool ControlDown() const override {
        return globals != nullptr && globals->KeyState(KEY_CONTROL_STATE) != 0;
    }
    // The caller's x and y serve as the last known position, so they must be passed back unchanged
    // from one call to the next. True means a new position was stored; false ends the drag,
    // because the button was released or the tool is being left.
    bool NextDrag(int16_t* x, int16_t* y) override {
        const int16_t window = CurrentWindow();
        while (gLeaveTool == 0 && input_StillDown() != 0) {
            int16_t h = 0, v = 0, button = 0, at = -1;
            uint8_t key = 0;
            input_GetEvent(&h, &v, &key, &button, INPUT_WAIT_PASS, &at);
            // Events over another window, or at the old position, are dropped and the loop goes
            // on: starting from 100, 50, an event at 100, 50 is skipped and one at 101, 50 is
            // returned.
            if (at == window && (h != *x || v != *y)) {
                *x = h;
                *y = v;
                return true;
            }
        }
        return false;
    }
    // Handles one event per call without looping. Unlike NextDrag it also reports an unmoved
    // pointer, so a button press on the spot reaches the caller.
    bool NextHover(int16_t* x, int16_t* y, int16_t* button) override {
        const int16_t window = CurrentWindow();
        if (gLeaveTool != 0)
            return false;
        int16_t h = 0, v = 0, pressed = 0, at = -1;
        uint8_t key = kNoKey;
        // Shortcuts, navigation and the context menu are served by the getter itself.
        input_GetEvent(&h, &v, &key, &pressed, INPUT_WAIT_PASS, &at);
        // gLeaveTool is tested a second time because the getter serves shortcuts and menus, during
        // which the flag can change. The outputs are written only after this test, so a false
        // return leaves them as they were.
        if (gLeaveTool != 0 || at != window || (key != kNoKey && key != 0))
            return false;
        *x = h, *y = v, *button = pressed;
        return true;
    }
    void WaitButtonUp() override {
        // The condition itself does the waiting, hence the empty body; gLeaveTool ends the wait
        // even while the button is still held.
        while (input_StillDown() != 0 && gLeaveTool == 0) {
        }
    }
    bool PointerPosition(int16_t* x, int16_t* y) override {
        int16_t buttons = 0, under = -1;
        // The window under the pointer is ignored: a position outside the current window is still
        // converted to that window's coordinates, so it can be negative or beyond its size.
        if (win_GetMousePos(x, y, &buttons, &under) == 0)
            return false;
        win_ScreenToClient(CurrentWindow(), x, y);
        return true;
    }
    void SetCursor(int16_t id) override { input_SetCursorMode(1, id, CurrentWindow()); }
    void RestoreCursor() override { input_SetCursorMode(2, 0, CurrentWindow()); }
    void RedrawWindow() override { view_RedrawCurrentView(); }
    void ResetSnap() override { input_Services().ResetTracking(2); }
    void ScreenToWindow(int16_t* x, int16_t* y) override { win_ScreenToClient(CurrentWindow(), x, y); }
    int32_t TrackMenu(int32_t base, const std::vector<std::string>& items, int16_t x, int16_t y) override {
        PopupMenu menu(base);
        // Item ids are the index plus one, so the entry at index 2 gets id 3 and no item is given
        // 0.
        for (size_t i = 0; i < items.size(); ++i)
            menu.AddItem(static_cast<int32_t>(i) + 1, items[i].c_str());
        // The point arrives in window coordinates and the menu is tracked at a screen point. x and
        // y are copies, so the caller's values do not change.
        win_ClientToScreen(CurrentWindow(), &x, &y);
        int32_t number = 0;
        return menu.TrackInWindow(CurrentWindow(), x, y, 0, &number);
    }
    bool RunPropertiesDialog(AuxViewProps* values, uint8_t kind) override {
        return auxprops_Run(values, kind);
    }
    bool RunViewPropertiesDialog(ViewClass& camera) override { return viewprops_Open(1, &camera) != 0; }
    bool RunChangeViewDialog(int16_t preselect, int16_t* index) override {
        kelChangeViewDlgC dialog(IString_Text(kChangeOrientationTitle, "Change Orientation").c_str(),
                                 preselect);
        if (dialog.DoModal() != 1)
            return false;
        *index = dialog.Result();
        // The index is already stored when it is tested, so after a false return it may hold -1;
        // callers must check the return value first. A dialog closed in another way leaves it
        // untouched.
        return *index != -1;
    }
};
SheetInput g_input;

// The argument is ignored: each call creates a fresh view, which the caller owns.
std::unique_ptr<EntData> MakeViewForDocument(int) {
    return std::make_unique<AuxViewClass>();
}

}  // namespace

void program_InstallDrawingViews() {
    // The kind returned here is what program_RemoveDrawingViews registers again, so installs and
    // removals must come in pairs; a second install in between would overwrite it.
    g_docBefore = DOC_RegisterEntityKind(ENT_AUXVIEW, {&MakeViewForDocument, {}});
    // The adapters are file-scope objects handed over by address, so nothing is allocated here and
    // removal only has to set the pointers to null.
    dim_SetViewPort(&g_dimensionViews);
    auxview_SetDrawPort(&g_drawPort);
    auxview_SetInput(&g_input);
    // The "Sheet Tools" palette and tool 150.
    auxview_RegisterPalette();
}

void program_RemoveDrawingViews() {
    DOC_RegisterEntityKind(ENT_AUXVIEW, g_docBefore);
    dim_SetViewPort(nullptr);
    auxview_SetDrawPort(nullptr);
    auxview_SetInput(nullptr);
    auxview_UnregisterPalette();
}

namespace program_drawingviews {

// The active view stands in for a null argument only; an entity that is not a drawing view gets
// 1.0, not the active view's scale.
double Scale(const EntData* view) {
    if (view == nullptr && globals != nullptr)
        view = globals->ActiveDrawingView;
    const AuxViewClass* v = auxview_Of(view);
    return v != nullptr ? v->GetScale() : 1.0;
}

EntData* Find(int32_t id) {
    return auxview_FindById(id);
}

// Null has two meanings here: the entity is no drawing view, or it is one without a camera.
ViewClass* OwnView(EntData* view) {
    AuxViewClass* v = auxview_Of(view);
    return v != nullptr ? v->Camera() : nullptr;
}

// The same camera that OwnView returns, converted to its base type, so the result can be null here
// too.
ModelView* OwnModelView(EntData& view) {
    return OwnView(&view);
}

bool KeepsUnmatched(const EntData& view) {
    const AuxViewClass* v = auxview_Of(&view);
    return v != nullptr && v->Settings().hiddenLinePass != 0;
}

EntData* FindCounterpart(EntData& old, kelList& fresh) {
    return auxview_FindCounterpart(old, fresh);
}

bool InActiveSheetView(const EntData& entity) {
    return auxview_IsInActiveSheetView(entity);
}

bool ViewDependent(const EntData& entity) {
    return auxview_IsViewDependent(entity);
}

bool EdgeCircleCenter(EntData& line, Pt3D* center) {
    // The same test as in DimensionViews::EdgeCircle; a change to one belongs in the other as
    // well, or dimensions and other callers would get different answers for the same line.
    return line.Type() == ENT_LINE && auxview_GetEdgeCircle(line, center);
}

void Deactivate(EntData* view) {
    // An entity that is not a drawing view is passed over silently; ScaleToFit, Pan and Popup
    // treat it the same way.
    if (AuxViewClass* v = auxview_Of(view))
        auxview_SetActive(*v, false);
}

void DeactivateAll() {
    auxview_DeactivateAll();
}

void ScaleToFit(EntData* view, double factor) {
    if (AuxViewClass* v = auxview_Of(view))
        v->ScaleToFit(factor);
}

void Pan(EntData* view, double dx, double dy) {
    if (AuxViewClass* v = auxview_Of(view))
        v->Pan(dx, dy);
}

// Returning the old value lets a caller clear the flag and later restore it: with the flag at 1,
// SetViewsDrawn(0) answers 1, and passing that 1 back ends the change. Nested uses work as long as
// each restores what it was given.
int16_t SetViewsDrawn(int16_t value) {
    const int16_t previous = g_viewsDrawn;
    g_viewsDrawn = value;
    return previous;
}

void DrawAll(int16_t pass) {
    auxview_DrawAll(pass);
}

bool Press(int16_t x, int16_t y, int16_t window, bool buttonDown) {
    return auxview_HandleClick(x, y, window, buttonDown ? 1 : 0, true);
}

void Popup(EntData& view, int16_t x, int16_t y) {
    // Both coordinates change sign on the way: a screen point of 300, 200 reaches
    // auxview_TitleClick as -300, -200. The negation is done in int, hence the casts back to 16
    // bits.
    if (AuxViewClass* v = auxview_Of(&view))
        auxview_TitleClick(*v, static_cast<int16_t>(-x), static_cast<int16_t>(-y));
}

EntData* ViewAt(int16_t x, int16_t y) {
    // The search takes window coordinates, so the screen point is converted first, relative to the
    // current drawing window. Only the local copies change.
    auxview_Input().ScreenToWindow(&x, &y);
    return auxview_FindViewAt(x, y);
}

bool ActiveForPaste() {
    return globals != nullptr && auxview_Of(globals->ActiveDrawingView) != nullptr;
}

void Paste(const Matrix3D& transform) {
    AuxViewClass* v = globals != nullptr ? auxview_Of(globals->ActiveDrawingView) : nullptr;
    // A non-null v implies that globals is non-null, which is why globals is used here without a
    // test of its own. With no active view or no clipboard list, nothing is pasted and nothing is
    // redrawn.
    if (v != nullptr && globals->ClipboardList != nullptr) {
        auxview_PasteIntoView(*v, *globals->ClipboardList, transform);
        auxview_Input().RedrawWindow();
    }
}

}  // namespace program_drawingviews
