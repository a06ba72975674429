// The Information menu (menu 137) in the running program: entities made in the
// model and selected, the menu's rows chosen from the menu bar by journal,
// and what the scripted report dialogs were given compared with closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/info/solinfo.h"
#include "modeling/tools/info/solinfo_common.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"
#include "tests/support/comma_locale.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

class FakeDialogs : public SolInfoDialogs {
  public:
    struct Distance {
        double d;
        Pt3D deltas;
    };
    struct Area {
        std::string title;
        double value;
        std::string label;
    };
    void ShowDistance(double distance, const Pt3D& deltas) override {
        distances.push_back({distance, deltas});
    }
    bool VerifyPoint(Pt3D* point, const std::string& label) override {
        shownPoints.push_back(*point);
        labels.push_back(label);
        *point = typedPoint;
        return true;
    }
    void ShowArea(const std::string& title, const std::array<double, 3>& values,
                  const std::array<std::string, 3>& units) override {
        areas.push_back({title, values[0], units[0]});
    }
    void MassProperties3D(const std::vector<EntData*>& solids,
                          const std::vector<MassProperties>& records) override {
        massSolids = solids;
        masses = records;
    }
    int16_t InterferenceReport(const std::vector<std::string>& lines) override {
        reports.push_back(lines);
        return reportAnswer;
    }
    void ValidationLog(uint32_t flags) override { validations.push_back(flags); }

    std::vector<Distance> distances;
    std::vector<Area> areas;
    std::vector<Pt3D> shownPoints;
    std::vector<std::string> labels;
    Pt3D typedPoint;
    std::vector<EntData*> massSolids;
    std::vector<MassProperties> masses;
    std::vector<std::vector<std::string>> reports;
    int16_t reportAnswer = 1;
    std::vector<uint32_t> validations;
};

// Plane surfaces of the test: their kind and their stored plane.
class FakeSurfaces : public SolInfoSurfaces {
  public:
    struct Plane {
        bool flat;
        Pt3D point, normal;
    };
    bool IsPlane(const EntData& surface) override { return planes.at(&surface).flat; }
    bool Plane(const EntData& surface, Pt3D* point, Pt3D* normal) override {
        *point = planes.at(&surface).point;
        *normal = planes.at(&surface).normal;
        return true;
    }
    std::map<const EntData*, struct Plane> planes;
};

std::vector<std::string> g_messages;
std::vector<std::string> g_titles;
bool KeepMessage(int, const std::string& text, const std::string& title) {
    g_messages.push_back(text);
    g_titles.push_back(title);
    return true;
}

class SolInfoMenu : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        solinfo_SetDialogs(&dialogs_);
        solinfo_SetSurfaces(&surfaces_);
        g_messages.clear();
        g_titles.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(KeepMessage);
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        solinfo_SetSurfaces(nullptr);
        solinfo_SetDialogs(nullptr);
        DrawingSessionTest::TearDown();
    }

    template <class T>
    static T* Add(T* entity) {
        EXPECT_TRUE(ModelList->Append(entity));
        entity->Update();
        return entity;
    }
    EntData* AddSurface(bool flat, const Pt3D& point, const Pt3D& normal) {
        auto* surface = new EntData();
        surface->SetType(ENT_SURF);
        surface->SetSubType(flat ? 10 : 11);
        surface->AssignPts(&point, 1);
        EXPECT_TRUE(ModelList->Append(surface));
        surfaces_.planes[surface] = {flat, point, normal};
        return surface;
    }
    static BlockClass* AddBlock(const Pt3D& point, double x, double y, double z) {
        auto* block = new BlockClass(point, x, y, z);
        EXPECT_TRUE(ModelList->Append(block));
        return block;
    }
    // The selection becomes these entities, picked in this order.
    static void Pick(const std::vector<EntData*>& entities) {
        selection_Port().DeselectAll(true);
        for (EntData* e : entities)
            selection_Port().Select(e, false, 1, true);
    }
    static std::vector<SolidClass*> LiveSolids() {
        std::vector<SolidClass*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity();
                entity != nullptr && entity->Type() == ENT_SOLID && entity->Flags().DeleteState() == ENT_LIVE)
                out.push_back(static_cast<SolidClass*>(entity));
        return out;
    }
    static kelMenuItem* Row(int16_t item) {
        return gMainMenuBar != nullptr ? gMainMenuBar->GetMenu()->FindItem(SOLINFO_MENU * 256 + item)
                                       : nullptr;
    }
    static int16_t RedoCount() { return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountRedo() : -1; }

    FakeDialogs dialogs_;
    FakeSurfaces surfaces_;
};

// The menu bar carries every row of menu 137, and its states follow the
// selection as it changes: Object Distance wants two entities, Verify Point
// a point among them.
TEST_F(SolInfoMenu, RowsAreInTheMenuBarAndFollowTheSelection) {
    for (int16_t item : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 16, 17})
        EXPECT_NE(Row(item), nullptr) << "item " << item;
    ASSERT_NE(Row(SOLINFO_OBJECT_DISTANCE), nullptr);
    PointClass* a = Add(new PointClass(Pt3D(0, 0, 0)));
    PointClass* b = Add(new PointClass(Pt3D(1, 0, 0)));
    struct Case {
        std::vector<EntData*> picked;
        bool distance, point;
    };
    for (const Case& c : {Case{{}, false, false}, Case{{a}, false, true}, Case{{a, b}, true, true}}) {
        selection_Port().DeselectAll(true);
        for (EntData* e : c.picked)
            selection_Port().Select(e, false, 1, true);
        EXPECT_EQ(Row(SOLINFO_OBJECT_DISTANCE)->IsEnabled(), c.distance) << c.picked.size();
        EXPECT_EQ(Row(SOLINFO_VERIFY_POINTS)->IsEnabled(), c.point) << c.picked.size();
    }
}

// Volume (item 8) measures solids: it is enabled exactly while a solid is
// among the selected entities, as the selection changes.
TEST_F(SolInfoMenu, VolumeIsEnabledWhileASolidIsSelected) {
    ASSERT_NE(Row(SOLINFO_VOLUMES), nullptr);
    PointClass* point = Add(new PointClass(Pt3D(0, 0, 0)));
    BlockClass* block = AddBlock(Pt3D(10, 0, 0), 2, 2, 2);
    struct Case {
        const char* what;
        std::vector<EntData*> picked;
        bool volume;
    };
    const Case cases[] = {{"nothing", {}, false},
                          {"a point", {point}, false},
                          {"a block", {block}, true},
                          {"a point and a block", {point, block}, true},
                          {"the point again", {point}, false},
                          {"nothing again", {}, false}};
    for (const Case& c : cases) {
        Pick(c.picked);
        EXPECT_EQ(Row(SOLINFO_VOLUMES)->IsEnabled(), c.volume) << c.what;
    }
}

// Each area report says what it measures: the faces of a solid are its
// surface area, the region a closed curve bounds is an area; both name the
// entity after it.
TEST_F(SolInfoMenu, AreaReportsSayWhatTheyMeasure) {
    BlockClass* block = AddBlock(Pt3D(0, 0, 0), 2, 3, 4);
    const std::vector<Pt3D> square = {{10, 0, 0}, {13, 0, 0}, {13, 3, 0}, {10, 3, 0}, {10, 0, 0}};
    LineClass* outline = Add(new LineClass(square.data(), static_cast<int>(square.size())));
    DrawingSession s = Session();
    for (EntData* e : std::vector<EntData*>{block, outline})
        s.Do([e] { Pick({e}); }).Menu(SOLINFO_MENU, SOLINFO_AREA);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(dialogs_.areas.size(), 2u);
    EXPECT_EQ(dialogs_.areas[0].title, "Surface area: " + solinfo_KindTitle(block));
    EXPECT_NEAR(dialogs_.areas[0].value, 2 * (2 * 3 + 3 * 4 + 2 * 4), 1e-6);
    EXPECT_EQ(dialogs_.areas[0].label, "in2");
    EXPECT_EQ(dialogs_.areas[1].title.rfind("Area: ", 0), 0u) << dialogs_.areas[1].title;
    EXPECT_NEAR(dialogs_.areas[1].value, 9.0, 1e-9);
}

// The reports the program shows while the measuring dialogs are still
// message boxes carry their units: an area box is titled by what it
// measures and gives each value with its unit, the mass properties give the
// volume in cubic units and the centroid in the document's unit.
TEST_F(SolInfoMenu, TheMessageBoxReportsShowTheirUnits) {
    solinfo_SetDialogs(nullptr);
    BlockClass* block = AddBlock(Pt3D(2, 1, 0), 4, 2, 1);
    DrawingSession s = Session();
    s.Do([&] { Pick({block}); }).Menu(SOLINFO_MENU, SOLINFO_AREA);
    s.Do([&] { Pick({block}); }).Menu(SOLINFO_MENU, SOLINFO_MASS_PROPERTIES);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_titles[0], "Surface area: " + solinfo_KindTitle(block));
    EXPECT_EQ(g_messages[0], "28.0000 in2\n0.1944 ft2\n0.0216 yd2");
    const std::string unit = UNIT_GetName(UNIT_DOCUMENT, 2);
    EXPECT_NE(g_messages[1].find("Volume = 8.0000 " + app_Text(4066) + " " + unit), std::string::npos)
        << g_messages[1];
    EXPECT_NE(g_messages[1].find("Centroid = 2.0000, 1.0000, 0.5000 " + unit), std::string::npos)
        << g_messages[1];
}

// Item 4 by pairs of picked entities: the distance and the deltas from the
// first point to the second, as the dialog receives them.
TEST_F(SolInfoMenu, ObjectDistanceOfEachKindOfPair) {
    PointClass* p1 = Add(new PointClass(Pt3D(1, 2, 3)));
    PointClass* p2 = Add(new PointClass(Pt3D(4, 6, 3)));
    PointClass* above = Add(new PointClass(Pt3D(2, 5, 0)));
    const Pt3D ends[2] = {Pt3D(-10, 0, 0), Pt3D(10, 0, 0)};
    LineClass* line = Add(new LineClass(&ends[0], &ends[1]));
    EntData* floor = AddSurface(true, Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    EntData* ceiling = AddSurface(true, Pt3D(3, 3, 5), Pt3D(0, 0, -1));
    EntData* wall = AddSurface(true, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    BlockClass* left = AddBlock(Pt3D(0, 30, 0), 2, 2, 2);
    // Apart by 3 in x and in y, side by side in z: the nearest points lie on
    // two vertical edges, so the deltas are (3, 3, 0) wherever along them.
    BlockClass* right = AddBlock(Pt3D(5, 35, 0), 2, 2, 2);
    struct Case {
        const char* name;
        std::vector<EntData*> picked;
        double d;
        Pt3D deltas;
    };
    const std::vector<Case> cases = {
        {"two points", {p1, p2}, 5, {3, 4, 0}},
        {"point, then line", {above, line}, 5, {0, -5, 0}},
        {"line, then point", {line, above}, 5, {0, -5, 0}},
        {"parallel planes 5 apart", {floor, ceiling}, 5, {0, 0, 5}},
        {"planes that meet", {floor, wall}, 0, {0, 0, 0}},
        {"two blocks by the kernel", {left, right}, 3 * std::sqrt(2.0), {3, 3, 0}},
    };
    DrawingSession s = Session();
    for (const Case& c : cases)
        s.Do([&c] { Pick(c.picked); }).Menu(SOLINFO_MENU, SOLINFO_OBJECT_DISTANCE);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(dialogs_.distances.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(dialogs_.distances[i].d, cases[i].d, 1e-6) << cases[i].name;
        const Pt3D got = dialogs_.distances[i].deltas;
        EXPECT_NEAR((got - cases[i].deltas).Length(), 0.0, 1e-6)
            << cases[i].name << ": " << got.x << ", " << got.y << ", " << got.z;
    }
}

// A curved surface is never read as a plane through its first point: with no
// kernel body to measure it has no distance, so nothing is shown, where its
// stored "plane" would have answered 2.
TEST_F(SolInfoMenu, CurvedSurfaceIsNotMeasuredAsAPlane) {
    EntData* curved = AddSurface(false, Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    PointClass* point = Add(new PointClass(Pt3D(0, 0, 2)));
    DrawingSession s = Session();
    s.Do([&] { Pick({curved, point}); }).Menu(SOLINFO_MENU, SOLINFO_OBJECT_DISTANCE);
    s.Do([&] { Pick({point, curved}); }).Menu(SOLINFO_MENU, SOLINFO_OBJECT_DISTANCE);
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(dialogs_.distances.empty());
}

// Item 7 on a full circle of radius 2: the region it bounds is covered and
// reports its area, pi r^2, in square inches under the region's kind name. A
// closed polyline gives its polygon's area; an open arc cannot be covered: the
// message and no area.
TEST_F(SolInfoMenu, AreaOfClosedCurves) {
    CircleClass* circle = Add(new CircleClass(Pt3D(3, 3, 0), 2.0));
    const std::vector<Pt3D> square = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {0, 0, 0}};
    LineClass* outline = Add(new LineClass(square.data(), static_cast<int>(square.size())));
    CircleArcRecord record;
    record.center = Pt3D(20, 0, 0);
    record.radius = 1;
    record.startAngle = 0;
    record.endAngle = 90;
    CircleClass* arc = Add(new CircleClass(record));
    DrawingSession s = Session();
    for (EntData* e : std::vector<EntData*>{circle, outline, arc})
        s.Do([e] { Pick({e}); }).Menu(SOLINFO_MENU, SOLINFO_AREA);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(dialogs_.areas.size(), 2u);
    EXPECT_DOUBLE_EQ(dialogs_.areas[0].value, kPi * 2 * 2);
    EXPECT_EQ(dialogs_.areas[0].label, "in2");
    EXPECT_FALSE(dialogs_.areas[0].title.empty());
    EXPECT_NEAR(dialogs_.areas[1].value, 9.0, 1e-9);
    EXPECT_EQ(g_messages.size(), 1u) << "only the open arc cannot be covered";
}

// Item 7 with nothing selected asks for the corners of a polygon, clicked in
// the drawing and ended with a secondary click, and shows its area.
TEST_F(SolInfoMenu, AreaOfAClickedPolygon) {
    DrawingSession s = Session();
    s.Do([] { Pick({}); }).Menu(SOLINFO_MENU, SOLINFO_AREA);
    s.Click({0, 0, 0}).Wait(400).Click({4, 0, 0}).Wait(400).Click({0, 3, 0}).Wait(400).SecondaryClick(
        {9, 9, 0});
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(dialogs_.areas.size(), 1u);
    EXPECT_NEAR(dialogs_.areas[0].value, 6.0, 1e-9);
    EXPECT_EQ(dialogs_.areas[0].title, app_Text(1622));
}

// Item 10 on three solids of which only the first two overlap (and a fourth
// standing on them): one interference solid and one report line; kept when the report is closed
// with OK (one undo command), gone again when it is dismissed with 0, and
// then no command and no Redo entry are left behind.
TEST_F(SolInfoMenu, InterferenceOfOverlappingSolids) {
    struct Case {
        int16_t answer;
        size_t added;
    };
    double y = 0;
    for (const Case& c : {Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.answer);
        // 4 x 4 x 2 blocks standing on their base centres: the second overlaps
        // the first in a 2 x 4 x 2 slab about (1, y, 1).
        BlockClass* a = AddBlock(Pt3D(0, y, 0), 4, 4, 2);
        BlockClass* b = AddBlock(Pt3D(2, y, 0), 4, 4, 2);
        BlockClass* far = AddBlock(Pt3D(20, y, 0), 4, 4, 2);
        // Standing on the first two, touching them in faces only: no interference.
        BlockClass* stacked = AddBlock(Pt3D(0, y, 2), 4, 4, 2);
        dialogs_.reports.clear();
        dialogs_.reportAnswer = c.answer;
        const size_t solidsBefore = LiveSolids().size();
        const size_t commands = UndoNames().size();
        const int16_t redo = RedoCount();
        DrawingSession s = Session();
        s.Do([&] { Pick({a, b, far, stacked}); }).Menu(SOLINFO_MENU, SOLINFO_INTERFERENCE);
        ASSERT_TRUE(Run(s));
        ASSERT_EQ(dialogs_.reports.size(), 1u);
        ASSERT_EQ(dialogs_.reports[0].size(), 1u);
        const std::string& line = dialogs_.reports[0][0];
        EXPECT_EQ(line.rfind(a->GetName(nullptr, 0), 0), 0u) << line;
        EXPECT_NE(line.find("  16.0000 "), std::string::npos) << line;
        const std::string centroid =
            y == 0 ? "(  1.0000,   0.0000,   1.0000)" : "(  1.0000,  50.0000,   1.0000)";
        EXPECT_NE(line.find(centroid), std::string::npos) << line;
        const std::vector<SolidClass*> solids = LiveSolids();
        EXPECT_EQ(solids.size(), solidsBefore + c.added);
        EXPECT_EQ(UndoNames().size(), commands + c.added);
        EXPECT_EQ(RedoCount(), redo);
        if (c.added == 1) {
            double volume = 0;
            GEI_BodyVolume(solids.back()->data.Body, &volume);
            EXPECT_NEAR(volume, 16.0, 1e-6);
            EXPECT_EQ(solids.back()->IsSubType(), 202);
            EXPECT_EQ(UndoNames().back(), app_Text(3469));
        }
        y += 50;
    }
}

// The interference report reads the same under a comma-decimal locale.
TEST_F(SolInfoMenu, InterferenceReportIgnoresTheLocale) {
    BlockClass* a = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
    BlockClass* b = AddBlock(Pt3D(2, 0, 0), 4, 4, 2);
    const CommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no comma-decimal locale can be made here";
    DrawingSession s = Session();
    s.Do([&] { Pick({a, b}); }).Menu(SOLINFO_MENU, SOLINFO_INTERFERENCE);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(dialogs_.reports.size(), 1u);
    ASSERT_EQ(dialogs_.reports[0].size(), 1u);
    EXPECT_NE(dialogs_.reports[0][0].find("  16.0000 "), std::string::npos) << dialogs_.reports[0][0];
    EXPECT_NE(dialogs_.reports[0][0].find("(  1.0000,   0.0000,   1.0000)"), std::string::npos);
}

// Item 9 on a 4 x 2 x 1 block: volume, centroid and the moments of inertia
// about the centroid of a box, V (b^2 + c^2) / 12 and its turns.
TEST_F(SolInfoMenu, MassPropertiesOfABlock) {
    BlockClass* block = AddBlock(Pt3D(2, 1, 0), 4, 2, 1);
    DrawingSession s = Session();
    s.Do([&] { Pick({block}); }).Menu(SOLINFO_MENU, SOLINFO_MASS_PROPERTIES);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(dialogs_.massSolids, std::vector<EntData*>{block});
    ASSERT_EQ(dialogs_.masses.size(), 1u);
    const MassProperties& m = dialogs_.masses[0];
    const double v = 8.0;
    EXPECT_NEAR(m.volume, v, 1e-6);
    // The block's point is the centre of its base.
    EXPECT_NEAR((Pt3D(m.centroid[0], m.centroid[1], m.centroid[2]) - Pt3D(2, 1, 0.5)).Length(), 0.0, 1e-6);
    EXPECT_NEAR(m.inertia[0], v * (2 * 2 + 1 * 1) / 12.0, 1e-4);
    EXPECT_NEAR(m.inertia[1], v * (4 * 4 + 1 * 1) / 12.0, 1e-4);
    EXPECT_NEAR(m.inertia[2], v * (4 * 4 + 2 * 2) / 12.0, 1e-4);
}

// Item 17 opens the validation log only when something is selected.
TEST_F(SolInfoMenu, ValidationLogWantsASelection) {
    PointClass* point = Add(new PointClass(Pt3D(0, 0, 0)));
    DrawingSession s = Session();
    s.Do([] { Pick({}); }).Menu(SOLINFO_MENU, SOLINFO_VALIDATION_LOG);
    s.Do([&] {
         EXPECT_TRUE(dialogs_.validations.empty());
         Pick({point});
     }).Menu(SOLINFO_MENU, SOLINFO_VALIDATION_LOG);
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(dialogs_.validations, std::vector<uint32_t>{0x8000009});
}

// Item 1 on a line picked at a definition point: the point can be typed anew
// (one undo command moves it). A picked id beyond the line's definition points
// names no point: the clicked point is shown and nothing moves.
TEST_F(SolInfoMenu, VerifyPointRefusesAnIdOutOfRange) {
    struct Case {
        int32_t id;
        Pt3D shown;
        Pt3D endAfter;
        size_t commandsAdded;
    };
    for (const Case& c : {Case{1, {5, 0, 0}, {5, 7, 0}, 1}, Case{7, {1, 1, 0}, {5, 0, 0}, 0}}) {
        SCOPED_TRACE(c.id);
        const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(5, 0, 0)};
        LineClass* line = Add(new LineClass(&ends[0], &ends[1]));
        dialogs_.shownPoints.clear();
        dialogs_.typedPoint = Pt3D(5, 7, 0);
        const size_t commands = UndoNames().size();
        DrawingSession s = Session();
        s.Do([&] {
             selection_Port().DeselectAll(true);
             PickResult record;
             record.entity = line;
             record.kind = PICK_KIND_VERTEX;
             record.AddId(c.id);
             record.SetPoint(0, Pt3D(1, 1, 0));
             gSelect->AddRecord(record, 1, false);
         }).Menu(SOLINFO_MENU, SOLINFO_VERIFY_POINTS);
        ASSERT_TRUE(Run(s));
        ASSERT_EQ(dialogs_.shownPoints.size(), 1u);
        EXPECT_EQ(dialogs_.shownPoints[0], c.shown);
        EXPECT_EQ(line->RefPts(1), c.endAfter);
        EXPECT_EQ(UndoNames().size(), commands + c.commandsAdded);
    }
}

// Item 12 makes every entity's direction display the opposite of the first
// one's; item 13 flips each entity's curvature plot by itself.
TEST_F(SolInfoMenu, DisplaySwitches) {
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(5, 0, 0)};
    LineClass* first = Add(new LineClass(&ends[0], &ends[1]));
    CircleClass* second = Add(new CircleClass(Pt3D(10, 0, 0), 1.0));
    first->Flags().displayOptions = 0x04 | 0x02;
    second->Flags().displayOptions = 0;
    DrawingSession s = Session();
    s.Do([&] {
         Pick({first, second});
     })
        .Menu(SOLINFO_MENU, SOLINFO_DIRECTION)
        .Menu(SOLINFO_MENU, SOLINFO_CURVATURE_PLOT);
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(first->Flags().displayOptions & 0x06, 0);
    EXPECT_EQ(second->Flags().displayOptions & 0x06, 0x02);
    const std::vector<std::string> names = UndoNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], app_Text(3730));
    EXPECT_EQ(names.back(), app_Text(5198));
}

}  // namespace
}  // namespace torvex::test
