// File > Export as DXF, as a user reaches it: in a drawing that holds a block
// solid, a line, an arc and a circle drawn with the Tools palette by real
// clicks; File > Export with "*.DXF" chosen in the picker and the path typed.
// ezdxf reads the file with a clean audit and finds the three curves; the
// closing box names what was left out (the solid).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/ezdxf_check.h"

namespace torvex::desktop {
namespace {

// The File menu's Export row; the Tools palette's Line, Arc and Circle buttons.
constexpr size_t kExportRow = 7;
constexpr size_t kLineButton = 1, kArcButton = 2, kCircleButton = 3;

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

    const std::string plan = Scratch() + "/plan.dxf";
    std::set<xcb_window_t> ids = WindowIds();
    WindowInfo picker;
    ASSERT_TRUE(ChooseFileRow(kExportRow, &picker)) << "File > Export showed no picker";
    ids.insert(picker.id);
    // "*.DXF" found in the picker's list of types by its first letters.
    const Rect& p = picker.rect;
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 24);
    desktop_->Settle(1000);
    desktop_->Type("*.DX");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(picker.rect), "dxf-export-picker.png");
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
    desktop_->Key("ctrl+a");
    desktop_->Type(plan);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(plan); }, 20000)) << "no DXF file written";
    // The closing box names the solid left out.
    WindowInfo note;
    ASSERT_TRUE(WaitForDialog(ids, &note)) << "no box named what was left out";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(note.rect), "dxf-export-note.png");
    EXPECT_EQ(note.name, "DXF Export");
    desktop_->Key("Return");
    desktop_->Settle(1500);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after the export";

    const test::EzdxfListing listing = test::EzdxfRead(plan);
    ASSERT_TRUE(listing.ran) << listing.output;
    EXPECT_EQ(listing.auditErrors, 0) << listing.output;
    std::vector<std::string> types;
    for (const std::string& entity : listing.entities)
        types.push_back(entity.substr(0, entity.find(' ')));
    EXPECT_EQ(types, (std::vector<std::string>{"LINE", "ARC", "CIRCLE"})) << listing.output;
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
