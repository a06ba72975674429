// The STL filter's import over the real window table and undo history: a
// merge is one undo step removing exactly the meshes read, an import without
// the scope flag opens one new window holding them, and a refused file leaves
// no mesh, command or window behind.
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/undo/undolist.h"
#include "tests/display/window_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

int16_t DrawingWindows() {
    int16_t count = 0;
    for (int16_t i = 0; i < gWindows.count; ++i)
        count += gWindows.records[static_cast<std::size_t>(i)]->IsDrawingWindow() ? 1 : 0;
    return count;
}

// Counts in ModelList, which follows the selected window, so select the window before calling.
// Entities not marked ENT_LIVE are skipped, which is how an undone import drops out. "mesh" counts
// MeshClass objects only, any other word counts every live entity, and a null list gives 0.
int Live(const char* kind) {
    int n = 0;
    for (EntListElement* e = ModelList != nullptr ? ModelList->GetHead() : nullptr; e != nullptr;
         e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().deleteState == ENT_LIVE)
            n += std::string(kind) == "mesh" ? (dynamic_cast<MeshClass*>(entity) != nullptr ? 1 : 0) : 1;
    return n;
}

class StlMerge : public WindowTableTest {
  protected:
    StlMerge() : WindowTableTest(true) {}
    void SetUp() override {
        WindowTableTest::SetUp();
        NewWindow(1);
        const Pt3D nodes[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
        // This mesh is appended directly and adds no undo step, so the history still counts 0
        // until an import succeeds.
        ASSERT_TRUE(ModelList->Append(new MeshClass(nodes, 3)));
        const std::string facet =
            "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
        // Two solid blocks give two meshes. The 100 bytes of 'x' below are neither ASCII STL nor a
        // whole number of binary records: 100 - 84 = 16, not a multiple of 50.
        WriteFileBytes(dir_.file("two.stl"),
                       "solid a\n" + facet + "endsolid\nsolid b\n" + facet + "endsolid\n");
        WriteFileBytes(dir_.file("bad.stl"), std::string(100, 'x'));
    }
    // Scope 1 merges into the current window and 0 opens a new one. The filter has no dialog, so
    // its default options apply.
    int16_t Import(const char* name, int16_t scope) {
        kelSTLFilterC filter(nullptr, 0, nullptr, "*.STL");
        filter.scopeFlag = scope;
        FileSpec spec;
        spec.SetPath(dir_.file(name));
        return filter.Import(&spec);
    }
    TempDir dir_;
};

TEST_F(StlMerge, AMergeIsOneUndoStepAndANewWindowImportOpensOneWindow) {
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(Import("two.stl", 1), 1);
    // The mesh from SetUp plus the two just read.
    EXPECT_EQ(Live("mesh"), 3);
    ASSERT_EQ(history->CountUndo(), 1);
    history->PerformUndo(0);
    EXPECT_EQ(Live("mesh"), 1) << "exactly the two meshes read go";

    TableWindowRecord* first = Current();
    ASSERT_EQ(Import("two.stl", 0), 1);
    EXPECT_EQ(DrawingWindows(), 2);
    EXPECT_NE(Current(), first);
    EXPECT_EQ(Live("mesh"), 2) << "the new window holds what was read";
    // Going back to the first window shows that the second import added nothing there.
    win_SelectWindow(first, 1);
    EXPECT_EQ(Live("mesh"), 1);
}

TEST_F(StlMerge, ARefusedFileLeavesNoMeshCommandOrWindow) {
    TableWindowRecord* first = Current();
    // Both scopes run in one window without a reset, so the second pass also relies on the first
    // having changed nothing.
    for (int16_t scope : {1, 0}) {
        EXPECT_EQ(Import("bad.stl", scope), 0) << scope;
        EXPECT_EQ(DrawingWindows(), 1) << scope;
        EXPECT_EQ(Current(), first) << scope;
        // Counts entities of every type, so a leftover that is not a mesh would be noticed too.
        EXPECT_EQ(Live("any"), 1) << scope;
        EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0) << scope;
    }
}

}  // namespace
}  // namespace torvex::test
