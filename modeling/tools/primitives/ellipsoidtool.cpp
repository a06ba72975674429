// The ellipsoid tool (see prim_tools.h).
#include <cmath>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_box.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"

namespace {

constexpr uint8_t kDefaultMethod = 0;
constexpr PrimMethodButton kButtons[3] = {{5010, 2086}, {5011, 2087}, {5012, 2088}};
constexpr uint32_t kPrompts[3] = {2056, 2057, 2058};
constexpr uint32_t kUndoPicked = 5605;
constexpr uint32_t kTitle = 2089;
// The typed sets' undo names, of the ellipsoid's own (not the sphere's).
constexpr uint32_t kUndoChange = 5606, kUndoCreate = 5607;
constexpr uint32_t kFlatBox = 3360;

PrimRun& Run() {
    static PrimRun run;
    return run;
}

Pt3D VectorToWorld(const Pt3D& v) {
    return ActivePlane != nullptr ? ActivePlane->LocalVectorToWorld(v) : v;
}
Pt3D VectorToPlane(const Pt3D& v) {
    return ActivePlane != nullptr ? ActivePlane->VectorToLocal(v) : v;
}

PrimHandler HandlerOf(uint8_t method) {
    return method == 0   ? ellipsoidtool_OnCenterValues
           : method == 1 ? ellipsoidtool_OnAxisValues
                         : ellipsoidtool_OnBoxValues;
}

void SetupRun(PrimRun& run, uint8_t method) {
    PrimToolSizes& s = primtool_Sizes();
    primtool_StartRun(run, kTitle);
    run.prompt = kPrompts[method];
    if (method == 0) {
        for (int i = 0; i < 3; ++i)
            primtool_Field(run, 3 + i, 2053 + static_cast<uint32_t>(i), PRIM_KIND_LENGTH, s.ellipsoid[i]);
        run.count = 6, run.active = 3, run.wanted = 1;
        return;
    }
    primtool_SetPoint(run, 3, Pt3D(s.ellipsoid[3], s.ellipsoid[4], s.ellipsoid[5]));
    if (method == 1) {
        primtool_Field(run, 6, 1160, PRIM_KIND_LENGTH, s.ellipsoid[6]);
        primtool_Field(run, 7, 1161, PRIM_KIND_LENGTH, s.ellipsoid[7]);
        run.count = 8, run.active = 6, run.wanted = 2;
    } else {
        run.count = 6, run.active = 0;
    }
}

}  // namespace

void ellipsoidtool_Run() {
    PrimToolSizes& s = primtool_Sizes();
    primtool_FirstUse(&s.ellipsoidFirstUse,
                      {&s.ellipsoid[0], &s.ellipsoid[1], &s.ellipsoid[2], &s.ellipsoid[3], &s.ellipsoid[4],
                       &s.ellipsoid[5], &s.ellipsoid[6], &s.ellipsoid[7]});
    primtool_MethodLoop(&LastEllipsoidSelect, kDefaultMethod, kButtons, ellipsoidtool_RunMethod);
}

void ellipsoidtool_RunMethod(uint8_t method) {
    if (method > 2)
        return;
    PrimToolSizes& s = primtool_Sizes();
    PrimRun& run = Run();
    SetupRun(run, method);
    primtool_ShowRun(run, HandlerOf(method));
    while (gLeaveTool == 0) {
        primtool_Prompt(run.prompt);
        int picked = 0;
        if (method == 2) {
            double height = s.ellipsoid[2];
            if (soltool_PlaceBox(drawtool_Text(kPrompts[2]), run.picked, &height, run.frame) != 0)
                picked = 3;
            s.ellipsoid[2] = height;
        } else {
            run.wanted = method == 0 ? 1 : 2;
            picked = primtool_PickPoints(run);
        }
        // No point only asks again.
        if (gLeaveTool != 0 || picked == 0)
            continue;
        SolidClass* ellipsoid = nullptr;
        if (method == 0)
            ellipsoid =
                new EllipsoidClass(run.picked[0], s.ellipsoid[0] / 2, s.ellipsoid[1] / 2, s.ellipsoid[2] / 2);
        else if (method == 1)
            ellipsoid = new EllipsoidClass(run.picked[1] - run.picked[0], run.picked[0], s.ellipsoid[6],
                                           s.ellipsoid[7]);
        else
            ellipsoid = new EllipsoidClass(run.picked[0], run.picked[1], run.picked[2], run.frame);
        if (!primtool_Accept(ellipsoid, kUndoPicked)) {
            EditBar_SetValues(0, {}, nullptr, nullptr);
            continue;
        }
        primtool_SetPoint(run, 0, ellipsoid->RefPts(0));
        const double d1 = ellipsoid->data.D1, d2 = ellipsoid->data.D2, d3 = ellipsoid->data.D3;
        Pt3D shown;
        if (method == 0) {
            s.ellipsoid[0] = 2 * d1, s.ellipsoid[1] = 2 * d2, s.ellipsoid[2] = 2 * d3;
            shown = Pt3D(s.ellipsoid[0], s.ellipsoid[1], s.ellipsoid[2]);
        } else if (method == 1) {
            shown = ellipsoid->RefPts(1) - ellipsoid->RefPts(0);
        } else {
            shown = VectorToWorld(Pt3D(2 * d1, 2 * d2, 2 * d3));
        }
        if (method != 0)
            s.ellipsoid[3] = shown.x, s.ellipsoid[4] = shown.y, s.ellipsoid[5] = shown.z;
        primtool_SetPoint(run, 3, shown);
        primtool_ShowValues(run, run.values.data(), nullptr);
    }
    primtool_EndRun();
}

int16_t ellipsoidtool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    for (int i = 3; i < 6; ++i)
        v[static_cast<size_t>(i)] = std::fabs(v[static_cast<size_t>(i)]);
    if (primtool_Refused(Run(), v, kinds,
                         {{v[3] < PRIM_TINY, 3, PRIM_TEXT_ZERO_SIZE},
                          {v[4] < PRIM_TINY, 4, PRIM_TEXT_ZERO_SIZE},
                          {v[5] < PRIM_TINY, 5, PRIM_TEXT_ZERO_SIZE}}))
        return 0;
    s.ellipsoid[0] = v[3], s.ellipsoid[1] = v[4], s.ellipsoid[2] = v[5];
    if (flag != 0)
        return 0;
    PrimTypedSet set(kUndoChange, kUndoCreate, primtool_Target(),
                     [] { return new EllipsoidClass(solidsub::ellipsoid); });
    if (SolidClass* e = set.Solid()) {
        e->data.D1 = v[3] / 2, e->data.D2 = v[4] / 2, e->data.D3 = v[5] / 2;
        const Pt3D c = primtool_Point(v, 0);
        e->AssignPts(&c, 1);
        set.Finish();
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t ellipsoidtool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    if (primtool_Refused(
            Run(), v, kinds,
            {{v[6] < PRIM_TINY, 6, PRIM_TEXT_ZERO_SIZE}, {v[7] < PRIM_TINY, 7, PRIM_TEXT_ZERO_SIZE}}))
        return 0;
    s.ellipsoid[6] = v[6], s.ellipsoid[7] = v[7];
    if (flag != 0)
        return 0;
    PrimTypedSet set(kUndoChange, kUndoCreate, primtool_Target(),
                     [] { return new EllipsoidClass(solidsub::ellipsoidAxis); });
    if (SolidClass* e = set.Solid()) {
        const Pt3D c = primtool_Point(v, 0);
        const Pt3D points[2] = {c, c + primtool_Point(v, 3)};
        e->AssignPts(points, 2);
        e->data.D2 = v[6], e->data.D3 = v[7];
        set.Finish();
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t ellipsoidtool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const PrimTypedBox box = primtool_TypedBox(v);
    const Pt3D diagonal = VectorToPlane(box.corner2 - box.corner1);
    uint32_t message = 0;
    int16_t field = 0;
    if (std::fabs(diagonal.x) < PRIM_TINY) {
        message = 3356;
        field = 3;
    } else if (std::fabs(diagonal.y) < PRIM_TINY) {
        message = 3357;
        field = 4;
    } else if (std::fabs(diagonal.z) < PRIM_TINY) {
        message = kFlatBox;
        field = 5;
    }
    if (message == 0) {
        s.ellipsoid[3] = v[3], s.ellipsoid[4] = v[4], s.ellipsoid[5] = v[5];
        if (flag == 0) {
            PrimTypedSet set(kUndoChange, kUndoCreate, primtool_Target(),
                             [] { return new EllipsoidClass(solidsub::ellipsoidBox); });
            if (SolidClass* e = set.Solid()) {
                const Pt3D points[3] = {box.corner1, box.baseCorner, box.corner2};
                e->AssignPts(points, 3);
                set.Finish();
            }
        }
    } else {
        EditBar_SetActiveField(field);
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    if (message != 0)
        primtool_Message(message, kTitle);
    return 0;
}
