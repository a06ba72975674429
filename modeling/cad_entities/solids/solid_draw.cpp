// How a solid draws itself: its shaded facets, the display curves over them,
// the highlight of marked faces and edges, facet outlines and normals, and the
// final shape of a feature chain on an intermediate solid (see solid_draw.h).
//
// Opaque faces are drawn before the curves so that the curves are offset onto
// them; transparent faces after the curves, blended, so that the curves show
// through.
// A solid with a face or edge mark is drawn normally and only the curves of
// the marked parts take the selection.
#include "modeling/cad_entities/solids/solid_draw.h"

#include <cstdlib>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/facelist_display.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/analysis_overlay.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/math/geom_context.h"

namespace {

SolidDrawServices g_default;
// Not owned: the pointer is stored as given and nothing here deletes it, so an installed object
// has to stay alive until another one, or null, replaces it.
SolidDrawServices* g_services = nullptr;
// While the final shape of a chain is drawn: the state it is drawn in.
const SolidDrawState* g_stateOverride = nullptr;

constexpr int16_t kMarkEdge = 5;
constexpr int16_t kMarkFace = 6;
// Length of the normal arrows, as a share of the current view's width.
constexpr double kNormalArrowShare = 0.06;

bool IsShadedState(int mode) {
    return render_IsShadedMode(static_cast<uint8_t>(mode));
}

// Only the first mark decides. A list that begins with another kind of mark gives 0, and Draw then
// treats the solid as one without part marks.
int16_t FirstPartMark(const EntData& e) {
    if (e.PointMarks().empty())
        return 0;
    const int16_t kind = e.PointMarks().front().kind;
    return kind == kMarkFace || kind == kMarkEdge ? kind : 0;
}

}  // namespace

// ---- the display's own answers ----------------------------------------------------------

SolidDrawState SolidDrawServices::State() const {
    // Without render options the defaults of SolidDrawState stand: mode 1, with no facet outlines,
    // blending or colour plots.
    SolidDrawState s;
    if (gRenderOptions != nullptr) {
        s.mode = render_DrawnMode(gRenderOptions->passMode);
        s.facetEdges = gRenderOptions->facetEdges;
        s.transparency = gRenderOptions->useTransparency;
        s.renderMix = true;
    }
    return s;
}

void SolidDrawServices::DrawShadedFacets(SolidClass& solid, int stateMode) {
    render_DrawShadedEntity(&solid, static_cast<int16_t>(stateMode));
}

void SolidDrawServices::EdgeOffset(int phase, int stateMode) {
    gl_EdgeOffset(static_cast<int16_t>(phase), static_cast<int16_t>(stateMode));
}

void SolidDrawServices::SetTransparency(bool on) {
    gl_SetTransparency(on ? 0 : 1);
}

void SolidDrawServices::DrawColorPlots(SolidClass& solid) {
    render_DrawAnalysisOverlays(&solid, 38);
}

void SolidDrawServices::DrawCurve(CurveClass& curve, int mode) {
    curve.Draw(mode);
}

Color8 SolidDrawServices::EntityColor(const Color8& penColor) const {
    return mesh_Services().EntityColor(penColor);
}

void SolidDrawServices::HighlightEntity(EntData& solid, int mode) {
    selection_Port().HighlightEntity(solid, mode);
}

SolidDrawServices& solid_DrawServices() {
    return g_services != nullptr ? *g_services : g_default;
}

void solid_SetDrawServices(SolidDrawServices* services) {
    g_services = services;
}

// ---- drawing ----------------------------------------------------------------------------

namespace {

// The override wins over the services, so Draw and RefreshSilhouettes follow the state
// DrawFinalShape sets without receiving it as a parameter.
SolidDrawState CurrentState() {
    return g_stateOverride != nullptr ? *g_stateOverride : solid_DrawServices().State();
}

// The curves of the marked faces and edges take the selection, the others lose it.
void MarkParts(const SolidClass& solid) {
    // The flags stay on the curves between draws, so they are cleared first; otherwise a part
    // whose mark has gone would still show as selected. Isolines are cleared but never selected by
    // a mark.
    for (const auto* list : {&solid.EdgeCurves(), &solid.SilhouetteCurves(), &solid.IsoCurves()})
        for (const auto& c : *list)
            c->Flags().SetSelected(0);
    for (const PointMark& mark : solid.PointMarks()) {
        if (mark.kind == kMarkFace) {
            // An edge curve carries the ids of two faces and either may match: a mark on face 7
            // selects the curve between faces 7 and 9.
            for (const auto& c : solid.EdgeCurves())
                if (c->FirstFaceId() == mark.index || c->SecondFaceId() == mark.index)
                    c->Flags().SetSelected(1);
            for (const auto& c : solid.SilhouetteCurves())
                if (c->FirstFaceId() == mark.index)
                    c->Flags().SetSelected(1);
        } else if (mark.kind == kMarkEdge) {
            for (const auto& c : solid.EdgeCurves())
                if (c->EdgeId() == mark.index)
                    c->Flags().SetSelected(1);
        }
    }
}

void DrawCurveList(SolidClass& solid, const std::vector<std::unique_ptr<CurveClass>>& curves, int mode,
                   bool takeSelection, const Color8& color, int stateMode, bool bracket) {
    SolidDrawServices& d = solid_DrawServices();
    for (const auto& c : curves) {
        // With part marks present the caller passes false, because copying the solid's own flag
        // here would overwrite what MarkParts has just set.
        if (takeSelection)
            c->Flags().SetSelected(solid.Flags().selected);
        c->Flags().displayOptions = 0;
        c->Pen().SetPattern(solid.Pen().GetPattern());
        c->Pen().SetWeight(solid.Pen().GetWeight());
        c->Pen().SetColor(color);
        c->Flags().layer = solid.GetLayer();
        // In modes 2, 3 and 5 the faces stand alone and only selected curves are drawn. With one
        // face marked in mode 3, just the curves of that face appear. The pen and layer above are
        // set even on the curves left out.
        if ((stateMode == 2 || stateMode == 3 || stateMode == 5) && c->Flags().selected == 0)
            continue;
        // Phases 4 and 5 must stay paired. The skip above comes before phase 4, so a curve that is
        // left out opens no offset.
        if (bracket)
            d.EdgeOffset(4, stateMode);
        d.DrawCurve(*c, mode);
        if (bracket)
            d.EdgeOffset(5, stateMode);
    }
}

void DrawCurves(SolidClass& solid, int mode, bool takeSelection, const SolidDrawState& state) {
    // This may clear and refill the curve lists, so it has to finish before any of them is walked.
    solid.RefreshSilhouettes();
    Color8 color = solid.Pen().GetColor();
    // The render state keeps the pen colour as it is; in other states the display preferences may
    // replace it.
    if (state.mode != SOLID_STATE_RENDER)
        color = solid_DrawServices().EntityColor(color);
    DrawCurveList(solid, solid.EdgeCurves(), mode, takeSelection, color, state.mode, true);
    DrawCurveList(solid, solid.SilhouetteCurves(), mode, takeSelection, color, state.mode, false);
    DrawCurveList(solid, solid.IsoCurves(), mode, takeSelection, color, state.mode, false);
}

}  // namespace

// Two modes work together: the argument says how this call draws (1 plain, 10 selected, 33 faces
// alone), while state.mode is the drawing mode of the whole pass. The state is read once, so every
// step below sees the same one.
void SolidClass::Draw(int mode) {
    SolidDrawServices& d = solid_DrawServices();
    const SolidDrawState state = CurrentState();
    if (IsSubType() == solidsub::sketch) {
        EntData* curve = nullptr;
        // Parents are numbered from 1 and the loop ends at the first number without a link.
        // Deleted and hidden parents are passed over without ending it.
        for (int n = 1; link_FindParent(LinkHead(), LINK_SKETCH, n, &curve); ++n) {
            if (curve == nullptr || curve->Flags().deleteState != 0 || curve->Flags().hiddenState != 0 ||
                curve->Category() != 1)
                continue;
            d.EdgeOffset(4, state.mode);
            // A selected sketch hands its selection on to its curves: mode 1 becomes 10, and other
            // modes go through unchanged.
            curve->Draw(Flags().selected != 0 && mode == 1 ? 10 : mode);
            d.EdgeOffset(5, state.mode);
        }
        return;
    }
    // Sketches have already returned, so their curves are drawn even in the two hidden-line
    // states.
    if (state.mode == SOLID_STATE_HIDDEN || state.mode == SOLID_STATE_HIDDEN_DIMMED)
        return;
    if (mode == 1 && Flags().selected != 0)
        mode = 10;
    // This has to follow the change to mode 10 above, since a part mark puts the mode back to 1: a
    // selected solid with a marked face is drawn plain.
    const int16_t partMark = mode != 4 ? FirstPartMark(*this) : 0;
    if (partMark != 0)
        mode = 1;
    // PrepareDisplay returns true at once when BuildState is not 0, so later draws don't pay for
    // it again. A solid in the failed state skips it and draws whatever it has.
    if (SuppressState() != SOLID_FAILED && !PrepareDisplay())
        return;
    const bool transparent = Transparent() != 0 && state.transparency;
    const bool shaded = mode == SOLID_DRAW_FACES_ONLY || IsShadedState(state.mode);
    if (!transparent && shaded)
        d.DrawShadedFacets(*this, state.mode);
    // Phase 0 here and phase 1 below enclose the pen setup, the facet outlines and the curves. A
    // return added between them would leave the offset switched on.
    d.EdgeOffset(0, state.mode);
    SetupPen(this, mode, nullptr);
    if (partMark != 0)
        MarkParts(*this);
    if (state.facetEdges)
        DrawFacetEdges();
    // A transparent solid is drawn in the transparent sweep, where blending is
    // on: its curves are drawn opaque, writing depth, and blending comes back
    // for its faces, which then show the curves through them.
    if (transparent)
        d.SetTransparency(false);
    DrawCurves(*this, mode, partMark == 0, state);
    if (transparent)
        d.SetTransparency(true);
    d.EdgeOffset(1, state.mode);
    if (transparent && shaded)
        d.DrawShadedFacets(*this, state.mode);
    const bool anyPlot = data.RenderMix.on[0] || data.RenderMix.on[1] || data.RenderMix.on[2];
    if (mode != SOLID_DRAW_FACES_ONLY && state.mode != SOLID_STATE_RENDER && state.renderMix && anyPlot)
        d.DrawColorPlots(*this);
    if ((Flags().displayOptions & 4) != 0)
        DrawNormals(mode);
    if ((Flags().displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
    // The selected flag is tested as well as the mode, because a part mark may have put a selected
    // solid back to mode 1.
    if (!ent_Services().HighlightSuppressed() && (std::abs(mode) == 10 || Flags().selected != 0))
        d.HighlightEntity(*this, mode);
    if (!PointMarks().empty())
        DrawPointMarks(this, mode);
}

void SolidClass::DrawCapFaces() {
    const SolidDrawState state = CurrentState();
    if (SuppressState() != SOLID_FAILED && !PrepareDisplay())
        return;
    // A state that isn't shaded is replaced by mode 3, so the faces are filled even in a wireframe
    // pass.
    solid_DrawServices().DrawShadedFacets(*this, IsShadedState(state.mode) ? state.mode : 3);
}

void SolidClass::DrawCapFill(int mode, SolidCapSource& source) {
    const SolidDrawState state = CurrentState();
    if (state.mode == SOLID_STATE_HIDDEN || state.mode == SOLID_STATE_HIDDEN_DIMMED)
        return;
    // The pen is chosen first because the source is given no colour of its own.
    SetupPen(this, Flags().selected != 0 ? 10 : mode, nullptr);
    source.DrawCapQuad();
}

void SolidClass::RefreshSilhouettes() {
    if (CurrentState().mode != SOLID_STATE_WIREFRAME)
        return;
    // While the view turns the selected solids keep what they have; they make
    // their silhouettes again once it stops (solid_EndDynamic).
    if (solid_DynamicRunning() && Flags().selected != 0 && !silhouetteCurves_.empty())
        return;
    const bool viewChanged =
        GetSilhouetteMode() == 2 && GEOM_Context().ViewSubType() != static_cast<int>(data.SilhouetteView);
    // Mode 1000 keeps existing edge curves and remakes only the silhouettes. If there are no edge
    // curves, TessellateCurves builds edges and isolines as well.
    if (viewChanged || (edgeCurves_.empty() && silhouetteCurves_.empty()))
        TessellateCurves(1000);
}

void SolidClass::DrawFacetEdges() {
    facelist_DrawOutlines(faces_.get(), Pen());
}

void SolidClass::DrawNormals(int /*mode*/) {
    // A wireframe draw makes no facets, so they may be stale here; when they are current this
    // returns at once.
    UpdateFacets();
    // The length follows the zoom: a view 200 units wide gives arrows of 12 units.
    facelist_DrawNormals(faces_.get(), kNormalArrowShare * ent_Services().ViewWidth());
}

// Lends this solid the body of the last feature in its chain, draws it in the render state and
// then puts its own body back. If the solid is itself the end of the chain, or no end is found, it
// is drawn normally.
void SolidClass::DrawFinalShape() {
    EntData* end = Solid_FindFeatureOwner(this, false, false);
    if (end == this || end == nullptr) {
        Draw(1);
        return;
    }
    const KernelObject endBody = GEI_GetBody(end);
    const bool wasSwapped = data.BodySwapped != 0;
    // If the body is already swapped, the earlier swap keeps the duty of undoing it. savedBody_
    // holds a single body, and a second swap would overwrite the solid's own.
    if (!wasSwapped && endBody) {
        savedBody_ = data.Body;
        data.Body = endBody;
        data.BodySwapped = 1;
        // Facets and curves still describe the former body, so both are dropped and the curves are
        // made again. Any mode but 1000 makes TessellateCurves replace existing edge curves.
        ClearFacets();
        TessellateCurves(0);
    }
    SolidDrawState state = solid_DrawServices().State();
    state.mode = SOLID_STATE_RENDER;
    state.facetEdges = false;
    const SolidDrawState* kept = g_stateOverride;
    // The state is a local variable, so the former pointer must be back in place before this
    // method returns.
    g_stateOverride = &state;
    Draw(1);
    g_stateOverride = kept;
    // Only the call that made the swap undoes it, and the display is rebuilt again for the solid's
    // own body.
    if (!wasSwapped && data.BodySwapped != 0) {
        data.Body = savedBody_;
        savedBody_ = KernelObject{};
        data.BodySwapped = 0;
        ClearFacets();
        TessellateCurves(0);
    }
}
