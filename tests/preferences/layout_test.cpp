// The window and palette layout over a fake window table and screen: the
// saved file against its expected text, the restore of the frame, the
// palettes with their collapse and flip keys, the colour palettes' grids and
// the first drawing window, damaged values, the palette reset and the tool
// windows' registry.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/preferences/layout/layout.h"
#include "modeling/preferences/layout/toolwin.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// A window table of 100 slots on a 1280 x 1000 screen, recording what the
// layout asks of it.
class FakeHost : public LayoutHost {
  public:
    // The kind decides what a slot is: 0 is empty, 1 a drawing window, 2 a horizontal and 3 a
    // vertical palette, and 9 the track ball. The palette member means something only for kinds
    // other than 0 and 1, show and rect only for a drawing window.
    struct Slot {
        int16_t kind = 0;
        LayoutPalette palette;
        LayoutShow show = LayoutShow::Normal;
        LayoutRect rect;
        // A flip that leaves the kind as it was (a popup whose own orientation matches).
        bool flipKeepsKind = false;
    };

    LayoutShow FrameShow() const override { return frameShow; }
    LayoutRect FrameRect() const override { return frame; }
    // Leaves the frame's rectangle as it was. A normal frame comes through PlaceFrame, so the log
    // needs just two words here.
    void ShowFrame(LayoutShow show) override {
        frameShow = show;
        calls.push_back(show == LayoutShow::Iconic ? "frame iconic" : "frame maximized");
    }
    void PlaceFrame(const LayoutRect& rect) override {
        frameShow = LayoutShow::Normal;
        frame = rect;
        calls.push_back("frame placed");
    }
    LayoutArea WorkArea() const override { return work; }

    // The at() is a check in itself: a slot outside the table, negative ones included, throws and
    // fails the test instead of reading stray memory.
    int16_t SlotKind(int16_t slot) const override { return slots.at(slot).kind; }
    // Empty slots and drawing windows give false and leave the output untouched.
    bool Palette(int16_t slot, LayoutPalette* out) const override {
        const Slot& s = slots.at(slot);
        if (s.kind == 0 || s.kind == 1)
            return false;
        *out = s.palette;
        return true;
    }
    // A false "displayed" does not hide a palette that is already shown; it just does not show a
    // hidden one. Hiding goes through HideAllPopups.
    void PlacePalette(int16_t slot, int16_t x, int16_t y, bool displayed) override {
        Slot& s = slots.at(slot);
        s.palette.x = x;
        s.palette.y = y;
        s.palette.shown = s.palette.shown || displayed;
        calls.push_back("place " + std::to_string(slot));
    }
    void CollapsePalette(int16_t slot, const std::array<int16_t, 4>& values) override {
        slots.at(slot).palette.collapsed = true;
        slots.at(slot).palette.collapse = values;
        calls.push_back("collapse " + std::to_string(slot));
    }
    void ExpandPalette(int16_t slot) override {
        slots.at(slot).palette.collapsed = false;
        slots.at(slot).palette.collapse = {0, 0, 0, 0};
        calls.push_back("expand " + std::to_string(slot));
    }
    // The call is logged even when the kind stays, so a test can count the flips of a palette on
    // which they have no visible effect.
    void FlipPalette(int16_t slot, int16_t kind) override {
        if (!slots.at(slot).flipKeepsKind)
            slots.at(slot).kind = kind;
        calls.push_back("flip " + std::to_string(slot) + " to " + std::to_string(kind));
    }

    // Edges are inclusive, so this is 1000 x 800: smaller than the screen, so that fitting a
    // drawing window into the wrong area gives different numbers.
    LayoutArea DrawingArea() const override { return LayoutArea{0, 0, 999, 799}; }
    LayoutShow DrawingShow(int16_t slot) const override { return slots.at(slot).show; }
    LayoutRect DrawingRect(int16_t slot) const override { return slots.at(slot).rect; }
    void ShowDrawing(int16_t slot, LayoutShow show) override {
        slots.at(slot).show = show;
        calls.push_back("drawing " + std::string(show == LayoutShow::Iconic ? "iconic" : "maximized"));
    }
    void PlaceDrawing(int16_t slot, const LayoutRect& rect) override {
        slots.at(slot).show = LayoutShow::Normal;
        slots.at(slot).rect = rect;
        calls.push_back("drawing placed");
    }

    // A popup without an entry in the map counts as absent. The two setters below use at() and
    // throw for such a popup, so the layout has to ask here first.
    bool ColourGrid(int16_t popupId, LayoutColourGrid* out) const override {
        const auto found = colours.find(popupId);
        if (found == colours.end())
            return false;
        *out = found->second;
        return true;
    }
    // The item count follows from the new grid, 2 rows of 8 giving 16. The window size is kept in
    // a map of its own so that tests can check the computed outer size apart from the grid.
    void SetColourGrid(int16_t popupId, int16_t columns, int16_t rows, int16_t width, int16_t height,
                       int16_t windowWidth, int16_t windowHeight) override {
        LayoutColourGrid& grid = colours.at(popupId);
        grid.columns = columns;
        grid.rows = rows;
        grid.buttonWidth = width;
        grid.buttonHeight = height;
        grid.items = static_cast<int16_t>(columns * rows);
        windowSize[popupId] = {windowWidth, windowHeight};
        calls.push_back("grid " + std::to_string(popupId));
    }
    // Unlike PlacePalette this takes the shown state as given, so a colour palette can be hidden
    // by it.
    void ShowColourPalette(int16_t popupId, int16_t x, int16_t y, bool shown) override {
        LayoutColourGrid& grid = colours.at(popupId);
        grid.x = x;
        grid.y = y;
        grid.shown = shown;
        calls.push_back("colours " + std::to_string(popupId));
    }
    void ClearWindowMenu() override { calls.push_back("window menu cleared"); }
    void HideAllPopups() override {
        for (Slot& s : slots)
            s.palette.shown = false;
        calls.push_back("popups hidden");
    }

    // A palette of the kind in a slot, shown at the point.
    Slot& AddPalette(int16_t slot, int16_t kind, const std::string& key, int16_t x, int16_t y) {
        Slot& s = slots.at(slot);
        s.kind = kind;
        s.palette.key = key;
        s.palette.title = key.substr(0, key.size() - 1);
        s.palette.x = x;
        s.palette.y = y;
        s.palette.width = 60;
        s.palette.height = 200;
        s.palette.shown = true;
        s.palette.hasPalette = kind != 9;
        return s;
    }
    // Compares whole log entries and says nothing about their order; tests that care about order
    // look at the log itself.
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    LayoutShow frameShow = LayoutShow::Normal;
    LayoutRect frame{10, 20, 800, 600};
    // The last pixel is included: 0 to 1279 is a width of 1280.
    LayoutArea work{0, 0, 1279, 999};
    std::array<Slot, LAYOUT_SLOTS> slots{};
    std::map<int16_t, LayoutColourGrid> colours;
    std::map<int16_t, std::pair<int16_t, int16_t>> windowSize;
    std::vector<std::string> calls;
};

class Layout : public ::testing::Test {
  protected:
    // The host, the pending flag and the tool window registry are global and outlive a test. A
    // restore uses up the pending flag, so it has to be set again for each test.
    void SetUp() override {
        layout_SetHost(&host);
        layout_SetDrawingWindowPending(true);
        toolwin_Clear();
        file = dir.file("txPrefs.ini");
    }
    // Runs while the members still exist: the global pointer to the host is dropped and the ini
    // handles are flushed before the host and the temporary directory are destroyed.
    void TearDown() override {
        toolwin_Clear();
        layout_SetHost(nullptr);
        IniFile_FlushAll();
    }
    // The file's text after every handle let it go, its line ends as "\n"
    // and without the empty lines sections deleted before it left.
    std::string Text() {
        IniFile_FlushAll();
        std::string text = ReadFileBytes(file);
        std::erase(text, '\r');
        // For an empty file, or one of nothing but line ends, the search gives npos; the minimum
        // turns that into the size, so substr returns an empty string instead of throwing.
        return text.substr(std::min(text.find_first_not_of('\n'), text.size()));
    }
    // The text goes to disk without IniFile, so the handles are flushed afterwards and the next
    // read has to see the new text.
    void Put(const std::string& text) {
        WriteFileBytes(file, text);
        IniFile_FlushAll();
    }
    std::string Value(const char* section, const std::string& key) {
        // The default tells a missing key from one with an empty value, such as "TrackBall:Flip=".
        return IniFile(file, false).GetText(section, key.c_str(), "<none>");
    }

    TempDir dir;
    FakeHost host;
    std::string file;
};

TEST_F(Layout, TheSaveWritesTheFrameTheDrawingWindowTheShownPalettesAndTheColourGrids) {
    host.slots[3].kind = 1;
    host.slots[3].rect = LayoutRect{5, 6, 400, 300};
    host.AddPalette(0, 3, "Tools:", 50, 60);
    host.AddPalette(1, 2, "Lines:", 300, 10).palette.collapsed = true;
    host.slots[1].palette.collapse = {0, 1, 0, 0};
    // Three palettes test what is left out: the hidden one writes nothing, the custom one of kind
    // 6 writes its collapse but no position, and the one at x = -1 writes nothing although it is
    // marked as shown.
    host.AddPalette(2, 3, "Hidden:", 70, 80).palette.shown = false;
    host.AddPalette(4, 6, "Custom:", 90, 100).palette.collapsed = true;
    host.slots[4].palette.collapse = {1, 0, 0, 0};
    host.AddPalette(5, 9, "TrackBall:", 700, 500);
    host.AddPalette(6, 3, "Nowhere:", -1, 0);
    LayoutColourGrid pen;
    pen.x = 400;
    pen.y = 20;
    pen.shown = true;
    pen.rows = 2;
    // The column count is unknown here and has to be worked out from the items: 16 items in 2 rows
    // are written as "2,8".
    pen.columns = -1;
    pen.items = 16;
    pen.buttonWidth = 12;
    pen.buttonHeight = 14;
    host.colours[LAYOUT_PEN_POPUP] = pen;
    // A section from an earlier save is written anew.
    Put("[PalletPositions]\nOld:=1,2\n[FillColor]\nDisplayed=TRUE\n");
    // The host has no fill palette, so the old [FillColor] section must vanish along with the old
    // position key.
    SaveLayout(file);
    // The order is fixed: the frame, the drawing window although it sits in slot 3, the palettes
    // by slot, the colour palettes, then the sections of their own. An expanded palette gets no
    // collapse key.
    EXPECT_EQ(Text(),
              "[PalletPositions]\n"
              "FrameWin=10,20,800,600\n"
              "DrawWin=5,6,400,300\n"
              "Tools:=50,60\n"
              "Tools:Flip=Vertical\n"
              "Tools:Displayed=TRUE\n"
              "Lines:=300,10\n"
              "Lines:Flip=Horizontal\n"
              "Lines:Displayed=TRUE\n"
              "Lines:Collapse=0,1,0,0\n"
              "Custom:Collapse=1,0,0,0\n"
              "TrackBall:=700,500\n"
              "TrackBall:Flip=\n"
              "TrackBall:Displayed=TRUE\n"
              "PenColor=400,20\n"
              "\n"
              "[PenColor]\n"
              "BtnWdHt=12,14\n"
              "BtnRowsCols=2,8\n"
              "Displayed=TRUE\n");

    struct Case {
        LayoutShow show;
        const char* written;
    };
    // A maximized or iconic window is saved as a word in place of its rectangle.
    for (const Case c : {Case{LayoutShow::Maximized, "Maximized"}, Case{LayoutShow::Iconic, "Iconic"}}) {
        host.frameShow = c.show;
        host.slots[3].show = c.show;
        SaveLayout(file);
        EXPECT_EQ(Value(LAYOUT_SECTION, "FrameWin"), c.written);
        EXPECT_EQ(Value(LAYOUT_SECTION, "DrawWin"), c.written);
    }
    // The loop above left "Iconic" under this key, so the save must remove a stale value and not
    // merely skip writing it.
    host.slots[3].kind = 0;
    SaveLayout(file);
    EXPECT_EQ(Value(LAYOUT_SECTION, "DrawWin"), "<none>") << "no drawing window, no key";
}

TEST_F(Layout, TheFrameComesBackFittedIntoTheWorkAreaOrInTheStateItWasSavedIn) {
    struct Case {
        const char* stored;  // null: no key
        const char* call;
        LayoutRect frame;
    };
    // Fitting first limits the size and then moves the window. A width of 3000 becomes 1280 at x =
    // 0. At x = 1000 a width of 400 passes the right edge, so x becomes 1279 - 400 = 879. At y =
    // 900 a height of 300 gives 999 - 300 = 699, and a left edge of -20 comes back as 1.
    const Case cases[] = {
        {nullptr, "frame maximized", {}},
        {"", "frame maximized", {}},
        {"iconic", "frame iconic", {}},
        {"MAXIMIZED", "frame maximized", {}},
        {"100,50,640,480", "frame placed", {100, 50, 640, 480}},
        {"40,30,3000,400", "frame placed", {0, 30, 1280, 400}},    // wider than the work area
        {"1000,30,400,300", "frame placed", {879, 30, 400, 300}},  // over the right edge
        {"-20,900,400,300", "frame placed", {1, 699, 400, 300}},   // left of it and below it
        {"1,2,3", nullptr, {}},                                    // not four numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(none)");
        // Assigning over the member keeps its address, so the pointer given to layout_SetHost
        // stays valid while state and log start afresh.
        host = FakeHost{};
        Put(c.stored != nullptr ? std::string("[PalletPositions]\nFrameWin=") + c.stored + "\n" : "");
        RestoreLayout(file, false);
        if (c.call == nullptr) {
            // A damaged value is not treated like a missing one: the frame keeps its place and is
            // not maximized either.
            EXPECT_TRUE(host.calls.empty());
            continue;
        }
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0], c.call);
        if (std::string(c.call) == "frame placed") {
            EXPECT_EQ(host.frame, c.frame);
        }
    }
}

TEST_F(Layout, PalettesComeBackWithTheirCollapseAndFlipKeysAndTheTitleStandsInForTheName) {
    // Each palette stands for one rule, and all start at 0, 0 so that a changed x shows the
    // placement. The stored orientation is compared without regard to case: "horizontal" flips the
    // popup just as "Horizontal" flips the tools.
    host.AddPalette(0, 3, "Tools:", 0, 0);
    host.AddPalette(1, 3, "Lines:", 0, 0).palette.collapsed = true;
    host.AddPalette(2, 2, "Arcs:", 0, 0);
    host.AddPalette(3, 4, "Popup:", 0, 0).flipKeepsKind = true;
    host.AddPalette(4, 3, "Zeros:", 0, 0).palette.collapsed = true;
    host.AddPalette(5, 9, "TrackBall:", 0, 0);
    Put("[PalletPositions]\n"
        "Tools:=50,60\nTools:Flip=Horizontal\nTools:Collapse=0,0,1,0\n"
        "Lines=300,10\nLines:Flip=Vertical\n"  // under the title; the key's own flip is not read
        "LinesFlip=vertical\n"
        "Arcs:=20,30\nArcs:Flip=\n"
        "Popup:=5,5\nPopup:Flip=horizontal\n"
        "Zeros:=1,1\nZeros:Collapse=0,0,0,0\n"
        "TrackBall:=700,500\nTrackBall:Flip=Horizontal\n");
    RestoreLayout(file, false);
    EXPECT_EQ(host.slots[0].palette.x, 50);
    EXPECT_EQ(host.Count("flip 0 to 2"), 1) << "a vertical palette saved horizontal flips once";
    EXPECT_EQ(host.slots[0].kind, 2);
    // One value other than zero among the four is enough to collapse.
    EXPECT_TRUE(host.Called("collapse 0"));
    EXPECT_EQ(host.slots[1].palette.x, 300) << "placed by its title";
    EXPECT_FALSE(host.Called("flip 1 to 3")) << "the orientation it has changes nothing";
    EXPECT_FALSE(host.Called("expand 1")) << "no collapse key and no reset: left as it is";
    EXPECT_EQ(host.slots[2].palette.x, 20);
    EXPECT_EQ(host.slots[2].kind, 2) << "an empty flip is ignored";
    // The popup still has kind 4 after its flip, so code that repeated the flip until the kind
    // matched would be caught by the count.
    EXPECT_EQ(host.Count("flip 3 to 2"), 1) << "a flip that keeps the kind is not run again";
    EXPECT_FALSE(host.Called("collapse 4")) << "four zeros do nothing";
    EXPECT_FALSE(host.Called("expand 4"));
    EXPECT_EQ(host.slots[5].palette.x, 700);
    EXPECT_FALSE(host.Called("flip 5 to 2")) << "the track ball has no palette to flip";

    // The slots keep what the first restore did to them; the log alone is emptied, so the checks
    // below see the second run by itself.
    host.calls.clear();
    RestoreLayout(file, true);
    EXPECT_TRUE(host.Called("expand 1")) << "a reset expands what has no collapse key";
    // The reset expands palettes that have no collapse key. This one has a key with four zeros,
    // which still changes nothing.
    EXPECT_FALSE(host.Called("expand 4"));
}

TEST_F(Layout, TheColourPalettesGridsAndTheFirstDrawingWindowComeBack) {
    LayoutColourGrid pen;
    pen.items = 16;
    pen.frameStyle = 2;
    pen.border = {3, 4, 5, 6};
    host.colours[LAYOUT_PEN_POPUP] = pen;
    LayoutColourGrid fill;
    fill.items = 8;
    host.colours[LAYOUT_FILL_POPUP] = fill;
    host.slots[2].kind = 1;
    host.slots[7].kind = 1;
    // The drawing window does not fit at 900, 700: its x becomes 999 - 400 = 599 and its y 799 -
    // 300 = 499. The fill section has no "Displayed" key on purpose.
    Put("[PalletPositions]\nPenColor=400,20\nFillColor=420,40\nDrawWin=900,700,400,300\n"
        "[PenColor]\nBtnWdHt=12,14\nBtnRowsCols=2,8\nDisplayed=FALSE\n"
        "[FillColor]\nBtnWdHt=10,10\nBtnRowsCols=4,2\n");
    RestoreLayout(file, false);
    const LayoutColourGrid& p = host.colours[LAYOUT_PEN_POPUP];
    EXPECT_EQ(std::make_pair(p.rows, p.columns), std::make_pair(int16_t{2}, int16_t{8}));
    EXPECT_EQ(std::make_pair(p.x, p.y), std::make_pair(int16_t{400}, int16_t{20}));
    EXPECT_FALSE(p.shown);
    // BtnRowsCols gives rows first and BtnWdHt width first, so the width is 8 columns of 12 plus 3
    // + 5 of border, 104, and the height 2 rows of 14 plus 4 + 6, 38. The fill palette, whose
    // border is left at its default, grows by 4 each way to 24 x 44.
    EXPECT_EQ(host.windowSize[LAYOUT_PEN_POPUP], std::make_pair(int16_t{8 * 12 + 8}, int16_t{2 * 14 + 10}));
    EXPECT_EQ(host.windowSize[LAYOUT_FILL_POPUP], std::make_pair(int16_t{2 * 10 + 4}, int16_t{4 * 10 + 4}));
    EXPECT_TRUE(host.colours[LAYOUT_FILL_POPUP].shown) << "\"Displayed\" defaults to true";
    // Only the first drawing window, fitted into the MDI client.
    EXPECT_EQ(host.slots[2].rect, (LayoutRect{599, 499, 400, 300}));
    EXPECT_EQ(host.Count("drawing placed"), 1);
    EXPECT_FALSE(layout_DrawingWindowPending());
    // The first restore used up the pending flag, so a second one leaves drawing windows where the
    // user has since put them.
    RestoreLayout(file, false);
    EXPECT_EQ(host.Count("drawing placed"), 1) << "the first drawing window is placed once";

    struct Case {
        const char* stored;
        const char* call;
    };
    // Called directly, the restore works on slot 7 although the pending flag is already down. An
    // empty value leaves the drawing window alone, whereas it maximizes the frame.
    for (const Case c : {Case{"", nullptr}, Case{"Iconic", "drawing iconic"},
                         Case{"maximized", "drawing maximized"}, Case{"1,2", nullptr}}) {
        host.calls.clear();
        Put(std::string("[PalletPositions]\nDrawWin=") + c.stored + "\n");
        RestoreDrawingWindow(file, 7);
        EXPECT_EQ(host.calls,
                  c.call != nullptr ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << "\"" << c.stored << "\"";
    }
    host.calls.clear();
    Put("");
    RestoreDrawingWindow(file, 7);
    EXPECT_TRUE(host.calls.empty()) << "without a saved state the drawing window keeps its place";
    host.calls.clear();
    // -1 and 100 lie outside the table and would make the fake host throw if asked for; slot 0 is
    // within it but empty.
    for (int16_t slot : {-1, 0, 100})
        RestoreDrawingWindow(file, slot);
    EXPECT_TRUE(host.calls.empty()) << "no drawing window in those slots";
}

TEST_F(Layout, DamagedValuesLeaveTheirWindowAloneOnceLoggedAndTheOthersAreRestored) {
    LayoutColourGrid pen;
    pen.items = 16;
    host.colours[LAYOUT_PEN_POPUP] = pen;
    host.colours[LAYOUT_FILL_POPUP] = pen;
    // The starting positions differ from the stored ones, so a palette that was left alone can be
    // told from one that was placed.
    host.AddPalette(0, 3, "Words:", 1, 1);
    host.AddPalette(1, 3, "Away:", 2, 2);
    host.AddPalette(2, 3, "Good:", 3, 3);
    host.AddPalette(3, 3, "Folded:", 4, 4);
    struct Case {
        const char* rowsColumns;
    };
    // Zero, negative, too large and non-numeric counts are refused, for rows as well as for
    // columns. The fill palette's 2 x 8 for the same 16 items is the valid counterpart in each
    // round.
    for (const Case c : {Case{"0,8"}, Case{"-5,8"}, Case{"2,0"}, Case{"2,65"}, Case{"2,x"}}) {
        SCOPED_TRACE(c.rowsColumns);
        host.calls.clear();
        Put(std::string("[PalletPositions]\nPenColor=1,1\nFillColor=2,2\n"
                        "Words:=twelve,7\nAway:=5000,5000\nGood:=30,40\nFolded:=5,5\nFolded:Collapse=1,2,3\n"
                        "[PenColor]\nBtnWdHt=12,12\nBtnRowsCols=") +
            c.rowsColumns + "\n[FillColor]\nBtnWdHt=12,12\nBtnRowsCols=2,8\n");
        // A new capture for each round, opened before the restore, so the counts below cover one
        // restore only.
        LogCapture log;
        RestoreLayout(file, false);
        // The numbers in the log are popup ids: 251 is the pen palette and 250 the fill palette.
        EXPECT_FALSE(host.Called("grid 251")) << "a bad count keeps the palette's own grid";
        EXPECT_TRUE(host.Called("grid 250")) << "the other colour palette is restored";
        EXPECT_FALSE(host.Called("place 0"));
        EXPECT_FALSE(host.Called("place 1")) << "wholly off the screen";
        EXPECT_TRUE(host.Called("place 2"));
        // Position and collapse are judged separately: three numbers are no valid collapse, but
        // the palette still goes to 5, 5.
        EXPECT_TRUE(host.Called("place 3"));
        EXPECT_FALSE(host.Called("collapse 3"));
        EXPECT_EQ(host.slots[0].palette.x, 1);
        for (const char* name : {"PenColor", "Words:", "Away:", "Folded:"}) {
            const std::string& text = log.Text();
            std::size_t count = 0;
            // The name is searched with its quotes, as the log writes it, and each search starts
            // one character past the last hit, so a second warning about the same window would be
            // counted.
            for (std::size_t at = text.find(std::string("\"") + name + "\""); at != std::string::npos;
                 at = text.find(std::string("\"") + name + "\"", at + 1))
                ++count;
            EXPECT_EQ(count, 1u) << name << " logged once";
        }
    }
}

TEST_F(Layout, TheResetClosesTheToolWindowsHidesThePalettesAndMaximizesTheFrame) {
    std::vector<std::string> tools;
    // The tools are registered in an order different from the one the reset must use, so the
    // expected list cannot come from registration order. The selection mask has its own pair of
    // codes, 32 and 16, where the other two use 100 and 99.
    for (const char* name : {TOOLWIN_EQUATIONS, TOOLWIN_EDIT_OBJECT, TOOLWIN_SELECTION_MASK})
        toolwin_Register(
            name,
            [&tools, name](int16_t code) { tools.push_back(std::string(name) + " " + std::to_string(code)); },
            [&tools, name] { tools.push_back(std::string(name) + " closed"); },
            name == std::string(TOOLWIN_SELECTION_MASK) ? TOOLWIN_MASK_STORE : TOOLWIN_STORE,
            name == std::string(TOOLWIN_SELECTION_MASK) ? TOOLWIN_MASK_STARTUP : TOOLWIN_STARTUP);
    host.AddPalette(0, 3, "Tools:", 50, 60).palette.collapsed = true;
    host.slots[0].palette.collapse = {1, 0, 0, 0};
    // No file was written in this test, so nothing stored can explain the results: the frame is
    // maximized for want of a saved state.
    ResetPalettes(file);
    // Each step covers all three windows before the next begins, rather than one window going
    // through all its steps.
    EXPECT_EQ(tools,
              (std::vector<std::string>{"SelectionMask closed", "EditObject closed", "Equations closed",
                                        "SelectionMask 32", "EditObject 100", "Equations 100",
                                        "SelectionMask 16", "EditObject 99", "Equations 99"}))
        << "closed in the fixed order, stored closed, then asked to show at start-up";
    EXPECT_EQ(host.frameShow, LayoutShow::Maximized);
    EXPECT_TRUE(host.Called("window menu cleared"));
    EXPECT_TRUE(host.Called("popups hidden"));
    EXPECT_FALSE(host.slots[0].palette.shown);
    EXPECT_FALSE(host.Called("place 0")) << "no palette is placed";
    EXPECT_TRUE(host.Called("expand 0"));
    // Had the old position 50, 60 been saved, a later restore would put the palette back where the
    // reset removed it from.
    EXPECT_EQ(Value(LAYOUT_SECTION, "Tools:"), "<none>");

    // An empty registry does nothing.
    toolwin_Clear();
    tools.clear();
    // The callbacks refer to the local list, so anything still registered would add to it during
    // this save and restore.
    SaveLayout(file);
    RestoreLayout(file, false);
    EXPECT_TRUE(tools.empty());
}

TEST(LayoutNames, TheOrientationNameOfEachKind) {
    EXPECT_STREQ(PaletteOrientationName(2), "Horizontal");
    EXPECT_STREQ(PaletteOrientationName(3), "Vertical");
    // Other kinds give an empty string and not a null pointer; this is what puts the bare
    // "TrackBall:Flip=" into the saved file.
    for (int16_t kind : {0, 1, 4, 6, 9})
        EXPECT_STREQ(PaletteOrientationName(kind), "");
}

}  // namespace
}  // namespace torvex::test
