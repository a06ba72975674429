// The view redraw dispatcher (see redraw.h).
#include "modeling/display/redraw/redraw.h"

#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/analysis_pass.h"
#include "modeling/display/redraw/decorations.h"
#include "modeling/display/redraw/model_pass.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/display/window/window_table.h"
#include "modeling/win2d/win2d_port.h"

namespace {

// The flag-word bit of a clip-plane surface that clips drawing views only.
constexpr uint32_t kClipsDrawingViewsOnly = 0x8000000u;
// The auxiliary-view kinds drawn after the model (sheet views, then their annotations).
constexpr int16_t kDrawingViewsFirst = 30;
constexpr int16_t kDrawingViewsSecond = 31;

bool OpenGLOn() {
    return globals != nullptr && globals->OpenGLAvailable != 0 && gl_IsOn();
}

// Relies on the photorender modes being consecutive values, with RENDER_USER_PRESET the last of
// them.
bool IsPhotorender(int16_t mode) {
    return mode >= RENDER_PHOTO_FIRST && mode <= RENDER_USER_PRESET;
}

// gCurView made another view for the life of a scope.
class CurrentViewScope {
  public:
    // Both globals are read in the initialiser list, before the body replaces gCurView, so the
    // destructor can put back exactly what was there. The window view is passed through unchanged.
    explicit CurrentViewScope(ViewClass* view) : window_(gWindowView), current_(gCurView) {
        view_SetViews(gWindowView, view);
    }
    ~CurrentViewScope() { view_SetViews(window_, current_); }
    CurrentViewScope(const CurrentViewScope&) = delete;
    CurrentViewScope& operator=(const CurrentViewScope&) = delete;

  private:
    ViewClass* window_;
    ViewClass* current_;
};

bool SheetShown() {
    return globals != nullptr && globals->CurrentPageSetup != nullptr &&
           globals->CurrentPageSetup->layoutFlags[0] != 0;
}

void DrawEntity(EntData& e) {
    entlist_DrawSink().DrawEntity(e, 1);
}

void ActivateCurrentWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

void DrawDrawingViews() {
    RedrawServices& s = redraw_Services();
    s.DrawDrawingViews(kDrawingViewsFirst);
    s.DrawDrawingViews(kDrawingViewsSecond);
}

struct MarkPainter {
    int handle;
    ViewMarkPainter paint;
};
// The list is a local static, built on first use, so a painter can be added even while other
// globals are still being constructed.
std::vector<MarkPainter>& MarkPainters() {
    static std::vector<MarkPainter> painters;
    return painters;
}

// The colour and pen every pass leaves behind.
void ResetPen() {
    win2d_SetPaletteColor(0);
    win2d_SetPenStyle(1, 1, 1);
}

}  // namespace

void view_Redraw(ViewClass* view, int16_t mode, int16_t activate, int16_t variant, EntData* extra) {
    if (view == nullptr || globals == nullptr || globals->RedrawEnabled == 0)
        return;
    // This runs before the pass mode is stored, so passMode records 16 and not the mode asked for.
    // It also changes the route: 1 and 12 go to the window layer below, while 16 goes through
    // OpenGL when that is on.
    if (variant != 0 && (mode == RENDER_WIREFRAME || mode == REDRAW_WIREFRAME_SELECTED_LAST))
        mode = REDRAW_WIREFRAME_VARIANT;
    RedrawServices& s = redraw_Services();
    {
        // The inner block ends before the cursor reset and the work-plane update, so those two run
        // with the caller's gCurView back in place.
        CurrentViewScope current(view);
        view_Host().SetDrawingViewsDrawn(0);
        if (gRenderOptions != nullptr)
            gRenderOptions->passMode = static_cast<uint8_t>(mode);
        // Printing and PostScript output take the window-layer routes even while OpenGL is on.
        const bool gl = OpenGLOn() && globals->Printing == 0 && globals->PostScriptOutput == 0;
        if (mode == RENDER_WIREFRAME || mode == REDRAW_WIREFRAME_SELECTED_LAST || mode == RENDER_ZEBRA ||
            mode == RENDER_ZEBRA_2) {
            // PhotoRender is called from within the condition: when it answers false the chain
            // goes on to the OpenGL or window-layer branches. Mode 23, for example, asks for
            // preset 3, and the user preset is passed as -1.
            view_RedrawGDI(view, mode, 1);
        } else if (IsPhotorender(mode) && s.PhotoRender(mode == RENDER_USER_PRESET ? -1 : mode - 20)) {
            if (s.AxesShown())
                view_DrawCornerTriad(view, 1, -1, -1);
        } else if (gl) {
            // Without a renderer the photorender modes are drawn shaded.
            view_RedrawGL(view, static_cast<int16_t>(render_DrawnMode(static_cast<uint8_t>(mode))), activate,
                          extra);
        } else if (mode == RENDER_HIDDEN || mode == RENDER_HIDDEN_DIMMED) {
            view_RedrawGDI(view, mode, 1);
        } else if (mode == REDRAW_WIREFRAME_VARIANT) {
            // The wireframe variant without OpenGL is a wireframe pass.
            view_RedrawGDI(view, RENDER_WIREFRAME, 1);
        } else {
            // Two passes make one picture. The first clears the window and draws the wireframe;
            // the second gets erase 0 so that the shaded faces go over it instead of wiping it.
            view_RedrawGDI(view, RENDER_WIREFRAME, 1);
            view_RedrawGDI(view, RENDER_FLAT, 0);
        }
    }
    s.ResetCursorState();
    view_AfterRedrawWorkPlane();
}

// The erase argument decides more than the background: drawing views and mark painters are drawn
// only when it is nonzero, so the second pass of a two-pass picture does not repeat them.
void view_RedrawGDI(ViewClass* view, int16_t mode, int16_t erase) {
    if (globals == nullptr || view == nullptr)
        return;
    RedrawServices& s = redraw_Services();
    // Kept here and written back at the end, so that whatever the calls in between do to the two
    // switches does not outlast the pass.
    const bool keptDoubleBuffer = gRenderOptions != nullptr && gRenderOptions->doubleBuffer;
    const bool keptBuffered = gRenderOptions != nullptr && gRenderOptions->bufferedPass;
    // The pass draws through the window's view when there is one, but the drawingViewFlag tests
    // still ask the view that was passed in.
    ViewClass* drawnView = gWindowView != nullptr ? gWindowView : view;
    {
        CurrentViewScope current(drawnView);
        // The OpenGL frame of the shaded modes has drawn the background and
        // the decorations already.
        const bool overGL = OpenGLOn() && mode >= RENDER_FLAT && mode <= RENDER_GOURAUD_EDGES;
        if (!overGL && erase != 0)
            win_EraseCurrentWindow();
        // The display axes are brought up to date after gCurView is set and before DrawAxes uses
        // the plane.
        if (ActivePlane != nullptr)
            ActivePlane->UpdateDisplayAxes();
        if (!overGL) {
            // The work plane's axes and grid help on the screen; they are no part of a print,
            // nor of a drawing view's picture drawn into its frame on a sheet (they would lie
            // at the sheet's origin, its lower left corner).
            if (ActivePlane != nullptr && (globals == nullptr || globals->Printing == 0) &&
                view->Data().drawingViewFlag == 0)
                ActivePlane->DrawAxes(1);
            if (s.AxesShown())
                view_DrawWorldAxes(drawnView, 1);
            if (s.TriadShown())
                view_DrawCornerTriad(drawnView, 1, -1, -1);
            if (SheetShown())
                view_DrawPageOutline(drawnView, 1);
        }
        s.DrawWindowCornerMarkers();
        switch (mode) {
            case RENDER_WIREFRAME:
                entlist_DrawModel(DRAWMODEL_NORMAL);
                break;
            case REDRAW_WIREFRAME_SELECTED_LAST:
                entlist_DrawModel(DRAWMODEL_NORMAL_KIND12);
                break;
            case RENDER_FLAT:
            case RENDER_ZEBRA:
            case RENDER_ZEBRA_2:
                s.SoftwarePass(mode);
                break;
            case RENDER_HIDDEN:
            case RENDER_HIDDEN_DIMMED:
                view_RedrawHiddenGDI(mode);
                break;
            default:
                break;
        }
    }
    // By now the inner scope has put gCurView back. A view that belongs to a drawing view does not
    // draw the sheet's drawing views inside itself.
    if (view->Data().drawingViewFlag == 0 && erase != 0)
        DrawDrawingViews();
    if (erase != 0)
        view_DrawMarkPainters(*view);
    ResetPen();
    if (gRenderOptions != nullptr) {
        gRenderOptions->doubleBuffer = keptDoubleBuffer;
        gRenderOptions->bufferedPass = keptBuffered;
    }
}

void view_RedrawHiddenGDI(int16_t mode) {
    view_DrawHiddenLines(mode);
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || !view_EntityShown(*e))
            continue;
        // Solids are skipped because the hidden-line picture above stands for them; drawing them
        // here would bring their hidden edges back. Drawing views have their own step in
        // view_RedrawGDI.
        const int32_t t = e->Type();
        if (t == ENT_AUXVIEW || t == ENT_SOLID || t == ENT_ASURF)
            continue;
        DrawEntity(*e);
    }
}

void view_RedrawGL(ViewClass* view, int16_t mode, int16_t activate, EntData* extra) {
    if (view == nullptr || globals == nullptr)
        return;
    RedrawServices& s = redraw_Services();
    const int16_t keptCulling = globals->BackFaceCulling;
    // Starts as "something left", so that the 2D entities are still drawn by the overlay pass when
    // the frame does not open and no model pass sets a result.
    int16_t result = MODELPASS_LEFT;
    if (activate != 0)
        ActivateCurrentWindow();
    if (ActivePlane != nullptr)
        ActivePlane->UpdateDisplayAxes();
    view_ResetClipSlots();
    // Culling is on only when no clip plane was set: with two planes it becomes 0, with none 1. A
    // clipped body is open, and its back faces show through the cut. The caller's value comes back
    // at the end.
    if (gRenderOptions != nullptr && gRenderOptions->useClipPlanes)
        globals->BackFaceCulling = view_ApplyClipPlanes() == 0 ? 1 : 0;
    ViewDrawView drawView(view);
    // Step 1 opens the frame; steps 2 and 3 follow only if it answered nonzero. All three get the
    // same drawView, which therefore has to live until the last one.
    if (gl_Frame(1, &drawView, mode) != 0) {
        globals->InGLFrame = 1;
        // A drawing view redrawing its own view is drawn between two partial model passes, the
        // kind 1 entities before it and the kind 2 entities after it.
        if (extra != nullptr) {
            EntListClass list;
            view_CollectOverlayKinds(&list, 1);
            result = view_GLModelPass(view, mode, &list);
            // Emptied so that the second pass does not draw the first pass's entities again.
            list.Reset();
            s.DrawDrawingViewPass(*extra);
            view_CollectOverlayKinds(&list, 2);
            result = view_GLModelPass(view, mode, &list);
        } else if (mode == RENDER_ANALYSIS_COLORS) {
            render_AnalysisColourPass(mode);
        } else {
            result = view_GLModelPass(view, mode, nullptr);
            if (mode == RENDER_HIDDEN || mode == RENDER_HIDDEN_DIMMED) {
                gl_LightingByMode(1);
                if (HiddenLineSource* source = redraw_HiddenLines())
                    source->DrawHiddenLines(*view, mode, 0.1, view->IsPerspective());
            }
            if (s.TriadShown())
                view_DrawCornerTriad(view, 1, -1, -1);
        }
        view_DrawSelectionHandles(*view);
        view_DrawMarkPainters(*view);
        globals->InGLFrame = 0;
        gl_Frame(2, &drawView, mode);
        gl_Frame(3, &drawView, mode);
    }
    RedrawSun sun;
    // ModelSun comes first because it fills the fields tested after it.
    if (s.ModelSun(&sun) && sun.drawCompass && sun.on)
        view_DrawSunIndicator(view, 1, -1, -1);
    if (mode != RENDER_ANALYSIS_COLORS) {
        // The 2D entities go over the frame whenever the model pass left some.
        if (result > 0)
            view_DrawOverlayEntities();
        // With result 2 the order is overlay, drawing views, overlay; with -1 only the drawing
        // views are drawn, with 1 only the overlay, with 0 neither.
        if ((result == MODELPASS_VIEWS_ONLY || result == MODELPASS_VIEWS_LEFT) &&
            view->Data().drawingViewFlag == 0) {
            DrawDrawingViews();
            globals->ModelBoxValid = 0;
            // Makes this view current again, in case drawing the drawing views left another one in
            // gCurView.
            view_SetViews(gWindowView, view);
            // Again, so that 2D entities stay on top of the drawing views.
            if (result > 0)
                view_DrawOverlayEntities();
        }
    }
    s.DrawWindowCornerMarkers();
    ResetPen();
    if (activate != 0)
        ActivateCurrentWindow();
    globals->BackFaceCulling = keptCulling;
}

void view_DrawOverlayEntities() {
    RedrawServices& s = redraw_Services();
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr)
            continue;
        // The mark is set before the visibility test, so hidden entities get it too.
        e->Flags().redrawMark = globals != nullptr ? globals->DrawMarkValue : 1;
        if (!view_EntityShown(*e))
            continue;
        const FlagData& f = e->Flags();
        // These cases have to stay the complement of what the model pass draws: a kind missing
        // from both would vanish from the picture, and one in both would be drawn twice.
        switch (e->Type()) {
            case ENT_TEXT:
                if (s.TextFontId(*e) != MODEL_FONT_ID)
                    DrawEntity(*e);
                break;
            case ENT_OLD_DIMENSION:
            case ENT_SYMBOL:
                DrawEntity(*e);
                break;
            case ENT_POLY: {
                uint8_t first = 0, second = 0;
                s.PolygonDisplayBytes(*e, &first, &second);
                // Display bytes (1, 0) leave the polygon to OpenGL; (0, 0) and (1, 1) draw it
                // here.
                if (second != 0 || first == 0)
                    DrawEntity(*e);
                break;
            }
            case ENT_POINT:
                if (f.subType == 50 || f.subType == 51)
                    DrawEntity(*e);
                break;
            case ENT_LINE:
                if (f.subType == 3)
                    DrawEntity(*e);
                break;
            case ENT_GROUP:
                s.DrawGroupMembers(*e);
                break;
            case ENT_PICT:
                if (e->NumDefPts() == 2)
                    DrawEntity(*e);
                break;
            case ENT_DIMENSION:
                if (!s.DimensionUsesModelFont(*e))
                    DrawEntity(*e);
                break;
            default:
                break;
        }
    }
}

// Handles count up from 1 and are not reused after a removal. An empty painter gets 0 and is not
// stored. Anything a painter refers to must stay alive until it is removed.
int view_AddMarkPainter(ViewMarkPainter painter) {
    static int last = 0;
    if (!painter)
        return 0;
    MarkPainters().push_back({++last, std::move(painter)});
    return last;
}

// An unknown handle, 0 included, changes nothing. The loop returns right after the erase, which
// invalidates its iterator.
void view_RemoveMarkPainter(int handle) {
    auto& painters = MarkPainters();
    for (auto it = painters.begin(); it != painters.end(); ++it) {
        if (it->handle == handle) {
            painters.erase(it);
            return;
        }
    }
}

void view_DrawMarkPainters(const ViewClass& view) {
    // A painter may remove itself while it draws: the list is copied first.
    const std::vector<MarkPainter> painters = MarkPainters();
    for (const MarkPainter& p : painters)
        p.paint(view);
    ResetPen();
}

void view_DrawSelectionHandles(const ViewClass& view) {
    RedrawServices& s = redraw_Services();
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Flags().selected == 0 || e->Flags().deleteState != ENT_LIVE ||
            !view_EntityShown(*e))
            continue;
        s.DrawSelectionHandles(view, *e);
    }
}

void view_ResetClipSlots() {
    RedrawServices& s = redraw_Services();
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e != nullptr && e->Type() == ENT_SURF)
            s.SetClipPlaneIndex(*e, -1);
    }
}

int16_t view_ApplyClipPlanes() {
    RedrawServices& s = redraw_Services();
    const double off[4] = {0, 0, 0, 0};
    gl_SetClipPlane(0, off, false);
    int16_t n = 0;
    // n is both the count and the next free slot, so surfaces that are skipped leave no gaps in
    // the numbering.
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr && n < 6; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Type() != ENT_SURF || e->Flags().subType != 10 || !e->IsVisible())
            continue;
        Pt3D point, direction;
        if (!s.ClipPlaneSurface(*e, &point, &direction))
            continue;
        // Outside a drawing view, surfaces meant for drawing views only are passed over and use up
        // no slot.
        if (gCurView != nullptr && gCurView->Data().drawingViewFlag == 0 &&
            (e->Flags().flags & kClipsDrawingViewsOnly) != 0)
            continue;
        Pt3D normal;
        // The length of -1 gives a unit normal against the surface's direction, and OpenGL keeps
        // the points where the equation is not negative. Point (0, 0, 5) with direction (0, 0, 2)
        // gives (0, 0, -1, 5): z up to 5 stays, and the side the direction points to is cut away.
        Pt3D_WithLength(&normal, direction, -1.0);
        const double equation[4] = {normal.x, normal.y, normal.z, -(normal * point)};
        gl_SetClipPlane(n, equation, true);
        s.SetClipPlaneIndex(*e, n);
        ++n;
    }
    return n;
}

void view_AfterRedrawWorkPlane() {
    if (globals != nullptr && globals->ActiveDrawingView != nullptr && ActivePlane != nullptr)
        ActivePlane->SetDisplayToScreen();
}
