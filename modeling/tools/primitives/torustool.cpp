// The torus tool (see prim_tools.h).
#include <cmath>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/windows/winevents.h"

namespace {

// Makes a torus from a centre, from a centre and a point on its ring, or from a box, and lets
// typed values change it. The kTorus table hands the shared frame the functions that start the
// sizes, build the solid and fill the fields, while the three value handlers work on typed input.
// The remembered sizes are radii but the bar shows diameters, so values are halved on the way in
// and doubled on the way out. Run() holds the field values that picking and typing share.
constexpr uint8_t kDefaultMethod = 1;
constexpr PrimMethodButton kButtons[3] = {{5026, 1370}, {5027, 1371}, {5028, 1372}};
constexpr uint32_t kBoxPrompt = 1369;
constexpr uint32_t kUndoPicked = 1363;
constexpr uint32_t kLabelRing = 1364, kLabelTube = 1365, kLabelHeight = 3371;
constexpr uint32_t kFlatBox = 3370;

PrimRun& Run() {
    static PrimRun run;
    return run;
}

// The remembered sizes by their place in the fields.
enum : int8_t { kRing, kTube };

// Returned by reference, so the frame can write the remembered radius as well as read it.
double& Size(int which) {
    PrimToolSizes& s = primtool_Sizes();
    return which == kRing ? s.torusRing : s.torusTube;
}

// The fields show the ring's and the tube's diameter.
constexpr PrimField kCentreFields[] = {{3, kLabelRing, PRIM_KIND_LENGTH, kRing, 2},
                                       {4, kLabelTube, PRIM_KIND_LENGTH, kTube, 2}};
// Fields 3 to 5 hold the vector to the ring point in this method, which moves the two diameters to
// 6 and 7.
constexpr PrimField kRadiusFields[] = {{6, kLabelRing, PRIM_KIND_LENGTH, kRing, 2},
                                       {7, kLabelTube, PRIM_KIND_LENGTH, kTube, 2}};
// The height is the third part of the box vector, not a remembered size of its own, hence
// PRIM_NO_SIZE.
constexpr PrimField kBoxFields[] = {{5, kLabelHeight, PRIM_KIND_DX + 2, PRIM_NO_SIZE, 1}};

// prompt, box prompt, count, active field, points, face plane, handler, fields
constexpr PrimMethod kMethods[3] = {
    {1366, 0, 5, 3, 1, true, torustool_OnCenterValues, kCentreFields},
    {1367, 0, 8, 6, 2, false, torustool_OnRadiusValues, kRadiusFields},
    {1368, kBoxPrompt, 6, 5, 1, false, torustool_OnBoxValues, kBoxFields},
};

void Start() {
    PrimToolSizes& s = primtool_Sizes();
    if (s.torusFirstUse) {
        // Metric documents start with a 10 mm ring and a tube a quarter of
        // it, the ratio of the inch start values.
        const double ring = drawtool_MetricStart(s.torusRing);
        // Compared before the new ring is stored, since afterwards the two would be equal. A ring
        // of 10 gives a tube of 2.5; an unchanged ring of 0.5 leaves the tube at 0.125.
        if (ring != s.torusRing)
            s.torusTube = ring / 4;
        s.torusRing = ring;
        s.torusFirstUse = false;
    }
}

SolidClass* Make(PrimRun& run, uint8_t method) {
    const PrimToolSizes& s = primtool_Sizes();
    if (method == 0)
        return new TorusClass(run.picked[0], s.torusRing, s.torusTube);
    if (method == 1) {
        SolidClass* torus = new TorusClass(run.picked[0], run.picked[1] - run.picked[0]);
        // The constructor gets only the centre and the vector, which fix the ring. The tube is
        // written afterwards, which is why Update follows.
        torus->data.D2 = s.torusTube;
        torus->Update();
        return torus;
    }
    return new TorusClass(run.picked[0], run.picked[1], s.torusTube, run.frame[0], run.frame[1]);
}

void Made(PrimRun& run, uint8_t method, const SolidClass& torus) {
    const PrimToolSizes& s = primtool_Sizes();
    const Pt3D p0 = torus.RefPts(0);
    if (method == 0) {
        run.values[3] = 2 * s.torusRing, run.values[4] = 2 * s.torusTube;
    } else if (method == 1) {
        primtool_SetPoint(run, 3, torus.RefPts(1) - p0);
        run.values[6] = 2 * s.torusRing, run.values[7] = 2 * s.torusTube;
    } else {
        // Point 2 is the corner opposite point 0 in the order torustool_OnBoxValues assigns them,
        // so these fields receive the diagonal of the whole box, turned into plane directions.
        primtool_SetPoint(run, 3, primtool_VectorToPlane(torus.RefPts(2) - p0));
    }
}

constexpr PrimToolSteps kTorus = {.method = &LastTorusSelect,
                                  .fallback = kDefaultMethod,
                                  .buttons = kButtons,
                                  .methods = kMethods,
                                  .undoPicked = kUndoPicked,
                                  .run = Run,
                                  .start = Start,
                                  .size = Size,
                                  // A placed box sets the tube; a height point in the
                                  // base plane keeps the tube from before.
                                  .boxHeight = kTube,
                                  .flatBox = PrimFlatBox::kRemembered,
                                  .make = Make,
                                  .made = Made};

}  // namespace

void torustool_Run() {
    primtool_RunTool(kTorus);
}

void torustool_RunMethod(uint8_t method) {
    primtool_RunMethod(kTorus, method);
}

int16_t torustool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const double ring = std::fabs(v[3]), tube = std::fabs(v[4]);
    // A ring no larger than the tube is refused without a message, and neither the memory nor the
    // bar changes. Typed 4 and 1 are stored as radii 2 and 0.5; 4 and 4 are refused. Signs were
    // dropped above, so -4 counts as 4.
    if (ring < PRIM_TINY || tube < PRIM_TINY || ring <= tube)
        return 0;
    s.torusRing = ring / 2, s.torusTube = tube / 2;
    // With a flag set the values are only remembered for the next torus, and no solid is touched.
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
    // The vector's length and field 6 both describe the ring, so the focus decides which one
    // counts. With the focus on field 3 to 5, a vector (3, 4, 0) sets the ring radius to 5
    // whatever field 6 says.
    const bool vectorEdited = focus >= 3 && focus <= 5;
    const Pt3D vec = primtool_Point(v, 3);
    // A zero vector matters only when the vector was edited, and a zero diameter only when it was
    // not. The comparison of the two typed diameters applies in both cases.
    const bool refused = (vectorEdited && vec.x == 0 && vec.y == 0 && vec.z == 0) ||
                         (!vectorEdited && (v[6] == 0 || v[7] == 0)) || v[6] <= v[7];
    if (refused) {
        win_Beep(1);
        return 0;
    }
    const Pt3D c = primtool_Point(v, 0);
    if (vectorEdited) {
        s.torusRing = vec.Length();
        // A remembered tube that does not fit the new ring gives way to a quarter of that ring:
        // with a tube of 3 remembered, a ring of 2 gets a tube of 0.5.
        s.torusTube = s.torusTube < s.torusRing ? v[7] / 2 : s.torusRing * 0.25;
    } else {
        s.torusRing = v[6] / 2, s.torusTube = v[7] / 2;
    }
    if (flag != 0)
        return 0;
    PrimTypedSet set(1359, 1360, primtool_Target(), [] { return new TorusClass(solidsub::torusAxis); });
    // Stands as the ring point when the vector was edited or when there is no solid to ask for its
    // X axis.
    Pt3D p = c + vec;
    if (SolidClass* torus = set.Solid()) {
        if (!vectorEdited) {
            // Typed diameters keep the direction the torus already has and only move the ring
            // point along it, to the new radius. A torus without a usable axis gets the world X
            // direction.
            Pt3D x = torus->data.XAxis;
            if (!x.Normalize())
                x = Pt3D(1, 0, 0);
            p = c + x * (v[6] / 2);
        }
        torus->data.D1 = s.torusRing, torus->data.D2 = s.torusTube;
        const Pt3D points[2] = {c, p};
        torus->AssignPts(points, 2);
        // Only after a successful Finish do the remembered radii follow the solid; the fields
        // below are then filled from them.
        if (set.Finish())
            s.torusRing = torus->data.D1, s.torusTube = torus->data.D2;
    }
    primtool_SetPoint(Run(), 0, c);
    // Rebuilt from the ring point and not from the typed vector, so that a new diameter also shows
    // in the vector fields.
    v[3] = p.x - c.x, v[4] = p.y - c.y, v[5] = p.z - c.z;
    v[6] = 2 * s.torusRing, v[7] = 2 * s.torusTube;
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

int16_t torustool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const PrimTypedBox box = primtool_TypedBox(v);
    // Box extents that fail the check end the handler here, before a solid or a remembered size is
    // changed.
    if (!primtool_CheckBoxExtents(Run(), box, v.data(), kinds, kFlatBox))
        return 0;
    if (flag == 0) {
        PrimTypedSet set(1361, 1362, primtool_Target(), [] { return new TorusClass(solidsub::torusBox); });
        if (SolidClass* torus = set.Solid()) {
            // The base corner goes between the two opposite corners; Made relies on the last
            // corner being point 2.
            const Pt3D points[3] = {box.corner1, box.baseCorner, box.corner2};
            torus->AssignPts(points, 3);
            // The typed box names neither radius, so both are read from the solid once it has been
            // built.
            if (set.Finish())
                s.torusRing = torus->data.D1, s.torusTube = torus->data.D2;
        }
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}
