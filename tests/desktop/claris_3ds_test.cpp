// Claris CAD drawings and 3D Studio meshes as a user reaches them: a Claris
// drawing imported through File > Import with its path typed in the picker
// shows its red line, a 3DS file imported the same way adds its meshes, File >
// Save As keeps both (read back: the kinds and counts converted), and each
// Edit > Undo takes one import away.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/files/claris_bytes.h"
#include "tests/files/threeds_bytes.h"

namespace torvex::desktop {
namespace {

constexpr size_t kImportRow = 6;
constexpr size_t kEditMenu = 1, kUndoRow = 0;
constexpr int kSavedGroup = 22;
constexpr int kSavedMesh = 3;

class DesktopClaris3ds : public DesktopTest {
  protected:
    void Import(const std::string& path, const std::string& picture) {
        const std::set<xcb_window_t> ids = WindowIds();
        WindowInfo picker;
        ASSERT_TRUE(ChooseFileRow(kImportRow, &picker, path)) << "File > Import showed no picker";
        desktop_->Type(path);
        desktop_->Key("Return");
        desktop_->Settle(4000);
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck << " after the import of " << path;
        desktop_->Key("ctrl+f");
        desktop_->Settle(2000);
        KeepPicture(Still(), picture);
    }
    void Undo(const std::string& picture) {
        const WindowInfo edit = OpenMenu(kEditMenu);
        const std::vector<MenuRow> rows = RowsOf(edit);
        ASSERT_GT(rows.size(), kUndoRow);
        EXPECT_TRUE(rows[kUndoRow].enabled) << "Edit > Undo is greyed";
        desktop_->Click(rows[kUndoRow].rect.x + 40, rows[kUndoRow].rect.CentreY());
        desktop_->Settle(2000);
        KeepPicture(Still(), picture);
    }
    // The strongly red pixels of the drawing area.
    int RedPixels(const QImage& screen) {
        return DrawingPixels(screen, [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; });
    }
};

// A red line on layer "1" and, on layer "0", a rectangle, a circle drawn as a
// square oval and a text.
std::string ClarisDrawing() {
    using namespace test::claris;
    Drawing d;
    d.styles = {{0, 0, 24}};
    d.strings = {"PLATE"};
    Object line;
    line.bottom = 144, line.right = 288, line.flags = 2, line.colour = 3;
    Object rect;
    rect.top = 20, rect.left = 300, rect.bottom = 120, rect.right = 400, rect.flags = 3;
    Object oval;
    oval.top = 150, oval.left = 150, oval.bottom = 222, oval.right = 222, oval.flags = 5;
    Object text;
    text.top = 230, text.left = 20, text.bottom = 260, text.right = 120, text.flags = 1 | 0x4000,
    text.hasData = true;
    text.data.kindLong = 4;
    text.data.content = TextContent(0, 5, 0);
    d.layers = {{line}, {rect, oval, text}};
    return d.Bytes();
}

// Two blue squares of one material each side of the drawing.
std::string ThreeDsFile() {
    using namespace test::tds;
    const std::vector<std::array<float, 3>> near = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const std::vector<std::array<float, 3>> far = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    return File(
        Material("Blue", 0, 0, 255) + Material("Grey", 200, 200, 200) +
        MeshObject("a", PointArray(near) + Faces({{0, 1, 2}, {0, 2, 3}}, MaterialGroup("Blue", {0, 1}))) +
        MeshObject("b", PointArray(far) + Faces({{0, 1, 2}, {0, 2, 3}}, MaterialGroup("Grey", {0, 1}))));
}

TEST_F(DesktopClaris3ds, BothImportsShowSaveWithTheirKindsAndUndoOneStepEach) {
    const std::string ccad = Scratch() + "/plate.ccad";
    const std::string tds = Scratch() + "/parts.3ds";
    std::ofstream(ccad, std::ios::binary) << ClarisDrawing();
    std::ofstream(tds, std::ios::binary) << ThreeDsFile();
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    desktop_->Settle(2000);
    const QImage empty = Still();
    KeepPicture(empty, "claris-empty.png");
    const int emptyRed = RedPixels(empty);

    ASSERT_NO_FATAL_FAILURE(Import(ccad, "claris-imported.png"));
    const QImage claris = Still();
    EXPECT_GT(RedPixels(claris), emptyRed + 40) << "the red line does not show";
    EXPECT_GT(DrawingInkPixels(claris), DrawingInkPixels(empty) + 100) << "the black shapes do not show";
    ASSERT_NO_FATAL_FAILURE(Import(tds, "3ds-imported.png"));

    const std::string saved = Scratch() + "/both.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    std::map<int, int> kinds;
    for (const SavedEntity& e : entities)
        ++kinds[e.type];
    // The red line and the rectangle's four lines, the rectangle's group, the
    // circle, the text, and a mesh per material.
    EXPECT_EQ(kinds[kSavedLine], 5) << Describe(entities);
    EXPECT_EQ(kinds[kSavedGroup], 1) << Describe(entities);
    EXPECT_EQ(kinds[kSavedCircle], 1) << Describe(entities);
    EXPECT_EQ(kinds[kSavedText], 1) << Describe(entities);
    EXPECT_EQ(kinds[kSavedMesh], 2) << Describe(entities);

    ASSERT_NO_FATAL_FAILURE(Undo("3ds-undone.png"));
    EXPECT_GT(RedPixels(Still()), emptyRed + 40) << "undoing the 3DS import took the drawing too";
    ASSERT_NO_FATAL_FAILURE(Undo("claris-undone.png"));
    EXPECT_LT(RedPixels(Still()), emptyRed + 10) << "Edit > Undo left the red line";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
