// The "Convert" dialog over the real filters and drawing windows: an ASCII
// STL file converted to binary STL, and a DXF drawing of two lines and an arc
// on two layers converted to a native document; each output read back by our
// own readers, and every window the conversion opened closed again.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "modeling/acis/mesh/facets.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_doc.h"
#include "modeling/dialogs/convertfiles/convertfiles.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/files/stl/stl_reader.h"
#include "modeling/ui/controls/baselist.h"
#include "tests/display/window_fixture.h"
#include "tests/platform/dwg/dxf_fixture.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, which the size check on the STL output depends on. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tests take this count before and after a conversion, so a window left open shows as a difference
// whatever was open at the start.
int16_t DrawingWindows() {
    int16_t count = 0;
    for (int16_t i = 0; i < gWindows.count; ++i)
        count += gWindows.records[static_cast<std::size_t>(i)]->IsDrawingWindow() ? 1 : 0;
    return count;
}

// A mesh's facets are its own arrays, as the program's kernel wiring gives them.
bool OwnFacets(EntData* entity, FacetMeshView* out) {
    // An entity that is no mesh, or a mesh without facets, is refused and the view left untouched.
    // Otherwise the view points into the mesh's own arrays, so it must not be used after the mesh
    // is changed or deleted.
    const auto* mesh = dynamic_cast<const MeshClass*>(entity);
    if (mesh == nullptr || mesh->FacetCount() == 0)
        return false;
    *out = {mesh->VertexCount(),     mesh->NormalCount(),    mesh->FacetCount(),
            mesh->Vertices().data(), mesh->Normals().data(), mesh->Facets().data()};
    return true;
}

// Reads the list that the global ModelList points to at the time of the call. With no list the
// result is empty, and entities whose delete state is not ENT_LIVE are left out.
std::vector<EntData*> Live() {
    std::vector<EntData*> out;
    for (EntListElement* e = ModelList != nullptr ? ModelList->GetHead() : nullptr; e != nullptr;
         e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().deleteState == ENT_LIVE)
            out.push_back(entity);
    return out;
}

// The dialog's world with the drawing-window table of the program: imports
// open real drawing windows, the conversion closes them as the program does.
class ConvertRoundTrip : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // One recording object stands in for four ports. They are global pointers to a member of
        // this fixture, so TearDown has to clear them all before the fixture is gone.
        win_SetWindowServices(&windowServices_);
        selection_SetPort(&windowServices_);
        status_SetPort(&windowServices_);
        message_SetPort(&windowServices_);
        win_InitWindowTable();
        render_CreateOptions();
        curve_RegisterDocumentKinds();
        mesh_RegisterDocumentKind();
        // The earlier facet source is kept so that TearDown can put it back, as is done for the
        // exchange port and the convert services.
        previousFacets_ = Ent_SetFacetMeshSource(ENT_MESH, OwnFacets);
        dbdump_RegisterDefaultConverters();
        previousPort_ = dwg_SetPort(&dxf_);

        ConvertServices services;
        // The path is read from source_ when the dialog asks for it, so a test sets source_ before
        // calling Convert.
        services.chooseOpenFile = [this](int16_t, FileSpec* spec) {
            spec->SetPath(source_);
            return true;
        };
        // Only the folder is replaced, and the file name stays as the dialog proposed it, so
        // part.stl is written as out/part.stl. The separate folder also keeps an STL to STL
        // conversion from writing over its own source.
        services.chooseSaveFile = [this](int16_t, FileSpec* spec) {
            spec->folder = dir_.file("out") + "/";
            return true;
        };
        services.message = [this](const std::string& text, const std::string&) { messages_.push_back(text); };
        // The conversion asks for its drawing to be closed without naming it, so this closes
        // whichever window is current at that moment.
        services.closeDrawing = [] {
            TableWindowRecord* record = nullptr;
            if (win_GetCurrentWindow(&record) && record != nullptr)
                win_CloseWindow(record);
        };
        previous_ = convert_SetServices(services);
        fs::create_directories(dir_.file("out"));
    }
    void TearDown() override {
        // The dialog goes first, while the services, ports and converters it may use are still in
        // place.
        dialog_.reset();
        convert_SetServices(previous_);
        dwg_SetPort(previousPort_);
        dbdump_ClearConverters();
        Ent_SetFacetMeshSource(ENT_MESH, previousFacets_);
        curve_UnregisterDocumentKinds();
        // Counting down keeps the indexes still to be visited valid if closing a window takes its
        // record out of the table. The record's pointer is fetched before the close and deleted
        // after it.
        for (int16_t i = gWindows.count - 1; i >= 0; --i) {
            TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
            if (record->IsDrawingWindow()) {
                win_CloseWindow(record);
                delete record;
            }
        }
        win_DeleteAllWindows();
        render_DestroyOptions();
        qwin_FlushDeletes();
        // Every slot is cleared, used or not, so no pointer to a deleted record is left for the
        // next test.
        for (int16_t i = 0; i < WIN_TABLE_SIZE; ++i)
            win_SetTableWindow(i, nullptr);
        win_SetWindowServices(nullptr);
        selection_SetPort(nullptr);
        status_SetPort(nullptr);
        message_SetPort(nullptr);
        DOC_SetServices(DocServices{});
        ControlsFixture::TearDown();
    }

    // The dialog opened, the formats chosen by their texts, the file converted.
    bool Convert(const char* input, const char* output, const std::function<void(kelFileFilterC*)>& options) {
        // Each call builds a new dialog and keeps it in dialog_, so a test can still ask for its
        // counts after the conversion.
        dialog_ = std::make_unique<kelConvertFilesDlgC>(0, DLG_NO_OWNER | DLG_VISIBLE);
        dialog_->DoModal();
        Drain();
        for (auto [list, text] :
             {std::pair{CONVERT_LIST_INPUT, input}, std::pair{CONVERT_LIST_OUTPUT, output}}) {
            // Selecting the text only moves the list's selection. ActivateList then makes the
            // dialog act on it, and the input is handled before the output.
            auto* control = dynamic_cast<kelBaseListControl*>(dialog_->FindControl(list));
            EXPECT_TRUE(control->SelectString(text)) << text;
            dialog_->ActivateList(list);
        }
        // A format that led to no filter ends the attempt here, before the options callback could
        // be handed a null filter.
        if (dialog_->CurrentInput() == nullptr || dialog_->CurrentOutput() == nullptr)
            return false;
        // The callback runs after the output filter exists and before any file is converted, the
        // one point where its settings can still take effect. An empty callback is skipped.
        if (options)
            options(dialog_->CurrentOutput());
        return dialog_->ConvertFiles();
    }
    // A new drawing window holding what our reader makes of the file.
    void ReadBack(const std::function<void()>& read) {
        // A failed ASSERT returns from this function only, so the calling test carries on to its
        // own checks.
        ASSERT_NE(win_CreateDrawingWindow(0), -1);
        read();
    }

    RecordingWindowServices windowServices_;
    // The port is installed by address in SetUp, so it has to live until TearDown has restored the
    // previous one.
    DxfImportPort dxf_;
    DwgExchangePort* previousPort_ = nullptr;
    FacetMeshSource previousFacets_ = nullptr;
    ConvertServices previous_;
    std::unique_ptr<kelConvertFilesDlgC> dialog_;
    std::string source_;
    std::vector<std::string> messages_;
};

TEST_F(ConvertRoundTrip, AnAsciiStlBecomesBinaryStlOfTheSameFacets) {
    source_ = dir_.file("part.stl");
    std::ofstream ascii(source_, std::ios::binary);
    ascii << "solid part\n";
    // The three triangles lie in parallel planes at z = 0, 1 and 2 and share no corner, so joining
    // equal vertices cannot change the number of facets.
    for (int z = 0; z < 3; ++z)
        ascii << "facet normal 0 0 1\nouter loop\nvertex 0 0 " << z << "\nvertex 1 0 " << z << "\nvertex 0 1 "
              << z << "\nendloop\nendfacet\n";
    ascii << "endsolid part\n";
    // The stream is still in scope while the dialog reads the file, so it is closed here to get
    // the text onto the disk.
    ascii.close();
    const int16_t windows = DrawingWindows();
    // Input and output have the same extension, so only the export setting makes the result
    // differ: 0 asks for binary.
    ASSERT_TRUE(Convert("*.STL", "*.STL",
                        [](kelFileFilterC* out) { dynamic_cast<kelSTLFilterC&>(*out).SetExportAscii(0); }));
    EXPECT_EQ(dialog_->ConvertedCount(), 1);
    EXPECT_EQ(messages_, std::vector<std::string>{"1 file converted"});
    EXPECT_EQ(DrawingWindows(), windows) << "the drawing of the file is closed";
    ASSERT_NE(globals, nullptr);
    // A conversion that left drawing switched off would freeze every later window, so the global
    // flag is checked as well as the files.
    EXPECT_EQ(globals->RedrawEnabled, 1) << "drawing is back on after the conversion";

    const std::string written = ReadAll(dir_.file("out") + "/part.stl");
    // A binary STL has an 80-byte header, a 4-byte facet count and 50 bytes per facet, so three
    // facets make 84 + 150 = 234 bytes.
    ASSERT_EQ(written.size(), 84u + 3u * 50u) << "a binary STL of three facets";
    uint32_t count = 0;
    // The count starts at byte 80. It is copied out because the string's data need not be aligned
    // for a 32-bit read, and the comparison expects a little-endian machine, as the format stores
    // it that way.
    std::memcpy(&count, written.data() + 80, 4);
    EXPECT_EQ(count, 3u);
    ReadBack([&] {
        FileSpec spec;
        spec.SetPath(dir_.file("out") + "/part.stl");
        ASSERT_EQ(STL_Import(spec, nullptr), 1);
    });
    // Facets are summed over all meshes, so the check does not depend on how many meshes the
    // reader makes of the file.
    int facets = 0;
    for (EntData* entity : Live())
        if (auto* mesh = dynamic_cast<MeshClass*>(entity))
            facets += mesh->FacetCount();
    EXPECT_EQ(facets, 3);
}

TEST_F(ConvertRoundTrip, ADxfDrawingBecomesANativeDocumentWithItsLayers) {
    source_ = dir_.file("plan.dxf");
    // The stream is a temporary, so the file is complete and closed at the end of this statement.
    std::ofstream(source_, std::ios::binary) << DxfPlanOfTwoLayers();
    const int16_t windows = DrawingWindows();
    ASSERT_TRUE(Convert("*.DXF", "*.TX", nullptr));
    EXPECT_EQ(dialog_->ConvertedCount(), 1) << (messages_.empty() ? "" : messages_.front());
    EXPECT_EQ(DrawingWindows(), windows);

    const std::string written = dir_.file("out") + "/plan.tx";
    ASSERT_TRUE(fs::exists(written));
    ReadBack([&] {
        FileSpec spec;
        spec.SetPath(written);
        ASSERT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_MERGE), 1);
    });
    // Kinds are held in a multiset because two lines must count twice, while layer names need to
    // appear only once.
    std::multiset<int> kinds;
    std::set<std::string> layers;
    for (EntData* entity : Live()) {
        kinds.insert(entity->Flags().typeCode);
        char name[80] = {};
        int32_t status = 0;
        entapi_GetLayerName(&status, entity, name, sizeof name);
        layers.insert(name);
    }
    EXPECT_EQ(kinds.count(ENT_LINE), 2u);
    // The total covers every live entity, so with two lines found exactly one other may exist, and
    // anything extra brought in by the conversion fails here.
    EXPECT_EQ(kinds.size(), 3u) << "two lines and the arc";
    // The sets must be equal, so an entity that lost its layer and fell onto another one would add
    // a third name and fail.
    EXPECT_EQ(layers, (std::set<std::string>{"Doors", "Walls"}));
}

}  // namespace
}  // namespace torvex::test
