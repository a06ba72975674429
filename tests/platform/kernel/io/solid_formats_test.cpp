// Parts made in the kernel through every solid format, in inches and in
// millimetres: STEP, IGES and SAT come back here with their solids, sheets,
// faces, volumes and areas, outward and valid, and STEP and IGES open in
// OpenCASCADE's own readers to the same solids; STL, faceted here, opens in
// OpenCASCADE's STL reader closed, consistently turned and of the volume and
// area of the triangles written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "platform/kernel/io/io_iges.h"
#include "platform/kernel/io/io_step.h"
#include "platform/kernel/io/io_stl.h"
#include "platform/kernel/io/sat_read.h"
#include "platform/kernel/io/sat_write.h"
#include "platform/kernel/mesh/faceting.h"
#include "platform/kernel/sweeps/sweeps.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace tvk {
namespace {

namespace fs = std::filesystem;
namespace outside = torvex::outside;
constexpr double kMm = 25.4;  // millimetres per inch

BodyPtr Made(const OpResult& r) {
    EXPECT_TRUE(r.ok()) << r.outcome.message;
    return r.ok() ? r.body : nullptr;
}

double VolumeOf(const Body& body) {
    double v = 0;
    (void)volume(body, v);
    return v;
}

double AreaOf(const Body& body) {
    double a = 0;
    (void)area(body, a);
    return a;
}

// The face of the body that lies in the plane z = `z`.
int FaceAt(const Body& body, double z) {
    for (int f = 0; f < body.faceCount(); ++f) {
        const BodyPtr sheet = sheetFromFace(body, f).body;
        if (!sheet)
            continue;
        const Box3 box = boundingBox(*sheet);
        if (std::fabs(box.min.z - z) < 1e-6 && std::fabs(box.max.z - z) < 1e-6)
            return f;
    }
    return -1;
}

BodyPtr PlateWithHoles() {
    BodyPtr plate = Made(makeBlock(Frame{}, 40 / kMm, 30 / kMm, 5 / kMm));
    const int edges[] = {0, 2};
    plate = Made(filletEdges(*plate, edges, 2 / kMm));
    for (const double x : {-10.0, 10.0}) {
        const BodyPtr drill =
            Made(makeCylinderCone({x / kMm, 0, -1}, {x / kMm, 0, 1}, 3 / kMm, 3 / kMm, 3 / kMm, {1, 0, 0}));
        plate = Made(subtract(*plate, *drill));
    }
    return plate;
}

// A turned shaft: a cylinder, a cone out to a collar and the collar, united.
BodyPtr TurnedPart() {
    BodyPtr shaft = Made(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 0.5, 0.5, 0.5, {1, 0, 0}));
    const BodyPtr cone = Made(makeCylinderCone({0, 0, 2}, {0, 0, 2.5}, 0.5, 0.5, 1, {1, 0, 0}));
    const BodyPtr collar = Made(makeCylinderCone({0, 0, 2.5}, {0, 0, 3}, 1, 1, 1, {1, 0, 0}));
    shaft = Made(unite(*shaft, *cone));
    return Made(unite(*shaft, *collar));
}

// A ring of outer radius 0.5 and inner radius 0.3 swept along a path that runs
// up z from 0 to 4 and bends a quarter turn of radius 3 towards +x.
BodyPtr SweptPipe() {
    const BodyPtr outer = Made(makeCylinderCone({0, 0, -1}, {0, 0, 0}, 0.5, 0.5, 0.5, {1, 0, 0}));
    const BodyPtr inner = Made(makeCylinderCone({0, 0, -2}, {0, 0, 1}, 0.3, 0.3, 0.3, {1, 0, 0}));
    const BodyPtr tube = Made(subtract(*outer, *inner));
    const BodyPtr ring = Made(sheetFromFace(*tube, FaceAt(*tube, 0)));
    const double s = 3 * std::numbers::sqrt2 / 2;
    const std::vector<BodyPtr> legs = {
        Made(geom::makeSegment({0, 0, 0}, {0, 0, 4})),
        Made(geom::makeArcThroughPoints({0, 0, 4}, {3 - s, 0, 4 + s}, {3, 0, 7}))};
    const BodyPtr path = Made(joinPathWire(legs));
    return Made(sweepFaceAlongPath(*ring, 0, *path));
}

// A bicubic sheet over 3 x 2 with a bump, 5 x 4 poles.
BodyPtr SplineSheet() {
    geom::SurfaceSplineRecord r;
    r.countU = 5;
    r.countV = 4;
    for (int i = 0; i < r.countU; ++i)
        for (int j = 0; j < r.countV; ++j) {
            const double bump = (i == 2 && (j == 1 || j == 2)) ? 0.6 : 0.1 * i * j;
            r.poles.push_back({0.75 * i, 2.0 / 3 * j, bump});
            r.weights.push_back(1);
        }
    r.knotsU = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    r.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
    return Made(geom::makeSplineSheet(r));
}

struct Part {
    const char* name;
    std::function<std::vector<BodyPtr>()> make;
};

std::vector<Part> Parts() {
    return {
        {"block",
         [] {
             return std::vector<BodyPtr>{Made(makeBlock(Frame{{1, 2, 3}}, 2, 3, 4))};
         }},
        {"filleted plate with holes, in millimetres", [] { return std::vector<BodyPtr>{PlateWithHoles()}; }},
        {"turned part", [] { return std::vector<BodyPtr>{TurnedPart()}; }},
        {"sphere",
         [] {
             return std::vector<BodyPtr>{Made(makeSphere({1, -2, 0.5}, 2))};
         }},
        {"swept pipe", [] { return std::vector<BodyPtr>{SweptPipe()}; }},
        {"B-spline sheet", [] { return std::vector<BodyPtr>{SplineSheet()}; }},
        {"two solids",
         [] {
             return std::vector<BodyPtr>{Made(makeBlock(Frame{}, 1, 1, 1)), Made(makeSphere({5, 0, 0}, 1))};
         }},
        {"three solids",
         [] {
             return std::vector<BodyPtr>{Made(makeBlock(Frame{}, 1, 1, 1)),
                                         Made(makeBlock(Frame{{3, 0, 0}}, 1, 2, 1)),
                                         Made(makeTorus(Frame{{8, 0, 0}}, 2, 0.5))};
         }},
    };
}

// What a set of bodies holds, in inches: solids' volumes and areas (sorted),
// sheets' area together, the count of solids, sheets and faces.
struct Measures {
    std::vector<double> volumes, areas;
    double sheetArea = 0;
    int solids = 0, sheets = 0, faces = 0;
    bool valid = true;
};

Measures Measure(const std::vector<BodyPtr>& bodies, double scale = 1) {
    Measures m;
    for (const BodyPtr& b : bodies) {
        if (!b)
            continue;
        m.faces += b->faceCount();
        m.valid = m.valid && isValid(*b);
        if (b->kind() == BodyKind::solid) {
            ++m.solids;
            m.volumes.push_back(VolumeOf(*b) * scale * scale * scale);
            m.areas.push_back(AreaOf(*b) * scale * scale);
        } else {
            ++m.sheets;
            m.sheetArea += AreaOf(*b) * scale * scale;
        }
    }
    std::sort(m.volumes.begin(), m.volumes.end());
    std::sort(m.areas.begin(), m.areas.end());
    return m;
}

void ExpectSame(const Measures& back, const Measures& made, double rel) {
    EXPECT_EQ(back.solids, made.solids);
    EXPECT_EQ(back.sheets, made.sheets);
    EXPECT_EQ(back.faces, made.faces);
    EXPECT_TRUE(back.valid);
    ASSERT_EQ(back.volumes.size(), made.volumes.size());
    for (size_t i = 0; i < made.volumes.size(); ++i) {
        EXPECT_GT(back.volumes[i], 0) << "a solid turned inside out";
        EXPECT_NEAR(back.volumes[i], made.volumes[i], rel * made.volumes[i]) << "volume " << i;
        EXPECT_NEAR(back.areas[i], made.areas[i], rel * made.areas[i]) << "area " << i;
    }
    EXPECT_NEAR(back.sheetArea, made.sheetArea, rel * made.sheetArea);
}

// What OpenCASCADE's reader found, measured like Measure.
void ExpectSame(const outside::StepContent& theirs, const Measures& made, double scale, double rel) {
    ASSERT_TRUE(theirs.read);
    EXPECT_TRUE(theirs.allValid);
    EXPECT_EQ(theirs.sheets, made.sheets);
    EXPECT_EQ(theirs.faces, made.faces);
    std::vector<double> volumes = theirs.volumes, areas = theirs.areas;
    std::sort(volumes.begin(), volumes.end());
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(volumes.size(), made.volumes.size());
    const double cube = scale * scale * scale;
    for (size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_NEAR(volumes[i], made.volumes[i] * cube, rel * made.volumes[i] * cube) << "volume " << i;
        EXPECT_NEAR(areas[i], made.areas[i] * scale * scale, rel * made.areas[i] * scale * scale)
            << "area " << i;
    }
    EXPECT_NEAR(theirs.sheetArea, made.sheetArea * scale * scale, rel * made.sheetArea * scale * scale);
}

std::vector<BodyPtr> Bodies(const std::vector<StepItem>& items) {
    std::vector<BodyPtr> bodies;
    for (const StepItem& item : items)
        bodies.push_back(item.body);
    return bodies;
}

// The facets of the bodies gathered for an STL file, `scale` file units to the inch.
class Gather : public FacetSink {
  public:
    explicit Gather(double scale) : scale_(scale) {}
    bool addFace(const FacetFace& face) override {
        const auto base = static_cast<int32_t>(triangles.nodeCount());
        for (const Point3& p : face.points) {
            triangles.addNode(p.x * scale_, p.y * scale_, p.z * scale_);
            mine.nodes.push_back({p.x * scale_, p.y * scale_, p.z * scale_});
        }
        for (size_t i = 0; i + 2 < face.triangles.size(); i += 3) {
            const std::array<int, 3> t = {base + face.triangles[i], base + face.triangles[i + 1],
                                          base + face.triangles[i + 2]};
            // Two corners at one point (at a sphere's pole) make no facet: the
            // program's writer leaves such a triangle out, as the reader would.
            auto apart = [&](int a, int b) {
                const auto& p = mine.nodes[static_cast<size_t>(a)];
                const auto& q = mine.nodes[static_cast<size_t>(b)];
                return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) > 1e-6;
            };
            if (!apart(t[0], t[1]) || !apart(t[1], t[2]) || !apart(t[2], t[0]))
                continue;
            triangles.addTriangle(t[0], t[1], t[2]);
            mine.triangles.push_back(t);
        }
        return true;
    }
    StlTriangles triangles;
    outside::StlMesh mine;  // the same triangles, each face over its own nodes

  private:
    double scale_;
};

// The volume enclosed and the area of a triangle mesh, and its edges used other
// than once each way: open (one triangle) and wrong (used twice the same way, or
// by more than two triangles).
struct MeshMeasures {
    double volume = 0, area = 0;
    int open = 0, wrong = 0;
};

MeshMeasures MeasureMesh(const outside::StlMesh& mesh) {
    MeshMeasures m;
    std::map<std::pair<int, int>, std::pair<int, int>> uses;  // (low, high) -> (forward, backward)
    for (const std::array<int, 3>& t : mesh.triangles) {
        const auto& a = mesh.nodes[static_cast<size_t>(t[0])];
        const auto& b = mesh.nodes[static_cast<size_t>(t[1])];
        const auto& c = mesh.nodes[static_cast<size_t>(t[2])];
        m.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0])) /
                    6;
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        m.area +=
            0.5 * std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
        for (int k = 0; k < 3; ++k) {
            const int p = t[k], q = t[(k + 1) % 3];
            auto& use = uses[{std::min(p, q), std::max(p, q)}];
            (p < q ? use.first : use.second) += 1;
        }
    }
    for (const auto& entry : uses) {
        const std::pair<int, int>& use = entry.second;
        if (use.first == 1 && use.second == 1)
            continue;
        if (use.first + use.second == 1)
            ++m.open;
        else
            ++m.wrong;
    }
    return m;
}

class SolidFormats : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tvk_formats_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(SolidFormats, KernelPartsComeBackWholeThroughEveryFormatInEitherUnit) {
    for (const Part& part : Parts()) {
        SCOPED_TRACE(part.name);
        const std::vector<BodyPtr> made = part.make();
        std::vector<const Body*> bodies;
        for (const BodyPtr& b : made) {
            ASSERT_TRUE(b);
            bodies.push_back(b.get());
        }
        const Measures expected = Measure(made);
        ASSERT_TRUE(expected.valid);

        {
            SCOPED_TRACE("STEP");
            const std::string file = path("part.stp");
            ASSERT_TRUE(writeStep(file, bodies, StepHeader{}).ok());
            StepReadResult read;
            ASSERT_TRUE(readStep(file, StepReadOptions{}, read).ok());
            ExpectSame(Measure(Bodies(read.items)), expected, 1e-6);
            ExpectSame(outside::ReadStep(file, "INCH"), expected, 1, 1e-6);
            ExpectSame(outside::ReadStep(file, "MM"), expected, kMm, 1e-6);
        }
        for (const char* unit : {"INCH", "MM"}) {
            SCOPED_TRACE(std::string("IGES in ") + unit);
            const std::string file = path(std::string("part-") + unit + ".igs");
            IgesWriteOptions options;
            options.unit = unit;
            ASSERT_TRUE(writeIges(file, bodies, options).ok());
            IgesReadResult read;
            ASSERT_TRUE(readIges(file, IgesReadOptions{}, read).ok());
            ExpectSame(Measure(Bodies(read.items)), expected, 1e-6);
            ExpectSame(outside::ReadIgesShapes(file, "INCH"), expected, 1, 1e-6);
            ExpectSame(outside::ReadIgesShapes(file, "MM"), expected, kMm, 1e-6);
        }
        for (const double units : {kMm, 1.0}) {
            SCOPED_TRACE(units == 1.0 ? "SAT in millimetres" : "SAT in inches");
            // Coordinates go out as they are, in the unit the header names.
            const double scale = kMm / units;
            std::vector<BodyPtr> scaled;
            std::vector<const Body*> out;
            for (const BodyPtr& b : made) {
                scaled.push_back(scale == 1 ? b : Made(scaleBody(*b, {0, 0, 0}, scale, scale, scale)));
                out.push_back(scaled.back().get());
            }
            FileInfo info;
            info.units = units;
            std::string text;
            const Outcome written = writeSat(out, info, 7, 0, text);
            ASSERT_TRUE(written.ok()) << written.message;
            std::vector<BodyPtr> back;
            std::vector<std::string> notes;
            double readUnits = 0;
            const Outcome read = readSat(text.data(), text.size(), back, readUnits, notes);
            ASSERT_TRUE(read.ok()) << read.message;
            EXPECT_DOUBLE_EQ(readUnits, units);
            ExpectSame(Measure(back, 1 / scale), expected, 1e-6);
        }
        for (const double scale : {1.0, kMm}) {
            for (const StlEncoding encoding : {StlEncoding::binary, StlEncoding::ascii}) {
                SCOPED_TRACE(std::string("STL ") + (encoding == StlEncoding::binary ? "binary" : "ASCII") +
                             (scale == 1 ? " in inches" : " in millimetres"));
                Gather gather(scale);
                FacetParams params;
                params.surfaceTolerance = 0.002;
                for (const Body* b : bodies)
                    ASSERT_TRUE(facetBody(*b, params, gather).ok());
                const size_t written = gather.triangles.triangleCount();
                const std::string file = path("part.stl");
                ASSERT_TRUE(writeStl(file, encoding, gather.triangles).ok());
                const outside::StlMesh theirs = outside::ReadStl(file);
                ASSERT_TRUE(theirs.read);
                EXPECT_EQ(theirs.triangles.size(), written);
                const MeshMeasures mesh = MeasureMesh(theirs);
                const MeshMeasures sent = MeasureMesh(gather.mine);
                EXPECT_NEAR(mesh.volume, sent.volume, 1e-6 * std::fabs(sent.volume) + 1e-12);
                EXPECT_NEAR(mesh.area, sent.area, 1e-6 * sent.area);
                EXPECT_EQ(mesh.wrong, 0) << "edges used twice one way or by more than two triangles";
                const double cube = scale * scale * scale;
                if (expected.sheets == 0) {
                    EXPECT_EQ(mesh.open, 0) << "open edges on a closed solid";
                    double total = 0;
                    for (const double v : expected.volumes)
                        total += v;
                    // Within the chord height over the area, and outward.
                    EXPECT_NEAR(mesh.volume / cube, total, 0.01 * total);
                }
                double area = expected.sheetArea;
                for (const double a : expected.areas)
                    area += a;
                EXPECT_NEAR(mesh.area / (scale * scale), area, 0.01 * area);
            }
        }
    }
}

// The sample bodies OpenCASCADE's package ships in its native form (occt-misc),
// written to STEP and IGES by OpenCASCADE's own writers: each STEP file comes
// in here with the solids, faces and volumes OpenCASCADE's STEP reader finds in
// it, each IGES file with those of the body written; written back, each opens
// in OpenCASCADE's reader, valid where its first read was, with the same again.
// The smaller bodies only, so that the whole stays within seconds.
TEST_F(SolidFormats, OpenCascadesSampleBodiesWrittenToStepAndIgesComeInAsItsReaderReadsThem) {
    const fs::path folder = "/usr/share/opencascade/data/occ";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "OpenCASCADE's sample files (occt-misc) are not installed";
    constexpr std::uintmax_t kLargest = 400000;  // bytes of a native file taken
    std::vector<fs::path> samples;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".brep" && entry.file_size() <= kLargest)
            samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    ASSERT_FALSE(samples.empty());
    struct Ours {
        std::vector<double> volumes;
        int faces = 0;
    };
    auto measure = [](const std::vector<StepItem>& items) {
        Ours m;
        for (const StepItem& item : items) {
            m.faces += item.body->faceCount();
            if (item.body->kind() == BodyKind::solid)
                m.volumes.push_back(VolumeOf(*item.body));
        }
        std::sort(m.volumes.begin(), m.volumes.end());
        return m;
    };
    // `scale`: inches per unit of what OpenCASCADE measured.
    auto sameAs = [](const outside::StepContent& theirs, const Ours& ours, const char* what,
                     double scale = 1) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(theirs.read);
        std::vector<double> volumes;
        for (const double v : theirs.volumes)
            volumes.push_back(v * scale * scale * scale);
        std::sort(volumes.begin(), volumes.end());
        EXPECT_EQ(ours.faces, theirs.faces);
        ASSERT_EQ(ours.volumes.size(), volumes.size());
        for (size_t i = 0; i < volumes.size(); ++i)
            EXPECT_NEAR(ours.volumes[i], volumes[i], 1e-6 * std::fabs(volumes[i])) << "solid " << i;
    };
    for (const fs::path& sample : samples) {
        SCOPED_TRACE(sample.filename().string());
        const std::string step = path("sample.stp"), iges = path("sample.igs");
        const outside::StepContent original = outside::ConvertBrep(sample.string(), step, iges);
        ASSERT_TRUE(original.read);
        if (original.faces == 0)
            continue;  // curves only
        {
            SCOPED_TRACE("STEP");
            const outside::StepContent theirs = outside::ReadStep(step, "INCH");
            StepReadResult read;
            ASSERT_TRUE(readStep(step, StepReadOptions{}, read).ok());
            EXPECT_TRUE(read.refused.empty());
            const Ours ours = measure(read.items);
            sameAs(theirs, ours, "read");
            std::vector<const Body*> bodies;
            for (const StepItem& item : read.items)
                bodies.push_back(item.body.get());
            const std::string back = path("back.stp");
            ASSERT_TRUE(writeStep(back, bodies, StepHeader{}).ok());
            const outside::StepContent again = outside::ReadStep(back, "INCH");
            EXPECT_TRUE(again.allValid || !theirs.allValid);
            sameAs(again, ours, "written back");
        }
        {
            SCOPED_TRACE("IGES");
            // OpenCASCADE's IGES reader makes some of these bodies wrong itself
            // (a solid inside out, one of another volume, a face more): the body
            // written is what comes in.
            const outside::StepContent theirs = outside::ReadIgesShapes(iges, "INCH");
            IgesReadResult read;
            ASSERT_TRUE(readIges(iges, IgesReadOptions{}, read).ok());
            EXPECT_TRUE(read.refused.empty());
            const Ours ours = measure(read.items);
            sameAs(original, ours, "read", 1 / kMm);
            std::vector<const Body*> bodies;
            for (const StepItem& item : read.items)
                bodies.push_back(item.body.get());
            const std::string back = path("back.igs");
            ASSERT_TRUE(writeIges(back, bodies, IgesWriteOptions{}).ok());
            const outside::StepContent again = outside::ReadIgesShapes(back, "INCH");
            EXPECT_TRUE(again.allValid || !theirs.allValid);
            sameAs(again, ours, "written back");
        }
    }
}

}  // namespace
}  // namespace tvk
