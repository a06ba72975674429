// DXF drawings out of the model under the program's wiring: every version
// read by ezdxf and by our own reader alike, the entity forms (circle or arc,
// the downward arc, ellipse or spline, conic, mesh face), the tables, the
// units, groups, hatches and the scope, bad input, and failures that leave
// the target as it was.
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "platform/dwg/dxf_database.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/ezdxf_check.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The fixture builds entities through the entapi calls or by constructor, puts them in the
// document's model, exports through the port and reads the file back. Files go into the fixture's
// directory, so a name used twice in a test is written over.
class DxfExport : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        // The pattern table outlives a single test and may already be there. The flag records
        // whether this set-up created it, so that TearDown frees only a table of its own making.
        ownTable_ = !pattern_HasTable();
        if (ownTable_)
            pattern_InitTableFrom(dir.file("none.lin"));
    }
    void TearDown() override {
        if (ownTable_)
            pattern_FreeTable();
        ProgramDocFixture::TearDown();
    }

    // A negative layer means the document's current one. The layer is set before the entity enters
    // the model, and the same typed pointer comes back, so a test can go on setting it up
    // afterwards, as the mesh does. The tests do not delete what they add.
    template <typename T>
    T* Add(T* entity, int16_t layer = -1) {
        entity->Flags().layer = layer >= 0 ? layer : document->layers->GetCurrentIndex();
        document->model->Append(entity);
        return entity;
    }
    // The status is not looked at here. A creation that gave no line would show as a null pointer
    // used in Add, so pass only ends that entapi accepts.
    EntData* Line(Pt3D a, Pt3D b, int16_t layer = -1) {
        int32_t status = 0;
        EntData* line = nullptr;
        entapi_CreateLine(&status, &a, &b, &line);
        return Add(line, layer);
    }
    int16_t Layer(const char* name) { return document->layers->AddLayer(name, 0, 0); }

    // Exports to the name; the port's answer.
    int16_t Export(const std::string& name, int16_t version = 3, int16_t units = 1, int16_t scope = 2) {
        // The port takes scope, DXF flag, units and version in that order, unlike the parameters
        // above. All but the flag are int16_t, so a swapped pair would still compile and only show
        // in the file.
        return dwg_Port().StartExport(Spec(name), scope, true, units, version);
    }
    // A failed read is recorded but does not stop the test, and the database comes back with
    // whatever was filled in. Callers should therefore assert sizes or types before they index its
    // entities.
    dwg::Database Read(const std::string& name) {
        dwg::Database db;
        dwg::Diagnostics diag;
        EXPECT_TRUE(dwg::ReadDxfFile(dir.file(name), db, diag)) << diag.error;
        return db;
    }
    // An old-style polyline is a POLYLINE record followed by its VERTEX records and a SEQEND.
    // Skipping the last two makes it count as one entity, so the list can be compared one to one
    // with what was added to the model.
    static std::vector<std::string> Types(const dwg::Database& db) {
        std::vector<std::string> types;
        for (const dwg::Record& e : db.entities)
            if (e.type != "VERTEX" && e.type != "SEQEND")
                types.push_back(e.type);
        return types;
    }

    bool ownTable_ = false;
};

// The numbers of an ezdxf listing line after its type and layer.
std::vector<double> Numbers(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    std::vector<double> values;
    in >> word >> word;
    while (in >> word)
        if (word.find('=') == std::string::npos)
            values.push_back(std::stod(word));
    return values;
}

// A point of the rational quadratic Bezier P0, A, P1 with weights 1, w, 1.
Pt3D ConicPoint(const Pt3D& p0, const Pt3D& a, const Pt3D& p1, double w, double t) {
    // Dividing by the sum of the weighted terms keeps the curve through P0 at t = 0 and P1 at t =
    // 1 whatever w is. With P0 (0,0), A (2,3), P1 (4,0), w = 1.5 and t = 0.5 the terms are 0.25,
    // 0.75 and 0.25, their sum is 1.25, and the point is (2, 1.8).
    const double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * w, b2 = t * t;
    return (p0 * b0 + a * b1 + p1 * b2) * (1.0 / (b0 + b1 + b2));
}

// The order in which entities are added here is the order of the expected types and the index used
// in the ezdxf listing later on. An entity put in between shifts all the indices after it.
TEST_F(DxfExport, EveryVersionOpensInEzdxfAndReadsBackAsTheEntitiesWritten) {
    int32_t status = 0;
    Line({0, 0, 0}, {10, 5, 0});
    const Pt3D origin(0, 0, 0);
    EntData* point = nullptr;
    entapi_CreatePoint(&status, &origin, &point);
    Add(point);
    // Sweeps just short of and clearly short of a whole turn.
    for (const double sweep : {359.9995, 359.99}) {
        EntData* arc = nullptr;
        // This call takes radians, while the Store functions take degrees. The sweep 0.0005
        // degrees short of a turn is expected as a CIRCLE, the one 0.01 short as an ARC, so the
        // two values bracket the export's tolerance for a closed circle.
        entapi_CreateArcAngles(&status, &origin, 3.0, 0.0, sweep * kPi / 180.0, &arc);
        ASSERT_NE(arc, nullptr);
        static_cast<CircleClass*>(arc)->StoreSweepAngle(sweep);
        Add(arc);
    }
    // An arc about the downward normal from 30 to 90 degrees.
    EntData* down = nullptr;
    entapi_CreateArcAngles(&status, &origin, 2.0, 0.0, kPi / 2, &down);
    auto* arc = static_cast<CircleClass*>(down);
    // With the normal down and the X axis kept, the arc's own Y axis points along world -Y, so an
    // angle of 30 lies at world angle -30. The arc from 30 to 90 thus covers world angles 270 to
    // 330, with start and end changing places.
    arc->SetNormal(Pt3D(0, 0, -1));
    arc->SetXAxis(Pt3D(1, 0, 0));
    arc->StoreStartAngle(30);
    arc->StoreEndAngle(90);
    arc->StoreSweepAngle(60);
    Add(down);
    // A whole ellipse and a half one.
    for (const double end : {359.99995, 180.0})
        Add(new EllipseClass(Pt3D(1, 1, 0), Pt3D(4, 0, 0), Pt3D(0, 0, 1), 0.0, end, 0.5, 2));
    const Pt3D p0(0, 0, 0), a(2, 3, 0), p1(4, 0, 0);
    auto* conic = new ConicClass();
    conic->SetSubType(CONIC_THREE_POINTS);
    // The two ends come first and the apex last, not in order along the curve. ConicPoint takes
    // them as end, apex, end.
    const Pt3D conicPts[3] = {p0, p1, a};
    conic->AssignPts(conicPts, 3);
    conic->SetSlopeControl(a);
    conic->SetRhoValue(0.6);
    conic->Update();
    Add(conic);
    std::vector<DPt3D> vertices;
    for (int i = 0; i < 7; ++i)
        vertices.push_back(DPt3D{static_cast<float>(i), static_cast<float>(i * i), 1.0f});
    // Only the last three of the seven vertices are used, so an export that wrote all of them, or
    // kept the model's indices, would fail the check on the face. A fourth point of -1 makes the
    // facet a triangle.
    MeshFacet facet;
    facet.point0 = 4, facet.point1 = 5, facet.point2 = 6, facet.point3 = -1;
    facet.normal0 = facet.normal1 = facet.normal2 = 0;
    const DPt3D up{0, 0, 1};
    auto* mesh = Add(new MeshClass(&facet, 1, vertices.data(), 7, &up, 1));
    mesh->SetSubType(MESH_PLAIN);

    // The mesh is one polyface mesh, so it reads back as one mesh.
    const std::vector<std::string> expected = {"LINE",    "POINT",  "CIRCLE", "ARC",     "ARC",
                                               "ELLIPSE", "SPLINE", "SPLINE", "POLYLINE"};
    // The model stores rho and the check needs the weight of the middle control point, so the
    // conversion is done once, with the modeling code's own function.
    const double w = conic_WeightOfRho(0.6);
    for (int16_t version = 0; version <= 6; ++version) {
        SCOPED_TRACE(version);
        const std::string name = "v" + std::to_string(version) + ".dxf";
        // Messages gather across exports, so they are cleared for each version. Otherwise one
        // version's message would be blamed on all that follow.
        messages.clear();
        ASSERT_EQ(Export(name, version), 1) << (messages.empty() ? "" : messages.back());
        EXPECT_TRUE(messages.empty()) << messages.front();
        const dwg::Database db = Read(name);
        // Indexed by the version argument. Versions 5 and 6 both give an AC1021 file, so this
        // variable cannot tell them apart.
        static const char* kNames[] = {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1021"};
        EXPECT_EQ(db.acadVersion, kNames[version]);
        std::vector<std::string> types = expected;
        if (version == 0)  // R12 has neither ELLIPSE nor SPLINE
            for (int i : {5, 6, 7})
                types[i] = "POLYLINE";
        EXPECT_EQ(Types(db), types);
        // Without ezdxf the checks by our own reader still run for each version, and only the
        // second opinion is dropped.
        if (!EzdxfAvailable())
            continue;
        const EzdxfListing listing = EzdxfRead(dir.file(name));
        ASSERT_TRUE(listing.ran) << listing.output;
        EXPECT_EQ(listing.auditErrors, 0) << listing.output;
        ASSERT_EQ(listing.entities.size(), types.size()) << listing.output;
        // rfind from position 0 is a starts-with test. The added space makes the whole type word
        // match, not just its beginning.
        for (size_t i = 0; i < types.size(); ++i)
            EXPECT_EQ(listing.entities[i].rfind(types[i] + " ", 0), 0u) << listing.entities[i];
        // The geometry is compared for version 3 only; the other versions are held to the types
        // and a clean audit.
        if (version != 3)
            continue;
        const std::vector<double> down3 = Numbers(listing.entities[4]);
        // Centre, radius 2, start and end angle, then an upward normal: the downward arc is
        // written as its mirror equivalent about +Z.
        const std::vector<double> expectedDown = {0, 0, 0, 2, 270, 330, 0, 0, 1};
        EXPECT_EQ(down3, expectedDown) << listing.entities[4];
        const std::vector<double> ellipse = Numbers(listing.entities[5]);
        ASSERT_EQ(ellipse.size(), 12u);
        // After three numbers each for the centre and the major axis comes the axis ratio at index
        // 6, then the start and end parameters in radians. The end stays at 359.99995 degrees and
        // is not rounded to a full turn.
        EXPECT_NEAR(ellipse[6], 0.5, 1e-9);
        EXPECT_NEAR(ellipse[8], 359.99995 * kPi / 180, 1e-9);
        // The half ellipse and the conic, sampled by ezdxf at five even parameters.
        const std::vector<double> half = Numbers(listing.entities[6]);
        ASSERT_EQ(half.size(), 15u);
        for (int k = 0; k < 5; ++k) {
            // The centre is (1, 1) and the half axes are 4 and 4 * 0.5 = 2. At k = 2 the parameter
            // is a quarter turn and the point must be (1, 3).
            const double u = kPi * k / 4;
            EXPECT_NEAR(half[3 * k], 1 + 4 * std::cos(u), 1e-6) << k;
            EXPECT_NEAR(half[3 * k + 1], 1 + 2 * std::sin(u), 1e-6) << k;
        }
        const std::vector<double> curve = Numbers(listing.entities[7]);
        ASSERT_EQ(curve.size(), 15u);
        for (int k = 0; k < 5; ++k) {
            const Pt3D p = ConicPoint(p0, a, p1, w, k / 4.0);
            EXPECT_NEAR(curve[3 * k], p.x, 1e-6) << k;
            EXPECT_NEAR(curve[3 * k + 1], p.y, 1e-6) << k;
        }
        // The three vertices the face uses, then its face record.
        const std::vector<double> face = Numbers(listing.entities[8]);
        // Model vertices 4, 5 and 6, each as (i, i * i, 1).
        const std::vector<double> corners = {4, 16, 1, 5, 25, 1, 6, 36, 1, 0, 0, 0};
        EXPECT_EQ(face, corners);
    }
}

TEST_F(DxfExport, LayerNamesColoursAndLineTypesAsTheDrawingNeedsThem) {
    // A positive number is a dash and a negative one a gap. The line type's total length is the
    // sum of their sizes, 0.5 + 0.25 = 0.75, which is checked further down.
    const double dashes[2] = {0.5, -0.25};
    ASSERT_TRUE(pattern_Add("DASH2", "__ __", 2, dashes));
    LayerClass& table = *document->layers;
    struct Case {
        std::string name;
        Color8 own;  // black: no colour of its own
        const char* pattern;
        std::string written;
        int color;
        std::string linetype;
        Color8 pen;  // the colour of the layer's pen, where an imported layer keeps its colour
    };
    const std::string longName(300, 'L');
    const Color8 none;
    // The order matters: "a b" and "a.b" both turn into "a_b", and the later one gets the suffix
    // "_2". Teal is not pure cyan and still expects 4, so colours are matched to a near index and
    // need not be exact.
    const std::vector<Case> cases = {
        // The program's layer "0" is the drawing's default layer, with its colour.
        {"0", {255, 0, 0}, "SOLID", "0", 1, "Continuous"},
        {"a b", {0, 0, 255}, "DASH2", "a_b", 5, "DASH2"},
        {"a.b", {0, 255, 0}, "SOLID", "a_b_2", 3, "Continuous"},
        {"Teal", {0, 255, 250}, "SOLID", "Teal", 4, "Continuous"},
        {"Plain", none, "SOLID", "Plain", 7, "Continuous"},
        {longName, none, "SOLID", std::string(255, 'L'), 7, "Continuous"},
        {"Walls", none, "SOLID", "Walls", 3, "Continuous", {0, 255, 0}},
        {"Shade", none, "SOLID", "Shade", 42, "Continuous", {166, 124, 0}},
    };
    for (const Case& c : cases) {
        const int16_t id = Layer(c.name.c_str());
        ASSERT_GE(id, 0) << c.name;
        if (c.own != none)
            table.SetColor(id, c.own);
        LineFont pen;
        table.GetPen(id, &pen);
        // A pattern that is not found gives a negative index. Cast straight to uint8_t, -1 would
        // become 255, so it is raised to 0 first.
        pen.SetPattern(static_cast<uint8_t>(std::max<int16_t>(0, pattern_FindExact(c.pattern))));
        if (c.pen != none)
            pen.SetColor(c.pen);
        // The pen is read, changed and stored back; changing the local one alone is not relied on
        // to reach the layer.
        table.SetPen(id, pen);
        // Each layer gets a line because one without entities is left out of the drawing, as the
        // layer "Empty" shows.
        Line({0, 0, 0}, {1, 1, 0}, id);
    }
    Layer("Empty");
    // The only entity on this layer is a member of a group that itself lies on another layer. The
    // test expects such a layer to be missing from the table as well.
    const int16_t membersOnly = Layer("Members");
    int32_t status = 0;
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "G", &group);
    Add(group);
    entapi_AddToGroup(&status, Line({0, 0, 0}, {2, 0, 0}, membersOnly), group);

    ASSERT_EQ(Export("tables.dxf"), 1);
    const dwg::Database db = Read("tables.dxf");
    std::vector<std::string> names;
    for (const dwg::Record& layer : db.Records("LAYER"))
        names.push_back(layer.Text(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 10));
        const dwg::Record* found = nullptr;
        for (const dwg::Record& layer : db.Records("LAYER"))
            if (layer.Text(2) == c.written)
                found = &layer;
        ASSERT_NE(found, nullptr);
        // Group 62 holds a layer's colour number, group 6 its line type and group 2 its name.
        EXPECT_EQ(found->Int(62), c.color);
        EXPECT_EQ(found->Text(6), c.linetype);
    }
    for (const char* absent : {"Empty", "Members", "SOLID"})
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
    // The flag proves that DASH2 was met at all; without it an empty LTYPE table would pass the
    // loop unnoticed.
    bool dashed = false;
    for (const dwg::Record& type : db.Records("LTYPE")) {
        EXPECT_NE(type.Text(2), "SOLID");
        if (type.Text(2) == "DASH2") {
            dashed = true;
            EXPECT_EQ(type.Real(40), 0.75);
        }
    }
    EXPECT_TRUE(dashed);
    // Exactly one message: the cut name is reported, while replaced characters and the added
    // suffix pass in silence.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Layer names cut to 255 characters: 1"), std::string::npos) << messages[0];
    if (EzdxfAvailable()) {
        const EzdxfListing listing = EzdxfRead(dir.file("tables.dxf"));
        EXPECT_EQ(listing.auditErrors, 0) << listing.output;
    }
}

TEST(DxfLayerColours, NamedColoursTakeTheirDrawingNumbers) {
    // Codes 0, 1, 6 and 9 share number 7, so the mapping cannot be turned back into a code.
    const int expected[10] = {7, 7, 1, 5, 3, 4, 7, 6, 2, 7};
    for (int code = 0; code < 10; ++code)
        EXPECT_EQ(dbfill_ColorIndex(code), expected[code]) << code;
}

TEST_F(DxfExport, EveryUnitScalesEachCoordinateOnceInGroupsAndHatchesToo) {
    Line({1, 2, 3}, {4, 5, 6});
    int32_t status = 0;
    const Pt3D c(1, 1, 0);
    EntData* circle = nullptr;
    entapi_CreateCircle(&status, &c, 2.0, &circle);
    Add(circle);
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "G", &group);
    Add(group);
    entapi_AddToGroup(&status, Line({0, 0, 0}, {1, 0, 0}), group);
    auto* hatch = new HatchClass();
    hatch->SetSubType(HATCH_FIXED);
    const Pt3D segment[2] = {{0, 0, 0}, {0, 2, 0}};
    // Two points make one hatch segment, which arrives in the drawing as a LINE of its own.
    hatch->AssignPts(segment, 2);
    hatch->SetColor(Color8(0, 128, 255));
    Add(hatch, Layer("Hatches"));

    // Lengths in the model are inches, and the factor turns them into the drawing's unit. Units 2
    // and 3 both give feet. The values -1 and 7 lie outside the known range and fall back to
    // inches.
    const struct {
        int16_t units;
        double factor;
        int insUnits;
    } cases[] = {{1, 1.0, 1},  {2, 1.0 / 12, 2}, {3, 1.0 / 12, 2}, {4, 25.4, 4},
                 {5, 2.54, 5}, {6, 0.0254, 6},   {-1, 1.0, 1},     {7, 1.0, 1}};
    for (const auto& u : cases) {
        SCOPED_TRACE(u.units);
        // Version 4 writes AC1018, the first format with true colour in group 420, which the hatch
        // check below needs.
        ASSERT_EQ(Export("units.dxf", 4, u.units), 1);
        const dwg::Database db = Read("units.dxf");
        EXPECT_EQ(db.insUnits, u.insUnits);
        const double s = u.factor;
        // The group writes no entity for itself, only its member, which is why four entities come
        // out. The indices below depend on this order.
        ASSERT_EQ(Types(db), (std::vector<std::string>{"LINE", "CIRCLE", "LINE", "LINE"}));
        // Sixteen significant digits: within a few units of the last place.
        const dwg::Record& line = db.entities[0];
        EXPECT_DOUBLE_EQ(line.Real(10), 1 * s);
        EXPECT_DOUBLE_EQ(line.Real(31), 6 * s);
        EXPECT_DOUBLE_EQ(db.entities[1].Real(40), 2 * s);
        // Scaling a member twice, once with its group and once by itself, would give 645.16 in
        // millimetres instead of 25.4.
        EXPECT_DOUBLE_EQ(db.entities[2].Real(11), 1 * s) << "a group member, once";
        EXPECT_DOUBLE_EQ(db.entities[3].Real(21), 2 * s) << "a hatch line, once";
        // Red, green and blue are packed from the high byte down: 0, 128 and 255 give 0x0080FF.
        EXPECT_EQ(db.entities[3].Int(420), 0x0080FF) << "in the hatch's colour";
        const dwg::HeaderVariable* ltscale = db.FindHeader("$LTSCALE");
        ASSERT_NE(ltscale, nullptr);
        // The line type scale follows the unit factor, so dashes keep their proportion to the
        // scaled geometry.
        EXPECT_DOUBLE_EQ(ltscale->groups.at(0).number, s);
    }
}

// The bytes of every entity's flag record that an export might touch.
std::vector<int> FlagBytes(const std::vector<EntData*>& model) {
    // Four numbers for each entity in model order, so a changed flag, a moved entity and a
    // different entity count all make two snapshots unequal.
    std::vector<int> bytes;
    for (const EntData* e : model)
        for (int b : {int(e->Flags().hiddenState), int(e->Flags().selected), int(e->Flags().deleteState),
                      int(e->Flags().ownerViewId)})
            bytes.push_back(b);
    return bytes;
}

TEST_F(DxfExport, GroupsAndTheSelectionScopeLeaveTheModelAsItWas) {
    int32_t status = 0;
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "G", &group);
    Add(group);
    EntData* live = Line({0, 0, 0}, {1, 0, 0});
    EntData* gone = Line({0, 0, 0}, {2, 0, 0});
    for (EntData* member : {live, gone})
        entapi_AddToGroup(&status, member, group);
    // Deleted only after it joined the group, so the group still refers to a member that must not
    // be written.
    gone->Flags().deleteState = ENT_DELETED;
    EntData* chosen = Line({0, 0, 0}, {3, 0, 0});
    Line({0, 0, 0}, {4, 0, 0});
    EntData* symbol = nullptr;
    const Pt3D origin(0, 0, 0);
    entapi_CreateSymbolDef(&status, &origin, "Bolt", &symbol);
    ASSERT_NE(symbol, nullptr);
    symbol->Flags().hiddenState = 1;
    Add(symbol);
    // Of the plain lines only this one is selected. The live member is not selected itself and
    // must come along through its group.
    chosen->Flags().selected = 1;
    group->Flags().selected = 1;

    // Taken after the last flag is set and compared after each scope, so the second export is
    // known to start from an unchanged model.
    const std::vector<int> before = FlagBytes(Entities(document->model.get()));
    const size_t count = Entities(document->model.get()).size();
    struct Case {
        int16_t scope;
        std::vector<double> ends;  // x of each LINE's end written
    };
    // The lines are told apart by the x of their ends. Scope 2 takes the whole model and gives 1,
    // 3 and 4; scope 3 takes the selection and drops the unselected 4. The deleted member would
    // show as 2.
    for (const Case& c : {Case{2, {1, 3, 4}}, Case{3, {1, 3}}}) {
        SCOPED_TRACE(c.scope);
        ASSERT_EQ(Export("scope.dxf", 3, 1, c.scope), 1);
        const dwg::Database db = Read("scope.dxf");
        std::vector<double> ends;
        for (const dwg::Record& e : db.entities)
            ends.push_back(e.Real(11));
        EXPECT_EQ(ends, c.ends) << "the group writes its live member only";
        ASSERT_FALSE(db.blocks.empty());
        EXPECT_EQ(db.blocks.back().Name(), "Bolt") << "symbol definitions in every scope";
        EXPECT_EQ(FlagBytes(Entities(document->model.get())), before);
        EXPECT_EQ(Entities(document->model.get()).size(), count);
    }
}

// A drawing view's generated line, which belongs to the view, leaves the
// export as a piece of the view on the sheet, once, in the chosen unit.
TEST_F(DxfExport, ADrawingViewWritesItsPiecesOnTheSheetWithNoOwningView) {
    auto* view = new AuxViewClass();
    view->SetSubType(AUXVIEW_MODEL);
    auto camera = std::make_unique<ViewClass>();
    // The camera looks straight down Z with Y up, so view coordinates equal the model's x and y
    // and the expected numbers need no rotation.
    camera->SetEyeAndTarget(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    view->SetCamera(std::move(camera));
    // The middle of these two points, (110, 45), is where the camera's target lands on the sheet.
    // With scale 2 the line from x = 1 to x = 2 runs from 110 + 2 = 112 to 114, at y = 45.
    view->SetPtsArray({Pt3D(100, 50, 0), Pt3D(120, 40, 0)});
    AuxViewSettings& settings = view->Settings();
    settings.frameMinX = -10, settings.frameMaxX = 10, settings.frameMinY = -5, settings.frameMaxY = 5;
    settings.scale = 2.0;
    Add(view);
    EntData* generated = Line({1, 0, 0}, {2, 0, 0});
    // The owner id keeps the line from being written directly as a model entity, and the link
    // below lets the view find it. Both are set up so that one LINE is expected, neither none nor
    // two.
    generated->Flags().ownerViewId = 77;
    link_Add(view, generated, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
    for (const auto& [units, s] : {std::pair<int16_t, double>{1, 1.0}, {4, 25.4}}) {
        SCOPED_TRACE(units);
        ASSERT_EQ(Export("view.dxf", 3, units), 1);
        const dwg::Database db = Read("view.dxf");
        ASSERT_EQ(Types(db), std::vector<std::string>{"LINE"}) << "the generated line only through its view";
        EXPECT_DOUBLE_EQ(db.entities[0].Real(10), 112 * s);
        EXPECT_DOUBLE_EQ(db.entities[0].Real(11), 114 * s);
        EXPECT_DOUBLE_EQ(db.entities[0].Real(20), 45 * s);
    }
    EXPECT_EQ(generated->Flags().ownerViewId, 77) << "the view's own line as it was";
    EXPECT_EQ(generated->RefPts(0), Pt3D(1, 0, 0));
}

TEST_F(DxfExport, BadEntitiesAreCountedAndTheRestIsWritten) {
    EntData* bad = Line({0, 0, 0}, {1, 1, 0});
    // The line is created with good ends, and only then is the x of its second point replaced.
    bad->SetPts(1, std::numeric_limits<double>::quiet_NaN(), 0, 0);
    Line({0, 0, 0}, {2, 2, 0});
    const size_t count = Entities(document->model.get()).size();
    // Leaving out an entity does not fail the export: the answer stays 1 and the message carries
    // the count.
    ASSERT_EQ(Export("bad.dxf"), 1);
    EXPECT_EQ(Types(Read("bad.dxf")), std::vector<std::string>{"LINE"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("coordinates that are not numbers: 1"), std::string::npos) << messages[0];
    EXPECT_EQ(Entities(document->model.get()).size(), count);
    // NaN compares unequal to itself, so isnan is the way to see that the value is still there.
    EXPECT_TRUE(std::isnan(bad->RefPts(1).x)) << "the model as it was";
}

TEST_F(DxfExport, AFailedWriteAnswersNoneAndLeavesTheTargetAsItWas) {
    Line({0, 0, 0}, {1, 1, 0});
    // A regular file stands where the path needs a folder, so the target cannot be created at all.
    WriteFileBytes(dir.file("plain"), "not a folder");
    messages.clear();
    EXPECT_EQ(Export("plain/x.dxf"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("The DXF file could not be written"), std::string::npos) << messages[0];

    // A write that fails part way: the file-size limit stops it.
    for (int i = 0; i < 200; ++i)
        Line({0, 0, 0}, {double(i), 1, 0});
    WriteFileBytes(dir.file("kept.dxf"), "old content");
    messages.clear();
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns an error that the export can report. It has to be ignored before the limit
    // drops.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, because a process may raise that again up to its hard limit
    // without privileges. The 200 lines make the drawing well over 4096 bytes.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    // The answer is kept and checked only after the limit and the handler are back. Both apply to
    // the whole process, and an assertion that left the test in between would pass them on to
    // later tests.
    const int16_t answer = Export("kept.dxf");
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be written"), std::string::npos) << messages[0];
    // The old bytes must survive a write that had already begun, and the loop below checks that no
    // partial temporary file stays behind.
    EXPECT_EQ(ReadFileBytes(dir.file("kept.dxf")), "old content");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    messages.clear();
    // The false asks for DWG instead of DXF. The export is refused with a single message and no
    // file is created, not even an empty one.
    EXPECT_EQ(dwg_Port().StartExport(Spec("part.dwg"), 2, false, 1, 3), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"DWG drawings cannot be written; export as DXF"});
    EXPECT_FALSE(std::filesystem::exists(dir.file("part.dwg")));
}

}  // namespace
}  // namespace torvex::test
