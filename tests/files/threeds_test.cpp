// 3D Studio files built from chunks here: the axes, face order, scale and
// colours of the tables, triangles rejoined into quadrilaterals, meshes by
// material run and smoothing by size, damaged chunks and indices stopped
// with the objects before them kept, objects with a point beyond the model's
// range left out by name (and named by the import); the kept corpus replayed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/threeds/threeds_reader.h"
#include "tests/files/doc_test_support.h"
#include "tests/files/threeds_bytes.h"

namespace torvex::test {
namespace {

using namespace tds;

// Checks the 3D Studio reader at three levels: Tables parses a file string into vertices, faces
// and materials, Meshes goes on to finished MeshClass objects, and the ThreeDSImport fixture
// brings a file on disk into the model and looks at the messages. Inputs come from the chunk
// builders, so a test can spoil one length, index or coordinate and leave the rest well formed;
// the last test replays stored files instead. Triangles and Cone build files whose faces do not
// join, which keeps the counts of facets and meshes predictable.
ThreeDSStatus Tables(const std::string& file, ThreeDSTables* tables) {
    std::string why;
    return ThreeDS_ReadFile(reinterpret_cast<const unsigned char*>(file.data()), file.size(), tables, &why);
}

// The two flags reach the reader as its options in this order, group before smooth. The reader's
// text in why is dropped, since the tests judge by the status and the meshes.
ThreeDSStatus Meshes(const std::string& file, bool group, bool smooth,
                     std::vector<std::unique_ptr<MeshClass>>* meshes) {
    std::string why;
    return ThreeDS_ReadBuffer(reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                              {group, smooth}, meshes, &why);
}

// Corners run round a square of side 2, so faces {0, 1, 2} and {0, 2, 3} split it along the
// diagonal 0-2, the edge they share when they are rejoined.
const std::vector<std::array<float, 3>> kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

TEST(ThreeDSRead, PointsTurnToTheProgramsAxesAndFacesKeepTheirWinding) {
    ThreeDSTables t;
    ASSERT_EQ(
        Tables(File(MeshObject("a", PointArray({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}) + Faces({{0, 1, 2}}))),
               &t),
        ThreeDSStatus::ok);
    ASSERT_EQ(t.vertices.size(), 3u);
    // File y becomes z and file z becomes minus y, so (1, 2, 3) is read as (1, -3, 2). The face
    // {0, 1, 2} is stored as 0, 2, 1: its first corner stays and the other two change places.
    EXPECT_DOUBLE_EQ(t.vertices[0].x, 1);
    EXPECT_DOUBLE_EQ(t.vertices[0].y, -3);
    EXPECT_DOUBLE_EQ(t.vertices[0].z, 2);
    ASSERT_EQ(t.faces.size(), 1u);
    EXPECT_EQ(t.faces[0].v[0], 0);
    EXPECT_EQ(t.faces[0].v[1], 2);
    EXPECT_EQ(t.faces[0].v[2], 1);

    // The master scale divides; a second object's faces index its own points.
    ThreeDSTables s;
    // With scale 2 the point (2, 4, 6) becomes (1, 2, 3) and then (1, -3, 2) on the new axes.
    // Object a has four points although its face uses three, so b's face {0, 1, 2} must be moved
    // by 4, giving 4, 6, 5. The camera between them adds no points or faces; if it did, these
    // numbers would shift.
    ASSERT_EQ(
        Tables(File(Scale(2) +
                    MeshObject(
                        "a", PointArray({{2, 4, 6}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + Faces({{0, 1, 2}})) +
                    Chunk(0x4000, Name("camera") + Chunk(0x4700, "lens")) +
                    MeshObject("b", PointArray({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + Faces({{0, 1, 2}}))),
               &s),
        ThreeDSStatus::ok);
    EXPECT_DOUBLE_EQ(s.vertices[0].x, 1);
    EXPECT_DOUBLE_EQ(s.vertices[0].y, -3);
    ASSERT_EQ(s.faces.size(), 2u);
    EXPECT_EQ(s.faces[1].v[0], 4);
    EXPECT_EQ(s.faces[1].v[1], 6);
}

TEST(ThreeDSRead, MaterialsTakeTheirColourOnceByName) {
    ThreeDSTables t;
    ASSERT_EQ(Tables(File(Material("A", 255, 128, 0) + Material("A", 0, 0, 255) + Material("B", 0, 0, 0) +
                          MeshObject("o", PointArray(kSquare) + Faces({{0, 1, 2}}, MaterialGroup("A", {0})))),
                     &t),
              ThreeDSStatus::ok);
    // Three material chunks give two entries: the second A is ignored and the first one's colour
    // stays. Byte components come out one lower, 255 as 254 and 128 as 127, while 0 stays 0
    // instead of wrapping.
    ASSERT_EQ(t.materials.size(), 2u);
    EXPECT_EQ(t.materials[0].r, 254);
    EXPECT_EQ(t.materials[0].g, 127);
    EXPECT_EQ(t.materials[0].b, 0);
    EXPECT_EQ(t.faces[0].material, 0);
}

// A colour of floats is a fraction of full intensity per component: one
// beyond 0..1, or not a number, takes the nearest end.
TEST(ThreeDSRead, FloatColoursOutsideZeroToOneTakeTheNearestEnd) {
    // Unlike byte colours, floats reach the full 255: 1 gives 255, and 0.5 gives 127.5, cut to
    // 127. Not a number counts as the low end, 0.
    const struct {
        float r, g, b;
        int expected[3];
    } cases[] = {
        {1, 0.5f, 0, {255, 127, 0}},
        {std::nanf(""), 1e30f, -5, {0, 255, 0}},
        {INFINITY, -INFINITY, 2, {255, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
        std::string rgb;
        for (float f : {c.r, c.g, c.b})
            LeFloat(&rgb, f);
        ThreeDSTables t;
        ASSERT_EQ(Tables(File(Chunk(0xAFFF, Chunk(0xA000, Name("F")) + Chunk(0xA010, Chunk(0x0010, rgb))) +
                              MeshObject("o", PointArray(kSquare) + Faces({{0, 1, 2}}))),
                         &t),
                  ThreeDSStatus::ok);
        ASSERT_EQ(t.materials.size(), 1u);
        EXPECT_EQ(t.materials[0].r, c.expected[0]);
        EXPECT_EQ(t.materials[0].g, c.expected[1]);
        EXPECT_EQ(t.materials[0].b, c.expected[2]);
    }
}

TEST(ThreeDSJoin, CoplanarConvexNeighboursOfOneMaterialBecomeQuadrilaterals) {
    // Each case changes one condition for joining. The folded one lifts the last corner 0.5 out of
    // the plane; in the one that is not convex, the outline turns the wrong way at (2, 2) on its
    // way to (3, 4). In the fan the first two triangles join and the third stays alone, since a
    // quadrilateral takes no fifth corner. The small square is kSquare at a tenth of its size, and
    // stays two triangles.
    const struct {
        const char* name;
        std::vector<std::array<float, 3>> points;
        std::vector<std::array<int, 3>> faces;
        std::string groups;
        std::vector<int> counts;  // vertex counts after joining
    } cases[] = {
        {"square", kSquare, {{0, 1, 2}, {0, 2, 3}}, "", {4}},
        {"two materials",
         kSquare,
         {{0, 1, 2}, {0, 2, 3}},
         MaterialGroup("A", {0}) + MaterialGroup("B", {1}),
         {3, 3}},
        {"folded", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0.5f}}, {{0, 1, 2}, {0, 2, 3}}, "", {3, 3}},
        {"not convex", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {3, 4, 0}}, {{0, 1, 2}, {0, 2, 3}}, "", {3, 3}},
        {"fan",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {-2, 2, 0}},
         {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}},
         "",
         {4, 3}},
        {"small",
         {{0, 0, 0}, {0.2f, 0, 0}, {0.2f, 0.2f, 0}, {0, 0.2f, 0}},
         {{0, 1, 2}, {0, 2, 3}},
         "",
         {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeDSTables t;
        // Both materials are declared in each case, even where no group names them, so the cases
        // differ in their points, faces and groups alone.
        ASSERT_EQ(Tables(File(Material("A", 255, 0, 0) + Material("B", 0, 255, 0) +
                              MeshObject("o", PointArray(c.points) + Faces(c.faces, c.groups))),
                         &t),
                  ThreeDSStatus::ok);
        std::vector<int> counts;
        for (const ThreeDSFace& f : t.faces)
            counts.push_back(f.count);
        EXPECT_EQ(counts, c.counts);
    }
    // The joined square keeps every corner once.
    std::vector<std::unique_ptr<MeshClass>> meshes;
    // The same square taken through to a mesh, without smoothing: the two triangles must arrive as
    // a single facet with four corners.
    ASSERT_EQ(Meshes(File(MeshObject("o", PointArray(kSquare) + Faces({{0, 1, 2}, {0, 2, 3}}))), true, false,
                     &meshes),
              ThreeDSStatus::ok);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0]->FacetCount(), 1);
    EXPECT_EQ(mesh_CornerCount(meshes[0]->Facets()[0]), 4);
}

// Separate triangles of the materials given (0 A red, 1 B green, -1 none).
std::string Triangles(const std::vector<int>& materials) {
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<int, 3>> faces;
    std::vector<int> a, b;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        // A step of 10 between triangles 2 wide leaves gaps, so no two share an edge and the
        // reader cannot join them; facets then match the entries of materials one to one.
        const float x = 10.0f * static_cast<float>(i);
        // Taken before the insert, while the size still equals the index of this triangle's first
        // point: 0, 3, 6 and so on.
        const int base = static_cast<int>(points.size());
        points.insert(points.end(), {{x, 0, 0}, {x + 2, 0, 0}, {x, 2, 0}});
        faces.push_back({base, base + 1, base + 2});
        if (materials[i] == 0)
            a.push_back(static_cast<int>(i));
        if (materials[i] == 1)
            b.push_back(static_cast<int>(i));
    }
    // A material with no faces gets no group, so a list of -1 alone writes faces without any
    // material. Groups list face numbers and do not reorder the faces: {0, 0, 1, 0} gives A the
    // faces 0, 1, 3 and B the face 2.
    std::string groups;
    if (!a.empty())
        groups += MaterialGroup("A", a);
    if (!b.empty())
        groups += MaterialGroup("B", b);
    return File(Material("A", 255, 0, 0) + Material("B", 0, 255, 0) +
                MeshObject("o", PointArray(points) + Faces(faces, groups)));
}

TEST(ThreeDSMeshes, RunsOfAMaterialMakeOneMeshEachWhenGrouped) {
    // Runs follow the order of the faces, not the material as a whole: {0, 0, 1, 0} splits into A,
    // B and A again, three meshes, or four when ungrouped, one per triangle. Faces without a
    // material share the grey 128, 128, 128 and form one run.
    const struct {
        std::vector<int> materials;
        bool group;
        std::size_t meshes;
        Color8 first;
    } cases[] = {
        {{0, 0, 1, 0}, true, 3, Color8(254, 0, 0)},
        {{0, 0, 1, 0}, false, 4, Color8(254, 0, 0)},
        {{-1, -1}, true, 1, Color8(128, 128, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.meshes << (c.group ? " grouped" : ""));
        std::vector<std::unique_ptr<MeshClass>> meshes;
        ASSERT_EQ(Meshes(Triangles(c.materials), c.group, false, &meshes), ThreeDSStatus::ok);
        ASSERT_EQ(meshes.size(), c.meshes);
        Color8 colour;
        meshes[0]->GetColor(&colour);
        EXPECT_EQ(colour, c.first);
    }
    // A triangle naming one vertex twice makes nothing.
    std::vector<std::unique_ptr<MeshClass>> meshes;
    // The status is still ok: a face without area is skipped and does not count as damage.
    ASSERT_EQ(Meshes(File(MeshObject("o", PointArray(kSquare) + Faces({{0, 0, 1}}))), true, false, &meshes),
              ThreeDSStatus::ok);
    EXPECT_TRUE(meshes.empty());
}

// A shallow cone of faces whose neighbours never join (two materials of one
// colour take turns), so one grouped mesh holds them all.
std::string Cone(int faces) {
    // Point 0 is the apex and the rim follows from 1, with one more rim point than faces: face i
    // uses rim points i + 1 and i + 2, so 500 faces need 501 of them.
    std::vector<std::array<float, 3>> points = {{0, 0, 1}};
    std::vector<std::array<int, 3>> list;
    std::vector<int> a, b;
    for (int i = 0; i <= faces; ++i) {
        // At 0.7 degrees a face, 500 faces span 350 degrees, so the cone stays open and its last
        // face never meets the first.
        const double angle = i * 0.7 * M_PI / 180.0;
        points.push_back(
            {static_cast<float>(10 * std::cos(angle)), static_cast<float>(10 * std::sin(angle)), 0});
    }
    for (int i = 0; i < faces; ++i) {
        list.push_back({0, i + 1, i + 2});
        (i % 2 == 0 ? a : b).push_back(i);
    }
    // The two names keep neighbours from joining into quadrilaterals, while the equal colour 9, 9,
    // 9 keeps the alternating faces in one mesh. With different colours each face would start a
    // run of its own.
    return File(
        Material("A", 9, 9, 9) + Material("B", 9, 9, 9) +
        MeshObject("cone", PointArray(points) + Faces(list, MaterialGroup("A", a) + MaterialGroup("B", b))));
}

// The largest angle between a corner's normal and its facet's own normal.
double LargestNormalTurn(const MeshClass& mesh) {
    double largest = 0.0;
    for (const MeshFacet& f : mesh.Facets()) {
        // The first corner's normal is the reference for the other two. On a flat facet all three
        // agree and the result stays near 0; smoothing gives the corners different normals.
        const DPt3D& n0 = mesh.Normals()[static_cast<std::size_t>(f.normal0)];
        for (int32_t k : {f.normal1, f.normal2}) {
            const DPt3D& n = mesh.Normals()[static_cast<std::size_t>(k)];
            // The measure is the sum of the three component differences, which needs no
            // trigonometry and is 0 exactly when the normals are equal.
            largest = std::max(largest, static_cast<double>(std::fabs(n.x - n0.x) + std::fabs(n.y - n0.y) +
                                                            std::fabs(n.z - n0.z)));
        }
    }
    return largest;
}

TEST(ThreeDSMeshes, GroupedMeshesUnderFiveHundredFacetsAreSmoothed) {
    // The pair 499 and 500 pins the limit: 499 facets are still smoothed and 500 are not. The
    // third case shows that size alone does not smooth when the option is off.
    const struct {
        int faces;
        bool smooth;
        bool smoothed;
    } cases[] = {{499, true, true}, {500, true, false}, {499, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faces);
        std::vector<std::unique_ptr<MeshClass>> meshes;
        ASSERT_EQ(Meshes(Cone(c.faces), true, c.smooth, &meshes), ThreeDSStatus::ok);
        ASSERT_EQ(meshes.size(), 1u);
        // Equality also proves that no faces were joined, which would have lowered the count and
        // moved the case to the other side of the limit.
        EXPECT_EQ(meshes[0]->FacetCount(), c.faces);
        if (c.smoothed)
            EXPECT_GT(LargestNormalTurn(*meshes[0]), 0.01);
        else
            EXPECT_LT(LargestNormalTurn(*meshes[0]), 1e-6);
    }
}

TEST(ThreeDSRead, DamageStopsTheReadAndKeepsTheObjectsBeforeIt) {
    const std::string good = MeshObject("good", PointArray(kSquare) + Faces({{0, 1, 2}}));
    // The object good comes first in the damaged files, so one mesh shows that it survived. A
    // length of 3 is shorter than the chunk's own header, and 500 runs past the enclosing chunk.
    // Index 9 exceeds four points, group entry 7 exceeds one face, and the bytes ff 00 claim 255
    // points with no coordinates after them. In the last case good and more have no material and
    // fall into one run, hence one mesh for two objects.
    const struct {
        const char* name;
        std::string file;
        ThreeDSStatus status;
        std::size_t meshes;
    } cases[] = {
        {"not 3DS", "XX" + std::string(20, '\0'), ThreeDSStatus::notThreeDS, 0},
        {"no mesh data", Chunk(0x4D4D, Chunk(0x1234, "x")), ThreeDSStatus::noMeshData, 0},
        {"chunk length below 6", File(good + Chunk(0x4000, "", 3)), ThreeDSStatus::damaged, 1},
        {"chunk past its parent", File(good + Chunk(0x4000, Name("x"), 500)), ThreeDSStatus::damaged, 1},
        {"face past the points", File(good + MeshObject("bad", PointArray(kSquare) + Faces({{0, 1, 9}}))),
         ThreeDSStatus::damaged, 1},
        {"group past the faces",
         File(Material("A", 1, 2, 3) + good +
              MeshObject("bad", PointArray(kSquare) + Faces({{0, 1, 2}}, MaterialGroup("A", {7})))),
         ThreeDSStatus::damaged, 1},
        {"point count past its chunk",
         File(good + MeshObject("bad", Chunk(0x4110, std::string("\xff\x00", 2)) + Faces({{0, 1, 2}}))),
         ThreeDSStatus::damaged, 1},
        {"an object without faces leaves the others",
         File(good + MeshObject("none", PointArray(kSquare)) +
              MeshObject("more", PointArray(kSquare) + Faces({{0, 1, 2}}))),
         ThreeDSStatus::ok, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<MeshClass>> meshes;
        EXPECT_EQ(Meshes(c.file, true, false, &meshes), c.status);
        EXPECT_EQ(meshes.size(), c.meshes);
    }
}

// A point that is not a number, or that lies beyond the model's range once
// divided by the master scale, leaves its object out by name; the objects
// before and after it are read, and nothing of it reaches a mesh (whose
// smoothing would place it in a cell).
TEST(ThreeDSRead, AnObjectWithAPointBeyondTheModelsRangeIsLeftOutByName) {
    const float nan = std::nanf(""), inf = INFINITY;
    const std::string good = MeshObject("good", PointArray(kSquare) + Faces({{0, 1, 2}}));
    const std::string after = MeshObject("after", PointArray(kSquare) + Faces({{0, 2, 3}}));
    // The bad point is number 4, after the square's own corners. Face {0, 1, 2} does not touch it,
    // so the case also shows that the whole object goes, not just the faces that use the point.
    auto far = [](const std::string& name, std::array<float, 3> point, const std::string& scale = "") {
        std::vector<std::array<float, 3>> points = kSquare;
        points.push_back(point);
        return scale + MeshObject(name, PointArray(points) + Faces({{0, 1, 2}, {0, 1, 4}, {1, 2, 4}}));
    };
    // The scaled case divides 1e10 by 1e-6 to get 1e16, over the limit, while the squares only
    // grow to 2e6 and stay. The edge case passes because 1e15 as a float is 999999986991104, just
    // inside the range.
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> left;
    } cases[] = {
        {"x not a number", File(good + far("nan", {nan, 0, 0}) + after), {"nan"}},
        {"y infinite", File(good + far("inf", {0, inf, 0}) + after), {"inf"}},
        {"z beyond 1e15", File(good + far("far", {0, 0, 2e15f}) + after), {"far"}},
        {"below -1e15", File(good + far("low", {-3e15f, 0, 0}) + after), {"low"}},
        {"finite, but beyond once scaled",
         File(far("scaled", {1e10f, 0, 0}, Scale(1e-6f)) + good + after),
         {"scaled"}},
        {"two left out",
         File(far("one", {nan, nan, nan}) + good + far("two", {0, 0, -inf}) + after),
         {"one", "two"}},
        {"at the range itself", File(good + far("edge", {0, 0, 1e15f}) + after), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeDSTables t;
        ASSERT_EQ(Tables(c.file, &t), ThreeDSStatus::ok);
        // Names are compared in file order, so with two objects left out, one must come before
        // two.
        EXPECT_EQ(t.outOfRange, c.left);
        // A comparison with a value that is not a number is false, so this catches such values as
        // well as large ones.
        for (const ThreeDSVertex& v : t.vertices)
            EXPECT_TRUE(std::fabs(v.x) <= 1e15 && std::fabs(v.y) <= 1e15 && std::fabs(v.z) <= 1e15);
        // Faces after a dropped object must be numbered by the points kept. With good, nan and
        // after, eight points remain; counting the five dropped ones would start the last object
        // at 9, past the end.
        for (const ThreeDSFace& f : t.faces)
            for (int i = 0; i < f.count; ++i)
                EXPECT_LT(static_cast<std::size_t>(f.v[i]), t.vertices.size());
        // Grouped and smoothed: the meshes of the objects read, whole.
        std::vector<std::unique_ptr<MeshClass>> meshes;
        std::vector<std::string> named;
        std::string why;
        EXPECT_EQ(ThreeDS_ReadBuffer(reinterpret_cast<const unsigned char*>(c.file.data()), c.file.size(),
                                     {true, true}, &meshes, &why, &named),
                  ThreeDSStatus::ok);
        EXPECT_EQ(named, c.left);
        ASSERT_FALSE(meshes.empty());
        for (const auto& mesh : meshes)
            for (const DPt3D& v : mesh->Vertices())
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
}

// File > Import of such a file: the objects read come into the model, and one
// message names the file and each object left out.
class ThreeDSImport : public DocFixture {};

TEST_F(ThreeDSImport, TheObjectsLeftOutAreNamedInOneMessage) {
    std::vector<std::array<float, 3>> far = kSquare;
    far[2] = {0, 0, 5e15f};
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the import opens the file.
    std::ofstream(dir.file("far.3ds"), std::ios::binary)
        << File(MeshObject("kept", PointArray(kSquare) + Faces({{0, 1, 2}})) +
                MeshObject("Far Away", PointArray(far) + Faces({{0, 1, 2}})));
    const FileSpec spec = Spec("far.3ds");
    // The import still reports success with an object left out; the loss is told through the
    // message alone.
    ASSERT_EQ(ThreeDS_Import(&spec, nullptr), 1);
    std::size_t meshes = 0;
    for (EntData* e : Entities(ModelList))
        meshes += dynamic_cast<MeshClass*>(e) != nullptr ? 1 : 0;
    EXPECT_EQ(meshes, 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(dir.file("far.3ds")), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("\"Far Away\""), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("kept"), std::string::npos) << messages[0];
}

TEST(ThreeDSRead, TheCorpusReplays) {
    const std::filesystem::path dir =
        std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/threeds_fuzz";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration. The stream buffer iterators copy raw bytes without skipping white space.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::unique_ptr<MeshClass>> meshes;
        // The status is ignored because a stored file may rightly be refused; the replay only asks
        // that reading, grouping and smoothing come to an end.
        Meshes(bytes, true, true, &meshes);
        ++files;
    }
    // Without this an empty folder would pass, having tested nothing.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace torvex::test
