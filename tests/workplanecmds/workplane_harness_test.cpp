// The Work-plane menu's commands in the running program, each run a real
// program in a child process playing a journal through the real event
// getter: menu rows chosen, clicks in the drawing window, values and names
// typed into the prompts and the dialog, then Save As. The test reads the
// saved document back and compares the active plane's record (and the named
// planes) with what the commands must have made, within 1e-12.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/main/program_services.h"
#include "modeling/workplanecmds/cp_commands.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

constexpr int kFileMenu = 129;
constexpr int kSaveAs = 6;
constexpr int kQuit = 22;
constexpr int kTab = 0x09;
constexpr int kDelete = 0x2E;
// Texts of the language file the program runs with (string ids 860, 4666, 5117).
constexpr const char* kWorkPlaneTitle = "Work Plane";
constexpr const char* kDefaultNameBase = "Plane";
constexpr const char* kNameTakenTitle = "Name Work Plane";

// A plane as the saved document holds it.
struct SavedPlane {
    std::string name;
    int subType = -1;
    int32_t id = 0;
    Pt3D o, x, y, n;
};

struct SavedDocument {
    bool read = false;
    SavedPlane active;
    std::vector<SavedPlane> stored;  // the stored planes in model-list order
    std::vector<std::vector<Pt3D>> lines;

    const SavedPlane* Named(const std::string& name) const {
        for (const SavedPlane& p : stored)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    const SavedPlane* OfSubType(int subType) const {
        for (const SavedPlane& p : stored)
            if (p.subType == subType)
                return &p;
        return nullptr;
    }
};

SavedPlane Plane(CPClass& plane) {
    SavedPlane p;
    char name[256] = {};
    const char* n = plane.GetName(name, sizeof name);
    p.name = n != nullptr ? n : "";
    p.subType = plane.IsSubType(ENT_QUERY_VALUE);
    p.id = plane.GetId();
    p.o = plane.Origin();
    p.x = plane.XAxis();
    p.y = plane.YAxis();
    p.n = plane.Normal();
    return p;
}

// The document read back by the program's reader into a window-less
// document whose active plane takes the saved record.
SavedDocument ReadBack(const std::string& path) {
    SavedDocument out;
    program_InstallServices();
    {
        DocModel document;
        DOC_BindDocument(&document);
        CPClass active(CP_SUBTYPE_WORLD);
        ActivePlane = &active;
        FileSpec spec;
        spec.SetPath(path);
        if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
            out.read = true;
            out.active = Plane(active);
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
                EntData* entity = e->GetEntity();
                if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE)
                    continue;
                if (entity->Type() == ENT_CP)
                    out.stored.push_back(Plane(*static_cast<CPClass*>(entity)));
                if (entity->Type() == ENT_LINE) {
                    std::vector<Pt3D> points;
                    for (int32_t i = 0; i < entity->NumDefPts(); ++i)
                        points.push_back(entity->RefPts(i));
                    out.lines.push_back(points);
                }
            }
        }
        ActivePlane = nullptr;
        DOC_BindDocument(nullptr);
    }
    program_RemoveServices();
    return out;
}

void ExpectPt(const Pt3D& a, const Pt3D& e, double tol = 1e-12) {
    EXPECT_NEAR(a.x, e.x, tol);
    EXPECT_NEAR(a.y, e.y, tol);
    EXPECT_NEAR(a.z, e.z, tol);
}

void ExpectFrame(const SavedPlane& p, const Pt3D& o, const Pt3D& x, const Pt3D& y, const Pt3D& n) {
    ExpectPt(p.o, o);
    ExpectPt(p.x, x);
    ExpectPt(p.y, y);
    ExpectPt(p.n, n);
}

class WorkPlaneHarness : public ::testing::Test {
  protected:
    static JournalBuilder Journal() { return JournalBuilder(HARNESS_DRAWING_WINDOW); }

    // Plays the journal, then Save As and quit; the saved document read back.
    SavedDocument Play(const std::string& name, JournalBuilder journal, int unit = 0, int16_t tool = 0) {
        journal.Window(HARNESS_DRAWING_WINDOW).MenuCommand(kFileMenu, kSaveAs).MenuCommand(kFileMenu, kQuit);
        HarnessRun run;
        run.play = runner_.Document(name + ".jrn");
        EXPECT_TRUE(journal.WriteTo(run.play));
        run.saveName = name + ".tx";
        run.documentUnit = unit;
        run.startTool = tool;
        result_ = runner_.Run(run);
        EXPECT_TRUE(result_.Ok()) << result_.Describe();
        EXPECT_EQ(result_.savedPath, runner_.Document(run.saveName)) << result_.Describe();
        SavedDocument saved = ReadBack(runner_.Document(run.saveName));
        EXPECT_TRUE(saved.read) << result_.Describe();
        return saved;
    }

    // The points that clicks at these pixels give: the two-point tool draws
    // lines through them (pairs of clicks) in a run of its own.
    std::vector<Pt3D> PointsOf(const std::vector<std::pair<int, int>>& pixels) {
        JournalBuilder journal = Journal();
        std::vector<std::pair<int, int>> clicks = pixels;
        if (clicks.size() % 2 != 0)
            clicks.emplace_back(clicks.back().first + 37, clicks.back().second + 23);
        for (const auto& [x, y] : clicks)
            journal.Click(x, y).Wait(300);
        journal.Escape().Wait(200);
        const SavedDocument drawn = Play("points", journal, 0, HARNESS_TOOL_TWO_POINTS);
        std::vector<Pt3D> points;
        for (const auto& line : drawn.lines)
            points.insert(points.end(), line.begin(), line.end());
        EXPECT_GE(points.size(), pixels.size());
        points.resize(pixels.size());
        return points;
    }

    // The records a recording writes for the polls of the mouse buttons that
    // end a command (and the value prompt): no mouse message was pending.
    static JournalBuilder& Done(JournalBuilder& journal) { return journal.Empty().Empty().Wait(100); }
    // A menu row of the Work-plane menu.
    static JournalBuilder& Row(JournalBuilder& journal, int16_t item) {
        journal.Window(HARNESS_DRAWING_WINDOW).MenuCommand(CP_MENU, item);
        return Done(journal);
    }
    // Keys typed into the dialog with the journal number.
    static JournalBuilder& Type(JournalBuilder& journal, int dialog, const std::string& text) {
        journal.Window(-dialog);
        for (char c : text)
            journal.Key(c);
        return journal;
    }
    static JournalBuilder& Tabs(JournalBuilder& journal, int dialog, int count) {
        journal.Window(-dialog);
        for (int i = 0; i < count; ++i)
            journal.VirtualKey(kTab);
        return journal;
    }

    bool Said(const std::string& caption, const std::string& textStart) const {
        return std::any_of(result_.messages.begin(), result_.messages.end(), [&](const std::string& m) {
            return m.rfind(caption + " | " + textStart, 0) == 0;
        });
    }

    HarnessRunner runner_;
    HarnessResult result_;
};

// 8 (origin at a click) then 4: the horizontal plane through the new origin.
TEST_F(WorkPlaneHarness, AnOriginClickedThenTheTopPlaneGivesTheHorizontalPlaneThroughIt) {
    const std::vector<Pt3D> at = PointsOf({{260, 180}});
    JournalBuilder journal = Journal();
    Row(journal, CP_CMD_FRONT);
    Done(Row(journal, CP_CMD_ORIGIN).Click(260, 180));
    Row(journal, CP_CMD_TOP);
    const SavedDocument saved = Play("origin-top", journal);
    ASSERT_EQ(at.size(), 1u);
    ExpectFrame(saved.active, at[0], Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(saved.active.subType, CP_SUBTYPE_CURRENT);
    const SavedPlane* current = saved.OfSubType(CP_SUBTYPE_CURRENT);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->id, saved.active.id);
    ExpectFrame(*current, at[0], Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
}

// 9 with 2.5 then -2.5 in a millimetre document, each typed into the value
// prompt: 2.5 mm along the normal and back; a cancelled prompt keeps the origin.
TEST_F(WorkPlaneHarness, TheOffsetIsTypedInTheDocumentsUnitAndACancelledPromptKeepsTheOrigin) {
    JournalBuilder journal = Journal();
    Row(journal, CP_CMD_FRONT);
    Row(journal, CP_CMD_OFFSET);
    Done(Type(journal, 1, "2.5").Enter());
    const SavedDocument moved = Play("offset-out", JournalBuilder(journal), UNIT_MM);
    ExpectFrame(moved.active, Pt3D(0, -2.5 / 25.4, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));

    Row(journal, CP_CMD_OFFSET);
    Done(Type(journal, 2, "-2.5").Enter());
    Row(journal, CP_CMD_OFFSET);
    Done(Type(journal, 3, "7").Escape());
    const SavedDocument back = Play("offset-back", journal, UNIT_MM);
    ExpectFrame(back.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
}

// 30, 31 and 32 four times each: the starting frame.
TEST_F(WorkPlaneHarness, FourQuarterTurnsAboutEachAxisGiveTheStartingFrame) {
    JournalBuilder journal = Journal();
    Row(journal, CP_CMD_FRONT);
    for (int16_t command : {CP_CMD_TURN_X, CP_CMD_TURN_Y, CP_CMD_TURN_NORMAL})
        for (int i = 0; i < 4; ++i)
            Row(journal, command);
    const SavedDocument saved = Play("turns", journal);
    ExpectFrame(saved.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));

    // One turn about X from the front plane: Y goes to -Y (the old normal).
    JournalBuilder once = Journal();
    Row(once, CP_CMD_FRONT);
    Row(once, CP_CMD_TURN_X);
    const SavedDocument turned = Play("turn-once", once);
    ExpectFrame(turned.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, -1));
}

// 6 with three clicks: the frame of the points; collinear points or Esc
// during the clicks: answer 0, no message, the planes unchanged.
TEST_F(WorkPlaneHarness, ThreeClickedPointsGiveTheirFrameAndCollinearOnesOrEscNothing) {
    const std::vector<Pt3D> p = PointsOf({{200, 300}, {400, 200}, {250, 100}});
    JournalBuilder journal = Journal();
    Done(Row(journal, CP_CMD_THREE_POINTS)
             .Click(200, 300)
             .Wait(200)
             .Click(400, 200)
             .Wait(200)
             .Click(250, 100));
    const SavedDocument saved = Play("three-points", journal);
    ASSERT_EQ(p.size(), 3u);
    Pt3D x = p[1] - p[0], v = p[2] - p[0];
    x.Normalize();
    v.Normalize();
    Pt3D n = x ^ v;
    n.Normalize();
    const Pt3D y = n ^ x;
    ExpectFrame(saved.active, p[0], x, y, x ^ y);

    // Collinear: answer 0, no message, the world plane stays active.
    JournalBuilder collinear = Journal();
    Done(Row(collinear, CP_CMD_THREE_POINTS)
             .Click(100, 100)
             .Wait(200)
             .Click(200, 100)
             .Wait(200)
             .Click(300, 100));
    const SavedDocument flat = Play("collinear", collinear);
    EXPECT_EQ(flat.active.subType, CP_SUBTYPE_WORLD);
    ExpectFrame(flat.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(flat.OfSubType(CP_SUBTYPE_CURRENT), nullptr);
    EXPECT_FALSE(Said(kWorkPlaneTitle, "")) << result_.Describe();

    // Esc after two clicks: unchanged.
    JournalBuilder esc = Journal();
    Row(esc, CP_CMD_FRONT);
    Done(Row(esc, CP_CMD_THREE_POINTS).Click(200, 300).Wait(200).Click(400, 200).Wait(200).Escape());
    const SavedDocument left = Play("three-esc", esc);
    ExpectFrame(left.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
}

// 18 twice: the icon state back, the frame untouched; 19 and 16, 17 twice:
// the switches back, the active plane unchanged (still the world plane).
TEST_F(WorkPlaneHarness, TheSwitchesTwiceLeaveThePlanesAsTheyWere) {
    JournalBuilder journal = Journal();
    for (int16_t command : {CP_CMD_AXES, CP_CMD_DIM, CP_CMD_TRIAD, CP_CMD_GRID})
        Row(Row(journal, command), command);
    const SavedDocument saved = Play("switches", journal);
    EXPECT_EQ(saved.active.subType, CP_SUBTYPE_WORLD);
    ExpectFrame(saved.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(saved.OfSubType(CP_SUBTYPE_CURRENT), nullptr) << "no current plane was made";
}

// 7 picking one line: a plane perpendicular to it, origin at the pick; two
// crossing lines (a box around both): the plane of both; two parallel lines:
// nothing changes.
TEST_F(WorkPlaneHarness, PickedLinesGiveThePlanesTheyDefine) {
    // Two lines drawn first with the two-point tool, which Esc then leaves.
    auto draw = [](JournalBuilder& j, int x1, int y1, int x2, int y2) {
        j.Click(200, 240).Wait(300).Click(440, 240).Wait(300).Click(x1, y1).Wait(300).Click(x2, y2).Wait(300);
        j.Escape().Wait(200);
    };
    JournalBuilder one = Journal();
    draw(one, 320, 160, 320, 320);
    Done(Row(one, CP_CMD_ENTITY).Click(260, 240));
    const SavedDocument single = Play("one-line", one, 0, HARNESS_TOOL_TWO_POINTS);
    ASSERT_EQ(single.lines.size(), 2u);
    Pt3D along = single.lines[0][1] - single.lines[0][0];
    along.Normalize();
    ExpectPt(single.active.x ^ single.active.y, along, 1e-12);
    EXPECT_LT(((single.active.o - single.lines[0][0]) ^ along).Length(), 1e-6) << "the origin is on the line";
    EXPECT_GT(single.active.o.x, single.lines[0][0].x);
    EXPECT_EQ(single.active.subType, CP_SUBTYPE_CURRENT);

    // A box around two crossing lines: the plane of both, here the world's XY.
    JournalBuilder two = Journal();
    draw(two, 320, 160, 320, 320);
    Row(two, CP_CMD_FRONT);
    Done(Row(two, CP_CMD_ENTITY).Drag(180, 140, 460, 340, 300));
    const SavedDocument both = Play("two-lines", two, 0, HARNESS_TOOL_TWO_POINTS);
    const Pt3D normal = both.active.x ^ both.active.y;
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-12) << "the plane holds both lines";

    // Two parallel lines: nothing changes (the front plane stays).
    JournalBuilder parallel = Journal();
    draw(parallel, 200, 300, 440, 300);
    Row(parallel, CP_CMD_FRONT);
    Done(Row(parallel, CP_CMD_ENTITY).Drag(180, 140, 460, 340, 300));
    const SavedDocument none = Play("parallel-lines", parallel, 0, HARNESS_TOOL_TWO_POINTS);
    ExpectFrame(none.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
}

// 11: the dialog opens with the proposed name and the active plane; an
// empty name takes the next free default name; the name of an existing
// plane in another letter case is refused with the literal message and
// asked again; the accepted plane is in the saved document.
TEST_F(WorkPlaneHarness, NamingRefusesATakenNameAndKeepsTheAcceptedPlane) {
    JournalBuilder journal = Journal();
    Row(journal, CP_CMD_FRONT);
    // The first name: typed over the proposed one.
    Row(journal, CP_CMD_NAME);
    Tabs(journal, 1, 11);
    Done(Type(journal, 1, "Bench").Enter());
    // The same name in other letters: refused, the dialog asks again; then an empty name.
    Row(journal, CP_CMD_TOP);
    Row(journal, CP_CMD_NAME);
    Tabs(journal, 2, 11);
    Done(Type(journal, 2, "bENCH").Enter());
    Tabs(journal, 3, 11);
    Done(journal.VirtualKey(kDelete).Enter());  // Delete: the selected name goes
    const SavedDocument saved = Play("names", journal);
    // The report keeps the message's first line.
    EXPECT_TRUE(Said(kNameTakenTitle, "The name \"bENCH\" already exists!")) << result_.Describe();
    const SavedPlane* bench = saved.Named("Bench");
    ASSERT_NE(bench, nullptr) << result_.Describe();
    EXPECT_EQ(bench->subType, CP_SUBTYPE_NAMED);
    ExpectFrame(*bench, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    const std::string defaultName = std::string(kDefaultNameBase) + "01";
    const SavedPlane* second = saved.Named(defaultName);
    ASSERT_NE(second, nullptr) << result_.Describe();
    ExpectFrame(*second, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(saved.active.id, second->id);
}

// The dialog by journal: 11 opens it over the active plane with the proposed
// name; an origin of 25.4 typed in a millimetre document and the axes
// (1, 1, 0) and (-1, 1, 0) give an origin of 1 inch and orthonormal axes.
TEST_F(WorkPlaneHarness, TheDialogTakesTheOriginInTheDocumentsUnitAndOrthonormalAxes) {
    JournalBuilder journal = Journal();
    Row(journal, CP_CMD_NAME);
    // The dialog opens with the keyboard in the origin's first field.
    Type(journal, 1, "25.4");
    for (const char* value : {"0", "0", "1", "1", "0", "-1", "1", "0"})
        Type(Tabs(journal, 1, 1), 1, value);
    Done(journal.Enter());
    const SavedDocument saved = Play("dialog-axes", journal, UNIT_MM);
    const SavedPlane* named = saved.Named(std::string(kDefaultNameBase) + "01");
    ASSERT_NE(named, nullptr) << result_.Describe();
    const double h = std::sqrt(0.5);
    ExpectFrame(*named, Pt3D(1, 0, 0), Pt3D(h, h, 0), Pt3D(-h, h, 0), Pt3D(0, 0, 1));
    ExpectFrame(saved.active, Pt3D(1, 0, 0), Pt3D(h, h, 0), Pt3D(-h, h, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(saved.active.id, named->id);
}

// Cancel changes nothing; a name of 200 characters is cut to 127.
TEST_F(WorkPlaneHarness, CancelChangesNothingAndALongNameIsCut) {
    JournalBuilder cancelled = Journal();
    Row(cancelled, CP_CMD_NAME);
    Type(cancelled, 1, "9");
    Done(cancelled.Escape());
    const SavedDocument none = Play("dialog-cancel", cancelled);
    EXPECT_TRUE(none.stored.empty());
    EXPECT_EQ(none.active.subType, CP_SUBTYPE_WORLD);
    ExpectFrame(none.active, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));

    JournalBuilder longName = Journal();
    Row(longName, CP_CMD_NAME);
    Tabs(longName, 1, 11);
    Type(longName, 1, std::string(200, 'w'));
    Done(longName.Enter());
    const SavedDocument cut = Play("dialog-long-name", longName);
    ASSERT_EQ(cut.stored.size(), 1u) << result_.Describe();
    EXPECT_EQ(cut.stored[0].name, std::string(127, 'w'));
}

// The edit list's rows open the dialog over their plane: a named plane takes
// the name typed into the name field; for the current plane that field is
// disabled, so the same keys change neither its name nor its frame.
TEST_F(WorkPlaneHarness, TheCurrentPlanesNameCannotBeEdited) {
    constexpr int16_t kEditList = 13;
    JournalBuilder journal = Journal();
    Row(journal, CP_CMD_FRONT);
    Row(journal, CP_CMD_NAME);
    Done(journal.Window(-1).Enter());  // the proposed name
    // Entry 1 is the current plane, entry 2 the named plane.
    journal.Window(HARNESS_DRAWING_WINDOW).MenuCommand(kEditList, 1);
    Tabs(journal, 2, 11);
    Type(journal, 2, "Renamed");
    Done(journal.Enter());
    journal.Window(HARNESS_DRAWING_WINDOW).MenuCommand(kEditList, 2);
    Tabs(journal, 3, 11);
    Type(journal, 3, "Bench");
    Done(journal.Enter());
    const SavedDocument saved = Play("dialog-current", journal);
    const SavedPlane* current = saved.OfSubType(CP_SUBTYPE_CURRENT);
    ASSERT_NE(current, nullptr) << result_.Describe();
    EXPECT_EQ(saved.Named("Renamed"), nullptr);
    EXPECT_NE(current->name, "Renamed");
    ExpectFrame(*current, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    const SavedPlane* bench = saved.Named("Bench");
    ASSERT_NE(bench, nullptr) << "the named plane's name field takes the keys";
    EXPECT_EQ(bench->subType, CP_SUBTYPE_NAMED);
}

}  // namespace
}  // namespace torvex::test
