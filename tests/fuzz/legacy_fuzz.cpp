// The legacy reader over hostile bytes. As a libFuzzer target (configure with
// clang, -DTORVEX_FUZZ=ON and TORVEX_SANITIZE=address,undefined,fuzzer-no-link) any
// bytes are either read into entities of finite coordinates on layers the
// result holds, or refused with nothing handed out and a reason. As a test,
// the same check replays the damaged files of tests/fixtures/legacy_fuzz and
// every cut of a good file, and every cut and flipped byte of a drawing with
// texts, groups, symbols, splines, dimensions and a sheet.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/files/legacy/legacy_reader.h"

namespace {

int CheckOneInput(const uint8_t* data, size_t size) {
    LegacyImport out;
    std::vector<std::string> log;
    const int result = Legacy_ReadBuffer(data, size, LegacyImportOptions{}, &out, &log);
    if (result != 1) {
        if (!out.entities.empty() || !out.layers.empty() || log.empty())
            __builtin_trap();
        return result;
    }
    for (const LegacyEntity& e : out.entities) {
        for (const Pt3D& p : e.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                __builtin_trap();
        for (const Pt3D& p : e.controlPoints)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                __builtin_trap();
        if (e.layer < -1 || e.layer >= static_cast<int32_t>(out.layers.size()))
            __builtin_trap();
        // A surface's net and knots are as large as its counts and orders say.
        if (e.shape == LegacyShape::Surface &&
            (static_cast<int64_t>(e.countU) * e.countV != static_cast<int64_t>(e.controlPoints.size()) ||
             e.weights.size() != e.controlPoints.size() ||
             e.knots.size() != static_cast<size_t>(e.countU + e.order) ||
             e.knotsV.size() != static_cast<size_t>(e.countV + e.orderV)))
            __builtin_trap();
        // An owner comes before what it holds.
        if (e.owner >= static_cast<int32_t>(&e - out.entities.data()))
            __builtin_trap();
    }
    return result;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckOneInput(data, size);
    return 0;
}
#else
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/files/legacy/legacy_writer.h"

namespace torvex::test {
namespace {

std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LegacyFuzz, TheDamagedFixturesAreRefusedAndEveryCutOfAGoodFileIsSafe) {
    const std::filesystem::path folder =
        std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/legacy_fuzz";
    const std::map<std::string, int> expected = {{"one_line.trk", 1},        {"cut_record.trk", 0},
                                                 {"count_past_file.trk", 0}, {"class_past_dictionary.trk", 0},
                                                 {"empty.trk", 0},           {"version7.trk", 0}};
    for (const auto& [name, result] : expected) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = Bytes(folder / name);
        EXPECT_EQ(CheckOneInput(bytes.data(), bytes.size()), result);
    }
    const std::vector<uint8_t> good = Bytes(folder / "one_line.trk");
    LegacyImport out;
    ASSERT_EQ(Legacy_ReadBuffer(good.data(), good.size(), {}, &out, nullptr), 1);
    ASSERT_EQ(out.entities.size(), 1u);
    EXPECT_EQ(out.entities[0].shape, LegacyShape::Line);
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_EQ(CheckOneInput(good.data(), cut), 0) << cut;
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= 0xFF;
        CheckOneInput(flipped.data(), flipped.size());
    }
}

// Every structured record once: a text, a group, a symbol library and an
// instance, a spline, a dimension of each kind, a trimmed surface, a volume
// of two faces and a sheet with a view.
std::vector<uint8_t> Annotated() {
    LegacyWriter w;
    w.Body(
        {{"Level 1", 9,
          [](LegacyStream& s) {
              WriteText(s, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 5, 0), 10.0,
                        {{"one", 1.0, 2}, {"two", 2.0}});
              const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
              WriteGroup(
                  s, 1, [](LegacyStream& g) { WriteLine(g, Pt3D(0, 0, 0), Pt3D(1, 1, 0)); }, identity);
              WriteInstance(s, 0, Pt3D(1, 2, 0), Pt3D(1, 1, 1));
              WriteSpline(s, {3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {1, 0.7, 1}, {0, 0, 0, 1, 1, 1}, true});
              WriteLinearDim(s, {"10#A", 0.1f, 0.1f, 2, 2, 0, 1.5}, 4, Pt3D(0, 1, 0));
              WriteRadialDim(s, {"R2"}, 3);
              const Pt3D a[8] = {{3, 3, 0},  {10, 0, 0}, {0, 10, 0}, {10, 0, 0},
                                 {0, 10, 0}, {0, 0, 0},  {0, 0, 1},  {1, 0, 0}};
              WriteAngularDim(s, {"90"}, a);
              LegacySurface trimmed = FlatSurface(Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 10, 0));
              trimmed.loops = {{0, 2, [](LegacyStream& t) {
                                    WriteLine(t, Pt3D(0, 0, 0), Pt3D(1, 1, 0));
                                    WriteLine(t, Pt3D(1, 1, 0), Pt3D(0, 0, 0));
                                }}};
              WriteSurface(s, trimmed);
              const std::vector<LegacySurface> cube = CubeFaces(Pt3D(0, 0, 0), 1);
              WriteVolume(s, 3,
                          {{0, [&](LegacyStream& t) { WriteSurface(t, cube[0]); }},
                           {1, [](LegacyStream& t) { WriteLine(t, Pt3D(0, 0, 0), Pt3D(1, 0, 0)); }},
                           {0, [&](LegacyStream& t) { WriteSurface(t, cube[1]); }}});
          }}},
        {}, [](LegacyStream& s) {
            int32_t one = 1;
            LegacyStream_Fields(s, "i", {one});
            WriteSheet(s, {{"View", {0, 0, 10, 10}}});
        });
    const size_t library = WriteSymbolLibrary(
        w.stream(), {{"lib/S", 1, [](LegacyStream& g) { WriteLine(g, Pt3D(), Pt3D(1, 0, 0)); }, Pt3D()}});
    std::vector<uint8_t> file = w.Finish();
    PatchSymbols(file, library);
    return file;
}

TEST(LegacyFuzz, EveryCutAndFlippedByteOfAnAnnotatedDrawingIsSafe) {
    const std::vector<uint8_t> good = Annotated();
    LegacyImport out;
    ASSERT_EQ(Legacy_ReadBuffer(good.data(), good.size(), {}, &out, nullptr), 1);
    ASSERT_EQ(out.entities.size(), 18u);
    for (size_t cut = 0; cut < good.size(); ++cut)
        CheckOneInput(good.data(), cut);
    for (size_t at = 0; at < good.size(); ++at) {
        for (uint8_t mask : {0xFF, 0x40}) {
            std::vector<uint8_t> flipped = good;
            flipped[at] ^= mask;
            CheckOneInput(flipped.data(), flipped.size());
        }
    }
}

}  // namespace
}  // namespace torvex::test
#endif
