// The work-plane commands on fakes: quarter turns that come back after four,
// the standard orientations in both conventions, the view's own axes, axes
// that span no plane refused with every plane unchanged, the typed offset in
// a millimetre document, the display switches that leave every plane and the
// active choice alone, the naming loop, and the entity command's pick rules.
#include "modeling/workplanecmds/cp_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/control_services.h"
#include "tests/cad_entities/workplane/cp_fakes.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"
#include "tests/workplanecmds/cp_fake_picker.h"

namespace torvex::test {
namespace {

// A plane's defining frame as it stood.
struct Frame {
    explicit Frame(const CPClass& plane)
        : o(plane.Origin()), x(plane.XAxis()), y(plane.YAxis()), n(plane.Normal()) {}
    Pt3D o, x, y, n;
};

void ExpectFrame(const CPClass& plane, const Pt3D& o, const Pt3D& x, const Pt3D& y, const Pt3D& n,
                 double tol = 1e-12) {
    ExpectPt(plane.Origin(), o, tol);
    ExpectPt(plane.XAxis(), x, tol);
    ExpectPt(plane.YAxis(), y, tol);
    ExpectPt(plane.Normal(), n, tol);
}

// The value prompt answering from a script (nothing left: cancelled).
class ScriptedPrompt : public ControlServices {
  public:
    ScriptedPrompt() { ctl_SetServices(this); }
    ~ScriptedPrompt() override { ctl_SetServices(nullptr); }
    bool PromptValue(const char*, double* value) override {
        ++asked;
        if (answers.empty())
            return false;
        *value = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    bool MouseStillDown() override { return false; }
    std::vector<double> answers;
    int asked = 0;
};

class CPCommands : public ::testing::Test {
  protected:
    // A tilted frame with an origin away from the world's.
    void Tilt() {
        Pt3D x(1, 1, 0), y(-1, 1, 1);
        x.Normalize();
        y = (x ^ y) ^ x;
        y.Normalize();
        f_.active.SetAxes(x, y, x ^ y, Pt3D(3, -2, 7));
        f_.active.UpdateDisplayAxes();
    }
    AppSettingsScope app_;
    PlaneFixture f_;
};

TEST_F(CPCommands, FourQuarterTurnsAboutEachAxisGiveTheStartingFrame) {
    Tilt();
    const Frame start(f_.active);
    for (int16_t command : {CP_CMD_TURN_X, CP_CMD_TURN_Y, CP_CMD_TURN_NORMAL}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(cp_DoCommand(command), 1);
        // One turn changes the frame and keeps the origin; the result is the current plane.
        EXPECT_GT(Pt3D_Distance(f_.active.XAxis(), start.x) + Pt3D_Distance(f_.active.YAxis(), start.y), 1.0);
        ExpectPt(f_.active.Origin(), start.o, 1e-12);
        EXPECT_EQ(f_.active.IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_CURRENT);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(cp_DoCommand(command), 1);
        ExpectFrame(f_.active, start.o, start.x, start.y, start.n);
    }
    // A quarter turn about the world plane's X axis stands it up: Y becomes +Z.
    cp_SetActive(cp_GetGlobalPlane(true), false);
    ASSERT_EQ(cp_DoCommand(CP_CMD_TURN_X), 1);
    ExpectFrame(f_.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
}

TEST_F(CPCommands, StandardOrientationsKeepTheOriginInBothConventions) {
    struct Case {
        int16_t command;
        bool aerospace;
        Pt3D x, y, n;
    };
    const Case cases[] = {
        {CP_CMD_FRONT, false, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {CP_CMD_FRONT, true, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
        {CP_CMD_RIGHT, false, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {CP_CMD_RIGHT, true, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {CP_CMD_TOP, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {CP_CMD_TOP, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + (c.aerospace ? " aerospace" : ""));
        Tilt();
        f_.services.aerospace = c.aerospace;
        ASSERT_EQ(cp_DoCommand(c.command), 1);
        ExpectFrame(f_.active, Pt3D(3, -2, 7), c.x, c.y, c.n);
        CPClass* current = cp_GetCurrentPlane(false);
        ASSERT_NE(current, nullptr);
        ExpectFrame(*current, Pt3D(3, -2, 7), c.x, c.y, c.n);
        EXPECT_EQ(f_.active.GetId(), current->GetId());
    }
    EXPECT_GE(f_.services.redraws, 6);
}

TEST_F(CPCommands, AligningWithATurnedViewTakesTheViewsAxes) {
    FakeView view = FakeView::Looking(Pt3D(1, -2, 3));
    f_.services.current = &view;
    ASSERT_EQ(cp_DoCommand(CP_CMD_VIEW), 1);
    ExpectFrame(f_.active, Pt3D(0, 0, 0), view.right, view.up, view.right ^ view.up);
    // The world plane: chosen, not recomputed.
    ASSERT_EQ(cp_DoCommand(CP_CMD_WORLD), 1);
    EXPECT_EQ(f_.active.IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_WORLD);
    ExpectFrame(f_.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
}

// Axes that do not span a plane reach the common ending (here through a
// cancelled offset): message 859 under 860, no plane made or changed.
TEST_F(CPCommands, AxesThatSpanNoPlaneAreRefusedAndEveryPlaneStays) {
    ScriptedPrompt prompt;
    CPClass* world = cp_GetGlobalPlane(true);
    f_.active.SetAxes(Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 1, 1));
    const int32_t count = f_.model.Count();
    EXPECT_EQ(cp_DoCommand(CP_CMD_OFFSET), 0);
    ASSERT_EQ(f_.services.messages.size(), 1u);
    EXPECT_EQ(f_.services.messages[0].kind, 1);
    EXPECT_EQ(f_.services.messages[0].text, IString_Text(859));
    EXPECT_EQ(f_.services.messages[0].title, IString_Text(860));
    EXPECT_EQ(f_.model.Count(), count) << "no current plane was made";
    EXPECT_EQ(cp_GetCurrentPlane(false), nullptr);
    ExpectFrame(*world, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    ExpectFrame(f_.active, Pt3D(1, 1, 1), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 1));
}

TEST_F(CPCommands, TheOffsetMovesAlongTheNormalInTheDocumentsUnit) {
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = UNIT_MM;
        return prefs;
    });
    ScriptedPrompt prompt;
    f_.active.SetAxes(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(1, 2, 3));
    prompt.answers = {2.5, -2.5};
    ASSERT_EQ(cp_DoCommand(CP_CMD_OFFSET), 1);
    ExpectPt(f_.active.Origin(), Pt3D(1 + 2.5 / 25.4, 2, 3), 1e-12);
    ASSERT_EQ(cp_DoCommand(CP_CMD_OFFSET), 1);
    ExpectPt(f_.active.Origin(), Pt3D(1, 2, 3), 1e-12);
    // Cancelled: the origin stays.
    ASSERT_EQ(cp_DoCommand(CP_CMD_OFFSET), 1);
    ExpectPt(f_.active.Origin(), Pt3D(1, 2, 3), 1e-12);
    EXPECT_EQ(prompt.asked, 3);
    TXT_SetDisplayPrefsProvider(nullptr);
}

// The display switches leave every plane and the active choice as they were:
// the world plane stays active, no current plane is made, no frame moves.
// The preferences, whose General group holds the triad's state, over empty
// settings files for a test's while.
class PrefsScope {
  public:
    PrefsScope() : roots_(dir_.path().string()) { PREFS_Init(); }
    ~PrefsScope() { PREFS_Shutdown(); }

  private:
    TempDir dir_;
    FolderRoots roots_;
};

TEST_F(CPCommands, DisplaySwitchesLeaveThePlanesAlone) {
    const PrefsScope prefs;
    ASSERT_NE(gPrefsMgr->general, nullptr);
    CPClass* world = cp_GetGlobalPlane(true);
    cp_SetActive(world, false);
    const int32_t worldId = world->GetId();
    const bool triad = cp_TriadShown(), grid = cp_GridShown();
    const uint8_t axes = f_.active.GetFlag();
    struct Case {
        int16_t command;
        int16_t answer;
    };
    for (const Case c : {Case{CP_CMD_TRIAD, 1}, Case{CP_CMD_GRID, 1}, Case{CP_CMD_AXES, 0},
                         Case{CP_CMD_DIM, 0}, Case{10, 1}, Case{25, 1}}) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(cp_DoCommand(c.command), c.answer);
        if (c.command == CP_CMD_TRIAD)
            EXPECT_NE(cp_TriadShown(), triad);
        if (c.command == CP_CMD_GRID)
            EXPECT_NE(cp_GridShown(), grid);
        if (c.command == CP_CMD_AXES)
            EXPECT_NE(f_.active.GetFlag(), axes);
        if (c.command == CP_CMD_DIM)
            EXPECT_EQ(globals->DimOffPlane, 1);
        // The row's check shows the switch as it now stands.
        auto on = [&] {
            switch (c.command) {
                case CP_CMD_TRIAD:
                    return cp_TriadShown();
                case CP_CMD_GRID:
                    return cp_GridShown();
                case CP_CMD_AXES:
                    return f_.active.GetFlag() != 0;
                default:
                    return globals->DimOffPlane != 0;
            }
        };
        const bool isSwitch = c.command >= CP_CMD_TRIAD && c.command <= CP_CMD_DIM;
        if (isSwitch)
            EXPECT_EQ(f_.services.checks.at({CP_MENU, c.command}), on());
        EXPECT_EQ(cp_DoCommand(c.command), c.answer);
        if (isSwitch)
            EXPECT_EQ(f_.services.checks.at({CP_MENU, c.command}), on());
        EXPECT_EQ(f_.active.GetId(), worldId);
        EXPECT_EQ(f_.active.IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_WORLD);
        EXPECT_EQ(cp_GetCurrentPlane(false), nullptr);
        ExpectFrame(f_.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    }
    EXPECT_EQ(cp_TriadShown(), triad);
    EXPECT_EQ(cp_GridShown(), grid);
    EXPECT_EQ(f_.active.GetFlag(), axes);
    EXPECT_EQ(globals->DimOffPlane, 0);
}

TEST_F(CPCommands, NamingTakesTheNextFreeNameAndRefusesATakenOneInAnyCase) {
    ASSERT_NE(cp_FindNamedPlane("Bench", true), nullptr);
    const std::string proposed = cp_DefaultName();
    std::vector<std::string> offered;
    std::vector<std::string> typed = {"bENCH", ""};
    f_.services.dialog = [&](CPDialogRecord* record) {
        offered.push_back(record->name);
        EXPECT_EQ(record->options, 1) << "a new name, not an edit";
        if (typed.empty())
            return 0;
        record->name = typed.front();
        typed.erase(typed.begin());
        record->origin = Pt3D(4, 5, 6);  // inches: the fixture's document is in inches
        return 1;
    };
    EXPECT_EQ(cp_DoCommand(CP_CMD_NAME), 0);
    ASSERT_EQ(offered.size(), 2u) << "asked again after the taken name";
    EXPECT_EQ(offered[0], proposed);
    EXPECT_EQ(offered[1], "bENCH");
    ASSERT_EQ(f_.services.messages.size(), 1u);
    EXPECT_EQ(f_.services.messages[0].text, "The name \"bENCH\" already exists!\nTry Again!");
    EXPECT_EQ(f_.services.messages[0].title, IString_Text(5117));
    // The empty name became the proposed one; the plane holds the typed frame and is active.
    CPClass* named = cp_FindNamedPlane(proposed.c_str(), false);
    ASSERT_NE(named, nullptr);
    ExpectPt(named->Origin(), Pt3D(4, 5, 6), 1e-12);
    EXPECT_EQ(f_.active.GetId(), named->GetId());

    // Cancel makes nothing.
    const int32_t count = f_.model.Count();
    EXPECT_EQ(cp_DoCommand(CP_CMD_NAME), 0);
    EXPECT_EQ(f_.model.Count(), count);
}

// ---- command 7: planes from picked entities ----

class CPEntityCommand : public CPCommands {
  protected:
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        f_.model.Append(line);
        return line;
    }
    static CPPickItem Item(EntData* e, const Pt3D& at) {
        CPPickItem item;
        item.entity = e;
        item.point = at;
        return item;
    }
    FakePicker picker_;
};

TEST_F(CPEntityCommand, OneLinePickedAloneGivesAPlanePerpendicularToItAtThePick) {
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 5));
    picker_.Add({Item(line, Pt3D(0, 0, 2))});
    ASSERT_EQ(cp_DoCommand(CP_CMD_ENTITY), 1);
    ExpectPt(f_.active.Origin(), Pt3D(0, 0, 2), 1e-12);
    ExpectPt(f_.active.Normal(), Pt3D(0, 0, 1), 1e-12);
    EXPECT_NEAR(f_.active.XAxis() * f_.active.YAxis(), 0, 1e-12);
    EXPECT_EQ(picker_.clears, 1) << "the selection is emptied after the pick";
}

TEST_F(CPEntityCommand, TwoCrossingLinesGiveTheirPlaneWithTheOriginOnTheFirst) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 4));
    LineClass* b = Line(Pt3D(0, -1, 0), Pt3D(0, 3, 0));
    picker_.Add({Item(a, Pt3D(1, 0, 1)), Item(b, Pt3D(0, 2, 0))});
    ASSERT_EQ(cp_DoCommand(CP_CMD_ENTITY), 1);
    ExpectPt(f_.active.Origin(), Pt3D(1, 0, 1), 1e-12);
    Pt3D n(-1, 0, 1);
    n.Normalize();
    ExpectPt(f_.active.Normal(), n, 1e-12);
}

TEST_F(CPEntityCommand, ParallelLinesAPointOrATextGiveNothing) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = Line(Pt3D(0, 1, 0), Pt3D(-8, 1, 0));
    const Pt3D at(1, 1, 1);
    auto* point = new PointClass(&at);
    f_.model.Append(point);
    auto* text = new EntData();
    text->SetType(ENT_TEXT);
    f_.model.Append(text);
    Tilt();
    const Frame start(f_.active);
    picker_.Add({Item(a, Pt3D(1, 0, 0)), Item(b, Pt3D(0, 1, 0))});
    picker_.Add({Item(point, at)});
    picker_.Add({Item(text, at)});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cp_DoCommand(CP_CMD_ENTITY), 0);
        ExpectFrame(f_.active, start.o, start.x, start.y, start.n);
        EXPECT_EQ(cp_GetCurrentPlane(false), nullptr);
    }
    // Esc in the pick: answer 0, nothing changes.
    picker_.AddLeave();
    EXPECT_EQ(cp_DoCommand(CP_CMD_ENTITY), 0);
    gLeaveTool = 0;
    EXPECT_EQ(cp_GetCurrentPlane(false), nullptr);
}

}  // namespace
}  // namespace torvex::test
