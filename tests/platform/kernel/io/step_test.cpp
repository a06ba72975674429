// STEP files both ways: what a read makes of a coloured model written by
// OpenCASCADE in inches and in millimetres, bodies written and read back by
// OpenCASCADE's own reader with the header texts, an empty write, files that
// are no STEP refused with a message, and read bodies judged valid or not as
// OpenCASCADE's checker judges them.
#include "platform/kernel/io/io_step.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/attr.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/io/outside_readers.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

namespace fs = std::filesystem;
using torvex::outside::StepFixture;

class StepFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tvk_step_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

double VolumeOf(const BodyPtr& body) {
    double v = -1;
    (void)volume(*body, v);
    return v;
}

TEST_F(StepFiles, AColouredModelReadsInInchesWhateverItsUnit) {
    struct Case {
        const char* unit;
        const char* fileUnit;
        double scale;  // inches per file unit
    };
    for (const Case& c : {Case{"INCH", "INCH", 1.0}, Case{"MM", "MILLIMETRE", 1 / 25.4}}) {
        SCOPED_TRACE(c.unit);
        const std::string file = path("model.stp");
        ASSERT_TRUE(torvex::outside::WriteStepFixture(file, StepFixture::colouredModel, c.unit));
        StepReadResult read;
        ASSERT_TRUE(readStep(file, {}, read).ok());
        std::string unit = read.fileUnit;
        for (char& ch : unit)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(unit, c.fileUnit);
        std::vector<BodyPtr> solids, sheets, edges, points;
        for (const StepItem& item : read.items) {
            if (item.kind == StepItemKind::body && item.body->kind() == BodyKind::solid)
                solids.push_back(item.body);
            else if (item.kind == StepItemKind::body)
                sheets.push_back(item.body);
            else if (item.kind == StepItemKind::edge)
                edges.push_back(item.body);
            else if (item.kind == StepItemKind::point)
                points.push_back(item.body);
        }
        ASSERT_EQ(solids.size(), 2u);
        const double cube = c.scale * c.scale * c.scale;
        EXPECT_NEAR(VolumeOf(solids[0]), 6 * cube, 1e-9);
        EXPECT_NEAR(VolumeOf(solids[1]), 2 * std::numbers::pi * cube, 1e-9);
        EXPECT_EQ(solids[0]->attributes().body.color, (Color{1, 0, 0}));
        EXPECT_EQ(solids[1]->attributes().body.color, (Color{0, 0, 1}));
        EXPECT_TRUE(isValid(*solids[0]) && isValid(*solids[1]));
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0]->faceCount(), 5);
        EXPECT_EQ(edges.size(), 1u);
        ASSERT_EQ(points.size(), 1u);
        const Point3 p = points[0]->vertexPoint(0);
        EXPECT_NEAR(p.z, 3 * c.scale, 1e-12);
    }
}

TEST_F(StepFiles, BodiesWrittenReadBackByOpenCascadeWithTheHeader) {
    const OpResult cube = makeBlock(Frame{}, 1, 1, 1);
    const OpResult bar = makeBlock(Frame{}, 1, 2, 3);
    ASSERT_TRUE(cube.ok() && bar.ok());
    Attributes red;
    red.body.color = Color{1, 0, 0};
    const BodyPtr coloured = bar.body->withAttributes(red);
    StepHeader header;
    header.fileName = "cube.stp";
    header.author = "Ada Smith";
    header.organization = "Smith Works";
    header.preprocessorVersion = "ACIS Interop";
    header.originatingSystem = "Quilmark, Incorporated";
    header.description = {"Torvex", "AP203"};
    header.implementationLevel = "Build 841";
    const std::string file = path("cube.stp");
    ASSERT_TRUE(writeStep(file, {cube.body.get(), coloured.get()}, header).ok());

    const torvex::outside::StepContent mm = torvex::outside::ReadStep(file, "MM");
    ASSERT_TRUE(mm.read);
    ASSERT_EQ(mm.volumes.size(), 2u);
    EXPECT_NEAR(std::cbrt(mm.volumes[0]), 25.4, 1e-6);
    for (const char* text : {"Ada Smith", "Smith Works", "ACIS Interop", "Quilmark, Incorporated", "AP203",
                             "Build 841", "CONFIG_CONTROL_DESIGN"})
        EXPECT_NE(mm.header.find(text), std::string::npos) << text << "\n" << mm.header;

    StepReadResult again;
    ASSERT_TRUE(readStep(file, {}, again).ok());
    ASSERT_EQ(again.items.size(), 2u);
    EXPECT_NEAR(VolumeOf(again.items[1].body), 6, 1e-9);
    EXPECT_EQ(again.items[1].body->attributes().body.color, (Color{1, 0, 0}));
}

TEST_F(StepFiles, NoBodiesWriteAFileWithoutGeometry) {
    const std::string file = path("empty.stp");
    ASSERT_TRUE(writeStep(file, {}, StepHeader{}).ok());
    EXPECT_TRUE(torvex::outside::ReadStep(file, "INCH").read);
    StepReadResult read;
    EXPECT_TRUE(readStep(file, {}, read).ok());
    EXPECT_TRUE(read.items.empty());
}

TEST_F(StepFiles, WhatIsNoStepIsRefusedWithAMessage) {
    const std::string whole = path("whole.stp");
    ASSERT_TRUE(torvex::outside::WriteStepFixture(whole, StepFixture::colouredModel, "INCH"));
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 3)},
        {"text", "These are notes about a part, not a model.\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepReadResult read;
        const Outcome outcome =
            readStep(reinterpret_cast<const uint8_t*>(c.content.data()), c.content.size(), {}, read);
        EXPECT_EQ(outcome.code, Code::badData) << outcome.message;
        EXPECT_EQ(outcome.message.rfind("STEP read: ", 0), 0u) << outcome.message;
        EXPECT_TRUE(read.items.empty());
    }
    StepReadResult missing;
    EXPECT_FALSE(readStep(path("missing.stp"), {}, missing).ok());
}

// A file that names one instance twice is damaged (every name is defined
// once). Such a file with a reference that resolves nowhere made the
// translator walk memory earlier reads left behind, and a second read of it in
// one process never returned. It is refused with a message naming the
// instance, every time; names inside strings and comments are no definitions.
TEST_F(StepFiles, AFileThatNamesAnInstanceTwiceIsRefusedEveryTime) {
    const std::string whole = path("whole.stp");
    ASSERT_TRUE(torvex::outside::WriteStepFixture(whole, StepFixture::colouredModel, "INCH"));
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t data = bytes.find("DATA;") + 5, end = bytes.find("ENDSEC;", data);
    ASSERT_NE(end, std::string::npos);
    const size_t first = bytes.find('#', data);
    const std::string firstName = bytes.substr(first, bytes.find_first_of(" =", first) - first);
    // The data section doubled, and one reference of the copy made to name nothing.
    std::string doubled = bytes.substr(0, end) + bytes.substr(data, end - data) + bytes.substr(end);
    const size_t reference = doubled.find("(#", end);
    ASSERT_NE(reference, std::string::npos);
    doubled.insert(reference + 2, "99999");
    // Names in a comment and in a string of an entity nothing refers to.
    const std::string quoted = bytes.substr(0, data) + "\n/* " + firstName +
                               " = copy */\n#999998 = " + "DESCRIPTIVE_REPRESENTATION_ITEM('" + firstName +
                               " = ''copy''','');\n" + bytes.substr(data);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Memory earlier work leaves behind, as a session's does.
        for (int k = 0; k < 400; ++k) {
            std::vector<int> used(static_cast<size_t>(1024 + 512 * (k % 13)), -1);
            ASSERT_EQ(used.back(), -1);
        }
        StepReadResult read;
        const Outcome outcome =
            readStep(reinterpret_cast<const uint8_t*>(doubled.data()), doubled.size(), {}, read);
        EXPECT_EQ(outcome.code, Code::badData) << outcome.message;
        EXPECT_NE(outcome.message.find("the instance " + firstName + " is named a second time at line "),
                  std::string::npos)
            << outcome.message;
        EXPECT_TRUE(read.items.empty());
        StepReadResult fine;
        EXPECT_TRUE(readStep(reinterpret_cast<const uint8_t*>(quoted.data()), quoted.size(), {}, fine).ok());
        EXPECT_FALSE(fine.items.empty());
    }
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

// The sample STEP files OpenCASCADE's package ships (occt-misc), read here
// and by OpenCASCADE's own reader: the same solids with the same volumes, and
// written back, a file OpenCASCADE reads to the same solids again.
TEST(StepSamples, OpenCascadesSampleFilesGiveTheSolidsItsOwnReaderGives) {
    const fs::path folder = "/usr/share/opencascade/data/step";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "OpenCASCADE's sample files (occt-misc) are not installed";
    const fs::path out = fs::temp_directory_path() / ("tvk_step_samples_" + std::to_string(::getpid()));
    fs::create_directories(out);
    auto sorted = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        ++files;
        const torvex::outside::StepContent theirs = torvex::outside::ReadStep(path, "INCH");
        ASSERT_TRUE(theirs.read);
        StepReadResult read;
        ASSERT_TRUE(readStep(path, StepReadOptions{}, read).ok());
        EXPECT_TRUE(read.refused.empty());
        EXPECT_TRUE(read.untranslated.empty());
        std::vector<double> ours;
        std::vector<const Body*> bodies;
        for (const StepItem& item : read.items) {
            bodies.push_back(item.body.get());
            if (item.body->kind() == BodyKind::solid)
                ours.push_back(VolumeOf(item.body));
        }
        const std::vector<double> expected = sorted(theirs.volumes);
        ASSERT_EQ(ours.size(), expected.size());
        ours = sorted(ours);
        for (size_t i = 0; i < ours.size(); ++i)
            EXPECT_NEAR(ours[i], expected[i], 1e-6 * std::fabs(expected[i])) << i;

        const std::string written = (out / entry.path().filename()).string();
        ASSERT_TRUE(writeStep(written, bodies, StepHeader{}).ok());
        const torvex::outside::StepContent again = torvex::outside::ReadStep(written, "INCH");
        ASSERT_TRUE(again.read);
        const std::vector<double> back = sorted(again.volumes);
        ASSERT_EQ(back.size(), expected.size());
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_NEAR(back[i], expected[i], 1e-6 * std::fabs(expected[i])) << i;
    }
    fs::remove_all(out);
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

BodyPtr Made(const OpResult& r) {
    EXPECT_TRUE(r.ok()) << r.outcome.message;
    return r.ok() ? r.body : nullptr;
}

// Parts made in the kernel go out to STEP and come back with their solids,
// faces, volumes and areas; OpenCASCADE reads the same file in inches and in
// millimetres to the same solids, scaled.
TEST_F(StepFiles, PartsMadeInTheKernelComeBackWholeInEitherUnit) {
    auto platePlusHoles = [] {
        BodyPtr plate = Made(makeBlock(Frame{}, 40 / 25.4, 30 / 25.4, 5 / 25.4));
        const int edges[] = {0, 2};
        plate = Made(filletEdges(*plate, edges, 2 / 25.4));
        for (const double x : {-10.0, 10.0}) {
            const BodyPtr drill = Made(makeCylinderCone({x / 25.4, 0, -1}, {x / 25.4, 0, 1}, 3 / 25.4,
                                                        3 / 25.4, 3 / 25.4, {1, 0, 0}));
            plate = Made(subtract(*plate, *drill));
        }
        return plate;
    };
    struct Case {
        const char* name;
        std::function<std::vector<BodyPtr>()> make;
    } cases[] = {
        {"block",
         [] {
             return std::vector<BodyPtr>{Made(makeBlock(Frame{{1, 2, 3}}, 2, 3, 4))};
         }},
        {"filleted plate with holes, in millimetres", [&] { return std::vector<BodyPtr>{platePlusHoles()}; }},
        {"turned part",
         [] {
             return std::vector<BodyPtr>{
                 Made(makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1.5, 1.5, 0.5, {1, 0, 0}))};
         }},
        {"sphere",
         [] {
             return std::vector<BodyPtr>{Made(makeSphere({1, -2, 0.5}, 2))};
         }},
        {"torus",
         [] {
             return std::vector<BodyPtr>{Made(makeTorus(Frame{{0, 0, 1}}, 3, 1))};
         }},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BodyPtr> made = c.make();
        std::vector<const Body*> bodies;
        std::vector<double> volumes, areas;
        int faces = 0;
        for (const BodyPtr& b : made) {
            ASSERT_TRUE(b);
            bodies.push_back(b.get());
            volumes.push_back(VolumeOf(b));
            double a = 0;
            ASSERT_TRUE(area(*b, a).ok());
            areas.push_back(a);
            faces += b->faceCount();
        }
        const std::string file = path("parts.stp");
        ASSERT_TRUE(writeStep(file, bodies, StepHeader{}).ok());
        StepReadResult read;
        ASSERT_TRUE(readStep(file, StepReadOptions{}, read).ok());
        ASSERT_EQ(read.items.size(), made.size());
        int backFaces = 0;
        for (size_t i = 0; i < made.size(); ++i) {
            const Body& back = *read.items[i].body;
            EXPECT_EQ(back.kind(), BodyKind::solid) << i;
            EXPECT_TRUE(isValid(back)) << i;
            backFaces += back.faceCount();
            EXPECT_NEAR(VolumeOf(read.items[i].body), volumes[i], 1e-6 * volumes[i]) << i;
            double a = 0;
            ASSERT_TRUE(area(back, a).ok());
            EXPECT_NEAR(a, areas[i], 1e-6 * areas[i]) << i;
        }
        EXPECT_EQ(backFaces, faces);
        for (const auto& [unit, scale] : {std::pair<const char*, double>{"INCH", 1.0}, {"MM", 25.4}}) {
            const torvex::outside::StepContent theirs = torvex::outside::ReadStep(file, unit);
            ASSERT_TRUE(theirs.read) << unit;
            EXPECT_TRUE(theirs.allValid) << unit;
            ASSERT_EQ(theirs.volumes.size(), volumes.size()) << unit;
            for (size_t i = 0; i < volumes.size(); ++i) {
                const double expected = volumes[i] * scale * scale * scale;
                EXPECT_NEAR(theirs.volumes[i], expected, 1e-6 * expected) << unit << " " << i;
            }
        }
    }
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

// A face on a plane bounded by one closed edge along a line (a loop of no
// area): the translator drops the loop and would give the whole plane. Such a
// face is refused and named, never read as a face without bounds.
TEST_F(StepFiles, AFaceBoundedByALoopOfNoAreaIsRefusedAndNamed) {
    const std::string text =
        "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('f','',(''),(''),'','','');\n"
        "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
        "#1=APPLICATION_PROTOCOL_DEFINITION('international standard','automotive_design',2000,#2);\n"
        "#2=APPLICATION_CONTEXT('core data for automotive mechanical design processes');\n"
        "#3=SHAPE_DEFINITION_REPRESENTATION(#4,#10);\n#4=PRODUCT_DEFINITION_SHAPE('','',#5);\n"
        "#5=PRODUCT_DEFINITION('design','',#6,#9);\n#6=PRODUCT_DEFINITION_FORMATION('','',#7);\n"
        "#7=PRODUCT('F','F','',(#8));\n#8=PRODUCT_CONTEXT('',#2,'mechanical');\n"
        "#9=PRODUCT_DEFINITION_CONTEXT('part definition',#2,'design');\n"
        "#10=MANIFOLD_SURFACE_SHAPE_REPRESENTATION('',(#11,#15),#40);\n"
        "#11=AXIS2_PLACEMENT_3D('',#12,#13,#14);\n#12=CARTESIAN_POINT('',(0.,0.,0.));\n"
        "#13=DIRECTION('',(0.,0.,1.));\n#14=DIRECTION('',(1.,0.,0.));\n"
        "#15=SHELL_BASED_SURFACE_MODEL('',(#16));\n#16=OPEN_SHELL('',(#17));\n"
        "#17=ADVANCED_FACE('',(#18),#30,.T.);\n#18=FACE_BOUND('',#19,.T.);\n#19=EDGE_LOOP('',(#20));\n"
        "#20=ORIENTED_EDGE('',*,*,#21,.T.);\n#21=EDGE_CURVE('',#22,#22,#24,.T.);\n"
        "#22=VERTEX_POINT('',#23);\n#23=CARTESIAN_POINT('',(0.,0.,0.));\n#24=LINE('',#25,#26);\n"
        "#25=CARTESIAN_POINT('',(0.,0.,0.));\n#26=VECTOR('',#27,1.);\n#27=DIRECTION('',(1.,0.,0.));\n"
        "#30=PLANE('',#31);\n#31=AXIS2_PLACEMENT_3D('',#32,#33,#34);\n#32=CARTESIAN_POINT('',(0.,0.,0.));\n"
        "#33=DIRECTION('',(0.,0.,1.));\n#34=DIRECTION('',(1.,0.,0.));\n"
        "#40=(GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#44)) "
        "GLOBAL_UNIT_ASSIGNED_CONTEXT((#41,#42,#43)) REPRESENTATION_CONTEXT('',''));\n"
        "#41=(LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.));\n"
        "#42=(NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.));\n"
        "#43=(NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT());\n"
        "#44=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#41,'distance_accuracy_value','');\n"
        "ENDSEC;\nEND-ISO-10303-21;\n";
    const std::string file = path("no area.stp");
    std::ofstream(file, std::ios::binary) << text;
    StepReadResult read;
    ASSERT_TRUE(readStep(file, StepReadOptions{}, read).ok());
    for (const StepItem& item : read.items) {
        double a = 0;
        ASSERT_TRUE(area(*item.body, a).ok());
        EXPECT_LT(a, 1e6) << "a face of the whole plane";
    }
    EXPECT_TRUE(read.items.empty());
    ASSERT_EQ(read.refused.size(), 1u) << read.log;
    EXPECT_NE(read.refused[0].find("without bounds"), std::string::npos) << read.refused[0];
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file with its data section written out twice: every entity number is
// defined twice.
std::string DataTwice(const std::string& text) {
    const size_t start = text.find("DATA;");
    const size_t end = text.rfind("ENDSEC;");
    if (start == std::string::npos || end == std::string::npos || end < start)
        return {};
    const std::string data = text.substr(start + 5, end - start - 5);
    return text.substr(0, end) + data + text.substr(end);
}

// A quote left inside the file's last unit: the string it opens runs on and
// swallows the plane-angle unit and the length uncertainty after it.
std::string StrayQuoteInTheLastUnit(const std::string& text) {
    const size_t at = text.rfind("NAMED_UNIT(*) PLANE_ANGLE_UNIT");
    if (at == std::string::npos)
        return {};
    std::string damaged = text;
    damaged.insert(at + 2, "'");
    return damaged;
}

std::vector<double> SolidVolumes(const StepReadResult& read) {
    std::vector<double> v;
    for (const StepItem& item : read.items)
        if (item.body->kind() == BodyKind::solid)
            v.push_back(VolumeOf(item.body));
    std::sort(v.begin(), v.end());
    return v;
}

// Damaged files read to the solids of the whole file, and written out and read
// again, keep them round after round. A file whose data section is written twice
// names every instance twice: it is refused, naming the first, every round.
TEST_F(StepFiles, DamagedFilesReadToTheWholeFilesSolidsAndSettleOverRounds) {
    const std::string sphere = path("sphere.stp");
    ASSERT_TRUE(torvex::outside::WriteStepFixture(sphere, StepFixture::sphere, "MM"));
    const fs::path samples = "/usr/share/opencascade/data/step";
    struct Case {
        const char* name;
        std::string whole;
        std::function<std::string(const std::string&)> damage;
        bool refused;
    };
    std::vector<Case> cases = {{"sphere, data written twice", sphere, DataTwice, true}};
    if (fs::is_directory(samples)) {
        cases.push_back({"linkrods, a stray quote in its last unit", (samples / "linkrods.step").string(),
                         StrayQuoteInTheLastUnit, false});
        cases.push_back({"screw, data written twice", (samples / "screw.step").string(), DataTwice, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepReadResult whole;
        ASSERT_TRUE(readStep(c.whole, StepReadOptions{}, whole).ok());
        const std::vector<double> expected = SolidVolumes(whole);
        ASSERT_FALSE(expected.empty());
        const std::string damaged = c.damage(FileText(c.whole));
        ASSERT_FALSE(damaged.empty());
        std::string file = path("damaged.stp");
        std::ofstream(file, std::ios::binary) << damaged;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE("read " + std::to_string(round + 1));
            StepReadResult read;
            const Outcome outcome = readStep(file, StepReadOptions{}, read);
            if (c.refused) {
                EXPECT_EQ(outcome.code, Code::badData);
                EXPECT_NE(outcome.message.find("is named a second time"), std::string::npos)
                    << outcome.message;
                EXPECT_TRUE(read.items.empty());
                continue;
            }
            ASSERT_TRUE(outcome.ok()) << outcome.message;
            const std::vector<double> volumes = SolidVolumes(read);
            ASSERT_EQ(volumes.size(), expected.size());
            for (size_t i = 0; i < volumes.size(); ++i)
                EXPECT_NEAR(volumes[i], expected[i], 1e-6 * expected[i]) << i;
            std::vector<const Body*> bodies;
            for (const StepItem& item : read.items)
                bodies.push_back(item.body.get());
            file = path(("round " + std::to_string(round) + ".stp").c_str());
            ASSERT_TRUE(writeStep(file, bodies, StepHeader{}).ok());
        }
    }
}

// Two bodies of one shape (a copy that shares its body) are two solids of the
// file, each read back by OpenCASCADE and here.
TEST_F(StepFiles, TwoBodiesOfOneShapeAreWrittenAsTwoSolids) {
    const BodyPtr block = Made(makeBlock(Frame{}, 1, 2, 3));
    ASSERT_TRUE(block);
    Attributes red;
    red.body.color = Color{1, 0, 0};
    red.faces.resize(static_cast<size_t>(block->faceCount()));
    red.faces[0].color = Color{0, 0, 1};
    const BodyPtr coloured = block->withAttributes(red);
    const std::string file = path("twice.stp");
    ASSERT_TRUE(writeStep(file, {block.get(), coloured.get(), block.get()}, StepHeader{}).ok());
    const torvex::outside::StepContent theirs = torvex::outside::ReadStep(file, "INCH");
    ASSERT_TRUE(theirs.read);
    ASSERT_EQ(theirs.volumes.size(), 3u);
    StepReadResult read;
    ASSERT_TRUE(readStep(file, StepReadOptions{}, read).ok());
    ASSERT_EQ(read.items.size(), 3u);
    for (const StepItem& item : read.items)
        EXPECT_NEAR(VolumeOf(item.body), 6, 1e-9);
    EXPECT_EQ(read.items[1].body->attributes().body.color, (Color{1, 0, 0}));
    int blue = 0;
    for (const EntityAttrs& face : read.items[1].body->attributes().faces)
        blue += face.color == (Color{0, 0, 1}) ? 1 : 0;
    EXPECT_EQ(blue, 1);
}

// Slabs whose top and bottom are plane faces of a few or of many loops, one of
// them placed as the case says, written by OpenCASCADE's writer and read: the
// edges of the planes read carry no curves on them. The check judges every read
// body as OpenCASCADE's checker judges it, with faces of few loops and of many,
// and leaves the body's edges as they were.
TEST_F(StepFiles, ReadSlabsAreJudgedAsTheCheckerJudgesThemAndLeftAsTheyWere) {
    const auto square = &tvk::test::squareLoop;
    // How many curves each edge of a shape holds, in the shape's order.
    auto curvesOfEdges = [](const TopoDS_Shape& shape) {
        std::vector<int> counts;
        for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
            counts.push_back(Handle(BRep_TEdge)::DownCast(e.Current().TShape())->Curves().Extent());
        return counts;
    };
    // Whether an edge of a plane face has no curve of its own on the plane.
    auto lacksPlaneCurves = [](const TopoDS_Shape& shape) {
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            if (!BRep_Tool::Surface(face)->IsKind(STANDARD_TYPE(Geom_Plane)))
                continue;
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
                Standard_Boolean stored = Standard_False;
                double first = 0, last = 0;
                BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last, &stored);
                if (!stored)
                    return true;
            }
        }
        return false;
    };
    struct Case {
        const char* what;
        // The added loop's corner, size and sense (the others lie apart on a grid).
        double x, y, size;
        bool clockwise;
    };
    const Case cases[] = {
        {"holes apart", 9.0, 9.0, 0.5, true},
        {"a hole crossing another", 1.3, 1.3, 0.5, true},
        {"a hole inside another", 1.1, 1.1, 0.2, true},
        {"a hole around another", 0.8, 0.8, 1.4, true},
        {"a hole outside the outer loop", 30.0, 1.0, 0.5, true},
        {"a hole crossing the outer loop", 11.7, 3.0, 0.5, true},
        {"a hole of the outer loop's sense", 9.0, 9.0, 0.5, false},
    };
    int valid = 0, invalid = 0;
    // With 4 holes the faces are checked whole, with 16 loop by loop.
    for (const int side : {2, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(side * side) + " holes");
            BRepBuilderAPI_MakeFace make(gp_Pln(gp::XOY()), square(0, 0, 12, false));
            for (int i = 0; i < side; ++i)
                for (int j = 0; j < side; ++j)
                    make.Add(square(1.0 + 2.0 * i, 1.0 + 2.0 * j, 0.5, true));
            make.Add(square(c.x, c.y, c.size, c.clockwise));
            ASSERT_TRUE(make.IsDone());
            const std::string brep = path("slab.brep"), step = path("slab.stp"), iges = path("slab.igs");
            ASSERT_TRUE(
                BRepTools::Write(BRepPrimAPI_MakePrism(make.Face(), gp_Vec(0, 0, 1)).Shape(), brep.c_str()));
            ASSERT_TRUE(torvex::outside::ConvertBrep(brep, step, iges).read);
            StepReadResult read;
            ASSERT_TRUE(readStep(step, StepReadOptions{}, read).ok());
            ASSERT_FALSE(read.items.empty());
            for (const StepItem& item : read.items) {
                const Body& body = *item.body;
                const TopoDS_Shape& shape = shapeOf(body);
                ASSERT_TRUE(lacksPlaneCurves(shape));
                const std::vector<int> before = curvesOfEdges(shape);
                const bool checker = BRepCheck_Analyzer(shape).IsValid();
                EXPECT_EQ(isValid(body), checker);
                CheckReport report;
                ASSERT_TRUE(checkBody(body, report).ok());
                EXPECT_EQ(report.valid, checker);
                EXPECT_EQ(curvesOfEdges(shape), before);
                EXPECT_TRUE(lacksPlaneCurves(shape));
                ++(checker ? valid : invalid);
            }
        }
    }
    // Both verdicts are given, with faces of either kind.
    EXPECT_GE(valid, 2);
    EXPECT_GE(invalid, 2);
}

}  // namespace
}  // namespace tvk
