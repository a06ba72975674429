// The cylinder tool (see prim_tools.h).
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"

namespace {

// Builds cylinders by centre, axis or box, with picks going through Make and Made and typed values
// through one handler per method. The handlers rely on the shared helpers for round primitives,
// and all routes meet in one PrimRun and in the remembered sizes that Sizes points to. The box
// method differs from the others: its base extents are not tied to remembered radii, and its typed
// sizes are applied by a callback of its own.
constexpr uint8_t kDefaultMethod = 1;
constexpr PrimMethodButton kButtons[3] = {{11020, 1096}, {11021, 1097}, {11022, 1098}};
constexpr uint32_t kBoxPrompt = 3359;
constexpr uint32_t kUndoPicked = 1092;
constexpr uint32_t kLabelHeight = 648;

// These are pointers into the shared store, so a helper that writes through them changes the sizes
// used for the next cylinder.
PrimRoundSizes Sizes() {
    PrimToolSizes& s = primtool_Sizes();
    return {&s.cylinderRadius, &s.cylinderRadius2, &s.cylinderHeight};
}

// Returned by reference so that the runner can write the remembered size too.
double& Size(int which) {
    return primtool_RoundSize(Sizes(), which);
}

// The bar shows a diameter while a radius is remembered, hence the factor 2: a radius of 3 stands
// for 6. The height is shown as it is.
constexpr PrimField kCentreFields[] = {{3, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, PRIM_ROUND_RADIUS, 2},
                                       {4, kLabelHeight, PRIM_KIND_LENGTH, PRIM_ROUND_HEIGHT, 1}};
// The axis method keeps the height in field 5 (dZ) too.
constexpr PrimField kAxisFields[] = {{5, 0, 0, PRIM_ROUND_HEIGHT, 1},
                                     {6, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, PRIM_ROUND_RADIUS, 2}};
// The two base extents belong to this box alone and have no remembered size behind them; only the
// height carries over to later cylinders.
constexpr PrimField kBoxFields[] = {{3, PRIM_TEXT_DX, PRIM_KIND_DX, PRIM_NO_SIZE, 1},
                                    {4, PRIM_TEXT_DX + 1, PRIM_KIND_DX + 1, PRIM_NO_SIZE, 1},
                                    {5, kLabelHeight, PRIM_KIND_DX + 2, PRIM_ROUND_HEIGHT, 1}};

// prompt, box prompt, count, active field, points, face plane, handler, fields
constexpr PrimMethod kMethods[3] = {
    {1093, 0, 5, 4, 1, true, cylindertool_OnCenterValues, kCentreFields},
    {1094, 0, 7, 6, 2, false, cylindertool_OnAxisValues, kAxisFields},
    {1095, kBoxPrompt, 6, 5, 1, false, cylindertool_OnBoxValues, kBoxFields},
};

// One state for the whole tool; the handlers for typed values must use it too, or they would lose
// the picked points.
PrimRun& Run() {
    static PrimRun run;
    return run;
}

SolidClass* Make(PrimRun& run, uint8_t method) {
    PrimToolSizes& s = primtool_Sizes();
    const double r = s.cylinderRadius;
    // The same radius is given twice, so the base is a circle; the second remembered radius plays
    // no part here.
    if (method == 0)
        return new CylinderClass(run.picked[0], r, r, s.cylinderHeight);
    if (method == 1) {
        // The distance between the picks becomes the remembered height, so (0,0,0) to (0,6,8)
        // stores 10 for the next cylinder by centre or box.
        s.cylinderHeight = (run.picked[1] - run.picked[0]).Length();
        return new CylinderClass(run.picked[0], run.picked[1], r, r);
    }
    // The base comes from the corners and the frame axes, so the remembered radius is not used.
    return new CylinderClass(run.picked[0], run.picked[1], s.cylinderHeight, run.frame[0], run.frame[1]);
}

// The box method remembers the height the cylinder was built with.
void Made(PrimRun& run, uint8_t method, const SolidClass& cylinder) {
    // This has to precede the call below, which is given a pointer to the same height and would
    // otherwise start from the old value. The other two methods leave the height to that call.
    if (method == 2)
        primtool_Sizes().cylinderHeight = cylinder.data.D4;
    primtool_ShowRound(run, method, cylinder, Sizes());
}

constexpr PrimToolSteps kCylinder = {.method = &LastCylinderSelect,
                                     .fallback = kDefaultMethod,
                                     .buttons = kButtons,
                                     .methods = kMethods,
                                     .undoPicked = kUndoPicked,
                                     .run = Run,
                                     .firstUse = &PrimToolSizes::cylinderFirstUse,
                                     .lengths = 3,
                                     .size = Size,
                                     .boxHeight = PRIM_ROUND_HEIGHT,
                                     // A height point in the base plane keeps the
                                     // height shown before.
                                     .flatBox = PrimFlatBox::kShown,
                                     .make = Make,
                                     .made = Made};

}  // namespace

void cylindertool_Run() {
    primtool_RunTool(kCylinder);
}

void cylindertool_RunMethod(uint8_t method) {
    primtool_RunMethod(kCylinder, method);
}

// The factory supplies a bare cylinder of the centre kind, and the helper receives the remembered
// sizes by pointer through Sizes.
int16_t cylindertool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    primtool_OnTypedCentre(Run(), texts, kinds, flag, Sizes(), true, 1086, 1087,
                           [] { return new CylinderClass(solidsub::cylinder); });
    return 0;
}

// Here the factory marks the new cylinder as built on an axis, in step with the method whose
// fields are being read.
int16_t cylindertool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    primtool_OnTypedAxis(Run(), texts, kinds, flag, Sizes(), true, 1088, 1089,
                         [] { return new CylinderClass(solidsub::cylinderAxis); });
    return 0;
}

int16_t cylindertool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    primtool_OnTypedBox(
        Run(), texts, kinds, flag, Sizes(), 1090, 1091,
        [] { return new CylinderClass(solidsub::cylinderBox); },
        [](SolidClass& cylinder, const PrimTypedBox& box) {
            // The third value is a ratio, not a length: with h 10, a 4 and b 2 the call receives
            // 10, 4, 0.5, 4. The division needs a nonzero a.
            Solid_SetCylinderParams(cylinder, ProfileSizes{box.h, box.a, box.b / box.a, box.a});
        });
    return 0;
}
