// File > Export as DXF, as a user reaches it: in a drawing that holds a block
// solid, a line, an arc and a circle drawn with the Tools palette by real
// clicks; File > Export with "*.DXF" chosen in the picker and the path typed.
// ezdxf reads the file with a clean audit and finds the three curves and the
// solid's polyface mesh (the default version, R12, has no solids), Edit >
// Undo reads as it did before the export, the document saved after it reads
// back as it did before, and File > Import of the file into a new drawing
// shows it. A drawing of a
// text, a dimension and a block solid exported as R2000 gives a TEXT, a
// DIMENSION with its block and a 3DSOLID whose SAT text ezdxf reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/support/ezdxf_check.h"

namespace torvex::desktop {
namespace {

// The File menu's Export row; the Tools palette's Line, Arc and Circle buttons.
constexpr size_t kExportRow = 7;
constexpr size_t kLineButton = 1, kArcButton = 2, kCircleButton = 3;
// The Edit menu and its Undo row.
constexpr size_t kEditMenu = 1, kUndoRow = 0;

class DesktopDxfExport : public DesktopTest {
  protected:
    void ClickAt(int x, int y, int settle = 800) {
        desktop_->Click(x, y);
        desktop_->Settle(settle);
    }
    void ClickToolsButton(size_t button) {
        WindowInfo tools;
        const std::vector<Rect> cells = ToolsButtons(&tools);
        ASSERT_GT(cells.size(), button);
        ClickAt(tools.rect.x + cells[button].CentreX(), tools.rect.y + cells[button].CentreY(), 1200);
    }
    // The picture of Edit > Undo's row: its text names the last step.
    QImage UndoRow() {
        const WindowInfo edit = OpenMenu(kEditMenu);
        const std::vector<MenuRow> rows = RowsOf(edit);
        QImage row;
        if (rows.size() > kUndoRow)
            row = desktop_->Capture(rows[kUndoRow].rect);
        CloseMenus();
        desktop_->Settle(600);
        return row;
    }
    // File > Export, "*.DXF" found in the picker's list of types by its first
    // letters, the path typed; waits for the file and answers every window
    // that opened.
    void ExportDxf(const std::string& path) {
        std::set<xcb_window_t> ids = WindowIds();
        WindowInfo picker;
        ASSERT_TRUE(ChooseFileRow(kExportRow, &picker, path)) << "File > Export showed no picker";
        ids.insert(picker.id);
        const Rect& p = picker.rect;
        desktop_->Click(p.x + p.w / 2, p.y + p.h - 24);
        desktop_->Settle(1000);
        desktop_->Type("*.DX");
        desktop_->Key("Return");
        desktop_->Settle(1000);
        KeepPicture(desktop_->Capture(picker.rect), "dxf-export-picker.png");
        desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
        desktop_->Key("ctrl+a");
        desktop_->Type(path);
        desktop_->Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }, 20000)) << "no DXF file written";
        desktop_->Settle(1500);
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck << " after the export";
    }
};

TEST_F(DesktopDxfExport, ALineAnArcAndACircleDrawnByClicksAreReadByEzdxf) {
    if (!test::EzdxfAvailable())
        GTEST_SKIP() << "python3 with ezdxf (python3-ezdxf) is not installed";
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Settle(1500);
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY() + 60;
    ASSERT_NO_FATAL_FAILURE(ClickToolsButton(kLineButton));
    ClickAt(cx - 200, cy + 120);
    ClickAt(cx - 20, cy + 120);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    // The arc by its centre, its start and its end.
    ASSERT_NO_FATAL_FAILURE(ClickToolsButton(kArcButton));
    ClickAt(cx + 150, cy);
    ClickAt(cx + 230, cy);
    ClickAt(cx + 150, cy - 80, 1000);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    ASSERT_NO_FATAL_FAILURE(ClickToolsButton(kCircleButton));
    ClickAt(cx - 120, cy - 120);
    ClickAt(cx - 60, cy - 120, 1000);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    const QImage drawn = Still();
    KeepPicture(drawn, "dxf-export-drawn.png");

    const std::string before = Scratch() + "/before.tx";
    ASSERT_TRUE(SaveAs(before)) << "File > Save As saved nothing";
    const QImage undoBefore = UndoRow();
    ASSERT_FALSE(undoBefore.isNull()) << "Edit showed no Undo row";
    const std::string plan = Scratch() + "/plan.dxf";
    ASSERT_NO_FATAL_FAILURE(ExportDxf(plan));
    // The export is no step of the model's: Undo still names the circle.
    const QImage undoAfter = UndoRow();
    KeepPicture(undoAfter, "dxf-export-undo.png");
    EXPECT_TRUE(undoAfter == undoBefore) << "Edit > Undo changed with the export";
    // Nor does it change the model: saved after it, the document reads back
    // as it did before.
    const std::string after = Scratch() + "/after.tx";
    ASSERT_TRUE(SaveAs(after)) << "File > Save As saved nothing";
    std::vector<SavedEntity> savedBefore, savedAfter;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(before, Scratch() + "/reader", &savedBefore, &error)) << error;
    ASSERT_TRUE(ReadSavedDocument(after, Scratch() + "/reader", &savedAfter, &error)) << error;
    EXPECT_EQ(Describe(savedAfter), Describe(savedBefore));

    const test::EzdxfListing listing = test::EzdxfRead(plan);
    ASSERT_TRUE(listing.ran) << listing.output;
    EXPECT_EQ(listing.auditErrors, 0) << listing.output;
    std::vector<std::string> types;
    size_t meshes = 0;
    for (const std::string& entity : listing.entities) {
        const std::string type = entity.substr(0, entity.find(' '));
        if (type == "POLYLINE")
            ++meshes;
        else
            types.push_back(type);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"LINE", "ARC", "CIRCLE"})) << listing.output;
    EXPECT_EQ(meshes, 1u) << "the block's facets as one polyface mesh";

    // The drawing opened again by File > Import into a new drawing shows what
    // was drawn.
    QImage empty, reopened;
    std::vector<std::string> boxes;
    ASSERT_TRUE(ImportIntoNewDrawing(plan, "dxf-reopen", &empty, &reopened, &boxes))
        << "File > Import showed no picker";
    EXPECT_GT(DrawingInkPixels(reopened), DrawingInkPixels(empty) + 200)
        << "the reopened drawing shows nothing";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopDxfExport, ATextADimensionAndABlockSolidGoOutAsR2000Kinds) {
    if (!test::EzdxfAvailable())
        GTEST_SKIP() << "python3 with ezdxf (python3-ezdxf) is not installed";
    // The export options the user chose before: AC1015 (R2000).
    for (const char* root : {"/config/torvex/Environ", "/data/torvex/Environ"}) {
        const std::string folder = home_.path().string() + root;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/txDialogs.ini") << "[*.DXF]\nExportVersion=3\n";
    }
    const std::string kinds = Scratch() + "/kinds.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "dxfkinds", kinds))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({kinds}));
    desktop_->Settle(1500);
    KeepPicture(Still(), "dxf-export-kinds.png");
    const std::string plan = Scratch() + "/kinds.dxf";
    ASSERT_NO_FATAL_FAILURE(ExportDxf(plan));

    const test::EzdxfListing listing = test::EzdxfRead(plan);
    ASSERT_TRUE(listing.ran) << listing.output;
    EXPECT_EQ(listing.version, "AC1015") << listing.output;
    EXPECT_EQ(listing.auditErrors, 0) << listing.output;
    std::map<std::string, std::string> found;
    for (const std::string& entity : listing.entities)
        found.emplace(entity.substr(0, entity.find(' ')), entity);
    ASSERT_EQ(found.count("TEXT"), 1u) << listing.output;
    EXPECT_NE(found["TEXT"].find("text=Plate"), std::string::npos) << found["TEXT"];
    ASSERT_EQ(found.count("DIMENSION"), 1u) << listing.output;
    EXPECT_NE(found["DIMENSION"].find("block=*D"), std::string::npos) << found["DIMENSION"];
    EXPECT_NE(found["DIMENSION"].find("style=TSDIMSTYLE0"), std::string::npos) << found["DIMENSION"];
    ASSERT_EQ(found.count("3DSOLID"), 1u) << listing.output;
    EXPECT_NE(found["3DSOLID"].find("sat=700"), std::string::npos) << found["3DSOLID"];
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
