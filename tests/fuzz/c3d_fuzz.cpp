// The catalogue part file text over hostile bytes. As a libFuzzer target
// (configure with clang, -DTORVEX_FUZZ=ON and
// TORVEX_SANITIZE=address,undefined,fuzzer-no-link) every input is split without a
// fault; as a test, the kept corpus and cut copies of each input are, and
// every command kept has the fields of its keyword and solid numbers that are
// ints, every refused line one diagnostic, and never more of either than the
// text has lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modeling/files/catalogue/c3d_reader.h"

namespace {

size_t FieldsOf(C3DKeyword k) {
    switch (k) {
        case C3DKeyword::Box:
        case C3DKeyword::Cone:
        case C3DKeyword::Circle:
            return 4;
        case C3DKeyword::Cylinder:
        case C3DKeyword::Extrude:
            return 3;
        case C3DKeyword::Sphere:
        case C3DKeyword::Subtract:
        case C3DKeyword::Union:
        case C3DKeyword::Intersect:
            return 2;
        case C3DKeyword::Line:
        case C3DKeyword::Arc:
            return 6;
        case C3DKeyword::Move:
            return 7;
        case C3DKeyword::Revolve:
            return 8;
        default:
            return 5;  // the rotations
    }
}

// How many of a command's first fields are solid numbers.
size_t SolidNumbersOf(C3DKeyword k) {
    switch (k) {
        case C3DKeyword::Subtract:
        case C3DKeyword::Union:
        case C3DKeyword::Intersect:
            return 2;
        case C3DKeyword::Line:
        case C3DKeyword::Circle:
        case C3DKeyword::Arc:
            return 0;
        default:
            return 1;
    }
}

// The number of checks that failed.
int SplitOne(const uint8_t* data, size_t size) {
    C3DScript script;
    std::vector<std::string> diagnostics;
    const bool clean = cadis_ParseC3D(reinterpret_cast<const char*>(data), size, &script, &diagnostics);
    int failed = clean == diagnostics.empty() ? 0 : 1;
    const size_t lines = 1 + static_cast<size_t>(std::count_if(
                                 data, data + size, [](uint8_t b) { return b == '\n' || b == '\r'; }));
    if (script.commands.size() + diagnostics.size() > lines)
        ++failed;
    for (const C3DCommand& c : script.commands) {
        if (c.fields.size() != FieldsOf(c.keyword) || c.line < 1 || static_cast<size_t>(c.line) > lines) {
            ++failed;
            continue;
        }
        // The reader runs a command's solid numbers as ints: the split keeps
        // only those it can convert, which the conversion here then does.
        for (size_t i = 0; i < SolidNumbersOf(c.keyword); ++i) {
            if (!(c.fields[i] > -2147483649.0 && c.fields[i] < 2147483648.0)) {
                ++failed;
                continue;
            }
            volatile int number = static_cast<int>(c.fields[i]);
            (void)number;
        }
    }
    return failed;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (SplitOne(data, size) != 0)
        __builtin_trap();
    return 0;
}
#else
#include <gtest/gtest.h>

TEST(C3DFuzzCorpus, EveryKeptScriptAndEachOfItsCutsSplitsIntoWellFormedCommands) {
    const std::filesystem::path corpus = std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/c3d_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        for (size_t cut = 0; cut <= bytes.size(); ++cut)
            EXPECT_EQ(SplitOne(bytes.data(), cut), 0) << "cut at " << cut;
        ++inputs;
    }
    EXPECT_GE(inputs, 5);
}
#endif
