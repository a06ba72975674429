// The cone tool (see prim_tools.h).
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"

namespace {

// Builds cones by centre, axis or box and leaves the common work to the helpers for round
// primitives. kCone gives the runner its tables and the callbacks Make and Made, and each typed
// handler passes its values on with a factory for the matching kind of cone. Both routes use the
// same PrimRun and, through Sizes, the same remembered radii and height.
constexpr uint8_t kDefaultMethod = 2;
constexpr PrimMethodButton kButtons[3] = {{5023, 1083}, {5024, 1084}, {5025, 1085}};
constexpr uint32_t kBoxPrompt = 1082;
constexpr uint32_t kUndoPicked = 1078;
constexpr uint32_t kLabelHeight = 648;

// The members are addresses in the remembered sizes, not copies, so whatever a helper writes
// through them is what Make reads for the next cone.
PrimRoundSizes Sizes() {
    PrimToolSizes& s = primtool_Sizes();
    return {&s.coneRadius, &s.coneRadius2, &s.coneHeight};
}

// The reference lets the caller change the remembered size as well as read it.
double& Size(int which) {
    return primtool_RoundSize(Sizes(), which);
}

// The last number ties the shown value to the remembered one: the field is a diameter but the size
// is a radius, so a radius of 5 stands for 10 in the bar. The height has factor 1.
constexpr PrimField kCentreFields[] = {{3, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, PRIM_ROUND_RADIUS, 2},
                                       {4, kLabelHeight, PRIM_KIND_LENGTH, PRIM_ROUND_HEIGHT, 1}};
constexpr PrimField kAxisFields[] = {{6, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, PRIM_ROUND_RADIUS, 2}};
// Each direction of the box has its own radius, so the two base extents can differ.
constexpr PrimField kBoxFields[] = {{3, PRIM_TEXT_DX, PRIM_KIND_DX, PRIM_ROUND_RADIUS, 2},
                                    {4, PRIM_TEXT_DX + 1, PRIM_KIND_DX + 1, PRIM_ROUND_RADIUS2, 2},
                                    {5, kLabelHeight, PRIM_KIND_DX + 2, PRIM_ROUND_HEIGHT, 1}};

// prompt, box prompt, count, active field, points, face plane, handler, fields
constexpr PrimMethod kMethods[3] = {
    {1079, 0, 5, 4, 1, true, conetool_OnCenterValues, kCentreFields},
    {1080, 0, 7, 6, 2, false, conetool_OnAxisValues, kAxisFields},
    {1081, kBoxPrompt, 6, 5, 1, false, conetool_OnBoxValues, kBoxFields},
};

// The typed handlers are given this same object, so they continue from the state the picks left.
PrimRun& Run() {
    static PrimRun run;
    return run;
}

SolidClass* Make(PrimRun& run, uint8_t method) {
    PrimToolSizes& s = primtool_Sizes();
    const double r = s.coneRadius;
    if (method == 0)
        return new ConeClass(run.picked[0], r, s.coneHeight);
    if (method == 1) {
        // The axis method takes its height from the two points: (0,0,0) and (3,4,0) give 5. It is
        // stored although the constructor is not given it, so the other methods start from it.
        s.coneHeight = (run.picked[1] - run.picked[0]).Length();
        return new ConeClass(run.picked[0], run.picked[1], r);
    }
    // No radius is passed for the box; the constructor works from the two corners, the height and
    // the frame axes of the run.
    return new ConeClass(run.picked[0], run.picked[1], s.coneHeight, run.frame[0], run.frame[1]);
}

void Made(PrimRun& run, uint8_t method, const SolidClass& cone) {
    // Unlike Make, this depends on Sizes for all three values, so the sizes shown and those
    // remembered share one source.
    primtool_ShowRound(run, method, cone, Sizes());
}

constexpr PrimToolSteps kCone = {.method = &LastConeSelect,
                                 .fallback = kDefaultMethod,
                                 .buttons = kButtons,
                                 .methods = kMethods,
                                 .undoPicked = kUndoPicked,
                                 .run = Run,
                                 .firstUse = &PrimToolSizes::coneFirstUse,
                                 .lengths = 3,
                                 .size = Size,
                                 .boxHeight = PRIM_ROUND_HEIGHT,
                                 // A height point in the base plane keeps the height
                                 // shown before (the box of a cone wants a height).
                                 .flatBox = PrimFlatBox::kShown,
                                 .make = Make,
                                 .made = Made};

}  // namespace

void conetool_Run() {
    primtool_RunTool(kCone);
}

void conetool_RunMethod(uint8_t method) {
    primtool_RunMethod(kCone, method);
}

// The factory only creates an empty cone of the centre kind; the typed point and sizes are left to
// the helper. The result is 0 whatever the outcome.
int16_t conetool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    primtool_OnTypedCentre(Run(), texts, kinds, flag, Sizes(), false, 1072, 1073,
                           [] { return new ConeClass(solidsub::cone); });
    return 0;
}

// The kind given to the factory must match the method, since it marks the new cone as built on an
// axis.
int16_t conetool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    primtool_OnTypedAxis(Run(), texts, kinds, flag, Sizes(), false, 1074, 1075,
                         [] { return new ConeClass(solidsub::coneAxis); });
    return 0;
}

// No extra step for setting sizes is passed, so the helper's own handling applies to the box of a
// cone.
int16_t conetool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    primtool_OnTypedBox(Run(), texts, kinds, flag, Sizes(), 1076, 1077,
                        [] { return new ConeClass(solidsub::coneBox); });
    return 0;
}
