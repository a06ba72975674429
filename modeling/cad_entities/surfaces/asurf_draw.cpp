// How a kernel surface draws itself (see asurf_draw.h): shaded facets, the
// wire over them, the marked edges, facet outlines, the control net, curvature
// combs, facet normals and the selection highlight.
//
// Opaque facets are drawn before the wire so that the wire is offset onto them;
// the facets of a transparent surface after the wire, so that the wire shows
// through. A surface with an edge mark draws its other curves dimmed (the mean
// of the background and the selection colour) and the marked edges selected.
#include "modeling/cad_entities/surfaces/asurf_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "modeling/acis/surfaces/face_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/facelist_display.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/math/geom_context.h"

namespace {

ASurfDrawServices g_default;
// Null stands for g_default, so drawing works before anything is installed and again after null is
// passed to asurf_SetDrawServices.
ASurfDrawServices* g_services = nullptr;

constexpr int16_t kMarkEdge = 5;
constexpr int16_t kMarkFace = 6;
constexpr int kHighlight = 10;
// Drawing-state modes: hidden lines (nothing of the surface), the render pass.
constexpr int kStateHidden = 7;
constexpr int kStateHiddenDimmed = 8;
constexpr int kStateRender = 16;
// Length of the normal arrows, as a share of the current view's width.
constexpr double kNormalArrowShare = 0.06;
// Samples of a curvature comb per curve.
constexpr int kMinCombSamples = 2;
constexpr int kMaxCombSamples = CURVE_MAX_COMB_SAMPLES;

// Only the first mark is looked at: if its kind is neither edge nor face the answer is 0, even
// when an edge mark follows it in the list.
int16_t FirstPartMark(const EntData& e) {
    if (e.PointMarks().empty())
        return 0;
    const int16_t kind = e.PointMarks().front().kind;
    return kind == kMarkFace || kind == kMarkEdge ? kind : 0;
}

}  // namespace

// Infinities and NaN are answered before the cast to int, which is undefined for them. NaN fails
// the comparison with 0 and so gets the minimum, as minus infinity does.
int asurf_CombSamples(double asked) {
    // A count of 1 or less would divide by zero in the sampling, a negative one
    // ask for a negative allocation: the count is kept within 2 .. 4000.
    if (!std::isfinite(asked))
        return asked > 0 ? kMaxCombSamples : kMinCombSamples;
    // The fraction is dropped and the bounds applied while the value is still a double, so a huge
    // count cannot overflow the int: 40.7 gives 40, 1 gives 2 and 1e12 gives the maximum.
    return static_cast<int>(std::clamp(std::trunc(asked), double(kMinCombSamples), double(kMaxCombSamples)));
}

// ---- the display's own answers ----------------------------------------------------------

ASurfDrawState ASurfDrawServices::State() const {
    ASurfDrawState s;
    // Without render options the defaults of ASurfDrawState stand: mode 1, static wireframe, no
    // facet outlines and no blending.
    if (gRenderOptions != nullptr) {
        s.mode = render_DrawnMode(gRenderOptions->passMode);
        s.staticWireframe = gRenderOptions->staticMode == RENDER_WIREFRAME;
        s.facetEdges = gRenderOptions->facetEdges;
        s.transparency = gRenderOptions->useTransparency;
    }
    return s;
}

void ASurfDrawServices::DrawShadedFacets(ASurfClass& surface, int stateMode) {
    render_DrawShadedEntity(&surface, static_cast<int16_t>(stateMode));
}

void ASurfDrawServices::EdgeOffset(int phase, int stateMode) {
    gl_EdgeOffset(static_cast<int16_t>(phase), static_cast<int16_t>(stateMode));
}

void ASurfDrawServices::SetTransparency(bool on) {
    // The GL layer's argument runs the other way round: 0 switches blending on, 1 switches it off.
    gl_SetTransparency(on ? 0 : 1);
}

bool ASurfDrawServices::SetDepthBufferedCurves(bool on) {
    if (gRenderOptions == nullptr)
        return false;
    const bool was = gRenderOptions->depthBufferedCurves;
    gRenderOptions->depthBufferedCurves = on;
    return was;
}

void ASurfDrawServices::DrawCurve(CurveClass& curve, int mode) {
    curve.Draw(mode);
}

Color8 ASurfDrawServices::EntityColor(const Color8& penColor) const {
    return mesh_Services().EntityColor(penColor);
}

void ASurfDrawServices::HighlightEntity(EntData& surface, int mode) {
    selection_Port().HighlightEntity(surface, mode);
}

ASurfDrawServices& asurf_DrawServices() {
    return g_services != nullptr ? *g_services : g_default;
}

// Only the pointer is kept. The caller owns the object and must install null or another one before
// destroying it.
void asurf_SetDrawServices(ASurfDrawServices* services) {
    g_services = services;
}

// ---- drawing ----------------------------------------------------------------------------

void ASurfClass::Draw(int mode) {
    ASurfDrawServices& d = asurf_DrawServices();
    const ASurfDrawState state = d.State();
    if (state.mode == kStateHidden || state.mode == kStateHiddenDimmed)
        return;
    if (mode == 1 && Flags().selected != 0)
        mode = kHighlight;
    // Mode 4 ignores part marks. Otherwise an edge or face mark puts the mode back to 1, even
    // where the selection has just made it 10; the highlight further down still comes, because it
    // also tests the selected flag.
    const int16_t partMark = mode != 4 ? FirstPartMark(*this) : 0;
    if (partMark != 0)
        mode = 1;
    // A failed surface skips this step and goes on with the curves it still has. For others, 0
    // means that the wire is being built or that no body could be made, and nothing is drawn.
    if (fields.FailureState != ASURF_FAILED && EnsureWireframe() == 0)
        return;
    if (!body && edgeCurves_.empty() && isoCurves_.empty())
        return;
    const bool transparent = Transparent() != 0 && state.transparency;
    const bool shaded = render_IsShadedMode(static_cast<uint8_t>(state.mode));
    if (!transparent && shaded)
        d.DrawShadedFacets(*this, state.mode);
    // Phase 0 is closed by phase 1 after the wire. A return added between the two would leave the
    // depth offset set for whatever is drawn next.
    d.EdgeOffset(0, state.mode);
    SetupPen(this, mode, nullptr);
    // This must come before DrawWireframe, which reads the selected flags set here. It is then
    // called with takeSelection false, as it would otherwise overwrite them with the surface's own
    // flag.
    if (partMark == kMarkEdge)
        DrawMarkedEdges();
    if (state.facetEdges) {
        DrawFacetEdges();
    } else {
        // Drawn in the transparent sweep: the wire opaque, then blending
        // again for the faces after it.
        if (transparent)
            d.SetTransparency(false);
        DrawWireframe(mode, partMark != kMarkEdge);
        if (transparent)
            d.SetTransparency(true);
    }
    d.EdgeOffset(1, state.mode);
    if (transparent && shaded)
        d.DrawShadedFacets(*this, state.mode);
    if ((Flags().displayOptions & ASURF_SHOW_CONTROL) != 0) {
        DrawControlNet();
        DrawDefPoints(2, mode);
    }
    // The mode is compared by magnitude, so -10 asks for the highlight as 10 does.
    if (!ent_Services().HighlightSuppressed() && (std::abs(mode) == kHighlight || Flags().selected != 0))
        d.HighlightEntity(*this, mode);
    if (!PointMarks().empty())
        DrawPointMarks(this, mode);
    if ((Flags().displayOptions & ASURF_SHOW_COMBS) != 0)
        DrawCurvatureCombs();
    if ((Flags().displayOptions & ASURF_SHOW_NORMALS) != 0)
        DrawFacetNormals();
}

void ASurfClass::DrawWireframe(int mode, bool takeSelection) {
    ASurfDrawServices& d = asurf_DrawServices();
    const ASurfDrawState state = d.State();
    const bool depthCurves = d.SetDepthBufferedCurves(true);
    // The refresh may replace the curve lists, so it runs before they are walked. When edge curves
    // exist it leaves them alone, and the flags from DrawMarkedEdges survive.
    RefreshSilhouettes();
    Color8 color = Pen().GetColor();
    // The render pass keeps the pen's own colour; the other modes let the display preferences
    // replace it.
    if (state.mode != kStateRender)
        color = d.EntityColor(color);
    if (FirstPartMark(*this) == kMarkEdge) {
        // The unmarked curves are dimmed halfway to the background.
        const Color8 back = prefs_Port().GetBackgroundColor(), select = prefs_Port().SelectColor();
        // The channels are added as int, so the sum does not wrap at 255: 200 and 100 give 300,
        // halved to 150.
        color = Color8(static_cast<uint8_t>((back.red + select.red) / 2),
                       static_cast<uint8_t>((back.green + select.green) / 2),
                       static_cast<uint8_t>((back.blue + select.blue) / 2));
    }
    // In these modes only selected curves are drawn over the facets, and silhouettes are left out
    // even when selected.
    const bool selectedOnly = state.mode == 2 || state.mode == 3 || state.mode == 5;
    auto drawList = [&](const WireCurves& curves, bool edges, bool silhouettes) {
        for (const auto& c : curves) {
            if (takeSelection)
                c->Flags().SetSelected(Flags().selected);
            // Pen, layer and flags are passed on before the test that may skip the curve, so
            // undrawn curves also match the surface.
            c->Flags().displayOptions = 0;
            c->Pen().SetColor(color);
            c->Pen().SetWeight(Pen().GetWeight());
            c->Flags().layer = GetLayer();
            if (selectedOnly && (silhouettes || c->Flags().selected == 0))
                continue;
            // The offset is opened and closed around each edge curve by itself; silhouettes and
            // isolines are drawn without it.
            if (edges)
                d.EdgeOffset(4, state.mode);
            d.DrawCurve(*c, mode);
            if (edges)
                d.EdgeOffset(5, state.mode);
        }
    };
    drawList(edgeCurves_, true, false);
    drawList(silhouetteCurves_, false, true);
    drawList(isoCurves_, false, false);
    d.SetDepthBufferedCurves(depthCurves);
}

// The view kind matters only in setting 2. TessellateWire(1000) keeps existing edge curves and
// isolines, and it records the new view kind even when it passes over a slow silhouette pass, so
// the next draw in the same view does not ask again.
void ASurfClass::RefreshSilhouettes() {
    if (!asurf_DrawServices().State().staticWireframe)
        return;
    const bool viewChanged =
        GetState() == 2 && GEOM_Context().ViewSubType() != static_cast<int>(silhouetteView_);
    if (viewChanged || (edgeCurves_.empty() && silhouetteCurves_.empty()))
        TessellateWire(1000);
}

// The flags of all three lists are cleared first, so a mark removed since the last draw leaves no
// curve selected. Marks are matched by edge id, and every edge curve with that id is selected.
void ASurfClass::DrawMarkedEdges() {
    for (auto* list : {&edgeCurves_, &isoCurves_, &silhouetteCurves_})
        for (const auto& c : *list)
            c->Flags().SetSelected(0);
    for (const PointMark& mark : PointMarks()) {
        if (mark.kind != kMarkEdge)
            continue;
        for (const auto& c : edgeCurves_)
            if (c->EdgeId() == mark.index)
                c->Flags().SetSelected(1);
    }
}

void ASurfClass::DrawFacetEdges() {
    facelist_DrawOutlines(faces.get(), Pen());
}

void ASurfClass::DrawFacetNormals() {
    // The arrows are drawn from the facet list, so a stale one is renewed first.
    if (FacetsStale())
        UpdateFacets();
    facelist_DrawNormals(faces.get(), kNormalArrowShare * ent_Services().ViewWidth());
}

void ASurfClass::SetControlNet(int32_t countU, int32_t countV) {
    // The product is taken in 64 bits, since 70000 by 70000 would overflow an int32. A net that
    // does not fit the definition points is stored as 0 by 0, which DrawControlNet takes as
    // nothing to draw.
    const bool fits = countU > 0 && countV > 0 && static_cast<int64_t>(countU) * countV <= NumDefPts();
    controlU_ = fits ? countU : 0;
    controlV_ = fits ? countV : 0;
}

void ASurfClass::DrawControlNet() {
    if (IsSubType() != ASURF_FREE)
        return;
    UpdateControlNet();
    // The counts are tested again after the update, because the segments below index the
    // definition points without a check of their own.
    if (controlU_ <= 0 || controlV_ <= 0 || static_cast<int64_t>(controlU_) * controlV_ > NumDefPts())
        return;
    EntServices& s = ent_Services();
    const bool gl = s.OpenGLDraws();
    auto segment = [&](int32_t a, int32_t b) {
        const Pt3D ends[2] = {RefPts(a), RefPts(b)};
        if (gl) {
            s.gl_LineStipple(true);
            s.draw_PolyLine3D(ends, 2, Pen());
            s.gl_LineStipple(false);
        } else {
            s.draw_DashedLine3D(ends[0], ends[1]);
        }
    };
    // The rows of constant u, then the columns of constant v: the whole net,
    // so that a pole's neighbours in both directions are seen.
    for (int32_t i = 0; i < controlU_; ++i)
        for (int32_t j = 0; j + 1 < controlV_; ++j)
            segment(i * controlV_ + j, i * controlV_ + j + 1);
    // Poles are stored with v running fastest. In a net of 3 by 4, pole (1, 2) is at 1 * 4 + 2 =
    // 6; the loop above joins it to 7, this one to 10.
    for (int32_t j = 0; j < controlV_; ++j)
        for (int32_t i = 0; i + 1 < controlU_; ++i)
            segment(i * controlV_ + j, (i + 1) * controlV_ + j);
}

void ASurfClass::DrawCurvatureCombs() {
    const int samples = asurf_CombSamples(globals != nullptr ? globals->CurvatureSamples : 40.0);
    ent_Services().gl_SetLineWidth(1);
    for (const auto& c : edgeCurves_)
        DrawCurveComb(*c, samples);
    for (const auto& c : isoCurves_)
        DrawCurveComb(*c, samples);
}

void ASurfClass::DrawCurveComb(CurveClass& curve, int samples) {
    // At least two samples keep m - 1 from being zero. Five samples fall at 0, 0.25, 0.5, 0.75 and
    // 1, both ends included.
    const int m = std::clamp(samples, kMinCombSamples, kMaxCombSamples);
    std::vector<Pt3D> points(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i)
        curve.Evaluate(1, static_cast<double>(i) / (m - 1), &points[static_cast<size_t>(i)], nullptr);
    // There are two curvatures per point, so point i has its first one at 2 * i.
    std::vector<double> curvatures(2 * static_cast<size_t>(m), 0.0);
    std::vector<Pt3D> normals(static_cast<size_t>(m));
    GEI_CurvatureAtPoints(this, m, curvatures.data(), points.data(), nullptr, normals.data());
    const double scale = globals != nullptr ? globals->CurvatureScale : 1.0;
    EntServices& s = ent_Services();
    LineFont pen = Pen();
    for (int i = 0; i < m; ++i) {
        // The curvature vector: the normal times the first principal curvature.
        const Pt3D tooth = normals[static_cast<size_t>(i)] * (curvatures[2 * static_cast<size_t>(i)] * scale);
        // The tooth points against the normal where the scaled curvature is positive. With a unit
        // normal, curvature 0.5 and scale 2 it is 1 long.
        const Pt3D segment[2] = {points[static_cast<size_t>(i)], points[static_cast<size_t>(i)] - tooth};
        s.draw_PolyLine3D(segment, 2, pen);
        // Each foot point is overwritten with its tooth's tip once the tooth is drawn, so the last
        // polyline joins the tips.
        points[static_cast<size_t>(i)] = segment[1];
    }
    s.draw_PolyLine3D(points.data(), m, pen);
}
