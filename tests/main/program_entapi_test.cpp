// The importer functions under the program's wiring, shaped like an importer:
// one entity of each kind the program has is built through the functions,
// collected in the importer's list and handed to the document (progress, the
// hide-flag rule, views into the view list and its menu); the document is
// saved and opened again, and every value is read back through the getters.
// Meshes: the polygon mesh's faces open and closed in M and N, faces of 3 and
// 4 corners and the degenerate refusal, the grid's normals, the extrusion
// mesh linked to its curve, all saved and read back; and the extrusion
// normal's placement of circles and points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/light/light.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/math/lines.h"
#include "modeling/ports/status_port.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// The named-view menu as the view list rebuilds it.
class MenuHost : public ViewHost {
  public:
    bool MenuExists(int16_t) const override { return true; }
    // Items of other menus are dropped, so the list holds the named views alone and can be
    // compared as a whole. The text is copied into a string, which keeps it valid after the call
    // has returned.
    void AppendMenuItem(int16_t menu, const char* text, int32_t) override {
        if (menu == VIEW_MENU_SHOW_NAMED)
            items.emplace_back(text);
    }
    std::vector<std::string> items;
};

// Counts the progress calls instead of drawing them. The total and position are overwritten by
// each call while the two counters add up, so a test can tell one report per entity from a single
// report, and can see that the end was announced exactly once.
class Progress : public StatusPort {
  public:
    void ui_SpinBusy(const std::string&, int32_t total, int32_t position) override {
        last = position;
        count = total;
        ++steps;
    }
    void ui_EndProgress() override { ++ended; }
    int steps = 0, last = -1, count = 0, ended = 0;
};

// Fixture whose helpers carry a test from loose entities to a reopened document. AddAll hands the
// entities over, SaveAndReopen writes them out and replaces the document, and Model lists what was
// read. A fatal assertion inside a helper ends only that helper, not the test that called it.
class ProgramEntApi : public ProgramDocFixture {
  protected:
    // Saves the document and opens it into a fresh one, as a new window would.
    void SaveAndReopen() {
        const std::string path = dir.file("imported.tx");
        ASSERT_EQ(DOC_SaveNative(SpecOf(path), FILETYPE_NATIVE, DOC_SAVE_AS), 1)
            << (messages.empty() ? "" : messages[0]);
        // The current views are unset before the view list is emptied, so that none of them still
        // refers to a view the list has let go. After this, a view found by name can only have
        // come from the file.
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        // The import needs a view list in working order, so a fresh view with screen extents is
        // appended and made current before the file is read.
        auto* top = new ViewClass();
        top->SetSubType(3);
        top->SetScreenExtents(0, 0, 400, 400);
        views_.Append(top);
        view_SetCurrent(top);
        // The binding is taken off before the assignment below destroys the old document, so the
        // program never holds a pointer to a dead one. Entity pointers taken before this call must
        // not be used afterwards; tests fetch new ones through Model().
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        ASSERT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages[0]);
    }
    // The model's entities in list order.
    std::vector<EntData*> Model() const { return Entities(ModelList); }

    // Hands a list of new entities to the document.
    void AddAll(const std::vector<EntData*>& entities, int16_t hide = 0) {
        // The list is only a carrier: it is filled in the order given, which is the order the
        // tests later index by, and is deleted once the document has taken the entities. A
        // non-zero hide turns on the rule that hides entities carrying the importer's mark.
        kelList* list = nullptr;
        ASSERT_EQ(entapi_NewEntityList(nullptr, &list), 0);
        for (EntData* e : entities)
            ASSERT_EQ(entapi_AddToEntityList(nullptr, list, e), 0);
        ASSERT_EQ(entapi_AddEntitiesToModel(nullptr, &list, 0, hide), 0);
        EXPECT_EQ(entapi_DeleteEntityList(nullptr, list), 0);
    }
};

TEST_F(ProgramEntApi, AnImporterBuildsEveryKindAndTheSavedDocumentReadsBack) {
    kelList* list = nullptr;
    ASSERT_EQ(entapi_NewEntityList(nullptr, &list), 0);
    // The order of the add calls fixes the indexes used after reopening: the point becomes
    // read[0], the line read[1], and so on to the light at read[9]. A new kind added in the middle
    // shifts all later indexes and changes the expected step count.
    auto add = [&](EntData* e) {
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(entapi_AddToEntityList(nullptr, list, e), 0);
    };
    ASSERT_EQ(entapi_CreateLayer(nullptr, "Imported", 1, 0, 255), 0);

    const Pt3D o(0, 0, 0), x(4, 0, 0), z(0, 0, 1);
    EntData* point = nullptr;
    const Pt3D p(1, 2, 3);
    ASSERT_EQ(entapi_CreatePoint(nullptr, &p, &point), 0);
    add(point);
    EntData* line = nullptr;
    ASSERT_EQ(entapi_CreateLine(nullptr, &o, &x, &line), 0);
    // The line alone carries the common attributes, and each is read back from read[1] after
    // reopening. The weight goes in as a double and comes back as a float.
    EXPECT_EQ(entapi_SetColor(nullptr, line, Color8(200, 10, 20)), 0);
    EXPECT_EQ(entapi_SetName(nullptr, line, "Edge"), 0);
    EXPECT_EQ(entapi_SetWeightD(nullptr, line, 3.0), 0);
    EXPECT_EQ(entapi_SetPatScale(nullptr, line, 2.5f), 0);
    EXPECT_EQ(entapi_SetShowDefPoints(nullptr, line, 1), 0);
    EXPECT_EQ(entapi_SetLegacyByte(nullptr, line, 42), 0);
    EXPECT_EQ(entapi_SetLayerByName(nullptr, line, "Imported", 0), 0);
    add(line);
    const Pt3D zig[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    EntData* polyline = nullptr;
    ASSERT_EQ(entapi_CreateLineArray(nullptr, zig, 3, &polyline), 0);
    add(polyline);
    // The construction line reaches twice the view's width beyond its points.
    auto* window = new ViewClass();
    window->SetScreenExtents(0, 0, 400, 400);
    // This has to be set before the construction line is created, because its length is taken from
    // the current view at that moment.
    window->SetViewWindow(0, 0, 0, 100, 100, 0);
    views_.Append(window);
    view_SetCurrent(window);
    EntData* xline = nullptr;
    ASSERT_EQ(entapi_CreateXLine(nullptr, &o, &x, &xline), 0);
    add(xline);
    EntData* circle = nullptr;
    const Pt3D c(5, 5, 0);
    ASSERT_EQ(entapi_CreateCircle(nullptr, &c, 2.0, &circle), 0);
    // The importer marks it as one to hide.
    circle->SetImportWord(0x00020003u);
    add(circle);
    EntData* arc = nullptr;
    const Pt3D s(1, 0, 0), e(0, 1, 0);
    // Centre, start and end lie a quarter turn apart at distance 1 about the z axis, so the arc
    // must read back with radius 1 and angles from 0 to 90 degrees.
    ASSERT_EQ(entapi_CreateArc(nullptr, CIRCLE_ARC_CENTER_ENDS, &o, &s, &e, &z, 0.0, &arc), 0);
    add(arc);
    EntData* ellipse = nullptr;
    const Pt3D axisEnd(3, 0, 0);
    // Start angle, end angle and axis ratio, in that order: a full turn whose second axis is half
    // the first, so 1.5 against the 3 given by axisEnd.
    const double values[3] = {0.0, 360.0, 0.5};
    ASSERT_EQ(entapi_CreateEllipseAxes(nullptr, &o, &axisEnd, values, &ellipse), 0);
    add(ellipse);
    const Pt3D wave[4] = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}};
    EntData* spline = nullptr;
    ASSERT_EQ(entapi_CreateSplineFromPoints(nullptr, wave, 4, &spline), 0);
    add(spline);
    EntData* face = nullptr;
    const Pt3D q[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ASSERT_EQ(entapi_CreateFace(nullptr, &q[0], &q[1], &q[2], &q[3], &face), 0);
    add(face);
    EntData* light = nullptr;
    const Pt3D lamp(0, 0, 10);
    ASSERT_EQ(entapi_CreateLight(nullptr, &lamp, &o, LIGHT_SPOT, 1.0, 0.5, 0.0, 0.6, 30.0, &light), 0);
    add(light);
    EntData* view = nullptr;
    const Pt3D eye(10, 10, 10), up(0, 0, 1);
    ASSERT_EQ(entapi_CreateView(nullptr, "Imported View", &eye, &o, &up, &view), 0);
    add(view);

    MenuHost menus;
    Progress progress;
    {
        ViewHostScope scope(&menus);
        // The port points at a local object, so it is set just before the hand-over and removed
        // straight after it. The scope around it does the same for the menu host.
        status_SetPort(&progress);
        ASSERT_EQ(entapi_AddEntitiesToModel(nullptr, &list, 1, 1), 0);
        status_SetPort(nullptr);
    }
    EXPECT_EQ(list->GetCount(), 0) << "the list is left empty";
    EXPECT_EQ(progress.steps, 11);
    EXPECT_EQ(progress.count, 11);
    EXPECT_EQ(progress.ended, 1);
    // The plain view appended earlier for the construction line is in the same view list but has
    // no name, so it must not show up here.
    EXPECT_EQ(menus.items, (std::vector<std::string>{"Imported View"}));
    // Comparing pointers shows that the view list took the very object the importer built, not a
    // copy of it.
    EXPECT_EQ(views_.TailEntity(), view);
    EXPECT_EQ(circle->Flags().hiddenState, 1);
    EXPECT_EQ(entapi_DeleteEntityList(nullptr, list), 0) << "the kept list goes, the entities stay";

    SaveAndReopen();
    const std::vector<EntData*> read = Model();
    ASSERT_EQ(read.size(), 10u) << "the view went into the view list";
    Pt3D got, got2;
    EXPECT_EQ(entapi_GetPointPos(nullptr, &got, read[0]), 0);
    EXPECT_EQ(got, p);
    EXPECT_EQ(entapi_GetLineEnds(nullptr, &got, &got2, read[1]), 0);
    EXPECT_EQ(got, o);
    EXPECT_EQ(got2, x);
    Color8 color;
    EXPECT_EQ(entapi_GetColor(nullptr, read[1], &color), 0);
    EXPECT_EQ(color, Color8(200, 10, 20));
    char name[80];
    EXPECT_EQ(entapi_GetName(nullptr, read[1], name, sizeof name), 0);
    EXPECT_STREQ(name, "Edge");
    float weight = 0, scale = 0;
    EXPECT_EQ(entapi_GetWeight(nullptr, read[1], &weight), 0);
    EXPECT_FLOAT_EQ(weight, 3.0f);
    EXPECT_EQ(entapi_GetPatScale(nullptr, read[1], &scale), 0);
    EXPECT_FLOAT_EQ(scale, 2.5f);
    int16_t shown = 0;
    EXPECT_EQ(entapi_GetShowDefPoints(nullptr, read[1], &shown), 0);
    EXPECT_EQ(shown, 1);
    uint8_t legacy = 0;
    EXPECT_EQ(entapi_GetLegacyByte(nullptr, read[1], &legacy), 0);
    EXPECT_EQ(legacy, 42);
    EXPECT_EQ(entapi_GetLayerName(nullptr, read[1], name, sizeof name), 0);
    EXPECT_STREQ(name, "Imported");
    int32_t count = 0;
    EXPECT_EQ(entapi_GetPoints(nullptr, &got, &count, read[2]), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(got, zig[0]);
    EXPECT_EQ(read[3]->IsSubType(), 3) << "a construction line";
    EXPECT_EQ(entapi_GetLineEnds2(nullptr, &got, &got2, read[3]), 0);
    // The window is 100 wide, so the reach is 200 on each side: from x = 0 back to -200, and from
    // x = 4 on to 204.
    EXPECT_NEAR(got.x, -200.0, 1e-9);
    EXPECT_NEAR(got2.x, 204.0, 1e-9);
    double r = 0, sa = 0, ea = 0, ratio = 0;
    EXPECT_EQ(entapi_GetCircle(nullptr, &got, &r, read[4]), 0);
    EXPECT_EQ(got, c);
    EXPECT_DOUBLE_EQ(r, 2.0);
    EXPECT_EQ(read[4]->Flags().hiddenState, 1) << "hidden by the importer's mark";
    EXPECT_EQ(entapi_GetArc(nullptr, &got, &r, &sa, &ea, read[5]), 0);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_NEAR(sa, 0.0, 1e-9);
    EXPECT_NEAR(ea, 90.0, 1e-9);
    EXPECT_EQ(entapi_GetEllipse(nullptr, &got, &got2, &ratio, &sa, &ea, read[6]), 0);
    EXPECT_NEAR(ratio, 0.5, 1e-12);
    EXPECT_EQ(got2, axisEnd);
    EXPECT_EQ(entapi_GetPoints(nullptr, &got, &count, read[7]), 0);
    EXPECT_EQ(read[7]->Type(), ENT_BSPL);
    EXPECT_EQ(count, 4);
    auto* mesh = dynamic_cast<MeshClass*>(read[8]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->FacetCount(), 1);
    EXPECT_EQ(mesh_CornerCount(mesh->Facets()[0]), 4);
    auto* lamp2 = dynamic_cast<LightClass*>(read[9]);
    ASSERT_NE(lamp2, nullptr);
    EXPECT_EQ(lamp2->Kind(), LIGHT_SPOT);
    EXPECT_EQ(entapi_GetColor(nullptr, lamp2, &color), 0);
    // The light was given its colour as fractions 1.0, 0.5 and 0.0. Half of 255 is 127.5, which is
    // cut down to 127, not rounded up to 128.
    EXPECT_EQ(color, Color8(255, 127, 0));
    EXPECT_DOUBLE_EQ(lamp2->Data().intensity, 0.6);
    EXPECT_DOUBLE_EQ(lamp2->Data().coneAngle, 30.0);
    ViewClass* named = view_FindViewByName("Imported View");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->IsSubType(), VIEW_SUBTYPE_NAMED);
}

TEST_F(ProgramEntApi, PolygonMeshFacesOpenAndClosedInMAndNSaveAndReadBack) {
    // A 3 x 4 grid of points, row by row.
    std::vector<Pt3D> grid;
    // The point in row i and column j gets index 4 * i + j, which is how the face corners below
    // are to be read. Index 6, for example, is row 1, column 2.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            grid.emplace_back(j, i, 0.1 * i * j);
    struct Case {
        int16_t closedM, closedN;
        int32_t faces;
        std::vector<int32_t> lastFace;
    };
    // Open directions give one face fewer than points, closed ones as many: 2 x 3 = 6, 3 x 3 = 9,
    // 2 x 4 = 8 and 3 x 4 = 12. Closing M joins row 2 to row 0, so the last face is 10, 11, 3, 2.
    // Closing N joins column 3 to column 0, and that face lists its column 0 corner first: 4, 7,
    // 11, 8.
    const Case cases[] = {
        {0, 0, 6, {6, 7, 11, 10}},
        {1, 0, 9, {10, 11, 3, 2}},
        {0, 1, 8, {4, 7, 11, 8}},
        {1, 1, 12, {8, 11, 3, 0}},
    };
    std::vector<EntData*> made;
    for (const Case& c : cases) {
        EntData* mesh = nullptr;
        ASSERT_EQ(entapi_CreatePolygonMesh(nullptr, grid.data(), 12, 3, 4, c.closedM, c.closedN, &mesh), 0);
        made.push_back(mesh);
    }
    // Rows x columns from import data are trusted only as far as the points reach.
    EntData* refused = reinterpret_cast<EntData*>(1);
    // The out pointer starts as a non-null dummy, so finding null afterwards proves that the
    // refusing call cleared it. Here 3 x 4 needs 12 points and only 11 are offered.
    EXPECT_EQ(entapi_CreatePolygonMesh(nullptr, grid.data(), 11, 3, 4, 0, 0, &refused), -1);
    EXPECT_EQ(refused, nullptr);
    // One row has no second row to form faces with, so it is refused even though 1 x 12 matches
    // the point count.
    EXPECT_EQ(entapi_CreatePolygonMesh(nullptr, grid.data(), 12, 1, 12, 0, 0, &refused), -1);
    EXPECT_EQ(entapi_CreatePolygonMesh(nullptr, grid.data(), 12, 40000, 40000, 0, 0, &refused), -1);
    EXPECT_EQ(entapi_CreateMeshGrid(nullptr, grid.data(), 12, 4, 4, &refused), -1);

    // Faces of 4 and 3 corners; a degenerate one is refused.
    const Pt3D q[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    EntData* quad = nullptr;
    ASSERT_EQ(entapi_CreateFace(nullptr, &q[0], &q[1], &q[2], &q[3], &quad), 0);
    const Pt3D nearFirst(0.00005, 0, 0);
    EntData* triangle = nullptr;
    // The fourth corner lies 0.00005 from the first, close enough to count as the same point, so
    // the face is stored with three corners.
    ASSERT_EQ(entapi_CreateFace(nullptr, &q[0], &q[1], &q[2], &nearFirst, &triangle), 0);
    const Pt3D along[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EntData* flat = reinterpret_cast<EntData*>(1);
    // The four points are distinct but lie on one line, so they span no area.
    EXPECT_EQ(entapi_CreateFace(nullptr, &along[0], &along[1], &along[2], &along[3], &flat), -1);
    EXPECT_EQ(flat, nullptr);

    // A grid on the plane z = x: every vertex normal is the plane's.
    std::vector<Pt3D> tilted;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            tilted.emplace_back(j, i, j);
    EntData* gridMesh = nullptr;
    ASSERT_EQ(entapi_CreateMeshGrid(nullptr, tilted.data(), 9, 3, 3, &gridMesh), 0);

    // An extrusion of a line, linked to it.
    EntData* line = nullptr;
    const Pt3D a(0, 0, 0), b(5, 0, 0), v(0, 0, 2);
    ASSERT_EQ(entapi_CreateLine(nullptr, &a, &b, &line), 0);
    EntData* extruded = nullptr;
    ASSERT_EQ(entapi_CreateExtrusionMesh(nullptr, line, &v, &extruded), 0);

    std::vector<EntData*> all = made;
    // The line goes in along with its extrusion because the link between them is checked after
    // reopening. The indexes that follow are 4 for the quad, 5 for the triangle, 6 for the grid, 7
    // for the line and 8 for the extrusion.
    all.insert(all.end(), {quad, triangle, gridMesh, line, extruded});
    AddAll(all);
    SaveAndReopen();
    const std::vector<EntData*> read = Model();
    ASSERT_EQ(read.size(), all.size());
    for (size_t k = 0; k < 4; ++k) {
        auto* mesh = dynamic_cast<MeshClass*>(read[k]);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->VertexCount(), 12) << k;
        ASSERT_EQ(mesh->FacetCount(), cases[k].faces) << k;
        const MeshFacet& first = mesh->Facets().front();
        EXPECT_EQ(std::vector<int32_t>({first.point0, first.point1, first.point2, first.point3}),
                  std::vector<int32_t>({0, 1, 5, 4}));
        const MeshFacet& last = mesh->Facets().back();
        EXPECT_EQ(std::vector<int32_t>({last.point0, last.point1, last.point2, last.point3}),
                  cases[k].lastFace)
            << k;
    }
    EXPECT_EQ(mesh_CornerCount(static_cast<MeshClass*>(read[4])->Facets()[0]), 4);
    EXPECT_EQ(mesh_CornerCount(static_cast<MeshClass*>(read[5])->Facets()[0]), 3);
    auto* normals = static_cast<MeshClass*>(read[6]);
    ASSERT_EQ(normals->NormalCount(), 9);
    EXPECT_EQ(normals->FacetCount(), 4);
    for (const DPt3D& n : normals->Normals()) {
        // The plane z = x has the normal (-1, 0, 1), which at unit length is -0.7071, 0, 0.7071.
        // The sign also checks that the normals point to the upper side.
        EXPECT_NEAR(n.x, -M_SQRT1_2, 1e-6);
        EXPECT_NEAR(n.y, 0.0, 1e-6);
        EXPECT_NEAR(n.z, M_SQRT1_2, 1e-6);
    }
    auto* extrusion = static_cast<MeshClass*>(read[8]);
    EXPECT_EQ(extrusion->IsSubType(), MESH_EXTRUDED);
    EXPECT_EQ(extrusion->Fields().extrusion, v);
    EXPECT_DOUBLE_EQ(extrusion->Fields().pointsPerCurve, ENTAPI_EXTRUSION_POINTS);
    EXPECT_EQ(extrusion->FacetCount(), 19);
    EntData* parent = nullptr;
    // The parent must be the line read from the file, so the link has been rebuilt between the new
    // entities.
    ASSERT_TRUE(link_FindParent(extrusion->LinkHead(), LINK_EXTRUDE_MESH, 1, &parent));
    EXPECT_EQ(parent, read[7]);
}

TEST_F(ProgramEntApi, SplinesNeedFourPointsAndAFailingUpdateLeavesNothing) {
    const Pt3D pts[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    EntData* out = reinterpret_cast<EntData*>(1);
    EXPECT_EQ(entapi_CreateSplineFromPoints(nullptr, pts, 3, &out), -1);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(entapi_CreateSplineFromPoints(nullptr, pts, 4, &out), 0);
    // These entities are never handed to a document, so the test owns them. Ownership is taken
    // before out is used again, as the next create call overwrites it.
    std::unique_ptr<EntData> spline(out);
    EXPECT_EQ(out->Type(), ENT_BSPL);
    EXPECT_EQ(out->IsSubType(), 3);
    // One control point builds no curve: the half-made spline is deleted.
    EXPECT_EQ(entapi_CreateBSpline(nullptr, 0, pts, 1, &out), -1);
    EXPECT_EQ(out, nullptr);
    const Pt3D t0(1, 0, 0), t1(0, 1, 0);
    ASSERT_EQ(entapi_CreateSplineTangents(nullptr, pts, 4, &t0, &t1, &out), 0);
    std::unique_ptr<EntData> through(out);
    // Reference points 0 to 3 are the points passed through, and the tangents follow as end
    // positions, not directions: (0,0,0) + (1,0,0) gives (1,0,0), and (3,1,0) + (0,1,0) gives
    // (3,2,0).
    EXPECT_EQ(out->RefPts(4), pts[0] + t0);
    EXPECT_EQ(out->RefPts(5), pts[3] + t1);
}

TEST_F(ProgramEntApi, TheExtrusionNormalMirrorsDownwardCurvesAndCarriesOthersOntoItsFrame) {
    const Pt3D o(0, 0, 0), s(1, 0, 0), e(0, 1, 0), z(0, 0, 1);
    EntData* arc = nullptr;
    ASSERT_EQ(entapi_CreateArc(nullptr, CIRCLE_ARC_CENTER_ENDS, &o, &s, &e, &z, 0.0, &arc), 0);
    std::unique_ptr<EntData> keepArc(arc);
    const Pt3D down(0, 0, -1);
    ASSERT_EQ(entapi_ApplyExtrusion(nullptr, arc, &down), 0);
    // Which end is called the start after mirroring is left open, so the check accepts the two
    // points in either order.
    Pt3D start, end;
    static_cast<CircleClass*>(arc)->GetEndPoints(&start, &end);
    // Mirrored in the plane of its X axis and the normal: y turns over.
    const bool ends =
        (Pt3D_Distance(start, Pt3D(1, 0, 0)) < 1e-9 && Pt3D_Distance(end, Pt3D(0, -1, 0)) < 1e-9) ||
        (Pt3D_Distance(end, Pt3D(1, 0, 0)) < 1e-9 && Pt3D_Distance(start, Pt3D(0, -1, 0)) < 1e-9);
    EXPECT_TRUE(ends) << start.x << " " << start.y << " / " << end.x << " " << end.y;

    const Pt3D n(1, 0, 0);
    for (const Pt3D& normal : {n, Pt3D(0, 1, 1)}) {
        Pt3D fx, fy;
        ASSERT_TRUE(Pt3D_MakeFrameAxes(normal, &fx, &fy));
        // The second normal, (0, 1, 1), is not of unit length, while the function receives it as
        // it stands. The expected values need the unit vector, or the point's third coordinate
        // would be stretched by the square root of 2.
        Pt3D fz = normal;
        fz.Normalize();
        EntData* point = nullptr;
        const Pt3D p(1, 2, 3);
        ASSERT_EQ(entapi_CreatePoint(nullptr, &p, &point), 0);
        std::unique_ptr<EntData> keep(point);
        ASSERT_EQ(entapi_ApplyExtrusion(nullptr, point, &normal), 0);
        Pt3D moved;
        ASSERT_EQ(entapi_GetPointPos(nullptr, &moved, point), 0);
        // The point's coordinates are read as distances along the frame's axes from the world
        // origin, so (1, 2, 3) lands at one fx, two fy and three fz.
        const Pt3D expected = fx * 1.0 + fy * 2.0 + fz * 3.0;
        EXPECT_LT(Pt3D_Distance(moved, expected), 1e-9) << normal.y;
        EntData* circle = nullptr;
        ASSERT_EQ(entapi_CreateCircle(nullptr, &o, 1.0, &circle), 0);
        std::unique_ptr<EntData> keepCircle(circle);
        ASSERT_EQ(entapi_ApplyExtrusion(nullptr, circle, &normal), 0);
        // The circle is centred on the origin, which the frame leaves in place, so its normal is
        // the value to check.
        EXPECT_LT(Pt3D_Distance(static_cast<CircleClass*>(circle)->GetNormal(), fz), 1e-9);
    }
}

}  // namespace
}  // namespace torvex::test
