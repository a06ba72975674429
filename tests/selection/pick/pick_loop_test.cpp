// The pick loop over scripted input in a fixed view: the minimum count, an
// empty click, minimum 0, Shift held past the minimum with the prompt's hint,
// the start from the selection, Select All during a pick, clear at end,
// leaving with an emptied selection, a change of window, a restart while the
// pick runs, the rectangle pick and the Shift pick.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick/pick_loop_input.h"
#include "tests/selection/pick/pick_fakes.h"

namespace torvex::test {
namespace {

// One scripted event: a press with its tracked rectangle, or another event;
// the Shift value the key layer reports before it (kept when unset), and an
// action run when it is read.
struct Step {
    int16_t type = PICK_EVENT_PRESS;
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    bool click = true;
    int32_t shift = -99;
    std::function<void()> action;
};

Step ClickAt(double x, double y) {
    Step s;
    const int16_t px = PixelX(x), py = PixelY(y);
    s.left = static_cast<int16_t>(px - 4);
    s.right = static_cast<int16_t>(px + 4);
    s.top = static_cast<int16_t>(py - 4);
    s.bottom = static_cast<int16_t>(py + 4);
    return s;
}

Step BoxAround(double x0, double y0, double x1, double y1) {
    Step s;
    s.left = PixelX(x0);
    s.right = PixelX(x1);
    s.top = PixelY(y1);
    s.bottom = PixelY(y0);
    s.click = false;
    return s;
}

Step Other(int32_t shift = -99) {
    Step s;
    s.type = 3;
    s.shift = shift;
    return s;
}

// Scripted input: the key layer's Shift value with its handler calls, the
// tracked rectangles, the leave flag shared with the selection's host, and a
// tool left (Esc) when the script runs dry.
struct ScriptedInput : PickLoopInput {
    explicit ScriptedInput(RecordingHooks& hooks) : hooks_(hooks) { pick_SetLoopInput(this); }
    ~ScriptedInput() override { pick_SetLoopInput(nullptr); }
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    int16_t NextEvent(int16_t) override {
        ++reads;
        if (script.empty()) {
            ranDry = true;
            hooks_.leaveTool = 1;
            return PICK_EVENT_NONE;
        }
        current = script.front();
        script.pop_front();
        if (current.shift != -99 && current.shift != shift) {
            shift = current.shift;
            if (hook != nullptr)
                hook(static_cast<int16_t>(shift));
            if (shift == -1)
                shift = 0;
        }
        if (current.action)
            current.action();
        return current.type;
    }
    bool TrackRectangle(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom,
                        bool* isClick) override {
        *left = current.left, *top = current.top, *right = current.right, *bottom = current.bottom;
        *isClick = current.click;
        return true;
    }
    void ScreenToView(int16_t h, int16_t v, double* x, double* y) const override {
        *x = h / 10.0;
        *y = (1000 - v) / 10.0;
    }
    int16_t CurrentWindow() const override { return window; }
    uint8_t LeaveTool() const override { return static_cast<uint8_t>(hooks_.leaveTool); }
    void SetLeaveTool(uint8_t value) override { hooks_.leaveTool = value; }
    int32_t ShiftValue() const override { return shift; }
    void SetShiftHook(KeyHook h) override { hook = h; }
    std::string Text(uint32_t id) const override {
        if (texts)
            return texts(id);
        return id == PICK_STR_SHIFT_HINT ? " (Shift: more)" : "!";
    }
    void ShowStatus(int16_t kind, const std::string& text) override {
        PickLoopInput::ShowStatus(kind, text);
        prompts.push_back(text);
    }

    std::deque<Step> script;
    Step current;
    int reads = 0;
    bool ranDry = false;
    int32_t shift = 0;
    int16_t window = 1;
    KeyHook hook = nullptr;
    std::vector<std::string> prompts;
    // The string table, when a case reads the program's own texts.
    std::function<std::string(uint32_t)> texts;

  private:
    RecordingHooks& hooks_;
};

struct PickLoopTest : ::testing::Test {
    PickLoopTest() {
        a = model.Add(ENT_LINE, Segment(10, 10, 30, 10));
        b = model.Add(ENT_LINE, Segment(10, 40, 30, 40));
        c = model.Add(ENT_LINE, Segment(10, 70, 30, 70));
        input.ShowStatus(1, "Pick the entities");
    }
    void Run(std::vector<Step> steps) { input.script.assign(steps.begin(), steps.end()); }

    RecordingHooks hooks;
    FakeSelectPrefs prefs;
    FakePickHost host;
    ScriptedInput input{hooks};
    PickModel model;
    Selection sel;
    PickRequest request;
    PickEntity *a, *b, *c;
};

TEST_F(PickLoopTest, MinimumOneEndsOnTheFirstHitAfterClearingTheOldSelection) {
    sel.Select(c, false, 1, false);
    Run({ClickAt(20, 10), ClickAt(20, 40)});
    EXPECT_TRUE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(input.reads, 1);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, a);
    EXPECT_EQ(c->Flags().selected, 0);
    EXPECT_EQ(sel.UpdateDepth(), 0);
    EXPECT_EQ(sel.pickActive, 1);
}

TEST_F(PickLoopTest, AnEmptyClickGoesOn) {
    Run({ClickAt(60, 90), ClickAt(20, 40)});
    EXPECT_TRUE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(input.reads, 2);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, b);
}

TEST_F(PickLoopTest, MinimumZeroEndsOnAnyEventAndAnswersTrue) {
    request.minimumCount = 0;
    Run({Other(), ClickAt(20, 40)});
    EXPECT_TRUE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(input.reads, 1);
    EXPECT_EQ(sel.Count(), 0);
}

TEST_F(PickLoopTest, ShiftHeldKeepsTheLoopAndStripsTheHint) {
    Step first = ClickAt(20, 10);
    first.shift = 100;
    Run({first, ClickAt(20, 40), Other(-1), ClickAt(20, 70)});
    EXPECT_TRUE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(input.reads, 3);
    EXPECT_EQ(sel.Count(), 2);
    // The prompt shown with the hint, without it while Shift is held, with it again.
    ASSERT_GE(input.prompts.size(), 4u);
    EXPECT_EQ(input.prompts[1], "Pick the entities (Shift: more)");
    EXPECT_EQ(input.prompts[2], "Pick the entities");
    EXPECT_EQ(input.prompts[3], "Pick the entities (Shift: more)");
    EXPECT_EQ(input.hook, nullptr);  // the loop's handler is removed at the end
}

// The program's English text of a string id, as its language file holds it.
std::string EnglishText(uint32_t id) {
    std::ifstream master(std::string(TORVEX_SOURCE_DATA_DIR) + "/Strings/win/Master_Strings_English USA.txt");
    std::string line;
    for (uint32_t n = 1; std::getline(master, line); ++n)
        if (n == id)
            return line.substr(0, line.find_last_not_of('\r') + 1);
    return std::string();
}

// The prompts of the surface tools' picks of several entities, shown with
// the loop's own Shift hint: each tells of Shift once.
TEST_F(PickLoopTest, ThePromptsOfPicksOfSeveralTellOfShiftOnce) {
    input.texts = EnglishText;
    const uint32_t prompts[] = {
        1473,  // Surface Utils > Offset: faces, surfaces or planes
        1476,  // Trim: the curves, surfaces or solids that trim
        1481,  // Project: the curves to project
        4386,  // Tangent Cover: the edges around the opening
    };
    for (uint32_t id : prompts) {
        SCOPED_TRACE(id);
        const std::string prompt = EnglishText(id);
        ASSERT_FALSE(prompt.empty());
        input.prompts.clear();
        input.ShowStatus(1, prompt);
        sel.DeselectAll(true);
        hooks.leaveTool = 0;
        Run({ClickAt(20, 10)});
        EXPECT_TRUE(pick_PickEntities(sel, request, false));
        ASSERT_GE(input.prompts.size(), 2u);
        const std::string& shown = input.prompts[1];
        size_t count = 0;
        for (size_t at = shown.find("Shift"); at != std::string::npos; at = shown.find("Shift", at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << shown;
    }
}

TEST_F(PickLoopTest, StartFromSelectionReadsNoEvent) {
    request.startFromSelection = 1;
    for (PickEntity* e : {a, b, c})
        e->Flags().selected = 1;
    Run({ClickAt(20, 10)});
    EXPECT_TRUE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(input.reads, 0);
    EXPECT_EQ(sel.Count(), 3);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_F(PickLoopTest, SelectAllDuringThePickCompletesIt) {
    request.minimumCount = 5;
    Step selectAll = Other();
    selectAll.action = [this] { sel.SelectAll(0, 0); };
    Run({ClickAt(20, 10), selectAll, ClickAt(20, 40)});
    EXPECT_TRUE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(input.reads, 2);
    EXPECT_EQ(hooks.leaveTool, 0);
    EXPECT_EQ(sel.Count(), 3);
}

// A restart raised while the loop waits (the model changed under the pick)
// drops what it picked so far and counts from the start again.
TEST_F(PickLoopTest, ARestartDuringThePickStartsItAgain) {
    request.minimumCount = 2;
    Step restart = ClickAt(20, 40);
    restart.action = [this] { sel.pickRestart = 1; };
    Run({ClickAt(20, 10), restart, ClickAt(20, 70)});
    EXPECT_TRUE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(input.reads, 3) << "the restarted pick needed two more picks";
    ASSERT_EQ(sel.Count(), 2);
    EXPECT_EQ(sel.Record(0).entity, b);
    EXPECT_EQ(sel.Record(1).entity, c);
    EXPECT_EQ(a->Flags().selected, 0) << "the pick before the restart is dropped";
    EXPECT_EQ(sel.pickRestart, 0);
    EXPECT_EQ(sel.UpdateDepth(), 0);
}

TEST_F(PickLoopTest, ClearAtEndLeavesNothingSelected) {
    request.clearAtEnd = 1;
    Run({ClickAt(20, 10)});
    EXPECT_FALSE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(a->Flags().selected, 0);

    request.minimumCount = 0;
    Run({ClickAt(20, 10)});
    EXPECT_TRUE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(sel.Count(), 0);
}

TEST_F(PickLoopTest, LeavingWithAnEmptiedSelectionBringsBackNoStaleRecord) {
    sel.Select(a, false, 1, false);
    sel.Select(b, false, 1, false);
    // The first click (into empty space) clears the selection; then the tool is left.
    Run({ClickAt(60, 90)});
    EXPECT_FALSE(pick_PickEntities(sel, request, false));
    EXPECT_TRUE(input.ranDry);
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_F(PickLoopTest, AnotherWindowMakesTheResultFalse) {
    Step click = ClickAt(20, 10);
    click.action = [this] { input.window = 2; };
    Run({click});
    EXPECT_FALSE(pick_PickEntities(sel, request, false));
    EXPECT_EQ(sel.Count(), 1);
}

TEST_F(PickLoopTest, RectanglePickClicksAndBoxes) {
    Step s = ClickAt(20, 10);
    EXPECT_TRUE(pick_PickInRect(sel, request, s.left, s.top, s.right, s.bottom, true, 1, false, ""));
    EXPECT_EQ(sel.Count(), 1);
    Step box = BoxAround(5, 35, 35, 75);
    EXPECT_TRUE(pick_PickInRect(sel, request, box.left, box.top, box.right, box.bottom, false, 1, false, ""));
    EXPECT_EQ(sel.Count(), 3);
    EXPECT_EQ(sel.UpdateDepth(), 0);
    hooks.leaveTool = 1;
    EXPECT_FALSE(pick_PickInRect(sel, request, s.left, s.top, s.right, s.bottom, true, 1, false, ""));
}

TEST_F(PickLoopTest, ShiftPickAddsUntilShiftIsReleased) {
    Selection* previous = gSelect;
    gSelect = &sel;
    CurrentRequest = request;
    Run({ClickAt(20, 10), ClickAt(20, 40), Other(-1), ClickAt(20, 70)});
    input.shift = 100;
    EXPECT_EQ(pick_ShiftPickHook(100), 2);
    EXPECT_EQ(sel.Count(), 2);
    EXPECT_EQ(c->Flags().selected, 0);
    EXPECT_EQ(input.hook, &pick_ShiftPickHook);
    gSelect = previous;
}

}  // namespace
}  // namespace torvex::test
