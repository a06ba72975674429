// The torus tool (see prim_tools.h).
#include <cmath>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_box.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/windows/winevents.h"

namespace {

constexpr uint8_t kDefaultMethod = 1;
constexpr PrimMethodButton kButtons[3] = {{5026, 1370}, {5027, 1371}, {5028, 1372}};
constexpr uint32_t kPrompts[3] = {1366, 1367, 1368};
constexpr uint32_t kBoxPrompt = 1369;
constexpr uint32_t kUndoPicked = 1363;
constexpr uint32_t kTitle = 1286;
constexpr uint32_t kLabelRing = 1364, kLabelTube = 1365, kLabelHeight = 3371;
constexpr uint32_t kFlatBox = 3370;

PrimRun& Run() {
    static PrimRun run;
    return run;
}

Pt3D VectorToPlane(const Pt3D& v) {
    return ActivePlane != nullptr ? ActivePlane->VectorToLocal(v) : v;
}

PrimHandler HandlerOf(uint8_t method) {
    return method == 0   ? torustool_OnCenterValues
           : method == 1 ? torustool_OnRadiusValues
                         : torustool_OnBoxValues;
}

void SetupRun(PrimRun& run, uint8_t method) {
    const PrimToolSizes& s = primtool_Sizes();
    primtool_StartRun(run, kTitle);
    run.kinds[7] = PRIM_KIND_LENGTH;
    run.prompt = kPrompts[method];
    if (method == 0) {
        primtool_Field(run, 3, kLabelRing, PRIM_KIND_LENGTH, 2 * s.torusRing);
        primtool_Field(run, 4, kLabelTube, PRIM_KIND_LENGTH, 2 * s.torusTube);
        run.count = 5, run.active = 3, run.wanted = 1;
    } else if (method == 1) {
        primtool_Field(run, 6, kLabelRing, PRIM_KIND_LENGTH, 2 * s.torusRing);
        primtool_Field(run, 7, kLabelTube, PRIM_KIND_LENGTH, 2 * s.torusTube);
        run.count = 8, run.active = 6, run.wanted = 2;
    } else {
        primtool_Field(run, 5, kLabelHeight, PRIM_KIND_DX + 2, 0);
        run.count = 6, run.active = 5;
    }
}

}  // namespace

void torustool_Run() {
    PrimToolSizes& s = primtool_Sizes();
    if (s.torusFirstUse) {
        // Metric documents start with a 10 mm ring and a tube a quarter of
        // it, the ratio of the inch start values.
        const double ring = drawtool_MetricStart(s.torusRing);
        if (ring != s.torusRing)
            s.torusTube = ring / 4;
        s.torusRing = ring;
        s.torusFirstUse = false;
    }
    primtool_MethodLoop(&LastTorusSelect, kDefaultMethod, kButtons, torustool_RunMethod);
}

void torustool_RunMethod(uint8_t method) {
    if (method > 2)
        return;
    PrimToolSizes& s = primtool_Sizes();
    PrimRun& run = Run();
    SetupRun(run, method);
    primtool_ShowRun(run, HandlerOf(method));
    while (gLeaveTool == 0) {
        primtool_Prompt(run.prompt);
        // A height point in the base plane keeps the tube from before.
        if (primtool_PickStep(run, method, kBoxPrompt, &s.torusTube, s.torusTube, true) == 0)
            break;
        SolidClass* torus = nullptr;
        if (method == 0) {
            torus = new TorusClass(run.picked[0], s.torusRing, s.torusTube);
            Pt3D plane[3];
            if (primtool_SnapPlane(plane)) {
                torus->SetFrameAxes(&plane[0], &plane[1]);
                torus->Update();
            }
        } else if (method == 1) {
            torus = new TorusClass(run.picked[0], run.picked[1] - run.picked[0]);
            torus->data.D2 = s.torusTube;
            torus->Update();
        } else {
            torus = new TorusClass(run.picked[0], run.picked[1], s.torusTube, run.frame[0], run.frame[1]);
        }
        if (!primtool_Accept(torus, kUndoPicked)) {
            EditBar_SetValues(0, {}, nullptr, nullptr);
            continue;
        }
        const Pt3D p0 = torus->RefPts(0);
        primtool_SetPoint(run, 0, p0);
        if (method == 0) {
            run.values[3] = 2 * s.torusRing, run.values[4] = 2 * s.torusTube;
        } else if (method == 1) {
            primtool_SetPoint(run, 3, torus->RefPts(1) - p0);
            run.values[6] = 2 * s.torusRing, run.values[7] = 2 * s.torusTube;
        } else {
            primtool_SetPoint(run, 3, VectorToPlane(torus->RefPts(2) - p0));
        }
        primtool_ShowValues(run, run.values.data(), nullptr);
    }
    primtool_EndRun();
}

int16_t torustool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const double ring = std::fabs(v[3]), tube = std::fabs(v[4]);
    if (primtool_Refused(Run(), v, kinds,
                         {{ring < PRIM_TINY, 3, PRIM_TEXT_ZERO_DIAMETER},
                          {tube < PRIM_TINY || ring <= tube, 4, PRIM_TEXT_TUBE}}))
        return 0;
    s.torusRing = ring / 2, s.torusTube = tube / 2;
    if (flag != 0)
        return 0;
    PrimTypedSet set(1357, 1358, primtool_Target(), [] { return new TorusClass(solidsub::torus); });
    if (SolidClass* torus = set.Solid()) {
        const Pt3D c = primtool_Point(v, 0);
        torus->data.D1 = s.torusRing, torus->data.D2 = s.torusTube;
        torus->AssignPts(&c, 1);
        set.Finish();
    }
    v[3] = ring, v[4] = tube;
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t torustool_OnRadiusValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus,
                                 int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const bool vectorEdited = focus >= 3 && focus <= 5;
    const Pt3D vec = primtool_Point(v, 3);
    const bool refused = (vectorEdited && vec.x == 0 && vec.y == 0 && vec.z == 0) ||
                         (!vectorEdited && (v[6] == 0 || v[7] == 0)) || v[6] <= v[7];
    if (refused) {
        win_Beep(1);
        const bool noVector = vectorEdited && vec.x == 0 && vec.y == 0 && vec.z == 0;
        primtool_Refused(Run(), v, kinds,
                         {{noVector, 3, PRIM_TEXT_ZERO_VECTOR},
                          {!noVector && v[6] == 0, 6, PRIM_TEXT_ZERO_DIAMETER},
                          {!noVector, 7, PRIM_TEXT_TUBE}});
        return 0;
    }
    const Pt3D c = primtool_Point(v, 0);
    if (vectorEdited) {
        s.torusRing = vec.Length();
        s.torusTube = s.torusTube < s.torusRing ? v[7] / 2 : s.torusRing * 0.25;
    } else {
        s.torusRing = v[6] / 2, s.torusTube = v[7] / 2;
    }
    if (flag != 0)
        return 0;
    PrimTypedSet set(1359, 1360, primtool_Target(), [] { return new TorusClass(solidsub::torusAxis); });
    Pt3D p = c + vec;
    if (SolidClass* torus = set.Solid()) {
        if (!vectorEdited) {
            Pt3D x = torus->data.XAxis;
            if (!x.Normalize())
                x = Pt3D(1, 0, 0);
            p = c + x * (v[6] / 2);
        }
        torus->data.D1 = s.torusRing, torus->data.D2 = s.torusTube;
        const Pt3D points[2] = {c, p};
        torus->AssignPts(points, 2);
        if (set.Finish())
            s.torusRing = torus->data.D1, s.torusTube = torus->data.D2;
    }
    primtool_SetPoint(Run(), 0, c);
    v[3] = p.x - c.x, v[4] = p.y - c.y, v[5] = p.z - c.z;
    v[6] = 2 * s.torusRing, v[7] = 2 * s.torusTube;
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t torustool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const Pt3D corner1 = primtool_Point(v, 0);
    const Pt3D h = corner1 + primtool_Point(v, 3);
    const Pt3D n = primtool_PlaneNormal();
    const Pt3D corner2 = h - n * ((h - primtool_PlaneOrigin()) * n);
    const Pt3D d = VectorToPlane(h - corner1);
    uint32_t message = 0;
    int16_t field = 0;
    if (std::fabs(d.x) < PRIM_TINY) {
        message = 3356;
        field = 3;
    } else if (std::fabs(d.y) < PRIM_TINY) {
        message = 3357;
        field = 4;
    } else if (std::fabs(d.z) < PRIM_TINY) {
        message = kFlatBox;
        field = 5;
    }
    if (message != 0) {
        EditBar_SetActiveField(field);
    } else if (flag == 0) {
        PrimTypedSet set(1361, 1362, primtool_Target(), [] { return new TorusClass(solidsub::torusBox); });
        if (SolidClass* torus = set.Solid()) {
            const Pt3D points[3] = {corner1, corner2, h};
            torus->AssignPts(points, 3);
            if (set.Finish())
                s.torusRing = torus->data.D1, s.torusTube = torus->data.D2;
        }
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    if (message != 0)
        primtool_Message(message, kTitle);
    return 0;
}
