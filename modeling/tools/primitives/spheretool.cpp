// The sphere tool (see prim_tools.h).
#include <cmath>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"

namespace {

constexpr uint8_t kDefaultMethod = 0;
constexpr PrimMethodButton kButtons[3] = {{5000, 1354}, {5001, 1355}, {5002, 1356}};
constexpr uint32_t kUndoPicked = 1350;

PrimRun& Run() {
    static PrimRun run;
    return run;
}

// The current view drawn again: the whole window invalidated, so that its
// next paint draws the view (one paint for this and every solid drawn,
// changed or erased since the last one), before the user's next input.
void RedrawView() {
    refresh_Port().win_InvalidateRect(nullptr);
}

// The one remembered size: the diameter.
double& Size(int) {
    return primtool_Sizes().sphereDiameter;
}

constexpr PrimField kCentreFields[] = {{3, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, 0, 1}};

// prompt, box prompt, count, active field, points, face plane, handler,
// fields: the radius method picks the centre and a point on the sphere, the
// box method two corners of its box.
constexpr PrimMethod kMethods[3] = {
    {1351, 0, 4, 3, 1, false, spheretool_OnCenterValues, kCentreFields},
    {1352, 0, 6, 0, 2, false, spheretool_OnRadiusValues},
    {1353, 0, 6, 0, 2, false, spheretool_OnBoxValues},
};

SolidClass* Make(PrimRun& run, uint8_t method) {
    if (method == 0)
        return new SphereClass(run.picked[0], primtool_Sizes().sphereDiameter / 2);
    if (method == 1)
        return SphereClass::FromOffset(run.picked[0], run.picked[1] - run.picked[0]);
    return SphereClass::FromCorners(run.picked[0], run.picked[1]);
}

void Made(PrimRun& run, uint8_t method, const SolidClass& sphere) {
    if (method == 0)
        run.values[3] = primtool_Sizes().sphereDiameter;
    else
        primtool_SetPoint(run, 3, sphere.RefPts(1) - sphere.RefPts(0));
}

// Each pass draws the view again before its points; Enter before the first
// point asks again: the tool stays.
constexpr PrimToolSteps kSphere = {.method = &LastSphereSelect,
                                   .fallback = kDefaultMethod,
                                   .buttons = kButtons,
                                   .methods = kMethods,
                                   .undoPicked = kUndoPicked,
                                   .enterEnds = false,
                                   .run = Run,
                                   .firstUse = &PrimToolSizes::sphereFirstUse,
                                   .lengths = 1,
                                   .size = Size,
                                   .beforePick = RedrawView,
                                   .make = Make,
                                   .made = Made};

// The radius and box handlers: two points, C and C + the typed vector.
int16_t TwoPointValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t flag, uint8_t subType,
                       uint32_t change, uint32_t create) {
    if (flag != 0)
        return 0;
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    if (std::fabs(v[3]) < PRIM_TINY && std::fabs(v[4]) < PRIM_TINY && std::fabs(v[5]) < PRIM_TINY)
        return 0;
    PrimTypedSet set(change, create, primtool_Target(), [subType] { return new SphereClass(subType); });
    if (SolidClass* sphere = set.Solid()) {
        const Pt3D c = primtool_Point(v, 0);
        const Pt3D points[2] = {c, c + primtool_Point(v, 3)};
        sphere->AssignPts(points, 2);
        set.Finish();
        if (SolidClass* shown = set.Solid(); shown != nullptr && shown->NumDefPts() >= 2) {
            primtool_SetPoint(Run(), 0, shown->RefPts(0));
            const Pt3D d = shown->RefPts(1) - shown->RefPts(0);
            v[0] = shown->RefPts(0).x, v[1] = shown->RefPts(0).y, v[2] = shown->RefPts(0).z;
            v[3] = d.x, v[4] = d.y, v[5] = d.z;
        }
    }
    RedrawView();
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

}  // namespace

void spheretool_Run() {
    primtool_RunTool(kSphere);
}

void spheretool_RunMethod(uint8_t method) {
    primtool_RunMethod(kSphere, method);
}

int16_t spheretool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const double diameter = std::fabs(v[3]);
    if (diameter < PRIM_TINY) {
        // Reported also when the user went back to picking; the remembered diameter stays.
        v[3] = 1.0;
        primtool_ShowValues(Run(), v.data(), kinds);
        primtool_Message(SPHERE_TEXT_MESSAGE, SPHERE_TEXT_TITLE);
        return 0;
    }
    s.sphereDiameter = diameter;
    if (flag != 0)
        return 0;
    PrimTypedSet set(1344, 1345, primtool_Target(), [] { return new SphereClass(solidsub::sphere); });
    if (SolidClass* sphere = set.Solid()) {
        const Pt3D c = primtool_Point(v, 0);
        sphere->data.D1 = s.sphereDiameter / 2;
        sphere->AssignPts(&c, 1);
        set.Finish();
    }
    v[3] = s.sphereDiameter;
    RedrawView();
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t spheretool_OnRadiusValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    return TwoPointValues(texts, kinds, flag, solidsub::sphereAxis, 1346, 1347);
}

int16_t spheretool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    return TwoPointValues(texts, kinds, flag, solidsub::sphereBox, 1348, 1349);
}
