// The family's legacy files under the program's wiring: File > Import of a
// drawing through the legacy filter brings its lines, arcs, ellipses, points,
// layers and named views in as one undo step; a damaged file is named in one
// message and leaves the model, the layers and the history as they were, and
// the next import works.
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/display/view/view.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_save.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/app_menu.h"
#include "modeling/undo/undolist.h"
#include "pickerapp/picker_protocol.h"
#include "tests/files/legacy/legacy_writer.h"
#include "tests/main/impexp_answer.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

constexpr int16_t kImport = 9;

// Two layers, a line on each, a third layer without objects, an arc of each kind, an ellipse with skew axes,
// two point records, a chain of three points and two named views.
std::vector<uint8_t> Drawing() {
    LegacyWriter w;
    w.stream().layers.push_back({"Base", 2, 0});
    w.stream().layers.push_back({"Walls", 0, 0});
    w.stream().layers.push_back({"Empty", 0, 0});
    w.stream().views.push_back({"Detail", 0, Pt3D(0, 0, 0), Pt3D(0, 0, 10), Pt3D(0, 1, 0)});
    w.stream().views.push_back({"Corner", 0, Pt3D(0, 0, 0), Pt3D(5, 5, 5), Pt3D(0, 0, 1)});
    w.Body({{"Level 1", 9, [](LegacyStream& s) {
                 WriteLine(s, Pt3D(0, 0, 0), Pt3D(4, 0, 0));
                 LegacyHeaderRec walls;
                 walls.layer = 1;
                 walls.colour = 1;
                 WriteLine(s, Pt3D(0, 1, 0), Pt3D(4, 1, 0), walls);
                 LegacyArcRec arc;
                 arc.center = Pt3D(10, 0, 0);
                 arc.start = Pt3D(12, 0, 0);
                 arc.end = Pt3D(10, 2, 0);
                 arc.inPlane = Pt3D(0, 1, 0);  // normal (0, 0, 1)
                 arc.fifth = arc.start;
                 WriteRecord(s, LEGACY_CLASS_ARC, arc, LegacyRec_ArcFields);
                 arc.center = Pt3D(10, 10, 0);  // the same quarter through three points and as a tangent arc
                 arc.start = Pt3D(12, 10, 0);
                 arc.end = Pt3D(10, 12, 0);
                 WriteRecord(s, LEGACY_CLASS_ARC3PT, arc, LegacyRec_ArcFields);
                 arc.center = Pt3D(10, 20, 0);
                 arc.start = Pt3D(12, 20, 0);
                 arc.end = Pt3D(10, 22, 0);
                 WriteRecord(s, LEGACY_CLASS_ARCTAN, arc, LegacyRec_ArcFields);
                 LegacyEllipseRec ellipse;
                 const double a = 89.0 * M_PI / 180.0;
                 const double m[9] = {3, std::cos(a), 20, 0, std::sin(a), 0, 0, 0, 0};
                 std::memcpy(ellipse.matrix, m, sizeof m);
                 ellipse.angles[1] = 2 * M_PI;
                 WriteRecord(s, LEGACY_CLASS_ELLIPSE, ellipse, LegacyRec_EllipseFields);
                 for (double x : {30.0, 31.0}) {
                     LegacyPointRec p;
                     p.position = Pt3D(x, 0, 0);
                     WriteRecord(s, LEGACY_CLASS_POINT, p, LegacyRec_PointFields);
                 }
                 LegacyChainRec chain;
                 chain.coordinates = {0, 5, 0, 1, 5, 0, 1, 6, 0};
                 WriteRecord(s, LEGACY_CLASS_CHAIN, chain, LegacyRec_ChainFields);
             }}});
    return w.Finish();
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ProgramLegacy : public ProgramDocFixture {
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
        undo_SetCurrent(&history);
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        win_SetFilePickerPath("");
        unsetenv(kPickerAnswerVariable);
        ProgramDocFixture::TearDown();
    }
    void Import(const std::string& path) {
        setenv(kPickerAnswerVariable, path.c_str(), 1);
        AnswerImportExport(ExtensionOf(path));
        app_DoMenuCommand(MENUID_FILE, kImport);
    }
    // The live entities of the model, by kind.
    struct Counts {
        int lines = 0, arcs = 0, ellipses = 0, points = 0, all = 0;
        bool operator==(const Counts&) const = default;
    };
    static Counts Count() {
        Counts c;
        for (EntData* e : Entities(ModelList)) {
            if (e->Flags().deleteState != ENT_LIVE)
                continue;
            ++c.all;
            c.lines += dynamic_cast<LineClass*>(e) != nullptr;
            c.arcs += dynamic_cast<CircleClass*>(e) != nullptr;
            c.ellipses += dynamic_cast<EllipseClass*>(e) != nullptr;
            c.points += dynamic_cast<PointClass*>(e) != nullptr;
        }
        return c;
    }
    static std::string LayerOf(EntData* e) {
        char name[256] = {};
        entapi_GetLayerName(nullptr, e, name, sizeof name);
        return name;
    }
    static int NamedViews(const char* name) {
        int n = 0;
        for (EntData* e : Entities(ViewList))
            if (auto* view = dynamic_cast<ViewClass*>(e))
                n += std::strcmp(view->GetViewName(), name) == 0;
        return n;
    }
    UndoList history;
};

TEST_F(ProgramLegacy, ADrawingComesInThroughFileImportAsOneUndoStep) {
    const Pt3D ends[2] = {{-1, 0, 0}, {-1, 5, 0}};
    auto* before = new LineClass(ends, 2);
    before->Flags().layer = document->layers->GetCurrentIndex();
    before->Flags().shown = 1;
    ModelList->Append(before);
    const std::string path = dir.file("drawing.trk");
    Write(path, Drawing());
    Import(path);
    EXPECT_TRUE(messages.empty()) << messages.front();
    const Counts c = Count();
    EXPECT_EQ(c.lines, 5);  // the one there, two lines and the chain's two
    EXPECT_EQ(c.arcs, 3);
    // Each arc is the quarter from its start counterclockwise to its end.
    for (EntData* e : Entities(ModelList)) {
        auto* arc = dynamic_cast<CircleClass*>(e);
        if (arc == nullptr)
            continue;
        Pt3D center;
        double radius = 0, startAngle = 0, endAngle = 0;
        ASSERT_EQ(entapi_GetArc(nullptr, &center, &radius, &startAngle, &endAngle, arc), 0);
        EXPECT_NEAR(radius, 2.0, 1e-9);
        EXPECT_NEAR(center.x, 10.0, 1e-9);
        EXPECT_NEAR(std::fmod(endAngle - startAngle + 360.0, 360.0), 90.0, 1e-6) << center.y;
    }
    EXPECT_EQ(c.ellipses, 1);
    EXPECT_EQ(c.points, 2);
    EXPECT_GE(entapi_FindLayer("Base"), 0);
    EXPECT_GE(entapi_FindLayer("Walls"), 0);
    int onWalls = 0;
    for (EntData* e : Entities(ModelList))
        onWalls += LayerOf(e) == "Walls";
    EXPECT_EQ(onWalls, 1);
    EXPECT_EQ(NamedViews("Detail"), 1);
    EXPECT_EQ(NamedViews("Corner"), 1);
    for (EntData* e : Entities(ModelList)) {
        if (auto* ellipse = dynamic_cast<EllipseClass*>(e)) {
            EXPECT_EQ(ellipse->Flags().subType, ELLIPSE_PARALLELOGRAM);
            EXPECT_NEAR(ellipse->GetCenter().x, 20.0, 1e-9);
        }
    }
    EXPECT_LT(entapi_FindLayer("Empty"), 0) << "a layer left empty is not kept";
    EXPECT_EQ(history.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(Count().all, 1) << "Undo takes the whole import away";
    undo_Redo(0);
    const Counts imported = Count();
    EXPECT_EQ(imported.all, 11);

    // Saved and opened again: the same kinds, counts and layers.
    ASSERT_EQ(DOC_Save(Spec("plan.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    document->model->Clear(1);
    messages.clear();
    ASSERT_EQ(FILE_Import(Spec("plan.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(Count(), imported);
    EXPECT_GE(entapi_FindLayer("Walls"), 0);
}

TEST_F(ProgramLegacy, ADamagedFileIsNamedAndChangesNothingAndTheNextImportWorks) {
    AddLine(100);
    const std::vector<uint8_t> good = Drawing();
    // A file of one level whose single record is written by the callback.
    auto withRecord = [](const std::function<void(LegacyStream&)>& record) {
        LegacyWriter w;
        w.stream().layers.push_back({"Walls", 0, 0});
        w.Body({{"Level 1", 1, record}});
        return w.Finish();
    };
    auto header = [](LegacyStream& s, int32_t type, int32_t length) {
        LegacyStream_Fields(s, "il", {type, length});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"bad magic",
         [&] {
             auto b = good;
             b[1] = 0x11;
             return b;
         }()},
        {"format version 7",
         [&] {
             auto b = good;
             b[7] = 7;
             return b;
         }()},
        {"section offset past the file",
         [&] {
             auto b = good;
             b[17] = 0x7F;
             return b;
         }()},
        {"record past the file", withRecord([&](LegacyStream& s) {
             header(s, LegacyStream_ClassIndex(s, LEGACY_CLASS_LINE, true), 5000);
         })},
        {"class index beyond the dictionary", withRecord([&](LegacyStream& s) { header(s, 90, 0); })},
        {"chain count past its record", withRecord([](LegacyStream& s) {
             LegacyStream_BeginRecord(s, LEGACY_CLASS_CHAIN);
             LegacyHeaderRec h;
             LegacyRec_HeaderFields(s, h);
             int32_t count = 1 << 28;
             LegacyStream_Fields(s, "i", {count});
             LegacyStream_EndRecord(s, true);
         })},
    };
    const Counts before = Count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("damaged.tk6");
        Write(path, c.bytes);
        messages.clear();
        Import(path);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
        EXPECT_EQ(Count(), before);
        EXPECT_LT(entapi_FindLayer("Walls"), 0);
        EXPECT_EQ(history.CountUndo(), 0);
    }
    // A name over 100 characters is refused by name before the file is read.
    const std::string longName = dir.file(std::string(101, 'n') + ".trk");
    Write(longName, good);
    messages.clear();
    Import(longName);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(longName), std::string::npos) << messages[0];
    EXPECT_EQ(Count(), before);

    const std::string path = dir.file("good.tk6");
    Write(path, good);
    messages.clear();
    Import(path);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Count().all, before.all + 10);
}

}  // namespace
}  // namespace torvex::test
