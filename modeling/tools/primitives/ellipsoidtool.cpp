// The ellipsoid tool (see prim_tools.h).
#include <cmath>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"

namespace {

// Builds ellipsoids by three methods (centre, axis and box), from picked points or from values
// typed in the edit bar. The picking side is mostly data: kEllipsoid gives the shared primtool_
// steps the method table, the remembered sizes, and Make and Made to build a solid and take its
// sizes back. The typed side is the three value handlers, which kMethods ties to their methods.
// Both sides meet in the one PrimRun and in eight remembered doubles, of which 0 to 2 are
// diameters, 3 to 5 a vector, and 6 and 7 semi-axes.
constexpr uint8_t kDefaultMethod = 0;
constexpr PrimMethodButton kButtons[3] = {{5010, 2086}, {5011, 2087}, {5012, 2088}};
// The box input's prompts start with the box method's own prompt.
constexpr uint32_t kBoxPrompt = 2058;
constexpr uint32_t kUndoPicked = 5605;
// The typed sets' undo names, of the ellipsoid's own (not the sphere's).
constexpr uint32_t kUndoChange = 5606, kUndoCreate = 5607;
constexpr uint32_t kFlatBox = 3360;
constexpr uint32_t kLabelDiameterX = 2053, kLabelDiameterY = 2054, kLabelDiameterN = 2055;
constexpr uint32_t kLabelRadiusY = 1160, kLabelRadiusN = 1161;

// The one run is kept between calls, so the typed handlers show their values in the same run that
// the picking steps use.
PrimRun& Run() {
    static PrimRun run;
    return run;
}

// The remembered sizes by their place (PrimToolSizes::ellipsoid): the
// diameters along X, Y and N, the vector dX, dY, dZ, the semi-axes along Y
// and N.
double& Size(int which) {
    return primtool_Sizes().ellipsoid[which];
}

// In each row the first number is the field's place among the values and the fourth the slot in
// Size: field 3 goes with slot 0, the diameter along X, just as ellipsoidtool_OnCenterValues
// stores v[3] in slot 0.
constexpr PrimField kCentreFields[] = {{3, kLabelDiameterX, PRIM_KIND_LENGTH, 0, 1},
                                       {4, kLabelDiameterY, PRIM_KIND_LENGTH, 1, 1},
                                       {5, kLabelDiameterN, PRIM_KIND_LENGTH, 2, 1}};
// The axis and the box method start with the remembered vector.
constexpr PrimField kAxisFields[] = {{3, 0, 0, 3, 1},
                                     {4, 0, 0, 4, 1},
                                     {5, 0, 0, 5, 1},
                                     {6, kLabelRadiusY, PRIM_KIND_LENGTH, 6, 1},
                                     {7, kLabelRadiusN, PRIM_KIND_LENGTH, 7, 1}};
// Slots 3 to 5 are the ones the axis method uses too, so a vector left by either method is the
// other's starting value.
constexpr PrimField kBoxFields[] = {{3, 0, 0, 3, 1}, {4, 0, 0, 4, 1}, {5, 0, 0, 5, 1}};

// prompt, box prompt, count, active field, points, face plane, handler, fields
constexpr PrimMethod kMethods[3] = {
    {2056, 0, 6, 3, 1, false, ellipsoidtool_OnCenterValues, kCentreFields},
    {2057, 0, 8, 6, 2, false, ellipsoidtool_OnAxisValues, kAxisFields},
    {kBoxPrompt, kBoxPrompt, 6, 0, 1, false, ellipsoidtool_OnBoxValues, kBoxFields},
};

SolidClass* Make(PrimRun& run, uint8_t method) {
    const PrimToolSizes& s = primtool_Sizes();
    // The constructor takes semi-axes while slots 0 to 2 hold diameters: 100, 60 and 40 go in as
    // 50, 30 and 20.
    if (method == 0)
        return new EllipsoidClass(run.picked[0], s.ellipsoid[0] / 2, s.ellipsoid[1] / 2, s.ellipsoid[2] / 2);
    // Slots 6 and 7 already hold semi-axes and go in unhalved. The axis itself is the difference
    // of the two picked points.
    if (method == 1)
        return new EllipsoidClass(run.picked[1] - run.picked[0], run.picked[0], s.ellipsoid[6],
                                  s.ellipsoid[7]);
    // Takes nothing from the remembered sizes; the extents come from the picked points and the
    // frame.
    return new EllipsoidClass(run.picked[0], run.picked[1], run.picked[2], run.frame);
}

// The centre method remembers the diameters; the others the vector shown.
void Made(PrimRun& run, uint8_t method, const SolidClass& ellipsoid) {
    PrimToolSizes& s = primtool_Sizes();
    const double d1 = ellipsoid.data.D1, d2 = ellipsoid.data.D2, d3 = ellipsoid.data.D3;
    Pt3D shown;
    if (method == 0) {
        // Undoes the halving in Make: a semi-axis of 50 is remembered as 100, so the next
        // ellipsoid comes out the same size.
        s.ellipsoid[0] = 2 * d1, s.ellipsoid[1] = 2 * d2, s.ellipsoid[2] = 2 * d3;
        shown = Pt3D(s.ellipsoid[0], s.ellipsoid[1], s.ellipsoid[2]);
    } else if (method == 1) {
        // Only the vector is taken back here; the semi-axes in slots 6 and 7 stay as they were.
        shown = ellipsoid.RefPts(1) - ellipsoid.RefPts(0);
    } else {
        // The box's diameters are turned into a world vector first, because slots 3 to 5 are
        // shared with the axis method, whose vector is a plain difference of points.
        shown = primtool_VectorToWorld(Pt3D(2 * d1, 2 * d2, 2 * d3));
    }
    if (method != 0)
        s.ellipsoid[3] = shown.x, s.ellipsoid[4] = shown.y, s.ellipsoid[5] = shown.z;
    primtool_SetPoint(run, 3, shown);
}

// No point only asks again; a placed box sets the diameter along N.
constexpr PrimToolSteps kEllipsoid = {.method = &LastEllipsoidSelect,
                                      .fallback = kDefaultMethod,
                                      .buttons = kButtons,
                                      .methods = kMethods,
                                      .undoPicked = kUndoPicked,
                                      .enterEnds = false,
                                      .run = Run,
                                      .firstUse = &PrimToolSizes::ellipsoidFirstUse,
                                      .lengths = 8,
                                      .size = Size,
                                      .boxHeight = 2,
                                      .make = Make,
                                      .made = Made};

}  // namespace

void ellipsoidtool_Run() {
    primtool_RunTool(kEllipsoid);
}

void ellipsoidtool_RunMethod(uint8_t method) {
    primtool_RunMethod(kEllipsoid, method);
}

// Signs are dropped, so a typed -50 counts as 50. One diameter below PRIM_TINY rejects the whole
// entry before any size is remembered.
int16_t ellipsoidtool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    for (int i = 3; i < 6; ++i) {
        v[static_cast<size_t>(i)] = std::fabs(v[static_cast<size_t>(i)]);
        if (v[static_cast<size_t>(i)] < PRIM_TINY)
            return 0;
    }
    // Stored ahead of the flag test: with a nonzero flag the diameters are remembered for the next
    // pick, but no solid is changed or created.
    s.ellipsoid[0] = v[3], s.ellipsoid[1] = v[4], s.ellipsoid[2] = v[5];
    if (flag != 0)
        return 0;
    PrimTypedSet set(kUndoChange, kUndoCreate, primtool_Target(),
                     [] { return new EllipsoidClass(solidsub::ellipsoid); });
    // Solid() can give null; the fields are then still shown again, but nothing is written.
    if (SolidClass* e = set.Solid()) {
        e->data.D1 = v[3] / 2, e->data.D2 = v[4] / 2, e->data.D3 = v[5] / 2;
        const Pt3D c = primtool_Point(v, 0);
        e->AssignPts(&c, 1);
        set.Finish();
    }
    // Shows v and not the typed texts, so an entry of -50 comes back as 50.
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

// Unlike the centre handler this one does not drop signs, so a negative semi-axis is rejected like
// a zero one.
int16_t ellipsoidtool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    if (v[6] < PRIM_TINY || v[7] < PRIM_TINY)
        return 0;
    // Only the semi-axes are remembered; the typed vector is used for this solid but not stored in
    // slots 3 to 5.
    s.ellipsoid[6] = v[6], s.ellipsoid[7] = v[7];
    if (flag != 0)
        return 0;
    PrimTypedSet set(kUndoChange, kUndoCreate, primtool_Target(),
                     [] { return new EllipsoidClass(solidsub::ellipsoidAxis); });
    if (SolidClass* e = set.Solid()) {
        const Pt3D c = primtool_Point(v, 0);
        // Fields 3 to 5 are an offset and not a second point: start (10, 0, 0) with vector (0, 0,
        // 30) gives the end (10, 0, 30).
        const Pt3D points[2] = {c, c + primtool_Point(v, 3)};
        e->AssignPts(points, 2);
        // D1 is not written, since no semi-axis along the axis is typed; that length is given by
        // the two points.
        e->data.D2 = v[6], e->data.D3 = v[7];
        set.Finish();
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}

// The extents are checked before anything is stored, so a flat box leaves the remembered vector
// alone.
int16_t ellipsoidtool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const PrimTypedBox box = primtool_TypedBox(v);
    if (!primtool_CheckBoxExtents(Run(), box, v.data(), kinds, kFlatBox))
        return 0;
    s.ellipsoid[3] = v[3], s.ellipsoid[4] = v[4], s.ellipsoid[5] = v[5];
    // A nonzero flag skips only the solid; the values are still shown again, where the other two
    // handlers return at once.
    if (flag == 0) {
        PrimTypedSet set(kUndoChange, kUndoCreate, primtool_Target(),
                         [] { return new EllipsoidClass(solidsub::ellipsoidBox); });
        if (SolidClass* e = set.Solid()) {
            const Pt3D points[3] = {box.corner1, box.baseCorner, box.corner2};
            e->AssignPts(points, 3);
            set.Finish();
        }
    }
    primtool_ShowValues(Run(), v.data(), kinds);
    return 0;
}
