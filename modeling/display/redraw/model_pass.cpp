// The OpenGL model pass (see model_pass.h).
#include "modeling/display/redraw/model_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/decorations.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/ports/status_port.h"
#include "modeling/win2d/win2d_port.h"

// view_GLDrawEntities sets this around each entity of the general rule and puts it back to 0
// afterwards, so it is meaningful only while such an entity is being drawn.
int16_t gTransparentPass = 0;

namespace {

constexpr uint32_t kPromptHiddenLines = 560;

// The mode entities draw in for the pass mode.
int16_t DrawnPassMode() {
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->passMode) : RENDER_WIREFRAME;
}

bool InFrame() {
    return globals != nullptr && globals->InGLFrame != 0 && gl_IsOn();
}

bool UseTransparency() {
    return gRenderOptions != nullptr && gRenderOptions->useTransparency;
}

bool LayerVisible(const EntData& e) {
    return ent_Services().LayerIsVisible(e.GetLayer());
}

void DrawEntity(EntData& e) {
    entlist_DrawSink().DrawEntity(e, 1);
}

// A selected solid shown in the feature tree is drawn even while hidden.
bool TreeSelectedSolid(const EntData& e) {
    // For such a solid the sweep passes over the delete, hidden, shown and layer tests, but an
    // ownerViewId other than 0 still excludes it.
    return e.Type() == ENT_SOLID && e.Flags().selected != 0 && redraw_Services().SolidTreeFlag(e);
}

// "Draw it" of the general rule.
void DrawGeneral(EntData& e) {
    if (TreeSelectedSolid(e))
        redraw_Services().DrawSolidTreeSelected(e);
    else
        DrawEntity(e);
}

// The clip planes switched off for the drawing of one solid: those whose
// kept side holds the solid's whole box, where clipping would change nothing
// but still cost every vertex its clip test. A solid whose box lies wholly on
// the clipped side of a plane draws nothing at all and is not drawn.
class SolidClipScope {
  public:
    explicit SolidClipScope(const EntData& e) {
        // The scope does nothing for other entity types, outside a frame or with clipping off. The
        // destructor then finds no plane to restore.
        if (e.Type() != ENT_SOLID || !InFrame() || gRenderOptions == nullptr ||
            !gRenderOptions->useClipPlanes)
            return;
        const ExtentsCache* box = e.Extents();
        // A solid without usable extents cannot be judged, so all planes stay as they are and it
        // is drawn normally.
        if (box == nullptr || ExtentsCache::IsEmpty(box->worldMin) || ExtentsCache::IsEmpty(box->worldMax))
            return;
        const Pt3D& lo = box->worldMin;
        const Pt3D& hi = box->worldMax;
        // Corners this near the plane are left to the clip test.
        const double margin = 1e-6 * std::max({1.0, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        for (int plane = 0; plane < kPlanes; ++plane) {
            double q[4];
            if (!gl_ClipPlaneInUse(plane, q) || !gl_IsClipPlaneEnabled(plane))
                continue;
            double least = 1e300, most = -1e300;
            for (int k = 0; k < 8; ++k) {
                // The three bits of k choose the low or high value per axis, so k = 5 takes hi.x,
                // lo.y and hi.z. The sum is the corner's signed distance, scaled by the length of
                // the plane's normal.
                const double d = q[0] * ((k & 1) ? hi.x : lo.x) + q[1] * ((k & 2) ? hi.y : lo.y) +
                                 q[2] * ((k & 4) ? hi.z : lo.z) + q[3];
                least = std::min(least, d);
                most = std::max(most, d);
            }
            // The distances grow with the length of the normal, so the margin is scaled to match
            // when the plane equation is not normalised.
            const double scale = margin * std::max(1.0, std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
            // Take the plane 1, 0, 0, -10, which keeps x of 10 and more. A box from 0 to 5 gives
            // distances -10 to -5 and is hidden. One from 12 to 20 gives 2 to 10, so the plane can
            // go off. One from 5 to 15 straddles it and the plane stays on.
            if (most < -scale)
                hidden_ = true;
            else if (least > scale)
                off_[plane] = true;
        }
        // A hidden solid is not drawn, so switching planes off for it would be wasted work.
        if (hidden_)
            off_.fill(false);
        for (int plane = 0; plane < kPlanes; ++plane)
            if (off_[plane])
                gl_DisableClipPlane(plane);
    }
    ~SolidClipScope() {
        // off_ holds only planes that were enabled when the scope began, so a plane that was off
        // before stays off.
        for (int plane = 0; plane < kPlanes; ++plane)
            if (off_[plane])
                gl_EnableClipPlane(plane);
    }
    SolidClipScope(const SolidClipScope&) = delete;
    SolidClipScope& operator=(const SolidClipScope&) = delete;
    bool Hidden() const { return hidden_; }

  private:
    static constexpr int kPlanes = 6;
    std::array<bool, kPlanes> off_{};
    bool hidden_ = false;
};

}  // namespace

// The sweep in view_GLDrawEntities repeats these tests itself, because it has to let tree-selected
// solids through. A new condition here has to be considered there too.
bool view_EntityShown(const EntData& e) {
    const FlagData& f = e.Flags();
    return f.deleteState == 0 && f.hiddenState == 0 && f.shown != 0 && f.ownerViewId == 0 && LayerVisible(e);
}

// Answers 1 when the sweep met something it does not finish itself. The two "seen" values are only
// ever set to 1 here, so the caller has to zero them first. A null list means the whole model.
int16_t view_GLDrawEntities(int16_t selectedOnly, int16_t unselectedOnly, int16_t* drawingViewSeen,
                            int16_t* selectedSeen, int16_t mode, int16_t transparentSweep,
                            EntListClass* list) {
    RedrawServices& s = redraw_Services();
    int16_t left = 0;
    const bool transparency = UseTransparency();
    for (EntListElement* el = EntListClass::GetHead(list != nullptr ? list : ModelList); el != nullptr;
         el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr)
            continue;
        FlagData& f = e->Flags();
        const bool treeSolid = TreeSelectedSolid(*e);
        if (!((f.deleteState == 0 && f.hiddenState == 0) || treeSolid))
            continue;
        if (!((f.shown != 0 && LayerVisible(*e)) || treeSolid))
            continue;
        if (f.ownerViewId != 0)
            continue;
        const bool selected = f.selected != 0;
        // This is recorded before the selection filter, so the first, unfiltered sweep already
        // tells the pass whether a sweep of selected entities is needed.
        if (selected)
            *selectedSeen = 1;
        f.redrawMark = globals != nullptr ? globals->DrawMarkValue : 1;
        // With both switches at 0 every entity passes; otherwise only the side asked for does.
        if (!((selectedOnly == 0 && unselectedOnly == 0) || (selectedOnly != 0 && selected) ||
              (unselectedOnly != 0 && !selected)))
            continue;
        const bool plainSweep = selectedOnly == 0 && unselectedOnly == 0 && transparentSweep == 0;
        // The types handled inside the switch are drawn at once or reported as left. They get
        // neither the clip scope nor the transparency handling of the general rule.
        switch (e->Type()) {
            case ENT_TEXT:
                if (s.TextFontId(*e) == MODEL_FONT_ID)
                    DrawEntity(*e);
                else
                    left = 1;
                continue;
            case ENT_OLD_DIMENSION:
            case ENT_SYMBOL:
                left = 1;
                continue;
            case ENT_POLY: {
                uint8_t first = 0, second = 0;
                s.PolygonDisplayBytes(*e, &first, &second);
                if (second == 0 && first != 0)
                    DrawEntity(*e);
                else
                    left = 1;
                continue;
            }
            case ENT_POINT:
                if (f.subType == 50 || f.subType == 51)
                    left = 1;
                else
                    DrawEntity(*e);
                continue;
            case ENT_LINE:
                if (f.subType == 3)
                    left = 1;
                else
                    DrawEntity(*e);
                continue;
            case ENT_PICT:
                if (e->NumDefPts() == 4) {
                    const bool frame = InFrame();
                    if (frame) {
                        gl_PushMatrix();
                        gl_EdgeOffset(2, DrawnPassMode());
                    }
                    // The picture is drawn in the first sweep only. The later sweeps would
                    // otherwise draw it again over the model.
                    if (plainSweep)
                        DrawEntity(*e);
                    if (frame)
                        gl_PopMatrix();
                }
                left = 1;
                continue;
            // Drawing views are not drawn here. The flag makes view_GLModelPass answer with one of
            // its MODELPASS_VIEWS codes.
            case ENT_AUXVIEW:
                *drawingViewSeen = 1;
                continue;
            case ENT_DIMENSION:
                if (s.DimensionUsesModelFont(*e))
                    DrawEntity(*e);
                else
                    left = 1;
                continue;
            default:
                break;
        }
        // The general rule.
        const int32_t type = e->Type();
        if ((mode == RENDER_HIDDEN || mode == RENDER_HIDDEN_DIMMED) &&
            (type == ENT_SOLID || type == ENT_ASURF || type == ENT_MESH)) {
            DrawGeneral(*e);
            continue;
        }
        // The scope lasts until the end of this loop step, so the planes are back on before the
        // next entity is looked at.
        const SolidClipScope clip(*e);
        if (clip.Hidden())
            continue;
        gTransparentPass = transparentSweep;
        if (transparency) {
            // A selected non-curve drawn with the selection alpha counts as
            // transparent for the time of its drawing.
            const bool t = selected && e->Category() != 1 && gl_GetSelectAlpha() < 255.0f;
            // The entity's own flag is kept because it is changed only for this drawing. Leaving
            // it changed would alter the model's data.
            const uint8_t kept = e->Transparent();
            if (t) {
                e->SetTransparent(1);
                gTransparentPass = 1;
                gl_UseSelectAlpha();
            }
            // Each sweep draws only its own kind. An opaque selected solid with selection alpha
            // 128 counts as transparent, so the first sweep skips it and the sweep of selected
            // entities draws it. At alpha 255 the first sweep draws it and the later ones skip it.
            if ((transparentSweep == 0 && e->Transparent() == 0) ||
                (transparentSweep != 0 && e->Transparent() != 0))
                DrawGeneral(*e);
            if (t) {
                e->SetTransparent(kept);
                gl_UseTransparencyAlpha();
            }
        } else {
            DrawGeneral(*e);
        }
        // A group is reported as left even when it has just been drawn.
        if (type == ENT_GROUP)
            left = 1;
        gTransparentPass = 0;
    }
    return left;
}

int16_t view_GLModelPass(ViewClass* view, int16_t mode, EntListClass* list) {
    gl_LightingByMode(1);
    // Not in a drawing view's picture on a sheet: the work plane belongs to the model.
    if (ActivePlane != nullptr && (globals == nullptr || globals->Printing == 0) &&
        (view == nullptr || view->Data().drawingViewFlag == 0))
        ActivePlane->DrawAxes(1);
    if (view != nullptr && redraw_Services().AxesShown())
        view_DrawWorldAxes(view, 1);
    if (view != nullptr && globals != nullptr && globals->CurrentPageSetup != nullptr &&
        globals->CurrentPageSetup->layoutFlags[0] != 0)
        view_DrawPageOutline(view, 1);
    int16_t drawingViewSeen = 0;
    int16_t selectedSeen = 0;
    // Opaque entities have to come first, since the transparent ones are blended over what is
    // already in the picture. Without transparency this sweep draws everything and the two below
    // are skipped.
    int16_t left = view_GLDrawEntities(0, 0, &drawingViewSeen, &selectedSeen, mode, 0, list);
    if (selectedSeen != 0 && UseTransparency()) {
        gl_EdgeOffset(2, DrawnPassMode());
        gl_SetTransparency(0);
        // Selected entities get a sweep of their own between edge offset phases 2 and 3. The sweep
        // after it takes the unselected ones, so no transparent entity is drawn twice.
        const int16_t r = view_GLDrawEntities(1, 0, &drawingViewSeen, &selectedSeen, mode, 1, list);
        gl_SetTransparency(1);
        gl_EdgeOffset(3, DrawnPassMode());
        if (left == 0)
            left = r;
    }
    if (UseTransparency()) {
        gl_SetTransparency(0);
        const int16_t r = view_GLDrawEntities(0, 1, &drawingViewSeen, &selectedSeen, mode, 1, list);
        gl_SetTransparency(1);
        if (left == 0)
            left = r;
    }
    if (gRenderOptions == nullptr || !gRenderOptions->depthBufferedCurves)
        view_GLDrawCurvesOnTop();
    // The views codes take the place of the plain answer but still tell whether anything else was
    // left.
    if (drawingViewSeen != 0)
        return left == 0 ? MODELPASS_VIEWS_ONLY : MODELPASS_VIEWS_LEFT;
    return left;
}

int16_t view_GLDrawCurvesOnTop() {
    // The curves come again over the shaded picture moved slightly towards
    // the eye, as the edges of solids are, so that a curve lying on a face (a
    // profile under the end of its extrusion) shows whole rather than broken
    // where it meets the face's depth. The depth test stays on: a curve
    // behind a shaded solid is hidden by it, not drawn across the solid. The
    // depth test is off afterwards, as the drawing after the pass expects.
    const bool frame = InFrame();
    const int16_t mode = DrawnPassMode();
    if (frame) {
        gl_DepthTest(1);
        gl_EdgeOffset(0, mode);
    }
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || !view_EntityShown(*e))
            continue;
        e->Flags().redrawMark = globals != nullptr ? globals->DrawMarkValue : 1;
        // Category 1 marks the curves. Lines of subtype 3 are excluded, as they are in the sweep,
        // which also leaves them undrawn.
        if (e->Category() == 1 && !(e->Type() == ENT_LINE && e->Flags().subType == 3))
            DrawEntity(*e);
    }
    if (frame) {
        gl_EdgeOffset(1, mode);
        gl_DepthTest(0);
    }
    return 1;
}

// The selection is tested again on each call, so it must not change between the call that begins
// an offset and the one that ends it.
void view_SelectedEdgeOffset(EntData* entity, int16_t phase) {
    if (entity == nullptr || entity->Flags().selected == 0)
        return;
    const int32_t type = entity->Type();
    if (type == ENT_SOLID || type == ENT_ASURF || type == ENT_MESH)
        return;
    gl_EdgeOffset(phase, DrawnPassMode());
}

void view_CollectOverlayKinds(EntListClass* list, int16_t kind) {
    if (list == nullptr || (kind != 1 && kind != 2))
        return;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr)
            continue;
        const int32_t t = e->Type();
        // Text belongs to both kinds; kind 1 adds the dimensions and kind 2 the hatches.
        // Visibility is not tested, and entries already in the list stay.
        if (t == ENT_TEXT || (kind == 1 && (t == ENT_OLD_DIMENSION || t == ENT_DIMENSION)) ||
            (kind == 2 && t == ENT_HATCH))
            list->Append(e);
    }
}

void view_DrawHiddenLines(int16_t mode) {
    RedrawServices& s = redraw_Services();
    // The prompt is copied before it is overwritten, so that the last line can put it back. This
    // happens even when there is no source or current view and nothing is drawn.
    const std::string kept = s.PromptText();
    status_Port().ui_ShowStatus(4, 0, s.Text(kPromptHiddenLines).c_str());
    win2d_SetPenStyle(1, 1, 1);
    if (HiddenLineSource* source = redraw_HiddenLines(); source != nullptr && gCurView != nullptr)
        source->DrawHiddenLines(*gCurView, mode, 0.1, false);
    status_Port().ui_ShowStatus(1, 0, kept.c_str());
}
