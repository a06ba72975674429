// DXF entities into program entities under the program's wiring: the class
// lookup through parents, the pen of every converted class (colour, weight,
// pattern, pattern scale, layer), bulges, construction lines, classic
// polylines and meshes, exact splines, object coordinates, and damaged
// entities left out with a line in the import log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "platform/dwg/dxf_database.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/io/sat_write.h"
#include "tests/main/dxf_arc_cases.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/dwg/dxf_fixture.h"

namespace torvex::test {
namespace {

// An entity's groups after its type, handle and layer.
DxfGroups Entity(const std::string& type, const std::string& layer, const DxfGroups& groups) {
    // The counter is static, so it runs on through every call and every test of the process: the
    // first entity takes 0x101, the next 0x102, and no two entities joined into one drawing share
    // a handle.
    static int handle = 0x100;
    DxfGroups g = {{0, type}, {5, DxfNumber(++handle)}, {8, layer}};
    DxfAppend(g, groups);
    return g;
}

// A DXF point is spread over three groups, with y ten codes and z twenty codes above x. At(10,
// ...) writes 10, 20 and 30, At(13, ...) writes 13, 23 and 33, and At(210, ...) writes an
// extrusion as 210, 220 and 230.
DxfGroups At(int xCode, double x, double y, double z = 0.0) {
    return {{xCode, DxfNumber(x)}, {xCode + 10, DxfNumber(y)}, {xCode + 20, DxfNumber(z)}};
}

// The parts are appended in the order given, and that order matters in DXF: a group 0 opens a new
// entity, so an entity's own groups must all come before the next entity's. The same function
// joins groups into one entity and entities into one section.
DxfGroups Join(std::initializer_list<DxfGroups> parts) {
    DxfGroups all;
    for (const DxfGroups& part : parts)
        DxfAppend(all, part);
    return all;
}

// The flags in group 70 tell what the vertex belongs to: 32 for a 3D polyline, 64 for a mesh grid,
// 192 (128 + 64) for a polyface location. Group 42 is written even when the bulge is 0, which
// means a straight segment to the next vertex.
DxfGroups Vertex(int flags, double x, double y, double z = 0.0, double bulge = 0.0) {
    return Entity("VERTEX", "0", Join({At(10, x, y, z), {{70, DxfNumber(flags)}, {42, DxfNumber(bulge)}}}));
}

// A classic polyline: its head, vertices and end.
DxfGroups Classic(const DxfGroups& head, const std::vector<DxfGroups>& vertices) {
    // Group 66 set to 1 announces that VERTEX records follow, and the SEQEND below ends them.
    // Without that pair a reader could not tell where the polyline stops and the next entity
    // starts.
    DxfGroups all = Entity("POLYLINE", "0", Join({{{66, "1"}}, head}));
    for (const DxfGroups& v : vertices)
        DxfAppend(all, v);
    DxfAppend(all, Entity("SEQEND", "0", {}));
    return all;
}

// Builds a drawing from groups, writes it to the test's folder and reads it through DxfReader into
// the open document. Both import methods empty the model first, so Model() gives what the latest
// import made, in model order, and the tests match entities to expectations by index.
class DxfConvert : public ProgramPatternFixture {
  protected:
    // A drawing with the line type DASHED, the layer Walls (red, 0.50 mm,
    // DASHED), the layer Blue (colour 5) and the layer Ghost (green, of a line
    // type the drawing lacks), around the entities.
    bool Import(const DxfGroups& entities) {
        // Several tests import more than once into the same document. Without this the entities of
        // the earlier drawing would stay and shift the indices the tests rely on.
        document->model->Clear(1);
        // The two group 49 values are the pattern's elements: a dash of 0.5, then a gap of 0.25,
        // negative because the pen is up.
        const DxfGroups linetypes = {{0, "LTYPE"}, {2, "DASHED"}, {3, "__ __"},  {73, "2"},
                                     {49, "0.5"},  {74, "0"},     {49, "-0.25"}, {74, "0"}};
        // Group 370 is the line weight in hundredths of a millimetre, so 50 is 0.50 mm. Only Walls
        // has one; entities on Blue and Ghost without a weight of their own are expected to get
        // the default pen weight, -0.01. NOPE is deliberately not in the line type table.
        const DxfGroups layers = {{0, "LAYER"}, {2, "Walls"}, {62, "1"},  {370, "50"},       {6, "DASHED"},
                                  {0, "LAYER"}, {2, "Blue"},  {62, "5"},  {6, "Continuous"}, {0, "LAYER"},
                                  {2, "Ghost"}, {62, "3"},    {6, "NOPE"}};
        // The tables go ahead of the entities that refer to them by name, as in an ordinary DXF
        // file, and the closing EOF record ends the drawing.
        DxfGroups all = DxfSection("TABLES", Join({DxfTable("LTYPE", linetypes), DxfTable("LAYER", layers)}));
        DxfAppend(all, DxfSection("ENTITIES", entities));
        DxfAppend(all, {{0, "EOF"}});
        WriteFileBytes(dir.file("plan.dxf"), DxfAscii(all));
        return DxfReader().Import(Spec("plan.dxf"), 1, true, true, true, false);
    }

    // A drawing of the tables, blocks and entities given, and nothing else.
    bool ImportDrawing(const DxfGroups& tables, const DxfGroups& blocks, const DxfGroups& entities,
                       const std::string& version = "AC1015") {
        // Like Import it starts from an empty model. Unlike Import it writes a HEADER section with
        // the release in $ACADVER. The tables argument is made of whole tables from DxfTable, the
        // blocks argument of whole BLOCK to ENDBLK runs; an empty argument gives an empty section.
        document->model->Clear(1);
        DxfGroups all = DxfSection("HEADER", {{9, "$ACADVER"}, {1, version}});
        DxfAppend(all, DxfSection("TABLES", tables));
        DxfAppend(all, DxfSection("BLOCKS", blocks));
        DxfAppend(all, DxfSection("ENTITIES", entities));
        DxfAppend(all, {{0, "EOF"}});
        WriteFileBytes(dir.file("drawing.dxf"), DxfAscii(all));
        return DxfReader().Import(Spec("drawing.dxf"), 1, true, true, true, false);
    }

    // The list is taken afresh at each call, so it has to be fetched again after every import; a
    // list kept from before refers to the model as it was.
    std::vector<EntData*> Model() const { return Entities(document->model.get()); }
    std::string Log() const { return ReadFileBytes(DXFR_LogPath()); }
    // Layer ids are given out by the document, so the tests look them up by name and never write a
    // number.
    int16_t LayerId(const char* name) const { return document->layers->FindByName(name, 1, -1); }
};

// The size comes from the entity's own count of definition points. An entity with none gives an
// empty vector, so a caller that reads element 0 without checking the size relies on its kind
// having at least one point.
std::vector<Pt3D> Points(const EntData* e) {
    std::vector<Pt3D> points(static_cast<size_t>(e->NumDefPts()));
    for (int i = 0; i < e->NumDefPts(); ++i)
        e->GetPts(&points[static_cast<size_t>(i)], i);
    return points;
}

// The tolerance holds for each coordinate, not for the distance, so a failure names the axis that
// is off. These are EXPECT checks: the test goes on after a miss.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The three channels are compared exactly, with no tolerance. The colour is read from the entity's
// own pen, where a colour inherited from the layer must already have been resolved.
void ExpectColor(const EntData* e, int r, int g, int b, const std::string& what) {
    const Color8& c = e->Pen().GetColor();
    EXPECT_EQ(c.red, r) << what;
    EXPECT_EQ(c.green, g) << what;
    EXPECT_EQ(c.blue, b) << what;
}

// The published arbitrary-axis rule, written out on its own.
Pt3D ToWorld(const Pt3D& p, Pt3D n) {
    // The normal is taken by value, so scaling it to length 1 leaves the caller's vector alone.
    // The test passes (1, 1, 1), whose length of 1.732 would otherwise stretch the elevation by
    // that factor.
    n.Normalize();
    auto cross = [](const Pt3D& a, const Pt3D& b) {
        return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    // A normal within 1/64 of the world Z axis takes the world Y axis as its helper, because a
    // cross product with Z would be close to zero there. For (0, 0, -1) this gives ax = (-1, 0, 0)
    // and ay = (0, 1, 0), so the point (1, 2, 3) lands on (-1, 2, -3).
    Pt3D ax = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? cross(Pt3D(0, 1, 0), n)
                                                                     : cross(Pt3D(0, 0, 1), n);
    // The cross product of two unit vectors is shorter than 1 unless they are square to each
    // other. For the normal (1, 1, 1) it is about 0.816 long, and without this step x coordinates
    // would shrink by that factor.
    ax.Normalize();
    Pt3D ay = cross(n, ax);
    ay.Normalize();
    return ax * p.x + ay * p.y + n * p.z;
}

// Works on the converter table alone, with no document: its order, the row found for a record, and
// the registration of the converters with the walker.
TEST(DxfConverterSet, RowsInClassOrderAndLookupThroughParents) {
    ConverterSet set;
    const auto& rows = set.Rows();
    // The number of classes is pinned here; a converter row added or removed means changing it.
    ASSERT_EQ(rows.size(), 45u);
    // The comparison is strict, so it refuses a class listed twice as well as one out of place.
    // The order is that of the class names as text, not of the enum values.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(std::strcmp(DWGIN_ClassName(rows[i - 1].cls), DWGIN_ClassName(rows[i].cls)), 0) << i;

    // Makes the least record that can be classified: a type name and group 70. DWGIN_ClassOf needs
    // both, since one type name can stand for several classes.
    auto record = [](const std::string& type, int64_t flags) {
        dwg::Record r;
        r.type = type;
        r.groups.push_back({70, "", static_cast<double>(flags)});
        return r;
    };
    const struct {
        const char* type;
        // Written to group 70, whose meaning depends on the type: for a POLYLINE 8 is a 3D
        // polyline, 16 a polygon mesh and 64 a polyface mesh, for a DIMENSION 1 is aligned, and
        // for an INSERT 2 is a column count, which turns it into a multiple insert.
        int64_t flags;
        // The row the lookup must end on, which may belong to a parent class: ATTDEF and ATTRIB
        // have to arrive at Text, and an unknown type such as CUSTOM_THING at the root, Entity.
        DwgClass row;
        bool converts;  // the row's converter is one of ours that makes entities
    } cases[] = {{"LINE", 0, DwgClass::Line, true},
                 {"3DLINE", 0, DwgClass::Line, true},
                 {"ATTDEF", 0, DwgClass::Text, true},
                 {"ATTRIB", 0, DwgClass::Text, true},
                 {"INSERT", 0, DwgClass::BlockReference, true},
                 {"MTEXT", 0, DwgClass::MText, true},
                 {"CUSTOM_THING", 0, DwgClass::Entity, false},
                 {"POLYLINE", 0, DwgClass::Polyline2d, true},
                 {"POLYLINE", 8, DwgClass::Polyline3d, true},
                 {"POLYLINE", 16, DwgClass::PolygonMesh, true},
                 {"POLYLINE", 64, DwgClass::PolyFaceMesh, true},
                 {"DIMENSION", 1, DwgClass::AlignedDimension, true},
                 {"ACAD_TABLE", 0, DwgClass::Table, true},
                 {"3DSOLID", 0, DwgClass::Solid3d, true},
                 {"INSERT", 2, DwgClass::MInsertBlock, false},
                 {"WIPEOUT", 0, DwgClass::Wipeout, false},
                 {"LWPOLYLINE", 0, DwgClass::Polyline, true}};
    for (const auto& c : cases) {
        const ConverterRow& row = set.Find(DWGIN_ClassOf(record(c.type, c.flags)));
        EXPECT_EQ(row.cls, c.row) << c.type << " " << c.flags;
        // Asks for a converter on the rows marked true. For a row marked false both sides are
        // false whether or not it has a converter object, because a row can hold one that makes
        // nothing, as the two checks after the loop show.
        EXPECT_EQ(row.converter != nullptr && c.converts, c.converts) << c.type;
    }
    // The Entity and Viewport rows do hold a converter, and it answers null even for a record with
    // no groups. The calls go straight through the pointer, so both rows must keep one.
    dwg::Record empty;
    EntListClass list;
    EXPECT_EQ(set.Find(DwgClass::Entity).converter->convert(empty, list), nullptr);
    EXPECT_EQ(set.Find(DwgClass::Viewport).converter->convert(empty, list), nullptr);

    // Initialised, taken out and initialised again: the walker has our
    // converters exactly while the extension is initialised.
    dwg::Record line;
    // The walker looks converters up in registrations made outside this test's objects. The second
    // round shows that taking them out leaves nothing behind that stops a new start, and the test
    // ends with them taken out.
    line.type = "LINE";
    ExProtocolExtension extension;
    for (int round = 0; round < 2; ++round) {
        extension.Initialize();
        EXPECT_NE(dbdump_FindConverter(line), nullptr) << round;
        extension.Uninitialize();
        EXPECT_EQ(dbdump_FindConverter(line), nullptr) << round;
    }

    // A weight in group 370 is in hundredths of a millimetre, a pen weight in inches with a
    // negative sign. So 35 is 0.35 mm, and 0.35 / 25.4 = 35 / 2540 = 0.01378; 211 gives 0.08307.
    // The special value -3 (default) gives -0.01, while -1 (by layer) and -2 (by block) give 0.
    const struct {
        int64_t weight;
        double pen;
    } weights[] = {{-3, -0.01}, {35, -35.0 / 2540}, {0, -0.0}, {211, -0.0830709}, {-1, 0.0}, {-2, 0.0}};
    for (const auto& w : weights)
        EXPECT_NEAR(DWGIN_LineWeightToPen(w.weight), w.pen, 1e-7) << w.weight;
}

// Fourteen entities go in and ten come out, in the order of the drawing, so row i of the table
// below describes entity i. The last four entities are of kinds that make nothing; placed at the
// end, they do not shift the indices.
TEST_F(DxfConvert, EveryClassGetsItsKindPointsAndPen) {
    // Group 420 packs the colour as red, green and blue bytes, here 660510. Its line also carries
    // colour 5 (blue) in group 62, so the expected 10, 20, 30 shows that the true colour wins.
    const int64_t trueColor = (10 << 16) | (20 << 8) | 30;
    // Each entity tries one way to a pen. The first line sets its own colour, weight and line type
    // against those of Walls; others leave them to the layer, use the default weight -3, name a
    // line type in other letter case or one that does not exist, or take colour 0 and weight -2,
    // by block.
    const DxfGroups entities = Join({
        Entity("LINE", "Walls",
               Join({{{62, "1"}, {370, "35"}, {6, "CONTINUOUS"}}, At(10, 0, 0), At(11, 10, 0)})),
        Entity("LINE", "Walls",
               Join({{{62, "5"}, {420, DxfNumber(trueColor)}}, At(10, 1, 2, 3), At(11, 4, 5, 6)})),
        Entity("LINE", "Blue",
               Join({{{370, "-3"}, {6, "continuous"}, {48, "2.5"}}, At(10, 0, 0), At(11, 0, 1)})),
        Entity("POINT", "Walls", Join({{{62, "3"}, {6, "ByLayer"}}, At(10, 1, 2, 3)})),
        Entity("LINE", "Blue", Join({{{6, "NOSUCH"}}, At(10, 0, 0), At(11, 1, 1)})),
        Entity("LINE", "Blue", Join({{{6, "nosuch"}, {62, "0"}, {370, "-2"}}, At(10, 0, 0), At(11, 2, 2)})),
        Entity("LINE", "Ghost", Join({At(10, 0, 0), At(11, 3, 0)})),
        Entity("3DFACE", "Walls", Join({At(10, 0, 0), At(11, 1, 0), At(12, 1, 1), At(13, 0, 1)})),
        Entity("SOLID", "Blue",
               Join({{{62, "1"}}, At(10, 0, 0), At(11, 10, 0), At(12, 0, 1), At(13, 10, 1)})),
        Entity("TRACE", "Blue",
               Join({{{62, "1"}}, At(10, 0, 0), At(11, 10, 0), At(12, 0, 1), At(13, 10, 1)})),
        Entity("VIEWPORT", "0", At(10, 0, 0)),
        Entity("IMAGE", "0", At(10, 0, 0)),
        Entity("WIPEOUT", "0", At(10, 0, 0)),
        Entity("OLE2FRAME", "0", At(10, 0, 0)),
    });
    // The last message is added to the failure text only if there is one, since calling back() on
    // an empty vector is undefined.
    ASSERT_TRUE(Import(entities)) << (messages.empty() ? "" : messages.back());
    // Pattern 0 is what the rows expect for continuous lines, so DASHED must have a number above 0
    // for the two cases to be told apart.
    const int dashed = pattern_FindExact("DASHED");
    ASSERT_GT(dashed, 0);
    // The entity with colour and weight by block stands outside any block, so it has nothing to
    // inherit. It is expected to get what a fresh LineFont holds.
    const LineFont defaults;
    const struct {
        int type;
        int subType;  // -1: not checked
        // Left empty where the points are not compared, as for the mesh made from the 3DFACE.
        std::vector<Pt3D> points;
        Color8 color;
        // Negative inches, as in the weight table of the test above: Walls' 0.50 mm is -50 / 2540,
        // about -0.0197.
        double weight;
        int pattern;
        double patScale;
        const char* layer;
    } rows[] = {
        {ENT_LINE, -1, {{0, 0, 0}, {10, 0, 0}}, {255, 0, 0}, -35.0 / 2540, 0, 1.0, "Walls"},
        {ENT_LINE, -1, {{1, 2, 3}, {4, 5, 6}}, {10, 20, 30}, -50.0 / 2540, dashed, 1.0, "Walls"},
        {ENT_LINE, -1, {{0, 0, 0}, {0, 1, 0}}, {0, 0, 255}, -0.01, 0, 2.5, "Blue"},
        {ENT_POINT, -1, {{1, 2, 3}}, {0, 255, 0}, -50.0 / 2540, dashed, 1.0, "Walls"},
        {ENT_LINE, -1, {{0, 0, 0}, {1, 1, 0}}, {0, 0, 255}, -0.01, 0, 1.0, "Blue"},
        {ENT_LINE, -1, {{0, 0, 0}, {2, 2, 0}}, defaults.GetColor(), defaults.GetWeight(), 0, 1.0, "Blue"},
        {ENT_LINE, -1, {{0, 0, 0}, {3, 0, 0}}, {0, 255, 0}, -0.01, 0, 1.0, "Ghost"},
        {ENT_MESH, -1, {}, {255, 0, 0}, -50.0 / 2540, dashed, 1.0, "Walls"},
        {ENT_POLY, 5, {{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 0}}, {255, 0, 0}, -0.01, 0, 1.0, "Blue"},
        {ENT_POLY, 5, {{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 0}}, {255, 0, 0}, -0.01, 0, 1.0, "Blue"},
    };
    const std::vector<EntData*> model = Model();
    // The count is asserted before the loop because the loop indexes the model by row.
    ASSERT_EQ(model.size(), std::size(rows)) << "viewports, images, wipeouts and OLE frames make nothing";
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        const EntData* e = model[i];
        const std::string what = "row " + std::to_string(i);
        EXPECT_EQ(e->Flags().typeCode, row.type) << what;
        if (row.subType >= 0)
            EXPECT_EQ(e->Flags().subType, row.subType) << what;
        if (!row.points.empty()) {
            std::vector<Pt3D> points = Points(e);
            // For polygons the corners are asked for through the entity interface rather than read
            // as definition points. DXF lists a SOLID's corners in zigzag, (0,0), (10,0), (0,1),
            // (10,1); the rows expect them in order round the outline, so the last two must have
            // changed places.
            if (row.type == ENT_POLY) {
                Pt3D four[4];
                int32_t count = 0, status = 0;
                // The call takes a pointer to a non-const entity, hence the cast. The four corners
                // are copied over only after it has answered 0.
                ASSERT_EQ(entapi_GetFourPoints(&status, four, &count, const_cast<EntData*>(e)), 0) << what;
                points.assign(four, four + 4);
            }
            // Both vectors are indexed together below, so differing lengths have to stop the test
            // here.
            ASSERT_EQ(points.size(), row.points.size()) << what;
            for (size_t k = 0; k < points.size(); ++k)
                ExpectNear(points[k], row.points[k], 1e-9, what);
        }
        ExpectColor(e, row.color.red, row.color.green, row.color.blue, what);
        EXPECT_NEAR(e->Pen().GetWeight(), row.weight, 1e-7) << what;
        EXPECT_EQ(e->Pen().GetPattern(), row.pattern) << what;
        EXPECT_NEAR(e->Pen().GetPatScale(), row.patScale, 1e-6) << what;
        // NOSUCH, nosuch and NOPE name line types the drawing lacks. Their entities still have to
        // lie on their own layer, with pattern 0 in place of the missing one.
        EXPECT_EQ(e->Flags().layer, LayerId(row.layer)) << what;
    }
    // Entities 8 and 9 are the SOLID and the TRACE. Their rows above are alike in points and pen,
    // and the fill is what sets them apart.
    const auto* solid = dynamic_cast<const PolyClass*>(model[8]);
    const auto* trace = dynamic_cast<const PolyClass*>(model[9]);
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(solid->Block().fillColor.red, 255) << "a solid is filled in its pen colour";
    // Compared with a newly made PolyClass, so the check still holds if the default fill colour
    // changes. The red channel alone is compared.
    EXPECT_EQ(trace->Block().fillColor.red, PolyClass().Block().fillColor.red)
        << "a trace keeps the default fill";
    // The search is case sensitive, and the check depends on it: NOSUCH comes first in the drawing
    // and is logged, and nosuch, the same name in small letters, must not add a second line.
    // CONTINUOUS is built in and must not be reported although the line type table does not list
    // it.
    const std::string log = Log();
    const size_t first = log.find("NOSUCH");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("nosuch"), std::string::npos) << "one line for a missing line type: " << log;
    EXPECT_EQ(log.find("CONTINUOUS"), std::string::npos) << log;
}

// Each drawing's entities take the pens of its own layer table, though the
// drawing read before held layers of the same names; of two records of one
// name the first counts.
TEST_F(DxfConvert, EachDrawingsEntitiesTakeThePensOfItsOwnLayers) {
    // The second drawing turns the colours round: Walls is blue (5) and Blue is red (1). A pen
    // kept from the first drawing would show at once. Its second Walls record, green (3), must
    // have no effect.
    const struct {
        DxfGroups layers;
        Color8 walls, blue;
    } drawings[] = {
        {{{0, "LAYER"}, {2, "Walls"}, {62, "1"}, {0, "LAYER"}, {2, "Blue"}, {62, "5"}},
         {255, 0, 0},
         {0, 0, 255}},
        {{{0, "LAYER"},
          {2, "Walls"},
          {62, "5"},
          {0, "LAYER"},
          {2, "Walls"},
          {62, "3"},
          {0, "LAYER"},
          {2, "Blue"},
          {62, "1"}},
         {0, 0, 255},
         {255, 0, 0}},
    };
    for (size_t i = 0; i < std::size(drawings); ++i) {
        const std::string what = "drawing " + std::to_string(i);
        // Both drawings are read into the same document within one test, so what the first import
        // left in the document is there when the second begins. Neither line has a colour of its
        // own, so the layer decides.
        ASSERT_TRUE(ImportDrawing(DxfTable("LAYER", drawings[i].layers), {},
                                  Join({Entity("LINE", "Walls", Join({At(10, 0, 0), At(11, 1, 0)})),
                                        Entity("LINE", "Blue", Join({At(10, 0, 0), At(11, 0, 1)}))})))
            << what;
        const std::vector<EntData*> model = Model();
        ASSERT_EQ(model.size(), 2u) << what;
        ExpectColor(model[0], drawings[i].walls.red, drawings[i].walls.green, drawings[i].walls.blue, what);
        ExpectColor(model[1], drawings[i].blue.red, drawings[i].blue.green, drawings[i].blue.blue, what);
    }
}

// Every arc and elliptical arc comes in as the drawing shows it, whatever
// its ends: across 0 and 360, negative and over a whole turn.
TEST_F(DxfConvert, ArcsAndEllipsesRunCounterClockwiseFromStartToEndModuloATurn) {
    // The entities and the checks on them come from one shared set of cases, so they agree in
    // number and order.
    ASSERT_TRUE(Import(DxfArcCaseEntities()));
    // An ASSERT inside the helper only leaves the helper. This wrapper makes such a failure end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(ExpectDxfArcCasesMade(Model())) << Log();
    // front() is evaluated only when the check fails, that is when there is at least one message.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(DxfConvert, BulgesConstructionLinesAndClassicPolylines) {
    // A closed light-weight polyline with a half circle back to its start.
    ASSERT_TRUE(Import(Entity("LWPOLYLINE", "Walls",
                              {{90, "3"},
                               {70, "1"},
                               {10, "0"},
                               {20, "0"},
                               {10, "2"},
                               {20, "0"},
                               {10, "2"},
                               {20, "2"},
                               {42, "1"}})));
    // The vertices are (0,0), (2,0) and (2,2), and the bulge of 1 belongs to the last, so it bends
    // the closing segment back to (0,0). Two lines, an arc and the group make four.
    std::vector<EntData*> model = Model();
    ASSERT_EQ(model.size(), 4u);
    auto* group = dynamic_cast<GroupClass*>(model[3]);
    ASSERT_NE(group, nullptr) << "the members come first, the group last";
    EXPECT_EQ(group->Members().size(), 3u);
    EXPECT_EQ(model[0]->Flags().typeCode, ENT_LINE);
    EXPECT_EQ(model[1]->Flags().typeCode, ENT_LINE);
    // Reads an arc back through the entity interface and gives its sweep in degrees. Adding 720
    // before fmod keeps the result from being negative: from 225 to 45 the difference is -180,
    // which becomes 540 and then 180. A whole circle would come out as 0.
    auto arcOf = [](EntData* e, Pt3D* centre, double* radius, double* sweep) {
        double start = 0, end = 0;
        int32_t status = 0;
        EXPECT_EQ(entapi_GetArc(&status, centre, radius, &start, &end, e), 0);
        *sweep = std::fmod(end - start + 720.0, 360.0);
    };
    Pt3D centre;
    double radius = 0, sweep = 0;
    // A bulge is the tangent of a quarter of the sweep, so 1 means 4 * 45 = 180 degrees. The chord
    // from (2,2) to (0,0) is then the diameter, which puts the centre at (1,1) and makes the
    // radius the square root of 2.
    arcOf(model[2], &centre, &radius, &sweep);
    ExpectNear(centre, Pt3D(1, 1, 0), 1e-9, "half circle");
    EXPECT_NEAR(radius, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(sweep, 180.0, 1e-6);
    EXPECT_EQ(model[2]->Flags().layer, LayerId("Walls")) << "members lie on the polyline's layer";

    // A bulge of -1 turns clockwise about its centre.
    ASSERT_TRUE(Import(
        Entity("LWPOLYLINE", "0", {{90, "2"}, {10, "0"}, {20, "0"}, {42, "-1"}, {10, "2"}, {20, "0"}})));
    // An open polyline of two vertices has one segment, and still gets a group: the arc is entity
    // 0, the group entity 1.
    model = Model();
    ASSERT_EQ(model.size(), 2u);
    arcOf(model[0], &centre, &radius, &sweep);
    ExpectNear(centre, Pt3D(1, 0, 0), 1e-9, "reversed half circle");
    // The direction shows in the normal. Centre and radius are the same for a bulge of 1 and of
    // -1; an arc that runs clockwise seen from above is kept as one with its normal pointing down.
    auto* arc = dynamic_cast<CircleClass*>(model[0]);
    ASSERT_NE(arc, nullptr);
    ExpectNear(arc->GetNormal(), Pt3D(0, 0, -1), 1e-9, "reversed normal");

    // A single closed vertex: one segment, no group.
    ASSERT_TRUE(Import(Entity("LWPOLYLINE", "0", {{90, "1"}, {70, "1"}, {10, "3"}, {20, "4"}})));
    // Unlike the two-vertex polyline above, this one must not leave a group behind: the line
    // stands alone in the model.
    model = Model();
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0]->Flags().typeCode, ENT_LINE);

    // Rays and construction lines without a view: 20001 long, magenta, construction.
    const struct {
        const char* type;
        // Both pass through (1,2) along x. The ray starts there and ends at 1 + 20001. The
        // construction line goes 10000 back, to -9999, and 10001 forward, to 10002, so it has the
        // same length.
        Pt3D from, to;
    } infinite[] = {{"RAY", {1, 2, 0}, {20002, 2, 0}}, {"XLINE", {-9999, 2, 0}, {10002, 2, 0}}};
    for (const auto& c : infinite) {
        // The entity asks for red in group 62, so the magenta expected below shows that
        // construction lines do not take the drawing's colour.
        ASSERT_TRUE(Import(Entity(c.type, "0", Join({{{62, "1"}}, At(10, 1, 2), At(11, 1, 0)}))));
        model = Model();
        ASSERT_EQ(model.size(), 1u) << c.type;
        const std::vector<Pt3D> points = Points(model[0]);
        ASSERT_EQ(points.size(), 2u);
        ExpectNear(points[0], c.from, 1e-9, c.type);
        ExpectNear(points[1], c.to, 1e-9, c.type);
        EXPECT_EQ(model[0]->Flags().subType, LINE_CONSTRUCTION) << c.type;
        ExpectColor(model[0], 255, 0, 255, c.type);
    }

    // A closed 3D polyline closes; a 2D one with a bulge gets its arc.
    ASSERT_TRUE(
        Import(Classic({{70, "9"}}, {Vertex(32, 0, 0, 0), Vertex(32, 1, 0, 1), Vertex(32, 1, 1, 2)})));
    // Flags 9 are 8 for a 3D polyline plus 1 for closed. The three vertices become a single entity
    // of four points, the last on the first, with no group.
    model = Model();
    ASSERT_EQ(model.size(), 1u);
    const std::vector<Pt3D> points = Points(model[0]);
    ASSERT_EQ(points.size(), 4u);
    ExpectNear(points[3], points[0], 1e-12, "closed 3D polyline");
    ASSERT_TRUE(Import(Classic({{70, "0"}}, {Vertex(0, 0, 0, 0, -1), Vertex(0, 2, 0)})));
    // The same half circle as the light-weight polyline with bulge -1, now from classic VERTEX
    // records: again an arc and its group.
    model = Model();
    ASSERT_EQ(model.size(), 2u);
    arcOf(model[0], &centre, &radius, &sweep);
    ExpectNear(centre, Pt3D(1, 0, 0), 1e-9, "2D polyline bulge");
}

// Covers both meshes that DXF stores in POLYLINE records: one whose faces list vertex numbers, and
// one whose faces follow from a grid.
TEST_F(DxfConvert, PolyfaceAndPolygonMeshes) {
    ASSERT_TRUE(
        Import(Classic({{70, "64"}, {71, "3"}, {72, "1"}},
                       {Vertex(192, 0, 0), Vertex(192, 1, 0), Vertex(192, 0, 1),
                        Entity("VERTEX", "0", {{70, "128"}, {71, "1"}, {72, "-2"}, {73, "3"}, {74, "0"}})})));
    // The face record names vertices 1, -2 and 3, counted from 1. The minus sign only hides the
    // edge that starts there, so the corner is still vertex 2, and the 0 in group 74 says there is
    // no fourth corner.
    std::vector<EntData*> model = Model();
    ASSERT_EQ(model.size(), 1u);
    auto* mesh = dynamic_cast<MeshClass*>(model[0]);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->FacetCount(), 1);
    EXPECT_EQ(mesh_CornerCount(mesh->Facets()[0]), 3);

    // A grid of 3 rows and 4 columns, written row by row as groups 71 and 72 announce. The height
    // is 1 where row times column is odd, which lifts the vertices (1,1) and (3,1) and leaves the
    // cells around them not flat.
    auto grid = [](int flags) {
        std::vector<DxfGroups> vertices;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                vertices.push_back(Vertex(64, c, r, (r * c) % 2));
        return Classic({{70, DxfNumber(16 | flags)}, {71, "3"}, {72, "4"}}, vertices);
    };
    const struct {
        int flags;
        // Cells of the grid: open both ways (3-1) * (4-1) = 6; flag 32 closes the columns, giving
        // 2 * 4 = 8; flag 33 closes the rows as well, giving 3 * 4 = 12.
        int faces;
    } meshes[] = {{0, 6}, {32, 8}, {33, 12}};
    for (const auto& c : meshes) {
        ASSERT_TRUE(Import(grid(c.flags)));
        model = Model();
        ASSERT_EQ(model.size(), 1u) << c.flags;
        mesh = dynamic_cast<MeshClass*>(model[0]);
        ASSERT_NE(mesh, nullptr);
        // Counts triangles, despite its name: a facet with four corners adds 2, any other adds 1.
        // The sum is the same whether a cell comes in as one quad or as two triangles, so the test
        // does not tie the converter to either.
        int quads = 0;
        for (const MeshFacet& f : mesh->Facets())
            quads += mesh_CornerCount(f) == 4 ? 2 : 1;
        EXPECT_EQ(quads, 2 * c.faces) << c.flags << " (counted in triangles)";
    }
}

// A B-spline's point by de Boor's rule over homogeneous coordinates.
Pt3D DeBoor(int p, const std::vector<double>& u, const std::vector<Pt3D>& c, const std::vector<double>& w,
            double t) {
    // Finds the knot span that holds t. The bound n - 1 matters at the end of the curve: with the
    // knots of the test below and t = 3 the search stops at k = 5, the span from 2 to 3. Going on
    // would reach spans of no length, and the division further down would be by zero.
    const int n = static_cast<int>(c.size());
    int k = p;
    while (k < n - 1 && t >= u[static_cast<size_t>(k + 1)])
        ++k;
    // Takes the p + 1 control points that act on this span, k - p to k, each coordinate multiplied
    // by its weight. With weights of 1 this is the ordinary, non-rational curve.
    std::vector<double> x, y, z, h;
    for (int j = 0; j <= p; ++j) {
        const auto i = static_cast<size_t>(k - p + j);
        x.push_back(c[i].x * w[i]);
        y.push_back(c[i].y * w[i]);
        z.push_back(c[i].z * w[i]);
        h.push_back(w[i]);
    }
    // Each round blends neighbouring values in place. Going down from j = p keeps entry j - 1 at
    // its value from the round before until it has been used; going up would mix two rounds.
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const auto i = static_cast<size_t>(j + k - p);
            // Where t lies between the two knots this step spans, from 0 to 1. The span found
            // above has a length, and every interval used here contains it, so the divisor is
            // above zero.
            const double a = (t - u[i]) / (u[i + static_cast<size_t>(p) + 1 - static_cast<size_t>(r)] - u[i]);
            for (auto* v : {&x, &y, &z, &h})
                (*v)[static_cast<size_t>(j)] =
                    (1 - a) * (*v)[static_cast<size_t>(j - 1)] + a * (*v)[static_cast<size_t>(j)];
        }
    const auto top = static_cast<size_t>(p);
    // Dividing by the blended weight brings the point back from homogeneous coordinates.
    return Pt3D(x[top] / h[top], y[top] / h[top], z[top] / h[top]);
}

// The same control points go in once without and once with weights, and the curve made is compared
// with DeBoor, which shares no code with the converter. A curve given only by fit points follows.
TEST_F(DxfConvert, SplinesKeepTheirNurbsDataAndFitPointsTheirCurve) {
    const std::vector<Pt3D> control = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 0}, {6, 4, 2}, {8, 0, 0}};
    // Ten knots for six control points of degree 3, since 6 + 3 + 1 = 10. The end knots stand four
    // times, which makes the curve start and end on its outer control points.
    const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const struct {
        const char* what;
        std::vector<double> weights;  // empty: not rational
    } cases[] = {{"clamped cubic", {}}, {"rational", {1, 2, 0.5, 1, 3, 1}}};
    for (const auto& c : cases) {
        // Flag bit 4 marks a rational spline, hence 12 where weights follow and 8 where they do
        // not. Groups 71, 72 and 73 give the degree, the knot count and the control point count.
        DxfGroups g = {{70, c.weights.empty() ? "8" : "12"}, {71, "3"}, {72, "10"}, {73, "6"}};
        for (double k : knots)
            g.push_back({40, DxfNumber(k)});
        // Each weight is written right after its control point, so the points and the weights come
        // interleaved and must still be paired by order.
        for (size_t i = 0; i < control.size(); ++i) {
            DxfAppend(g, At(10, control[i].x, control[i].y, control[i].z));
            if (!c.weights.empty())
                g.push_back({41, DxfNumber(c.weights[i])});
        }
        ASSERT_TRUE(Import(Entity("SPLINE", "0", g)));
        const std::vector<EntData*> model = Model();
        ASSERT_EQ(model.size(), 1u) << c.what;
        EXPECT_EQ(model[0]->Flags().typeCode, ENT_ACURVE) << c.what;
        EXPECT_EQ(model[0]->Flags().subType, 20) << c.what;
        // The curve is checked in the modelling kernel, not through the entity's points. A
        // negative edge position is raised to 0, which takes the body's first edge.
        const KernelObject object = GEI_GetBody(model[0]);
        const auto edge = tvk::geom::CurveEdge::make(object.body, std::max(object.EdgePosition(), 0));
        ASSERT_NE(edge, nullptr) << c.what;
        // DeBoor needs a weight for each control point, so the curve without weights is given six
        // ones.
        const std::vector<double> weights = c.weights.empty() ? std::vector<double>(6, 1.0) : c.weights;
        for (int i = 0; i < 50; ++i) {
            // Fifty values from 0 to 3, both ends included. The point is compared at the same
            // parameter, so the knots must have been kept as well: a curve of the right shape with
            // another parametrisation would fail.
            const double t = 3.0 * i / 49.0;
            tvk::Point3 p;
            ASSERT_TRUE(edge->evaluate(edge->toNormalised(t), &p, nullptr));
            ExpectNear(Pt3D(p.x, p.y, p.z), DeBoor(3, knots, control, weights, t), 1e-6, c.what);
        }
    }

    // Fit points only: a curve through every fit point, along its end tangents.
    const std::vector<Pt3D> fit = {{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {6, 2, 0}};
    // Neither knots nor control points are given. Group 74 announces four fit points in groups 11,
    // and groups 12 and 13 hold the tangents at the start and at the end.
    DxfGroups g = {{70, "8"}, {71, "3"}, {74, "4"}};
    DxfAppend(g, At(12, 1, 0, 0));
    DxfAppend(g, At(13, 0, 1, 0));
    for (const Pt3D& p : fit)
        DxfAppend(g, At(11, p.x, p.y, p.z));
    ASSERT_TRUE(Import(Entity("SPLINE", "0", g)));
    const std::vector<EntData*> model = Model();
    ASSERT_EQ(model.size(), 1u);
    const KernelObject object = GEI_GetBody(model[0]);
    const auto edge = tvk::geom::CurveEdge::make(object.body, std::max(object.EdgePosition(), 0));
    ASSERT_NE(edge, nullptr);
    // The drawing does not say at which parameter the curve passes a fit point, so the nearest
    // point of the curve is looked up and its distance has to be practically nothing.
    for (const Pt3D& p : fit) {
        tvk::geom::CurveFoot foot;
        ASSERT_TRUE(edge->closestPoint(tvk::Point3{p.x, p.y, p.z}, foot));
        EXPECT_LT(std::hypot(foot.point.x - p.x, foot.point.y - p.y, foot.point.z - p.z), 1e-6);
    }
    // Only the direction is compared, not the length: y divided by the length is 0 for the start
    // tangent (1,0,0) and 1 for the end tangent (0,1,0). The parameters 0 and 1 are the normalised
    // ends of the edge.
    tvk::Point3 at, d;
    ASSERT_TRUE(edge->evaluate(0.0, &at, &d));
    EXPECT_NEAR(d.y / std::hypot(d.x, d.y, d.z), 0.0, 1e-9) << "the start tangent";
    ASSERT_TRUE(edge->evaluate(1.0, &at, &d));
    EXPECT_NEAR(d.y / std::hypot(d.x, d.y, d.z), 1.0, 1e-9) << "the end tangent";
}

// The two normals take the two branches of ToWorld: (0,0,-1) lies on the Z axis and uses world Y
// as helper, while (1,1,1) uses world Z.
TEST_F(DxfConvert, ObjectCoordinatesComeIntoTheWorld) {
    for (const Pt3D& normal : {Pt3D(0, 0, -1), Pt3D(1, 1, 1)}) {
        const DxfGroups extrusion = At(210, normal.x, normal.y, normal.z);
        const std::string what =
            "normal " + DxfNumber(normal.x) + "," + DxfNumber(normal.y) + "," + DxfNumber(normal.z);
        // The two polylines describe the same points in different records. The light-weight one
        // takes its elevation of 2 from group 38, the classic one from the z of the point in its
        // head, while its own vertices have z 0.
        ASSERT_TRUE(Import(Join({
            Entity("CIRCLE", "0", Join({At(10, 1, 2, 3), {{40, "1.5"}}, extrusion})),
            Entity("LWPOLYLINE", "0",
                   Join({{{90, "2"}, {38, "2"}, {10, "1"}, {20, "0"}, {10, "0"}, {20, "1"}}, extrusion})),
            Classic(Join({{{70, "0"}}, At(10, 0, 0, 2), extrusion}), {Vertex(0, 1, 0), Vertex(0, 0, 1)}),
        })));
        const std::vector<EntData*> model = Model();
        // A circle, then a segment and its group for each polyline. That is why the polylines'
        // segments are found at 1 and 3.
        ASSERT_EQ(model.size(), 5u) << what;
        Pt3D centre;
        double radius = 0;
        int32_t status = 0;
        ASSERT_EQ(entapi_GetCircle(&status, &centre, &radius, model[0]), 0);
        ExpectNear(centre, ToWorld(Pt3D(1, 2, 3), normal), 1e-9, what + " circle");
        // Both segments must run from (1,0,2) to (0,1,2) in object coordinates. The elevation goes
        // along the normal, so with (0,0,-1) the first point is (-1,0,-2) in the world.
        for (size_t i : {1, 3}) {
            const std::vector<Pt3D> points = Points(model[i]);
            ASSERT_EQ(points.size(), 2u);
            ExpectNear(points[0], ToWorld(Pt3D(1, 0, 2), normal), 1e-9, what + " polyline");
            ExpectNear(points[1], ToWorld(Pt3D(0, 1, 2), normal), 1e-9, what + " polyline");
        }
    }
}

TEST_F(DxfConvert, DamagedEntitiesAreLeftOutWithALogLineAndTheRestComesIn) {
    // Six control points of degree 3 need ten knots; five are given.
    DxfGroups badSpline = {{71, "3"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}};
    for (int i = 0; i < 6; ++i)
        DxfAppend(badSpline, At(10, i, i * i));
    // Good entities stand first and last, so the walk has to get past every damaged one. Six
    // things are wrong: two faces, naming vertex 0 and vertex 9 of three; a mesh with 3 of its 12
    // vertices; a bulge between two equal points; the spline short of knots; and a start point
    // that is not a number.
    const DxfGroups entities = Join({
        Entity("LINE", "0", Join({At(10, 0, 0), At(11, 1, 0)})),
        Classic({{70, "64"}, {71, "3"}, {72, "3"}},
                {Vertex(192, 0, 0), Vertex(192, 1, 0), Vertex(192, 0, 1),
                 Entity("VERTEX", "0", {{70, "128"}, {71, "1"}, {72, "2"}, {73, "3"}}),
                 Entity("VERTEX", "0", {{70, "128"}, {71, "0"}, {72, "2"}, {73, "3"}}),
                 Entity("VERTEX", "0", {{70, "128"}, {71, "1"}, {72, "2"}, {73, "9"}})}),
        Classic({{70, "16"}, {71, "3"}, {72, "4"}}, {Vertex(64, 0, 0), Vertex(64, 1, 0), Vertex(64, 2, 0)}),
        Entity("LWPOLYLINE", "0",
               {{90, "3"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}),
        Entity("SPLINE", "0", badSpline),
        Entity("LINE", "0", Join({{{10, "nan"}, {20, "0"}, {30, "0"}}, At(11, 1, 0)})),
        Entity("LINE", "0", Join({At(10, 5, 5), At(11, 6, 6)})),
    });
    ASSERT_TRUE(Import(entities)) << (messages.empty() ? "" : messages.back());
    const std::vector<EntData*> model = Model();
    // The two lines, the mesh of its one good face, the polyline's straight
    // segment and its group.
    ASSERT_EQ(model.size(), 5u);
    // Entity 4 is the line after the damaged entities; its presence shows that the walk reached
    // the end.
    EXPECT_EQ(model[0]->Flags().typeCode, ENT_LINE);
    auto* mesh = dynamic_cast<MeshClass*>(model[1]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->FacetCount(), 1);
    EXPECT_EQ(model[4]->Flags().typeCode, ENT_LINE);
    const std::string log = Log();
    int lines = 0;
    // Counts the occurrences of the phrase, one for each damaged part. A face left out of an
    // otherwise good mesh counts by itself, so the polyface mesh alone gives two.
    for (size_t at = log.find("Left out"); at != std::string::npos; at = log.find("Left out", at + 1))
        ++lines;
    EXPECT_EQ(lines, 6) << log;
}

// Two functions with different rules: the first handles the percent codes of single-line text, the
// second the backslash codes of multi-line text. Each rewrites the string it is given and answers
// the style bits it found.
TEST(DxfTextCodes, PercentAndFormattingCodesAreRewritten) {
    const struct {
        const char* in;
        // Characters above 127 are single bytes here: D8 the diameter sign, B0 the degree sign, B1
        // plus-minus. A literal is split after such a byte when a hexadecimal digit follows,
        // because the compiler would take the digit as part of the escape.
        const char* out;
        // The value 4 stands for underlining; the other cases expect no style.
        uint8_t style;
    } cases[] = {{"%%c25",
                  "\xD8"
                  "25",
                  0},
                 {"45%%d", "45\xB0", 0},
                 {"%%p0.1",
                  "\xB1"
                  "0.1",
                  0},
                 {"%%%", "%", 0},
                 {"%%065", "A", 0},
                 {"%%uNote%%u", "Note", 4},
                 // Codes naming no character, and codes cut short, stay as written.
                 {"%%000", "%%000", 0},
                 {"%%256", "%%256", 0},
                 {"%%300", "%%300", 0},
                 {"ab%%9", "ab%%9", 0},
                 {"ab%%12", "ab%%12", 0},
                 {"%%", "%%", 0},
                 // Single-line text knows no backslash codes: a path keeps its backslashes.
                 {"D:\\Users\\Lib", "D:\\Users\\Lib", 0},
                 {"{\\C1;Red}", "{\\C1;Red}", 0},
                 {"50%%%%%% off", "50%% off", 0}};
    // The result of the call is compared first because the call also changes text, which the next
    // line checks. A numeric code needs exactly three digits with a value from 1 to 255: %%065
    // becomes A, but %%12 is too short and %%256 too large.
    for (const auto& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(DWGIN_TextControlCodes(text), c.style) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
    // Multi-line text: its codes with their values wherever they stand, braces
    // at any depth, the escaped characters.
    const struct {
        const char* in;
        // \P is kept, as it marks a new line for a later step. The three stacked forms, with /, ^
        // and #, all come out with a slash. \U+ takes exactly four digits, so the C after 00B0
        // stays text, and a character that does not fit a single byte, such as 4E2D, becomes a
        // question mark.
        const char* out;
        uint8_t style;
    } multi[] = {{"Line one\\PLine two {\\C1;red}", "Line one\\PLine two red", 0},
                 {"{\\fArial|b0|i0;Hello}", "Hello", 0},
                 {"a\\H2.5x;b\\W0.8;c\\Q15;d\\T1.1;e\\A1;f", "abcdef", 0},
                 {"{\\C1;{\\H2;x}y}\\c255;z", "xyz", 0},
                 {"\\pxi-3,l3;Item", "Item", 0},
                 {"\\LUnder\\l \\Oover\\o \\Kout\\k", "Under over out", 4},
                 {"\\S1/2; \\S3^4; \\S5#6;", "1/2 3/4 5/6", 0},
                 {"a\\\\b\\{c\\}", "a\\b{c}", 0},
                 {"a\\~b", "a b", 0},
                 {"\\U+00B0C \\U+4E2D",
                  "\xB0"
                  "C ?",
                  0},
                 {"45%%d", "45\xB0", 0},
                 {"D:\\\\Users", "D:\\Users", 0},
                 // A backslash before no code of the format stays a character.
                 {"x\\y", "x\\y", 0}};
    // Percent codes count here as well, as 45%%d shows, and overlining and striking out are
    // dropped without a style bit.
    for (const auto& c : multi) {
        std::string text = c.in;
        EXPECT_EQ(DWGIN_StripMTextFormat(text), c.style) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// An entity that is not a text gives an empty string, so a caller can compare without testing the
// kind first.
std::string TextOf(const EntData* e) {
    const TextClass* text = text_Of(e);
    return text == nullptr ? std::string() : std::string(text->Block().text.data());
}

// Keeps the order of the list it is given. It is used on the whole model and on the members of a
// group.
std::vector<EntData*> TextsOf(const std::vector<EntData*>& model) {
    std::vector<EntData*> texts;
    for (EntData* e : model)
        if (text_Of(e) != nullptr)
            texts.push_back(e);
    return texts;
}

// Turns the offset (dx, dy) by the angle and adds it to the point; z stays as it is. At (4,6) with
// 90 degrees and the offset (-w/2, -1) the result is (5, 6 - w/2).
Pt3D Turned(const Pt3D& at, double degrees, double dx, double dy) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return Pt3D(at.x + dx * std::cos(r) - dy * std::sin(r), at.y + dx * std::sin(r) + dy * std::cos(r), at.z);
}

// The drawing gives a text by its justification point, the program by the left end of its
// baseline. The test works out the step between the two from the height and the width of the text
// made.
TEST_F(DxfConvert, TextsArePlacedByTheirJustificationAndAttachment) {
    // In MTEXT group 71 is the attachment, 1 for top left and 5 for middle centre. In TEXT groups
    // 72 and 73 are the justification, here right and middle, and the point that counts is then
    // the second one, (20,5), not (0,0).
    const DxfGroups entities = Join({
        Entity("MTEXT", "0", Join({At(10, 0, 10), {{40, "2.5"}, {71, "1"}, {1, "\\C1;Top left"}}})),
        Entity("MTEXT", "0", Join({At(10, 4, 6), {{40, "2"}, {71, "5"}, {50, "90"}, {1, "Middle"}}})),
        Entity("TEXT", "0",
               Join({At(10, 0, 0), At(11, 20, 5), {{40, "1"}, {72, "2"}, {73, "2"}, {1, "Right"}}})),
        Entity("TEXT", "0", Join({At(10, 3, 4), {{40, "1"}, {1, std::string(300, 'x')}}})),
    });
    ASSERT_TRUE(Import(entities));
    const std::vector<EntData*> texts = TextsOf(Model());
    ASSERT_EQ(texts.size(), 4u);

    EXPECT_EQ(TextOf(texts[0]), "Top left");
    EXPECT_TRUE(text_Of(texts[0])->IsStrokeFont());
    // The top edge is at y = 10 and the text is 2.5 high, so its baseline is at 7.5.
    ExpectNear(Points(texts[0])[0], Pt3D(0, 7.5, 0), 1e-9, "top left");

    // Middle centre, turned a quarter: half the width back along the text
    // and half the height down across it.
    const double width = text_Of(texts[1])->GetTextWidth();
    // With a width of 0 the comparison below would hold without showing anything about the
    // centring.
    ASSERT_GT(width, 0.0);
    ExpectNear(Points(texts[1])[0], Turned(Pt3D(4, 6, 0), 90, -width / 2, -1.0), 1e-9, "middle centre");
    EXPECT_NEAR(text_Of(texts[1])->GetAngle(), 90.0, 1e-9);

    // The width moves the start left from 20, and half the height of 1 moves it down from 5 to
    // 4.5.
    const double right = text_Of(texts[2])->GetTextWidth();
    ExpectNear(Points(texts[2])[0], Pt3D(20 - right, 4.5, 0), 1e-9, "right middle");
    // The drawing holds 300 characters, of which 255 are kept.
    EXPECT_EQ(TextOf(texts[3]).size(), 255u);
    ExpectNear(Points(texts[3])[0], Pt3D(3, 4, 0), 1e-12, "left baseline");
}

// One drawing with a good insert, its attributes, and five things that must be refused with a
// reason in the log. Since what is refused makes nothing, the order of the remaining texts and
// instances can be compared as one list.
TEST_F(DxfConvert, InsertsBecomeInstancesWithTheirAttributesBeforeThem) {
    auto block = [](const std::string& name, const DxfGroups& members) {
        DxfGroups g = {{0, "BLOCK"}, {2, name}, {8, "0"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}};
        DxfAppend(g, members);
        DxfAppend(g, {{0, "ENDBLK"}});
        return g;
    };
    // The inserts name these blocks in other letter case, FRAME for Frame and LOOP for Loop, so
    // the lookup has to ignore case, also when it looks for a block that contains itself.
    const DxfGroups blocks = Join({
        block("Frame", Entity("LINE", "0", Join({At(10, 0, 0), At(11, 1, 0)}))),
        // A block that inserts itself.
        block("Loop", Join({Entity("LINE", "0", Join({At(10, 0, 0), At(11, 0, 1)})),
                            Entity("INSERT", "0", Join({{{2, "LOOP"}}, At(10, 1, 1)}))})),
    });
    // Group 66 says that attributes follow the insert, up to SEQEND. The attribute after SEQEND
    // therefore belongs to no insert. The one with flag 1 is invisible and makes no text. The last
    // insert, with groups 70 and 71 set to 3 and 2, is an array of three columns and two rows.
    const DxfGroups entities = Join({
        Entity(
            "INSERT", "Walls",
            Join({{{66, "1"}, {2, "FRAME"}}, At(10, 5, 5), {{41, "2"}, {42, "2"}, {43, "1"}, {50, "30"}}})),
        Entity("ATTRIB", "0", Join({At(10, 5, 6), {{40, "1"}, {1, "%%c12"}, {2, "SIZE"}, {70, "0"}}})),
        Entity("ATTRIB", "0", Join({At(10, 5, 8), {{40, "1"}, {1, "Steel"}, {2, "MAT"}, {70, "0"}}})),
        Entity("ATTRIB", "0", Join({At(10, 5, 9), {{40, "1"}, {1, "Hidden"}, {2, "ID"}, {70, "1"}}})),
        Entity("SEQEND", "0", {}),
        Entity("ATTRIB", "0", Join({At(10, 0, 0), {{40, "1"}, {1, "Stray"}, {2, "X"}}})),
        Entity("INSERT", "0", Join({{{2, "Missing"}}, At(10, 1, 1)})),
        Entity("INSERT", "0", Join({{{2, "Loop"}}, At(10, 9, 9)})),
        Entity("INSERT", "0", Join({{{2, "Frame"}, {70, "3"}, {71, "2"}}, At(10, 2, 2)})),
        Entity("ACAD_PROXY_ENTITY", "0", {}),
    });
    // Writes a file of its own, without a header section, so the model has to be emptied here as
    // the fixture's import methods do it.
    document->model->Clear(1);
    DxfGroups all = DxfSection("TABLES", DxfTable("LAYER", {{0, "LAYER"}, {2, "Walls"}, {62, "1"}}));
    DxfAppend(all, DxfSection("BLOCKS", blocks));
    DxfAppend(all, DxfSection("ENTITIES", entities));
    DxfAppend(all, {{0, "EOF"}});
    WriteFileBytes(dir.file("inserts.dxf"), DxfAscii(all));
    ASSERT_TRUE(DxfReader().Import(Spec("inserts.dxf"), 1, true, true, true, false));

    // Texts and instances go into one list in model order, so the comparison covers at once what
    // was made, how often and in which order.
    std::vector<std::string> order;
    std::vector<SymbolClass*> instances;
    for (EntData* e : Model()) {
        if (SymbolClass* s = symbol_Of(e); s != nullptr && s->IsInstance()) {
            instances.push_back(s);
            order.push_back("instance " + s->SymbolName());
        } else if (text_Of(e) != nullptr) {
            order.push_back(TextOf(e));
            // The attributes are drawn on layer 0 and their insert on Walls. Contents of layer 0
            // take the layer of the insert they belong to.
            EXPECT_EQ(e->GetLayer(), LayerId("Walls")) << TextOf(e);
        }
    }
    // The loop's own insert is refused; its block still comes in once.
    const std::vector<std::string> expected = {
        "\xD8"
        "12",
        "Steel", "instance Frame", "instance Loop"};
    EXPECT_EQ(order, expected);
    // Asserted before instance 0 is used below.
    ASSERT_EQ(instances.size(), 2u);
    // Groups 41, 42 and 43 are the scales along x, y and z, and group 50 is the rotation in
    // degrees.
    EXPECT_NEAR(instances[0]->Data().scale.x, 2.0, 1e-12);
    EXPECT_NEAR(instances[0]->Data().scale.y, 2.0, 1e-12);
    EXPECT_NEAR(instances[0]->Data().scale.z, 1.0, 1e-12);
    EXPECT_NEAR(instances[0]->GetRotation(), 30.0, 1e-12);
    ExpectNear(Points(instances[0])[0], Pt3D(5, 5, 0), 1e-12, "insertion point");

    const std::string log = Log();
    // The phrases are compared literally, so a change of wording in the importer has to be made
    // here too.
    for (const char* why : {"its block is not in the drawing", "its block would contain itself",
                            "an attribute outside an insert", "multiple inserts are not imported",
                            "proxy entities are not imported"})
        EXPECT_NE(log.find(why), std::string::npos) << why << "\n" << log;
}

// The distance from c to the segment ab.
double DistanceToSegment(const Pt3D& c, const Pt3D& a, const Pt3D& b) {
    // Works in the xy plane; z is ignored.
    const Pt3D ab = b - a;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    // The foot of the perpendicular as a fraction of ab. A segment of no length gives 0, which
    // avoids dividing by zero and measures to a. The clamp keeps the foot on the segment, so
    // beyond an end the distance is to that end.
    double t = len2 > 0 ? ((c.x - a.x) * ab.x + (c.y - a.y) * ab.y) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + ab.x * t - c.x, a.y + ab.y * t - c.y);
}

// The lines must be cut at both outlines. The test sorts what came in into sides, arcs and pattern
// lines by shape, then looks for any pattern line that enters the hole or leaves the square.
TEST_F(DxfConvert, HatchesBecomeGroupsOfTheirBoundaryAndClippedPatternLines) {
    // A 10 by 10 square round a hole of radius 2, hatched at 45 degrees.
    const double step = 0.8838834764831844;
    // In group 92 the bit 2 marks a boundary given as a polyline: closed, without bulges, with
    // four vertices. Group 97 says that no source objects follow.
    const DxfGroups square = {{92, "3"}, {72, "0"},  {73, "1"},  {93, "4"}, {10, "0"},  {20, "0"}, {10, "10"},
                              {20, "0"}, {10, "10"}, {20, "10"}, {10, "0"}, {20, "10"}, {97, "0"}};
    // A boundary made of edges instead: one edge of type 2, a circular arc round (5,5) with radius
    // 2, running from 0 to 360 degrees.
    const DxfGroups hole = {{92, "16"}, {93, "1"}, {72, "2"},   {10, "5"}, {20, "5"},
                            {40, "2"},  {50, "0"}, {51, "360"}, {73, "1"}, {97, "0"}};
    // One family of lines (78) at 45 degrees (53) through the origin (43, 44), with the offset to
    // the next line in 45 and 46. Group 79 set to 0 means no dashes, so each line is continuous.
    const DxfGroups pattern = {{75, "0"},
                               {76, "1"},
                               {52, "0"},
                               {41, "10"},
                               {77, "0"},
                               {78, "1"},
                               {53, "45"},
                               {43, "0"},
                               {44, "0"},
                               {45, DxfNumber(-step)},
                               {46, DxfNumber(step)},
                               {79, "0"}};
    DxfGroups hatch = Join({At(10, 0, 0), {{2, "ANSI31"}, {70, "0"}, {71, "0"}, {91, "2"}}});
    DxfAppend(hatch, square);
    DxfAppend(hatch, hole);
    DxfAppend(hatch, pattern);
    // Announces one boundary and gives it no edges. It must be left out with a log line, and the
    // line entity after it must still come in.
    const DxfGroups noEdge =
        Join({At(10, 0, 0), {{2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"}, {92, "0"}, {93, "0"}}});
    ASSERT_TRUE(Import(Join({Entity("HATCH", "Walls", hatch), Entity("HATCH", "0", noEdge),
                             Entity("LINE", "0", Join({At(10, 20, 0), At(11, 30, 0)}))})));
    int groups = 0, lines = 0, arcs = 0, crossing = 0, outside = 0;
    bool far_line = false;
    for (EntData* e : Model()) {
        if (dynamic_cast<GroupClass*>(e) != nullptr)
            ++groups;
        if (dynamic_cast<CircleClass*>(e) != nullptr)
            ++arcs;
        auto* line = dynamic_cast<LineClass*>(e);
        if (line == nullptr)
            continue;
        const std::vector<Pt3D> p = Points(e);
        // The square ends at x = 10, so anything starting at 20 or beyond is the line that follows
        // the hatches. It is taken out before the counts.
        if (p[0].x >= 20) {
            far_line = true;
            continue;
        }
        EXPECT_EQ(e->GetLayer(), LayerId("Walls"));
        // A line at 45 degrees has equal steps in x and y, while a side of the square has one of
        // them 0. This tells pattern lines from the boundary without relying on their order.
        const double dx = p[1].x - p[0].x, dy = p[1].y - p[0].y;
        if (std::fabs(std::fabs(dx) - std::fabs(dy)) > 1e-9)
            continue;  // a side of the square
        ++lines;
        // A line may come up to 0.0004 inside the circle of radius 2 before it counts as crossing
        // the hole.
        if (DistanceToSegment(Pt3D(5, 5, 0), p[0], p[1]) < 2.0 * (1 - 2e-4))
            ++crossing;
        for (const Pt3D& q : p)
            if (q.x < -1e-9 || q.x > 10 + 1e-9 || q.y < -1e-9 || q.y > 10 + 1e-9)
                ++outside;
    }
    // One group, from the first hatch; the hatch without edges must not leave an empty one.
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(arcs, 2);  // the hole in two halves
    // The square's diagonal is 14.14 long, so 11 lines fit at a spacing of 1.25, five to either
    // side of the one through the centre. Three of them pass within 2 of the centre and are cut in
    // two.
    EXPECT_GT(lines, 10);
    EXPECT_EQ(crossing, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(far_line);
    EXPECT_NE(Log().find("its boundary cannot be read"), std::string::npos) << Log();
}

TEST_F(DxfConvert, MultiLinesGiveOnePolylinePerElement) {
    // Two vertices, two elements offset 0.5 to either side along the miter (0, 1).
    auto vertex = [](double x) {
        // One vertex of the multi-line: its point (11), the direction of the segment (12) and the
        // direction of the miter (13). For each element group 74 then announces two values, the
        // first being the offset along the miter, and group 75 says that no fill values follow.
        return Join(
            {At(11, x, 0),
             At(12, 1, 0),
             At(13, 0, 1),
             {{74, "2"}, {41, "0.5"}, {41, "0"}, {75, "0"}, {74, "2"}, {41, "-0.5"}, {41, "0"}, {75, "0"}}});
    };
    // Group 72 gives the number of vertices and group 73 the number of elements. The reader has to
    // check both against what follows, which is what the second, shortened entity tries.
    const DxfGroups mline = Join({{{2, "STANDARD"}, {40, "1"}, {70, "0"}, {71, "1"}, {72, "2"}, {73, "2"}},
                                  At(10, 0, 0),
                                  vertex(0),
                                  vertex(10)});
    // Cut short after its first vertex.
    const DxfGroups cut = Join({{{2, "STANDARD"}, {72, "2"}, {73, "2"}}, At(10, 0, 0), vertex(0)});
    ASSERT_TRUE(Import(Join({Entity("MLINE", "0", mline), Entity("MLINE", "0", cut)})));
    std::vector<std::vector<Pt3D>> polylines;
    int groups = 0;
    for (EntData* e : Model()) {
        if (dynamic_cast<GroupClass*>(e) != nullptr)
            ++groups;
        if (dynamic_cast<LineClass*>(e) != nullptr)
            polylines.push_back(Points(e));
    }
    // The shortened multi-line leaves neither a group nor a line of its own.
    EXPECT_EQ(groups, 1);
    ASSERT_EQ(polylines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The elements come in the order of the drawing: first the one at +0.5, then the one at
        // -0.5, each running from x = 0 to x = 10.
        const double y = i == 0 ? 0.5 : -0.5;
        ASSERT_EQ(polylines[i].size(), 2u);
        ExpectNear(polylines[i][0], Pt3D(0, y, 0), 1e-12, "start");
        ExpectNear(polylines[i][1], Pt3D(10, y, 0), 1e-12, "end");
    }
    EXPECT_NE(Log().find("its vertices cannot be read"), std::string::npos) << Log();
}

// Two solids that fail at different steps: one has no text to read at all, the other has text in
// which no body is found. Each reason has its own wording in the log, and the line behind them
// must still come in.
TEST_F(DxfConvert, BodiesThatCannotBeReadAreLoggedByKindAndTheWalkGoesOn) {
    const DxfGroups entities = Join({
        // Binary modeller data: no SAT text in the entity.
        Entity("3DSOLID", "0", {{100, "AcDbModelerGeometry"}, {70, "1"}}),
        // SAT text cut short after its header.
        Entity("3DSOLID", "0", {{70, "1"}, {1, "700 0 1 0"}}),
        Entity("LINE", "0", Join({At(10, 0, 0), At(11, 1, 0)})),
    });
    ASSERT_TRUE(Import(entities));
    ASSERT_EQ(Model().size(), 1u);
    EXPECT_NE(dynamic_cast<LineClass*>(Model()[0]), nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("3DSOLID"), std::string::npos) << log;
    EXPECT_NE(log.find("it holds no SAT text (binary modeller data)"), std::string::npos) << log;
    EXPECT_NE(log.find("its SAT text holds no body the reader can read"), std::string::npos) << log;
}

// Flag 1 marks an anonymous block, the kind that dimensions and tables use for their drawn form;
// such names begin with an asterisk. The base point is the origin, so the members keep their
// coordinates.
DxfGroups Block(const std::string& name, const DxfGroups& members) {
    DxfGroups g = {{0, "BLOCK"}, {2, name}, {8, "0"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"}};
    DxfAppend(g, members);
    DxfAppend(g, {{0, "ENDBLK"}});
    return g;
}

// A line on layer 0, used both as a member of blocks and as an entity of the drawing.
DxfGroups Line(double x0, double y0, double x1, double y1) {
    return Entity("LINE", "0", Join({At(10, x0, y0), At(11, x1, y1)}));
}

// A DIMENSION of a type (70) with its points and groups.
DxfGroups Dimension(int type, const DxfGroups& groups) {
    // Every dimension built here names the block *D0, so a drawing that uses this function
    // supplies a block of that name. Tests that need another block write the entity out.
    return Entity("DIMENSION", "0", Join({{{2, "*D0"}, {70, DxfNumber(type)}}, groups}));
}

// The angle of the two lines' sector that holds the arc point, both lines
// through the origin at 0 and 45 degrees; the arc point's angle in degrees.
DxfGroups TwoLines(double arcDegrees) {
    // The first line runs from (2,0) to (10,0), the second from (1,1) to (6,6). Neither reaches
    // the origin, so the vertex has to be found as the place where they meet when extended. The
    // arc point, at radius 5, then chooses the sector: at 20 degrees 45 is measured, at 100 the
    // 135 beside it.
    const double r = arcDegrees * 3.14159265358979323846 / 180.0;
    return Dimension(2, Join({At(13, 2, 0), At(14, 10, 0), At(15, 1, 1), At(10, 6, 6),
                              At(16, 5 * std::cos(r), 5 * std::sin(r)), At(11, 5, 1)}));
}

// One drawing holds every row, and the dimensions are matched to the rows by order. A dimension
// that should make nothing is added at the end, where it cannot shift the others.
TEST_F(DxfConvert, DimensionsOfEveryKindMeasureWhatTheDrawingMeasures) {
    const double pi = 3.14159265358979323846;
    // What each dimension of the drawing measures, from its definition points
    // as the format documents them.
    const struct {
        const char* what;
        DxfGroups entity;
        // The kind of dimension the program must make. A rotation of 0 or 180 degrees gives one
        // kind and 90 or -90 another, so the sign and the half turn must not matter.
        uint8_t kind;
        // Worked out by hand from the points: aligned from (0,0) to (30,40) is 50, the radius from
        // (0,0) to (3,4) is 5, and the arc is a quarter circle of radius 5, 5 * pi / 2 = 7.854.
        // The ordinate with flag 64 measures x, which is 7; the one without it measures y, which
        // is 3.
        double measured;
        // Null where neither prefix nor text placement is checked. An empty string is different:
        // it asks that there be no prefix text.
        const char* prefix;
    } rows[] = {
        {"rotated 0", Dimension(0, Join({At(13, 0, 0), At(14, 30, 10), At(10, 30, 20), At(11, 15, 20)})), 'M',
         30, ""},
        {"rotated 180",
         Dimension(0, Join({At(13, 0, 0), At(14, 30, 10), At(10, 30, 20), At(11, 15, 20), {{50, "180"}}})),
         'M', 30, ""},
        {"rotated 90",
         Dimension(0, Join({At(13, 0, 0), At(14, 30, 10), At(10, 40, 10), At(11, 40, 5), {{50, "90"}}})), 'N',
         10, ""},
        {"rotated -90",
         Dimension(0, Join({At(13, 0, 0), At(14, 30, 10), At(10, 40, 10), At(11, 40, 5), {{50, "-90"}}})),
         'N', 10, ""},
        {"aligned", Dimension(1, Join({At(13, 0, 0), At(14, 30, 40), At(10, -4, 23), At(11, -4, 23)})), 'O',
         50, ""},
        {"two lines, arc in the first sector", TwoLines(20), 'S', 45, ""},
        {"two lines, arc in the second", TwoLines(100), 'S', 135, ""},
        {"two lines, arc in the third", TwoLines(200), 'S', 45, ""},
        {"two lines, arc in the fourth", TwoLines(300), 'S', 135, ""},
        {"three points", Dimension(5, Join({At(15, 0, 0), At(13, 10, 0), At(14, 0, 10), At(11, 4, 4)})), 'S',
         90, ""},
        {"radius", Dimension(4, Join({At(10, 0, 0), At(15, 3, 4), At(11, 6, 8)})), '\\', 5, "R "},
        {"diameter", Dimension(3, Join({At(10, -5, 0), At(15, 5, 0), At(11, 8, 2)})), '^', 10, "\xD8 "},
        {"ordinate x", Dimension(6 | 64, Join({At(10, 0, 0), At(13, 7, 3), At(14, 7, 8)})), '`', 7, nullptr},
        {"ordinate y", Dimension(6, Join({At(10, 0, 0), At(13, 7, 3), At(14, 12, 3)})), 'a', 3, nullptr},
        {"arc length",
         Entity("ARC_DIMENSION", "0",
                Join({{{2, "*D0"}, {70, "5"}}, At(15, 0, 0), At(13, 5, 0), At(14, 0, 5), At(10, 4, 4)})),
         'i', 5 * pi / 2, nullptr},
    };
    // The entities are joined into a single import, so a dimension that upsets the reader would
    // also show in those after it.
    DxfGroups entities;
    for (const auto& row : rows)
        DxfAppend(entities, row.entity);
    // Parallel lines give no vertex.
    DxfAppend(entities, Dimension(2, Join({At(13, 0, 0), At(14, 10, 0), At(15, 0, 1), At(10, 10, 1),
                                           At(16, 5, 3), At(11, 5, 3)})));
    ASSERT_TRUE(ImportDrawing({}, Block("*D0", {}), entities)) << (messages.empty() ? "" : messages.back());
    std::vector<DimenClass*> dimensions;
    for (EntData* e : Model())
        if (auto* d = dynamic_cast<DimenClass*>(e))
            dimensions.push_back(d);
    // Checked before the loop, which indexes the dimensions by row.
    ASSERT_EQ(dimensions.size(), std::size(rows)) << "the parallel lines make nothing";
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        DimenClass* d = dimensions[i];
        EXPECT_EQ(d->Kind(), row.kind) << row.what;
        // The arc length keeps the value it measured once its temporary arc is gone.
        const TextClass* value = d->GetPiece(DIM_PIECE_VALUE);
        // This kind is checked by the number printed in its text, not by the measured value. The
        // tolerance is wider to leave room for the rounding of the printed digits. A missing text
        // counts as 0 and fails.
        if (row.kind == DIM_KIND_LENGTH)
            EXPECT_NEAR(value == nullptr ? 0.0 : std::atof(value->Block().text.data()), row.measured, 5e-4);
        else
            EXPECT_NEAR(d->GetMeasuredValue(), row.measured, 1e-6) << row.what;
        if (row.prefix != nullptr) {
            EXPECT_EQ(d->GetTextPlacement(), 2) << row.what;
            const TextClass* prefix = d->GetPiece(DIM_PIECE_PREFIX);
            // A prefix piece that does not exist counts as an empty prefix, so both ways of having
            // none are accepted.
            EXPECT_EQ(prefix == nullptr ? "" : std::string(prefix->Block().text.data()), row.prefix)
                << row.what;
        }
    }
    EXPECT_NE(Log().find("its lines do not meet"), std::string::npos) << Log();
}

TEST_F(DxfConvert, DimensionTextsHeightsAndSlantedRotationsComeAsTheDrawingShowsThem) {
    // Group 140 is the text height of the style. The dimension that uses it writes the name as
    // Standard, so style names must be matched without regard to case.
    const DxfGroups styles = DxfTable("DIMSTYLE", {{0, "DIMSTYLE"}, {2, "STANDARD"}, {140, "0.25"}});
    // The drawn block of a dimension measured along 30 degrees.
    const DxfGroups drawn =
        Block("*D1", Join({Line(0, 0, 0, 5), Line(26, 15, 23.5, 19.3),
                           Entity("TEXT", "0", Join({At(10, 12, 12), {{40, "1"}, {1, "30"}}}))}));
    // The three straight dimensions and the two slanted ones share these points. What sets them
    // apart is the text, the height and the rotation.
    const DxfGroups points = Join({At(13, 0, 0), At(14, 30, 10), At(10, 30, 20), At(11, 15, 20)});
    // The second dimension overrides the style in its extended data: within the ACAD / DSTYLE
    // braces a 1070 names the variable, 140, and the 1040 after it gives the value, 2. The last
    // two are measured along 30 degrees; one names *d1, which exists as *D1, the other a block
    // that does not exist.
    const DxfGroups entities = Join({
        Dimension(0, Join({points, {{3, "Standard"}, {1, "Fit %%c12"}}})),
        Dimension(0, Join({points,
                           {{1, "<>"},
                            {1001, "ACAD"},
                            {1000, "DSTYLE"},
                            {1002, "{"},
                            {1070, "140"},
                            {1040, "2"},
                            {1002, "}"}}})),
        Dimension(0, Join({points, {{1, "<> H7"}}})),
        Entity("DIMENSION", "0", Join({{{2, "*d1"}, {70, "0"}, {50, "30"}}, points})),
        Entity("DIMENSION", "0", Join({{{2, "*D9"}, {70, "0"}, {50, "30"}}, points})),
    });
    ASSERT_TRUE(ImportDrawing(styles, drawn, entities));
    std::vector<DimenClass*> dimensions;
    std::vector<GroupClass*> groups;
    for (EntData* e : Model()) {
        if (auto* d = dynamic_cast<DimenClass*>(e))
            dimensions.push_back(d);
        if (auto* g = dynamic_cast<GroupClass*>(e))
            groups.push_back(g);
    }
    // The two slanted entities do not become dimensions, since they are measured neither along x
    // nor along y.
    ASSERT_EQ(dimensions.size(), 3u);
    EXPECT_EQ(dimensions[0]->GetText(),
              "Fit \xD8"
              "12")
        << "a text override stands in place of the value";
    EXPECT_NEAR(dimensions[0]->GetFontHeight(1), 0.25, 1e-12) << "the style's text height";
    // The program writes the measured value as # within a text, where the drawing writes <>. Text
    // around it is kept, so "<> H7" becomes "# H7".
    EXPECT_EQ(dimensions[1]->GetText(), "#") << "<> is the measured value";
    EXPECT_NEAR(dimensions[1]->GetFontHeight(1), 2.0, 1e-12) << "the dimension's own text height";
    EXPECT_EQ(dimensions[2]->GetText(), "# H7");

    // The slanted one: its drawn lines and text in one group; the one whose
    // block is missing makes nothing. Both are noted.
    ASSERT_EQ(groups.size(), 1u);
    int lines = 0, texts = 0;
    // The group must hold just what the block draws: two lines and one text.
    for (EntData* e : groups[0]->Members()) {
        lines += dynamic_cast<LineClass*>(e) != nullptr ? 1 : 0;
        texts += text_Of(e) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(texts, 1);
    const std::string log = Log();
    EXPECT_NE(log.find("measured along a slant, brought in as its drawn lines and text"), std::string::npos)
        << log;
    EXPECT_NE(log.find("measured along a slant and its drawn block is not in the drawing"), std::string::npos)
        << log;
}

TEST_F(DxfConvert, TablesBecomeAGroupOfTheirBlocksLinesAndTexts) {
    // The block draws the table from its top left corner at the origin, so the rows go down into
    // negative y.
    const DxfGroups blocks = Join({
        Block("*T1",
              Join({Line(0, 0, 20, 0), Line(0, -5, 20, -5),
                    Entity("MTEXT", "0", Join({At(10, 1, -1), {{40, "2"}, {71, "1"}, {1, "Cell"}}}))})),
        // A table whose block draws the table itself.
        Block("*T2", Join({Line(0, 0, 1, 0), Entity("ACAD_TABLE", "0", Join({{{2, "*T2"}}, At(10, 0, 0)}))})),
    });
    // The first table is placed at (100,50). The second names a block that is not there, the third
    // a block that contains it. A plain line stands last to show that neither stops the walk.
    const DxfGroups entities = Join({
        Entity("ACAD_TABLE", "Walls", Join({{{2, "*T1"}}, At(10, 100, 50), At(11, 1, 0)})),
        Entity("ACAD_TABLE", "0", Join({{{2, "*T404"}}, At(10, 0, 0)})),
        Entity("ACAD_TABLE", "0", Join({{{2, "*T2"}}, At(10, 0, 0)})),
        Line(7, 7, 8, 8),
    });
    ASSERT_TRUE(ImportDrawing(DxfTable("LAYER", {{0, "LAYER"}, {2, "Walls"}, {62, "1"}}), blocks, entities));
    std::vector<GroupClass*> groups;
    std::vector<std::vector<Pt3D>> lines;
    for (EntData* e : Model()) {
        if (auto* g = dynamic_cast<GroupClass*>(e))
            groups.push_back(g);
        if (dynamic_cast<LineClass*>(e) != nullptr)
            lines.push_back(Points(e));
    }
    // The group is found by its layer, not by its place in the list, so anything made from the
    // table that contains itself does not disturb the search. The iterator is checked against
    // end() before it is used.
    const auto table = std::find_if(groups.begin(), groups.end(),
                                    [&](const GroupClass* g) { return g->GetLayer() == LayerId("Walls"); });
    ASSERT_NE(table, groups.end()) << "the table's group on its layer";
    // Its two lines and its text stand at its insertion point.
    std::vector<std::vector<Pt3D>> cells;
    // Reads the group's members and not the model, which shows that the lines belong to the table.
    for (EntData* e : (*table)->Members())
        if (dynamic_cast<LineClass*>(e) != nullptr)
            cells.push_back(Points(e));
    ASSERT_EQ(cells.size(), 2u);
    // The insertion point is added to the block's coordinates: (0,0) becomes (100,50), and the end
    // of the second line, (20,-5), becomes (120,45).
    ExpectNear(cells[0][0], Pt3D(100, 50, 0), 1e-9, "first line");
    ExpectNear(cells[1][1], Pt3D(120, 45, 0), 1e-9, "second line");
    const std::vector<EntData*> texts = TextsOf((*table)->Members());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), "Cell");
    EXPECT_NEAR(Points(texts[0])[0].x, 101, 1e-9);
    // The line at x = 7 is the last entity of the drawing.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::vector<Pt3D>& p) {
        return p[0].x == 7;
    })) << "the walk goes on after the tables";
    const std::string log = Log();
    EXPECT_NE(log.find("its block is not in the drawing"), std::string::npos) << log;
    EXPECT_NE(log.find("its block would contain itself"), std::string::npos) << log;
}

// SAT text as a drawing of releases AC1015 to AC1024 keeps it: every
// character but the blank as 159 minus its code, one group 1 a line.
DxfGroups SatGroups(const std::string& sat) {
    // The rule undoes itself, 159 - (159 - c) = c, so writing and reading are the same step: A
    // (65) is stored as ^ (94) and back.
    DxfGroups g = {{100, "AcDbModelerGeometry"}, {70, "1"}};
    size_t from = 0;
    while (from < sat.size()) {
        // The last line may lack a line break, in which case it runs to the end of the text. If
        // the text does end in one, the loop stops there and adds no empty group.
        size_t end = sat.find('\n', from);
        if (end == std::string::npos)
            end = sat.size();
        std::string line = sat.substr(from, end - from);
        // The code is taken as unsigned, so a character above 127 does not enter the subtraction
        // as a negative number. The blank is left out of the rule, since it would become 127, a
        // control character.
        for (char& c : line)
            if (c != ' ')
                c = static_cast<char>(159 - static_cast<unsigned char>(c));
        g.push_back({1, line});
        from = end + 1;
    }
    return g;
}

// A failed write is reported as a test failure, but the text is still returned, so the caller goes
// on with whatever was written.
std::string SatOf(const tvk::BodyPtr& body) {
    std::string text;
    EXPECT_TRUE(tvk::writeSat({body.get()}, tvk::FileInfo{}, 7, 0, text).ok());
    return text;
}

// Null both for an entity that holds no kernel body at all and for one whose body is empty. The
// pointer is borrowed: the entity owns the body, so it must not be used after the model is
// emptied.
const tvk::Body* BodyOf(EntData* e) {
    auto* holder = dynamic_cast<KernelBodyHolder*>(e);
    return holder == nullptr ? nullptr : holder->KernelField().body.get();
}

// Bodies are made in the kernel, written as SAT text, encoded into entities and read back. The
// comparison is by volume and area, which would show a body that came in damaged or scaled.
TEST_F(DxfConvert, BodiesComeInAsSolidsAndSurfacesFromTheirSatText) {
    const double pi = 3.14159265358979323846;
    const tvk::OpResult box = tvk::makeBlock(tvk::Frame{{0.5, 1, 1.5}}, 1, 2, 3);
    const tvk::OpResult cylinder = tvk::makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0});
    ASSERT_TRUE(box.ok() && cylinder.ok());
    // The face is turned into a sheet body and its area measured before the round trip, so the
    // test need not know which side of the box face 0 is.
    const tvk::OpResult face = tvk::sheetFromFace(*box.body, 0);
    ASSERT_TRUE(face.ok());
    double faceArea = 0.0;
    ASSERT_TRUE(tvk::area(*face.body, faceArea).ok());
    std::string refused = SatOf(box.body);
    const size_t plane = refused.find("plane-surface");
    ASSERT_NE(plane, std::string::npos);
    // Replaces the five letters of "plane", so the record reads "offset-surface". The text stays
    // whole but holds a surface the reader does not take, unlike the text cut in half below, which
    // ends too early.
    refused.replace(plane, 5, "offset");
    const std::string boxText = SatOf(box.body);
    // Two good solids come first, then the refused one and the one cut in half, then the region.
    // The refused ones make nothing, so the region follows the cylinder directly in the model, as
    // entity 3.
    const DxfGroups entities = Join({
        Line(0, 0, 5, 0),
        Entity("3DSOLID", "0", Join({{{62, "1"}}, SatGroups(boxText)})),
        Entity("3DSOLID", "0", SatGroups(SatOf(cylinder.body))),
        Entity("3DSOLID", "0", SatGroups(refused)),
        Entity("3DSOLID", "0", SatGroups(boxText.substr(0, boxText.size() / 2))),
        Entity("REGION", "0", SatGroups(SatOf(face.body))),
        Line(0, 1, 5, 1),
    });
    const std::string temp = FILE_GetTempFolder();
    // Lists the .sat files anywhere under the program's temporary folder. The error code keeps a
    // missing folder from throwing when the listing starts; the list is then empty.
    auto tempFiles = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(temp, ec))
            if (f.path().extension() == ".sat")
                names.push_back(f.path().string());
        return names;
    };
    ASSERT_TRUE(ImportDrawing({}, {}, entities));
    const std::vector<EntData*> model = Model();
    ASSERT_EQ(model.size(), 5u) << "two lines, two solids and a surface";
    EXPECT_NE(dynamic_cast<LineClass*>(model[0]), nullptr);
    EXPECT_NE(dynamic_cast<LineClass*>(model[4]), nullptr);
    // In the order of the model: the box is 1 * 2 * 3 = 6, the cylinder of radius 1 and height 2
    // is 2 * pi.
    const double volumes[] = {6.0, 2 * pi};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(model[i + 1]->Flags().typeCode, ENT_SOLID) << i;
        EXPECT_EQ(model[i + 1]->Flags().subType, 16) << i;
        const tvk::Body* body = BodyOf(model[i + 1]);
        ASSERT_NE(body, nullptr) << i;
        // Checked apart from the volume, since a body can have the right volume and still be badly
        // joined.
        EXPECT_TRUE(tvk::isValid(*body)) << i;
        double volume = 0.0;
        ASSERT_TRUE(tvk::volume(*body, volume).ok());
        EXPECT_NEAR(volume, volumes[i], 1e-9) << i;
    }
    // Group 62 stands ahead of the SAT text in the same entity, so the colour must be read
    // although the text follows it.
    ExpectColor(model[1], 255, 0, 0, "the solid's own colour");
    EXPECT_EQ(model[3]->Flags().subType, 225) << "the region is a surface";
    const tvk::Body* region = BodyOf(model[3]);
    ASSERT_NE(region, nullptr);
    double area = 0.0;
    ASSERT_TRUE(tvk::area(*region, area).ok());
    EXPECT_NEAR(area, faceArea, 1e-9);
    const std::string log = Log();
    EXPECT_NE(log.find("3DSOLID"), std::string::npos) << log;
    // The wording is that of the log, with the kind of surface put in as it stands, so the phrase
    // has to match to the letter.
    EXPECT_NE(log.find("is a offset surface"), std::string::npos) << log;
    int refusals = 0;
    // The phrase is counted because one occurrence would not show that both damaged solids were
    // reported.
    for (size_t at = log.find("its SAT text holds no body"); at != std::string::npos;
         at = log.find("its SAT text holds no body", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 2) << "the refused face and the cut text: " << log;
    // Listed after the import, so a file that was written on the way and not removed would be
    // found. Any .sat file that was already in the folder would count as well.
    EXPECT_TRUE(tempFiles().empty()) << "no temporary file";
}

}  // namespace
}  // namespace torvex::test
