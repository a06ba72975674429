// The surface pages of the Edit Object window in the program's wiring (Qt
// offscreen), on surfaces the kernel builds from their parents, driven as the
// user drives them: fields typed, boxes clicked, Apply pushed. What a user
// relies on:
//   - a page shows only for a selection wholly of its kind;
//   - every field shows its value in the document's unit, and only what the
//     user changed is written: of a point or a vector only the typed
//     components, of two angles only the typed one, of switches only the
//     boxes clicked (an indeterminate box writes nothing);
//   - the rebuilt faces have the areas of the typed values (closed forms);
//   - a zero direction and a draft length of 0 are refused with a message,
//     words beep, a value the kernel cannot build fails the regeneration,
//     which says so once; each leaves the surfaces and the history as they
//     were;
//   - the polygon cover's switch hides or shows the covered polygon in one
//     undo step that records nothing of the cover.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/surfaces/cover.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/asurf_regen.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/dialogs/properties/surface/surface_cover_pages.h"
#include "modeling/dialogs/properties/surface/surface_primary_pages.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/query.h"
#include "tests/dialogs/properties/entedit_user.h"
#include "tests/dialogs/properties/surface_page_harness.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int32_t kPlanePage = 20, kRevolvedPage = 21, kSweepPage = 22, kPipePage = 23, kDraftPage = 53;
constexpr int32_t kPolyCoverPage = 54, kTangentPage = 62, kCapPage = 90;
constexpr uint8_t kRevolvedAboutCurve = 24, kSpatialTube = 32, kPolygonCover = 26;

// The kinds without a builder to hand in this suite rebuild through the
// harness's stand-in.
class SurfacePages : public SurfacePageHarness {
  protected:
    void SetUp() override {
        SurfacePageHarness::SetUp();
        if (HasFatalFailure())
            return;
        StandInFor({SURF_BLEND, SURF_DRAFT, SURF_LAW_COVER});
    }

  public:
    // The revolution of the segment (3, 0, 0)-(4, 0, 2) about the Z axis.
    ASurfClass* AddRevolved(double angle) {
        LineClass* segment = AddLine({3, 0, 0}, {4, 0, 2});
        return AddSurface(SURF_REVOLVED, {segment}, LINK_SOR_SURF, [angle](ASurfClass& s) {
            const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 1}};
            s.AssignPts(axis, 2);
            s.fields.Param[0] = angle;
        });
    }
    // A tube of the radius along a path of length 8 up Z.
    ASurfClass* AddTube(double radius, double x = 0) {
        LineClass* path = AddLine({x, 0, 0}, {x, 0, 8});
        return AddSurface(SURF_TUBE, {path}, LINK_TUBE_SURF,
                          [radius](ASurfClass& s) { s.fields.Param[0] = radius; });
    }
    // The segment (1, 0, 0)-(2, 0, 2) extruded along the direction by the length.
    ASurfClass* AddExtruded(const Pt3D& direction, double length) {
        LineClass* slant = AddLine({1, 0, 0}, {2, 0, 2});
        return AddSurface(SURF_EXTRUDED, {slant}, LINK_SWEEP_SURF, [&](ASurfClass& s) {
            s.fields.FirstAxis = direction;
            s.fields.Param[0] = length;
        });
    }
    SurfClass* AddPlane(const Pt3D& centre, const Pt3D& normal) {
        SurfClass* plane = plane_New(centre, normal, 0);
        plane->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(plane));
        return plane;
    }
    // A polygon cover over three lines, the third the covered polygon.
    ASurfClass* AddCover(LineClass** polygon) {
        std::vector<EntData*> sides;
        for (int i = 0; i < 3; ++i)
            sides.push_back(AddLine({0, double(i), 0}, {1, double(i), 0}));
        *polygon = static_cast<LineClass*>(sides[2]);
        return AddSurface(kPolygonCover, sides, LINK_POLY_SURF, nullptr, false);
    }
};

TEST_F(SurfacePages, EachPageTakesOnlyASelectionWhollyOfItsKind) {
    SurfClass* plane = AddPlane({0, 0, 0}, {0, 0, 1});
    ASurfClass* revolved = AddRevolved(90);
    ASurfClass* aboutCurve = AddShown(kRevolvedAboutCurve);
    ASurfClass* extruded = AddExtruded({0, 0, 1}, 2);
    ASurfClass* tube = AddTube(1);
    ASurfClass* spatialTube = AddShown(kSpatialTube);
    ASurfClass* draft = AddShown(SURF_DRAFT);
    LineClass* polygon = nullptr;
    ASurfClass* cover = AddCover(&polygon);
    ASurfClass* framed = AddShown(59);
    ASurfClass* tangent = AddShown(SURF_BLEND);
    ASurfClass* cap = AddShown(SURF_LAW_COVER);
    const struct {
        EntData* entity;
        int32_t page;
    } kinds[] = {{plane, kPlanePage},
                 {revolved, kRevolvedPage},
                 {aboutCurve, kRevolvedPage},
                 {extruded, kSweepPage},
                 {tube, kPipePage},
                 {spatialTube, kPipePage},
                 {draft, kDraftPage},
                 {cover, kPolyCoverPage},
                 {framed, kPolyCoverPage},
                 {tangent, kTangentPage},
                 {cap, kCapPage}};
    for (const auto& k : kinds) {
        Select({k.entity});
        EXPECT_EQ(ShownPages(), std::vector<int32_t>{k.page}) << "page " << k.page;
    }
    Select({plane, revolved});
    EXPECT_TRUE(ShownPages().empty()) << "a plane with a revolution shows neither page";
    Select({tube, polygon});
    EXPECT_TRUE(ShownPages().empty()) << "a tube with a line";
    Select({revolved, aboutCurve});
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{kRevolvedPage});
}

// Every field against the value it shows, in an inch and a millimetre document.
TEST_F(SurfacePages, EachFieldShowsItsValueInTheDocumentsUnit) {
    SurfClass* plane = AddPlane({1, 2, 3}, {0, 0, 1});
    ASurfClass* revolved = AddRevolved(90);
    ASurfClass* extruded = AddExtruded({0, 0, 2}, 2);
    ASurfClass* tube = AddTube(1);
    ASurfClass* draft = AddShown(SURF_DRAFT, [](ASurfClass& s) {
        s.fields.Param[0] = 0.5;
        s.fields.Param[2] = 12.5;
    });
    ASurfClass* tangent = AddShown(SURF_BLEND, [](ASurfClass& s) {
        s.fields.Param[0] = 1.25;
        s.fields.Param[1] = 0.75;
    });
    ASurfClass* cap = AddShown(SURF_LAW_COVER, [](ASurfClass& s) {
        s.fields.Param[0] = 3;
        s.fields.Param[1] = 4;
    });
    const struct {
        EntData* entity;
        int32_t field;
        double shown;  // in an inch document
        bool length;   // shown in the display unit
    } cases[] = {
        {plane, PLANEPAGE_CENTER_X, 1, true},
        {plane, PLANEPAGE_CENTER_X + 2, 3, true},
        {plane, PLANEPAGE_NORMAL_X + 2, 1, false},
        {revolved, REVPAGE_ANGLE, 90, false},
        {revolved, REVPAGE_START_X + 2, 0, true},
        {revolved, REVPAGE_END_X + 2, 1, true},
        {extruded, SWEEPPAGE_LENGTH, 2, true},
        {extruded, SWEEPPAGE_DIRECTION_X + 2, 1, false},
        {tube, PIPEPAGE_DIAMETER, 2, true},
        {draft, SURFDRAFTPAGE_ANGLE, 12.5, false},
        {draft, SURFDRAFTPAGE_LENGTH, 0.5, true},
        {tangent, TANPAGE_START_FACTOR, 1.25, false},
        {tangent, TANPAGE_END_FACTOR, 0.75, false},
        {cap, CAPPAGE_FIRST, 3, false},
        {cap, CAPPAGE_SECOND, 4, false},
    };
    for (int16_t unit : {int16_t(UNIT_INCH), int16_t(UNIT_MM)}) {
        prefs_.UnitType = unit;
        for (const auto& c : cases) {
            Select({c.entity});
            const double expected = c.length && unit == UNIT_MM ? c.shown * 25.4 : c.shown;
            EXPECT_NEAR(ShownNumber(c.field), expected, 1e-9) << "field " << c.field << " unit " << unit;
        }
    }

    // Typed millimetres are stored as inches; the shown value typed again writes nothing.
    Select({tube});
    EXPECT_NEAR(ShownNumber(PIPEPAGE_DIAMETER), 50.8, 1e-9) << "a radius of 1 inch";
    const int16_t before = UndoCount();
    Type(PIPEPAGE_DIAMETER, "50.8");
    Apply();
    EXPECT_EQ(UndoCount(), before) << "the shown diameter retyped";
    Type(PIPEPAGE_DIAMETER, "76.2");
    Apply();
    EXPECT_DOUBLE_EQ(tube->fields.Param[0], 1.5);
    EXPECT_NEAR(AreaOf(tube), 2 * kPi * 1.5 * 8, 1e-6 * 2 * kPi * 1.5 * 8);
}

TEST_F(SurfacePages, OnlyTheTypedComponentsOfACentreAreWritten) {
    SurfClass* a = AddPlane({0, 1, 0}, {0, 0, 1});
    SurfClass* b = AddPlane({0, 2, 0}, {0, 0, 1});
    SurfClass* c = AddPlane({0, 3, 0}, {0, 0, 1});
    Select({a, b, c});
    EXPECT_EQ(Shown(PLANEPAGE_CENTER_X + 1), "") << "the Ys differ";
    Type(PLANEPAGE_CENTER_X, "5");
    Apply();
    const double ys[] = {1, 2, 3};
    int i = 0;
    for (SurfClass* p : {a, b, c}) {
        EXPECT_DOUBLE_EQ(p->Centre().x, 5.0);
        EXPECT_DOUBLE_EQ(p->Centre().y, ys[i++]) << "each keeps its Y";
        EXPECT_NEAR(p->fields.normal.z, 1.0, 1e-12) << "the angles untouched";
    }
}

TEST_F(SurfacePages, APlaneTakesOnlyTheTypedAngleAndStoresItsNormalNormalised) {
    SurfClass* a = AddPlane({0, 0, 0}, {0, 0, 1});
    SurfClass* b = AddPlane({5, 0, 0}, {0, 0, 1});
    a->SetAngles(10, 20);
    b->SetAngles(30, 100.0 / 3.0);
    Select({a, b});
    EXPECT_EQ(Shown(PLANEPAGE_FIRST_ANGLE), "") << "the first angles differ";
    EXPECT_EQ(Shown(PLANEPAGE_SECOND_ANGLE), "");
    Type(PLANEPAGE_FIRST_ANGLE, "45");
    Apply();
    EXPECT_DOUBLE_EQ(a->fields.firstAngle, 45.0);
    EXPECT_DOUBLE_EQ(a->fields.secondAngle, 20.0) << "the untyped angle is each plane's own";
    EXPECT_DOUBLE_EQ(b->fields.firstAngle, 45.0);
    EXPECT_DOUBLE_EQ(b->fields.secondAngle, 100.0 / 3.0);

    // A rounded 33.3333 left untouched keeps the full precision.
    Select({b});
    EXPECT_EQ(Shown(PLANEPAGE_SECOND_ANGLE).substr(0, 7), "33.3333");
    Type(PLANEPAGE_CENTER_X + 2, "1");
    Apply();
    EXPECT_EQ(b->fields.secondAngle, 100.0 / 3.0);
    EXPECT_DOUBLE_EQ(b->Centre().z, 1.0);

    // A typed normal is stored normalised, and the plane's face lies square to it.
    Select({a});
    Type(PLANEPAGE_NORMAL_X, "0");
    Type(PLANEPAGE_NORMAL_X + 1, "0");
    Type(PLANEPAGE_NORMAL_X + 2, "2");
    Apply();
    EXPECT_NEAR(a->fields.normal.x, 0.0, 1e-12);
    EXPECT_NEAR(a->fields.normal.y, 0.0, 1e-12);
    EXPECT_NEAR(a->fields.normal.z, 1.0, 1e-12);
    tvk::BodyPtr disk = GEI_MakePlaneDisk(a, 1.0);
    ASSERT_TRUE(disk);
    tvk::Point3 at, normal;
    ASSERT_TRUE(tvk::evalFace(*disk, 0, 0.0, 0.0, at, normal).ok());
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-9);
    EXPECT_NEAR(normal.x, 0.0, 1e-9);
    EXPECT_NEAR(normal.y, 0.0, 1e-9);
}

TEST_F(SurfacePages, ARevolutionTakesItsAngleAndHidesItsPointsBesideARevolutionAboutACurve) {
    ASurfClass* revolved = AddRevolved(90);
    const double slant = std::sqrt(5.0), centroid = 3.5;
    EXPECT_NEAR(AreaOf(revolved), slant * centroid * kPi / 2, 1e-9 * slant * centroid * kPi / 2);
    Select({revolved});
    EXPECT_TRUE(IsWindowVisible(Control(REVPAGE_START_X)->GetHwnd()));
    Type(REVPAGE_ANGLE, "180");
    Apply();
    EXPECT_DOUBLE_EQ(revolved->fields.Param[0], 180.0);
    EXPECT_NEAR(AreaOf(revolved), slant * centroid * kPi, 1e-9 * slant * centroid * kPi) << "Pappus";

    // The axis moved by a typed end point: the revolution about (1, 0, 0)-(1, 0, 1).
    Select({revolved});
    Type(REVPAGE_START_X, "1");
    Type(REVPAGE_END_X, "1");
    Apply();
    EXPECT_DOUBLE_EQ(revolved->RefPts(0).x, 1.0);
    EXPECT_DOUBLE_EQ(revolved->RefPts(1).z, 1.0) << "the untyped Z kept";
    EXPECT_NEAR(AreaOf(revolved), slant * 2.5 * kPi, 1e-9 * slant * 2.5 * kPi);

    ASurfClass* aboutCurve = AddShown(kRevolvedAboutCurve, [](ASurfClass& s) { s.fields.Param[0] = 180; });
    Select({revolved, aboutCurve});
    EXPECT_EQ(Shown(REVPAGE_ANGLE).substr(0, 3), "180");
    for (int32_t id = REVPAGE_START_X; id < REVPAGE_START_X + 6; ++id) {
        EXPECT_FALSE(IsWindowVisible(Control(id)->GetHwnd())) << "field " << id;
        EXPECT_FALSE(IsWindowVisible(Control(REVPAGE_START_LABEL + id - REVPAGE_START_X)->GetHwnd()));
    }
}

TEST_F(SurfacePages, AnExtrusionTakesItsLengthAndOneTypedDirectionComponent) {
    ASurfClass* extruded = AddExtruded({0, 0, 2}, 4);
    EXPECT_NEAR(AreaOf(extruded), 4.0, 1e-9);
    Select({extruded});
    // The direction already there (within 1e-6) records the surface but writes nothing.
    Type(SWEEPPAGE_DIRECTION_X + 2, "1.0000001");
    Apply();
    EXPECT_EQ(extruded->fields.FirstAxis.z, 2.0) << "not rewritten";

    Select({extruded});
    Type(SWEEPPAGE_LENGTH, "6");
    Type(SWEEPPAGE_DIRECTION_X, "1");
    Apply();
    EXPECT_DOUBLE_EQ(extruded->fields.Param[0], 6.0);
    const Pt3D d = extruded->fields.FirstAxis;
    EXPECT_NEAR(d.x, std::sqrt(0.5), 1e-12) << "the typed X beside the shown (0, 0, 1), normalised";
    EXPECT_NEAR(d.y, 0.0, 1e-12);
    EXPECT_NEAR(d.z, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(d.Length(), 1.0, 1e-12);
    // The wall: the segment's part square to the direction, times the length.
    const Pt3D s(1, 0, 2);
    const double along = s.x * d.x + s.y * d.y + s.z * d.z;
    const double width = std::sqrt(s.x * s.x + s.z * s.z - along * along);
    EXPECT_NEAR(AreaOf(extruded), 6 * width, 1e-9 * 6 * width);
}

// Two directions that differ but in X: a typed X joins each one's own Y and Z
// as the page showed them (unit length), and each is stored normalised.
TEST_F(SurfacePages, ATypedDirectionComponentKeepsEachSurfacesOthers) {
    ASurfClass* a = AddExtruded({0, 0, 2}, 4);
    ASurfClass* b = AddExtruded({0, 3, 3}, 4);
    Select({a, b});
    EXPECT_NEAR(ShownNumber(SWEEPPAGE_DIRECTION_X), 0.0, 1e-12);
    EXPECT_EQ(Shown(SWEEPPAGE_DIRECTION_X + 1), "");
    EXPECT_EQ(Shown(SWEEPPAGE_DIRECTION_X + 2), "");
    Type(SWEEPPAGE_DIRECTION_X, "1");
    Apply();
    const double h = std::sqrt(0.5);
    const struct {
        ASurfClass* surface;
        Pt3D expected;
    } cases[] = {{a, {h, 0, h}}, {b, {1 / std::sqrt(2.0), 0.5, 0.5}}};
    for (const auto& c : cases) {
        const Pt3D d = c.surface->fields.FirstAxis;
        EXPECT_NEAR(d.x, c.expected.x, 1e-12);
        EXPECT_NEAR(d.y, c.expected.y, 1e-12);
        EXPECT_NEAR(d.z, c.expected.z, 1e-12);
        EXPECT_DOUBLE_EQ(c.surface->fields.Param[0], 4.0) << "the length untouched";
        EXPECT_GT(AreaOf(c.surface), 0.0) << "rebuilt";
    }
}

TEST_F(SurfacePages, SwitchesShowIndeterminateAndOnlyClickedBoxesAreWritten) {
    ASurfClass* a = AddShown(SURF_BLEND, [](ASurfClass& s) {
        s.fields.IntParam1 = 1;
        s.fields.ShortParam1 = 0;
        s.fields.ShortParam2 = -1;
    });
    ASurfClass* b = AddShown(SURF_BLEND, [](ASurfClass& s) {
        s.fields.IntParam1 = 1;
        s.fields.ShortParam1 = 1;
        s.fields.ShortParam2 = -1;
    });
    Select({a, b});
    EXPECT_TRUE(Box(TANPAGE_START_TANGENT)->IsUnchecked()) << "a first switch of 1 shows clear";
    EXPECT_TRUE(Box(TANPAGE_FIRST_OPTION)->IsIndeterminate()) << "the options differ";
    EXPECT_TRUE(Box(TANPAGE_SECOND_OPTION)->IsIndeterminate()) << "-1: not chosen";

    // A factor changed alone writes no switch: -1 stays -1, each option its own.
    Type(TANPAGE_START_FACTOR, "2");
    Apply();
    EXPECT_GT(StandInRebuilds(), 0) << "marked and rebuilt";
    for (ASurfClass* s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->fields.Param[0], 2.0);
        EXPECT_EQ(s->fields.ShortParam2, -1);
        EXPECT_EQ(s->fields.IntParam1, 1);
    }
    EXPECT_EQ(a->fields.ShortParam1, 0);
    EXPECT_EQ(b->fields.ShortParam1, 1);

    // One click checks a clear box; a click on an indeterminate one clears it.
    Select({a, b});
    ClickNativeBox(TANPAGE_START_TANGENT);
    EXPECT_TRUE(Box(TANPAGE_START_TANGENT)->IsChecked());
    ClickNativeBox(TANPAGE_FIRST_OPTION);
    EXPECT_TRUE(Box(TANPAGE_FIRST_OPTION)->IsUnchecked());
    Apply();
    for (ASurfClass* s : {a, b}) {
        EXPECT_EQ(s->fields.IntParam1, 0) << "checked writes 0";
        EXPECT_EQ(s->fields.ShortParam1, 0);
        EXPECT_EQ(s->fields.ShortParam2, -1) << "the box not clicked";
    }
}

TEST_F(SurfacePages, TheCoverSwitchHidesThePolygonInOneUndoStepAndSkipsACoverWithoutOne) {
    LineClass* first = nullptr;
    LineClass* second = nullptr;
    ASurfClass* a = AddCover(&first);
    ASurfClass* b = AddCover(&second);
    ASurfClass* orphan = AddShown(kPolygonCover);
    second->Flags().hiddenState = 1;

    Select({orphan});
    EXPECT_TRUE(Box(POLYCPAGE_SHOW_PARENT)->IsUnchecked()) << "no polygon: shown clear";
    Select({a});
    EXPECT_TRUE(Box(POLYCPAGE_SHOW_PARENT)->IsChecked());
    const int16_t before = UndoCount();
    ClickNativeBox(POLYCPAGE_SHOW_PARENT);
    Apply();
    EXPECT_EQ(first->Flags().hiddenState, 1) << "hidden";
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_FALSE(a->Flags().NeedsRegen()) << "the cover itself is not rebuilt";
    const UndoCmd* step = history_->TopUndoCmd();
    ASSERT_NE(step, nullptr);
    EXPECT_NE(step->HasActionOfType(UNDO_FLAG), nullptr) << "the polygon's flag recorded";
    EXPECT_EQ(step->FindAction(UNDO_MISC_DATA, a), nullptr) << "no record of the cover";
    EXPECT_EQ(step->ActionCount(), 1);
    undo_Undo(0);
    EXPECT_EQ(first->Flags().hiddenState, 0) << "one Undo shows it again";

    // One shown, one hidden: indeterminate; a click clears it and Apply hides both.
    Select({a, b, orphan});
    EXPECT_TRUE(Box(POLYCPAGE_SHOW_PARENT)->IsIndeterminate());
    ClickNativeBox(POLYCPAGE_SHOW_PARENT);
    EXPECT_TRUE(Box(POLYCPAGE_SHOW_PARENT)->IsUnchecked());
    Apply();
    EXPECT_EQ(first->Flags().hiddenState, 1);
    EXPECT_EQ(second->Flags().hiddenState, 1);
}

TEST_F(SurfacePages, TheDraftAndCapValuesAreWrittenInFullPrecision) {
    ASurfClass* draft = AddShown(SURF_DRAFT, [](ASurfClass& s) {
        s.fields.Param[0] = 2;
        s.fields.Param[2] = 5;
    });
    Select({draft});
    Type(SURFDRAFTPAGE_ANGLE, "0.1");
    Apply();
    EXPECT_EQ(draft->fields.Param[2], 0.1) << "a double, not the single-precision 0.100000001490116";
    EXPECT_DOUBLE_EQ(draft->fields.Param[0], 2.0);

    ASurfClass* cap = AddShown(SURF_LAW_COVER, [](ASurfClass& s) {
        s.fields.Param[0] = 3;
        s.fields.Param[1] = 4;
    });
    Select({cap});
    Type(CAPPAGE_SECOND, "4.5");
    Apply();
    EXPECT_DOUBLE_EQ(cap->fields.Param[0], 3.0);
    EXPECT_DOUBLE_EQ(cap->fields.Param[1], 4.5);
}

// One bad input: the surfaces, what is typed, the message expected (0: a beep
// or the regeneration's own), what must hold after Apply.
struct BadInputCase {
    const char* name;
    std::function<std::vector<EntData*>(SurfacePages&)> make;
    std::vector<std::pair<int32_t, const char*>> typed;
    uint32_t message, title;
    int beeps;
    std::function<void(const std::vector<EntData*>&)> check;
};

TEST_F(SurfacePages, BadInputLeavesEachSurfaceAndTheHistoryAsTheyWere) {
    const BadInputCase cases[] = {
        {"a zero normal",
         [](SurfacePages& t) {
             return std::vector<EntData*>{t.AddPlane({0, 0, 0}, {0, 1, 0})};
         },
         {{PLANEPAGE_NORMAL_X + 1, "0"}},
         SURFPAGE_TEXT_ZERO_DIRECTION,
         SOLIDPAGE_TEXT_SIZES,
         0,
         [](const std::vector<EntData*>& e) { EXPECT_NEAR(plane_Of(e[0])->fields.normal.y, 1.0, 1e-12); }},
        {"a draft length of 0 with a new angle",
         [](SurfacePages& t) {
             return std::vector<EntData*>{t.AddShown(SURF_DRAFT, [](ASurfClass& s) {
                 s.fields.Param[0] = 2;
                 s.fields.Param[2] = 5;
             })};
         },
         {{SURFDRAFTPAGE_ANGLE, "7"}, {SURFDRAFTPAGE_LENGTH, "0"}},
         SURFPAGE_TEXT_ZERO_DRAFT,
         SOLIDPAGE_TEXT_SIZES,
         0,
         [](const std::vector<EntData*>& e) {
             EXPECT_DOUBLE_EQ(asurf_Of(e[0])->fields.Param[0], 2.0);
             EXPECT_DOUBLE_EQ(asurf_Of(e[0])->fields.Param[2], 5.0) << "nothing of the page written";
         }},
        {"an angle typed as words",
         [](SurfacePages& t) { return std::vector<EntData*>{t.AddRevolved(90)}; },
         {{REVPAGE_ANGLE, "ninety"}},
         0,
         0,
         1,
         [](const std::vector<EntData*>& e) { EXPECT_DOUBLE_EQ(asurf_Of(e[0])->fields.Param[0], 90.0); }},
        {"a pipe radius of 0",
         [](SurfacePages& t) {
             return std::vector<EntData*>{t.AddTube(1), t.AddTube(2, 5)};
         },
         {{PIPEPAGE_DIAMETER, "0"}},
         1627,
         1628,
         0,
         [](const std::vector<EntData*>& e) {
             EXPECT_DOUBLE_EQ(asurf_Of(e[0])->fields.Param[0], 1.0);
             EXPECT_DOUBLE_EQ(asurf_Of(e[1])->fields.Param[0], 2.0);
             EXPECT_NEAR(AreaOf(asurf_Of(e[1])), 2 * kPi * 2 * 8, 1e-6 * 2 * kPi * 2 * 8) << "its body kept";
         }},
    };
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<EntData*> made = c.make(*this);
        Select(made);
        const int16_t before = UndoCount();
        ShownBoxes().clear();
        beeps_.beeps = 0;
        for (const auto& [id, text] : c.typed)
            Type(id, text);
        Apply();
        if (c.message != 0) {
            EXPECT_EQ(BoxesSaid(c.message, c.title), 1);
        }
        EXPECT_EQ(ShownBoxes().size(), c.message != 0 ? 1u : 0u);
        EXPECT_EQ(beeps_.beeps, c.beeps);
        EXPECT_EQ(UndoCount(), before) << "the history as it was";
        c.check(made);
    }
}

}  // namespace
}  // namespace torvex::test
