// Opening a document with Ctrl+O on the desktop, as a user does it: a line
// drawn in the first drawing window and not saved is offered for saving
// before the opened document takes the window's place, and saved where the
// user says; once the document has opened, the edit bar shows nothing of the
// line it showed before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kLineButton = 1;

class OpeningDocuments : public DesktopTest {
  protected:
    // A button of the Tools palette, clicked.
    void ClickTool(size_t button) {
        WindowInfo tools;
        const std::vector<Rect> cells = ButtonsOfPalette("Tools", &tools, button + 1);
        ASSERT_GT(cells.size(), button) << "the Tools palette shows too few buttons";
        desktop_->Click(tools.rect.x + cells[button].CentreX(), tools.rect.y + cells[button].CentreY());
        desktop_->Settle(1500);
    }
    // The Tools palette's Line button and two clicks, ended by Escape.
    void DrawLine(int x0, int y0, int x1, int y1) {
        ASSERT_NO_FATAL_FAILURE(ClickTool(kLineButton));
        desktop_->Click(x0, y0);
        desktop_->Settle(700);
        desktop_->Click(x1, y1);
        desktop_->Settle(700);
        desktop_->Key("Escape");
        desktop_->Settle(800);
    }
    // Ctrl+O with the path typed into the file box; every question that
    // follows is answered by Return, as a user who takes the offered answer
    // does, and a file box that comes gets the path to save. The names of
    // the boxes that came after the file box.
    std::vector<std::string> OpenTakingEveryOffer(const std::string& path, const std::string& saveTo) {
        const std::set<xcb_window_t> before = WindowIds();
        desktop_->Key("ctrl+o");
        WindowInfo box;
        if (!WaitForDialog(before, &box)) {
            ADD_FAILURE() << "Ctrl+O showed no box";
            return {};
        }
        desktop_->Settle(2000);
        desktop_->Type(path);
        desktop_->Key("Return");
        desktop_->Settle(3000);
        std::vector<std::string> asked;
        WindowInfo next;
        while (asked.size() < 4 && WaitForDialog(before, &next, 3000)) {
            KeepPicture(desktop_->Capture(), "opening-box-" + std::to_string(asked.size()) + ".png");
            asked.push_back(next.name);
            if (next.name == "Save As")
                desktop_->Type(saveTo);
            desktop_->Key("Return");
            desktop_->Settle(2000);
        }
        for (const std::string& stuck : AnswerNewWindows(before))
            ADD_FAILURE() << stuck;
        desktop_->Settle(2000);
        return asked;
    }
    static std::vector<SavedEntity> Read(const std::string& path, const std::string& folder) {
        std::vector<SavedEntity> saved;
        std::string why;
        if (!ReadSavedDocument(path, folder, &saved, &why))
            ADD_FAILURE() << "the saved document could not be read: " << why;
        return saved;
    }
    // The active window saved by File > Save As and read back.
    std::vector<SavedEntity> SavedAs(const std::string& path) {
        if (!SaveAs(path)) {
            ADD_FAILURE() << "File > Save As saved nothing to " << path;
            return {};
        }
        return Read(path, Scratch());
    }
    static int CountOf(const std::vector<SavedEntity>& saved, int type) {
        int n = 0;
        for (const SavedEntity& e : saved)
            n += e.type == type && !e.hidden ? 1 : 0;
        return n;
    }
};

// Ctrl+O in a drawing with an unsaved line: the question whether the file
// takes the drawing's place, then the save question, then the save box; the
// line is in the file saved and the window shows the opened document.
TEST_F(OpeningDocuments, ALineDrawnInUntitledIsOfferedForSavingBeforeCtrlOReplacesIt) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY();
    ASSERT_NO_FATAL_FAILURE(DrawLine(cx - 120, cy + 40, cx + 120, cy + 40));
    const std::string kept = Scratch() + "/kept.tx";
    const std::vector<std::string> asked = OpenTakingEveryOffer(block, kept);
    KeepPicture(Still(), "opening-after-ctrl-o.png");
    ASSERT_EQ(asked.size(), 3u) << "not the replace question, the save question and the save box";
    EXPECT_EQ(asked[2], "Save As");

    // The unsaved drawing went to the file the user named: the line, no block.
    ASSERT_TRUE(std::filesystem::exists(kept)) << "the drawing with the line was not saved";
    const std::vector<SavedEntity> first = Read(kept, Scratch());
    EXPECT_EQ(CountOf(first, kSavedLine), 1) << "the line drawn before Ctrl+O is lost: " << Describe(first);
    EXPECT_EQ(CountOf(first, kSavedSolid), 0) << Describe(first);

    // The window now shows the opened document: the block, no line.
    const std::vector<SavedEntity> opened = SavedAs(Scratch() + "/opened.tx");
    EXPECT_EQ(CountOf(opened, kSavedSolid), 1) << Describe(opened);
    EXPECT_EQ(CountOf(opened, kSavedLine), 0) << "the opened document took the line: " << Describe(opened);
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The edit bar after Ctrl+O: a line drawn in Untitled 1 stays in the bar with
// its fields (X, Y, ... Length 3.5); once a saved document has opened in the
// window's place (the drawing not saved), the bar shows nothing of the line:
// it looks as it did when the program started, with the Select tool.
TEST_F(OpeningDocuments, TheEditBarShowsNothingOfThePreviousDrawingAfterCtrlO) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const Rect bar{frame.rect.x, frame.rect.y + frame.rect.h - 45, frame.rect.w, 26};
    const QImage started = desktop_->Capture(bar);
    KeepPicture(started, "opening-bar-started.png");
    const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY();
    ASSERT_NO_FATAL_FAILURE(DrawLine(cx - 120, cy + 40, cx + 120, cy + 40));
    Still();
    const QImage picked = desktop_->Capture(bar);
    KeepPicture(picked, "opening-bar-line.png");
    ASSERT_GT(DifferingPixels(started, picked), 50) << "the bar shows nothing of the line picked";

    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Key("ctrl+o");
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(before, &box)) << "Ctrl+O showed no box";
    desktop_->Settle(2000);
    desktop_->Type(block);
    desktop_->Key("Return");
    desktop_->Settle(2000);
    // OK to the question whether it takes the drawing's place, No to saving.
    ASSERT_TRUE(WaitForDialog(before, &box)) << "no question whether the file takes the drawing's place";
    desktop_->Key("Return");
    desktop_->Settle(2000);
    ASSERT_TRUE(WaitForDialog(before, &box)) << "no save question for the drawn line";
    desktop_->Key("alt+n");
    desktop_->Settle(3000);
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    KeepPicture(Still(), "opening-bar-screen.png");
    const QImage opened = desktop_->Capture(bar);
    KeepPicture(opened, "opening-bar-opened.png");
    EXPECT_EQ(DifferingPixels(started, opened), 0) << "the bar still shows the line's fields after Ctrl+O";
    EXPECT_TRUE(program_->Running());
}

// A block (10 by 10 by 4 in red) fitted with Ctrl+F and saved by the user
// opens again by Ctrl+O as it was saved, whole in the drawing window: its
// red lies inside the window's drawing area with room all round and fills a
// fair part of it, neither cut at an edge nor lost small in a corner.
TEST_F(OpeningDocuments, ABlockSavedFittedOpensWholeInTheWindow) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(block, ids)) << "Ctrl+O showed no box";
    desktop_->Settle(3000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const std::string saved = Scratch() + "/fitted.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(saved, ids)) << "Ctrl+O showed no box";
    desktop_->Settle(3000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    const QImage shown = Still();
    KeepPicture(shown, "opening-block.png");
    const WindowInfo frame = Frame();
    const Rect bar = DrawingTitleBar(shown, frame.rect);
    ASSERT_GT(bar.h, 0) << "no drawing window's title bar";
    // The window's drawing area: below its title bar, inside its frame and
    // scroll bars, clear of the Tools palette.
    const Rect area{frame.rect.x + 45, bar.y + bar.h + 2, frame.rect.w - 75,
                    frame.rect.y + frame.rect.h - 75 - bar.y - bar.h};
    int x0 = shown.width(), y0 = shown.height(), x1 = -1, y1 = -1;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const QRgb p = shown.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << "the block does not show";
    EXPECT_GT(x0, area.x + 10) << "the block is cut at the window's left";
    EXPECT_LT(x1, area.x + area.w - 10) << "the block is cut at the window's right";
    EXPECT_GT(y0, area.y + 10) << "the block is cut at the window's top";
    EXPECT_LT(y1, area.y + area.h - 10) << "the block is cut at the window's bottom";
    EXPECT_GT(std::max((x1 - x0) * 4 / area.w, (y1 - y0) * 4 / area.h), 0)
        << "the block shows in less than a quarter of the window both ways";
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
