// The cone tool (see prim_tools.h).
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

constexpr uint8_t kDefaultMethod = 2;
constexpr PrimMethodButton kButtons[3] = {{5023, 1083}, {5024, 1084}, {5025, 1085}};
constexpr uint32_t kPrompts[3] = {1079, 1080, 1081};
constexpr uint32_t kBoxPrompt = 1082;
constexpr uint32_t kUndoPicked = 1078;
constexpr uint32_t kTitle = 1284;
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
        primtool_Field(run, 3, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, 2 * s.coneRadius);
        primtool_Field(run, 4, kLabelHeight, PRIM_KIND_LENGTH, s.coneHeight);
        run.count = 5, run.active = 4, run.wanted = 1;
    } else if (method == 1) {
        primtool_Field(run, 6, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, 2 * s.coneRadius);
        run.count = 7, run.active = 6, run.wanted = 2;
    } else {
        primtool_Field(run, 3, PRIM_TEXT_DX, PRIM_KIND_DX, 2 * s.coneRadius);
        primtool_Field(run, 4, PRIM_TEXT_DX + 1, PRIM_KIND_DX + 1, 2 * s.coneRadius2);
        primtool_Field(run, 5, kLabelHeight, PRIM_KIND_DX + 2, s.coneHeight);
        run.count = 6, run.active = 5;
    }
}

PrimHandler HandlerOf(uint8_t method) {
    return method == 0 ? conetool_OnCenterValues : method == 1 ? conetool_OnAxisValues : conetool_OnBoxValues;
}

void AcceptValues(PrimRun& run, uint8_t method, SolidClass* cone) {
    PrimToolSizes& s = primtool_Sizes();
    const Pt3D p0 = cone->RefPts(0);
    primtool_SetPoint(run, 0, p0);
    if (method == 0) {
        run.values[3] = 2 * s.coneRadius;
        run.values[4] = s.coneHeight;
    } else if (method == 1) {
        primtool_SetPoint(run, 3, cone->RefPts(1) - p0);
        run.values[6] = 2 * s.coneRadius;
    } else {
        const Pt3D d = cone->RefPts(1) - p0;
        run.values[3] = d.x;
        run.values[4] = d.y;
        run.values[5] = s.coneHeight;
    }
    primtool_ShowValues(run, run.values.data(), nullptr);
}

}  // namespace

void conetool_Run() {
    PrimToolSizes& s = primtool_Sizes();
    primtool_FirstUse(&s.coneFirstUse, {&s.coneRadius, &s.coneRadius2, &s.coneHeight});
    primtool_MethodLoop(&LastConeSelect, kDefaultMethod, kButtons, conetool_RunMethod);
}

void conetool_RunMethod(uint8_t method) {
    if (method > 2)
        return;
    PrimToolSizes& s = primtool_Sizes();
    PrimRun& run = Run();
    SetupRun(run, method);
    primtool_ShowRun(run, HandlerOf(method));
    while (gLeaveTool == 0) {
        primtool_Prompt(run.prompt);
        // A height point in the base plane keeps the height from before (the
        // box of a cone wants a height).
        if (primtool_PickStep(run, method, kBoxPrompt, &s.coneHeight, run.values[5], true) == 0)
            break;
        SolidClass* cone = nullptr;
        const double r = s.coneRadius;
        if (method == 0) {
            cone = new ConeClass(run.picked[0], r, s.coneHeight);
            Pt3D plane[3];
            if (primtool_SnapPlane(plane)) {
                cone->SetFrameAxes(&plane[0], &plane[1]);
                cone->Update();
            }
        } else if (method == 1) {
            s.coneHeight = (run.picked[1] - run.picked[0]).Length();
            cone = new ConeClass(run.picked[0], run.picked[1], r);
        } else {
            cone = new ConeClass(run.picked[0], run.picked[1], s.coneHeight, run.frame[0], run.frame[1]);
        }
        if (primtool_Accept(cone, kUndoPicked))
            AcceptValues(run, method, cone);
        else
            EditBar_SetValues(0, {}, nullptr, nullptr);
    }
    primtool_EndRun();
}

int16_t conetool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const double d = v[3], h = v[4];
    if (primtool_Refused(Run(), v, kinds,
                         {{std::fabs(d) < PRIM_TINY, 3, PRIM_TEXT_ZERO_DIAMETER},
                          {std::fabs(h) < PRIM_TINY, 4, PRIM_TEXT_ZERO_LENGTH}}))
        return 0;
    s.coneRadius = s.coneRadius2 = d / 2;
    s.coneHeight = h;
    if (flag != 0)
        return 0;
    PrimTypedSet set(1072, 1073, primtool_Target(), [] { return new ConeClass(solidsub::cone); });
    if (SolidClass* cone = set.Solid()) {
        if (set.IsNew()) {
            const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
            cone->SetFrameAxes(&x, &y);
        }
        cone->data.D1 = d / 2, cone->data.D2 = 1, cone->data.D3 = 0, cone->data.D4 = h;
        const Pt3D base = primtool_Point(v, 0);
        cone->AssignPts(&base, 1);
        set.Finish();
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t conetool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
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
    s.coneRadius = s.coneRadius2 = d / 2;
    s.coneHeight = length;
    if (flag != 0)
        return 0;
    PrimTypedSet set(1074, 1075, primtool_Target(), [] { return new ConeClass(solidsub::coneAxis); });
    if (SolidClass* cone = set.Solid()) {
        cone->data.D1 = d / 2, cone->data.D2 = 1, cone->data.D3 = 0, cone->data.D4 = length;
        const Pt3D points[2] = {base, top};
        cone->AssignPts(points, 2);
        set.Finish();
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t conetool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    primtool_OnTypedBox(Run(), texts, kinds, flag, {&s.coneRadius, &s.coneRadius2, &s.coneHeight}, 1076, 1077,
                        [] { return new ConeClass(solidsub::coneBox); });
    return 0;
}
