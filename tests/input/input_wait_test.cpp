// The event wait, driven by hand-written journals through the real getter:
// Esc leaves the tool unless it is a shortcut, keys go to the edit bar or run
// their shortcut, Delete deletes a selection, the arrow keys scroll or rotate
// the view, the "c" key makes a work plane, a press outside every window is
// dropped, a press in another window goes to its palette, posted requests are
// served and restart the tool, and the rubber-band rectangle of a click.
#include <gtest/gtest.h>

#include <functional>

#include "modeling/cad_entities/workplane/cp.h"
#include "tests/input/input_fixture.h"

namespace torvex::test {
namespace {

struct WaitResult {
    int16_t h = -1, v = -1, button = -1, window = -2;
    uint8_t key = 0;
};

class WaitTest : public InputTest {
  protected:
    WaitResult Wait(int16_t mode) {
        WaitResult r;
        input_GetEvent(&r.h, &r.v, &r.key, &r.button, mode, &r.window);
        return r;
    }
};

TEST_F(WaitTest, EscLeavesTheToolAfterThatPass) {
    Play(JournalBuilder().Escape().Click(10, 10));
    int passes = 0;
    while (!gLeaveTool && passes < 10) {
        Wait(INPUT_WAIT_BUTTON);
        ++passes;
    }
    EXPECT_TRUE(gLeaveTool);
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(script_.RanOut());
}

TEST_F(WaitTest, EscThatIsAShortcutRunsItsCommandAndStays) {
    services_.shortcuts[27] = true;
    Play(JournalBuilder().Escape().Click(10, 10));
    WaitResult r = Wait(INPUT_WAIT_BUTTON);
    EXPECT_FALSE(gLeaveTool);
    EXPECT_TRUE(services_.Called("shortcut 27"));
    EXPECT_EQ(r.button, 1);
    EXPECT_EQ(r.h, 10);
}

TEST_F(WaitTest, ADigitThatIsNoShortcutGoesToTheEditBarAShortcutDigitRunsItsCommand) {
    services_.editBar = true;
    services_.freeKeys['4'] = true;
    services_.shortcuts['5'] = true;
    Play(JournalBuilder().Key('4').Key('5').Click(1, 1));
    Wait(INPUT_WAIT_BUTTON);
    EXPECT_EQ(services_.calls, (std::vector<std::string>{"edit bar 4", "shortcut 53"}));
}

TEST_F(WaitTest, DeleteDeletesAPickedSelectionAndLeavesTheTool) {
    Play(JournalBuilder().VirtualKey(VK_DELETE).Click(1, 1));
    Wait(INPUT_WAIT_BUTTON);
    EXPECT_FALSE(gLeaveTool);
    EXPECT_FALSE(services_.Called("delete selection"));
    services_.pickCount = 2;
    Play(JournalBuilder().VirtualKey(VK_DELETE).Click(1, 1));
    Wait(INPUT_WAIT_BUTTON);
    EXPECT_TRUE(services_.Called("delete selection"));
    EXPECT_TRUE(gLeaveTool);
}

TEST_F(WaitTest, ArrowsScrollTheViewAndRotateItWhileShiftIsHeld) {
    const ViewWindow before = view_->CurrentWindow();
    Play(JournalBuilder().VirtualKey(VK_LEFT).Click(1, 1));
    Wait(INPUT_WAIT_BUTTON);
    const ViewWindow scrolled = view_->CurrentWindow();
    EXPECT_NE(scrolled.min.x, before.min.x);
    EXPECT_DOUBLE_EQ(scrolled.min.y, before.min.y);

    const Matrix3D matrix = view_->Data().matrix;
    Play(JournalBuilder().KeyDown(VK_SHIFT).VirtualKey(VK_UP).KeyUp(VK_SHIFT).Click(1, 1));
    Wait(INPUT_WAIT_BUTTON);
    EXPECT_NE(std::memcmp(&matrix, &view_->Data().matrix, sizeof matrix), 0);
    EXPECT_DOUBLE_EQ(view_->CurrentWindow().min.x, scrolled.min.x);
}

TEST_F(WaitTest, TheCKeyMakesAWorkPlaneFromTheSnap) {
    CPClass plane(CP_SUBTYPE_CURRENT);
    CPClass* saved = ActivePlane;
    ActivePlane = &plane;
    // A face snap: its frame becomes the work plane.
    services_.snapKind = 5;
    Play(JournalBuilder().Move(50, 50).Key('c'));
    Wait(INPUT_WAIT_PASS);
    Wait(INPUT_WAIT_PASS);
    Wait(INPUT_WAIT_PASS);
    EXPECT_TRUE(services_.Called("plane from frame"));
    EXPECT_EQ(plane.GetFlag(), 1);
    // A snap at the origin of a plane with normal (0, 0, 1): command 3.
    services_.calls.clear();
    services_.snapKind = 1;
    services_.trackHook = [&](int16_t, int16_t, int16_t) { services_.SetCursorPoint(plane.GetOrigin()); };
    Play(JournalBuilder().Key('c'));
    Wait(INPUT_WAIT_PASS);
    Wait(INPUT_WAIT_PASS);
    EXPECT_TRUE(services_.Called("plane command 3"));
    // A snap away from the origin: the origin moves there, command 4.
    services_.calls.clear();
    services_.trackHook = [&](int16_t, int16_t, int16_t) { services_.SetCursorPoint(Pt3D(100, 50, 0)); };
    Play(JournalBuilder().Key('c'));
    Wait(INPUT_WAIT_PASS);
    Wait(INPUT_WAIT_PASS);
    EXPECT_TRUE(services_.Called("plane command 4"));
    EXPECT_EQ(plane.Origin(), Pt3D(100, 50, 0));
    ActivePlane = saved;
}

TEST_F(WaitTest, APressInAnotherWindowGoesToItsPaletteAndTheWaitLastsUntilTheRelease) {
    HWND palette = AddMenuWindow(5, 2, 500, 100, 60, 120);
    (void)palette;
    JournalBuilder b;
    b.Window(5).Press(10, 10).Move(12, 12, 1).Release(12, 12).Window(0).Click(30, 30);
    Play(b);
    WaitResult r = Wait(INPUT_WAIT_BUTTON);
    EXPECT_TRUE(services_.Called("palette 5"));
    EXPECT_EQ(r.window, 5);
    EXPECT_EQ(r.button, 0);
    // The wait took the whole press, up to its release, and nothing more.
    r = Wait(INPUT_WAIT_BUTTON);
    EXPECT_EQ(r.window, 0);
    EXPECT_EQ(r.h, 30);
}

// A palette whose press handling reads events until the button comes up, as
// a flyout's tracking does: the release is gone when the wait begins.
class TrackingPalettes : public FakeInputServices {
  public:
    bool PaletteHandleClick(int16_t window, int16_t h, int16_t v) override {
        FakeInputServices::PaletteHandleClick(window, h, v);
        if (window == trackingWindow)
            while (win_EventState().ButtonState == 1)
                win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
        return true;
    }
    int16_t trackingWindow = -1;
};

// The wait after a press on a palette lasts only while the button is still
// down: once the palette's own loop has taken the release, the user's next
// input (a press on another palette, the Delete key), with no move before
// it, reaches the tool.
TEST_F(WaitTest, ThePressOrKeyRightAfterAPaletteTookItsOwnReleaseIsNotSwallowed) {
    AddMenuWindow(5, 2, 500, 100, 60, 120);
    AddMenuWindow(6, 2, 600, 100, 60, 120);
    TrackingPalettes palettes;
    palettes.trackingWindow = 5;
    palettes.pickCount = 1;
    input_SetServices(&palettes);
    selection_SetPort(&palettes);
    struct Case {
        const char* next;
        std::function<void(JournalBuilder&)> add;
        const char* logged;
    };
    const Case cases[] = {
        {"a press on another palette", [](JournalBuilder& b) { b.Window(6).Press(20, 20).Release(20, 20); },
         "palette 6"},
        {"the Delete key", [](JournalBuilder& b) { b.Window(0).VirtualKey(VK_DELETE); }, "delete selection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        palettes.calls.clear();
        JournalBuilder b;
        b.Window(5).Press(10, 10).Move(12, 12, 1).Release(12, 12);
        c.add(b);
        Play(b);
        WaitResult r = Wait(INPUT_WAIT_BUTTON);
        EXPECT_TRUE(palettes.Called("palette 5"));
        EXPECT_EQ(r.window, 5);
        EXPECT_EQ(r.button, 0);
        EXPECT_FALSE(palettes.Called(c.logged)) << "the first wait took the next input too";
        Wait(INPUT_WAIT_BUTTON);
        EXPECT_TRUE(palettes.Called(c.logged));
    }
    input_SetServices(&services_);
    selection_SetPort(&services_);
}

TEST_F(WaitTest, APrimaryPressInTheDrawingWindowIsRemembered) {
    Play(JournalBuilder().Click(33, 44));
    WaitResult r = Wait(INPUT_WAIT_BUTTON);
    EXPECT_EQ(r.button, 1);
    EXPECT_EQ(globals->PasteScreenX, 33);
    EXPECT_EQ(globals->PasteScreenY, 44);
}

int16_t gRequestPhase = -1;
Pt3D gRequestPoint;
int32_t gRequestValue = 0;

int16_t RequestCallback(InputEvent* r, Pt3D p, int16_t phase) {
    if (phase == INPUT_PHASE_CLICK || phase == INPUT_PHASE_DROP) {
        gRequestPhase = phase;
        gRequestPoint = p;
        gRequestValue = r->ClientData;
    }
    return 0;
}

TEST_F(WaitTest, PostedRequestsAreRefusedForOtherKindsAndWithoutCallback) {
    EXPECT_FALSE(input_PostRequest(3, RequestCallback, 0));
    EXPECT_FALSE(input_PostRequest(INPUT_REQUEST_PICK, nullptr, 0));
    EXPECT_EQ(input_GetPostedRequest(), 0);
}

TEST_F(WaitTest, APostedPointRequestIsServedByTheNextWaitAndRestartsTheTool) {
    gRequestPhase = -1;
    ASSERT_TRUE(input_PostRequest(INPUT_REQUEST_POINT, RequestCallback, 42));
    Play(JournalBuilder().Click(70, 80).Click(1, 1));
    Wait(INPUT_WAIT_BUTTON);
    EXPECT_TRUE(gLeaveTool);
    EXPECT_EQ(gRequestPhase, INPUT_PHASE_CLICK);
    EXPECT_EQ(gRequestPoint, At(70, 80));
    EXPECT_EQ(gRequestValue, 42);
    EXPECT_EQ(input_GetPostedRequest(), 0);
    // The served tracking took one click; its closing poll took the next move.
    EXPECT_EQ(script_.Left(), 2u);
}

TEST_F(WaitTest, APostedPickSelectsTheEntityTheButtonIsReleasedOn) {
    gRequestPhase = -1;
    EntData a, b;
    services_.pickAt[20] = &a;
    services_.pickAt[40] = &b;
    // The button is down from the dialog when the request is served.
    ASSERT_TRUE(input_PostRequest(INPUT_REQUEST_PICK, RequestCallback, 7));
    JournalBuilder j;
    j.Press(5, 5).Move(20, 20, 1).Move(40, 40, 1).Release(40, 40);
    Play(j);
    Wait(INPUT_WAIT_BUTTON);
    EXPECT_TRUE(gLeaveTool);
    EXPECT_EQ(gRequestPhase, INPUT_PHASE_CLICK);
    EXPECT_EQ(gRequestValue, 7);
    EXPECT_EQ(services_.calls, (std::vector<std::string>{"deselect all", "show picked", "show unpicked",
                                                         "show picked", "select"}));
    EXPECT_EQ(globals->CursorId, input_StoredCursor());
}

TEST_F(WaitTest, ARectangleOfAClickIsAPickBoxSquare) {
    int16_t l = 0, t = 0, r = 0, b = 0, isPoint = 0;
    Play(JournalBuilder().Click(100, 80));
    EXPECT_TRUE(input_TrackRectangle(&l, &t, &r, &b, 0, &isPoint));
    EXPECT_EQ(isPoint, 1);
    EXPECT_EQ(l, 97);
    EXPECT_EQ(t, 77);
    EXPECT_EQ(r - l, 6);
    EXPECT_EQ(b - t, 6);
}

}  // namespace
}  // namespace torvex::test
