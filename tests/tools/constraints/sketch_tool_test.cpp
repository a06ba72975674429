// The "Sketch Mode" item on selections of real curves: the plane and origin
// of coplanar curves on the principal planes (the curves adopted), curves
// off one plane refused with a message and nothing made, a member of a
// sketch opening that sketch, a plane surface picked, the typed offset, and
// the Offset tool's default from the document's unit, set once, and the
// placement curves of the holes drilled into a picked face joining the
// sketch made on that face.
#include <gtest/gtest.h>

#include "modeling/base/kellist.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/tools/constraints/sketch_tool.h"
#include "tests/sketch/sketch_mode_fixture.h"

namespace torvex::test {
namespace {

bool Near(const Pt3D& a, const Pt3D& b) {
    return (a - b).Length() < 1e-9;
}

using SketchTool = SketchModeFixture;

TEST_F(SketchTool, CoplanarCurvesGiveTheirPlaneAndJoinTheSketch) {
    struct Case {
        const char* what;
        Pt3D a0, a1, b1;  // two lines from a0: to a1 and to b1
        Pt3D normal, x, origin;
    };
    const Case cases[] = {
        {"z = 3", {1, 1, 3}, {4, 1, 3}, {1, 5, 3}, {0, 0, 1}, {1, 0, 0}, {0, 0, 3}},
        {"y = 2", {1, 2, 1}, {4, 2, 1}, {1, 2, 5}, {0, -1, 0}, {1, 0, 0}, {0, 2, 0}},
        {"x = -1", {-1, 1, 1}, {-1, 4, 1}, {-1, 1, 5}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sketch_State().Reset();
        LineClass* a = AddLine(c.a0, c.a1);
        LineClass* b = AddLine(c.a0, c.b1);
        kelList list;
        list.Add(a);
        list.Add(b);
        ASSERT_EQ(sketch_FromList(list), 1);
        EntData* sketch = sketch_GetActive();
        ASSERT_NE(sketch, nullptr);
        SketchFrame f;
        sketch_GetFrame(sketch, &f);
        EXPECT_TRUE(Near(f.normal, c.normal));
        EXPECT_TRUE(Near(f.x, c.x));
        EXPECT_TRUE(Near(f.origin, c.origin));
        EXPECT_EQ(sketch_OwnerSolid(a), sketch);
        EXPECT_EQ(sketch_OwnerSolid(b), sketch);
        EXPECT_EQ(a->GetLayer(), sketch_State().geometryLayer);
        sketch_Leave();
    }
}

TEST_F(SketchTool, UndoAfterASketchFromCurvesKeepsTheCurvesAsTheyWere) {
    LineClass* a = AddLine(Pt3D(0, 0, 3), Pt3D(4, 0, 3));
    LineClass* b = AddLine(Pt3D(0, 0, 3), Pt3D(0, 4, 3));
    const int16_t layer = a->GetLayer();
    kelList list;
    list.Add(a);
    list.Add(b);
    ASSERT_EQ(sketch_FromList(list), 1);
    EntData* sketch = sketch_GetActive();
    sketch_Leave();
    ASSERT_EQ(history_.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_FALSE(Live(sketch));
    EXPECT_TRUE(Live(a));
    EXPECT_TRUE(Live(b));
    EXPECT_EQ(a->GetLayer(), layer);
    EXPECT_EQ(sketch_OwnerSolid(a), nullptr);
}

TEST_F(SketchTool, CurvesOffOnePlaneAreRefusedAndNothingIsMade) {
    kelList list;
    list.Add(AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    list.Add(AddLine(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
    list.Add(AddLine(Pt3D(0, 0, 2), Pt3D(0, 1, 5)));
    const int32_t entities = model_.Count();
    EXPECT_EQ(sketch_FromList(list), 0);
    EXPECT_EQ(port_.messages, (std::vector<uint32_t>{SKETCH_STR_NOT_COPLANAR}));
    EXPECT_EQ(model_.Count(), entities);
    EXPECT_EQ(sketch_ModeOn(), 0);
    EXPECT_EQ(history_.CountUndo(), 0);

    // One straight curve spans no plane: nothing to start from here.
    kelList one;
    one.Add(AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EXPECT_EQ(sketch_FromList(one), 0);
    EXPECT_EQ(sketch_ModeOn(), 0);
}

TEST_F(SketchTool, AMemberOfASketchOpensThatSketch) {
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    LineClass* line = DrawLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    sketch_Leave();
    const int32_t entities = model_.Count();
    kelList list;
    list.Add(line);
    ASSERT_EQ(sketch_FromList(list), 1);
    EXPECT_EQ(sketch_GetActive(), sketch);
    EXPECT_EQ(model_.Count(), entities);
}

TEST_F(SketchTool, APickedPlaneSurfaceCarriesTheSketch) {
    auto* plane = new SurfClass();
    model_.Append(plane);
    plane->fields.normal = Pt3D(0, 0, 1);
    const Pt3D centre(0, 0, 5);
    plane->AssignPts(&centre, 1);
    ASSERT_EQ(sketch_OnPickedBody(plane, 0, centre), 1);
    SketchFrame f;
    sketch_GetFrame(sketch_GetActive(), &f);
    EXPECT_TRUE(Near(f.origin, Pt3D(0, 0, 5)));
    EXPECT_EQ(sketch_State().baseBody, plane);
    EXPECT_EQ(sketch_OnPickedBody(nullptr, 0, centre), 0);
}

TEST_F(SketchTool, TheTypedOffsetAndTheOffsetDefault) {
    sketch_ParseOffset("2.5");
    EXPECT_EQ(sketch_State().planeOffset, 2.5);
    sketch_ParseOffset("abc");
    EXPECT_EQ(sketch_State().planeOffset, 0.0);
    sketch_ParseOffset("nan");
    EXPECT_EQ(sketch_State().planeOffset, 0.0);
    // The bar's commit hands its first field's text on.
    EditBarTexts texts;
    texts[0] = "1.75";
    texts[1] = "9";
    const uint8_t kinds[1] = {EDITBAR_LENGTH};
    sketch_OffsetFieldTyped(texts, kinds, 0, 1);
    EXPECT_EQ(sketch_State().planeOffset, 1.75);

    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.UnitType = UNIT_MM;
        return p;
    });
    sketch_InitOffsetDefault();
    EXPECT_NEAR(sketch_OffsetToolDefault(), 10.0 / 25.4, 1e-9);
    TXT_SetDisplayPrefsProvider({});
    sketch_InitOffsetDefault();
    EXPECT_EQ(sketch_OffsetToolDefault(), 0.25);
}

TEST_F(SketchTool, TheHolesOfThePickedFaceGiveTheSketchTheirPlacementCurves) {
    // A block (the top) drilled twice on face 7 and once on face 9: each hole
    // follows the one before it in the history and hangs on its placement curve.
    auto* block = new SolidClass();
    model_.Append(block);
    EntData* before = block;
    auto drill = [&](int32_t face, LineClass* placement) {
        auto* hole = new HoleClass(solidsub::holePlain, 0, 0);
        model_.Append(hole);
        hole->RefFace1() = face;
        link_Add(before, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        link_Add(placement, hole, LINK_FEATURE_POINT, 0, LINK_STATE_REFERENCE);
        before = hole;
        return hole;
    };
    LineClass* onFace = AddLine(Pt3D(0, 0, 1), Pt3D(1, 0, 1));
    LineClass* otherFace = AddLine(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    LineClass* inASketch = AddLine(Pt3D(2, 0, 1), Pt3D(3, 0, 1));
    auto* elsewhere = new SolidClass();
    elsewhere->SetSubType(solidsub::sketch);
    model_.Append(elsewhere);
    link_Add(inASketch, elsewhere, LINK_SKETCH, 0, LINK_STATE_REFERENCE);
    drill(7, onFace);
    drill(9, otherFace);
    EntData* end = drill(7, inASketch);
    const int16_t layer = onFace->GetLayer();

    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(sketch_AdoptFaceCurves(end, 7), 1);
    EXPECT_EQ(sketch_OwnerSolid(onFace), sketch);
    EXPECT_EQ(onFace->GetLayer(), sketch_State().geometryLayer);
    EXPECT_EQ(sketch_OwnerSolid(otherFace), nullptr);
    EXPECT_EQ(sketch_OwnerSolid(inASketch), elsewhere);
    // A second call finds the curve in a sketch already: nothing is linked twice.
    EXPECT_EQ(sketch_AdoptFaceCurves(block, 7), 1);
    EXPECT_EQ(link_CountOfType(onFace, 1, LINK_SKETCH), 1);
    // A body that is no solid adopts nothing.
    auto* plane = new SurfClass();
    model_.Append(plane);
    EXPECT_EQ(sketch_AdoptFaceCurves(plane, 7), 1);
    EXPECT_EQ(sketch_OwnerSolid(otherFace), nullptr);

    // The adoption belongs to the creation: one Undo after leaving puts the
    // curve back on its layer, out of any sketch.
    sketch_Leave();
    undo_Undo(0);
    EXPECT_FALSE(Live(sketch));
    EXPECT_TRUE(Live(onFace));
    EXPECT_EQ(onFace->GetLayer(), layer);
    EXPECT_EQ(sketch_OwnerSolid(onFace), nullptr);
}

}  // namespace
}  // namespace torvex::test
