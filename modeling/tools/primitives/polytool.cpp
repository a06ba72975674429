// The prism and pyramid tools (see prim_tools.h): one set of steps, the
// pyramid's apex pointed (top radius 0).
#include <cmath>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "platform/kernel/features/primitives.h"

namespace {

// Builds prisms and pyramids by centre, axis or box with one body of code, in which a PolyTool
// record holds what differs between the two. RunTool offers the methods, and RunMethod turns picks
// into solids until gLeaveTool is set. Typed values arrive through the exported handlers in
// CentreValues, AxisValues or BoxValues, which check them, remember them and, when the flag is
// zero, change or create a solid. Each tool has its own remembered sizes and its own run, and the
// sizes carry typed numbers over into the next pick.
constexpr uint32_t kLabelHeight = 648;
constexpr uint32_t kLabelSides = 1110;
constexpr uint8_t kKindWhole = 2;
constexpr uint32_t kTooFewSides = 3361;
constexpr uint32_t kTooManySides = 3368;

// Typed sides are taken by their whole part, from 3 to the most the kernel builds
// (a value beyond them, or no number at all, would not even fit the 16-bit count).
bool TooFewSides(double sides) {
    // Written as a negation so that NaN is caught: NaN >= 3 is false, which makes the result true.
    // 2.9 is too few, while 3.7 passes and is later cut to 3.
    return !(sides >= 3);
}
bool TooManySides(double sides) {
    // The added 1.0 allows for the fraction that the cast drops: if the maximum were 100, 100.9
    // would pass and build 100 sides, and 101 would be refused.
    return sides >= tvk::kMaxPolygonSides + 1.0;
}

// What differs between the two tools.
struct PolyTool {
    bool pyramid;
    uint32_t title;  // the tool's name, which titles its messages
    uint8_t* method;
    PrimMethodButton buttons[3];
    // Indexed by method; 0 means that RunMethod shows no prompt of its own, as for the prism's
    // box.
    uint32_t prompts[3];
    uint32_t boxPrompt;
    uint8_t subType;  // the centre form; axis + 1, box + 2
    // The three undo names are indexed by method: undoPicked goes with solids built from picked
    // points, undoChange and undoCreate with typed sets.
    uint32_t undoPicked[3];
    uint32_t undoChange[3];
    uint32_t undoCreate[3];
    // The field that is active when the box method starts: 6 is the sides, 5 the height.
    int16_t boxActive;
    // Enter before the first point ends the tool (else it asks again).
    bool enterEnds;
};

const PolyTool kPrism = {false,
                         1288,
                         &LastPrismSelect,
                         {{5030, 1120}, {5031, 1121}, {5032, 1122}},
                         {1111, 1118, 0},
                         1119,
                         solidsub::prism,
                         {1112, 1115, 1115},
                         {1108, 1113, 1116},
                         {1109, 1114, 1117},
                         6,
                         false};
const PolyTool kPyramid = {true,
                           1290,
                           &LastPyramidSelect,
                           {{5033, 1134}, {5034, 1135}, {5035, 1136}},
                           {1130, 1131, 1132},
                           1133,
                           solidsub::pyramid,
                           {1129, 1129, 1129},
                           {1123, 1125, 1127},
                           {1124, 1126, 1128},
                           5,
                           true};

PrimPolySizes& SizesOf(const PolyTool& tool) {
    return tool.pyramid ? primtool_Sizes().pyramid : primtool_Sizes().prism;
}

// Both runs outlive the call, so a typed handler, which is given only texts and kinds, can reach
// the run that RunMethod is working on.
PrimRun& RunOf(const PolyTool& tool) {
    static PrimRun prism, pyramid;
    return tool.pyramid ? pyramid : prism;
}

// Makes the bare solid for a typed set; the caller then gives it its points and dimensions. The
// three forms must keep consecutive codes for the sum to work.
SolidClass* NewBySubtype(const PolyTool& tool, uint8_t method) {
    const auto sub = static_cast<uint8_t>(tool.subType + method);
    if (tool.pyramid)
        return new PyramidClass(sub);
    return new PrismClass(sub);
}

SolidClass* NewCentre(const PolyTool& tool, const Pt3D& p, double r, double h, int sides) {
    if (tool.pyramid)
        return new PyramidClass(p, r, h, sides);
    return new PrismClass(p, r, h, sides);
}
SolidClass* NewAxis(const PolyTool& tool, const Pt3D& a, const Pt3D& b, double r, int sides) {
    if (tool.pyramid)
        return new PyramidClass(a, b, r, sides);
    return new PrismClass(a, b, r, sides);
}
// Only the X and Y axes are passed on; in a right-handed frame the normal follows from them as
// their cross product.
SolidClass* NewBox(const PolyTool& tool, const Pt3D& a, const Pt3D& b, double h, const Pt3D frame[3],
                   int sides) {
    if (tool.pyramid)
        return new PyramidClass(a, b, h, frame[0], frame[1], sides);
    return new PrismClass(a, b, h, frame[0], frame[1], sides);
}

// Prepares the run with the remembered sizes. Places 0 to 2 are the base point and the fields
// follow from 3, with count one past the last place in use. Sizes are kept as radii and shown as
// diameters, so a radius of 25 appears as 50.
void SetupRun(const PolyTool& tool, PrimRun& run, uint8_t method) {
    const PrimPolySizes& s = SizesOf(tool);
    primtool_StartRun(run, tool.title);
    run.prompt = tool.prompts[method];
    if (method == 0) {
        primtool_Field(run, 3, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, 2 * s.radius);
        primtool_Field(run, 4, kLabelHeight, PRIM_KIND_LENGTH, s.height);
        primtool_Field(run, 5, kLabelSides, kKindWhole, s.sides);
        run.count = 6, run.active = 4, run.wanted = 1;
    } else if (method == 1) {
        // Places 3 to 5 are the axis vector. They get no remembered value, because only the length
        // of an axis is kept, as the height.
        primtool_Field(run, 6, PRIM_TEXT_DIAMETER, PRIM_KIND_LENGTH, 2 * s.radius);
        primtool_Field(run, 7, kLabelSides, kKindWhole, s.sides);
        run.count = 8, run.active = 6, run.wanted = 2;
    } else {
        // The box extents are kept along the plane's axes and shown as a world vector: radius 20,
        // radius2 15 and height 50 give (40, 30, 50) before the conversion.
        const Pt3D v = primtool_VectorToWorld(Pt3D(2 * s.radius, 2 * s.radius2, s.height));
        // Sets the label and kind of place 5 with a value of 0. The real value comes from
        // primtool_SetPoint on places 3 to 5, which therefore has to come second.
        primtool_Field(run, 5, kLabelHeight, PRIM_KIND_DX + 2, 0);
        primtool_SetPoint(run, 3, v);
        primtool_Field(run, 6, kLabelSides, kKindWhole, s.sides);
        run.count = 7, run.active = tool.boxActive;
    }
}

// Writes the dimensions that all three forms share. The sides must already have passed TooFewSides
// and TooManySides, since they are narrowed to 16 bits here.
void WriteDims(const PolyTool& tool, SolidClass* solid, int sides, double height, double radius) {
    solid->data.S1 = static_cast<int16_t>(sides);
    solid->data.D1 = height;
    solid->data.D2 = radius;
    solid->data.D3 = 1;
    // The zero top radius is what makes the pyramid pointed; a prism's D4 is left alone.
    if (tool.pyramid)
        solid->data.D4 = 0;
}

// Each row of the check joins a condition, the field it concerns and the message. On refusal
// nothing has been remembered yet. Only the size of the diameter and the height is tested, so
// negative values pass.
int16_t CentreValues(const PolyTool& tool, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag) {
    PrimPolySizes& s = SizesOf(tool);
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const double d = v[3], h = v[4], sides = v[5];
    if (primtool_Refused(RunOf(tool), v, kinds,
                         {{std::fabs(d) < PRIM_TINY, 3, PRIM_TEXT_ZERO_DIAMETER},
                          {std::fabs(h) < PRIM_TINY, 4, PRIM_TEXT_ZERO_LENGTH},
                          {TooFewSides(sides), 5, kTooFewSides},
                          {TooManySides(sides), 5, kTooManySides}}))
        return 0;
    // One diameter sets both radii, so the box method next starts with equal sides: 50 gives 25
    // and 25, shown as 50 by 50.
    s.radius = s.radius2 = d / 2;
    s.height = h;
    s.sides = static_cast<int16_t>(sides);
    // With a nonzero flag the typed values only become the sizes for the next pick.
    if (flag != 0)
        return 0;
    PrimTypedSet set(tool.undoChange[0], tool.undoCreate[0], primtool_Target(),
                     [&tool] { return NewBySubtype(tool, 0); });
    if (SolidClass* solid = set.Solid()) {
        // A new solid takes its axes from the current plane. An existing one keeps its own, so
        // retyping a size does not turn it.
        if (set.IsNew()) {
            const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
            solid->SetFrameAxes(&x, &y);
        }
        const Pt3D p = primtool_Point(v, 0);
        solid->AssignPts(&p, 1);
        WriteDims(tool, solid, s.sides, h, s.radius);
        set.Finish();
    }
    // Shows the pyramid's values as stored: 6.8 typed sides come back as 6. The prism shows the
    // values as read.
    if (tool.pyramid)
        v[3] = 2 * s.radius, v[4] = s.height, v[5] = s.sides;
    primtool_ShowValues(RunOf(tool), v.data(), kinds);
    return 0;
}

// No height is typed here; it is the length of the axis vector, so (30, 40, 0) gives 50. A vector
// shorter than PRIM_TINY is refused, as it has no usable direction.
int16_t AxisValues(const PolyTool& tool, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag) {
    PrimPolySizes& s = SizesOf(tool);
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const Pt3D axis = primtool_Point(v, 3);
    const double d = v[6], sides = v[7], length = axis.Length();
    if (primtool_Refused(RunOf(tool), v, kinds,
                         {{length < PRIM_TINY, 3, PRIM_TEXT_ZERO_VECTOR},
                          {std::fabs(d) < PRIM_TINY, 6, PRIM_TEXT_ZERO_DIAMETER},
                          {TooFewSides(sides), 7, kTooFewSides},
                          {TooManySides(sides), 7, kTooManySides}}))
        return 0;
    s.radius = s.radius2 = d / 2;
    s.height = length;
    s.sides = static_cast<int16_t>(sides);
    if (flag != 0)
        return 0;
    PrimTypedSet set(tool.undoChange[1], tool.undoCreate[1], primtool_Target(),
                     [&tool] { return NewBySubtype(tool, 1); });
    // No plane axes are set on a new solid, unlike in the centre and box forms; the direction is
    // given by the two points.
    if (SolidClass* solid = set.Solid()) {
        const Pt3D p0 = primtool_Point(v, 0);
        const Pt3D points[2] = {p0, p0 + axis};
        solid->AssignPts(points, 2);
        WriteDims(tool, solid, s.sides, length, s.radius);
        set.Finish();
    }
    // Both tools show the side count after the cast, so the field matches the solid.
    v[6] = 2 * s.radius, v[7] = s.sides;
    primtool_ShowValues(RunOf(tool), v.data(), kinds);
    return 0;
}

int16_t BoxValues(const PolyTool& tool, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag) {
    PrimPolySizes& s = SizesOf(tool);
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const PrimTypedBox box = primtool_TypedBox(v);
    if (!primtool_CheckBoxExtents(RunOf(tool), box, v.data(), kinds, PRIM_TEXT_ZERO_HEIGHT))
        return 0;
    const double sides = v[6];
    // Comes after the extents check, so an entry with both a flat box and a bad side count gets
    // only the message about the box.
    if (TooFewSides(sides) || TooManySides(sides)) {
        primtool_Refuse(RunOf(tool), v.data(), kinds, 6, TooFewSides(sides) ? kTooFewSides : kTooManySides);
        return 0;
    }
    // Measures the diagonal along the plane's axes, so the sizes do not depend on how the plane
    // lies in the world: (40, 30, 50) is remembered as radius 20, radius2 15 and height 50.
    const Pt3D d = primtool_VectorToPlane(box.corner2 - box.corner1);
    s.height = d.z, s.radius = d.x / 2, s.radius2 = d.y / 2;
    s.sides = static_cast<int16_t>(sides);
    if (flag != 0)
        return 0;
    PrimTypedSet set(tool.undoChange[2], tool.undoCreate[2], primtool_Target(),
                     [&tool] { return NewBySubtype(tool, 2); });
    if (SolidClass* solid = set.Solid()) {
        if (set.IsNew()) {
            const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
            solid->SetFrameAxes(&x, &y);
        }
        // WriteDims knows a single radius, while a box can have unequal sides. The dimensions go
        // in before the points here, the reverse of the other two forms, so they cannot overwrite
        // anything AssignPts derives from the corners.
        WriteDims(tool, solid, s.sides, s.height, s.radius);
        const Pt3D points[3] = {box.corner1, box.baseCorner, box.corner2};
        solid->AssignPts(points, 3);
        set.Finish();
    }
    primtool_ShowValues(RunOf(tool), v.data(), kinds);
    return 0;
}

// A handler has no parameter for the tool, so each pairing of tool and method has its own exported
// function. Any method other than 0 or 1 gets the box handler.
PrimHandler HandlerOf(const PolyTool& tool, uint8_t method) {
    if (tool.pyramid)
        return method == 0   ? pyramidtool_OnCenterValues
               : method == 1 ? pyramidtool_OnAxisValues
                             : pyramidtool_OnBoxValues;
    return method == 0   ? prismtool_OnCenterValues
           : method == 1 ? prismtool_OnAxisValues
                         : prismtool_OnBoxValues;
}

// Runs one method until the user leaves, building one solid per completed input. Methods above 2
// are turned away first, because the PolyTool arrays have three entries.
void RunMethod(const PolyTool& tool, uint8_t method) {
    if (method > 2)
        return;
    PrimPolySizes& s = SizesOf(tool);
    PrimRun& run = RunOf(tool);
    SetupRun(tool, run, method);
    primtool_ShowRun(run, HandlerOf(tool, method));
    while (gLeaveTool == 0) {
        if (run.prompt != 0)
            primtool_Prompt(run.prompt);
        // A height point in the base plane keeps the height from before.
        if (primtool_PickStep(run, method == 2, tool.boxPrompt, &s.height, s.height, tool.enterEnds) == 0) {
            // Without a complete input the loop ends only if the user left; otherwise it goes
            // round and prompts again.
            if (gLeaveTool != 0)
                break;
            continue;
        }
        SolidClass* solid = nullptr;
        if (method == 0) {
            solid = NewCentre(tool, run.picked[0], s.radius, s.height, s.sides);
            // A single point gives no direction, so only the centre form takes the snapped plane;
            // the axis form has its line and the box form its frame.
            primtool_TakeSnapPlane(*solid);
        } else if (method == 1) {
            // NewAxis does not take the height, but the length is remembered so that the centre
            // and box methods start with it.
            s.height = (run.picked[1] - run.picked[0]).Length();
            solid = NewAxis(tool, run.picked[0], run.picked[1], s.radius, s.sides);
        } else {
            solid = NewBox(tool, run.picked[0], run.picked[1], s.height, run.frame, s.sides);
        }
        // A solid that is not accepted is not used again: the edit bar's values are cleared and
        // the loop asks for new points.
        if (!primtool_Accept(solid, tool.undoPicked[method])) {
            EditBar_SetValues(0, {}, nullptr, nullptr);
            continue;
        }
        // The values shown are based on the finished solid's reference points and not on the raw
        // picks.
        const Pt3D p0 = solid->RefPts(0);
        primtool_SetPoint(run, 0, p0);
        if (method == 0) {
            run.values[3] = 2 * s.radius, run.values[4] = s.height, run.values[5] = s.sides;
        } else if (method == 1) {
            primtool_SetPoint(run, 3, solid->RefPts(1) - p0);
            run.values[6] = 2 * s.radius, run.values[7] = s.sides;
        } else {
            // Keeps only the part of the diagonal along the plane's normal: with (40, 30, 50) in
            // plane axes, 50 becomes the next box's height.
            s.height = primtool_VectorToPlane(solid->RefPts(2) - p0).z;
            primtool_SetPoint(run, 3, solid->RefPts(2) - p0);
            run.values[6] = s.sides;
        }
        primtool_ShowValues(run, run.values.data(), nullptr);
    }
    primtool_EndRun();
}

// The three lengths go to primtool_FirstUse together with the tool's own flag; the side count is
// left out, being a count and not a length.
void RunTool(const PolyTool& tool) {
    PrimPolySizes& s = SizesOf(tool);
    primtool_FirstUse(&s.firstUse, {&s.radius, &s.radius2, &s.height});
    primtool_MethodLoop(tool.method, 2, tool.buttons, [&tool](uint8_t m) { RunMethod(tool, m); });
}

}  // namespace

void prismtool_Run() {
    RunTool(kPrism);
}
void prismtool_RunCenter() {
    RunMethod(kPrism, 0);
}
void prismtool_RunAxis() {
    RunMethod(kPrism, 1);
}
void prismtool_RunBox() {
    RunMethod(kPrism, 2);
}
// This and the other exported handlers only add the tool record and drop the unnamed third
// argument, so a change to the shared function affects both tools.
int16_t prismtool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    return CentreValues(kPrism, texts, kinds, flag);
}
int16_t prismtool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    return AxisValues(kPrism, texts, kinds, flag);
}
int16_t prismtool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    return BoxValues(kPrism, texts, kinds, flag);
}

void pyramidtool_Run() {
    RunTool(kPyramid);
}
// A method above 2 returns without starting a run.
void pyramidtool_RunMethod(uint8_t method) {
    RunMethod(kPyramid, method);
}
int16_t pyramidtool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    return CentreValues(kPyramid, texts, kinds, flag);
}
int16_t pyramidtool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    return AxisValues(kPyramid, texts, kinds, flag);
}
int16_t pyramidtool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    return BoxValues(kPyramid, texts, kinds, flag);
}
