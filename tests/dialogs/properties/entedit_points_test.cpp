// The point-by-point pages of the Edit Object window in the program's wiring
// (Qt offscreen), on real splines, polygons and meshes of the model, driven
// as the user drives them: a row picked in the list, coordinates typed, the
// Apply button pressed. What a user relies on:
//   - the point list keeps the edit of a row when another row is picked (also
//     when the same row is picked again), shows it in the refilled list at the
//     same scroll position, and writes only the rows moved by 1e-6 or more;
//   - each page lists its own rows (fit points without the tangent handles,
//     on-curve points or all, every def point, vertices without the closing
//     point, the 3 or 4 points of a free-form mesh) and names the row and
//     count in its group title;
//   - tangents fixed for some splines and free for others show the third
//     state until a click chooses; a typed angle turns every handle;
//   - polygons of one kind show that kind's values; bad sizes and counts are
//     refused with a message and change nothing; a free polygon's vertex 0
//     moves its closing point too;
//   - curve meshes take a typed segment count within 2 to 1,000, the method
//     reaches subtype-5 meshes only;
//   - nothing is recorded for undo when nothing changed; Undo gives every
//     def point back bit for bit; no marker outlives a Reset, Apply or close.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_mesh.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/dialogs/properties/entedit_polygon.h"
#include "modeling/dialogs/properties/entedit_splines.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/undo/hook/undo.h"
#include "platform/win/winmessages.h"
#include "tests/dialogs/properties/entedit_fixture.h"

namespace torvex::test {
namespace {

class StatusSpy : public StatusPort {
  public:
    void ui_ShowStatus(int16_t, int16_t, const char* text) override {
        if (text != nullptr && *text != '\0')
            texts.emplace_back(text);
    }
    std::vector<std::string> texts;
};

std::vector<Pt3D> PointsOf(const EntData* e) {
    std::vector<Pt3D> out;
    for (int32_t i = 0; i < e->NumDefPts(); ++i)
        out.push_back(e->RefPts(i));
    return out;
}
bool SameBits(const std::vector<Pt3D>& a, const std::vector<Pt3D>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(Pt3D) * a.size()) == 0;
}

class PointPages : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        status_SetPort(&status_);
        ShowWithFourDecimals();
    }
    void TearDown() override {
        EntEdit_Show(0);
        status_SetPort(nullptr);
        EntEditFixture::TearDown();
    }

    static std::vector<int32_t> KindPages() {
        std::vector<int32_t> ids;
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (page->IsKindPage() && page->HasObjects())
                ids.push_back(page->GetPageId());
        return ids;
    }
    template <class T>
    static T* Page(int32_t pageId) {
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (page->GetPageId() == pageId)
                return dynamic_cast<T*>(page);
        return nullptr;
    }
    static kelControl* Control(int32_t id) { return Window()->FindControl(id); }
    // The user brings the page's tab forward.
    static void ShowTab(int32_t pageId) { ASSERT_TRUE(Window()->Tabs()->SelectPage(pageId)); }
    static std::string Shown(int32_t id) {
        char text[256] = {};
        Control(id)->GetText(text, sizeof text);
        return text;
    }
    static void Put(int32_t id, const char* text) { Control(id)->SetText(text); }
    static void Apply() {
        kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
        kelDialog::SendEvent(Window(), ENTEDIT_APPLY, &pushed);
    }
    // The user picks a row of the page's list.
    static void Pick(kelEntEditCtlPage* page, EntEditPointList& points, int32_t row) {
        points.List()->SetCurSel(row);
        kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        page->HandleEvent(points.Ids().list, &changed);
    }
    static std::vector<std::string> Lines(EntEditPointList& points) {
        std::vector<std::string> lines;
        int32_t count = 0;
        points.List()->GetCount(&count);
        for (int32_t i = 0; i < count; ++i) {
            char text[128] = {};
            points.List()->GetText(i, text, sizeof text);
            lines.emplace_back(text);
        }
        return lines;
    }
    int Said(uint32_t id) const {
        int n = 0;
        for (const std::string& t : status_.texts)
            n += t == IString_Text(id) ? 1 : 0;
        return n;
    }

    // A spline of a kind (1 fit points, 3 control points, 4 handles) through
    // n points on a gentle arc.
    BSplClass* AddSpline(uint8_t kind, int n, double y0 = 0.0) {
        std::vector<Pt3D> pts;
        for (int i = 0; i < n; ++i)
            pts.emplace_back(i, y0 + 0.1 * i * i, 0);
        BSplClass* spline = nullptr;
        BSplClass::FromPoints(pts.data(), n, kind, &spline);
        EXPECT_NE(spline, nullptr);
        if (spline != nullptr) {
            EXPECT_TRUE(ModelList->Append(spline));
        }
        return spline;
    }
    PolyClass* AddPolygon(uint8_t subType, std::vector<Pt3D> points, double count = 0) {
        auto* p = new PolyClass();
        p->SetSubType(subType);
        p->Block().countOrShape = count;
        p->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        p->Update();
        EXPECT_TRUE(ModelList->Append(p));
        return p;
    }
    MeshClass* AddMesh(std::vector<Pt3D> nodes) {
        auto* mesh = new MeshClass(nodes.data(), static_cast<int>(nodes.size()));
        mesh->SetSubType(MESH_PLAIN);
        EXPECT_TRUE(ModelList->Append(mesh));
        return mesh;
    }
    MeshClass* AddCurveMesh(uint8_t subType, double segments, int16_t method) {
        auto* mesh = new MeshClass();
        mesh->SetSubType(subType);
        mesh->Fields().pointsPerCurve = segments;
        mesh->Fields().samplingKind = method;
        EXPECT_TRUE(ModelList->Append(mesh));
        return mesh;
    }

    StatusSpy status_;
};

// Entities that note the undo action each page records them with.
template <class Base>
struct Recording : Base {
    using Base::Base;
    int16_t Undo(int action, int32_t value) override {
        actions.push_back(action);
        return Base::Undo(action, value);
    }
    std::vector<int> actions;
};

// The point list: an edit survives picking another row (and the same row
// again) and shows at once in the refilled list at the same top index; only
// rows moved by 1e-6 or more are written.
TEST_F(PointPages, ThePointListKeepsEditsAndWritesOnlyMovedRows) {
    BSplClass* spline = AddSpline(BSPL_CONTROL_POINTS, 40);
    ASSERT_NE(spline, nullptr);
    const std::vector<Pt3D> before = PointsOf(spline);
    Select({spline});
    auto* page = Page<kelVectorSplEditPage>(56);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(KindPages(), std::vector<int32_t>{56});
    EntEditPointList& points = page->Points();
    ASSERT_EQ(Lines(points).size(), 40u);
    Pick(page, points, 3);
    points.List()->SetTopIndex(2);
    int32_t top = -1;
    points.List()->GetTopIndex(&top);
    Put(VECTORSPLPAGE_POINTS.x, "17.5");
    Pick(page, points, 5);
    EXPECT_EQ(points.CurrentRow(), 5);
    EXPECT_EQ(Lines(points)[3].rfind("17.5", 0), 0u) << Lines(points)[3];
    int32_t after = -1;
    points.List()->GetTopIndex(&after);
    EXPECT_EQ(after, top) << "the refilled list keeps its scroll position";

    // Typed into row 5, then row 5 picked again: the typing is kept.
    Put(VECTORSPLPAGE_POINTS.y, "-4");
    Pick(page, points, 5);
    EXPECT_EQ(points.Rows()[5].edited.y, -4.0);
    EXPECT_EQ(Shown(VECTORSPLPAGE_POINTS.y), "-4.0");

    // Row 7 moved by less than 1e-6: never written.
    Pick(page, points, 7);
    char nudged[64];
    std::snprintf(nudged, sizeof nudged, "%.9f", before[7].x + 4e-7);
    Put(VECTORSPLPAGE_POINTS.x, nudged);
    const int16_t undo = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), undo + 1);
    const std::vector<Pt3D> now = PointsOf(spline);
    ASSERT_EQ(now.size(), before.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (i == 3)
            EXPECT_EQ(now[i], Pt3D(17.5, before[3].y, before[3].z));
        else if (i == 5)
            EXPECT_EQ(now[i], Pt3D(before[5].x, -4.0, before[5].z));
        else
            EXPECT_EQ(std::memcmp(&now[i], &before[i], sizeof(Pt3D)), 0) << "row " << i;
    }
    // Nothing typed: nothing recorded; Undo gives every point back.
    const int16_t applied = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), applied);
    undo_Undo(0);
    EXPECT_TRUE(SameBits(PointsOf(spline), before));
}

// Which rows each page lists, its group title and whether it takes the selection.
TEST_F(PointPages, EachPageListsItsOwnRows) {
    BSplClass* fit = AddSpline(BSPL_THROUGH_POINTS, 6);
    BSplClass* fit2 = AddSpline(BSPL_THROUGH_POINTS, 4, 5.0);
    BSplClass* handles = AddSpline(BSPL_HANDLES, 5);
    BSplClass* vector = AddSpline(BSPL_CONTROL_POINTS, 7);
    BSplClass* vector2 = AddSpline(BSPL_CONTROL_POINTS, 5, 3.0);
    ASSERT_TRUE(fit && fit2 && handles && vector && vector2);
    PolyClass* free = AddPolygon(POLY_FREE, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}});
    MeshClass* quad = AddMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    MeshClass* tri = AddMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    MeshClass* eight = AddMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    std::vector<Pt3D> more = PointsOf(eight);
    for (int i = 0; i < 4; ++i)
        more.push_back(more[static_cast<std::size_t>(i)] + Pt3D(0, 0, 1));
    eight->AssignPts(more.data(), 8);
    const std::string word = IString_Text(2375);

    struct Case {
        const char* what;
        std::vector<EntData*> selection;
        std::vector<int32_t> pages;
        int32_t group;
        std::size_t rows;
        std::string title;
    };
    const Case cases[] = {
        {"a fit-point spline", {fit}, {16}, SPLINEPAGE_POINTS.group, 6, word + " 1 / 6"},
        {"a spline with handles, its points hidden",
         {handles},
         {79},
         BEZSPLINEPAGE_POINTS.group,
         5,
         word + " 1 / 5"},
        {"a control-point spline", {vector}, {56}, VECTORSPLPAGE_POINTS.group, 7, word + " 1 / 7"},
        {"two control-point splines", {vector, vector2}, {}, 0, 0, ""},
        {"a control-point spline and a polygon", {vector, free}, {}, 0, 0, ""},
        {"a free polygon", {free}, {17}, POLYPAGE_POINTS.group, 3, word + " 1 / 3"},
        {"a 4-point mesh", {quad}, {18}, MESHARBPAGE_POINTS.group, 4, word + " 1 of 4"},
        {"a 3-point mesh", {tri}, {18}, MESHARBPAGE_POINTS.group, 3, word + " 1 of 3"},
        {"two meshes", {quad, tri}, {}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        EXPECT_EQ(KindPages(), c.pages) << c.what;
        if (c.pages.empty())
            continue;
        EXPECT_EQ(Shown(c.group), c.title) << c.what;
        auto* list = dynamic_cast<kelListControl*>(Control(c.group + 7));
        ASSERT_NE(list, nullptr) << c.what;
        int32_t count = 0;
        list->GetCount(&count);
        EXPECT_EQ(static_cast<std::size_t>(count), c.rows) << c.what;
    }

    // Handles shown: every def point.
    handles->Flags().displayOptions |= 1;
    Select({handles});
    EXPECT_EQ(Page<kelBezSplineEditPage>(79)->Points().Rows().size(), 10u);
    EXPECT_EQ(Shown(BEZSPLINEPAGE_POINTS.group), word + " 1 / 10");

    // Two fit-point splines: only the tangent part; the points stay as they were.
    Select({fit, fit2});
    EXPECT_EQ(KindPages(), std::vector<int32_t>{16});
    ShowTab(16);
    EXPECT_FALSE(Control(SPLINEPAGE_POINTS.list)->IsVisible());
    EXPECT_FALSE(Control(SPLINEPAGE_POINTS.x)->IsVisible());
    EXPECT_TRUE(Control(SPLINEPAGE_START_ANGLE)->IsVisible());
    const std::vector<Pt3D> fitBefore = PointsOf(fit);
    Put(SPLINEPAGE_POINTS.x, "99");
    Apply();
    EXPECT_TRUE(SameBits(PointsOf(fit), fitBefore)) << "with two splines Apply never touches points";

    // An 8-point mesh shows its counts only, and Apply leaves it alone.
    Select({quad});
    Select({eight});
    auto* mesh = Page<kelMeshArbEditPage>(18);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->Editable());
    EXPECT_EQ(Shown(MESHARBPAGE_VERTICES), std::to_string(eight->VertexCount()));
    const std::vector<Pt3D> kept = PointsOf(eight);
    const int16_t undo = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_TRUE(SameBits(PointsOf(eight), kept));
}

// A 4-point mesh: X of point 2 typed, point 3 picked, Apply moves only point 2.
TEST_F(PointPages, AMeshMovesOnlyTheTypedPoint) {
    MeshClass* quad = AddMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const std::vector<Pt3D> before = PointsOf(quad);
    Select({quad});
    auto* page = Page<kelMeshArbEditPage>(18);
    ASSERT_NE(page, nullptr);
    const int16_t undo = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), undo) << "nothing changed: nothing recorded";
    Select({quad});
    Pick(page, page->Points(), 2);
    Put(MESHARBPAGE_POINTS.x, "3");
    Pick(page, page->Points(), 3);
    Apply();
    EXPECT_EQ(UndoCount(), undo + 1);
    const std::vector<Pt3D> after = PointsOf(quad);
    ASSERT_EQ(after.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(after[i], i == 2 ? Pt3D(3, 1, 0) : before[i]) << i;
}

// Each page records its object with its own undo action: the control-point
// spline with 1 (its points), the others with 6 (their own data and points).
TEST_F(PointPages, EachPageRecordsWithItsUndoAction) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < 5; ++i)
        pts.emplace_back(i, 0.1 * i * i, 0);
    auto* vector = new Recording<BSplClass>(pts.data(), 5, BSPL_CONTROL_POINTS);
    auto* fit = new Recording<BSplClass>(pts.data(), 5, BSPL_THROUGH_POINTS);
    auto* polygon = new Recording<PolyClass>();
    polygon->SetSubType(POLY_FREE);
    const Pt3D ring[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}};
    polygon->AssignPts(ring, 4);
    const Pt3D nodes[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    auto* mesh = new Recording<MeshClass>(nodes, 4);
    mesh->SetSubType(MESH_PLAIN);
    for (EntData* e : std::vector<EntData*>{vector, fit, polygon, mesh}) {
        e->Update();
        ASSERT_TRUE(ModelList->Append(e));
    }
    struct Case {
        EntData* object;
        int32_t xField;
        std::vector<int>* actions;
        int expected;
    };
    const Case cases[] = {
        {vector, VECTORSPLPAGE_POINTS.x, &vector->actions, UNDO_PTS},
        {fit, SPLINEPAGE_POINTS.x, &fit->actions, UNDO_MISC_DATA},
        {polygon, POLYPAGE_POINTS.x, &polygon->actions, UNDO_MISC_DATA},
        {mesh, MESHARBPAGE_POINTS.x, &mesh->actions, UNDO_MISC_DATA},
    };
    for (const Case& c : cases) {
        Select({c.object});
        c.actions->clear();
        Put(c.xField, "-2.5");
        Apply();
        EXPECT_EQ(*c.actions, std::vector<int>{c.expected}) << c.xField;
        EXPECT_EQ(c.object->RefPts(0).x, -2.5) << c.xField;
    }
}

// End tangents: mixed fixed states show the third state with the angle
// field off; a click chooses; ticked writes status 1 on both; a typed angle
// turns both handles, each keeping its length.
TEST_F(PointPages, TangentsMergeAndATypedAngleTurnsEveryHandle) {
    BSplClass* a = AddSpline(BSPL_THROUGH_POINTS, 5);
    BSplClass* b = AddSpline(BSPL_THROUGH_POINTS, 5, 4.0);
    ASSERT_TRUE(a && b);
    a->SetSlopeStatus(0, 1);
    b->SetSlopeStatus(0, 0);
    Select({a, b});
    auto* page = Page<kelSplineEditPage>(16);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->StartFixed()->IsIndeterminate());
    EXPECT_FALSE(IsWindowEnabled(Control(SPLINEPAGE_START_ANGLE)->GetHwnd()));
    kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
    page->HandleEvent(SPLINEPAGE_START_FIXED, &clicked);
    EXPECT_FALSE(page->StartFixed()->IsIndeterminate());
    EXPECT_FALSE(IsWindowEnabled(Control(SPLINEPAGE_START_ANGLE)->GetHwnd())) << "clear: the angle stays off";
    page->StartFixed()->SetCheck(1);
    page->HandleEvent(SPLINEPAGE_START_FIXED, &clicked);
    EXPECT_FALSE(page->StartFixed()->IsIndeterminate());
    page->StartFixed()->SetCheck(1);
    Apply();
    EXPECT_EQ(a->SlopeStatus(0), 1);
    EXPECT_EQ(b->SlopeStatus(0), 1);

    // Both fixed, pointing differently: blank and on; left blank writes no
    // angle; 30 turns both at their present distances.
    a->SetStartSlopeAngle(10);
    b->SetStartSlopeAngle(70);
    const double da = Pt3D_Distance(a->RefPts(0), a->RefPts(a->SlopeStart()));
    const double db = Pt3D_Distance(b->RefPts(0), b->RefPts(b->SlopeStart()));
    Select({a, b});
    EXPECT_EQ(Shown(SPLINEPAGE_START_ANGLE), "");
    EXPECT_TRUE(IsWindowEnabled(Control(SPLINEPAGE_START_ANGLE)->GetHwnd()));
    const int16_t undo = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), undo) << "nothing changed";
    Select({a, b});
    Put(SPLINEPAGE_START_ANGLE, "30");
    Apply();
    EXPECT_NEAR(a->StartSlopeAngle(), 30, 1e-9);
    EXPECT_NEAR(b->StartSlopeAngle(), 30, 1e-9);
    EXPECT_NEAR(Pt3D_Distance(a->RefPts(0), a->RefPts(a->SlopeStart())), da, 1e-9);
    EXPECT_NEAR(Pt3D_Distance(b->RefPts(0), b->RefPts(b->SlopeStart())), db, 1e-9);
}

// Polygon kinds: mixed regular kinds show only outline and fill; side
// counts within 3 to 100; the inscribed/circumscribed choice alone changes
// the subtype; bad sizes are refused with a message.
TEST_F(PointPages, PolygonValuesFollowTheirKind) {
    PolyClass* inscribed = AddPolygon(POLY_INSCRIBED, {{0, 0, 0}, {2, 0, 0}}, 6);
    PolyClass* circumscribed = AddPolygon(POLY_CIRCUMSCRIBED, {{9, 0, 0}, {11, 0, 0}}, 5);
    Select({inscribed, circumscribed});
    auto* page = Page<kelPolygonEditPage>(17);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Kind(), POLYPAGE_MIXED_KIND);
    ShowTab(17);
    EXPECT_TRUE(Control(POLYPAGE_OUTLINE)->IsVisible());
    EXPECT_FALSE(Control(POLYPAGE_SIZE)->IsVisible());
    auto* outline = dynamic_cast<kelDropDownControl*>(Control(POLYPAGE_OUTLINE));
    ASSERT_NE(outline, nullptr);
    outline->SetCurSel(0);
    Apply();
    EXPECT_EQ(inscribed->Block().outline, 0);
    EXPECT_EQ(circumscribed->Block().outline, 0);
    EXPECT_EQ(inscribed->Block().countOrShape, 6);
    EXPECT_EQ(inscribed->IsSubType(), POLY_INSCRIBED);

    struct Sides {
        const char* typed;
        double sides;
        int refused;
    };
    for (const Sides& c : {Sides{"2", 6, 1}, Sides{"101", 6, 1}, Sides{"3", 3, 0}, Sides{"100", 100, 0}}) {
        status_.texts.clear();
        Select({inscribed});
        Put(POLYPAGE_SIDES, c.typed);
        Apply();
        EXPECT_EQ(inscribed->Block().countOrShape, c.sides) << c.typed;
        EXPECT_EQ(Said(POLYPAGE_TEXT_SIDES), c.refused) << c.typed;
    }

    // Item 0 (circumscribed) on an inscribed polygon: the subtype only.
    const std::vector<Pt3D> points = PointsOf(inscribed);
    Select({inscribed});
    dynamic_cast<kelDropDownControl*>(Control(POLYPAGE_REGULAR_KIND))->SetCurSel(0);
    Apply();
    EXPECT_EQ(inscribed->IsSubType(), POLY_CIRCUMSCRIBED);
    EXPECT_EQ(inscribed->Block().countOrShape, 100);
    EXPECT_EQ(inscribed->RefPts(1), points[1]);

    // Sizes of 0 or below, star points past 50, words: refused, unchanged, history whole.
    PolyClass* star = AddPolygon(POLY_STAR, {{0, 0, 0}, {3, 0, 0}, {1, 1, 0}}, 5);
    PolyClass* rect = AddPolygon(POLY_RECT_CENTRE, {{0, 0, 0}, {2, 1, 0}});
    struct Bad {
        EntData* object;
        int32_t field;
        const char* typed;
        uint32_t message;  // 0: a beep
    };
    const Bad bad[] = {
        {circumscribed, POLYPAGE_SIZE, "0", POLYPAGE_TEXT_SIZE},
        {circumscribed, POLYPAGE_SIZE, "-1", POLYPAGE_TEXT_SIZE},
        {star, POLYPAGE_STAR_SIZE1, "0", POLYPAGE_TEXT_SIZE},
        {star, POLYPAGE_STAR_POINTS, "51", POLYPAGE_TEXT_STAR_POINTS},
        {rect, POLYPAGE_WIDTH, "-1", POLYPAGE_TEXT_SIZE},
        {rect, POLYPAGE_HEIGHT, "tall", 0},
    };
    for (const Bad& c : bad) {
        status_.texts.clear();
        beeps_.beeps = 0;
        const std::vector<Pt3D> kept = PointsOf(c.object);
        const PolyBlock block = static_cast<PolyClass*>(c.object)->Block();
        const int16_t undo = UndoCount();
        Select({c.object});
        Put(c.field, c.typed);
        Apply();
        EXPECT_TRUE(SameBits(PointsOf(c.object), kept)) << c.typed;
        EXPECT_EQ(std::memcmp(&block, &static_cast<PolyClass*>(c.object)->Block(), sizeof block), 0)
            << c.typed;
        EXPECT_EQ(UndoCount(), undo) << c.typed;
        if (c.message != 0)
            EXPECT_EQ(Said(c.message), 1) << c.typed;
        else
            EXPECT_EQ(beeps_.beeps, 1) << c.typed;
    }
    // A good width is written through the rectangle's own setter.
    Select({rect});
    Put(POLYPAGE_WIDTH, "6");
    Apply();
    EXPECT_NEAR(std::fabs(rect->Block().width), 6.0, 1e-12);
}

// A free polygon A, B, C, A: three rows; vertex 0 moved moves def points 0 and 3.
TEST_F(PointPages, AFreePolygonsFirstVertexMovesItsClosingPoint) {
    PolyClass* free = AddPolygon(POLY_FREE, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}});
    Select({free});
    auto* page = Page<kelPolygonEditPage>(17);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Points().Rows().size(), 3u);
    const int16_t undo = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), undo) << "nothing moved: nothing recorded";
    Select({free});
    Put(POLYPAGE_POINTS.x, "-1");
    Pick(page, page->Points(), 1);
    Put(POLYPAGE_POINTS.y, "words");
    beeps_.beeps = 0;
    Apply();
    EXPECT_EQ(beeps_.beeps, 1) << "a coordinate typed as words beeps";
    EXPECT_EQ(free->RefPts(0), Pt3D(-1, 0, 0));
    EXPECT_EQ(free->RefPts(3), Pt3D(-1, 0, 0));
    EXPECT_EQ(free->RefPts(1), Pt3D(4, 0, 0));
    EXPECT_EQ(UndoCount(), undo + 1);
    undo_Undo(0);
    EXPECT_EQ(free->RefPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(free->RefPts(3), Pt3D(0, 0, 0));
}

// Curve meshes: differing counts show blank, a typed 10 goes to both; 1 and
// 1,001 are refused; the method reaches subtype-5 meshes only.
TEST_F(PointPages, CurveMeshesTakeASegmentCountAndMethod) {
    MeshClass* a = AddCurveMesh(MESH_FROM_CURVES, 8, MESH_SAMPLE_ARC_LENGTH);
    MeshClass* b = AddCurveMesh(MESH_EXTRUDED, 12, 0);
    Select({a, b});
    EXPECT_EQ(KindPages(), std::vector<int32_t>{19});
    EXPECT_EQ(Shown(MESHCRVPAGE_SEGMENTS), "");
    const int16_t undo = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), undo);
    for (const char* bad : {"1", "1001", "70000"}) {
        status_.texts.clear();
        Select({a, b});
        Put(MESHCRVPAGE_SEGMENTS, bad);
        Apply();
        EXPECT_EQ(a->Fields().pointsPerCurve, 8) << bad;
        EXPECT_EQ(b->Fields().pointsPerCurve, 12) << bad;
        EXPECT_EQ(Said(MESHCRVPAGE_TEXT_SEGMENTS), 1) << bad;
        EXPECT_EQ(UndoCount(), undo) << bad;
    }
    Select({a, b});
    Put(MESHCRVPAGE_SEGMENTS, "10");
    dynamic_cast<kelDropDownControl*>(Control(MESHCRVPAGE_METHOD))->SetCurSel(2);
    Apply();
    EXPECT_EQ(a->Fields().pointsPerCurve, 10);
    EXPECT_EQ(b->Fields().pointsPerCurve, 10);
    EXPECT_EQ(a->Fields().samplingKind, 3);
    EXPECT_EQ(b->Fields().samplingKind, 0) << "the method reaches subtype 5 only";
    Select({b});
    ShowTab(19);
    EXPECT_FALSE(IsWindowEnabled(Control(MESHCRVPAGE_METHOD)->GetHwnd()));
    Select({a});
    ShowTab(19);
    EXPECT_TRUE(IsWindowEnabled(Control(MESHCRVPAGE_METHOD)->GetHwnd()));
}

// The marker is the page's own record: shown for the current row, taken
// away by a Reset (an empty selection), kept through an Apply's reload only
// for the row then current, and gone once the window closes.
TEST_F(PointPages, NoMarkerOutlivesResetApplyOrClose) {
    PolyClass* free = AddPolygon(POLY_FREE, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}});
    LineClass* line = AddLine({0, 9, 0}, {1, 9, 0});
    auto* page = Page<kelPolygonEditPage>(17);
    ASSERT_NE(page, nullptr);
    Select({free});
    ASSERT_TRUE(page->Points().MarkerShown()) << "the first row is marked";
    Select({line});
    EXPECT_FALSE(page->Points().MarkerShown()) << "another selection takes the marker away";
    Select({free});
    Pick(page, page->Points(), 1);
    EXPECT_TRUE(page->Points().MarkerShown());
    EXPECT_EQ(page->Points().CurrentRow(), 1);
    Put(POLYPAGE_POINTS.x, "5");
    Apply();
    EXPECT_EQ(free->RefPts(1), Pt3D(5, 0, 0));
    EXPECT_EQ(page->Points().CurrentRow(), 0) << "the reload marks its first row again";
    Select({});
    EXPECT_FALSE(page->Points().MarkerShown());
    Select({free});
    ASSERT_TRUE(page->Points().MarkerShown());
    EntEdit_Close(0);
    EXPECT_FALSE(page->Points().MarkerShown()) << "a closed window marks nothing";
    EXPECT_FALSE(page->HasObjects());
}

}  // namespace
}  // namespace torvex::test
