// File > Export and File > Import under the program's wiring, through the menu
// dispatcher and the real file request served by the helper program: a
// faceted block written as a facet file comes back as a mesh of the same
// triangles within the same box, and the document saved with it reads back;
// a file of an extension no filter takes is named in a message and the
// drawing stays as it was.
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/etk/drawpts.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/filters/parafilter.h"
#include "modeling/files/filters/satfilter.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/filters/tsfilter.h"
#include "modeling/files/legacy/legacy_import.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/main/program_filters.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/app_menu.h"
#include "modeling/ui/msgbox/progress.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "pickerapp/picker_protocol.h"
#include "platform/dwg/dxf_database.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "platform/kernel/sweeps/sweeps.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"
#include "tests/acis/acis_fakes.h"
#include "tests/files/filter_test_support.h"
#include "tests/main/impexp_answer.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/dwg/dxf_fixture.h"
#include "tests/platform/kernel/io/outside_readers.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

constexpr int16_t kImport = 9, kExport = 10;

// The smallest and largest corner of points.
std::array<float, 6> Box(const DPt3D* points, int32_t count) {
    std::array<float, 6> box = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
    for (int32_t i = 0; i < count; ++i) {
        const float p[3] = {points[i].x, points[i].y, points[i].z};
        for (int k = 0; k < 3; ++k) {
            box[k] = std::min(box[k], p[k]);
            box[k + 3] = std::max(box[k + 3], p[k]);
        }
    }
    return box;
}

class ProgramFilters : public ProgramDocFixture {
  protected:
    // The application lives to the end of the run: the dialogs' windows
    // leave thread data that a destroyed application would free too late.
    static void SetUpTestSuite() { QtApp(); }
    void SetUp() override {
        ProgramDocFixture::SetUp();
        const std::string runtime = dir.file("run");
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        win_SetFilePickerPath(TORVEX_FILPICK_PATH);
    }
    void TearDown() override {
        win_SetFilePickerPath("");
        unsetenv(kPickerAnswerVariable);
        ProgramDocFixture::TearDown();
    }
    // The File menu's row, with the helper answering the path.
    void FileMenu(int16_t item, const std::string& path) {
        setenv(kPickerAnswerVariable, path.c_str(), 1);
        AnswerImportExport(ExtensionOf(path));
        app_DoMenuCommand(MENUID_FILE, item);
    }
    // A shown solid of the kernel body made, on the current layer.
    void AddSolid(tvk::OpResult made) {
        auto* solid = new FakeBodyEntity(ENT_SOLID);
        ASSERT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(made.body), false), 1);
        solid->Flags().layer = document->layers->GetCurrentIndex();
        solid->Flags().shown = 1;
        document->model->Append(solid);
    }
    std::vector<MeshClass*> Meshes() const {
        std::vector<MeshClass*> out;
        for (EntData* e : Entities(ModelList))
            if (auto* m = dynamic_cast<MeshClass*>(e))
                out.push_back(m);
        return out;
    }
};

TEST_F(ProgramFilters, AFacetedBlockComesBackAsTheSameTrianglesThroughTheFileMenu) {
    auto* block = new FakeBodyEntity(ENT_SOLID);
    ASSERT_EQ(GEI_ReplaceBody(block, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 3, 2, 1).body), false),
              1);
    block->Flags().layer = document->layers->GetCurrentIndex();
    block->Flags().shown = 1;
    document->model->Append(block);
    // The stand-in solid does not facet itself when asked: it is faceted as
    // a drawn solid is before any export.
    FacetParams params;
    params.normalTolerance = 15;
    ASSERT_GT(GEI_FacetEntity(block, params, 0, 0, nullptr), 0);
    const std::string path = dir.file("block.fac");
    FileMenu(kExport, path);
    ASSERT_TRUE(std::filesystem::exists(path)) << (messages.empty() ? "" : messages.back());
    FacetMeshView kernel;
    ASSERT_TRUE(Ent_GetFacetMesh(block, &kernel, 0));
    const int32_t triangles = kernel.facetCount;
    const std::array<float, 6> box = Box(kernel.points, kernel.pointCount);
    EXPECT_EQ(triangles, 12);

    document->model->Clear(1);
    FileMenu(kImport, path);
    auto meshes = Meshes();
    ASSERT_EQ(meshes.size(), 1u) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(meshes[0]->FacetCount(), triangles);
    const std::array<float, 6> read = Box(meshes[0]->Vertices().data(), meshes[0]->VertexCount());
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(read[k], box[k], 1e-5) << k;

    ASSERT_EQ(DOC_Save(Spec("with-mesh.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    document->model->Clear(1);
    ASSERT_EQ(FILE_Import(Spec("with-mesh.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    meshes = Meshes();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->FacetCount(), triangles);
}

// A red kernel block through File > Export as ".wrl": VRML 1.0 on a fresh
// installation, 2.0 once stored; OpenCASCADE's reader takes the 2.0 file with
// the block's twelve triangles.
TEST_F(ProgramFilters, ABlockExportedAsVrmlIsWrittenInTheStoredVersion) {
    AddSolid(tvk::makeBlock(tvk::Frame{}, 3, 2, 1));
    EntData* block = ModelList->TailEntity();
    block->Pen().SetColor(Color8(255, 0, 0));
    FacetParams params;
    params.normalTolerance = 15;
    ASSERT_GT(GEI_FacetEntity(block, params, 0, 0, nullptr), 0);
    FileMenu(kExport, dir.file("fresh.wrl"));
    EXPECT_EQ(ReadFileBytes(dir.file("fresh.wrl")).rfind("#VRML V1.0 ascii\n#\n", 0), 0u);
    {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        ini.WriteBool("*.WRL", "ExportFormat", false);
    }
    const std::string path = dir.file("stored.wrl");
    FileMenu(kExport, path);
    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.rfind("#VRML V2.0 utf8\n", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find("diffuseColor 1.000000 0.000000 0.000000"), std::string::npos);
    const outside::VrmlScene read = outside::ReadVrml(path);
    ASSERT_TRUE(read.read) << "reader status " << read.status;
    EXPECT_EQ(read.triangles, 12);
}

TEST_F(ProgramFilters, AMergeIsOneUndoCommandAndADamagedFileLeavesTheHistory) {
    UndoList history;
    undo_SetCurrent(&history);
    AddLine(1);
    auto live = [] {
        int n = 0;
        for (EntData* e : Entities(ModelList))
            n += e->Flags().deleteState == ENT_LIVE ? 1 : 0;
        return n;
    };
    const std::string damaged = dir.file("damaged.fac");
    WriteFileBytes(damaged, "FACET FILE\n1\nn\n9\n2000000000 0 0\n0 0 0\n");
    FileMenu(kImport, damaged);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(history.CountUndo(), 0);

    const std::string good = dir.file("good.fac");
    WriteFileBytes(good,
                   "FACET FILE\n1\nm\n9\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n1\nAllFaces\n2 3\n1 2 3 -1\n3 2 1 -1\n");
    FileMenu(kImport, good);
    EXPECT_EQ(live(), 2);
    EXPECT_EQ(history.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(live(), 1) << "Undo takes the merged mesh away";
    undo_SetCurrent(nullptr);
}

// A solid's point records: one for each of its display curves, each with the
// points the curve is drawn with.
TEST_F(ProgramFilters, ASolidWritesOnePointRecordPerDisplayCurve) {
    auto* block = new BlockClass(Pt3D(0, 0, -1), 10, 10, 2);
    block->Flags().shown = 1;
    block->Flags().layer = document->layers->GetCurrentIndex();
    ASSERT_EQ(block->Update(), 1);
    document->model->Append(block);
    block->TessellateCurves(0);
    std::vector<int32_t> counts;
    for (const auto* list : {&block->EdgeCurves(), &block->SilhouetteCurves(), &block->IsoCurves()})
        for (const auto& curve : *list)
            counts.push_back(curve->NumDPoints());
    ASSERT_GE(counts.size(), 12u) << "a block has twelve edges";
    ASSERT_EQ(DOC_Save(Spec("block.etk"), DRAWPTS_FILE_TYPE, -1), 1);
    const std::string bytes = ReadFileBytes(dir.file("block.etk"));
    std::size_t at = 0;
    std::vector<int32_t> written;
    while (at + 8 <= bytes.size()) {
        auto byte = [&](std::size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
        EXPECT_EQ(byte(0) << 8 | byte(1), 1);
        EXPECT_EQ(byte(2) << 8 | byte(3), 1) << "a curve's record carries points";
        const int32_t n = byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7);
        written.push_back(n);
        at += 8 + 12 * static_cast<std::size_t>(n);
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(written, counts);
}

TEST_F(ProgramFilters, AFileNoFilterTakesIsNamedAndChangesNothing) {
    AddLine(1);
    const std::string path = dir.file("drawing.xyz");
    WriteFileBytes(path, "FACET FILE\n1\n");
    messages.clear();
    // The Import and Export dialog has no row for it and is cancelled.
    FileMenu(kImport, path);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    // The one request over every filter names the file no filter takes.
    setenv(kPickerAnswerVariable, path.c_str(), 1);
    EXPECT_EQ(filter_RunImportExport(true), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    // The filter of a path is found by its extension, whatever its case.
    const auto filters = filter_MakeAll();
    ASSERT_NE(filter_ForPath(filters, "/a/B.FaC", true), nullptr);
    EXPECT_EQ(filter_ForPath(filters, "/a/B.FaC", true)->GetType(), 7);
    EXPECT_EQ(filter_ForPath(filters, "/a.fac/b", true), nullptr);
    EXPECT_EQ(filter_ForPath(filters, "/a/b.eps", true), nullptr) << "the EPS filter only writes";
    EXPECT_NE(filter_ForPath(filters, "/a/b.eps", false), nullptr);
}

// Every extension a filter's file pattern lists is that filter's, in any case:
// "*.STP, *.STEP" takes part.step and PART.STP, "*.IGS, *.IGES" part.iges, in
// both directions; a file of such a name chosen in the one request over every
// filter, or dropped on the program, is read by its format's reader.
TEST_F(ProgramFilters, EveryExtensionAFiltersPatternListsIsTakenInAnyCase) {
    const auto filters = filter_MakeAll();
    struct Case {
        const char* path;
        bool forImport;
        int16_t type;
    } cases[] = {
        {"/a/part.step", true, 34},  {"/a/PART.STEP", true, 34}, {"/a/part.Stp", true, 34},
        {"/a/part.step", false, 34}, {"/a/part.iges", true, 6},  {"/a/part.IGES", false, 6},
        {"/a/part.IGS", true, 6},    {"/a/part.TK6", true, 57},  {"/a/part.x_B", true, 42},
    };
    for (const Case& c : cases) {
        kelFileFilterC* filter = filter_ForPath(filters, c.path, c.forImport);
        EXPECT_EQ(filter != nullptr ? filter->GetType() : 0, c.type)
            << c.path << (c.forImport ? " in" : " out");
    }
    EXPECT_EQ(filter_PatternExtensions("*.CCAD, *.*"), std::vector<std::string>{"ccad"});
    EXPECT_EQ(filter_PatternExtensions("*.EXP, *.DLV..."), (std::vector<std::string>{"exp", "dlv"}));
    EXPECT_EQ(filter_RequestPatterns({"stp", "step"}), "*.stp;*.step");

    // Chosen in the request over every filter, and dropped on the program.
    const std::string step = dir.file("box.STEP");
    ASSERT_TRUE(outside::WriteStepFixture(step, outside::StepFixture::colouredModel, "INCH"));
    const std::string iges = dir.file("levels.iges");
    ASSERT_TRUE(outside::WriteIgesLevelFixture(iges, false));
    messages.clear();
    setenv(kPickerAnswerVariable, step.c_str(), 1);
    ASSERT_EQ(filter_RunImportExport(true), 1) << (messages.empty() ? "" : messages.back());
    size_t count = Entities(ModelList).size();
    EXPECT_GE(count, 5u) << "two solids, a sheet, a curve and a point";
    // The IGES results window is kept instead of shown.
    struct KeptResults : IgesResultsPort {
        int shown = 0;
        void Show(const IgesResults&) override { ++shown; }
    } results;
    iges_SetResultsPort(&results);
    DOC_OpenPath(dir.file(""), "levels.iges", true);
    iges_SetResultsPort(nullptr);
    EXPECT_EQ(results.shown, 1);
    EXPECT_GT(Entities(ModelList).size(), count) << (messages.empty() ? "" : messages.back());
    count = Entities(ModelList).size();
    DOC_OpenPath(dir.file(""), "box.STEP", true);
    EXPECT_GT(Entities(ModelList).size(), count) << (messages.empty() ? "" : messages.back());
}

TEST_F(ProgramFilters, TheModelAndPictureFiltersTakeTheirFilesAndA3DMFileIsRefused) {
    const auto filters = filter_MakeAll();
    struct Case {
        const char* path;
        bool forImport;
        int16_t type;  // 0: no filter
    } cases[] = {
        {"/a/wing.qm", false, 17},   {"/a/wing.qm", true, 0},     {"/a/teapot.3DS", true, 33},
        {"/a/teapot.3ds", false, 0}, {"/a/logo.ai", true, 32},    {"/a/logo.ai", false, 32},
        {"/a/photo.PNG", true, 69},  {"/a/photo.jpeg", true, 22}, {"/a/photo.jpg", true, 68},
        {"/a/scan.bmp", true, 19},   {"/a/scan.tif", true, 79},   {"/a/photo.png", false, 62},
        {"/a/part.3dm", true, 46},
    };
    for (const Case& c : cases) {
        kelFileFilterC* filter = filter_ForPath(filters, c.path, c.forImport);
        EXPECT_EQ(filter != nullptr ? filter->GetType() : 0, c.type)
            << c.path << (c.forImport ? " in" : " out");
    }

    AddLine(1);
    const std::string part = dir.file("part.3dm");
    WriteFileBytes(part, "3D Geometry File Format");
    messages.clear();
    const int16_t undoBefore = undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1;
    FileMenu(kImport, part);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "3DM files cannot be read: no reader is available on this platform");
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    EXPECT_EQ(undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1, undoBefore);
}

TEST_F(ProgramFilters, AGridMeshIsExportedAsAQuadMeshFileThroughTheFileMenu) {
    auto* mesh = new MeshClass();
    mesh->TakeArrays({DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0), DPt3D(1, 1, 0)}, {}, {});
    mesh->Flags().subType = MESH_FROZEN_GRID;
    mesh->Fields().curveCount = 2;
    mesh->Fields().pointsPerCurve = 2;
    mesh->SetName("Panel");
    mesh->Flags().layer = document->layers->GetCurrentIndex();
    ModelList->Append(mesh);
    const std::string path = dir.file("panel.qm");
    FileMenu(kExport, path);
    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.rfind("Panel\n2 2\n", 0), 0u) << text;
    EXPECT_NE(text.find("      1.00000000       1.00000000       0.00000000\n"), std::string::npos) << text;
}

TEST_F(ProgramFilters, ADxfDrawingIsMergedThroughFileImportAsOneUndoAndKeptOnSave) {
    UndoList history;
    undo_SetCurrent(&history);
    const Pt3D ends[2] = {{-1, 0, 0}, {-1, 5, 0}};
    auto* before = new LineClass(ends, 2);
    before->Flags().layer = document->layers->GetCurrentIndex();
    before->Flags().shown = 1;
    ModelList->Append(before);
    const std::string bad = dir.file("bad.dxf");
    WriteFileBytes(bad, "0\nSECTION\n0\nEOF\n");
    messages.clear();
    FileMenu(kImport, bad);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(bad), std::string::npos) << messages[0];
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    EXPECT_EQ(history.CountUndo(), 0) << "a damaged drawing leaves the undo history alone";

    DxfGroups drawing = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},   {2, "LAYER"},
                         {0, "LAYER"},   {2, "Walls"},  {0, "LAYER"},   {2, "Doors"},
                         {0, "ENDTAB"},  {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
    DxfAppend(drawing, DxfLine("1", "Walls", 0, 0, 10, 0));
    DxfAppend(drawing, DxfLine("2", "Walls", 10, 0, 10, 10));
    DxfAppend(drawing,
              {{0, "ARC"}, {8, "Doors"}, {10, "5"}, {20, "5"}, {30, "0"}, {40, "2"}, {50, "0"}, {51, "90"}});
    DxfAppend(drawing, {{0, "ENDSEC"}, {0, "EOF"}});
    const std::string plan = dir.file("plan.dxf");
    WriteFileBytes(plan, DxfAscii(drawing, "\r\n"));
    messages.clear();
    FileMenu(kImport, plan);
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(Entities(ModelList).size(), 4u);
    EXPECT_EQ(history.CountUndo(), 1);
    const int16_t walls = document->layers->FindByName("Walls", 1, -1);
    ASSERT_GE(walls, 0);
    EXPECT_EQ(Entities(ModelList)[1]->Flags().layer, walls);
    undo_Undo(0);
    int live = 0;
    for (EntData* e : Entities(ModelList))
        live += e->Flags().deleteState == 0 ? 1 : 0;
    EXPECT_EQ(live, 1) << "one Undo removes exactly what came in";
    undo_Redo(0);
    live = 0;
    for (EntData* e : Entities(ModelList))
        live += e->Flags().deleteState == 0 ? 1 : 0;
    EXPECT_EQ(live, 4);
    undo_SetCurrent(nullptr);

    ASSERT_EQ(DOC_Save(Spec("plan.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    document->model->Clear(1);
    messages.clear();
    ASSERT_EQ(FILE_Import(Spec("plan.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages.back());
    int curves = 0;
    for (EntData* e : Entities(ModelList))
        curves += e->Flags().typeCode == ENT_LINE || e->Flags().typeCode == ENT_CIRCLE ? 1 : 0;
    EXPECT_EQ(curves, 4) << "the saved document holds the drawing read";
    EXPECT_GE(document->layers->FindByName("Doors", 1, -1), 0);
}

TEST_F(ProgramFilters, ADwgExportDeclinedAsDxfWritesNothing) {
    AddLine(1);
    std::vector<std::string> questions;
    DocServices s = DOC_Services();
    s.askYesNo = [&](const std::string& text, const std::string&) {
        questions.push_back(text);
        return false;
    };
    DOC_SetServices(s);
    FileMenu(kExport, dir.file("part.dwg"));
    EXPECT_EQ(questions, (std::vector<std::string>{"DWG drawings cannot be written; export as DXF"}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("part.dwg")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("part.dxf")));
}

// File > Export of a ".dxf" path writes the drawing through the DXF filter;
// a block solid without facets cannot go into an R12 drawing and is named as
// left out.
TEST_F(ProgramFilters, FileMenuExportWritesADxfDrawingAndNamesWhatItLeftOut) {
    const Pt3D a(0, 0, 0), b(3, 4, 0);
    int32_t status = 0;
    EntData* line = nullptr;
    entapi_CreateLine(&status, &a, &b, &line);
    line->Flags().layer = document->layers->GetCurrentIndex();
    document->model->Append(line);
    AddSolid(tvk::makeBlock(tvk::Frame{}, 3, 2, 1));
    const EntData* solid = Entities(ModelList).back();
    const std::string path = dir.file("plan.dxf");
    messages.clear();
    FileMenu(kExport, path);
    dwg::Database db;
    dwg::Diagnostics diag;
    ASSERT_TRUE(dwg::ReadDxfFile(path, db, diag)) << diag.error;
    ASSERT_EQ(db.entities.size(), 1u);
    EXPECT_EQ(db.entities[0].type, "LINE");
    EXPECT_EQ(db.entities[0].Real(21), 4.0);
    ASSERT_EQ(messages.size(), 1u);
    // The body is named, with what to do and why it was left out.
    EXPECT_NE(messages[0].find("export them as STEP"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("solid " + std::to_string(solid->GetId()) + ": "), std::string::npos)
        << messages[0];
    EXPECT_EQ(Entities(ModelList).size(), 2u);
}

// The output filters reached by File > Export: the picture filter takes every
// listed image extension; the writers this build lacks refuse with a message
// and leave no file behind (the W3D scene dump comes only with the filter's
// "CreateLogFile" option, which is off). PDF files are written
// (the desktop suite exports one through the menu).
TEST_F(ProgramFilters, OutputFiltersRefuseWhatTheyCannotWrite) {
    AddLine(1);
    const auto filters = filter_MakeAll();
    for (const char* name : {"/a/b.PNG", "/a/b.jpeg", "/a/b.tif", "/a/b.xpm", "/a/b.lwi"}) {
        const kelFileFilterC* filter = filter_ForPath(filters, name, false);
        ASSERT_NE(filter, nullptr) << name;
        EXPECT_EQ(filter->GetType(), 62) << name;
    }
    EXPECT_EQ(filter_ForPath(filters, "/a/b.png", true)->GetType(), 69)
        << "a picture read goes to the raster import";
    struct Case {
        const char* file;
        const char* message;
        const char* alsoAbsent;
    };
    const Case cases[] = {
        {"view.lwi", "This picture format cannot be written", nullptr},
        {"part.w3d", "W3D files cannot be written", "part.w3d.DebugInfo.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        FileMenu(kExport, dir.file(c.file));
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.file)));
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.back().find(c.message), std::string::npos) << messages.back();
        if (c.alsoAbsent != nullptr) {
            EXPECT_FALSE(std::filesystem::exists(dir.file(c.alsoAbsent)));
        }
        EXPECT_EQ(Entities(ModelList).size(), 1u);
    }
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// The volumes of the model's live solids, in list order.
std::vector<double> SolidVolumes() {
    std::vector<double> volumes;
    for (EntData* e : Entities(ModelList)) {
        if (e->Flags().deleteState != ENT_LIVE)
            continue;
        const KernelObject object = GEI_GetBody(e);
        double volume = -1;
        if (object && object.body->kind() == tvk::BodyKind::solid &&
            tvk::preciseVolume(*object.body, volume).ok())
            volumes.push_back(volume);
    }
    return volumes;
}

TEST_F(ProgramFilters, ABlockAndATorusComeBackFromSatFilesOfEitherVersion) {
    AddSolid(tvk::makeBlock(tvk::Frame{}, 3, 2, 1));
    AddSolid(tvk::makeTorus(tvk::Frame{}, 3, 1));
    const std::vector<double> drawn = SolidVolumes();
    ASSERT_EQ(drawn.size(), 2u);
    const auto filters = filter_MakeAll();
    struct Case {
        const char* file;
        int32_t versionIndex;  // 14: 16.0, 9: 7.0
    } cases[] = {{"solids-16.sat", 14}, {"solids-7.sat", 9}};
    for (const Case& c : cases) {
        const std::string path = dir.file(c.file);
        auto* sat = dynamic_cast<kelSATFilterC*>(filter_ForPath(filters, path, false));
        ASSERT_NE(sat, nullptr);
        sat->FlavorExport = c.versionIndex;
        sat->scopeFlag = 0;
        ASSERT_EQ(sat->Export(Spec(c.file)), 1) << (messages.empty() ? "" : messages.back());
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    // File > Export with a typed SAT path writes the file.
    const std::string typed = dir.file("typed.sat");
    FileMenu(kExport, typed);
    EXPECT_TRUE(std::filesystem::exists(typed)) << (messages.empty() ? "" : messages.back());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        document->model->Clear(1);
        UndoList history;
        undo_SetCurrent(&history);
        FileMenu(kImport, dir.file(c.file));
        const std::vector<double> read = SolidVolumes();
        ASSERT_EQ(read.size(), drawn.size()) << (messages.empty() ? "" : messages.back());
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_NEAR(read[i], drawn[i], 1e-6 * drawn[i]) << i;
        EXPECT_EQ(history.CountUndo(), 1);
        undo_Undo(0);
        EXPECT_TRUE(SolidVolumes().empty()) << "one Undo takes the read bodies away";
        undo_SetCurrent(nullptr);
    }
    // A damaged file: a message, nothing read, the history as it was.
    document->model->Clear(1);
    UndoList history;
    undo_SetCurrent(&history);
    const std::string damaged = dir.file("damaged.sat");
    WriteFileBytes(damaged, "700 0 1 0\n@7 Torvex 12 ACIS 16.0 NT\nbody $-1 garbage\n");
    messages.clear();
    FileMenu(kImport, damaged);
    EXPECT_TRUE(SolidVolumes().empty());
    EXPECT_EQ(history.CountUndo(), 0);
    // A file that is not there is named (the file request offers none such).
    messages.clear();
    kelSATFilterC sat(nullptr, nullptr, "*.SAT");
    sat.scopeFlag = 1;
    const FileSpec missing = Spec("missing.sat");
    EXPECT_EQ(sat.Import(&missing), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("The SAT file cannot be opened:", 0), 0u) << messages[0];
    EXPECT_EQ(history.CountUndo(), 0);
    undo_SetCurrent(nullptr);
}

// What the SAT filter cannot do it says as the other exchange filters do: one
// message naming the file and the reason, for an export to a folder that is
// not there, to a path that is a folder, of a drawing with nothing to write,
// and for an import of an empty file or one of no body; the drawing and its
// history stay as they were and no file is made.
TEST_F(ProgramFilters, SatExportsAndImportsThatCannotBeDoneNameTheFileAndTheReason) {
    UndoList history;
    undo_SetCurrent(&history);
    kelSATFilterC sat(nullptr, nullptr, "*.SAT");
    sat.scopeFlag = 0;
    struct Export {
        const char* what;
        std::string target;
        bool withSolid;
        const char* reason;
    };
    const std::string folder = dir.file("a folder.sat");
    std::filesystem::create_directories(folder);
    const Export exports[] = {
        {"a missing folder", dir.file("missing/part.sat"), true, "No such file or directory"},
        {"a folder", folder, true, ""},
        {"an empty drawing", dir.file("empty.sat"), false, "no solid, surface, curve or point"},
    };
    for (const Export& c : exports) {
        SCOPED_TRACE(c.what);
        document->model->Clear(1);
        if (c.withSolid)
            AddSolid(tvk::makeBlock(tvk::Frame{}, 3, 2, 1));
        const size_t count = Entities(ModelList).size();
        messages.clear();
        EXPECT_EQ(sat.Export(SpecOf(c.target)), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("The SAT file could not be written: " + c.target + "\n", 0), 0u)
            << messages[0];
        EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
        EXPECT_EQ(Entities(ModelList).size(), count);
        EXPECT_FALSE(std::filesystem::is_regular_file(c.target));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    struct Import {
        const char* name;
        const char* bytes;
        const char* reason;
    } imports[] = {
        {"empty.sat", "", "holds no body"},
        {"blank.sat", "\n\n", "holds no body"},
        {"damaged.sat", "700 0 1 0\n@7 Torvex 12 ACIS 16.0 NT\nbody $-1 garbage\n", "SAT: "},
    };
    document->model->Clear(1);
    AddLine(1);
    sat.scopeFlag = 1;
    for (const Import& c : imports) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        WriteFileBytes(path, c.bytes);
        messages.clear();
        const FileSpec spec = Spec(c.name);
        EXPECT_EQ(sat.Import(&spec), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("The SAT file could not be read: " + path + "\n", 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
        EXPECT_EQ(Entities(ModelList).size(), 1u);
        EXPECT_EQ(history.CountUndo(), 0);
    }
    undo_SetCurrent(nullptr);
}

// A solid revolved from a spline profile has a face of revolution SAT cannot
// hold here: the export names that face, answers 0 and leaves the file already
// at the target as it was.
TEST_F(ProgramFilters, ASolidRevolvedFromASplineIsRefusedByItsFaceAndTheTargetIsKept) {
    const std::array<tvk::Point3, 4> through = {{{1, 0, 0}, {2, 0, 1}, {1.8, 0, 2}, {1, 0, 3}}};
    const std::array<tvk::Point3, 2> back = {{{1, 0, 3}, {1, 0, 0}}};
    const tvk::OpResult spline = tvk::geom::interpolateCubic(through, nullptr, nullptr, 1e-9);
    const tvk::OpResult line = tvk::geom::makePolylineWire(back, false);
    ASSERT_TRUE(spline.ok() && line.ok());
    const std::array<tvk::BodyPtr, 2> edges = {spline.body, line.body};
    const tvk::OpResult profile = tvk::joinPathWire(edges);
    ASSERT_TRUE(profile.ok()) << profile.outcome.message;
    const tvk::OpResult face = tvk::geom::coverPlanarWire(*profile.body, {0, -1, 0});
    ASSERT_TRUE(face.ok()) << face.outcome.message;
    const tvk::OpResult revolved = tvk::revolveFace(*face.body, 0, {0, 0, 0}, {0, 0, 1}, 2 * M_PI);
    ASSERT_TRUE(revolved.ok()) << revolved.outcome.message;
    AddSolid(revolved);
    const std::string target = dir.file("turned.sat");
    WriteFileBytes(target, "old");
    auto Listing = [&]() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = Listing();
    const auto filters = filter_MakeAll();
    auto* sat = dynamic_cast<kelSATFilterC*>(filter_ForPath(filters, target, false));
    ASSERT_NE(sat, nullptr);
    sat->scopeFlag = 0;
    // The translator's refusal comes up as the kernel's report box.
    RecordingAcisServices reports;
    for (int32_t versionIndex : {14, 9}) {
        SCOPED_TRACE(versionIndex);
        sat->FlavorExport = versionIndex;
        reports.boxes.clear();
        EXPECT_EQ(sat->Export(Spec("turned.sat")), 0);
        ASSERT_EQ(reports.boxes.size(), 1u);
        EXPECT_NE(
            reports.boxes[0].text.find("of body 1 is a revolved surface, which this program cannot write"),
            std::string::npos)
            << reports.boxes[0].text;
        EXPECT_EQ(reports.boxes[0].text.rfind("SAT: face ", 0), 0u) << reports.boxes[0].text;
        EXPECT_EQ(ReadFileBytes(target), "old");
    }
    // Through File > Export with the typed path the same.
    reports.boxes.clear();
    FileMenu(kExport, target);
    ASSERT_EQ(reports.boxes.size(), 1u);
    EXPECT_NE(reports.boxes[0].text.find("is a revolved surface"), std::string::npos)
        << reports.boxes[0].text;
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(Listing(), before) << "no half-written file is left beside the target";
}

// The legacy writer and reader are there: File > Export writes a legacy file
// without a message or an undo step; a file that is not one is refused by name.
TEST_F(ProgramFilters, HalvardFilesAreWrittenAndAFileThatIsNotOneIsRefused) {
    auto* line = AddLine(1);
    ASSERT_NE(line, nullptr);
    UndoList history;
    undo_SetCurrent(&history);
    struct Case {
        const char* file;
        const char* importRefusal;
    } cases[] = {{"part.tk6", "The file is not a Trisk 3D file: "},
                 {"part.trk", "The file is not a Trisk 3D file: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        messages.clear();
        FileMenu(kExport, path);
        EXPECT_TRUE(Legacy_ProbeFile(path));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(history.CountUndo(), 0);
        WriteFileBytes(path, "data");
        messages.clear();
        FileMenu(kImport, path);
        EXPECT_EQ(messages, (std::vector<std::string>{std::string(c.importRefusal) + path}));
        EXPECT_EQ(Entities(ModelList).size(), 1u);
        EXPECT_EQ(history.CountUndo(), 0);
    }
    undo_SetCurrent(nullptr);
}

// A solids-program file is the native document in the generation of the
// chosen release; a release outside the table keeps the current one, and the
// current generation is in force again after each export.
TEST_F(ProgramFilters, ASolidsProgramFileIsWrittenInTheChosenReleasesGeneration) {
    AddLine(1);
    const auto filters = filter_MakeAll();
    struct Case {
        int32_t flavor;
        int generation;
    } cases[] = {{0, 4}, {1, 3}, {7, FILE_SAVE_GENERATION_CURRENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavor);
        const std::string path = dir.file("release" + std::to_string(c.flavor) + ".ts");
        auto* ts = dynamic_cast<kelTSFilterC*>(filter_ForPath(filters, path, false));
        ASSERT_NE(ts, nullptr);
        ts->FlavorExport = c.flavor;
        ASSERT_EQ(ts->Export(SpecOf(path)), 1);
        EXPECT_EQ(FILE_GetSaveVersion(), FILE_SAVE_GENERATION_CURRENT);
        double version = 0;
        FILE* f = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str(), &version);
        ASSERT_NE(f, nullptr);
        FIO_Close(f, FIO_MODE_BINARY_DOC);
        EXPECT_NEAR(version, DOC_HeaderVersion(c.generation) / 10.0, 1e-9);
    }
}

// The STEP translator's stand-in: notes the repair option each read is given.
struct RepairNotingPort : ForeignFormatPort {
    std::vector<int16_t> repairs;
    int16_t STEP_Import(const FileSpec&, kelSTEPFilterC* filter) override {
        repairs.push_back(filter != nullptr ? filter->AutoRepair : -1);
        return 0;
    }
};

TEST_F(ProgramFilters, FileMenuFiltersUseTheStoredOptions) {
    AddSolid(tvk::makeBlock(tvk::Frame{}, 3, 2, 1));
    const std::string settings = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
    // The SAT version: the stored index, 16.0 when none is stored.
    struct SatCase {
        const char* file;
        int32_t stored;  // -1: nothing stored
        int header;
    } satCases[] = {{"fresh.sat", -1, 1600}, {"stored.sat", 9, 700}};
    for (const SatCase& c : satCases) {
        SCOPED_TRACE(c.file);
        if (c.stored >= 0) {
            IniFile ini(settings, true);
            ini.WriteUINT32("*.SAT", "FlavorExport", static_cast<uint32_t>(c.stored));
        }
        FileMenu(kExport, dir.file(c.file));
        std::ifstream in(dir.file(c.file));
        int header = 0;
        ASSERT_TRUE(in >> header) << (messages.empty() ? "" : messages.back());
        EXPECT_EQ(header, c.header);
    }
    // The STEP repair option reaches the reader: 1 when none is stored.
    RepairNotingPort port;
    ForeignFormatPort* previous = foreign_SetPort(&port);
    const std::string part = dir.file("part.stp");
    WriteFileBytes(part, "ISO-10303-21;\n");
    FileMenu(kImport, part);
    {
        IniFile ini(settings, true);
        ini.WriteShort("*.STP, *.STEP", "AutoRepair", 0);
    }
    FileMenu(kImport, part);
    foreign_SetPort(previous);
    EXPECT_EQ(port.repairs, (std::vector<int16_t>{1, 0}));
}

TEST(ParasolidNames, TheExtensionIsReplacedWholeAndAddedWhenThereIsNone) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/m/part.x_b", "sat", "/m/part.sat"},   {"/m/model.step", "sat", "/m/model.sat"},
        {"/m/ab", "sat", "/m/ab.sat"},           {"/m.d/part", "sat", "/m.d/part.sat"},
        {"/m/.hidden", "sat", "/m/.hidden.sat"}, {"/out/body.stp", "x_b", "/out/body.x_b"},
        {"/out/a.b.sat", "x_t", "/out/a.b.x_t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(para_ReplaceExtension(c.path, c.extension), c.expected) << c.path;
}

// The Parasolid filter with the converter's stand-in configured: the stand-in
// copies its input to the file the converter writes, so a part file holds SAT
// text and reads back as the same bodies.
class ParasolidFilter : public ProgramFilters {
  protected:
    void SetUp() override {
        ProgramFilters::SetUp();
        log = dir.file("converter.log");
        setenv("FAKE_CONVERTER_LOG", log.c_str(), 1);
        Configure(TORVEX_FAKE_CONVERTER_PATH);
        AddSolid(tvk::makeBlock(tvk::Frame{}, 3, 2, 1));
        drawn = SolidVolumes();
        undo_SetCurrent(&history);
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        unsetenv("FAKE_CONVERTER_LOG");
        unsetenv("FAKE_CONVERTER_MODE");
        ProgramFilters::TearDown();
    }
    void Configure(const std::string& command) {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        ini.WriteString(kSection, "ParasolidConverter", command.c_str());
    }
    // The filter with the stored options, as File > Import and Export make it:
    // an export of the visible bodies, an import merged into the drawing.
    int16_t Export(const std::string& path, int16_t textFormat = 1) {
        kelPARAFilterC filter(nullptr, 0, nullptr, kSection);
        filter.LoadAllOptions();
        filter.TextFormat = textFormat;
        filter.scopeFlag = 0;
        return filter.Export(SpecOf(path));
    }
    int16_t Import(const std::string& path) {
        kelPARAFilterC filter(nullptr, 0, nullptr, kSection);
        filter.LoadAllOptions();
        filter.scopeFlag = 1;
        const FileSpec spec = SpecOf(path);
        return filter.Import(&spec);
    }
    // The converter's runs (answers: false) or the answers it got (answers: true).
    std::vector<std::string> Log(bool answers = false) {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            if ((line.rfind("answer ", 0) == 0) == answers)
                lines.push_back(line);
        return lines;
    }
    void ExpectModelAsDrawn(const std::string& what) {
        EXPECT_EQ(SolidVolumes().size(), drawn.size()) << what;
        EXPECT_EQ(Entities(ModelList).size(), 1u) << what;
        EXPECT_EQ(history.CountUndo(), 0) << what;
    }

    static constexpr const char* kSection = "*.X_T, *.X_B";
    std::string log;
    std::vector<double> drawn;
    UndoList history;
};

TEST_F(ParasolidFilter, APartFileGoesOutAndComesBackThroughTheConverter) {
    // Binary: the SAT half goes to the converter as 6.0 with the stored version's code.
    ASSERT_EQ(Export(dir.file("part.stp"), 0), 1) << (messages.empty() ? "" : messages.back());
    ASSERT_TRUE(std::filesystem::exists(dir.file("part.x_b"))) << "the extension follows the format";
    EXPECT_FALSE(std::filesystem::exists(dir.file("part.stp")));
    // Text, through File > Export with the stored options.
    FileMenu(kExport, dir.file("typed.x_t"));
    ASSERT_TRUE(std::filesystem::exists(dir.file("typed.x_t"))) << (messages.empty() ? "" : messages.back());
    std::ifstream written(dir.file("part.x_b"));
    int header = 0;
    ASSERT_TRUE(written >> header);
    EXPECT_EQ(header, 600);
    const std::vector<std::string> exports = Log();
    ASSERT_EQ(exports.size(), 2u);
    EXPECT_NE(exports[0].find(" 111 0"), std::string::npos) << exports[0];
    EXPECT_NE(exports[1].find(" 111 1"), std::string::npos) << exports[1];
    for (const std::string& line : exports)
        EXPECT_EQ(line.rfind(dir.path(), 0), std::string::npos)
            << "the SAT half stays out of the target's folder";

    // part.x_b reads through part.sat; a two-character name without extension through ab.sat.
    std::filesystem::copy_file(dir.file("part.x_b"), dir.file("ab"));
    for (const char* name : {"part.x_b", "ab"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Import(dir.file(name)), 1) << (messages.empty() ? "" : messages.back());
        const std::vector<double> read = SolidVolumes();
        ASSERT_EQ(read.size(), 2u);
        EXPECT_NEAR(read[1], drawn[0], 1e-6 * drawn[0]);
        ASSERT_EQ(history.CountUndo(), 1);
        undo_Undo(0);
        EXPECT_EQ(SolidVolumes().size(), 1u) << "one Undo takes the read body away";
        history.Clear();
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("part.sat")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("ab.sat")));
    EXPECT_NE(Log().back().find(" 111 1"), std::string::npos);
}

TEST_F(ParasolidFilter, AConversionThatGoesWrongIsNamedAndChangesNothing) {
    const std::string target = dir.file("kept.x_t");
    WriteFileBytes(target, "old");
    const std::string part = dir.file("broken.x_t");
    ASSERT_EQ(Export(part), 1);
    struct Case {
        const char* what;
        const char* mode;
        const char* command;  // null: the stand-in
        const char* message;  // the start of the one message
        bool checksExport;
    } cases[] = {
        {"no converter configured", "", "", "No Parasolid converter is configured", true},
        {"a converter that is not there", "", "/nonexistent/converter",
         "The Parasolid converter could not be started:", true},
        {"a converter that ends without done", "exit", nullptr,
         "The Parasolid converter ended without finishing the conversion", true},
        {"a converter that writes nothing", "none", nullptr, "The Parasolid converter wrote no file:", true},
        {"a converter that writes garbage", "garbage", nullptr,
         "The converted file could not be read:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.file("broken.sat"));
        setenv("FAKE_CONVERTER_MODE", c.mode, 1);
        Configure(c.command != nullptr ? c.command : TORVEX_FAKE_CONVERTER_PATH);
        messages.clear();
        EXPECT_EQ(Import(part), 0);
        ASSERT_FALSE(messages.empty());
        if (c.message != nullptr) {
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        }
        ExpectModelAsDrawn("import");
        if (!c.checksExport)
            continue;
        messages.clear();
        EXPECT_EQ(Export(target), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        EXPECT_EQ(ReadFileBytes(target), "old");
    }
}

// File > Import of a damaged SAT file, and of a part file the converter turns
// into garbage, merged into the open drawing: a message, the answer 0, and the
// drawing's entities, layers, history and windows as they were.
TEST_F(ParasolidFilter, FileImportOfADamagedFileChangesNothing) {
    const std::string part = dir.file("garbled.x_t");
    ASSERT_EQ(Export(part), 1);
    const std::string damaged = dir.file("damaged.sat");
    WriteFileBytes(damaged, "700 0 1 0\n@7 Torvex 12 ACIS 16.0 NT\nbody $-1 garbage\n");
    const std::vector<int32_t> ids = LiveIds();
    const int32_t layers = document->layers->Count(LAYER_ALL_KINDS, 1, -1);
    const int16_t windows = DrawingWindowCount();
    RecordingAcisServices reports;
    // The SAT filter names the file and the reader's reason in its one
    // message; for a converted part file the SAT reader's box says what is
    // damaged and the Parasolid filter names the converted file after it.
    struct Case {
        const char* path;
        const char* mode;
        const char* filterMessage;  // the start of the filter's one message; null: none
        size_t readerBoxes;         // the SAT reader's own boxes
    } cases[] = {{damaged.c_str(), "", "The SAT file could not be read:", 0},
                 {part.c_str(), "garbage", "The converted file could not be read:", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setenv("FAKE_CONVERTER_MODE", c.mode, 1);
        setenv(kPickerAnswerVariable, c.path, 1);
        messages.clear();
        reports.boxes.clear();
        EXPECT_EQ(filter_RunImportExport(true), 0);
        ASSERT_EQ(reports.boxes.size(), c.readerBoxes);
        if (c.readerBoxes > 0)
            EXPECT_EQ(reports.boxes[0].text.rfind("SAT: the header's", 0), 0u) << reports.boxes[0].text;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.filterMessage, 0), 0u) << messages[0];
        if (c.readerBoxes == 0)
            EXPECT_NE(messages[0].find(std::string(c.path) + "\nSAT: the header's"), std::string::npos)
                << messages[0];
        EXPECT_EQ(LiveIds(), ids);
        EXPECT_EQ(document->layers->Count(LAYER_ALL_KINDS, 1, -1), layers);
        EXPECT_EQ(history.CountUndo(), 0);
        EXPECT_EQ(DrawingWindowCount(), windows);
    }
}

TEST_F(ParasolidFilter, CancelStopsTheConverterAndMovesNothing) {
    const std::string target = dir.file("kept.x_t");
    WriteFileBytes(target, "old");
    setenv("FAKE_CONVERTER_MODE", "hang", 1);
    // Once the converter's busy report was taken, Cancel is pressed.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        kelProgressDlgC* progress = PARA_ConverterProgressDialog();
        if (progress == nullptr || Log(true).size() != 1)
            return;
        kelEventPushBtn cancel(KEL_BTN_PRESSED);
        progress->HandleEvent(KEL_ID_CANCEL, &cancel);
        PostMessage(nullptr, WM_NULL, 0, 0);
        std::filesystem::remove(log);
    });
    watch.start(50);
    EXPECT_EQ(Export(target), 0);
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(Import(target), 0);
    ExpectModelAsDrawn("a cancelled import");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(PARA_ConverterProgressDialog(), nullptr);
}

TEST_F(ParasolidFilter, AReportWithAnotherMarkerIsRefusedAndTheConversionGoesOn) {
    setenv("FAKE_CONVERTER_MODE", "marker", 1);
    const std::string path = dir.file("marked.x_t");
    ASSERT_EQ(Export(path), 1);
    EXPECT_EQ(Log(true), (std::vector<std::string>{
                             "answer ok", "answer refused: record 1: not a converter report", "answer ok"}));
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace torvex::test
