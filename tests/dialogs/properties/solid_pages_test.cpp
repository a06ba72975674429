// The primitive solid pages of the Edit Object window in the program's
// wiring (Qt offscreen), on solids the kernel builds, driven as the user
// drives them: fields typed, Apply pushed. What a user relies on:
//   - a page shows only for a selection wholly of its kind; a picked face
//     stands for the solid that made it, and a solid reached through two
//     faces is held once;
//   - a field is blank where the solids differ, and any number typed into
//     a blank field is written to all of them (the value one of them had
//     included); an untouched rounded value keeps the stored full precision;
//   - sizes below 0.0001, slab angles of 90 modulo 180, too many sides and
//     words are refused with a message or a beep while the other fields are
//     written; a cone keeps magnitudes, a cylinder the signs typed;
//   - the rebuilt bodies have the volumes of the typed sizes and keep
//     their face ids; one Undo gives every solid back; a regeneration that
//     fails says so once and leaves the model and the history as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/dialogs/properties/solid/solid_primitive_pages.h"
#include "modeling/dialogs/properties/solid/solid_slab_page.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/undo/undolist.h"
#include "tests/dialogs/properties/solid_page_harness.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int32_t kSphere = 25, kSlab = 26, kBlock = 27, kCylinder = 28, kCone = 29, kTorus = 30;
constexpr int32_t kPyramid = 31, kPrism = 32;

using SolidPages = SolidPageHarness;

double Radius(const SolidClass* s) {
    return s->data.D1;
}

std::set<int32_t> FaceIds(const SolidClass* s) {
    if (!s->Body())
        return {};
    return {s->Body()->faceIds().begin(), s->Body()->faceIds().end()};
}

void ExpectNear(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected)) << what;
}

// The area of a closed outline in the XY plane (the last point repeats the first).
double OutlineArea(const SolidClass* slab) {
    double twice = 0.0;
    for (int32_t i = 0; i + 1 < slab->NumDefPts(); ++i) {
        const Pt3D a = slab->RefPts(i), b = slab->RefPts(i + 1);
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

// A regular polygon of n corners on the circle of radius r.
double PolygonArea(int n, double r) {
    return 0.5 * n * r * r * std::sin(2.0 * kPi / n);
}

TEST_F(SolidPages, EachPageTakesOnlyASelectionWhollyOfItsKindAndAFaceStandsForItsSolid) {
    SolidClass* sphere = AddSphere(1);
    SolidClass* block = AddBlock(1, 2, 3);
    SolidClass* slab = AddSlab({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 1, 0);
    SolidClass* cylinder = AddCylinder(1, 2);
    SolidClass* cone = AddCone(1, 0.5, 2);
    SolidClass* torus = AddTorus(3, 1);
    SolidClass* pyramid = AddPyramid(1, 2, 6);
    SolidClass* prism = AddPrism(1, 2, 6);
    const struct {
        SolidClass* solid;
        int32_t page;
    } kinds[] = {{sphere, kSphere}, {block, kBlock}, {slab, kSlab},       {cylinder, kCylinder},
                 {cone, kCone},     {torus, kTorus}, {pyramid, kPyramid}, {prism, kPrism}};
    for (const auto& k : kinds) {
        SelectSolids({k.solid});
        EXPECT_EQ(ShownPages(), std::vector<int32_t>{k.page}) << "page " << k.page;
    }
    SelectSolids({sphere, block});
    EXPECT_TRUE(ShownPages().empty()) << "a sphere with a block shows neither page";
    SelectSolids({pyramid, prism});
    EXPECT_TRUE(ShownPages().empty());

    // Two faces of one block: the block once.
    ASSERT_GE(block->Body()->faceCount(), 2);
    SelectFaces({{block, block->Body()->faceId(0)}, {block, block->Body()->faceId(1)}});
    ASSERT_EQ(ShownPages(), std::vector<int32_t>{kBlock});
    EXPECT_EQ(Page(kBlock)->Objects(), std::vector<EntData*>{block});
}

TEST_F(SolidPages, BlankFieldsTakeAnyNumberAndUntouchedRoundedValuesKeepTheirPrecision) {
    SolidClass* a = AddCylinder(1, 4);
    SolidClass* b = AddCylinder(1, 4);
    SolidClass* c = AddCylinder(1.5, 4.0 / 3.0);
    SelectSolids({a, b, c});
    EXPECT_EQ(Shown(CYLPAGE_DIAMETER), "");
    EXPECT_EQ(Shown(CYLPAGE_HEIGHT), "");
    EXPECT_EQ(Shown(CYLPAGE_RATIO), "1.0");

    // The diameter two of them had, typed into the blank field, reaches all three.
    const int16_t before = UndoCount();
    Type(CYLPAGE_DIAMETER, "2");
    Apply();
    for (SolidClass* s : {a, b, c})
        EXPECT_DOUBLE_EQ(Radius(s), 1.0);
    EXPECT_EQ(UndoCount(), before + 1) << "one undo step";
    EXPECT_DOUBLE_EQ(c->data.D4, 4.0 / 3.0) << "the blank height left alone";

    // A rounded value shown and left untouched keeps the stored one.
    SelectSolids({c});
    EXPECT_EQ(Shown(CYLPAGE_HEIGHT), "1.3333");
    Type(CYLPAGE_DIAMETER, "3");
    Apply();
    EXPECT_DOUBLE_EQ(Radius(c), 1.5);
    EXPECT_EQ(c->data.D4, 4.0 / 3.0) << "full precision kept";
    EXPECT_DOUBLE_EQ(c->data.D3, 1.5) << "a cylinder's top follows its base";

    // Nothing typed: nothing recorded.
    const int16_t settled = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), settled);
}

// One refusal case: the solid, what is typed, what must be true after Apply.
struct RefusalCase {
    const char* name;
    std::function<SolidClass*(SolidPageHarness&)> make;
    std::vector<std::pair<int32_t, const char*>> typed;
    int refusals;  // boxes of the too-small text under the Edit Object title
    std::function<void(const SolidClass&)> check;
    int negatives = 0;  // boxes of the negative-size text under the same title
};

TEST_F(SolidPages, RefusedValuesAreToldWhileTheOtherFieldsAreWritten) {
    const RefusalCase cases[] = {
        {"sphere diameter 0, centre moved",
         [](SolidPageHarness& h) { return h.AddSphere(1); },
         {{SPHEREPAGE_DIAMETER, "0"}, {SPHEREPAGE_CENTER_X, "2"}},
         1,
         [](const SolidClass& s) {
             EXPECT_DOUBLE_EQ(Radius(&s), 1.0);
             EXPECT_DOUBLE_EQ(s.RefPts(0).x, 2.0);
         }},
        {"block first size 0.00009, second 2",
         [](SolidPageHarness& h) { return h.AddBlock(1, 1, 1); },
         {{BLOCKPAGE_LENGTH, "0.00009"}, {BLOCKPAGE_WIDTH, "2"}},
         1,
         [](const SolidClass& s) {
             EXPECT_DOUBLE_EQ(s.data.D1, 1.0);
             EXPECT_DOUBLE_EQ(s.data.D2, 2.0);
         }},
        {"cone top 0 accepted, base 0 refused",
         [](SolidPageHarness& h) { return h.AddCone(1, 0.5, 2); },
         {{CONEPAGE_TOP_DIAMETER, "0"}, {CONEPAGE_BASE_DIAMETER, "0"}},
         1,
         [](const SolidClass& s) {
             EXPECT_DOUBLE_EQ(s.data.D3, 0.0);
             EXPECT_DOUBLE_EQ(s.data.D1, 1.0);
         }},
        {"cone height -5 is 5",
         [](SolidPageHarness& h) { return h.AddCone(1, 0.5, 2); },
         {{CONEPAGE_HEIGHT, "-5"}},
         0,
         [](const SolidClass& s) { EXPECT_DOUBLE_EQ(s.data.D4, 5.0); }},
        {"cylinder height -5 stays -5",
         [](SolidPageHarness& h) { return h.AddCylinder(1, 2); },
         {{CYLPAGE_HEIGHT, "-5"}},
         0,
         [](const SolidClass& s) { EXPECT_DOUBLE_EQ(s.data.D4, -5.0); }},
        {"torus tube -1 built as 1",
         [](SolidPageHarness& h) { return h.AddTorus(3, 0.5); },
         {{TORUSPAGE_TUBE_DIAMETER, "-2"}},
         0,
         [](const SolidClass& s) {
             EXPECT_DOUBLE_EQ(s.data.D2, -1.0);
             ExpectNear(Volume(&s), 2 * kPi * kPi * 3 * 1, "torus of tube 1");
         }},
        {"pyramid sides 2 ignored",
         [](SolidPageHarness& h) { return h.AddPyramid(1, 2, 6); },
         {{PYRPAGE_SIDES, "2"}},
         0,
         [](const SolidClass& s) { EXPECT_EQ(s.data.S1, 6); }},
        {"pyramid sides 7.9 is 7, sizes untouched",
         [](SolidPageHarness& h) { return h.AddPyramid(1, 2, 6); },
         {{PYRPAGE_SIDES, "7.9"}},
         0,
         [](const SolidClass& s) {
             EXPECT_EQ(s.data.S1, 7);
             EXPECT_EQ(s.data.D1, 2.0);
             EXPECT_EQ(s.data.D2, 1.0);
         }},
        {"pyramid top 0 and base 0",
         [](SolidPageHarness& h) { return h.AddPyramid(1, 2, 6); },
         {{PYRPAGE_TOP_DIAMETER, "0"}, {PYRPAGE_BASE_DIAMETER, "0"}},
         1,
         [](const SolidClass& s) {
             EXPECT_DOUBLE_EQ(s.data.D4, 0.0);
             EXPECT_DOUBLE_EQ(s.data.D2, 1.0);
         }},
        {"block length -2 refused, width 3 written",
         [](SolidPageHarness& h) { return h.AddBlock(1, 1, 1); },
         {{BLOCKPAGE_LENGTH, "-2"}, {BLOCKPAGE_WIDTH, "3"}},
         0,
         [](const SolidClass& s) {
             EXPECT_DOUBLE_EQ(s.data.D1, 1.0);
             EXPECT_DOUBLE_EQ(s.data.D2, 3.0);
         },
         1},
        {"prism height -4 written as -4",
         [](SolidPageHarness& h) { return h.AddPrism(1, 2, 6); },
         {{PRISMPAGE_HEIGHT, "-4"}},
         0,
         [](const SolidClass& s) { EXPECT_DOUBLE_EQ(s.data.D1, -4.0); }},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShownBoxes().clear();
        SolidClass* solid = c.make(*this);
        SelectSolids({solid});
        for (const auto& [id, text] : c.typed)
            Type(id, text);
        Apply();
        EXPECT_EQ(BoxesSaid(SOLIDPAGE_TEXT_TOO_SMALL, SOLIDPAGE_TEXT_SIZES), c.refusals);
        EXPECT_EQ(BoxesSaid(SOLIDPAGE_TEXT_NEGATIVE_SIZE, SOLIDPAGE_TEXT_SIZES), c.negatives);
        EXPECT_EQ(ShownBoxes().size(), static_cast<size_t>(c.refusals + c.negatives)) << "no other message";
        for (const ShownBox& box : ShownBoxes())
            EXPECT_EQ(box.title, "Edit Object") << "a box is titled by the window it comes from";
        c.check(*solid);
        EXPECT_TRUE(solid->Body() && tvk::isValid(*solid->Body()));
    }
}

TEST_F(SolidPages, BadInputLeavesTheSolidsAndTheHistoryAsTheyWere) {
    SolidClass* sphere = AddSphere(1);
    SolidClass* prism = AddPrism(1, 2, 6);
    SolidClass* torus = AddTorus(3, 1);
    const int16_t before = UndoCount();

    SelectSolids({sphere});
    beeps_.beeps = 0;
    Type(SPHEREPAGE_DIAMETER, "abc");
    Apply();
    EXPECT_EQ(beeps_.beeps, 1) << "words beep";
    EXPECT_DOUBLE_EQ(Radius(sphere), 1.0);
    EXPECT_EQ(UndoCount(), before);

    // Too many sides: told, not wrapped, the height still written.
    SelectSolids({prism});
    ShownBoxes().clear();
    Type(PRISMPAGE_SIDES, "1001");
    Type(PRISMPAGE_HEIGHT, "3");
    Apply();
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_NE(ShownBoxes()[0].text.find("1000"), std::string::npos) << ShownBoxes()[0].text;
    EXPECT_EQ(prism->data.S1, 6);
    EXPECT_DOUBLE_EQ(prism->data.D1, 3.0);
    EXPECT_EQ(UndoCount(), before + 1);
    SelectSolids({prism});
    ShownBoxes().clear();
    Type(PRISMPAGE_SIDES, "40000");
    Apply();
    EXPECT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(prism->data.S1, 6) << "40000 is refused, never wrapped to a negative count";

    // A negative ring the kernel refuses: the regeneration says so and takes it back.
    SelectSolids({torus});
    ShownBoxes().clear();
    const int16_t atTorus = UndoCount();
    Type(TORUSPAGE_RING_DIAMETER, "-8");
    Apply();
    EXPECT_EQ(BoxesSaid(1627, 1628), 1);
    EXPECT_DOUBLE_EQ(torus->data.D1, 3.0);
    EXPECT_EQ(UndoCount(), atTorus);
    EXPECT_TRUE(torus->Body() && tvk::isValid(*torus->Body()));
}

// One volume case: the solid, the values typed, the closed-form volume after Apply.
struct VolumeCase {
    const char* name;
    std::function<SolidClass*(SolidPageHarness&)> make;
    std::vector<std::pair<int32_t, const char*>> typed;
    double volume;
};

TEST_F(SolidPages, RebuiltBodiesHaveTheVolumesOfTheTypedSizesAndKeepTheirFaceIds) {
    const double heptagon = PolygonArea(7, 1.5);
    const VolumeCase cases[] = {
        {"sphere of diameter 3",
         [](SolidPageHarness& h) { return h.AddSphere(1); },
         {{SPHEREPAGE_DIAMETER, "3"}},
         4.5 * kPi},
        {"block 1 x 2 x 3",
         [](SolidPageHarness& h) { return h.AddBlock(2, 2, 2); },
         {{BLOCKPAGE_LENGTH, "1"}, {BLOCKPAGE_WIDTH, "2"}, {BLOCKPAGE_HEIGHT, "3"}},
         6.0},
        {"cylinder",
         [](SolidPageHarness& h) { return h.AddCylinder(1, 1); },
         {{CYLPAGE_DIAMETER, "3"}, {CYLPAGE_HEIGHT, "2"}},
         kPi * 2.25 * 2},
        {"cone frustum",
         [](SolidPageHarness& h) { return h.AddCone(1, 0.5, 1); },
         {{CONEPAGE_BASE_DIAMETER, "4"}, {CONEPAGE_TOP_DIAMETER, "2"}, {CONEPAGE_HEIGHT, "3"}},
         kPi * 3 / 3 * (4 + 2 + 1)},
        {"torus",
         [](SolidPageHarness& h) { return h.AddTorus(3, 0.5); },
         {{TORUSPAGE_RING_DIAMETER, "8"}, {TORUSPAGE_TUBE_DIAMETER, "2"}},
         2 * kPi * kPi * 4 * 1},
        {"pyramid of 7 sides",
         [](SolidPageHarness& h) { return h.AddPyramid(1, 2, 6); },
         {{PYRPAGE_BASE_DIAMETER, "3"}, {PYRPAGE_SIDES, "7"}, {PYRPAGE_HEIGHT, "3"}},
         heptagon * 3 / 3},
        {"prism of 7 sides",
         [](SolidPageHarness& h) { return h.AddPrism(1, 2, 6); },
         {{PRISMPAGE_DIAMETER, "3"}, {PRISMPAGE_SIDES, "7"}, {PRISMPAGE_HEIGHT, "2"}},
         heptagon * 2},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* solid = c.make(*this);
        const std::set<int32_t> faces = FaceIds(solid);
        SelectSolids({solid});
        for (const auto& [id, text] : c.typed)
            Type(id, text);
        Apply();
        EXPECT_TRUE(ShownBoxes().empty());
        ASSERT_TRUE(solid->Body());
        EXPECT_TRUE(tvk::isValid(*solid->Body()));
        ExpectNear(Volume(solid), c.volume, "volume");
        // Faces the rebuild kept keep their ids.
        const std::set<int32_t> after = FaceIds(solid);
        if (faces.size() == after.size()) {
            EXPECT_EQ(after, faces) << "face ids kept";
        }
    }
}

TEST_F(SolidPages, OneUndoGivesEverySolidBackAndAFailedRegenerationTakesTheApplyBack) {
    SolidClass* a = AddCylinder(1, 2);
    SolidClass* b = AddCylinder(1.5, 3);
    SolidClass* c = AddCylinder(2, 4);
    SelectSolids({a, b, c});
    const int16_t before = UndoCount();
    Type(CYLPAGE_HEIGHT, "5");
    Apply();
    for (SolidClass* s : {a, b, c})
        EXPECT_DOUBLE_EQ(s->data.D4, 5.0);
    ASSERT_EQ(UndoCount(), before + 1);
    undo_Undo(0);
    EXPECT_DOUBLE_EQ(a->data.D4, 2.0);
    EXPECT_DOUBLE_EQ(b->data.D4, 3.0);
    EXPECT_DOUBLE_EQ(c->data.D4, 4.0);
    ExpectNear(Volume(c), kPi * 4 * 4, "the body is back too");

    SelectSolids({a, b, c});
    const int16_t undone = UndoCount();
    ShownBoxes().clear();
    FailNextRegeneration();
    Type(CYLPAGE_HEIGHT, "7");
    Apply();
    EXPECT_EQ(BoxesSaid(1627, 1628), 1) << "said once";
    EXPECT_EQ(ShownBoxes().size(), 1u);
    EXPECT_DOUBLE_EQ(a->data.D4, 2.0);
    EXPECT_DOUBLE_EQ(c->data.D4, 4.0);
    EXPECT_EQ(UndoCount(), undone);
}

TEST_F(SolidPages, TheSlabPageListsTheVerticesAndKeepsTheOutlineClosed) {
    SolidClass* slab = AddSlab({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, 1, 0);
    SolidClass* other = AddSlab({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 0, 5}}, 1, 10);
    SelectSolids({slab});
    auto* page = dynamic_cast<kelSolSlabEditPage*>(Page(kSlab));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Points().Rows().size(), 4u) << "four vertices, the closing point not listed";
    auto* list = dynamic_cast<kelListControl*>(Control(SLABPAGE_POINTS.list));
    ASSERT_NE(list, nullptr);
    int32_t lines = 0;
    ASSERT_TRUE(list->GetCount(&lines));
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(Shown(SLABPAGE_POINTS.group), IString_Text(2375) + " 1 / 4");

    // Vertex 1 moved: the closing point moves with it; a valid body of that outline.
    Type(SLABPAGE_POINTS.x, "-1");
    Apply();
    EXPECT_DOUBLE_EQ(slab->RefPts(0).x, -1.0);
    EXPECT_DOUBLE_EQ(slab->RefPts(4).x, -1.0) << "the outline stays closed";
    ASSERT_TRUE(slab->Body());
    EXPECT_TRUE(tvk::isValid(*slab->Body()));
    EXPECT_DOUBLE_EQ(OutlineArea(slab), 5.0);
    ExpectNear(Volume(slab), OutlineArea(slab) * 1.0, "the moved outline's volume");

    // Upright angles are refused under their own title; the thickness still applies.
    for (const char* angle : {"90", "270", "-90"}) {
        SCOPED_TRACE(angle);
        SelectSolids({slab});
        ShownBoxes().clear();
        Type(SLABPAGE_ANGLE, angle);
        Type(SLABPAGE_THICKNESS, "2");
        Apply();
        EXPECT_EQ(BoxesSaid(SOLIDPAGE_TEXT_TOO_SMALL, SLABPAGE_TEXT_ANGLE_TITLE), 1);
        EXPECT_DOUBLE_EQ(slab->data.D2, 0.0);
        EXPECT_DOUBLE_EQ(slab->data.D1, 2.0);
        Type(SLABPAGE_THICKNESS, "1");
        Apply();
    }
    for (double accepted : {89.9, 0.0, -45.0, 180.0})
        EXPECT_FALSE(kelSolSlabEditPage::IsUprightAngle(accepted)) << accepted;
    for (double refused : {90.0, 270.0, -90.0, 90.00009, 450.0})
        EXPECT_TRUE(kelSolSlabEditPage::IsUprightAngle(refused)) << refused;

    // Two slabs: the vertex editor hides; their differing angles show blank and 0 reaches both.
    SelectSolids({slab, other});
    EXPECT_TRUE(page->Points().Rows().empty());
    EXPECT_EQ(Shown(SLABPAGE_ANGLE), "");
    ShownBoxes().clear();
    Type(SLABPAGE_ANGLE, "5");
    Apply();
    EXPECT_TRUE(ShownBoxes().empty());
    EXPECT_DOUBLE_EQ(slab->data.D2, 5.0);
    EXPECT_DOUBLE_EQ(other->data.D2, 5.0);
    SelectSolids({slab, other});
    Type(SLABPAGE_ANGLE, "0");
    Apply();
    EXPECT_DOUBLE_EQ(slab->data.D2, 0.0);
    EXPECT_DOUBLE_EQ(other->data.D2, 0.0);
}

}  // namespace
}  // namespace torvex::test
