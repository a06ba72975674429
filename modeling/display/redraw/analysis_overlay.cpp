// Analysis colour overlays and the analysis menu (see analysis_overlay.h).
#include "modeling/display/redraw/analysis_overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/model_pass.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_table.h"

namespace {

// The menu items the analysis disables while it runs (Render Options).
constexpr int16_t kRenderMenu = 137;
constexpr int16_t kRenderMenuOptions = 19;
constexpr int16_t kViewMenu = 132;
constexpr int16_t kViewMenuOptions = 35;

// Gives the holder of the analysis data for a solid or an ASURF entity, and null for a null entity
// or another type, so callers need only one test.
KernelBodyHolder* AnalysisHolder(EntData* e) {
    if (e == nullptr || (e->Type() != ENT_SOLID && e->Type() != ENT_ASURF))
        return nullptr;
    return dynamic_cast<KernelBodyHolder*>(e);
}

// Truncates rather than rounds: 0.5 gives 127.5 and so 127. The clamp comes before the cast
// because converting a double outside the byte's range is undefined.
uint8_t AlphaByte(double alpha) {
    return static_cast<uint8_t>(std::clamp(255.0 * alpha, 0.0, 255.0));
}

// Colours that were made for the vertices of this mesh.
bool ColorsFit(const std::vector<uint8_t>& colors, const FacetAnalysis& a, int32_t points) {
    // Three bytes per vertex. Both tests are needed: the first ties the analysis data to this
    // mesh, the second fails for colours that were cleared or never computed.
    return a.vertexCount == points && colors.size() == static_cast<size_t>(points) * 3;
}

// The facets of the merged mesh with one colour per vertex.
void DrawColoredFacets(const FacetRec* facets, int32_t facetCount, const DPt3D* points, int32_t pointCount,
                       const DPt3D* normals, int16_t sidedness, const std::vector<uint8_t>& colors,
                       int16_t cull) {
    gl_DrawFacets(reinterpret_cast<const GLFacet*>(facets), facetCount, points, pointCount, normals,
                  sidedness, 38, reinterpret_cast<const Color8*>(colors.data()), cull,
                  static_cast<int>(sizeof(FacetRec)));
}

}  // namespace

// Turns layer weights into blending alphas, with index 0 the bottom layer and n - 1 the top one,
// so that after drawing in index order each layer contributes its share of the final colour.
// Layers without a positive weight get alpha 0. For n below 1 an error is logged and alphas is not
// written.
void render_LayerAlphas(const double* weights, double* alphas, int n) {
    if (n < 1) {
        LOGGER_Error("error size!", "display\\render", 3155);
        return;
    }
    double sum = 0.0;
    bool any = false;
    for (int k = 0; k < n; ++k) {
        if (weights[k] > 0) {
            sum += weights[k];
            any = true;
        } else {
            alphas[k] = 0.0;
        }
    }
    if (!any)
        return;
    // Weights are scaled down only when they add up to more than 1; with a smaller sum, the rest
    // stays with what was drawn beneath.
    const double scale = std::max(sum, 1.0);
    // From the top down: what the layers above leave visible is the product
    // of their (1 - alpha); this layer's alpha takes its share of that.
    double remaining = 1.0;
    for (int k = n - 1; k >= 0; --k) {
        if (weights[k] <= 0)
            continue;
        const double share = weights[k] / scale;
        // With weights 0.5, 0.5, 0.5 the scale is 1.5 and each share 1/3. The top alpha is 1/3,
        // leaving 2/3; the middle is (1/3) / (2/3) = 0.5, leaving 1/3; the bottom is 1.0. The min
        // absorbs rounding that would lift the last quotient above 1.
        alphas[k] = remaining > 0 ? std::min(1.0, share / remaining) : 1.0;
        remaining *= 1.0 - alphas[k];
    }
}

// Draws the switched-on analysis layers over the entity's facets, bottom to top: zebra, curvature,
// draft angle. Returns the facet count of the mesh, or 0 when the entity has no analysis holder or
// no usable mesh; the count does not tell whether a layer was on.
int32_t render_DrawAnalysisOverlays(EntData* entity, int16_t mode) {
    KernelBodyHolder* holder = AnalysisHolder(entity);
    if (holder == nullptr)
        return 0;
    RedrawServices& s = redraw_Services();
    FacetAnalysis& a = holder->facetDisplay.analysis;
    render_EnsureFacets(*entity);
    FaceListClass* list = holder->FacetList(false);
    if (list == nullptr)
        return 0;
    int32_t points = 0, facetCount = 0, normalCount = 0;
    const DPt3D* vertices = nullptr;
    const DPt3D* normals = nullptr;
    const FacetRec* facets = nullptr;
    list->GetFacetMesh(&points, &facetCount, &normalCount, &vertices, &normals, &facets);
    // Normals are required too, and the facets must fit the point and normal counts before they
    // are handed to the drawing calls.
    if (facetCount <= 0 || vertices == nullptr || normals == nullptr ||
        !render_FacetsFit(facets, facetCount, points, normalCount))
        return 0;
    // Colours are computed here only when none exist for these vertices; the
    // plot settings compute them without any dialog (none may open inside a frame).
    if (a.showCurvature && !ColorsFit(a.curvatureColors, a, points))
        s.ComputeAnalysisColors(*entity, AnalysisKind::curvature);
    if (a.showDraft && !ColorsFit(a.draftColors, a, points))
        s.ComputeAnalysisColors(*entity, AnalysisKind::draftAngle);

    const bool solid = entity->Type() == ENT_SOLID;
    const int16_t cull = solid && globals != nullptr && globals->BackFaceCulling != 0 ? 1 : 0;
    const int16_t sidedness = solid ? 1 : render_Sidedness(*entity);
    render_SetShadeColor(mode, *entity);

    // Saves the depth function, the blend switch and the blend function, which change below. The
    // polygon offset switch is in neither group, so it is turned off by hand at the end, and the
    // current alpha is put back separately.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    // The overlays use the same facets as the shaded model, so equal depths must pass; the
    // negative offset also pulls them slightly towards the viewer.
    glDepthFunc(GL_LEQUAL);
    glPolygonOffset(-1.0f, 0.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    const uint8_t keptAlpha = gl_GetCurrentAlpha();

    // The order here is the drawing order below, which render_LayerAlphas relies on. A layer that
    // is off weighs 0 and takes no share. Zebra and curvature at 50 percent with draft off give
    // alphas 1.0 and 0.5, thus bytes 255 and 127.
    const std::array<double, 3> weights = {a.showZebra ? a.zebraPercent / 100.0 : 0.0,
                                           a.showCurvature ? a.curvaturePercent / 100.0 : 0.0,
                                           a.showDraft ? a.draftPercent / 100.0 : 0.0};
    std::array<double, 3> alphas = {0.0, 0.0, 0.0};
    render_LayerAlphas(weights.data(), alphas.data(), 3);

    if (a.showZebra) {
        gl_SetCurrentAlpha(AlphaByte(alphas[0]));
        if (gl_WindowEnvironmentMapOn()) {
            if (solid)
                render_DrawShadeFaces(entity, mode, cull);
            else
                gl_DrawFacets(reinterpret_cast<const GLFacet*>(facets), facetCount, vertices, points, normals,
                              sidedness, mode, nullptr, 0, static_cast<int>(sizeof(FacetRec)));
            // Reached only when the environment map was switched on; otherwise the zebra layer is
            // left out.
            gl_WindowEnvironmentMapOff();
        }
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_SetCurrentAlpha(AlphaByte(alphas[1]));
    // Tested again because the computation above may not have delivered colours; the layer is then
    // skipped instead of reading past the array.
    if (a.showCurvature && ColorsFit(a.curvatureColors, a, points))
        DrawColoredFacets(facets, facetCount, vertices, points, normals, sidedness, a.curvatureColors, cull);
    gl_SetCurrentAlpha(AlphaByte(alphas[2]));
    if (a.showDraft && ColorsFit(a.draftColors, a, points))
        DrawColoredFacets(facets, facetCount, vertices, points, normals, sidedness, a.draftColors, cull);

    glDisable(GL_POLYGON_OFFSET_FILL);
    gl_SetCurrentAlpha(keptAlpha);
    glPopAttrib();
    return facetCount;
}

// Prepares two values per vertex for a new set of facets. When the vertex count and the size of
// the values already match, it keeps values and colours as they are.
void render_PrepareAnalysisColors(int32_t vertexCount, const DPt3D* vertices, EntData* entity) {
    KernelBodyHolder* holder = AnalysisHolder(entity);
    if (holder == nullptr || vertexCount <= 0 || vertices == nullptr)
        return;
    FacetAnalysis& a = holder->facetDisplay.analysis;
    if (a.vertexCount == vertexCount && a.values.size() == static_cast<size_t>(vertexCount) * 2)
        return;
    // The colours were made for other facets: they are computed again when shown.
    a.curvatureColors.clear();
    // Emptied colours fail ColorsFit even though vertexCount is set to the new count just below,
    // and that makes render_DrawAnalysisOverlays ask for them again.
    a.draftColors.clear();
    a.values.assign(static_cast<size_t>(vertexCount) * 2, 0.0);
    a.vertexCount = vertexCount;
    redraw_Services().EvalFacePoints(*entity, vertexCount, vertices, a.values.data());
}

// Sorts the visible model entities into two lists: selected solids and ASURF entities go to
// selected, the rest to others, including selected entities of other types. With nothing selected,
// both lists stay as they came. The lists must not be null.
int16_t render_SplitSelection(EntListClass* others, EntListClass* selected) {
    bool anySelected = false;
    // Stops at the first selected entity, visible or not.
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr && !anySelected;
         el = el->Next())
        anySelected = el->GetEntity() != nullptr && el->GetEntity()->Flags().selected != 0;
    if (!anySelected)
        return 1;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || !e->IsVisible())
            continue;
        const bool analysed = e->Flags().selected != 0 && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
        (analysed ? selected : others)->Append(e);
    }
    return 1;
}

// Runs one analysis command between a saved and a restored state: the two menu items are disabled
// meanwhile, and the render modes return to their former values afterwards. An unknown item runs
// no command but still goes through the restoring steps.
void render_AnalysisMenu(int16_t item) {
    RedrawServices& s = redraw_Services();
    ViewHost& host = view_Host();
    EntListClass others;
    EntListClass selected;
    render_SplitSelection(&others, &selected);
    RenderOptions kept;
    if (gRenderOptions != nullptr)
        kept = *gRenderOptions;
    host.EnableMenuItem(kRenderMenu, kRenderMenuOptions, false);
    host.EnableMenuItem(kViewMenu, kViewMenuOptions, false);
    switch (item) {
        case ANALYSIS_ITEM_ZEBRA_REFLECTION:
            s.RunZebra(RENDER_ZEBRA);
            break;
        case ANALYSIS_ITEM_ZEBRA_NORMAL:
            s.RunZebra(RENDER_ZEBRA_2);
            break;
        case ANALYSIS_ITEM_CURVATURE:
            s.RunPlotTool(selected, AnalysisKind::curvature);
            break;
        case ANALYSIS_ITEM_DRAFT_ANGLE:
            s.RunPlotTool(selected, AnalysisKind::draftAngle);
            break;
        case ANALYSIS_ITEM_ENVMAP:
            render_EnvMapCommand();
            break;
        default:
            break;
    }
    host.EnableMenuItem(kRenderMenu, kRenderMenuOptions, true);
    host.EnableMenuItem(kViewMenu, kViewMenuOptions, true);
    if (gRenderOptions != nullptr) {
        // Only these four modes are put back; other render options that the command changed stay
        // changed.
        gRenderOptions->staticMode = kept.staticMode;
        gRenderOptions->dynamicMode = kept.dynamicMode;
        gRenderOptions->nowMode = kept.nowMode;
        gRenderOptions->passMode = kept.passMode;
    }
    s.LeaveCurrentTool();
    // All of these passed IsVisible when the lists were split, so their shown flag is raised again
    // whatever the command did to it.
    for (EntListElement* el = others.GetHead(); el != nullptr; el = el->Next())
        if (EntData* e = el->GetEntity())
            e->Flags().shown = 1;
    // Both lists are empty when nothing was selected at the start, and then neither the window
    // activation nor the redraw takes place.
    if (others.GetHead() != nullptr || selected.GetHead() != nullptr) {
        if (globals != nullptr)
            win_ActivateWindow(globals->CurDrawWindow, 0);
        // Comes after the modes are restored, so the view is drawn in the static mode that was set
        // before the command.
        if (gCurView != nullptr && gRenderOptions != nullptr)
            view_Redraw(gCurView, gRenderOptions->staticMode, 1, 1, nullptr);
    }
}
