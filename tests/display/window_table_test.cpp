// The window table with a scripted window system (no windows are made): the
// table's room and order, lookups by id, where new drawing windows go, keeping
// rectangles inside the desktop, palette roll-up, the options menu, the palette
// descriptions, and the edit-bar window's status area.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <new>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_status.h"
#include "modeling/undo/undolist.h"
#include "tests/display/window_fixture.h"

// Allocations of one size are counted, or fail, while it is set: a new
// document one of whose parts cannot be made.
namespace {
// The size being counted, with 0 for off. These variables have static storage and constant start
// values, so they are ready for allocations made before main().
std::size_t g_countedSize = 0;
int g_counted = 0;
// Works like g_countedSize but makes each matching allocation fail. It must be set back to 0 right
// after the call under test, since the test framework allocates through the same function.
std::size_t g_failingSize = 0;
}  // namespace

// Replaces the program's global allocation, so it has to stand outside any namespace and affects
// the whole test program. The standard array form ends up here as well unless it is replaced too.
void* operator new(std::size_t size) {
    // The match is by exact size, not by type: another object that happens to have the same size
    // is counted as well.
    if (g_countedSize != 0 && size == g_countedSize)
        ++g_counted;
    if (g_failingSize != 0 && size == g_failingSize)
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like a lack of memory; one byte is asked for
    // instead, so that an empty request gets a real address.
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    // The blocks come from malloc, so they have to go back through free; the library's own
    // operator delete might use another heap.
    std::free(block);
}
// The compiler may call this form when it knows the size. free does not need it.
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
// The nothrow forms go through the same pair, so that objects made with
// new (std::nothrow) are released by the delete above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // This form may not throw, so a failure, including one forced by g_failingSize, is turned into
    // the null that new (std::nothrow) promises.
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Called by the language when a constructor throws after new (std::nothrow); an ordinary delete
// goes to the forms above.
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace torvex::test {
namespace {

// A palette shown in a palette window.
class FakePalette : public PaletteOwner {
  public:
    explicit FakePalette(int16_t code, int16_t kind = WIN_KIND_PALETTE) : code_(code), kind_(kind) {}
    int16_t Code() const override { return code_; }
    int16_t WindowKind() const override { return kind_; }
    // The options menu changes the kind through this call, and the test reads the result back with
    // WindowKind().
    void SetWindowKind(int16_t kind) override { kind_ = kind; }
    bool Shown() const override { return shown_; }
    void SetShown(bool shown) override { shown_ = shown; }
    int16_t X() const override { return x_; }
    int16_t Y() const override { return y_; }
    void SetPosition(int16_t x, int16_t y) override {
        x_ = x;
        y_ = y;
    }
    std::string Title() const override { return title; }
    std::string Key() const override { return key; }

    // Public so that a test can clear it and see how a palette without a title is treated.
    std::string title = "View Tools";
    std::string key = "ViewTools:";

  private:
    int16_t code_;
    int16_t kind_;
    bool shown_ = true;
    int16_t x_ = 0;
    int16_t y_ = 0;
};

using WindowTableCases = WindowTableTest;

TableWindowRecord* Make(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t kind,
                        PaletteOwner* owner = nullptr) {
    // Stays -1 if the window is refused. No window has that id, so the lookup then fails and
    // Make() returns null.
    int16_t id = -1;
    EXPECT_EQ(win_CreateWindow(left, top, right, bottom, kind, owner, &id), 1);
    TableWindowRecord* record = nullptr;
    win_FindWindow(id, &record);
    return record;
}

TEST_F(WindowTableCases, TheHundredAndFirstWindowIsRefusedAndNewAndOpenFollowTheRoom) {
    std::vector<int16_t> ids;
    for (int i = 0; i < WIN_MAX_WINDOWS; ++i) {
        // The first round is let off because no window has yet caused the table to report the
        // item, and Enabled() answers false for an unreported one.
        EXPECT_TRUE(services_.Enabled(WIN_FILE_MENU, WIN_FILE_NEW) || i == 0);
        ids.push_back(Make(0, 0, 10, 10, WIN_KIND_PALETTE)->Id());
    }
    EXPECT_FALSE(services_.Enabled(WIN_FILE_MENU, WIN_FILE_NEW));
    EXPECT_FALSE(services_.Enabled(WIN_FILE_MENU, WIN_FILE_OPEN));
    // A value that is no window's id: it must still be there after the refusal, which shows that
    // the output is not written.
    int16_t id = -7;
    EXPECT_EQ(win_CreateWindow(0, 0, 10, 10, WIN_KIND_PALETTE, nullptr, &id), 0);
    EXPECT_EQ(id, -7);
    EXPECT_EQ(services_.calls.back(), "message 1 gWindows[] Array FULL! / Internal Error");
    EXPECT_EQ(gWindows.count, WIN_MAX_WINDOWS);

    // Removing one in the middle keeps the others in order without a gap.
    TableWindowRecord* middle = nullptr;
    // The record is fetched before it is taken out, because the lookup by id fails afterwards.
    // win_RemoveWindow() does not free it, so the test deletes it.
    win_FindWindow(ids[50], &middle);
    win_RemoveWindow(ids[50]);
    delete middle;
    // The same place is removed from the list of ids, so both lists can be compared entry by
    // entry: the window once at 51 must now be at 50.
    ids.erase(ids.begin() + 50);
    ASSERT_EQ(gWindows.count, WIN_MAX_WINDOWS - 1);
    for (int i = 0; i < gWindows.count; ++i)
        EXPECT_EQ(gWindows.records[static_cast<std::size_t>(i)]->Id(), ids[static_cast<std::size_t>(i)]);
    // The entries have moved down by one, so the last slot must be cleared and not keep a second
    // pointer to the last window.
    EXPECT_EQ(gWindows.records[WIN_MAX_WINDOWS - 1], nullptr);
    EXPECT_TRUE(services_.Enabled(WIN_FILE_MENU, WIN_FILE_NEW));
    EXPECT_TRUE(services_.Enabled(WIN_FILE_MENU, WIN_FILE_OPEN));
}

TEST_F(WindowTableCases, LookupsByIdAndTheDefaultSize) {
    TableWindowRecord* palette = Make(10, 20, 110, 70, WIN_KIND_PALETTE);
    TableWindowRecord* found = nullptr;
    EXPECT_TRUE(win_FindWindow(palette->Id(), &found));
    EXPECT_EQ(found, palette);
    // Set to a known record first, so that an unchanged value after the failed lookup proves
    // something.
    found = palette;
    EXPECT_FALSE(win_FindWindow(0, &found));
    EXPECT_EQ(found, palette) << "ids 0 and below leave the output alone";
    EXPECT_FALSE(win_FindWindow(-1, nullptr));
    // x and y start at 9 to show that they are written: the size is reported from 0, 0 and not
    // from the window's place. For this palette that gives 110 - 10 = 100 by 70 - 20 = 50.
    int16_t x = 9, y = 9, w = 0, h = 0;
    view_GetWindowSize(palette->Id(), &x, &y, &w, &h);
    EXPECT_EQ((std::vector<int16_t>{x, y, w, h}), (std::vector<int16_t>{0, 0, 100, 50}));
    // No window has id 77, so the default of 400 by 400 comes back in place of a failure.
    view_GetWindowSize(77, &x, &y, &w, &h);
    EXPECT_EQ((std::vector<int16_t>{x, y, w, h}), (std::vector<int16_t>{0, 0, 400, 400}));
    system_.refuse = true;
    EXPECT_EQ(win_CreateWindow(0, 0, 10, 10, WIN_KIND_PALETTE, nullptr, nullptr), 0);
    EXPECT_EQ(gWindows.count, 1) << "a window the system refuses leaves no record";
}

TEST_F(WindowTableCases, WhereNewDrawingWindowsGo) {
    TableWindowRecord* first = NewWindow(1);
    ASSERT_NE(first, nullptr);
    // The MDI area with 31 left and 3 above and below kept free.
    EXPECT_EQ((std::vector<int16_t>{first->left, first->top, first->right, first->bottom}),
              (std::vector<int16_t>{38, 3, 1021, 697}));
    // Written to the record alone, so the next window shows that the stored rectangle of the
    // current one is used: right 900 and bottom 600 are taken over, while left and top are chosen
    // afresh.
    first->left = 400;
    first->top = 120;
    first->right = 900;
    first->bottom = 600;
    TableWindowRecord* second = NewWindow();
    EXPECT_EQ((std::vector<int16_t>{second->left, second->top, second->right, second->bottom}),
              (std::vector<int16_t>{50, 84, 900, 600}));
    EXPECT_EQ(Current(), second);

    // A window the system refuses: the previous one stays current.
    system_.refuse = true;
    // Refusal is reported as -1, and the count stays at the two windows made before it.
    EXPECT_EQ(win_CreateDrawingWindow(0), -1);
    EXPECT_EQ(Current(), second);
    EXPECT_EQ(win_CountDrawingWindows(), 2);
}

TEST_F(WindowTableCases, ADocumentThatCannotBeMadeChangesNothing) {
    TableWindowRecord* a = NewWindow(1);
    // A part of a new document whose size nothing else allocates while a
    // window opens: making that part fails, and only that.
    std::size_t unique = 0;
    // Each size is counted while a trial window opens. A count of 1 means that failing this size
    // hits a single allocation; with 0 nothing would fail, and with more the failure could strike
    // elsewhere.
    for (std::size_t size : {sizeof(UndoList), sizeof(CPClass), sizeof(DocModel), sizeof(kelList)}) {
        g_countedSize = size;
        g_counted = 0;
        const int16_t probe = win_CreateDrawingWindow(0);
        // Counting stops before the trial window is closed, so the closing does not add to the
        // number.
        g_countedSize = 0;
        ASSERT_TRUE(win_CloseDrawingWindow(probe));
        if (g_counted == 1) {
            unique = size;
            break;
        }
    }
    // Without such a size the rest would prove nothing, so the test stops here.
    ASSERT_NE(unique, 0u);
    // Makes a current again after the trial windows; the pointers saved next are a's and must be
    // the same after the failure.
    win_SelectWindow(a, 1);
    const EntListClass* model = ModelList;
    const UndoList* history = undo_GetCurrent();
    const ViewClass* view = gWindowView;
    system_.calls.clear();
    // The closed trial windows are in this list too. Clearing it leaves just what the failing call
    // does.
    system_.destroyed.clear();
    g_failingSize = unique;
    const int16_t id = win_CreateDrawingWindow(0);
    // Switched off before the first check, because the checks allocate memory as well.
    g_failingSize = 0;
    EXPECT_EQ(id, -1);
    EXPECT_EQ(Current(), a);
    EXPECT_EQ(ModelList, model);
    EXPECT_EQ(undo_GetCurrent(), history);
    EXPECT_EQ(gWindowView, view);
    EXPECT_EQ(globals->CurrentPageSetup, &a->pageSetup);
    EXPECT_EQ(win_CountDrawingWindows(), 1);
    // The system window already exists when the document fails, so it has to be destroyed again,
    // exactly once.
    ASSERT_EQ(system_.destroyed.size(), 1u) << "the new window is closed again";
    EXPECT_NE(system_.destroyed[0], a->Id());
    EXPECT_EQ(system_.calls.back(), "port " + std::to_string(a->Id()) + " mode 2")
        << "and the previous one focused";
}

TEST_F(WindowTableCases, MovingADrawingWindowMakesItCurrent) {
    TableWindowRecord* a = NewWindow(1);
    TableWindowRecord* b = NewWindow();
    ASSERT_EQ(Current(), b);
    // Moves the rectangle in the scripted system alone. The table learns of it through
    // win_WindowMoved(), which reads the new place into the record and makes a current.
    system_.MoveClientTo(a->Id(), 60, 70);
    win_WindowMoved(a);
    EXPECT_EQ(Current(), a);
    EXPECT_EQ((std::vector<int16_t>{a->left, a->top}), (std::vector<int16_t>{60, 70}));
}

TEST_F(WindowTableCases, KeepInsideTheDesktopWorkArea) {
    // A work area that does not start at (0, 0): x 100..1099, y 50..849.
    system_.work = {100, 50, 1099, 849};
    // The first row holds the place and size put in, the second those expected back.
    struct Case {
        int16_t x, y, w, h;
        int16_t ex, ey, ew, eh;
    };
    // With x = 1000 and width 300 the window would reach 1300, so x becomes 1099 - 300 = 799. A
    // window that is pushed back thus ends one column before the last, while one that is too wide
    // gets the full 1000 columns. The last row checks that a window filling the area exactly is
    // not pushed back.
    const Case cases[] = {
        {1000, 200, 300, 100, 799, 200, 300, 100},  // past the right: last column 1098
        {200, 800, 100, 100, 200, 749, 100, 100},   // past the bottom: last row 848
        {20, 10, 300, 100, 100, 50, 300, 100},      // left of and above the area: its left and top
        {500, 60, 1200, 900, 100, 50, 1000, 800},   // wider and taller: the whole area
        {300, 300, 200, 200, 300, 300, 200, 200},   // inside: unchanged
        {100, 50, 1000, 800, 100, 50, 1000, 800},   // exactly the area
    };
    for (const Case& c : cases) {
        // Copies, because the call changes all four in place and the failure message still needs
        // the original numbers.
        int16_t x = c.x, y = c.y, w = c.w, h = c.h;
        win_KeepInsideDesktop(&x, &y, &w, &h);
        EXPECT_EQ((std::vector<int16_t>{x, y, w, h}), (std::vector<int16_t>{c.ex, c.ey, c.ew, c.eh}))
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST_F(WindowTableCases, PalettesRollUpToTheirEdgeAndBack) {
    FakePalette owner(20);
    TableWindowRecord* palette = Make(200, 100, 300, 250, WIN_KIND_PALETTE, &owner);
    TableWindowRecord* flyout = Make(400, 100, 450, 300, WIN_KIND_FLYOUT);
    TableWindowRecord* plain = Make(600, 100, 700, 200, WIN_KIND_PALETTE);
    // Marks the edge a window rolls up to. The palette gets right, the flyout top, and the third
    // window none, so it has to stay open.
    palette->collapseEdges[WIN_EDGE_RIGHT] = 1;
    flyout->collapseEdges[WIN_EDGE_TOP] = 1;
    const int16_t p = palette->Id(), f = flyout->Id();

    system_.calls.clear();
    win_ExpandOnlyWindow(plain->Id());
    // Rolling up to the right keeps the right edge: the palette is cut to 12 wide and then moved
    // to 300 - 12 = 288. The flyout rolls up to its top, so its corner stays and no move is
    // needed.
    EXPECT_EQ(system_.calls, (std::vector<std::string>{"size " + std::to_string(p) + " 12x150",
                                                       "move " + std::to_string(p) + " 288,100",
                                                       "size " + std::to_string(f) + " 50x12"}));
    EXPECT_EQ(services_.calls.back(), "dialogs rolled up");
    EXPECT_EQ(palette->collapsed, 1);
    EXPECT_EQ(plain->collapsed, 0) << "no edge, no roll-up";
    // Rolled up, the stored rectangle keeps the unrolled one.
    win_StoreWindowRect(palette, 288, 100, 300, 100);
    EXPECT_EQ((std::vector<int16_t>{palette->left, palette->top, palette->right, palette->bottom}),
              (std::vector<int16_t>{200, 100, 300, 250}));
    // The system does hold the narrow strip 288..300; the record alone keeps the full size, which
    // is what unrolling goes back to.
    EXPECT_EQ(system_.rects[p].left, 288);
    EXPECT_EQ(system_.rects[p].right, 300);

    system_.calls.clear();
    win_ExpandOnlyWindow(p);
    // Unrolling moves first and sizes afterwards, the reverse of rolling up. The flyout is already
    // rolled up, so no call is made for it.
    EXPECT_EQ(system_.calls, (std::vector<std::string>{"move " + std::to_string(p) + " 200,100",
                                                       "size " + std::to_string(p) + " 100x150"}));
    EXPECT_EQ(palette->collapsed, 0);
    EXPECT_EQ(flyout->collapsed, 1);
    // Now that the palette is open, the new rectangle is accepted and its corner is passed on to
    // the owner.
    win_StoreWindowRect(palette, 210, 110, 310, 260);
    EXPECT_EQ((std::vector<int16_t>{owner.X(), owner.Y()}), (std::vector<int16_t>{210, 110}));
}

TEST_F(WindowTableCases, TheOptionsMenuKeepsOppositeEdgesExclusive) {
    FakePalette show(114);
    FakePalette tools(20, WIN_KIND_FLYOUT);
    TableWindowRecord* showPalette = Make(0, 0, 50, 50, WIN_KIND_PALETTE, &show);
    TableWindowRecord* toolPalette = Make(0, 0, 50, 50, WIN_KIND_FLYOUT, &tools);

    // With 0 nothing is chosen, so these first two calls show how the menu is built without
    // changing the palettes.
    services_.menuAnswer = 0;
    win_WindowOptionsMenu(showPalette->Id(), 5, 5);
    // Two kinds, a separator and four edges. The answers used below are 2 for a palette, then 4
    // top, 5 right, 6 bottom and 7 left.
    ASSERT_EQ(services_.lastMenu.size(), 7u);
    EXPECT_FALSE(services_.lastMenu[0].enabled) << "the Show: palette cannot change its kind";
    EXPECT_FALSE(services_.lastMenu[1].enabled);
    EXPECT_EQ(services_.lastMenu[2].id, 0) << "a separator";
    EXPECT_EQ(services_.lastMenu[3].text, "Top edge");

    win_WindowOptionsMenu(toolPalette->Id(), 5, 5);
    EXPECT_TRUE(services_.lastMenu[0].enabled);
    EXPECT_TRUE(services_.lastMenu[0].checked) << "a flyout";
    EXPECT_FALSE(services_.lastMenu[1].checked);

    // The answer has to be set before the menu opens, since the recorder returns it from within
    // the call.
    auto choose = [&](int16_t item) {
        services_.menuAnswer = item;
        win_WindowOptionsMenu(toolPalette->Id(), 5, 5);
    };
    auto edges = [&] {
        const auto& e = toolPalette->collapseEdges;
        return std::vector<int16_t>{e[WIN_EDGE_LEFT], e[WIN_EDGE_RIGHT], e[WIN_EDGE_TOP], e[WIN_EDGE_BOTTOM]};
    };
    choose(6);  // bottom
    EXPECT_EQ(edges(), (std::vector<int16_t>{0, 0, 0, 1}));
    choose(4);  // top clears bottom
    EXPECT_EQ(edges(), (std::vector<int16_t>{0, 0, 1, 0}));
    // Left and right form one pair, top and bottom the other. Left therefore replaces right, while
    // top, chosen earlier, stays set. Choosing an edge that is already set clears it, as the next
    // step shows.
    choose(5);  // right
    choose(7);  // left clears right
    EXPECT_EQ(edges(), (std::vector<int16_t>{1, 0, 1, 0}));
    choose(4);  // top off again
    EXPECT_EQ(edges(), (std::vector<int16_t>{1, 0, 0, 0}));
    choose(2);
    EXPECT_EQ(tools.WindowKind(), WIN_KIND_PALETTE);

    // A dialog has no window record, so its edges are kept in this state object, which the menu
    // call changes directly.
    WindowMenuState state = WindowMenuState::ForDialog(&state);
    services_.menuAnswer = 5;
    EXPECT_EQ(win_TrackOptionsMenu(&state, 1, 1), 5);
    EXPECT_EQ(state.right, 1);
    EXPECT_EQ(services_.lastMenuWindow, 0) << "a dialog's menu belongs to no table window";
}

TEST_F(WindowTableCases, PaletteDescriptionsForTheLayoutPreferences) {
    FakePalette tools(20);
    tools.SetPosition(33, 44);
    Make(0, 0, 50, 50, WIN_KIND_PALETTE, &tools);
    Make(70, 80, 170, 180, WIN_KIND_TRACKBALL);
    // Starts at -1, so that both 0 and 1 are seen to be written.
    int16_t x = 0, y = 0, shown = -1;
    std::string text;
    EXPECT_TRUE(win_GetPaletteKey(0, &x, &y, &text, 0, &shown));
    EXPECT_EQ(text, "ViewTools:");
    // The place comes from the owner's 33, 44 and not from the window's rectangle, which starts at
    // 0, 0.
    EXPECT_EQ((std::vector<int16_t>{x, y, shown}), (std::vector<int16_t>{33, 44, 1}));
    // Outputs that are not wanted may be null.
    EXPECT_TRUE(win_GetPaletteTitle(0, nullptr, nullptr, &text, 0, nullptr));
    EXPECT_EQ(text, "View Tools");
    tools.SetShown(false);
    EXPECT_FALSE(win_GetPaletteKey(0, &x, &y, &text, 0, &shown));
    // The call fails for a hidden palette but still reports that it is hidden.
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(win_GetPaletteKey(0, &x, &y, &text, 1, &shown)) << "even hidden";
    tools.title.clear();
    EXPECT_FALSE(win_GetPaletteKey(0, &x, &y, &text, 1, &shown)) << "a palette without a title";

    EXPECT_FALSE(win_GetPaletteKey(1, &x, &y, &text, 0, &shown)) << "the trackball's slot is not shown";
    EXPECT_TRUE(win_GetPaletteKey(1, &x, &y, &text, 1, &shown));
    EXPECT_EQ(text, "TrackBall:");
    // The trackball window was made without an owner, so its place is taken from the window's own
    // rectangle.
    EXPECT_EQ((std::vector<int16_t>{x, y}), (std::vector<int16_t>{70, 80}));
    EXPECT_TRUE(win_GetPaletteTitle(1, &x, &y, &text, 1, &shown));
    EXPECT_EQ(text, "Trackball");
    EXPECT_FALSE(win_GetPaletteKey(2, &x, &y, &text, 1, &shown)) << "an empty entry";
}

// The edit-bar window along the bottom of a 1280 x 1024 frame.
class StatusArea : public WindowTableTest {
  protected:
    void SetUp() override {
        // The base set-up comes first: the edit-bar window needs the table, the services and the
        // scripted frame.
        WindowTableTest::SetUp();
        win_CreateEditBarWindow();
        ASSERT_NE(gEditBarWindow, -1);
        // Fixed figures take the place of the machine's, so the text is the same everywhere: 300
        // and 1000 mebibytes, as a shift by 20 bits multiplies by 1048576. The call count shows
        // when the display is refreshed.
        win_SetMemorySource([this](uint64_t* physical, uint64_t* all) {
            ++memoryAsked;
            *physical = 300ull << 20;
            *all = 1000ull << 20;
            return true;
        });
    }
    void TearDown() override {
        // The source holds a pointer to this fixture, so it is removed before anything else is
        // taken down.
        win_SetMemorySource(nullptr);
        WindowTableTest::TearDown();
    }
    int memoryAsked = 0;
};

TEST_F(StatusArea, LayoutMemoryFiguresAndClickRouting) {
    // The window is 42 high and sits at the bottom of the frame: 1024 - 42 = 982.
    EXPECT_EQ((std::vector<int16_t>{system_.rects[gEditBarWindow].top, system_.rects[gEditBarWindow].bottom}),
              (std::vector<int16_t>{982, 1024}));
    EXPECT_EQ(win_MemoryStatusText(300ull << 20, 1000ull << 20), "300M 1000M");
    // The first number is padded to three places and the second to four, so the text keeps its
    // width as the figures change. The 5 odd bytes are dropped, since whole mebibytes are shown.
    EXPECT_EQ(win_MemoryStatusText(5ull << 20, (12ull << 20) + 5), "  5M   12M");
    // Figures too wide for the box fall back to gibibytes: one decimal, then whole.
    struct Fit {
        uint64_t physical, all;
        size_t room;  // characters the box holds
        const char* text;
    };
    // "300M 1000M" has 10 characters and just fits. 20237 mebibytes are 19.76 gibibytes and become
    // "19.8G". For 198 and 1024 gibibytes one decimal would take 14 characters, so whole numbers
    // are shown. The last row has room for 3: nothing fits, and the shortest form is used all the
    // same.
    const Fit fits[] = {
        {300ull << 20, 1000ull << 20, 10, "300M 1000M"},
        {20237ull << 20, 20237ull << 20, 11, "19.8G 19.8G"},
        {198ull << 30, 1024ull << 30, 11, "198G 1024G"},
        {198ull << 30, 1024ull << 30, 3, "198G 1024G"},
    };
    for (const Fit& f : fits)
        EXPECT_EQ(win_MemoryStatusText(f.physical, f.all,
                                       [&f](const std::string& t) { return t.size() <= f.room; }),
                  f.text);

    win_ShowMemoryStatus();
    EXPECT_EQ(memoryAsked, 0) << "no memory display without a current drawing window";
    NewWindow(1);
    // Making the window may already have asked for the figures, so counting starts again for the
    // single redraw.
    memoryAsked = 0;
    win_DrawStatusArea();
    EXPECT_EQ(memoryAsked, 1);
    const WinStatusArea& a = win_StatusArea();
    // Neighbouring boxes overlap by one pixel so that they share a border: memory ends at 70 and
    // the previous-layer button starts at 69, and so on along the row.
    EXPECT_EQ((std::vector<int16_t>{a.memory.left, a.memory.right, a.memory.top, a.memory.bottom}),
              (std::vector<int16_t>{0, 70, 24, 42}));
    EXPECT_EQ((std::vector<int16_t>{a.previousLayer.left, a.previousLayer.right}),
              (std::vector<int16_t>{69, 86}));
    EXPECT_EQ((std::vector<int16_t>{a.layerName.left, a.layerName.right}), (std::vector<int16_t>{85, 285}));
    EXPECT_EQ((std::vector<int16_t>{a.nextLayer.left, a.nextLayer.right}), (std::vector<int16_t>{284, 300}));

    // y = 22 and x = 0 are not the status area's: they go to the edit bar.
    services_.editBar = true;
    // The boxes start at y = 24, so y = 22 is above them, although x = 75 lies within the
    // previous-layer button.
    EXPECT_EQ(win_StatusAreaClick(gEditBarWindow, 75, 22), 7);
    EXPECT_EQ(win_StatusAreaClick(gEditBarWindow, 0, 30), 7);
    EXPECT_EQ(services_.calls.back(), "edit bar click 0,30");
    EXPECT_EQ(win_StatusAreaClick(gEditBarWindow + 1, 75, 30), 0) << "another window";

    LayerClass& layers = *CurrentLayerTable;
    const int16_t before = layers.GetCurrentIndex();
    // x = 75 lies inside the button's 69..86. Going one back and then one forward must end at the
    // first layer again, whatever layers the new document has.
    EXPECT_EQ(win_StatusAreaClick(gEditBarWindow, 75, 30), 1);
    const int16_t previous = layers.GetCurrentIndex();
    EXPECT_NE(previous, before) << "the previous-layer button";
    EXPECT_EQ(win_StatusAreaClick(gEditBarWindow, 290, 30), 1);
    EXPECT_EQ(layers.GetCurrentIndex(), before) << "the next-layer button";
    EXPECT_EQ(win_StatusAreaClick(gEditBarWindow, 69, 30), 1) << "on the button's edge: only the redraw";
    EXPECT_EQ(layers.GetCurrentIndex(), before);
}

TEST_F(StatusArea, TheLayerPopupListsAtMost250LayersThenNewLayerAndTheManager) {
    NewWindow(1);
    LayerClass& layers = *CurrentLayerTable;
    const int16_t parent = layers.AddLayer("Group", 0, 0);
    // 300 is well above the limit of 250, so the list has to be cut.
    for (int i = 0; i < 300; ++i)
        ASSERT_NE(layers.AddLayer(("L" + std::to_string(i)).c_str(), parent, 0), -1);
    // Makes the recorder answer LayerPage(); the popup then takes its root and kinds from page.
    services_.layerPage = true;
    services_.page.filter = 0;
    services_.page.mask = LAYER_KIND_LAYER;

    services_.menuAnswer = 0;
    // x = 150 lies in the layer name box, 85..285, where a click opens the popup.
    win_StatusAreaClick(gEditBarWindow, 150, 30);
    // A reference to the recorder's list, which the next menu overwrites. The ids needed later are
    // therefore copied out before the next click, and pick must not be used after it.
    const std::vector<WindowMenuItem>& items = services_.lastMenu;
    ASSERT_EQ(items.size(), 250u + 3u);
    EXPECT_EQ(items[250].id, 0) << "the separator";
    EXPECT_EQ(items[251].text, "New Layer");
    EXPECT_EQ(items[252].text, "Layers...");
    // The two ids follow each other; the new-layer step below relies on this with managerId - 1.
    EXPECT_EQ(items[252].id, items[251].id + 1);
    int children = 0;
    bool checked = false;
    for (std::size_t i = 0; i < 250; ++i) {
        // rfind with start 0 matches at the beginning alone, so this counts texts that start with
        // three spaces and an L.
        children += items[i].text.rfind("   L", 0) == 0 ? 1 : 0;
        checked = checked || items[i].checked;
    }
    // A lower bound, because the new document's own layers may also take some of the 250 places.
    EXPECT_GT(children, 200) << "children are indented by depth";
    EXPECT_TRUE(checked) << "the current layer is checked";

    // Choosing a layer makes it current; the manager item shows the manager.
    const auto pick =
        std::find_if(items.begin(), items.end(), [](const WindowMenuItem& i) { return i.text == "   L7"; });
    ASSERT_NE(pick, items.end());
    services_.menuAnswer = pick->id;
    const int16_t managerId = items[252].id;
    win_StatusAreaClick(gEditBarWindow, 150, 30);
    EXPECT_EQ(layers.GetName(layers.GetCurrentIndex()), "L7");
    services_.menuAnswer = managerId;
    win_StatusAreaClick(gEditBarWindow, 150, 30);
    EXPECT_EQ(services_.calls.back(), "layer manager");
    // New layer: under the page's selected item.
    services_.page.selectedItem = parent;
    services_.menuAnswer = static_cast<int16_t>(managerId - 1);
    // Counts the layers of all kinds before the click, so that exactly one more is expected after
    // it.
    const int32_t count = layers.Count(LAYER_ALL_KINDS, 1, -1);
    win_StatusAreaClick(gEditBarWindow, 150, 30);
    EXPECT_EQ(layers.Count(LAYER_ALL_KINDS, 1, -1), count + 1);
    // The new layer has become current, and its parent is the item selected on the layer page.
    EXPECT_EQ(layers.GetParent(layers.GetCurrentIndex()), parent);
}

}  // namespace
}  // namespace torvex::test
