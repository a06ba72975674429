// STL files under the program's wiring: File > Export and File > Import reach
// the STL filter by the file's extension; real blocks are faceted once, after
// one question for the last solid, with every entity's shown flag kept; a
// block written either way reads back as its triangles; a merge is one undo
// step; a cancelled question or an unopenable file changes nothing.
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/files/stl/stl_reader.h"
#include "modeling/files/stl/stl_writer.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/app_menu.h"
#include "modeling/undo/undolist.h"
#include "pickerapp/picker_protocol.h"
#include "tests/main/impexp_answer.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/kernel/io/outside_readers.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// Drives STL export and import by two routes, the File menu command and direct calls to the
// filter, and checks the results by reading the written bytes back. For the menu route, FileMenu
// puts the path in the picker's environment variable and queues a dialog answer before it runs the
// command. The faceting question is answered by a ScriptedParams port or through
// AnswerMeshParameters. ReadBack passes a file to the program's own reader with a CountingSink,
// which keeps a facet count per mesh. The port and the picker settings are process-wide, so
// TearDown clears them.
constexpr int16_t kImport = 9, kExport = 10;

// The Mesh Parameters dialog as a test answers it.
class ScriptedParams : public MeshParamsPort {
  public:
    explicit ScriptedParams(bool confirm) : confirm_(confirm) {}
    bool Ask(EntData& entity, FacetParams* params) override {
        asked.push_back(&entity);
        // The flags are sampled during the question because the export hides entities only while
        // it runs; once it returns they are back and the hiding could not be seen.
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            shownWhileAsked.push_back(e->GetEntity()->Flags().shown);
        params->normalTolerance = 30;
        return confirm_;
    }
    std::vector<EntData*> asked;
    std::vector<uint8_t> shownWhileAsked;

  private:
    bool confirm_;
};

// Ignores both point arrays, so wrong coordinates with the right facet count pass unnoticed here.
// The block test therefore also compares node positions through a second reader.
class CountingSink : public StlMeshSink {
  public:
    bool AddMesh(std::vector<DPt3D>&&, std::vector<DPt3D>&&, std::vector<MeshFacet>&& facets) override {
        meshes.push_back(static_cast<int64_t>(facets.size()));
        return true;
    }
    std::vector<int64_t> meshes;
};

class ProgramStl : public ProgramDocFixture {
  protected:
    // The application lives to the end of the run: the dialogs' windows
    // leave thread data that a destroyed application would free too late.
    static void SetUpTestSuite() { QtApp(); }
    void SetUp() override {
        ProgramDocFixture::SetUp();
        const std::string runtime = dir.file("run");
        // The XDG rules want a runtime directory that only its user can enter, hence mode 0700.
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        win_SetFilePickerPath(TORVEX_FILPICK_PATH);
    }
    void TearDown() override {
        // A port is a local of the test body, so its pointer must be gone before another test can
        // ask through it.
        stl_SetMeshParamsPort(nullptr);
        win_SetFilePickerPath("");
        unsetenv(kPickerAnswerVariable);
        ProgramDocFixture::TearDown();
    }
    void FileMenu(int16_t item, const std::string& path) {
        // Both answers must be in place before the command starts, because the questions come up
        // while it runs. The extension of the path chooses the second answer.
        setenv(kPickerAnswerVariable, path.c_str(), 1);
        AnswerImportExport(ExtensionOf(path));
        app_DoMenuCommand(MENUID_FILE, item);
    }
    template <typename T>
    T* Add(T* entity, uint8_t shown = 1) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = shown;
        EXPECT_EQ(entity->Update(), 1);
        // Set again after Update, so the entity enters the model with the wanted flag whatever
        // Update did to it.
        entity->Flags().shown = shown;
        document->model->Append(entity);
        return entity;
    }
    MeshClass* AddTriangleMesh() {
        const Pt3D nodes[3] = {Pt3D(10, 0, 0), Pt3D(11, 0, 0), Pt3D(10, 1, 0)};
        return Add(new MeshClass(nodes, 3));
    }
    std::vector<uint8_t> Shown() const {
        std::vector<uint8_t> shown;
        for (EntData* e : Entities(ModelList))
            shown.push_back(e->Flags().shown);
        return shown;
    }
    // An entity without a facet mesh counts as 0 rather than failing, so a caller that sums counts
    // needs a lower bound check as well.
    static int32_t Facets(EntData* entity) {
        FacetMeshView view;
        return Ent_GetFacetMesh(entity, &view, 2) ? view.facetCount : 0;
    }
    // The same call serves ASCII and binary files, so telling them apart is left to the reader.
    // Its return value is not looked at: a file that yields no mesh gives an empty list, which
    // fails the caller's comparison.
    static std::vector<int64_t> ReadBack(const std::string& path) {
        const std::string bytes = ReadFileBytes(path);
        CountingSink sink;
        STL_ReadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 1, sink);
        return sink.meshes;
    }
    // Counts by delete state and not by list length, so an entity that stays listed after an undo
    // without being live is left out.
    int Live() const {
        int n = 0;
        for (EntData* e : Entities(ModelList))
            n += e->Flags().deleteState == ENT_LIVE ? 1 : 0;
        return n;
    }
};

TEST_F(ProgramStl, TheFacetingQuestionComesOnceForTheLastSolidAndEveryShownFlagIsKept) {
    auto* first = Add(new BlockClass(Pt3D(0, 0, 0), 4, 2, 1));
    auto* second = Add(new BlockClass(Pt3D(6, 0, 0), 1, 1, 1));
    AddTriangleMesh();
    AddLine(3);                                      // not taken: hidden while asked
    Add(new BlockClass(Pt3D(0, 5, 0), 1, 1, 1), 0);  // hidden: not taken, stays hidden
    const std::vector<uint8_t> before = Shown();

    // A cancel writes nothing and leaves the user's file.
    const std::string path = dir.file("parts.stl");
    WriteFileBytes(path, "the user's file");
    ScriptedParams cancel(false);
    stl_SetMeshParamsPort(&cancel);
    EXPECT_EQ(STL_ExportBinary(SpecOf(path), STL_SCOPE_ALL), 0);
    // One entry proves a single question, and it names the later of the two shown blocks: neither
    // the mesh nor the hidden block added after it is asked about.
    EXPECT_EQ(cancel.asked, std::vector<EntData*>{second});
    EXPECT_EQ(ReadFileBytes(path), "the user's file");
    EXPECT_EQ(Shown(), before);

    ScriptedParams confirm(true);
    stl_SetMeshParamsPort(&confirm);
    ASSERT_EQ(STL_ExportBinary(SpecOf(path), STL_SCOPE_ALL), 1) << (messages.empty() ? "" : messages.back());
    ASSERT_EQ(confirm.asked, std::vector<EntData*>{second});
    // In model order: two blocks and the mesh stay shown, then the line and the hidden block are
    // off.
    EXPECT_EQ(confirm.shownWhileAsked, (std::vector<uint8_t>{1, 1, 1, 0, 0})) << "only what is written shows";
    EXPECT_EQ(Shown(), before);
    // The mesh adds its one triangle. With 12 for each block the sum is 12 + 12 + 1 = 25, and
    // ReadBack must give it as a single mesh, not three.
    const int32_t triangles = Facets(first) + Facets(second) + 1;
    // A box has six faces of at least two triangles each. This also catches the 0 that Facets
    // returns when there is no mesh.
    EXPECT_GE(Facets(first), 12);
    EXPECT_EQ(ReadBack(path), std::vector<int64_t>{triangles});
}

TEST_F(ProgramStl, ABlockWrittenEitherWayReadsBackAsItsTriangles) {
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 3, 2, 1));
    const std::string ascii = dir.file("block.stl");
    // The faceting question is answered after a preview, whose count is what the file holds.
    std::string previewed;
    AnswerMeshParameters([&previewed](kelMeshParamsDlgC* d) {
        PressDialogButton(d, MESHPARAMS_PREVIEW);
        char text[32] = {};
        d->GetItemText(MESHPARAMS_POLYGONS, text, sizeof text);
        previewed = text;
    });
    FileMenu(kExport, ascii);
    // The streamed text is evaluated only when the check fails, and then messages has an entry for
    // back() to return.
    ASSERT_EQ(messages.size(), 0u) << messages.back();
    FacetMeshView kernel;
    ASSERT_TRUE(Ent_GetFacetMesh(block, &kernel, 2));
    const int32_t triangles = kernel.facetCount;
    EXPECT_EQ(triangles, 12);
    EXPECT_EQ(previewed, std::to_string(triangles));

    kelSTLFilterC filter(nullptr, 0, nullptr, "*.STL");
    filter.SetExportAscii(0);
    EXPECT_EQ(filter.IsTextFormat(), 0);
    const std::string binary = dir.file("block-b.stl");
    // The second export asks the faceting question again, so it needs an answer of its own.
    AnswerMeshParameters();
    ASSERT_EQ(filter.Export(SpecOf(binary)), 1);
    for (const std::string& path : {ascii, binary}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadBack(path), std::vector<int64_t>{triangles});
        const outside::StlMesh read = outside::ReadStl(path);
        ASSERT_TRUE(read.read);
        EXPECT_EQ(static_cast<int32_t>(read.triangles.size()), triangles);
        // Every node lies on a corner the kernel's facets have.
        for (std::size_t i = 0; i < read.nodes.size(); ++i) {
            const std::array<double, 3>& p = read.nodes[i];
            // If the kernel view held no points, this start value would survive the loop and fail
            // the check below.
            double nearest = 1e30;
            for (int32_t k = 0; k < kernel.pointCount; ++k)
                nearest = std::min(nearest, std::hypot(p[0] - kernel.points[k].x, p[1] - kernel.points[k].y,
                                                       p[2] - kernel.points[k].z));
            EXPECT_LT(nearest, 1e-6) << i;
        }
    }
}

TEST_F(ProgramStl, AMergeIsOneUndoStepAndAnUnopenableFileChangesNothing) {
    UndoList history;
    undo_SetCurrent(&history);
    // One entity before the import makes the live counts run 1, then 3 with the two meshes, then 1
    // after the undo.
    AddLine(1);
    const std::string good = dir.file("two.stl");
    WriteFileBytes(
        good,
        "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
        "endfacet\nendsolid a\nsolid b\nfacet normal 0 0 1\nouter loop\nvertex 0 0 1\nvertex 1 0 1\n"
        "vertex 0 1 1\nendloop\nendfacet\nendsolid b\n");
    FileMenu(kImport, good);
    EXPECT_EQ(Live(), 3) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(history.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(Live(), 1) << "Undo takes both meshes away";

    // The file request answers only files that exist: the filter is given one that does not.
    messages.clear();
    const std::string absent = dir.file("absent.stl");
    kelSTLFilterC filter(nullptr, 0, nullptr, "*.STL");
    filter.scopeFlag = 1;
    const FileSpec spec = SpecOf(absent);
    // Called directly with no answer queued. The failure must give one message naming the path,
    // add no undo step and leave no undo list open.
    EXPECT_EQ(filter.Import(&spec), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(absent), std::string::npos) << messages[0];
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(history.CountUndo(), 0);
    EXPECT_FALSE(history.IsOpen());
    // history is a local, so the current pointer is cleared before it goes out of scope.
    undo_SetCurrent(nullptr);
}

}  // namespace
}  // namespace torvex::test
