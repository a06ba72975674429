// STEP files both ways: what a read makes of a coloured model written by
// OpenCASCADE in inches and in millimetres, bodies written and read back by
// OpenCASCADE's own reader with the header texts, an empty write, and files that
// are no STEP refused with a message.
#include "platform/kernel/io/io_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <unistd.h>

#include "platform/kernel/bodies/attr.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/io/outside_readers.h"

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
