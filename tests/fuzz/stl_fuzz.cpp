// The STL reader over hostile bytes. As a libFuzzer target (configure with
// clang, -DTORVEX_FUZZ=ON and TORVEX_SANITIZE=address,undefined,fuzzer-no-link) any
// bytes are either read into meshes of finite corners whose count the result
// reports, or refused with nothing handed out. As a test, the same check runs
// over cut, oversized-count and not-a-number files, and the filter's import of
// each leaves the open drawing and its undo history as they were.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/files/stl/stl_reader.h"

namespace {

class CheckingSink : public StlMeshSink {
  public:
    bool AddMesh(std::vector<DPt3D>&& vertices, std::vector<DPt3D>&& normals,
                 std::vector<MeshFacet>&& facets) override {
        if (facets.empty() || !mesh_FacetsFit(facets, vertices.size(), normals.size()))
            __builtin_trap();
        for (const DPt3D& p : vertices)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                __builtin_trap();
        ++begun;
        triangles += static_cast<int64_t>(facets.size());
        return true;
    }
    int32_t begun = 0;
    int64_t triangles = 0;
};

// The reader's answer for the bytes, checked against what the sink was handed.
StlReadResult CheckOneInput(const uint8_t* data, size_t size) {
    CheckingSink sink;
    const StlReadResult result = STL_ReadBuffer(data, size, 4, sink);
    if (result.status == StlReadStatus::ok &&
        (result.meshes != sink.begun || result.triangles != sink.triangles))
        __builtin_trap();
    if (result.status != StlReadStatus::ok && (result.meshes != 0 || result.triangles != 0))
        __builtin_trap();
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

#include "modeling/base/filespecs.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/undo/undolist.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

std::string Record(float z) {
    std::string r(50, '\0');
    const float values[12] = {0, 0, 1, 0, 0, z, 1, 0, 0, 0, 1, 0};
    std::memcpy(r.data(), values, sizeof values);
    return r;
}

std::string Head(uint32_t count) {
    std::string head(80, ' ');
    for (int i = 0; i < 4; ++i)
        head.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
    return head;
}

using StlBadInput = DocFixture;

TEST_F(StlBadInput, CutOversizedAndNotANumberFilesAreRefusedLeavingTheDrawingAndUndo) {
    UndoList history;
    undo_SetCurrent(&history);
    AddLine(1);
    struct Case {
        const char* name;
        std::string bytes;
        StlReadStatus status;
    } cases[] = {
        {"cut.stl", (Head(3) + Record(0) + Record(0) + Record(0)).substr(0, 84 + 120),
         StlReadStatus::wrongSize},
        {"oversized.stl", Head(0x7FFFFFFF) + Record(0) + "1234", StlReadStatus::wrongSize},
        {"nan.stl", Head(2) + Record(0) + Record(std::nanf("")), StlReadStatus::notNumbers},
        {"infinite.stl", Head(1) + Record(INFINITY), StlReadStatus::notNumbers},
        {"nan-text.stl",
         "solid x\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 -nan\n   vertex 1 0 0\n   vertex 0 1 0\n"
         "  endloop\n endfacet\nendsolid x\n",
         StlReadStatus::notNumbers},
        {"cut-text.stl", "solid x\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0",
         StlReadStatus::damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckOneInput(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()).status,
                  c.status);
        WriteFileBytes(dir.file(c.name), c.bytes);
        messages.clear();
        kelSTLFilterC filter(nullptr, 0, nullptr, "*.STL");
        filter.scopeFlag = 1;
        const FileSpec spec = Spec(c.name);
        EXPECT_EQ(filter.Import(&spec), 0);
        EXPECT_FALSE(messages.empty()) << "a message";
        EXPECT_EQ(Entities(ModelList).size(), 1u) << "no mesh";
        EXPECT_EQ(history.CountUndo(), 0);
        EXPECT_FALSE(history.IsOpen());
    }
    undo_SetCurrent(nullptr);
}

}  // namespace
}  // namespace torvex::test
#endif
