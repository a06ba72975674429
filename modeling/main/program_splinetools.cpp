// Wires the spline tools (see program_splinetools.h).
#include "modeling/main/program_splinetools.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "modeling/acis/curves/extend.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_entries.h"
#include "modeling/tools/splines/spline_edit.h"
#include "modeling/tools/splines/spline_palette.h"
#include "modeling/tools/splines/spline_sketch.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

void RunSplinePalette(int16_t) {
    spline_PaletteLoop();
}

// The on-body sketch's kernel questions, all answered by the kernel: where a
// line meets a body, the face under a point and the stroke projected onto it.
class ProgramSketchGeometry : public SketchGeometryPort {
  public:
    bool CurveBodyIntersect(EntData* entity, const Pt3D& a, const Pt3D& b, int most,
                            std::vector<Pt3D>* hits) override {
        if (hits == nullptr)
            return false;
        hits->clear();
        const auto room = static_cast<int16_t>(std::clamp(most, 0, static_cast<int>(INT16_MAX)));
        LineClass probe(&a, &b);
        std::vector<Pt3D> met(static_cast<std::size_t>(room));
        int16_t count = 0;
        if (GEI_CurveSurfacePoints(entity, &probe, room, met.data(), &count) == 0)
            return false;
        hits->assign(met.begin(), met.begin() + count);
        return true;
    }

    // The face of a solid or kernel surface nearest to the point: the point
    // comes from where the view's line met the body, so it lies on that face.
    bool FaceAt(EntData* entity, const Pt3D& point, int32_t* face) override {
        if (face == nullptr || (solid_Of(entity) == nullptr && asurf_Of(entity) == nullptr))
            return false;
        const KernelObject object = GEI_GetBody(entity);
        if (!object.IsBody())
            return false;
        int32_t found = -1;
        if (GEI_ClosestPointOnBody(object.body, point, nullptr, nullptr, nullptr, &found) == 0)
            return false;
        *face = found;
        return true;
    }

    CurveClass* ProjectCurveOnFace(CurveClass* curve, EntData* entity, int32_t face) override {
        EntData* projected = nullptr;
        if (GEI_ProjectCurveToFace(curve, entity, face, &projected) == 0)
            return nullptr;
        if (auto* onFace = dynamic_cast<CurveClass*>(projected))
            return onFace;
        delete projected;
        return nullptr;
    }
};

ProgramSketchGeometry g_sketchGeometry;

// The Elevate tool's degree raise, answered by the B-spline layer.
class ProgramCurveDegree : public CurveDegreePort {
  public:
    int16_t ElevateDegree(EntData* curve, ACurveClass** elevated) override {
        return Crv_ElevateDegree(curve, elevated);
    }
};

ProgramCurveDegree g_curveDegree;

}  // namespace

void program_InstallSplines() {
    spline_ResetState();
    sketch_SetGeometryPort(&g_sketchGeometry);
    curve_SetDegreePort(&g_curveDegree);
    spline_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, SPLINE_PALETTE_ID, RunSplinePalette);
}

void program_RemoveSplines() {
    tool_SetEntry(TOOL_MAIN, SPLINE_PALETTE_ID, {});
    spline_UnregisterPalette();
    sketch_SetGeometryPort(nullptr);
    curve_SetDegreePort(nullptr);
    spline_ResetState();
}
