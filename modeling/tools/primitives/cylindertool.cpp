// The cylinder tool (see prim_tools.h).
#include <cmath>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_box.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"

namespace {

constexpr uint8_t kDefaultMethod = 1;
constexpr PrimMethodButton kButtons[3] = {{11020, 1096}, {11021, 1097}, {11022, 1098}};
constexpr uint32_t kPrompts[3] = {1093, 1094, 1095};
constexpr uint32_t kBoxPrompt = 3359;
constexpr uint32_t kUndoPicked = 1092;
constexpr uint32_t kTitle = 1282;
constexpr uint32_t kLabelHeight = 648;

PrimRun& Run() {
    static PrimRun run;
    return run;
}

void SetupRun(PrimRun& run, uint8_t method) {
    PrimToolSizes& s = primtool_Sizes();
    primtool_StartRun(run, kTitle);
    run.prompt = kPrompts[method];
    if (method == 0) {
        primtool_Field(run, 3, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, 2 * s.cylinderRadius);
        primtool_Field(run, 4, kLabelHeight, PRIM_KIND_LENGTH, s.cylinderHeight);
        run.count = 5, run.active = 4, run.wanted = 1;
    } else if (method == 1) {
        run.values[5] = s.cylinderHeight;
        primtool_Field(run, 6, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, 2 * s.cylinderRadius);
        run.count = 7, run.active = 6, run.wanted = 2;
    } else {
        primtool_Field(run, 3, PRIM_TEXT_DX, PRIM_KIND_DX, 0);
        primtool_Field(run, 4, PRIM_TEXT_DX + 1, PRIM_KIND_DX + 1, 0);
        primtool_Field(run, 5, kLabelHeight, PRIM_KIND_DX + 2, s.cylinderHeight);
        run.count = 6, run.active = 5;
    }
}

PrimHandler HandlerOf(uint8_t method) {
    return method == 0   ? cylindertool_OnCenterValues
           : method == 1 ? cylindertool_OnAxisValues
                         : cylindertool_OnBoxValues;
}

void AcceptValues(PrimRun& run, uint8_t method, SolidClass* cylinder) {
    PrimToolSizes& s = primtool_Sizes();
    const Pt3D p0 = cylinder->RefPts(0);
    primtool_SetPoint(run, 0, p0);
    if (method == 0) {
        run.values[3] = 2 * s.cylinderRadius;
        run.values[4] = s.cylinderHeight;
    } else if (method == 1) {
        primtool_SetPoint(run, 3, cylinder->RefPts(1) - p0);
        run.values[6] = 2 * s.cylinderRadius;
    } else {
        const Pt3D d = cylinder->RefPts(1) - p0;
        run.values[3] = d.x;
        run.values[4] = d.y;
        run.values[5] = cylinder->data.D4;
        s.cylinderHeight = cylinder->data.D4;
    }
    primtool_ShowValues(run, run.values.data(), nullptr);
}

}  // namespace

void cylindertool_Run() {
    PrimToolSizes& s = primtool_Sizes();
    primtool_FirstUse(&s.cylinderFirstUse, {&s.cylinderRadius, &s.cylinderRadius2, &s.cylinderHeight});
    primtool_MethodLoop(&LastCylinderSelect, kDefaultMethod, kButtons, cylindertool_RunMethod);
}

void cylindertool_RunMethod(uint8_t method) {
    if (method > 2)
        return;
    PrimToolSizes& s = primtool_Sizes();
    PrimRun& run = Run();
    SetupRun(run, method);
    primtool_ShowRun(run, HandlerOf(method));
    while (gLeaveTool == 0) {
        primtool_Prompt(run.prompt);
        // A height point in the base plane keeps the height from before.
        if (primtool_PickStep(run, method, kBoxPrompt, &s.cylinderHeight, run.values[5], true) == 0)
            break;
        SolidClass* cylinder = nullptr;
        const double r = s.cylinderRadius;
        if (method == 0) {
            cylinder = new CylinderClass(run.picked[0], r, r, s.cylinderHeight);
            Pt3D plane[3];
            if (primtool_SnapPlane(plane)) {
                cylinder->SetFrameAxes(&plane[0], &plane[1]);
                cylinder->Update();
            }
        } else if (method == 1) {
            s.cylinderHeight = (run.picked[1] - run.picked[0]).Length();
            cylinder = new CylinderClass(run.picked[0], run.picked[1], r, r);
        } else {
            cylinder =
                new CylinderClass(run.picked[0], run.picked[1], s.cylinderHeight, run.frame[0], run.frame[1]);
        }
        if (primtool_Accept(cylinder, kUndoPicked))
            AcceptValues(run, method, cylinder);
        else
            EditBar_SetValues(0, {}, nullptr, nullptr);
    }
    primtool_EndRun();
}

int16_t cylindertool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const double d = v[3], h = v[4];
    if (primtool_Refused(Run(), v, kinds,
                         {{std::fabs(d) < PRIM_TINY, 3, PRIM_TEXT_ZERO_DIAMETER},
                          {std::fabs(h) < PRIM_TINY, 4, PRIM_TEXT_ZERO_LENGTH}}))
        return 0;
    s.cylinderRadius = s.cylinderRadius2 = d / 2;
    s.cylinderHeight = h;
    if (flag != 0)
        return 0;
    PrimTypedSet set(1086, 1087, primtool_Target(), [] { return new CylinderClass(solidsub::cylinder); });
    if (SolidClass* cylinder = set.Solid()) {
        if (set.IsNew()) {
            const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
            cylinder->SetFrameAxes(&x, &y);
        }
        cylinder->data.D1 = d / 2, cylinder->data.D2 = 1, cylinder->data.D3 = d / 2, cylinder->data.D4 = h;
        const Pt3D base = primtool_Point(v, 0);
        cylinder->AssignPts(&base, 1);
        set.Finish();
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t cylindertool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const Pt3D base = primtool_Point(v, 0);
    const Pt3D top = base + primtool_Point(v, 3);
    const double d = v[6];
    const double length = (top - base).Length();
    if (primtool_Refused(Run(), v, kinds,
                         {{length < PRIM_TINY, 3, PRIM_TEXT_ZERO_VECTOR},
                          {std::fabs(d) < PRIM_TINY, 6, PRIM_TEXT_ZERO_DIAMETER}}))
        return 0;
    s.cylinderRadius = s.cylinderRadius2 = d / 2;
    s.cylinderHeight = length;
    if (flag != 0)
        return 0;
    PrimTypedSet set(1088, 1089, primtool_Target(), [] { return new CylinderClass(solidsub::cylinderAxis); });
    if (SolidClass* cylinder = set.Solid()) {
        cylinder->data.D1 = d / 2, cylinder->data.D2 = 1, cylinder->data.D3 = d / 2,
        cylinder->data.D4 = length;
        const Pt3D points[2] = {base, top};
        cylinder->AssignPts(points, 2);
        set.Finish();
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t cylindertool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    primtool_OnTypedBox(
        Run(), texts, kinds, flag, {&s.cylinderRadius, &s.cylinderRadius2, &s.cylinderHeight}, 1090, 1091,
        [] { return new CylinderClass(solidsub::cylinderBox); },
        [](SolidClass& cylinder, const PrimTypedBox& box) {
            Solid_SetCylinderParams(cylinder, ProfileSizes{box.h, box.a, box.b / box.a, box.a});
        });
    return 0;
}
