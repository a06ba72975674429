// The modifier-key state machine: the Shift, Control and Control+Shift words,
// the hooks it reports to, and the wake messages it posts to the frame.
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

std::string Word(int32_t w) {
    return w == 0 ? "0" : w == -1 ? "-1" : "t";
}

std::string Words() {
    return "S" + Word(globals->KeyState(KEY_SHIFT_STATE)) + " C" +
           Word(globals->KeyState(KEY_CONTROL_STATE)) + " CS" +
           Word(globals->KeyState(KEY_CONTROL_SHIFT_STATE));
}

int16_t ShiftHook(int16_t a) {
    Call("shift " + std::to_string(a) + " " + Words());
    return 0;
}
int16_t ControlHook(int16_t a) {
    Call("control " + std::to_string(a) + " " + Words());
    return a ? 3 : 0;
}
int16_t BothHook(int16_t a) {
    Call("both " + std::to_string(a) + " " + Words());
    return 0;
}

class ModifiersTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        globals->CurDrawWindow = 0;
        globals->SetShiftKeyHook(ShiftHook);
        globals->SetControlKeyHook(ControlHook);
        globals->SetControlShiftKeyHook(BothHook);
    }
    // Sets the keys held, runs one check; the hooks heard and the wakes posted.
    std::vector<std::string> Step(bool shift, bool control, int* wakes) {
        qwin_SetKeyDown(VK_SHIFT, shift);
        qwin_SetKeyDown(VK_CONTROL, control);
        Calls().clear();
        win_TrackModifierKeys();
        *wakes = 0;
        MSG m;
        while (PeekMessage(&m, frame_, WM_USER, WM_USER, PM_REMOVE))
            ++*wakes;
        return Calls();
    }
};

TEST_F(ModifiersTest, ShiftThenControlThenReleases) {
    struct Row {
        bool shift, control;
        std::vector<std::string> hooks;
        std::string after;
        int wakes;
    };
    const Row rows[] = {
        {true, false, {"shift 0 St C0 CS0"}, "St C0 CS0", 0},
        // Control added to a held Shift.
        {true, true, {"both 0 St C0 CSt", "shift 0 S-1 C0 CSt", "both 0 S-1 C0 CSt"}, "S-1 C0 CSt", 1},
        // Still held: Control is reported, then taken together with Shift.
        {true,
         true,
         {"control 0 S-1 Ct CSt", "both 0 S-1 Ct CSt", "control 1 S-1 C-1 CSt"},
         "S-1 C-1 CSt",
         1},
        {true, true, {"both 0 S-1 C-1 CSt", "both 0 S-1 C-1 CSt"}, "S-1 C-1 CSt", 0},
        // Control released first: Shift gets a new press time.
        {true, false, {"shift 0 St C-1 CSt", "both 0 St C-1 CS-1", "both 0 St C-1 CS-1"}, "St C-1 CS-1", 1},
        {false, false, {"shift 0 S-1 C0 CS0"}, "S-1 C0 CS0", 1},
        {false, false, {}, "S0 C0 CS0", 0},
    };
    for (const Row& r : rows) {
        int wakes = 0;
        EXPECT_EQ(Step(r.shift, r.control, &wakes), r.hooks) << r.after;
        EXPECT_EQ(Words(), r.after);
        EXPECT_EQ(wakes, r.wakes) << r.after;
    }
}

TEST_F(ModifiersTest, ControlThenShiftTakesControlAndShiftReleasedFirst) {
    struct Row {
        bool shift, control;
        std::vector<std::string> hooks;
        std::string after;
        int wakes;
    };
    const Row rows[] = {
        {false, true, {"control 0 S0 Ct CS0"}, "S0 Ct CS0", 0},
        // Shift added to a held Control: the Control hook hears argument 1
        // and its answer (3) keeps plain Control from being reported again.
        {true, true, {"both 0 S0 Ct CSt", "control 1 S0 C-1 CSt"}, "S0 C-1 CSt", 1},
        // Shift released first: Control is reported down again.
        {false, true, {"both 0 S0 C-1 CSt", "control 0 S0 Ct CSt", "both 0 S0 Ct CS-1"}, "S0 Ct CS-1", 1},
        // Control taken: its release is not reported.
        {false, false, {}, "S0 C0 CS0", 0},
    };
    for (const Row& r : rows) {
        int wakes = 0;
        EXPECT_EQ(Step(r.shift, r.control, &wakes), r.hooks) << r.after;
        EXPECT_EQ(Words(), r.after);
        EXPECT_EQ(wakes, r.wakes) << r.after;
    }
    EXPECT_EQ(win_EventState().ControlTaken, 0);
}

TEST_F(ModifiersTest, PlainControlPressAndReleaseAndNothingWithoutADrawingWindow) {
    int wakes = 0;
    EXPECT_EQ(Step(false, true, &wakes), (std::vector<std::string>{"control 0 S0 Ct CS0"}));
    EXPECT_EQ(Step(false, false, &wakes), (std::vector<std::string>{"control 0 S0 C-1 CS0"}));
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(Step(false, false, &wakes).empty());
    EXPECT_EQ(Words(), "S0 C0 CS0");

    globals->CurDrawWindow = -1;
    EXPECT_TRUE(Step(true, false, &wakes).empty());
    EXPECT_EQ(Words(), "S0 C0 CS0");
}

TEST_F(ModifiersTest, AltWakesOnceWhenPressed) {
    int wakes = 0;
    qwin_SetKeyDown(VK_MENU, true);
    Step(false, false, &wakes);
    EXPECT_EQ(wakes, 1);
    EXPECT_NE(globals->KeyState(KEY_ALT_STATE), 0);
    Step(false, false, &wakes);
    EXPECT_EQ(wakes, 0);
    qwin_SetKeyDown(VK_MENU, false);
    Step(false, false, &wakes);
    EXPECT_EQ(globals->KeyState(KEY_ALT_STATE), 0);
}

}  // namespace
}  // namespace torvex::test
