// The "Surfaces:" palettes and the surface tools in the running program,
// driven as a user drives them: the group and its sub-palettes as start-up
// builds them, the metric and view defaults, the plane methods, the checks
// of picked sections, and the section tools chosen on the palettes with
// their curves clicked in a fixed top view, values typed, Undo and Save As;
// the surfaces read back from the saved compact document and rebuilt there,
// the branched skin, the full palette table and the Plane method kept across
// a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/surfaces/cover.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/nativetag.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/splits/skin_tool.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/tools/tools_palette.h"
#include "platform/kernel/bodies/query.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// Texts of the message boxes raised since the last clear, oldest first. SetUp empties the list, so
// a test can count entries to show that a refusal is said once, or check that it is empty to show
// that nothing was said.
std::vector<std::string> g_messages;

// Stands in for the message box. It returns true after noting the text, and that true is the "yes"
// to the NSided tool's question about open ends. With false the red markers that NSidedRefusal
// counts would not be asked for.
bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

// Compares whole texts with the resource string, so a message with anything added to the string
// would not match. It tells that the message came at least once; where the number matters, the
// tests count g_messages themselves.
bool Said(uint32_t id) {
    return std::find(g_messages.begin(), g_messages.end(), app_Text(id)) != g_messages.end();
}

// A skin options dialog without a window. Run notes the guide mode it was opened with and returns
// false without touching the options, so opening it leaves the values that SetUp put in place, and
// the length of modes is the number of openings.
class FakeSkinDialog : public SkinOptionsDialog {
  public:
    bool Run(int16_t guideMode, SkinOptions*) override {
        modes.push_back(guideMode);
        return false;
    }
    std::vector<int16_t> modes;
};

// The shown callers run this inside InScene, which gathers what is added into one undo step named
// kSceneUndo. Tests that compare UndoNames count that step first: a scene of three circles and
// then a skin gives two names.
LineClass* Line(const Pt3D& a, const Pt3D& b) {
    return Add(new LineClass(&a, &b));
}
CircleClass* Circle(const Pt3D& centre, double radius) {
    return Add(new CircleClass(centre, radius));
}

// Walks the model list and keeps live entities in list order, which is why the second tube made
// can be read as tubes[1]. The static_cast is unchecked, so T has to fit the type number passed. A
// negative subType takes any subtype, while 0 is a real filter value.
template <typename T>
std::vector<T*> LiveOf(int32_t type, int subType = -1) {
    std::vector<T*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            Live(entity) && entity->Type() == type && (subType < 0 || entity->IsSubType() == subType))
            out.push_back(static_cast<T*>(entity));
    return out;
}
std::vector<ASurfClass*> Surfaces(int subType = -1) {
    return LiveOf<ASurfClass>(ENT_ASURF, subType);
}
std::vector<SurfClass*> Planes() {
    return LiveOf<SurfClass>(ENT_SURF);
}
// The number n counts from 1 in link order among parents of that link type, so Parent(skin,
// LINK_SURFACE_SKIN, 1) is the first section picked. A missing parent gives nullptr, which then
// fails the comparison with the expected curve.
EntData* Parent(const EntData* child, uint8_t type, int n) {
    EntData* out = nullptr;
    return link_FindParent(child->LinkHead(), type, n, &out) ? out : nullptr;
}
// A failed measurement gives -1, a value no real area has, so both the "greater than 0" checks and
// the EXPECT_NEAR checks fail on it instead of taking it for an empty body.
double Area(const EntData* e) {
    double area = 0.0;
    return GEI_BodyArea(e, &area) != 0 ? area : -1.0;
}
// The distance must be strictly below the tolerance. The default of 1e-9 suits values that are
// computed or read back; points that come from clicks in the view are compared with 1e-6.
bool Near(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
    return Pt3D_Distance(a, b) < tol;
}

// Common ground of the tests that need the running program. The tools keep their last choices in
// globals that outlive a test, so SetUp puts those it names back to known values and TearDown
// takes out the handlers. The tool defaults, tube radius included, are not among them: a test that
// depends on one sets it itself.
class SurfaceTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        // An ASSERT in the base SetUp returns from that function only, so the failure has to be
        // looked for here before the program it should have started is used.
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        // The palettes come from program start-up and not from this fixture. Stopping here keeps
        // the tests from clicking on a group that does not exist.
        ASSERT_NE(surftool_Palette(SURFTOOL_GROUP_ID), nullptr);
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        // The program holds a plain pointer to a member of this fixture, so TearDown has to clear
        // it before the fixture goes away.
        soltool_SetSkinOptionsDialog(&dialog_);
        surftool_SkinOptions() = SkinOptions();
        // Starting choices the tests count on: the plain skin without guides, a full 360 degree
        // revolution and plane method 1, whose planes are normal to X.
        LastSkinSelect = 0;
        LastREVSelect = 0;
        gRevolveAngle = 360.0;
        gPlaneOption = 1;
    }
    void TearDown() override {
        soltool_SetSkinOptionsDialog(nullptr);
        app_SetMessageBoxHandler(nullptr);
        // The provider is put back only if SetUnit replaced it; otherwise prefs_ was never filled,
        // and setting it would wipe the provider in force.
        if (unitSet_)
            TXT_SetDisplayPrefsProvider(prefs_);
        DrawingSessionTest::TearDown();
        // The entry bar goes last, after the base class has shut its part down, which reverses the
        // order of SetUp.
        ui_DestroyDataEntryBar();
    }
    // Changes the display unit for the rest of the test. The provider in force is kept on the
    // first call only: the metric test calls this three times, and a later call would otherwise
    // keep the lambda of the call before as the one to restore.
    void SetUnit(int16_t unit) {
        if (!unitSet_)
            prefs_ = TXT_GetDisplayPrefsProvider();
        unitSet_ = true;
        // Copies the current preferences and changes the unit alone. The lambda holds that copy by
        // value, so it stays good after this function returns.
        TXT_DisplayPrefs p = TXT_GetDisplayPrefs();
        p.UnitType = unit;
        TXT_SetDisplayPrefsProvider([p] { return p; });
    }
    // Surfaces > the group item, then the item of its sub-palette.
    static DrawingSession& Choose(DrawingSession& s, int16_t group, int16_t item) {
        // The sub-palette's id is worked out as SURFTOOL_PRIMS_ID plus the group item, so the ids
        // of the sub-palettes must run on in the order of the group's items. After each choice the
        // cursor goes to a spot clear of the geometry in these scenes.
        return s.Palette(SURFTOOL_GROUP_ID, group)
            .Move({-40, -30, 0})
            .Palette(static_cast<int16_t>(SURFTOOL_PRIMS_ID + group), item)
            .Move({-40, -30, 0});
    }
    static DrawingSession& Pick(DrawingSession& s, const Pt3D& at) { return s.Wait(500).Click(at); }
    // Picks a set of curves with Shift held and ends it with a click on empty ground after Shift
    // is let go. The order of the points is the pick order, which several tools keep as the order
    // of the parents. A tool that wants two sets, such as Net, gets two calls.
    static DrawingSession& PickAll(DrawingSession& s, const std::vector<Pt3D>& at) {
        s.Wait(500).ShiftDown();
        for (const Pt3D& p : at)
            s.Wait(500).Click(p);
        return s.ShiftUp().Wait(500).Click({-30, -20, 0});
    }
    FakeSkinDialog dialog_;
    bool unitSet_ = false;
    // The provider that was in force before the first SetUnit; it means something only while
    // unitSet_ is true.
    TXT_DisplayPrefsProvider prefs_;
};

// ---- palettes ----

struct PaletteCase {
    int16_t id;
    const char* key;
    int16_t parentItem;  // -1: the group itself
    int16_t count;
    const char* firstKey;
    const char* lastKey;
};
// The group comes first and has 5 items, one for each row that follows; parentItem 0 to 4 in those
// rows is the position of the item that opens the palette. A palette added to the group needs a
// new row here, a higher count in the first row and perhaps a new last key there.
constexpr PaletteCase kPalettes[] = {
    {SURFTOOL_GROUP_ID, "Surfaces:", -1, 5, "Surface Prims", "Surface Local"},
    {SURFTOOL_PRIMS_ID, "SurfPrim:", 0, 5, "Plane", "Surf Pyramid"},
    {SURFTOOL_SURF_ID, "Surf:", 1, 9, "Net", "Tube"},
    {SURFTOOL_FEATURE_ID, "SurfFeature:", 2, 5, "Offset", "Tangent Cover"},
    {SURFTOOL_UTILS_ID, "SurfUtls:", 3, 8, "Cut", "Silhouette Curve"},
    {SURFTOOL_LOCAL_ID, "SurfLocal:", 4, 5, "Match Surface", "Add Knot Surface"},
};

TEST_F(SurfaceTools, StartUpBuildsTheGroupAndItsSubPalettesUnderTheToolsBar) {
    PopUpClass* group = surftool_Palette(SURFTOOL_GROUP_ID);
    // Palette 100 is the Tools bar. The group must stand at its left edge, 15 below its bottom, so
    // the check is built from the bar's own position and height and holds wherever the bar is
    // placed.
    PopUpClass* tools = surftool_Palette(100);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(group->GetX(), tools->GetX());
    EXPECT_EQ(group->GetY(), tools->GetY() + tools->GetHeight() + 15);
    for (const PaletteCase& c : kPalettes) {
        SCOPED_TRACE(c.key);
        PopUpClass* palette = surftool_Palette(c.id);
        // These two checks have to be fatal: the pointer is used right after, and the item count
        // bounds the calls by index below.
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetKey(), c.key);
        EXPECT_FALSE(palette->GetTitle().empty());
        ASSERT_EQ(palette->GetNumItems(), c.count);
        EXPECT_EQ(palette->GetSelection(), 0);
        EXPECT_EQ(palette->GetCommandKey(0), c.firstKey);
        EXPECT_EQ(palette->GetCommandKey(static_cast<int16_t>(c.count - 1)), c.lastKey);
        for (int16_t i = 0; i < c.count; ++i)
            EXPECT_FALSE(palette->GetTooltip(i).empty()) << "item " << i;
        if (c.parentItem >= 0) {
            EXPECT_EQ(palette->GetParentId(), SURFTOOL_GROUP_ID);
            EXPECT_EQ(group->GetFlyout(c.parentItem), c.id);
            // The value of a group item is 16 plus its position, for example 17 for the item that
            // opens "Surf:". The group's own row has no parent and skips this block.
            EXPECT_EQ(group->GetValue(c.parentItem), 16 + c.parentItem);
        }
    }
    // The mesh palette is built among them.
    EXPECT_NE(surftool_Palette(110), nullptr);
    // The Surface button with the palettes as built runs Net.
    EXPECT_EQ(surftool_Tool(SURFGROUP_SURFACE, 0), surftool_Net);
    // The branched skin has no item on the palette, whose nine items end with Tube, yet the tool
    // table must still answer for its index.
    EXPECT_EQ(surftool_Tool(SURFGROUP_SURFACE, SURF_ITEM_BRANCHED), surftool_Branched);
}

TEST_F(SurfaceTools, MetricDocumentsStartWithMetricToolValues) {
    struct UnitCase {
        int16_t unit;
        double tube, fillet, offset, sweep, draft;
    };
    // The expected lengths are in inches. 20 mm is 20 / 25.4 and 2 cm is 2 / 2.54, both about
    // 0.787, so units 4 and 5 lead to the same stored lengths. Unit 1 is the control with round
    // inch values.
    const UnitCase kCases[] = {
        {4, 20 / 25.4, 10 / 25.4, 10 / 25.4, 10 / 25.4, 20 / 25.4},
        {5, 2 / 2.54, 1 / 2.54, 1 / 2.54, 1 / 2.54, 2 / 2.54},
        {1, 1.0, 0.5, 0.25, 1.0, 2.0},
    };
    for (const UnitCase& c : kCases) {
        SCOPED_TRACE(c.unit);
        // Each case starts from fresh defaults. Without this the unit 1 case, which comes last,
        // would begin with the metric values left by the case before it.
        surftool_Defaults() = SurfToolDefaults();
        SetUnit(c.unit);
        surftool_SetMetricDefaults();
        const SurfToolDefaults& d = surftool_Defaults();
        EXPECT_NEAR(d.tubeRadius, c.tube, 1e-9);
        EXPECT_NEAR(d.filletRadius, c.fillet, 1e-9);
        EXPECT_NEAR(d.offsetDistance, c.offset, 1e-9);
        EXPECT_NEAR(d.sweepLength, c.sweep, 1e-9);
        EXPECT_NEAR(d.sweepVector.z, c.sweep, 1e-9);
        EXPECT_NEAR(d.draftLength, c.draft, 1e-9);
    }
    // The radius follows a twentieth of the view width: 100 gives 5 and 10 gives 0.5, which is not
    // rounded, while 30 gives 1.5 and becomes 2. The last call passes false with a width of 0 and
    // expects the fallback of 1.
    EXPECT_EQ(surftool_TubeRadiusForViewWidth(100, true), 5.0);
    EXPECT_EQ(surftool_TubeRadiusForViewWidth(10, true), 0.5);
    EXPECT_EQ(surftool_TubeRadiusForViewWidth(30, true), 2.0);  // 1.5 rounds up
    EXPECT_EQ(surftool_TubeRadiusForViewWidth(0, false), 1.0);
}

// ---- the plane ----

TEST(PlaneMethods, NormalsAndOriginsFromThePoints) {
    Pt3D n, o;
    // The normal is the reverse of the right-hand rule for the point order. Here (1,0,0) x (1,1,0)
    // is +Z and the plane gets -Z; the next triple turns the other way and gets +Z. The origin is
    // the first point. Swapping two points therefore flips the plane.
    const Pt3D a[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    ASSERT_TRUE(surftool_PlaneFromThreePoints(a, &n, &o));
    EXPECT_TRUE(Near(n, {0, 0, -1}));
    EXPECT_TRUE(Near(o, {0, 0, 0}));
    const Pt3D b[3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    ASSERT_TRUE(surftool_PlaneFromThreePoints(b, &n, &o));
    EXPECT_TRUE(Near(n, {0, 0, 1}));
    // In this method the normal runs from the second point to the first, here (0,0,1) - (0,0,0),
    // and the third point is the origin without any part in the direction.
    const Pt3D c[3] = {{0, 0, 1}, {0, 0, 0}, {5, 5, 5}};
    ASSERT_TRUE(surftool_PlaneFromNormalPoints(c, 3, &n, &o));
    EXPECT_TRUE(Near(n, {0, 0, 1}));
    EXPECT_TRUE(Near(o, {5, 5, 5}));
    // Points that give no direction make no plane.
    const Pt3D collinear[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    EXPECT_FALSE(surftool_PlaneFromThreePoints(collinear, &n, &o));
    // The first two points coincide, so the normal would have length zero. The third point is
    // distinct and must not rescue the call.
    const Pt3D coincident[3] = {{1, 2, 3}, {1, 2, 3}, {4, 4, 4}};
    EXPECT_FALSE(surftool_PlaneFromNormalPoints(coincident, 3, &n, &o));
    EXPECT_FALSE(surftool_PlaneFromNormalPoints(c, 2, &n, &o)) << "fewer than three points reuse nothing";
}

// Method 1 as the tool starts: a click makes a plane normal to X there; a
// typed origin moves that plane as one undo step; five planes along a line
// in one command.
TEST_F(SurfaceTools, ThePlaneToolPlacesAndMovesPlanes) {
    // The calls on the session write a script that Run(s) plays at the end. What a step has to see
    // from an earlier one must therefore live outside the lambdas, and checks of the model belong
    // inside Do at the point of the script where they should hold.
    DrawingSession s = Session();
    Choose(s, SURFGROUP_PRIMS, SURFTOOL_PRIMS_PLANE);
    Pick(s, {2, 3, 0});
    s.Wait(300).Do([&] {
        const std::vector<SurfClass*> planes = Planes();
        ASSERT_EQ(planes.size(), 1u);
        EXPECT_TRUE(Near(planes[0]->fields.normal, {1, 0, 0}));
        EXPECT_TRUE(Near(planes[0]->Centre(), {2, 3, 0}, 1e-6));
        EXPECT_EQ(UndoNames().size(), 1u);
    });
    // Fields 0, 1 and 2 are the x, y and z of the origin. All three are typed, yet the undo list
    // grows by a single step, named by text 6353.
    s.TypeAll({{0, "5"}, {1, "0"}, {2, "0"}}).Wait(300).Do([&] {
        const std::vector<SurfClass*> planes = Planes();
        ASSERT_EQ(planes.size(), 1u) << "the attached plane moves, no new one";
        EXPECT_TRUE(Near(planes[0]->Centre(), {5, 0, 0}, 1e-6));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{app_Text(SURFTOOL_TEXT_PLANE), app_Text(6353)}));
    });
    // Undo takes back the typed origin and not the plane: it stands again where the click put it.
    s.Undo().Wait(300).Do([&] {
        const std::vector<SurfClass*> planes = Planes();
        ASSERT_EQ(planes.size(), 1u);
        EXPECT_TRUE(Near(planes[0]->Centre(), {2, 3, 0}, 1e-6));
    });
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(gPlaneOption, 1);
}

TEST_F(SurfaceTools, PlanesAlongALineAreEquallySpacedAndOneUndoStep) {
    LineClass* line = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] { line = Line({0, 0, 0}, {10, 0, 0}); });
        // Both ends of the curve get a plane, so five planes on a line of length 10 have four gaps
        // of 2.5 and stand at 0, 2.5, 5, 7.5 and 10.
        EXPECT_EQ(surftool_PlanesAlongCurve(line, 5), 5);
        const std::vector<SurfClass*> planes = Planes();
        ASSERT_EQ(planes.size(), 5u);
        std::vector<double> xs;
        for (SurfClass* p : planes) {
            xs.push_back(p->Centre().x);
            EXPECT_TRUE(Near(p->fields.normal, {1, 0, 0}, 1e-6));
        }
        // Sorted because the test is about the spacing; the order in which the planes enter the
        // model is left open.
        std::sort(xs.begin(), xs.end());
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(xs[static_cast<size_t>(i)], 2.5 * i, 1e-6);
        EXPECT_EQ(surftool_PlanesAlongCurve(line, 1), 1);
        // Three steps: the line, the five planes as one, and the single plane of the second call.
        // The two Undos that follow must therefore empty the model of planes and leave the line.
        EXPECT_EQ(UndoNames().size(), 3u);
    });
    s.Undo().Undo().Wait(200).Do([&] { EXPECT_TRUE(Planes().empty()); });
    ASSERT_TRUE(Run(s));
}

// ---- the section checks ----

TEST_F(SurfaceTools, SectionChecksRefuseCoplanarClosedNeighboursAndMoreThanFifty) {
    DrawingSession s = Session();
    s.Do([&] {
        std::vector<EntData*> circles, lines;
        CircleClass *a = nullptr, *b = nullptr, *c = nullptr;
        // Each set breaks at most one rule. The 51 circles are stacked at heights 0 to 50, so no
        // neighbours share a plane and only their number can be refused. Circles a and b lie in
        // one plane, c lies a hair above a, and the two lines are coplanar but open.
        InScene([&] {
            for (int i = 0; i < 51; ++i)
                circles.push_back(Circle({0, 0, static_cast<double>(i)}, 1));
            a = Circle({20, 0, 0}, 1);
            b = Circle({23, 0, 0}, 1);
            c = Circle({20, 0, 0.00002}, 1);
            lines.push_back(Line({30, 0, 0}, {31, 0, 0}));
            lines.push_back(Line({30, 1, 0}, {31, 1, 0}));
        });
        // Replaces the selection with the given curves, in order, and runs the collector on it.
        // Whole curves need no helper geometry, so the list of curves made for edges must stay
        // empty whether the set is accepted or not.
        auto collect = [](const std::vector<EntData*>& picks, std::vector<EntData*>* out) {
            gSelect->DeselectAll(true);
            for (EntData* e : picks)
                gSelect->Select(e, false, 1, true);
            std::vector<EntData*> made;
            const int16_t ok = surftool_CollectSections(out, 0, &made);
            EXPECT_TRUE(made.empty());
            return ok;
        };
        std::vector<EntData*> list;
        // A single section is turned down silently, unlike the refusals below that put up a
        // message; the message list must still be empty.
        EXPECT_EQ(collect({a}, &list), 0) << "one section";
        EXPECT_TRUE(g_messages.empty());
        list.clear();
        EXPECT_EQ(collect({a, b}, &list), 0);
        EXPECT_TRUE(Said(SURFTOOL_TEXT_COPLANAR));
        g_messages.clear();
        list.clear();
        // Circles only 0.00002 apart in height count as lying in different planes, so the
        // coplanarity tolerance has to stay below that distance.
        EXPECT_EQ(collect({a, c}, &list), 1) << "parallel planes 0.00002 apart";
        list.clear();
        EXPECT_EQ(collect(lines, &list), 1) << "open curves in one plane";
        list.clear();
        EXPECT_EQ(collect(circles, &list), 0);
        EXPECT_TRUE(Said(SURFTOOL_TEXT_TOO_MANY));
        g_messages.clear();
        list.clear();
        // Dropping one circle gives exactly 50, which is accepted: the limit itself is allowed and
        // 51 is the first count refused.
        circles.pop_back();
        EXPECT_EQ(collect(circles, &list), 1);
        EXPECT_EQ(list.size(), 50u);
        EXPECT_TRUE(g_messages.empty());
        gSelect->DeselectAll(true);
    });
    ASSERT_TRUE(Run(s));
}

TEST_F(SurfaceTools, SkinFieldsCarryTheOptions) {
    // The field writer needs only the object, so the surface stays on the stack and is not added
    // to the model.
    ASurfClass surface;
    SkinOptions& o = surftool_SkinOptions();
    // Take-off angles are stored with 360 added: 10 becomes 370 and -5 becomes 355. When the
    // option is off, as for the second surface, the field holds a plain 0. Code that reads
    // Param[4] or Param[5] has to allow for both forms.
    o.takeOffAngles = 1;
    o.startAngle = 10;
    o.endAngle = -5;
    o.closed = 1;
    surftool_WriteSkinFields(surface, 1, 3, true);
    EXPECT_EQ(surface.fields.Param[4], 370.0);
    EXPECT_EQ(surface.fields.Param[5], 355.0);
    EXPECT_EQ(surface.fields.ShortParam2, SURF_SKIN_CLOSED);
    EXPECT_EQ(surface.fields.ShortParam1, 1);
    EXPECT_EQ(surface.fields.Param[6], 10.0);
    ASurfClass two;
    // The closed option is still 1 from above, so the zero expected in ShortParam2 shows that the
    // option is dropped for two sections and not that it was off.
    o.takeOffAngles = 0;
    surftool_WriteSkinFields(two, 0, 2, false);
    EXPECT_EQ(two.fields.ShortParam2, 0) << "two sections never close";
    EXPECT_EQ(two.fields.Param[4], 0.0);
    EXPECT_EQ(two.fields.Param[0], 1.0);
    EXPECT_EQ(two.fields.Param[3], 0.0);
    // The options are shared by the whole program, so they are put back to their defaults.
    o = SkinOptions();
}

// ---- the section tools ----

// Three circles skinned; moving one section, the skin follows; Control opens
// the options once; one Undo takes the skin away.
TEST_F(SurfaceTools, ASkinThroughThreeCirclesFollowsItsSections) {
    std::vector<CircleClass*> circles;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            circles.push_back(Circle({0, 0, 0}, 2));
            circles.push_back(Circle({6, 0, 3}, 1.5));
            circles.push_back(Circle({12, 0, 6}, 2));
        });
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_SKIN);
    s.Wait(200).ControlDown().Wait(200).ControlUp().Wait(200).Do(
        [&] { EXPECT_EQ(dialog_.modes.size(), 1u); });
    // Each point is the leftmost one of its circle: 0 - 2, 6 - 1.5 and 12 - 2. The view looks from
    // the top, so the heights 3 and 6 of the other two circles do not matter to the clicks.
    PickAll(s, {{-2, 0, 0}, {4.5, 0, 0}, {10, 0, 0}});
    // Declared outside the steps because the lambda keeps a reference to it and runs later, when
    // the script is played.
    double area = 0;
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> skins = Surfaces(SURF_SKINNED);
        ASSERT_EQ(skins.size(), 1u);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(Parent(skins[0], LINK_SURFACE_SKIN, n), circles[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(skins[0]->fields.Param[0], 1.0);
        EXPECT_EQ(skins[0]->fields.ShortParam1, 0);
        area = Area(skins[0]);
        EXPECT_GT(area, 0);
        EXPECT_EQ(GEI_IsBodyValid(skins[0]), 1);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(3828)}));
        // The middle section grows: the skin follows it through its link.
        circles[1]->SetRadius(3.0);
        // The circle is brought up to date before the skin, since the skin is rebuilt from it.
        // Going from radius 1.5 to 3 must add more than 1 to the area, well above rounding noise.
        // The change is made directly on the entity, so the single Undo later still removes the
        // skin.
        circles[1]->Update();
        skins[0]->Update();
        EXPECT_GT(Area(skins[0]), area + 1.0);
    });
    // Saved before the Undo. The file must hold the skin although the model has lost it by the end
    // of the run, and the count of saved rows below relies on this order.
    s.SaveAs();
    s.Undo().Wait(200).Do([&] { EXPECT_TRUE(Surfaces(SURF_SKINNED).empty()); });
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(),
                      [](const EntityRow& r) { return r.type == ENT_ASURF && r.subType == SURF_SKINNED; }),
        1);
}

// Two parallel lines make a ruled surface with the four skin switches on.
TEST_F(SurfaceTools, TwoLinesMakeARuledSurface) {
    LineClass *a = nullptr, *b = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = Line({0, 0, 0}, {6, 0, 0});
            b = Line({0, 4, 0}, {6, 4, 0});
        });
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_RULED);
    // The upper line is clicked first, so it becomes parent 1 although it was drawn second. This
    // tells pick order from drawing order. The strip is 6 by 4, hence the area of 24.
    PickAll(s, {{3, 4, 0}, {3, 0, 0}});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> ruled = Surfaces(SURF_RULED);
        ASSERT_EQ(ruled.size(), 1u);
        EXPECT_EQ(Parent(ruled[0], LINK_RULED_SURF, 1), b);
        EXPECT_EQ(Parent(ruled[0], LINK_RULED_SURF, 2), a);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ruled[0]->fields.Param[i], 1.0);
        EXPECT_NEAR(Area(ruled[0]), 24.0, 0.05);
    });
    s.Undo().Wait(200).Do([&] { EXPECT_TRUE(Surfaces().empty()); });
    ASSERT_TRUE(Run(s));
}

// A line about two points by 360 degrees is a cylinder; a typed angle of 90
// makes it a quarter as one undo step.
TEST_F(SurfaceTools, ALineRevolvedAboutTwoPointsAndItsAngleRetyped) {
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { Line({2, 0, 0}, {2, 5, 0}); }); });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_REVOLUTION);
    // The first click picks the profile; the next two give the axis, here the Y axis. The line
    // stands 2 away from it and is 5 long, so a full turn has an area of 2 * pi * 2 * 5, about
    // 62.8, and a quarter about 15.7.
    Pick(s, {2, 2, 0});
    s.Wait(500).Click({0, 0, 0}).Wait(500).Click({0, 5, 0});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> revs = Surfaces(SURF_REVOLVED);
        ASSERT_EQ(revs.size(), 1u);
        EXPECT_EQ(revs[0]->fields.Param[0], 360.0);
        EXPECT_NEAR(Area(revs[0]), 2 * kPi * 2 * 5, 0.1);
        EXPECT_EQ(UndoNames().size(), 2u);
    });
    // Field 0 is the angle. The new value goes into the surface just made, so there is still one
    // surface and the undo list goes from two steps to three.
    s.Type(0, "90").Wait(300).Do([&] {
        const std::vector<ASurfClass*> revs = Surfaces(SURF_REVOLVED);
        ASSERT_EQ(revs.size(), 1u);
        EXPECT_EQ(revs[0]->fields.Param[0], 90.0);
        EXPECT_NEAR(Area(revs[0]), 2 * kPi * 2 * 5 / 4, 0.1);
        EXPECT_EQ(UndoNames().size(), 3u);
    });
    s.Undo().Wait(300).Do([&] {
        const std::vector<ASurfClass*> revs = Surfaces(SURF_REVOLVED);
        ASSERT_EQ(revs.size(), 1u);
        EXPECT_EQ(revs[0]->fields.Param[0], 360.0);
    });
    ASSERT_TRUE(Run(s));
}

// Four lines of a square, out of order, cover it in chain order: picked one
// by one, or as a group of them with one click.
class NSidedSquare : public SurfaceTools, public testing::WithParamInterface<bool> {};

TEST_P(NSidedSquare, CoversTheSquareInChainOrder) {
    const bool grouped = GetParam();
    std::vector<EntData*> sq;
    DrawingSession s = Session();
    s.Do([&] {
        // The sides are created as bottom, top, right, left, so neighbours in the list do not
        // touch. The chain expected below is sq[0], sq[2], sq[1], sq[3]: it starts with the first
        // side and goes round by shared corners.
        InScene([&] {
            sq = {Line({0, 0, 0}, {4, 0, 0}), Line({4, 4, 0}, {0, 4, 0}), Line({4, 0, 0}, {4, 4, 0}),
                  Line({0, 4, 0}, {0, 0, 0})};
            if (grouped) {
                auto* group = new GroupClass();
                group->SetSubType(GROUP_SUBTYPE_LIVE);
                for (EntData* line : sq)
                    group->AddMember(line);
                Add(group);
            }
        });
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_NSIDED);
    // One plain click on the bottom side picks the whole group and starts the cover; no Shift and
    // no closing click are needed. The separate lines are clicked in the order of sq, out of chain
    // order on purpose.
    if (grouped)
        Pick(s, {2, 0, 0});
    else
        PickAll(s, {{2, 0, 0}, {2, 4, 0}, {4, 2, 0}, {0, 2, 0}});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> covers = Surfaces(SURF_COVER);
        ASSERT_EQ(covers.size(), 1u);
        EXPECT_NEAR(Area(covers[0]), 16.0, 0.05);
        const EntData* chain[] = {sq[0], sq[2], sq[1], sq[3]};
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(Parent(covers[0], LINK_COONS_SURF, n), chain[n - 1]) << n;
        EXPECT_TRUE(g_messages.empty());
    });
    ASSERT_TRUE(Run(s));
}

// The parameter is only a bool, so the names show in the test list which way of picking failed.
INSTANTIATE_TEST_SUITE_P(Picks, NSidedSquare, testing::Bool(), [](const testing::TestParamInfo<bool>& row) {
    return row.param ? "AsAGroup" : "OneByOne";
});

// Boundaries the NSided tool refuses: each makes nothing and says why once.
// An open chain asks whether to show its open ends and, on yes, marks each
// with a red point (one undo step of its own); overlapping curves and a
// boundary the kernel cannot cover leave the undo history as it was.
struct BoundaryCase {
    const char* name;
    // Start and end point of each line, in drawing order. Picks holds one click for each line.
    std::vector<std::pair<Pt3D, Pt3D>> lines;
    std::vector<Pt3D> picks;
    uint32_t message;
    // Where red markers are expected. An empty list also means one message instead of two and no
    // new undo step, so this field steers three checks.
    std::vector<Pt3D> openEnds;
};
// A gap of 0.001 already counts as open. In Overlapping the fifth line runs from x = 2 to 7 and
// shares 2 to 4 with the bottom side; the clicks at x = 1 and x = 6 keep off the shared stretch,
// so each can mean one line only. NotPlanar lifts a single corner to height 3, which the clicks in
// the top view do not notice.
const BoundaryCase kBoundaries[] = {
    {"OpenByAGap",
     {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 4, 0}}, {{4, 4, 0}, {0, 0.001, 0}}},
     {{2, 0, 0}, {4, 2, 0}, {2, 2, 0}},
     5282,
     {{0, 0, 0}, {0, 0.001, 0}}},
    {"OpenAtTwoEnds",
     {{{10, 0, 0}, {14, 0, 0}}, {{14, 0, 0}, {14, 4, 0}}},
     {{12, 0, 0}, {14, 2, 0}},
     5282,
     {{10, 0, 0}, {14, 4, 0}}},
    {"Overlapping",
     {{{0, 0, 0}, {4, 0, 0}},
      {{4, 0, 0}, {4, 4, 0}},
      {{4, 4, 0}, {0, 4, 0}},
      {{0, 4, 0}, {0, 0, 0}},
      {{2, 0, 0}, {7, 0, 0}}},
     {{1, 0, 0}, {4, 2, 0}, {2, 4, 0}, {0, 2, 0}, {6, 0, 0}},
     SURFTOOL_TEXT_OVERLAP,
     {}},
    {"NotPlanar",
     {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 4, 3}}, {{4, 4, 3}, {0, 4, 0}}, {{0, 4, 0}, {0, 0, 0}}},
     {{2, 0, 0}, {4, 2, 0}, {2, 4, 0}, {0, 2, 0}},
     SURFTOOL_TEXT_NO_COVER,
     {}},
};

// GoogleTest finds this through the type's namespace and prints the case by name instead of as raw
// bytes.
void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << c.name;
}

class NSidedRefusal : public SurfaceTools, public testing::WithParamInterface<BoundaryCase> {};

TEST_P(NSidedRefusal, MakesNothingAndSaysWhyOnce) {
    const BoundaryCase& c = GetParam();
    size_t before = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            for (const auto& [a, b] : c.lines)
                Line(a, b);
        });
        // Counted after the scene is drawn, so the comparison at the end covers the tool's own
        // steps alone.
        before = UndoNames().size();
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_NSIDED);
    PickAll(s, c.picks);
    s.Wait(300).Do([&] {
        EXPECT_TRUE(Surfaces().empty());
        // Exactly one, not at least one: a refusal must not repeat its message for each curve or
        // for each later click.
        EXPECT_EQ(std::count(g_messages.begin(), g_messages.end(), app_Text(c.message)), 1);
        // The open-ends question is followed by its explanation; the others say one thing.
        EXPECT_EQ(g_messages.size(), c.openEnds.empty() ? 1u : 2u) << testing::PrintToString(g_messages);
        const std::vector<EntData*> markers = LiveOf<EntData>(ENT_POINT);
        ASSERT_EQ(markers.size(), c.openEnds.size());
        // The order of the markers is left open, so each one is compared with the whole list of
        // expected ends.
        for (size_t i = 0; i < markers.size(); ++i) {
            EXPECT_TRUE(std::any_of(c.openEnds.begin(), c.openEnds.end(),
                                    [&](const Pt3D& p) { return Near(markers[i]->RefPts(0), p, 1e-9); }))
                << "marker " << i;
            EXPECT_EQ(markers[i]->Pen().GetColor(), Color8(255, 0, 0)) << "marker " << i;
        }
        std::vector<std::string> names = UndoNames();
        if (!c.openEnds.empty()) {
            // Both open ends are marked in a single step, so one Undo would take the two red
            // points away together.
            ASSERT_EQ(names.size(), before + 1);
            EXPECT_EQ(names.back(), app_Text(3367));
        } else {
            EXPECT_EQ(names.size(), before);
        }
    });
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, NSidedRefusal, testing::ValuesIn(kBoundaries),
                         [](const testing::TestParamInfo<BoundaryCase>& row) { return row.param.name; });

// Lying along: a stretch shared, not ends that meet or curves that cross.
TEST_F(SurfaceTools, ACurveLiesAlongAnotherOnlyWhereTheyShareAStretch) {
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            // Base covers x from 0 to 4. Part lies within it and beyond shares only 2 to 4; both
            // count, whichever curve is asked about. The others share a single point or none:
            // meets touches at the end, crosses cuts at x = 2, round is tangent at (2,0) and
            // parallel runs 0.001 away.
            LineClass* base = Line({0, 0, 0}, {4, 0, 0});
            LineClass* part = Line({1, 0, 0}, {3, 0, 0});
            LineClass* beyond = Line({2, 0, 0}, {7, 0, 0});
            LineClass* meets = Line({4, 0, 0}, {4, 4, 0});
            LineClass* crosses = Line({2, -1, 0}, {2, 1, 0});
            LineClass* parallel = Line({0, 0.001, 0}, {4, 0.001, 0});
            CircleClass* round = Circle({2, 2, 0}, 2);
            EXPECT_TRUE(surftool_CurveLiesAlong(part, base));
            EXPECT_TRUE(surftool_CurveLiesAlong(base, part)) << "the longer one along the shorter's stretch";
            EXPECT_TRUE(surftool_CurveLiesAlong(beyond, base));
            EXPECT_TRUE(surftool_CurveLiesAlong(base, beyond));
            EXPECT_FALSE(surftool_CurveLiesAlong(meets, base));
            EXPECT_FALSE(surftool_CurveLiesAlong(base, meets));
            EXPECT_FALSE(surftool_CurveLiesAlong(crosses, base));
            EXPECT_FALSE(surftool_CurveLiesAlong(parallel, base));
            EXPECT_FALSE(surftool_CurveLiesAlong(round, base)) << "a circle touching the line";
            // A curve is not said to lie along itself, so the same curve compared with itself is
            // not reported as an overlap.
            EXPECT_FALSE(surftool_CurveLiesAlong(base, base));
            // The first list has an end contact, a crossing and a tangent circle and still gives
            // 0; it takes a shared stretch, as between base and part, to give 1.
            EXPECT_EQ(surftool_FindOverlap({base, meets, crosses, round}, false), 0);
            EXPECT_EQ(surftool_FindOverlap({base, meets, part}, false), 1);
        });
    });
    ASSERT_TRUE(Run(s));
}

// Two families of a net: the counts go to Option1 and Option2; the same
// curve in both families is refused.
TEST_F(SurfaceTools, ANetOfTwoFamilies) {
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            for (int i = 0; i < 3; ++i)
                Line({0, 2.0 * i, 0}, {6, 2.0 * i, 0});
            for (int i = 0; i < 2; ++i)
                Line({6.0 * i, 0, 0}, {6.0 * i, 4, 0});
        });
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_NET);
    // The first set is the lines running along X and the second those running along Y. The net is
    // made when the second set is closed, and its counts are stored in that order, 3 and 2.
    PickAll(s, {{3, 0, 0}, {3, 2, 0}, {3, 4, 0}});
    PickAll(s, {{0, 1, 0}, {6, 3, 0}});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> nets = Surfaces(SURF_NET);
        ASSERT_EQ(nets.size(), 1u);
        EXPECT_EQ(nets[0]->fields.ShortParam1, 3);
        EXPECT_EQ(nets[0]->fields.ShortParam2, 2);
    });
    PickAll(s, {{3, 0, 0}, {3, 2, 0}});
    // The line at y = 2 was already in the first family of this second try. The net made before
    // must remain the only one.
    PickAll(s, {{3, 2, 0}, {0, 1, 0}});
    s.Wait(300).Do([&] {
        EXPECT_EQ(Surfaces(SURF_NET).size(), 1u);
        EXPECT_TRUE(Said(SURFTOOL_TEXT_SAME_CURVE));
    });
    ASSERT_TRUE(Run(s));
}

// The Net tool given one line in each direction makes the ruled strip between
// them; given one line and then two, it makes nothing and says why.
TEST_F(SurfaceTools, ANetOfOneLineEachIsTheirStripAndOneBesideTwoIsRefusedWithWhy) {
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Line({0, 0, 0}, {6, 0, 0});
            // Drawn from right to left, against the first line. The exact area of 6 * 4 = 24 shows
            // that the strip joins facing ends; joined by the lines' own directions it would be
            // twisted and have another area.
            Line({6, 4, 0}, {0, 4, 0});
            Line({0, 8, 0}, {6, 8, 0});
        });
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_NET);
    PickAll(s, {{3, 0, 0}});
    PickAll(s, {{3, 4, 0}});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> nets = Surfaces(SURF_NET);
        ASSERT_EQ(nets.size(), 1u);
        EXPECT_NEAR(Area(nets[0]), 24.0, 1e-6);
        EXPECT_TRUE(g_messages.empty()) << testing::PrintToString(g_messages);
    });
    PickAll(s, {{3, 0, 0}});
    PickAll(s, {{3, 4, 0}, {3, 8, 0}});
    s.Wait(300).Do([&] {
        EXPECT_EQ(Surfaces(SURF_NET).size(), 1u);
        // No message came from the first net, so the single one counted here belongs to the
        // refusal.
        EXPECT_EQ(g_messages.size(), 1u) << testing::PrintToString(g_messages);
        EXPECT_TRUE(Said(SURF_TEXT_NET_FAMILIES)) << testing::PrintToString(g_messages);
    });
    ASSERT_TRUE(Run(s));
}

// Swept1: a line swept along two clicked points; a typed length keeps the
// direction and changes the sweep as one undo step.
TEST_F(SurfaceTools, ALineSweptAlongAVectorAndItsLengthRetyped) {
    LineClass* line = nullptr;
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { line = Line({0, 0, 0}, {6, 0, 0}); }); });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_SWEPT1);
    Pick(s, {3, 0, 0});
    // The two clicks lie off to the left of the line, because only the difference between them
    // counts: (0,4,0), a length of 4. Swept over the line of length 6 this gives an area of 24,
    // and 60 once the length is 10.
    s.Wait(500).Click({-5, 0, 0}).Wait(500).Click({-5, 4, 0});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> sweeps = Surfaces(28);
        ASSERT_EQ(sweeps.size(), 1u);
        EXPECT_EQ(Parent(sweeps[0], LINK_SWEEP_SURF, 1), line);
        EXPECT_NEAR(sweeps[0]->fields.Param[0], 4.0, 1e-9);
        EXPECT_NEAR(Area(sweeps[0]), 24.0, 0.05);
        EXPECT_EQ(UndoNames().size(), 2u);
    });
    // Field 3 is the length of the vector. Typing there changes the sweep just made, so the count
    // of surfaces stays at one.
    s.Type(3, "10").Wait(300).Do([&] {
        const std::vector<ASurfClass*> sweeps = Surfaces(28);
        ASSERT_EQ(sweeps.size(), 1u);
        EXPECT_NEAR(sweeps[0]->fields.Param[0], 10.0, 1e-9);
        EXPECT_NEAR(Area(sweeps[0]), 60.0, 0.1);
        EXPECT_EQ(UndoNames().size(), 3u);
    });
    s.Undo().Wait(300).Do([&] {
        const std::vector<ASurfClass*> sweeps = Surfaces(28);
        ASSERT_EQ(sweeps.size(), 1u);
        EXPECT_NEAR(sweeps[0]->fields.Param[0], 4.0, 1e-9);
    });
    ASSERT_TRUE(Run(s));
}

// Swept2: the bar's style 1 is stored as 1; style 2 as 0 with an origin
// marker, which joins the model with the sweep and goes with its Undo.
TEST_F(SurfaceTools, SweptAlongAPathStoresTheMappedStyleAndItsMarkerGoesWithUndo) {
    struct StyleCase {
        uint8_t style;
        int16_t stored;
        bool marker;
    };
    for (const StyleCase c : {StyleCase{1, 1, false}, StyleCase{2, 0, true}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // The style and the termination are remembered choices, set before the tool is chosen so
        // that it starts with them.
        gLastStyleSelect = c.style;
        gLastTermSelect = 1;
        DrawingSession s = Session();
        s.Do([&] {
            InScene([&] {
                Circle({0, 0, 0}, 1);
                Line({0, 0, 0}, {0, 8, 0});
            });
        });
        Choose(s, SURFGROUP_SURFACE, SURF_ITEM_SWEPT2);
        Pick(s, {-1, 0, 0});
        Pick(s, {0, 5, 0});
        // Style 2 waits for one more click, the origin, before it makes the sweep. With style 1
        // the sweep is already made when the path is picked.
        if (c.marker)
            s.Wait(500).Click({0, 0, 0});
        s.Wait(300).Do([&] {
            const std::vector<ASurfClass*> sweeps = Surfaces(SURF_SWEPT);
            ASSERT_EQ(sweeps.size(), 1u);
            EXPECT_EQ(sweeps[0]->fields.ShortParam1, c.stored);
            EXPECT_EQ(sweeps[0]->fields.ShortParam2, 1);
            EXPECT_EQ(Parent(sweeps[0], LINK_ORIGIN_MARKER, 1) != nullptr, c.marker);
            // The scene has no points of its own, so any point found is the origin marker.
            EXPECT_EQ(LiveOf<EntData>(ENT_POINT).size(), c.marker ? 1u : 0u);
        });
        // A single Undo must remove both: sweep and marker belong to the same step, and a marker
        // left behind would stay in the drawing with nothing attached to it.
        s.Undo().Wait(300).Do([&] {
            EXPECT_TRUE(Surfaces(SURF_SWEPT).empty());
            EXPECT_TRUE(LiveOf<EntData>(ENT_POINT).empty()) << "the marker goes with the sweep";
        });
        // Played inside the loop, because the steps refer to the case and the session of this
        // turn.
        ASSERT_TRUE(Run(s));
    }
}

// Tube: about a circle (a planar path) with the remembered radius; typing 4
// makes the attached tube's radius 2 as one undo step and the next tube's
// too; a diameter of 0 is refused and changes nothing.
TEST_F(SurfaceTools, ATubeAndItsTypedDiameter) {
    // SetUp does not reset this default, so the starting radius is set here and does not depend on
    // the tests that ran before.
    surftool_Defaults().tubeRadius = 0.5;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Circle({0, 0, 0}, 5);
            Circle({20, 0, 0}, 5);
        });
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_TUBE);
    Pick(s, {5, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> tubes = Surfaces(SURF_TUBE);
        ASSERT_EQ(tubes.size(), 1u);
        EXPECT_EQ(tubes[0]->fields.Param[0], 0.5);
    });
    // Field 0 takes a diameter while the surface stores a radius, so 4 becomes 2. The steps are
    // now three: scene, tube and the new diameter.
    s.Wait(500).Type(0, "4").Wait(300).Do([&] {
        const std::vector<ASurfClass*> tubes = Surfaces(SURF_TUBE);
        ASSERT_EQ(tubes.size(), 1u);
        EXPECT_EQ(tubes[0]->fields.Param[0], 2.0);
        EXPECT_EQ(UndoNames().size(), 3u);
    });
    // The refused 0 must not reach the remembered radius either; otherwise the next tube would
    // start from it.
    s.Type(0, "0").Wait(300).Do([&] {
        EXPECT_EQ(surftool_Defaults().tubeRadius, 2.0);
        EXPECT_EQ(UndoNames().size(), 3u);
    });
    Pick(s, {25, 0, 0});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> tubes = Surfaces(SURF_TUBE);
        ASSERT_EQ(tubes.size(), 2u);
        EXPECT_EQ(tubes[1]->fields.Param[0], 2.0);
    });
    ASSERT_TRUE(Run(s));
}

// The links to live entities (an undone entity keeps its links for a redo).
int LinkCount(const EntData* e) {
    int n = 0;
    // A link counts when its other end exists and is either live in the model or not marked
    // deleted. The second test takes in edge curves that are made but not yet added to the model.
    // Links to undone entities are left out, so the count returns to its starting value after an
    // Undo.
    for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        n += r->other != nullptr && (Live(r->other) || r->other->Flags().DeleteState() == ENT_LIVE) ? 1 : 0;
    return n;
}

// An edge of a surface as a section: a hidden edge curve that joins the model
// with the skin and goes with its one Undo; when the skin cannot be made, the
// edge curves go at once and nothing stays linked to the surface.
TEST_F(SurfaceTools, AnEdgeSectionJoinsTheModelWithTheSkinAndGoesWithItsUndo) {
    ASurfClass* sheet = nullptr;
    LineClass* far = nullptr;
    int sheetLinks = 0;
    int32_t edgeId = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            LineClass* a = Line({0, 0, 0}, {6, 0, 0});
            LineClass* b = Line({0, 4, 0}, {6, 4, 0});
            far = Line({0, 2, 5}, {6, 2, 5});
            // The sheet is built by hand: subtype, switches and parent links are all set before
            // Add, and the body is looked for right after it. The order of the two links is the
            // order of the parents.
            sheet = new ASurfClass();
            sheet->SetSubType(SURF_RULED);
            sheet->Flags().shown = 1;
            sheet->fields.Param[0] = sheet->fields.Param[1] = sheet->fields.Param[2] =
                sheet->fields.Param[3] = 1;
            link_Add(a, sheet, LINK_RULED_SURF, 0, LINK_STATE_NORMAL);
            link_Add(b, sheet, LINK_RULED_SURF, 0, LINK_STATE_NORMAL);
            Add(sheet);
        });
        ASSERT_TRUE(sheet->body);
        ASSERT_GT(sheet->body.body->edgeCount(), 0);
        edgeId = static_cast<int32_t>(sheet->body.body->edgeId(0));
        sheetLinks = LinkCount(sheet);
        // The edge picked, then the far line: a skin between them.
        gSelect->DeselectAll(true);
        // A pick with an id in it names one edge of the sheet's body instead of the sheet as a
        // whole. The collector answers with a curve of its own for that edge and lists it in made.
        PickResult edge;
        edge.entity = sheet;
        edge.ids = {edgeId};
        gSelect->AddRecord(edge, 1, false);
        gSelect->Select(far, false, 1, true);
        std::vector<EntData*> sections, made;
        ASSERT_EQ(surftool_CollectSections(&sections, 0, &made), 1);
        ASSERT_EQ(made.size(), 1u);
        EntData* edgeCurve = made[0];
        EXPECT_EQ(sections[0], edgeCurve);
        EXPECT_EQ(LinkCount(sheet), sheetLinks + 1) << "the edge curve follows the sheet";
        // The steps a tool goes through: new surface, fields, links to the parents, then commit.
        // The links have to be there before the commit, since the body is built from the parents.
        // On success the commit takes the edge curves into the model and leaves made empty.
        ASurfClass* skin = surftool_detail::NewSurface(SURF_SKINNED);
        surftool_WriteSkinFields(*skin, 0, sections.size(), false);
        surftool_detail::LinkAll(sections, skin, LINK_SURFACE_SKIN);
        ASSERT_TRUE(surftool_Commit(skin, &made, 3828));
        EXPECT_TRUE(made.empty());
        EXPECT_TRUE(Live(edgeCurve)) << "the edge curve is in the model with the skin";
        EXPECT_EQ(UndoNames().size(), 2u);
        gSelect->DeselectAll(true);
    });
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(Surfaces(SURF_SKINNED).empty());
        EXPECT_EQ(LinkCount(sheet), sheetLinks) << "the edge curve went with the skin";
        // A skin of one edge twice cannot be made: its edge curves go at once.
        gSelect->DeselectAll(true);
        PickResult edge;
        edge.entity = sheet;
        edge.ids = {edgeId};
        gSelect->AddRecord(edge, 1, true);
        gSelect->AddRecord(edge, 1, true);
        std::vector<EntData*> sections, made;
        // The same edge twice may be refused by the collector or by the commit, and either is fine
        // here. The duty to clean up differs: a failed commit discards the edge curves itself,
        // while after a refused collection the caller must do it.
        if (surftool_CollectSections(&sections, 0, &made) == 1) {
            ASurfClass* skin = surftool_detail::NewSurface(SURF_SKINNED);
            surftool_detail::LinkAll(sections, skin, LINK_SURFACE_SKIN);
            EXPECT_FALSE(surftool_Commit(skin, &made, 3828));
        } else {
            surftool_DiscardEdgeCurves(&made);
        }
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(LinkCount(sheet), sheetLinks) << "nothing stays linked to the sheet";
        // Only the scene's step is left, so the failed attempt added none to the history.
        EXPECT_EQ(UndoNames().size(), 1u);
        gSelect->DeselectAll(true);
    });
    ASSERT_TRUE(Run(s));
}

// Edges of a surface in a cover's boundary: each gives a hidden edge curve.
// A boundary refused (an edge curve lying along a picked line) deletes them
// again, nothing staying linked to the surface; a cover made takes them into
// the model with it, and its one Undo takes them away.
TEST_F(SurfaceTools, EdgeCurvesOfACoverJoinTheModelOnlyWithIt) {
    ASurfClass* sheet = nullptr;
    LineClass* a = nullptr;
    int sheetLinks = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = Line({0, 0, 0}, {6, 0, 0});
            LineClass* b = Line({0, 4, 0}, {6, 4, 0});
            sheet = new ASurfClass();
            sheet->SetSubType(SURF_RULED);
            sheet->Flags().shown = 1;
            for (int i = 0; i < 4; ++i)
                sheet->fields.Param[i] = 1;
            link_Add(a, sheet, LINK_RULED_SURF, 0, LINK_STATE_NORMAL);
            link_Add(b, sheet, LINK_RULED_SURF, 0, LINK_STATE_NORMAL);
            Add(sheet);
        });
        ASSERT_TRUE(sheet->body);
        // The ruled sheet is a 6 by 4 rectangle with four edges, which together make a closed
        // boundary.
        ASSERT_EQ(sheet->body.body->edgeCount(), 4);
        sheetLinks = LinkCount(sheet);
        // Selects the four edges afresh. It is needed twice, since the refused attempt leaves a
        // selection that includes the line.
        auto pickEdges = [&] {
            gSelect->DeselectAll(true);
            for (int i = 0; i < 4; ++i) {
                PickResult edge;
                edge.entity = sheet;
                edge.ids = {static_cast<int32_t>(sheet->body.body->edgeId(i))};
                gSelect->AddRecord(edge, 1, true);
            }
        };
        pickEdges();
        // Line a is the parent of the sheet's lower side, so it runs along the curve made for that
        // edge, and the boundary of five curves overlaps itself.
        gSelect->Select(a, false, 1, true);
        std::vector<EntData*> boundary, made;
        EXPECT_EQ(surftool_CollectBoundary(&boundary, &made), 0);
        EXPECT_TRUE(Said(SURFTOOL_TEXT_OVERLAP));
        // A refusal leaves the four edge curves in made, so the caller still has to discard them.
        // Dropping the list without doing so would leave them linked to the sheet.
        EXPECT_EQ(made.size(), 4u);
        surftool_DiscardEdgeCurves(&made);
        EXPECT_EQ(LinkCount(sheet), sheetLinks) << "the refused edge curves are gone";

        pickEdges();
        boundary.clear();
        ASSERT_EQ(surftool_CollectBoundary(&boundary, &made), 1);
        ASSERT_EQ(made.size(), 4u);
        EXPECT_EQ(boundary.size(), 4u);
        // Copied first, because the commit empties made and the curves are looked at afterwards.
        const std::vector<EntData*> edgeCurves = made;
        ASurfClass* cover = surftool_detail::NewSurface(SURF_COVER);
        surftool_detail::LinkAll(boundary, cover, LINK_COONS_SURF);
        ASSERT_TRUE(surftool_Commit(cover, &made, 6198));
        EXPECT_NEAR(Area(cover), 24.0, 0.05);
        for (EntData* e : edgeCurves) {
            EXPECT_TRUE(Live(e));
            EXPECT_NE(e->Flags().hiddenState, 0) << "an edge curve is never drawn";
        }
        // One link for each edge curve: they follow the sheet, so the cover can follow it too.
        EXPECT_EQ(LinkCount(sheet), sheetLinks + 4);
        EXPECT_EQ(UndoNames().size(), 2u);
        gSelect->DeselectAll(true);
    });
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(Surfaces(SURF_COVER).empty());
        EXPECT_EQ(LinkCount(sheet), sheetLinks) << "the edge curves went with the cover";
    });
    ASSERT_TRUE(Run(s));
}

// The guided skin: one guide gives Option1 1 and Param7 10, the guide linked after the sections.
TEST_F(SurfaceTools, AGuidedSkinStoresItsGuide) {
    LineClass* guide = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Circle({0, 0, 0}, 2);
            Circle({6, 0, 4}, 1.5);
            guide = Line({0, 0, 0}, {6, 0, 4});
        });
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_SKIN);
    // Button 1 on the entry bar turns on the guided form of the tool; the choice shows up below as
    // LastSkinSelect.
    s.Wait(300).EntryButton(1).Move({-40, -30, 0});
    PickAll(s, {{-2, 0, 0}, {4.5, 0, 0}});
    // The guide is asked for after the sections are closed and takes one plain click. It rises
    // from height 0 to 4, and its middle shows at (3,0,0) in the top view.
    Pick(s, {3, 0, 0});
    s.Wait(300).Do([&] {
        EXPECT_EQ(LastSkinSelect, 1);
        const std::vector<ASurfClass*> skins = Surfaces(SURF_SKINNED);
        ASSERT_EQ(skins.size(), 1u);
        EXPECT_EQ(skins[0]->fields.ShortParam1, 1);
        EXPECT_EQ(skins[0]->fields.Param[6], 10.0);
        EXPECT_EQ(Parent(skins[0], LINK_SURFACE_GUIDECURVE, 1), guide);
    });
    ASSERT_TRUE(Run(s));
}

// Swept3: a line between two rails; Control held while the rails are picked
// stretches the profile (Option2 1) and says so in the rail prompts; the
// parents are rail A, rail B, the profile.
TEST_F(SurfaceTools, ATwoRailSweepWithControlHeldStretches) {
    for (const bool control : {false, true}) {
        SCOPED_TRACE(control);
        LineClass *a = nullptr, *b = nullptr, *profile = nullptr;
        DrawingSession s = Session();
        s.Do([&] {
            InScene([&] {
                a = Line({0, 2, 0}, {8, 2, 0});
                b = Line({0, -2, 0}, {8, -2, 0});
                profile = Line({0, -2, 0}, {0, 2, 0});
            });
        });
        // The prompt of each rail, in its stretching form while Control is held.
        auto prompted = [&](uint32_t plain, uint32_t stretched) {
            // The two ids are captured by value because the step runs when the script is played,
            // long after this lambda has returned and its parameters are gone.
            s.Wait(300).Do([&, plain, stretched] {
                ASSERT_NE(gDataEntryBar, nullptr);
                // The expected text goes through ui_StatusLineText as well, since the bar holds
                // the text in the form that function gives it.
                EXPECT_EQ(gDataEntryBar->statusText,
                          ui_StatusLineText(app_Text(control ? stretched : plain).c_str()));
            });
        };
        Choose(s, SURFGROUP_SURFACE, SURF_ITEM_SWEPT3);
        Pick(s, {0, 1, 0});
        if (control)
            s.Wait(200).ControlDown();
        // Checked after Control goes down and before the rail is clicked, so the prompt must
        // already show the stretching form.
        prompted(6347, 6349);
        Pick(s, {4, 2, 0});
        prompted(6348, 6350);
        Pick(s, {4, -2, 0});
        if (control)
            s.Wait(200).ControlUp();
        s.Wait(300).Do([&] {
            const std::vector<ASurfClass*> sweeps = Surfaces(23);
            ASSERT_EQ(sweeps.size(), 1u);
            EXPECT_EQ(sweeps[0]->fields.ShortParam1, 3);
            EXPECT_EQ(sweeps[0]->fields.ShortParam2, control ? 1 : 0);
            // The profile is clicked first but linked last. Code that reads the parents by number
            // has to expect the rails at 1 and 2.
            EXPECT_EQ(Parent(sweeps[0], LINK_SWEEP_SURF, 1), a);
            EXPECT_EQ(Parent(sweeps[0], LINK_SWEEP_SURF, 2), b);
            EXPECT_EQ(Parent(sweeps[0], LINK_SWEEP_SURF, 3), profile);
        });
        // Each case leaves the model as it found it.
        s.Undo().Undo().Wait(200).Do([&] { EXPECT_TRUE(Surfaces(23).empty()); });
        ASSERT_TRUE(Run(s));
    }
}

// ---- reopened compact ----

// The surface leaves its body out of a compact file: its parents rebuild it.
bool SavedWithoutBody(const ASurfClass* surface) {
    // Asked for the version the program is about to save in, so the answer fits the file the test
    // writes.
    return !surface->NeedsBodyInFile(FILE_GetSaveVersion());
}

// Where each live entity of the current model stands among them, counted as
// the document read back counts them.
SavedIndex LiveIndex() {
    SavedIndex index;
    // The history holder is skipped because the count has to match the one made on reading the
    // file back; counting it would shift the place of every entity after it. The place is the size
    // of the map before the insertion, so numbering starts at 0.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); Live(entity) && entity->IsSubType() != solidsub::historyHolder)
            index.emplace(entity, index.size());
    return index;
}

// What a saved surface is compared by: its kind, its parameter block, its
// hidden state and its links in link order, each naming the other entity by
// its place among the entities and with that entity's hidden state.
struct SurfaceRow {
    int subType = 0;
    int32_t intParam = 0;
    int16_t option1 = 0;
    int16_t option2 = 0;
    std::vector<double> params;
    int reversed = 0;
    int hidden = 0;
    std::vector<std::string> links;
    // Members are compared exactly, the doubles too: a parameter must come back from the file
    // unchanged to the last bit.
    bool operator==(const SurfaceRow&) const = default;
};

// Lets GoogleTest show both rows in words when the comparison fails.
std::ostream& operator<<(std::ostream& os, const SurfaceRow& r) {
    os << "subtype " << r.subType << " int " << r.intParam << " options " << r.option1 << "/" << r.option2
       << " params";
    for (double p : r.params)
        os << " " << p;
    os << " reversed " << r.reversed << " hidden " << r.hidden << " links";
    for (const std::string& l : r.links)
        os << " [" << l << "]";
    return os;
}

SurfaceRow RowOf(const ASurfClass& surface, const SavedIndex& index) {
    SurfaceRow row;
    const ASurfFields& f = surface.fields;
    row.subType = surface.IsSubType();
    row.intParam = f.IntParam1;
    row.option1 = f.ShortParam1;
    row.option2 = f.ShortParam2;
    row.params.assign(std::begin(f.Param), std::end(f.Param));
    row.reversed = f.Reversed;
    row.hidden = surface.Flags().hiddenState;
    // Entities are named by place and not by address, because the document read back has new
    // objects. Each link becomes text with type, role, place and hidden state; a link without
    // another entity ends in "hidden -1".
    for (const LinkRecord* r = surface.LinkHead(); r != nullptr; r = r->next)
        row.links.push_back(std::to_string(r->type) + " " + std::to_string(r->role) + " " +
                            std::to_string(SavedRowOf(index, r->other)) + " hidden " +
                            std::to_string(r->other != nullptr ? r->other->Flags().hiddenState : -1));
    return row;
}

// Reads the saved document back: the one surface of the kind there comes
// back as it was saved (`saved`, when given) and with a body rebuilt from
// its parents that passes the kernel's check.
void ExpectRebuiltOnReopen(const std::string& path, int subType, const SurfaceRow* saved = nullptr) {
    int reopened = 0;
    // An ASSERT in this lambda leaves only the visit of the current entity, so the count at the
    // end is what shows that the surface was met, and met once.
    ASSERT_TRUE(ForEachSavedEntity(path, [&](EntData* entity, const SavedIndex& index) {
        if (entity->Type() != ENT_ASURF || entity->IsSubType() != subType)
            return;
        ++reopened;
        auto* surface = static_cast<ASurfClass*>(entity);
        // Compared before any Update, so the row shows what the file held and not what rebuilding
        // may have written.
        if (saved != nullptr) {
            EXPECT_EQ(RowOf(*surface, index), *saved);
        }
        if (!surface->body)
            surface->Update();
        ASSERT_TRUE(surface->body);
        EXPECT_EQ(GEI_IsBodyValid(surface), 1);
        EXPECT_GT(Area(surface), 0);
    }));
    // Guards against a pass by default: with no surface of this kind in the file, none of the
    // checks above would have run.
    EXPECT_EQ(reopened, 1);
}

struct JournalCase {
    const char* name;
    int16_t item;
    int subType;
    // Both are functions and not data, since drawing needs the running program. The table is built
    // before any test starts; scene runs inside InScene and picks adds to the script once the tool
    // is chosen.
    std::function<void()> scene;
    std::function<void(DrawingSession&)> picks;
};

// The journals of the section tools above, each ending in Save As.
const JournalCase kJournals[] = {
    {"Skin", SURF_ITEM_SKIN, SURF_SKINNED,
     [] {
         Circle({0, 0, 0}, 2);
         Circle({6, 0, 3}, 1.5);
         Circle({12, 0, 6}, 2);
     },
     [](DrawingSession& s) {
         // The picking is written out here because PickAll is a protected member of the fixture
         // and these lambdas stand outside it.
         s.Wait(500).ShiftDown();
         for (const Pt3D& p : {Pt3D{-2, 0, 0}, Pt3D{4.5, 0, 0}, Pt3D{10, 0, 0}})
             s.Wait(500).Click(p);
         s.ShiftUp().Wait(500).Click({-30, -20, 0});
     }},
    {"GuidedSkin", SURF_ITEM_SKIN, SURF_SKINNED,
     [] {
         Circle({0, 0, 0}, 2);
         Circle({6, 0, 4}, 1.5);
         Line({0, 0, 0}, {6, 0, 4});
     },
     [](DrawingSession& s) {
         // The guided form is turned on before the first section is picked, and the guide is
         // clicked after the sections are closed.
         s.Wait(300).EntryButton(1).Move({-40, -30, 0});
         s.Wait(500).ShiftDown();
         for (const Pt3D& p : {Pt3D{-2, 0, 0}, Pt3D{4.5, 0, 0}})
             s.Wait(500).Click(p);
         s.ShiftUp().Wait(500).Click({-30, -20, 0});
         s.Wait(500).Click({3, 0, 0});
     }},
    {"Ruled", SURF_ITEM_RULED, SURF_RULED,
     [] {
         Line({0, 0, 0}, {6, 0, 0});
         Line({0, 4, 0}, {6, 4, 0});
     },
     [](DrawingSession& s) {
         s.Wait(500).ShiftDown().Wait(500).Click({3, 4, 0}).Wait(500).Click({3, 0, 0});
         s.ShiftUp().Wait(500).Click({-30, -20, 0});
     }},
    {"Revolution", SURF_ITEM_REVOLUTION, SURF_REVOLVED,
     [] {
         Line({2, 0, 0}, {2, 5, 0});
     },
     [](DrawingSession& s) {
         s.Wait(500).Click({2, 2, 0}).Wait(500).Click({0, 0, 0}).Wait(500).Click({0, 5, 0});
     }},
    {"NSided", SURF_ITEM_NSIDED, SURF_COVER,
     [] {
         Line({0, 0, 0}, {4, 0, 0});
         Line({4, 0, 0}, {4, 4, 0});
         Line({4, 4, 0}, {0, 4, 0});
         Line({0, 4, 0}, {0, 0, 0});
     },
     [](DrawingSession& s) {
         s.Wait(500).ShiftDown();
         for (const Pt3D& p : {Pt3D{2, 0, 0}, Pt3D{4, 2, 0}, Pt3D{2, 4, 0}, Pt3D{0, 2, 0}})
             s.Wait(500).Click(p);
         s.ShiftUp().Wait(500).Click({-30, -20, 0});
     }},
    {"Net", SURF_ITEM_NET, SURF_NET,
     [] {
         for (int i = 0; i < 3; ++i)
             Line({0, 2.0 * i, 0}, {6, 2.0 * i, 0});
         for (int i = 0; i < 2; ++i)
             Line({6.0 * i, 0, 0}, {6.0 * i, 4, 0});
     },
     [](DrawingSession& s) {
         // Shift is let go and the set closed once for each family; without the break between them
         // the five lines would be one set.
         for (const std::vector<Pt3D>& family :
              {std::vector<Pt3D>{{3, 0, 0}, {3, 2, 0}, {3, 4, 0}}, std::vector<Pt3D>{{0, 1, 0}, {6, 3, 0}}}) {
             s.Wait(500).ShiftDown();
             for (const Pt3D& p : family)
                 s.Wait(500).Click(p);
             s.ShiftUp().Wait(500).Click({-30, -20, 0});
         }
     }},
    {"Swept1", SURF_ITEM_SWEPT1, 28,
     [] {
         Line({0, 0, 0}, {6, 0, 0});
     },
     [](DrawingSession& s) {
         s.Wait(500).Click({3, 0, 0}).Wait(500).Click({-5, 0, 0}).Wait(500).Click({-5, 4, 0});
     }},
    {"Swept2", SURF_ITEM_SWEPT2, SURF_SWEPT,
     [] {
         // The style is set in the scene step, before the tool is chosen. Style 1 needs no origin
         // click, so the two picks below finish the sweep.
         gLastStyleSelect = 1;
         gLastTermSelect = 1;
         Circle({0, 0, 0}, 1);
         Line({0, 0, 0}, {0, 8, 0});
     },
     [](DrawingSession& s) {
         s.Wait(500).Click({-1, 0, 0}).Wait(500).Click({0, 5, 0});
     }},
    {"Swept3", SURF_ITEM_SWEPT3, 23,
     [] {
         Line({0, 2, 0}, {8, 2, 0});
         Line({0, -2, 0}, {8, -2, 0});
         Line({0, -2, 0}, {0, 2, 0});
     },
     [](DrawingSession& s) {
         s.Wait(500).Click({0, 1, 0}).Wait(500).Click({4, 2, 0}).Wait(500).Click({4, -2, 0});
     }},
    {"Tube", SURF_ITEM_TUBE, SURF_TUBE,
     [] {
         // Set here because the fixture leaves the tube radius as the test before it did.
         surftool_Defaults().tubeRadius = 0.5;
         Circle({0, 0, 0}, 5);
     },
     [](DrawingSession& s) {
         s.Wait(500).Click({5, 0, 0});
     }},
};

void PrintTo(const JournalCase& c, std::ostream* os) {
    *os << c.name;
}

class SurfaceReopen : public SurfaceTools, public testing::WithParamInterface<JournalCase> {};

TEST_P(SurfaceReopen, TheSavedSurfaceIsRebuiltFromACompactFileAndIsValid) {
    const JournalCase& c = GetParam();
    size_t made = 0;
    SurfaceRow saved;
    DrawingSession s = Session();
    s.Do([&] { InScene(c.scene); });
    Choose(s, SURFGROUP_SURFACE, c.item);
    c.picks(s);
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> surfaces = Surfaces(c.subType);
        made = surfaces.size();
        for (const ASurfClass* surface : surfaces) {
            EXPECT_TRUE(SavedWithoutBody(surface));
            // Taken before Save As, while the live model still matches what is about to be
            // written; places in the index are those of this moment.
            saved = RowOf(*surface, LiveIndex());
        }
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    // If there were several surfaces, saved would hold the last of them only, so the comparison
    // makes sense only with exactly one.
    ASSERT_EQ(made, 1u);
    // Without links there would be nothing to rebuild from, and two rows with empty link lists
    // could match for no good reason.
    EXPECT_FALSE(saved.links.empty());
    ExpectRebuiltOnReopen(savedPath_, c.subType, &saved);
}

INSTANTIATE_TEST_SUITE_P(Journals, SurfaceReopen, testing::ValuesIn(kJournals),
                         [](const testing::TestParamInfo<JournalCase>& row) { return row.param.name; });

// A plane placed by the Plane tool and saved comes back from the compact
// file as it was: kind, points, frame and hidden state; its disk (the
// kernel sheet a plane cuts and imprints with) passes the kernel's check.
TEST_F(SurfaceTools, APlaneReadBackFromTheCompactFileIsTheOneSaved) {
    int subType = -1;
    std::vector<Pt3D> points;
    PlaneFields frame;
    int hidden = -1;
    DrawingSession s = Session();
    Choose(s, SURFGROUP_PRIMS, SURFTOOL_PRIMS_PLANE);
    Pick(s, {2, 3, 0});
    s.Wait(300).Do([&] {
        const std::vector<SurfClass*> planes = Planes();
        ASSERT_EQ(planes.size(), 1u);
        subType = planes[0]->IsSubType();
        for (int32_t i = 0; i < planes[0]->AllocatedPts(); ++i)
            points.push_back(planes[0]->RefPts(i));
        // Copied by value, as are the points: the plane belongs to the model of the run, and the
        // comparison takes place after it.
        frame = planes[0]->fields;
        hidden = planes[0]->Flags().hiddenState;
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_FALSE(points.empty());
    int reopened = 0;
    ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* entity, const SavedIndex&) {
        if (entity->Type() != ENT_SURF)
            return;
        ++reopened;
        auto* plane = static_cast<SurfClass*>(entity);
        EXPECT_EQ(plane->IsSubType(), subType);
        // Fatal, because the loop below reads the points by index.
        ASSERT_EQ(plane->AllocatedPts(), static_cast<int32_t>(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(Near(plane->RefPts(static_cast<int32_t>(i)), points[i])) << "point " << i;
        EXPECT_TRUE(Near(plane->fields.normal, frame.normal));
        EXPECT_TRUE(Near(plane->fields.xAxis, frame.xAxis));
        EXPECT_TRUE(Near(plane->fields.yAxis, frame.yAxis));
        EXPECT_EQ(plane->fields.firstAngle, frame.firstAngle);
        EXPECT_EQ(plane->fields.secondAngle, frame.secondAngle);
        EXPECT_EQ(plane->Flags().hiddenState, hidden);
        Pt3D at, normal;
        // The position and normal are also asked from the plane itself, which checks the geometry
        // worked out after reading and not just the stored fields. (2,3,0) is the click and
        // (1,0,0) the normal of method 1.
        ASSERT_TRUE(plane->SurfacePlane(&at, &normal));
        EXPECT_TRUE(Near(at, {2, 3, 0}, 1e-6));
        EXPECT_TRUE(Near(normal, {1, 0, 0}, 1e-9));
        const tvk::BodyPtr disk = GEI_MakePlaneDisk(plane, 5.0);
        ASSERT_TRUE(disk);
        EXPECT_TRUE(tvk::isValid(*disk));
    }));
    EXPECT_EQ(reopened, 1);
}

// The branched skin (the Surface loop's index 9, on no palette item) run from
// the Ruled item for the case: a trunk of two circles and two branches of
// one circle each; the counts, the parents in pick order, one Undo, and the
// skin rebuilt from the compact file.
TEST_F(SurfaceTools, ABranchedSkinStoresItsTrunkAndBranchCounts) {
    // Kept so that the Ruled item can be given back its own tool after the run.
    const SurfTool ruled = surftool_Tool(SURFGROUP_SURFACE, SURF_ITEM_RULED);
    surftool_SetTool(SURFGROUP_SURFACE, SURF_ITEM_RULED, surftool_Branched);
    std::vector<CircleClass*> circles;
    SurfaceRow saved;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            circles.push_back(Circle({0, 0, 0}, 2));
            circles.push_back(Circle({0, 6, 4}, 2));
            circles.push_back(Circle({-4, 12, 8}, 1));
            circles.push_back(Circle({4, 12, 8}, 1));
        });
    });
    Choose(s, SURFGROUP_SURFACE, SURF_ITEM_RULED);
    // The first closed set is the trunk and each later one a branch. The clicks on the branches
    // take the outer sides of the circles, -4 - 1 and 4 + 1.
    PickAll(s, {{-2, 0, 0}, {-2, 6, 0}});
    PickAll(s, {{-5, 12, 0}});
    PickAll(s, {{5, 12, 0}});
    s.Wait(300).Do([&] {
        const std::vector<ASurfClass*> skins = Surfaces(SURF_BRANCHED);
        ASSERT_EQ(skins.size(), 1u);
        const ASurfFields& f = skins[0]->fields;
        EXPECT_EQ(f.ShortParam1, 2) << "trunk sections";
        EXPECT_EQ(f.ShortParam2, 2) << "branches";
        // One circle in each of the two branches, as picked.
        EXPECT_EQ(f.Param[0], 1.0);
        EXPECT_EQ(f.Param[1], 1.0);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(Parent(skins[0], LINK_BRANCHED_SURF, n), circles[static_cast<size_t>(n - 1)]) << n;
        EXPECT_EQ(GEI_IsBodyValid(skins[0]), 1);
        EXPECT_TRUE(SavedWithoutBody(skins[0]));
        EXPECT_EQ(UndoNames().size(), 2u);
        saved = RowOf(*skins[0], LiveIndex());
    });
    s.SaveAs();
    s.Undo().Wait(200).Do([&] { EXPECT_TRUE(Surfaces(SURF_BRANCHED).empty()); });
    // The result is kept instead of asserted at once: a fatal failure here would leave the test
    // before the Ruled tool is put back, and later tests in the same process would get the
    // branched skin from that item.
    const bool ran = Run(s);
    surftool_SetTool(SURFGROUP_SURFACE, SURF_ITEM_RULED, ruled);
    ASSERT_TRUE(ran);
    ExpectRebuiltOnReopen(savedPath_, SURF_BRANCHED, &saved);
}

// ---- the palette table and the remembered method ----

// The start-up palettes and test palettes fill the table; the next one is
// refused with "Popup Array FULL!" and leaves no window; the Surfaces
// palettes still answer.
TEST_F(SurfaceTools, ThePaletteAfterAFullTableIsRefused) {
    // Counts the taken slots afresh on each call, so the test does not depend on how many palettes
    // start-up opens.
    auto used = [] {
        int n = 0;
        for (int i = 0; i < POPUP_TABLE_SIZE; ++i)
            n += popup_Slot(i) != nullptr ? 1 : 0;
        return n;
    };
    auto palette = [](int16_t id) {
        auto p = std::make_unique<PopUpClass>(POPUP_VERTICAL, POPUP_PICTURES, 0, 1, 50, 50);
        p->SetButtonSize(0, 30, 24);
        p->AddCustomItem(PopupCustomItem{});
        p->SetMenuId(id);
        return p;
    };
    // Closes the filler palettes when the test ends, also when an ASSERT leaves it early. The
    // destructor's body runs before the list is destroyed, so each palette is closed while it
    // still exists.
    struct Opened {
        std::vector<std::unique_ptr<PopUpClass>> list;
        ~Opened() {
            for (auto& p : list)
                p->Close();
        }
    } opened;
    ASSERT_LT(used(), POPUP_TABLE_SIZE);
    for (int16_t id = 700; used() < POPUP_TABLE_SIZE; ++id) {
        opened.list.push_back(palette(id));
        // Fatal, since the loop ends only when the table is full: a palette that failed to open
        // would take no slot and the loop would go on for ever.
        ASSERT_EQ(opened.list.back()->Open(0), 1);
    }
    EXPECT_TRUE(g_messages.empty());
    std::unique_ptr<PopUpClass> extra = palette(799);
    EXPECT_EQ(extra->Open(0), 0);
    // The whole list is compared, so the refusal must put up this one message and no other.
    EXPECT_EQ(g_messages, std::vector<std::string>{"Popup Array FULL!"});
    EXPECT_EQ(extra->GetWindowId(), 0);
    EXPECT_FALSE(popup_FindById(799, nullptr));
    EXPECT_NE(surftool_Palette(SURFTOOL_GROUP_ID), nullptr);
    EXPECT_NE(surftool_Palette(SURFTOOL_SURF_ID), nullptr);
}

// The Plane tool's method is saved with the remembered options, back to its
// default for a new run, read back on the next start; the tool then makes
// its plane with the method read back (2: normal to Y).
TEST_F(SurfaceTools, ThePlaneMethodSurvivesARestart) {
    // A search from position 0 backwards can match only at the start, so this asks whether the
    // path begins with the test's own folder. It is fatal because the next lines save, and must
    // not write over a user's options.
    ASSERT_EQ(toolopt_FilePath().rfind(dir_.path().string(), 0), 0u) << "the options file is the test's";
    gPlaneOption = 2;
    toolopt_Save();
    // Back to 1 first; otherwise the 2 found after loading could simply be the value still in
    // memory.
    toolopt_SetDefaults();
    EXPECT_EQ(gPlaneOption, 1);
    toolopt_Load();
    EXPECT_EQ(gPlaneOption, 2);
    DrawingSession s = Session();
    Choose(s, SURFGROUP_PRIMS, SURFTOOL_PRIMS_PLANE);
    Pick(s, {2, 3, 0});
    s.Wait(300).Do([&] {
        const std::vector<SurfClass*> planes = Planes();
        ASSERT_EQ(planes.size(), 1u);
        EXPECT_TRUE(Near(planes[0]->fields.normal, {0, 1, 0}));
    });
    ASSERT_TRUE(Run(s));
    // Making a plane must not change the method that was read back.
    EXPECT_EQ(gPlaneOption, 2);
}

}  // namespace
}  // namespace torvex::test
