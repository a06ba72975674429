// The feature pages of plain values in the program's wiring (Qt offscreen),
// driven as the user drives them: fields typed, Apply pushed. The features
// are rebuilt by a stand-in stage that gives each a box and counts its
// rebuilds, so that what a page wrote and what it marked for rebuilding can
// both be seen; the rebuilt bodies themselves are checked against the
// kernel in solid_value_rebuild_test.cpp. What a user relies on:
//   - a page shows only for a selection wholly of its kind (the cutout,
//     add-on and face move pages for one feature alone);
//   - a blank field takes any number typed into it; an untouched page
//     records and rebuilds nothing;
//   - pages that compare write and rebuild only the solids that differ,
//     the others write and rebuild every solid;
//   - lengths follow the document's unit, directions are stored as unit
//     vectors, counts are whole numbers;
//   - bad input (a zero length or direction, an upright draft, a count the
//     solid or the kernel cannot take, words) is refused with a message or
//     a beep while the other fields are written.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modeling/acis/features/arrays.h"
#include "modeling/acis/session/operations.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/dialogs/properties/solid/solid_feature_pages.h"
#include "modeling/dialogs/properties/solid/solid_point_pages.h"
#include "modeling/dialogs/properties/solid/solid_profile_pages.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/features/primitives.h"
#include "tests/dialogs/properties/solid_page_harness.h"

namespace torvex::test {
namespace {

constexpr uint8_t kLathe = 1, kSweep = 3, kExtrusion = 4, kBend = 50, kTwist = 51, kStretch = 52;
constexpr uint8_t kBoss = 215, kPipe = 217, kCutout = 218, kAddon = 219, kStitch = 223, kLoft = 226;
constexpr uint8_t kParting = 232, kThin = 241, kThicken = 242, kLinearArray = 253;

// Rebuilds per solid since the test began.
std::map<const SolidClass*, int>& Builds() {
    static std::map<const SolidClass*, int> builds;
    return builds;
}

bool Faked(uint8_t sub) {
    switch (sub) {
        case kLathe:
        case kSweep:
        case kExtrusion:
        case kThin:
        case kBend:
        case kTwist:
        case kStretch:
        case kBoss:
        case kPipe:
        case kCutout:
        case kAddon:
        case kStitch:
        case kLoft:
        case kParting:
        case kThicken:
        case kLinearArray:
        case solidsub::moveFace:
        case solidsub::offsetFace:
        case solidsub::sketch:
            return true;
        default:
            return false;
    }
}

// Every feature of these pages is a unit box, counted.
int16_t BoxStage(SolidClass& solid) {
    if (!Faked(solid.IsSubType()))
        return -1;
    ++Builds()[&solid];
    return GEI_HandOver(&solid, tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body);
}

class SolidValuePages : public SolidPageHarness {
  protected:
    void SetUp() override {
        SolidPageHarness::SetUp();
        stages_ = solid_Stages();
        solid_Stages().profileSolid = &BoxStage;
        Builds().clear();
    }
    void TearDown() override {
        solid_Stages() = stages_;
        SolidPageHarness::TearDown();
    }

    // A feature of the subtype with the values the setter gives it.
    template <class Solid = SolidClass>
    Solid* Feature(uint8_t sub, const std::function<void(SolidClass&)>& set = {}) {
        auto* s = new Solid();
        s->SetSubType(sub);
        if (set)
            set(*s);
        s->Update();
        return Add(s);
    }
    static int BuildsOf(const SolidClass* s) { return Builds().count(s) != 0 ? Builds()[s] : 0; }
    void Millimetres() { prefs_.UnitType = UNIT_MM; }
    static double Number(int32_t id) { return std::stod(Shown(id)); }

    SolidStages stages_;
};

TEST_F(SolidValuePages, EachPageTakesOnlyASelectionWhollyOfItsKind) {
    struct Case {
        uint8_t sub;
        std::function<kelEntEditCtlPage*()> page;
    };
    const Case cases[] = {
        {kBoss, [] { return PageOf<kelSolBossEditPage>(); }},
        {kLinearArray, [] { return PageOf<kelSolLinearArrayEditPage>(); }},
        {kParting, [] { return PageOf<kelSolPartingEditPage>(); }},
        {kLoft, [] { return PageOf<kelSolLoftEditPage>(); }},
        {kLathe, [] { return PageOf<kelSolLatheEditPage>(); }},
        {kCutout, [] { return PageOf<kelSolCutoutEditPage>(); }},
        {kAddon, [] { return PageOf<kelSolAddonEditPage>(); }},
        {kExtrusion, [] { return PageOf<kelSolExtrudeEditPage>(); }},
        {kThin, [] { return PageOf<kelSolExtrudeEditPage>(); }},
        {kSweep, [] { return PageOf<kelSolSweepEditPage>(); }},
        {kPipe, [] { return PageOf<kelSolPipeEditPage>(); }},
        {solidsub::moveFace, [] { return PageOf<kelSolFaceMoveEditPage>(); }},
        {kThicken, [] { return PageOf<kelSolThickenEditPage>(); }},
        {solidsub::offsetFace, [] { return PageOf<kelSolOffsetFacePage>(); }},
        {kBend, [] { return PageOf<kelSolBendEditPage>(); }},
        {kStitch, [] { return PageOf<kelSolStitchEditPage>(); }},
        {solidsub::sketch, [] { return PageOf<kelSolSketchEditPage>(); }},
        {kStretch, [] { return PageOf<kelSolStretchEditPage>(); }},
        {kTwist, [] { return PageOf<kelSolTwistEditPage>(); }},
    };
    SolidClass* boss = Feature(kBoss);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sub));
        SolidClass* a = Feature(c.sub, [](SolidClass& s) {
            s.data.S2 = 1;
            const Pt3D p[2] = {{0, 0, 0}, {1, 0, 0}};
            s.AssignPts(p, 2);
        });
        SolidClass* b = Feature(c.sub, [](SolidClass& s) { s.data.S2 = 1; });
        SelectSolids({a});
        ASSERT_NE(c.page(), nullptr);
        EXPECT_EQ(c.page()->Objects(), std::vector<EntData*>{a});
        EXPECT_EQ(ShownPages().size(), 1u);
        SelectSolids({a, b});
        const bool alone = c.sub == kCutout || c.sub == kAddon || c.sub == solidsub::moveFace;
        EXPECT_EQ(c.page()->HasObjects(), !alone) << "two of a kind";
        if (c.sub != kBoss) {
            SelectSolids({a, boss});
            EXPECT_TRUE(ShownPages().empty()) << "mixed with a boss";
        }
    }
    // No field of a solid page shares its id with a control of another
    // page of the window, which would take what the page shows.
    for (kelEntEditCtlPage* page : Window()->Pages()) {
        if (dynamic_cast<kelSolidEditPage*>(page) == nullptr)
            continue;
        for (int32_t i = 0; i < page->GetControlCount(); ++i) {
            const int32_t id = page->ControlAt(i)->GetId();
            if (id <= 0)
                continue;
            for (kelEntEditCtlPage* other : Window()->Pages())
                EXPECT_TRUE(other == page || other->FindControl(id) == nullptr)
                    << "control " << id << " of page " << page->GetPageId() << " also on page "
                    << other->GetPageId();
        }
    }
    // The ellipsoid, a primitive.
    SolidClass* e = Add(new EllipsoidClass(Pt3D(), 1, 2, 3));
    SelectSolids({e});
    EXPECT_TRUE(PageOf<kelSolEllipsoidEditPage>()->HasObjects());
}

TEST_F(SolidValuePages, BlankFieldsTakeAnyNumberAndUntouchedPagesRecordNothing) {
    // Bosses of diameters 10 and 12: blank; 8 gives both a radius of 4.
    SolidClass* a = Feature(kBoss, [](SolidClass& s) { s.data.D1 = 5, s.data.D2 = 2; });
    SolidClass* b = Feature(kBoss, [](SolidClass& s) { s.data.D1 = 6, s.data.D2 = 2; });
    SelectSolids({a, b});
    EXPECT_EQ(Shown(BOSSPAGE_DIAMETER), "");
    EXPECT_DOUBLE_EQ(Number(BOSSPAGE_LENGTH), 2);
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before) << "nothing typed, nothing recorded";
    EXPECT_EQ(BuildsOf(a), 1);
    Type(BOSSPAGE_DIAMETER, "8");
    Apply();
    EXPECT_DOUBLE_EQ(a->data.D1, 4.0);
    EXPECT_DOUBLE_EQ(b->data.D1, 4.0);
    EXPECT_DOUBLE_EQ(b->data.D2, 2.0);
    EXPECT_EQ(UndoCount(), before + 1);

    // The blank fields of bends, stretches and twists take even the number
    // one of them had, or 0.
    struct Case {
        uint8_t sub;
        int32_t field;
        double SolidData::*value;
        double first, second;
        const char* typed;
        double stored;
    };
    const Case cases[] = {
        {kBend, BENDPAGE_RADIUS, &SolidData::D1, 1, 2, "0", 0},
        {kStretch, STRETCHPAGE_DISTANCE, &SolidData::D2, 1, 2, "1", 1},
        {kTwist, TWISTPAGE_END, &SolidData::D2, 30, 45, "30", 30},
        {solidsub::sketch, SKETCHPAGE_OFFSET, &SolidData::D1, 1, 2, "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sub));
        SolidClass* x = Feature(c.sub, [&](SolidClass& s) { s.data.*c.value = c.first; });
        SolidClass* y = Feature(c.sub, [&](SolidClass& s) { s.data.*c.value = c.second; });
        SelectSolids({x, y});
        EXPECT_EQ(Shown(c.field), "");
        Type(c.field, c.typed);
        Apply();
        EXPECT_DOUBLE_EQ(x->data.*c.value, c.stored);
        EXPECT_DOUBLE_EQ(y->data.*c.value, c.stored);
    }
}

TEST_F(SolidValuePages, ComparingPagesRebuildOnlyWhatDiffersTheOthersEverySolid) {
    // Linear arrays of 2 and 3 copies: typing 3 writes and rebuilds the first only.
    SolidClass* two = Feature(kLinearArray, [](SolidClass& s) { s.data.S1 = 2, s.data.S2 = 1; });
    SolidClass* three = Feature(kLinearArray, [](SolidClass& s) { s.data.S1 = 3, s.data.S2 = 1; });
    SelectSolids({two, three});
    Type(ARRAYPAGE_COPIES, "3");
    Apply();
    EXPECT_EQ(two->data.S1, 3);
    EXPECT_EQ(BuildsOf(two), 2);
    EXPECT_EQ(BuildsOf(three), 1) << "it held 3 already";

    // Lathes of 180 and 90 degrees: 180 typed rebuilds the second only.
    SolidClass* half = Feature(kLathe, [](SolidClass& s) { s.data.D1 = 180; });
    SolidClass* quarter = Feature(kLathe, [](SolidClass& s) { s.data.D1 = 90; });
    SelectSolids({half, quarter});
    Type(LATHEPAGE_ANGLE, "180");
    Apply();
    EXPECT_DOUBLE_EQ(quarter->data.D1, 180);
    EXPECT_EQ(BuildsOf(half), 1);
    EXPECT_EQ(BuildsOf(quarter), 2);

    // Parting and loft features: a value one of them holds rebuilds both.
    struct Case {
        uint8_t sub;
        int32_t field;
    } cases[] = {{kParting, PARTINGPAGE_FIRST}, {kLoft, LOFTPAGE_FIRST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sub));
        SolidClass* x = Feature(c.sub, [](SolidClass& s) { s.data.D1 = 5; });
        SolidClass* y = Feature(c.sub, [](SolidClass& s) { s.data.D1 = 7; });
        SelectSolids({x, y});
        Type(c.field, "5");
        Apply();
        EXPECT_DOUBLE_EQ(x->data.D1, 5);
        EXPECT_DOUBLE_EQ(y->data.D1, 5);
        EXPECT_EQ(BuildsOf(x), 2) << "already 5, rebuilt too";
        EXPECT_EQ(BuildsOf(y), 2);
    }
}

TEST_F(SolidValuePages, CountsAreWholeNumbersWithinWhatTheSolidAndTheKernelTake) {
    struct Case {
        const char* typed;
        int16_t copies;  // afterwards
        uint32_t refusal;
    } cases[] = {
        {"3.9", 3, 0},
        {"-2.7", -2, 0},
        {"40000", 4, SOLIDPAGE_TEXT_BAD_COUNT},
        {"21", 4, GEI_TEXT_ARRAY_TOO_MANY},  // 21 x 10 rows pass 200 copies
        {"many", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SolidClass* array =
            Feature(kLinearArray, [](SolidClass& s) { s.data.S1 = 4, s.data.S2 = 10, s.data.D2 = 1; });
        SelectSolids({array});
        EXPECT_EQ(Shown(ARRAYPAGE_COPIES), "4");
        ShownBoxes().clear();
        Type(ARRAYPAGE_COPIES, c.typed);
        Type(ARRAYPAGE_ROW_SPACING, "2");
        Apply();
        EXPECT_EQ(array->data.S1, c.copies);
        EXPECT_DOUBLE_EQ(array->data.D2, 2.0) << "the other field is written";
        EXPECT_EQ(ShownBoxes().size(), c.refusal != 0 ? 1u : 0u);
        if (c.refusal != 0)
            EXPECT_EQ(BoxesSaid(c.refusal, SOLIDPAGE_TEXT_SOLIDS), 1);
    }
}

TEST_F(SolidValuePages, DirectionsAreUnitVectorsShownAsTheirPageShowsThem) {
    // A cutout's direction shows normalised.
    SolidClass* cutout = Feature(kCutout, [](SolidClass& s) { s.data.D1 = 1, s.data.D7 = 2; });
    SelectSolids({cutout});
    EXPECT_DOUBLE_EQ(Number(CUTOUTPAGE_LENGTH + 4), 1);
    Type(CUTOUTPAGE_LENGTH + 2, "1");
    Apply();
    EXPECT_NEAR(cutout->data.D5, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(cutout->data.D6, 0, 1e-12);
    EXPECT_NEAR(cutout->data.D7, std::sqrt(0.5), 1e-12);

    // An add-on's components show as lengths.
    Millimetres();
    SolidClass* addon = Feature(kAddon, [](SolidClass& s) { s.data.D1 = 1, s.data.D7 = 1; });
    SelectSolids({addon});
    EXPECT_DOUBLE_EQ(Number(ADDONPAGE_LENGTH + 4), 25.4);
    Type(ADDONPAGE_LENGTH + 4, "0");
    Type(ADDONPAGE_LENGTH + 2, "25.4");
    Apply();
    EXPECT_NEAR(addon->data.D5, 1, 1e-12);
    EXPECT_NEAR(addon->data.D7, 0, 1e-12);

    // No length: refused, the length typed with it is written.
    SelectSolids({addon});
    Type(ADDONPAGE_LENGTH + 2, "0");
    Type(ADDONPAGE_LENGTH, "50.8");
    Apply();
    EXPECT_EQ(BoxesSaid(SOLIDPAGE_TEXT_NO_DIRECTION, SOLIDPAGE_TEXT_SOLIDS), 1);
    EXPECT_NEAR(addon->data.D5, 1, 1e-12);
    EXPECT_NEAR(addon->data.D1, 2, 1e-12);

    // A face move 10 along X in millimetres: 254 and (25.4, 0, 0); a
    // direction of (0, 0, 25.4) moves point 1 10 inches up.
    auto* move = Feature<TaperSolidClass>(solidsub::moveFace, [](SolidClass& s) {
        const Pt3D p[2] = {{1, 2, 3}, {11, 2, 3}};
        s.AssignPts(p, 2);
    });
    SelectSolids({move});
    EXPECT_DOUBLE_EQ(Number(MOVEPAGE_DISTANCE), 254);
    EXPECT_DOUBLE_EQ(Number(MOVEPAGE_X), 25.4);
    EXPECT_DOUBLE_EQ(Number(MOVEPAGE_X + 2), 0);
    Type(MOVEPAGE_X, "0");
    Type(MOVEPAGE_X + 2, "25.4");
    Apply();
    const Pt3D to = move->RefPts(1);
    EXPECT_NEAR(to.x, 1, 1e-9);
    EXPECT_NEAR(to.z, 13, 1e-9);
}

TEST_F(SolidValuePages, ExtrusionsTakeWhatTheirKindHasAndRefuseWhatNoneCanHave) {
    auto extrusion = [this](int16_t kind, double length) {
        return Feature(kExtrusion, [=](SolidClass& s) {
            s.data.S1 = 1, s.data.S2 = kind, s.data.D1 = length, s.data.D7 = 1;
        });
    };
    SolidClass* a = extrusion(1, 2);
    SolidClass* b = extrusion(4, 3);
    SelectSolids({a, b});
    EXPECT_EQ(Shown(EXTRUDEPAGE_LENGTH), "");
    EXPECT_DOUBLE_EQ(Number(EXTRUDEPAGE_Z), 1) << "the direction of kind 1 only";
    EXPECT_NE(Control(EXTRUDEPAGE_Z)->IsVisible(), 0);

    // One running half each way along the profile's normal has no direction to show.
    SelectSolids({b});
    EXPECT_EQ(Control(EXTRUDEPAGE_Z)->IsVisible(), 0);
    EXPECT_EQ(Control(EXTRUDEPAGE_THICKNESS)->IsVisible(), 0) << "nor a wall";
    EXPECT_NE(Control(EXTRUDEPAGE_LENGTH)->IsVisible(), 0);

    // One made from typed values (method 0) runs along its direction too.
    SolidClass* typed = extrusion(0, 2);
    SelectSolids({typed});
    EXPECT_DOUBLE_EQ(Number(EXTRUDEPAGE_Z), 1);
    Type(EXTRUDEPAGE_LENGTH, "6");
    Apply();
    EXPECT_DOUBLE_EQ(typed->data.D1, 6);

    // An upright draft (90 modulo 180, within 0.0001) refuses the whole
    // Apply and records nothing.
    struct Draft {
        const char* typed;
        bool refused;
    } drafts[] = {{"90", true}, {"270", true}, {"-90", true}, {"90.00005", true}, {"89.9", false}};
    for (const Draft& d : drafts) {
        SCOPED_TRACE(d.typed);
        SolidClass* x = extrusion(1, 2);
        SelectSolids({x});
        ShownBoxes().clear();
        const int16_t undo = UndoCount();
        Type(EXTRUDEPAGE_LENGTH, "5");
        Type(EXTRUDEPAGE_ANGLE, d.typed);
        Apply();
        EXPECT_EQ(BoxesSaid(EXTRUDEPAGE_TEXT_UPRIGHT, SOLIDPAGE_TEXT_SOLIDS), d.refused ? 1 : 0);
        EXPECT_DOUBLE_EQ(x->data.D1, d.refused ? 2 : 5);
        EXPECT_EQ(UndoCount(), d.refused ? undo : undo + 1);
    }
    ShownBoxes().clear();

    // A length of 0 is refused, the draft typed with it written.
    SelectSolids({a, b});
    Type(EXTRUDEPAGE_LENGTH, "0");
    Type(EXTRUDEPAGE_ANGLE, "10");
    Apply();
    EXPECT_EQ(BoxesSaid(EXTRUDEPAGE_TEXT_NO_LENGTH, SOLIDPAGE_TEXT_SOLIDS), 1);
    EXPECT_DOUBLE_EQ(a->data.D1, 2);
    EXPECT_DOUBLE_EQ(a->data.D2, 10);
    EXPECT_DOUBLE_EQ(b->data.D2, 10);

    // A negative length turns the extrusion round; no field shows "-0".
    SelectSolids({a});
    Type(EXTRUDEPAGE_LENGTH, "-4");
    Apply();
    EXPECT_DOUBLE_EQ(a->data.D1, 4);
    EXPECT_DOUBLE_EQ(a->data.D7, -1);
    for (int32_t id : {EXTRUDEPAGE_X, EXTRUDEPAGE_Y, EXTRUDEPAGE_Z})
        EXPECT_EQ(Shown(id).rfind("-0.0", 0), std::string::npos) << Shown(id);

    // Only Z typed: each extrusion keeps its own X and Y.
    SolidClass* up = extrusion(1, 1);
    SolidClass* slanted = Feature(kExtrusion, [](SolidClass& s) {
        s.data.S1 = 1, s.data.S2 = 2, s.data.D1 = 1, s.data.D5 = std::sqrt(0.5), s.data.D7 = std::sqrt(0.5);
    });
    SelectSolids({up, slanted});
    EXPECT_EQ(Shown(EXTRUDEPAGE_Z), "");
    Type(EXTRUDEPAGE_Z, "1");
    Apply();
    EXPECT_DOUBLE_EQ(up->data.D7, 1);
    EXPECT_NEAR(slanted->data.D5, 0.7071067811865475 / std::sqrt(0.5 + 1), 1e-12);
    EXPECT_NEAR(slanted->data.D7, 1 / std::sqrt(0.5 + 1), 1e-12);

    // A zero direction keeps each extrusion's own, with one message.
    ShownBoxes().clear();
    SelectSolids({a});
    Type(EXTRUDEPAGE_Z, "0");
    Apply();
    EXPECT_EQ(BoxesSaid(SOLIDPAGE_TEXT_NO_DIRECTION, SOLIDPAGE_TEXT_SOLIDS), 1);
    EXPECT_DOUBLE_EQ(a->data.D7, -1);

    // Thin extrusions of sides 1 and 2: no side chosen; the third side for both.
    SolidClass* t1 =
        Feature(kThin, [](SolidClass& s) { s.data.S1 = 1, s.data.D1 = 1, s.data.D2 = 0.1, s.data.D7 = 1; });
    SolidClass* t2 =
        Feature(kThin, [](SolidClass& s) { s.data.S1 = 2, s.data.D1 = 1, s.data.D2 = 0.1, s.data.D7 = 1; });
    SelectSolids({t1, t2});
    auto* side = dynamic_cast<kelDropDownControl*>(Control(EXTRUDEPAGE_SIDE));
    ASSERT_NE(side, nullptr);
    int32_t item = 0;
    EXPECT_FALSE(side->GetCurSel(&item, nullptr, 0) && item >= 0) << "no entry selected";
    side->SetCurSel(2);
    Apply();
    EXPECT_EQ(t1->data.S1, 3);
    EXPECT_EQ(t2->data.S1, 3);
}

TEST_F(SolidValuePages, PipesReconcileTheirDiametersAndWallOnApply) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, const char*>> typed;
        double outer, inner;  // radii afterwards, from 2 and 1
    } cases[] = {
        {"inner equal to outer ignored", {{PIPEPAGE_INNER, "4"}}, 2, 1},
        {"a wall past the outer radius leaves no hole", {{PIPEPAGE_WALL, "3"}}, 2, 0},
        {"a wall alone", {{PIPEPAGE_WALL, "0.5"}}, 2, 1.5},
        {"an inner diameter takes precedence over a wall",
         {{PIPEPAGE_INNER, "3"}, {PIPEPAGE_WALL, "0.25"}},
         2,
         1.5},
        {"a negative inner diameter ends the Apply", {{PIPEPAGE_INNER, "-1"}, {PIPEPAGE_OUTER, "6"}}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* pipe = Feature(kPipe, [](SolidClass& s) { s.data.D1 = 2, s.data.D2 = 1; });
        SelectSolids({pipe});
        EXPECT_DOUBLE_EQ(Number(PIPEPAGE_WALL), 1);
        for (const auto& [id, text] : c.typed)
            Type(id, text);
        Apply();
        EXPECT_DOUBLE_EQ(pipe->data.D1, c.outer);
        EXPECT_DOUBLE_EQ(pipe->data.D2, c.inner);
    }
}

TEST_F(SolidValuePages, LengthsFollowTheDocumentUnitAndPlainValuesStayAsStored) {
    Millimetres();
    SolidClass* stretch = Feature(kStretch, [](SolidClass& s) { s.data.D2 = 1; });
    SelectSolids({stretch});
    EXPECT_DOUBLE_EQ(Number(STRETCHPAGE_DISTANCE), 25.4);
    Type(STRETCHPAGE_DISTANCE, "50");
    Apply();
    EXPECT_DOUBLE_EQ(stretch->data.D2, 50 / 25.4);

    SolidClass* stitch = Feature(kStitch, [](SolidClass& s) { s.data.D1 = 0.001, s.data.D3 = 0.001; });
    SelectSolids({stitch});
    EXPECT_DOUBLE_EQ(Number(STITCHPAGE_TOLERANCE), 0.0254);
    EXPECT_DOUBLE_EQ(Number(STITCHPAGE_HEAL), 0.001) << "as stored";

    // Words are no number: a beep, nothing written, the other field written.
    const int beepsBefore = beeps_.beeps;
    Type(STITCHPAGE_TOLERANCE, "tight");
    Type(STITCHPAGE_HEAL, "0.002");
    Apply();
    EXPECT_GT(beeps_.beeps, beepsBefore);
    EXPECT_DOUBLE_EQ(stitch->data.D1, 0.001);
    EXPECT_DOUBLE_EQ(stitch->data.D3, 0.002);

    // The offset goes into every face record, which the rebuild reads.
    auto* offset = Feature<TaperSolidClass>(solidsub::offsetFace, [](SolidClass& s) {
        for (int32_t face : {11, 12, 13})
            static_cast<TaperSolidClass&>(s).SetFaceRecord(face, -1, 0.1);
    });
    SelectSolids({offset});
    Type(OFFSETPAGE_DISTANCE, "12.7");
    Apply();
    EXPECT_DOUBLE_EQ(offset->data.D1, 0.5);
    for (int32_t face : {11, 12, 13}) {
        int32_t second = 0;
        double value = 0;
        ASSERT_TRUE(offset->GetFaceRecord(face, &second, &value));
        EXPECT_DOUBLE_EQ(value, 0.5) << face;
    }
}

TEST_F(SolidValuePages, AnEllipsoidAxisTooSmallIsRefusedOnceTheOthersWritten) {
    SolidClass* e = Add(new EllipsoidClass(Pt3D(), 1, 2, 3));
    SelectSolids({e});
    EXPECT_DOUBLE_EQ(Number(ELLIPSOIDPAGE_AXIS + 2), 6);
    Type(ELLIPSOIDPAGE_AXIS, "0.0001");
    Type(ELLIPSOIDPAGE_AXIS + 1, "0.001");
    Apply();
    EXPECT_EQ(BoxesSaid(SOLIDPAGE_TEXT_TOO_SMALL, SOLIDPAGE_TEXT_SIZES), 1);
    SolidSizes3 radii;
    Pt3D centre;
    Solid_GetEllipsoidParams(*e, &radii, &centre);
    EXPECT_DOUBLE_EQ(radii.x, 1);
    EXPECT_DOUBLE_EQ(radii.y, 0.0005);
    EXPECT_DOUBLE_EQ(radii.z, 3);
}

}  // namespace
}  // namespace torvex::test
