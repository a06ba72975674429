// The Group menu in the running program, chosen from the menu bar through the
// real getter (under xvfb-run):
//   - Group takes the members' colour only when they share one; Undo and Redo
//     give the marks, links and selection back exactly;
//   - Ungroup of two groups whose members lie on other layers asks again after
//     a no, and a yes at the first question moves both groups' members;
//   - a group draws its members and a click on a member picks the group;
//   - the box display draws one rectangle in a top view and the box's twelve
//     edges in an isometric view;
//   - Lock keeps a click from picking the locked line; Unlock's pick admits it
//     and unlocks it;
//   - Group, Ungroup and Lock with nothing to act on show text 696 and change
//     nothing, with no undo command.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_menu.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

const Color8 kRed(255, 0, 0), kBlue(0, 0, 255);

// Answers the program's questions from a script and counts them.
class ScriptedAnswers : public MessagePort {
  public:
    // The new port is installed in the constructor body, after the members are initialised, so
    // previous_ already holds the port that was in place before. The destructor puts that one
    // back, which means nested instances must end in reverse order of their creation, as locals
    // do.
    explicit ScriptedAnswers(std::vector<int> answers) : answers_(std::move(answers)) {
        message_SetPort(this);
    }
    ~ScriptedAnswers() override { message_SetPort(previous_); }
    int MessageBox(int kind, const std::string& text, const std::string&) override {
        asked.push_back(text);
        // Each question is recorded before this test, so questions beyond the script still show in
        // the count. Other kinds of box get 0 without using up an answer, and once the script runs
        // out the answer stays 0, which the layer question takes as no.
        if (kind != 2 || next_ >= answers_.size())
            return 0;
        return answers_[next_++];
    }
    std::vector<std::string> asked;

  private:
    MessagePort* previous_ = &message_Port();
    std::vector<int> answers_;
    size_t next_ = 0;
};

// Keeps the status texts while forwarding them.
class StatusRecorder : public StatusPort {
  public:
    StatusRecorder() : previous_(&status_Port()) { status_SetPort(this); }
    ~StatusRecorder() override { status_SetPort(previous_); }
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        // A null text is kept as an empty string, because a std::string must not be built from a
        // null pointer. The port behind still receives the pointer unchanged.
        texts.push_back(text != nullptr ? text : "");
        previous_->ui_ShowStatus(kind, level, text);
    }
    std::vector<std::string> texts;

  private:
    StatusPort* previous_;
};

class GroupMenuSession : public DrawingSessionTest {
  protected:
    // Uses EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion returns without a value and
    // so cannot stand in a function that returns a pointer.
    LineClass* AddLine(const Pt3D& a, const Pt3D& b, const Color8& colour) {
        auto* line = new LineClass(&a, &b);
        line->Pen().SetColor(colour);
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    // Groups come in list order. The delete state has to be checked because an entity can stay in
    // the model list while marked deleted, as the clean-up loops at the end of the cases leave it.
    static std::vector<GroupClass*> LiveGroups() {
        std::vector<GroupClass*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (GroupClass* g = group_Of(e->GetEntity()); g != nullptr && g->Flags().deleteState == ENT_LIVE)
                out.push_back(g);
        return out;
    }
    // Marks, layer, selection and link count of an entity, as text (without
    // the selection when `selection` is false).
    static std::string State(const EntData* e, bool selection = true) {
        // The links are counted by following the chain from its head, so an entity without links
        // gives 0. Putting all the fields in one string lets a single comparison cover them, and a
        // failure prints both states in full.
        int links = 0;
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
            ++links;
        return "mark " + std::to_string(e->Flags().ownerSubType) + " hide " +
               std::to_string(e->Flags().hiddenState) + " layer " + std::to_string(e->GetLayer()) +
               (selection ? " sel " + std::to_string(e->Flags().selected) : std::string()) + " links " +
               std::to_string(links) + " delete " + std::to_string(e->Flags().deleteState);
    }
};

TEST_F(GroupMenuSession, GroupTakesTheMembersColourOnlyWhenTheyShareOne) {
    struct Case {
        const char* name;
        std::vector<Color8> colours;
        bool takesColour;
    };
    // In the first case the first and last colours agree and only the middle one differs, so
    // comparing the ends, or neighbours of one line alone, would not be enough.
    const Case cases[] = {
        {"red, blue, red", {kRed, kBlue, kRed}, false},
        {"three red", {kRed, kRed, kRed}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LineClass*> lines;
        for (size_t i = 0; i < c.colours.size(); ++i) {
            // Three lines come out at y = -10, 0 and 10. They are selected as they are made, and
            // the group's member list is later expected in that same order.
            const double y = 10.0 * static_cast<double>(i) - 10;
            lines.push_back(AddLine({-20, y, 0}, {20, y, 0}, c.colours[i]));
            gSelect->Select(lines.back(), false, 1, true);
        }
        std::vector<std::string> before, grouped, undone, redone;
        // Never added to the drawing; it only supplies the pen colour a new group has before any
        // member's colour is taken over.
        GroupClass plain;
        const Color8 defaultColour = plain.Pen().GetColor();
        Color8 groupColour;
        // The steps capture the locals above by reference and fill them while the session runs.
        // Those variables must therefore outlive Run(s), and their values mean something only
        // after it.
        DrawingSession s = Session();
        s.Wait(200)
            .Do([&] {
                for (LineClass* l : lines)
                    before.push_back(State(l, false));
            })
            .Menu(GROUP_MENU, GROUP_ITEM_GROUP)
            .Wait(200)
            .Do([&] {
                // Guards the index on the next line. Inside a lambda a failed ASSERT leaves only
                // that lambda, so it ends this step and not the whole test.
                ASSERT_EQ(LiveGroups().size(), 1u);
                GroupClass* g = LiveGroups()[0];
                groupColour = g->Pen().GetColor();
                EXPECT_EQ(g->Members(), (std::vector<EntData*>(lines.begin(), lines.end())));
                // The selection passes from the lines to the group that now holds them.
                EXPECT_EQ(g->Flags().selected, 1);
                for (LineClass* l : lines)
                    EXPECT_EQ(l->Flags().selected, 0);
                for (LineClass* l : lines)
                    grouped.push_back(State(l, false));
            })
            .Undo()
            .Wait(200)
            .Do([&] {
                EXPECT_TRUE(LiveGroups().empty());
                for (LineClass* l : lines)
                    undone.push_back(State(l, false));
            })
            .Redo()
            .Wait(200)
            .Do([&] {
                EXPECT_EQ(LiveGroups().size(), 1u);
                for (LineClass* l : lines)
                    redone.push_back(State(l, false));
            })
            .SaveAs();
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(groupColour, c.takesColour ? c.colours[0] : defaultColour);
        EXPECT_EQ(undone, before);
        // Redo is measured against the state right after grouping, while Undo is measured against
        // the state before it.
        EXPECT_EQ(redone, grouped);
        for (const std::string& state : grouped)
            EXPECT_EQ(state,
                      "mark 1 hide 2 layer " + std::to_string(lines[0]->GetLayer()) + " links 1 delete 0");
        ASSERT_FALSE(UndoNames().empty());
        EXPECT_EQ(UndoNames().back(), app_Text(GROUP_TEXT_GROUP));
        const std::vector<EntityRow> rows = Saved();
        // Three lines and their group make four rows. The group was appended after its members and
        // so comes last, with one link for each of them, whereas each line carries a single link
        // to the group.
        ASSERT_EQ(rows.size(), c.colours.size() + 1);
        EXPECT_EQ(rows.back().type, ENT_GROUP);
        EXPECT_EQ(rows.back().links.size(), c.colours.size());
        // The next case starts from an empty drawing.
        gSelect->DeselectAll(true);
        // The entities are only marked, not taken out of the list. That is enough for the second
        // case, since LiveGroups skips marked groups and the saved rows are again expected to
        // number four.
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            e->GetEntity()->Flags().deleteState = ENT_DELETED;
    }
}

// The question comes up group by group until it gets a yes. Answers {0, 1} leave a on its layer,
// ask again for the second group and move b; the answer {1} moves a and then b with no second
// question.
TEST_F(GroupMenuSession, UngroupAsksAboutLayersUntilTheFirstYes) {
    struct Case {
        const char* name;
        std::vector<int> answers;
        int questions;
        bool firstMoved, secondMoved;
    };
    const Case cases[] = {
        {"no, then asked again: yes", {0, 1}, 2, false, true},
        {"yes once moves both", {1}, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t home = CurrentLayerTable->GetCurrentIndex();
        // Created beside the current layer, under the same parent. The lines go on this layer and
        // the groups on the current one, and this difference is what makes Ungroup ask.
        const int16_t other = CurrentLayerTable->AddLayer(c.name, CurrentLayerTable->GetParent(home), 0);
        ASSERT_GE(other, 0);
        LineClass* a = AddLine({-20, 0, 0}, {20, 0, 0}, kRed);
        LineClass* b = AddLine({-20, 10, 0}, {20, 10, 0}, kRed);
        a->Flags().layer = other;
        b->Flags().layer = other;
        auto* first = new GroupClass();
        first->SetSubType(GROUP_SUBTYPE_LIVE);
        first->AddMember(a);
        auto* second = new GroupClass();
        second->SetSubType(GROUP_SUBTYPE_LIVE);
        second->AddMember(b);
        // The order matters: first is appended and selected before second, and the expected
        // results tie the first answer to the first group.
        for (GroupClass* g : {first, second}) {
            ASSERT_TRUE(ModelList->Append(g));
            g->Flags().layer = home;
            g->Update();
            gSelect->Select(g, false, 1, true);
        }
        // Local to the loop body, so the earlier message port is back in place before the next
        // case installs its own script.
        ScriptedAnswers answers(c.answers);
        std::string undone;
        DrawingSession s = Session();
        s.Wait(200)
            .Menu(GROUP_MENU, GROUP_ITEM_UNGROUP)
            .Wait(200)
            .Do([&] {
                EXPECT_TRUE(LiveGroups().empty());
                EXPECT_EQ(a->GetLayer(), c.firstMoved ? home : other);
                EXPECT_EQ(b->GetLayer(), c.secondMoved ? home : other);
                // After Ungroup the former members hold the selection in place of their groups,
                // and the marks that tied them to a group are back to 0.
                EXPECT_EQ(a->Flags().selected, 1);
                EXPECT_EQ(b->Flags().selected, 1);
                EXPECT_EQ(a->Flags().hiddenState, 0);
                EXPECT_EQ(a->Flags().ownerSubType, 0);
            })
            .Undo()
            .Wait(200)
            .Do([&] { undone = State(a) + " / " + State(b); });
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(static_cast<int>(answers.asked.size()), c.questions);
        for (const std::string& q : answers.asked)
            EXPECT_EQ(q, app_Text(GROUP_TEXT_ASK_LAYERS));
        // The same text is expected in both cases, because Undo has to bring a moved line back to
        // the other layer and leave an unmoved one there. The selection that Ungroup gave the
        // lines is gone as well.
        const std::string member = "mark 1 hide 2 layer " + std::to_string(other) + " sel 0 links 1 delete 0";
        EXPECT_EQ(undone, member + " / " + member);
        // Read through the pointers taken before the session, so Undo has to restore these very
        // group objects with their links, not build new ones.
        EXPECT_EQ(first->Members(), std::vector<EntData*>{a});
        EXPECT_EQ(second->Members(), std::vector<EntData*>{b});
        gSelect->DeselectAll(true);
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            e->GetEntity()->Flags().deleteState = ENT_DELETED;
    }
}

TEST_F(GroupMenuSession, AGroupDrawsItsMembersAndAClickOnOnePicksTheGroup) {
    LineClass* a = AddLine({-20, 0, 0}, {20, 0, 0}, kRed);
    LineClass* b = AddLine({-20, 10, 0}, {20, 10, 0}, kRed);
    a->Pen().SetWeight(4.0f);
    gSelect->Select(a, false, 1, true);
    gSelect->Select(b, false, 1, true);
    QRgb shown = 0;
    uint8_t groupPicked = 0;
    DrawingSession s = Session();
    // Grouping leaves the new group selected. It is deselected before the redraw, as otherwise
    // groupPicked could be 1 without the click having picked anything.
    s.Wait(200)
        .Menu(GROUP_MENU, GROUP_ITEM_GROUP)
        .Wait(200)
        .Do([&] { gSelect->DeselectAll(true); })
        .Menu(MENU_VIEW, 1)  // View > Redraw
        .Wait(300)
        .Do([&] {
            // The pixel is read before the pointer moves to the spot, so the picture shows the
            // plain redraw.
            const QImage* image = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
            int x = 0, y = 0;
            DrawingSession::Pixel({5, 0, 0}, &x, &y);
            // A missing window image or a point outside it gives 0, whose red part is 0, so the
            // colour check after the run fails instead of reading an invalid pixel.
            shown = image != nullptr && image->valid(x, y) ? image->pixel(x, y) : 0;
        })
        .Move({5, 0, 0})
        .Wait(200)
        .Click({5, 0, 0})
        .Wait(300)
        .Do([&] {
            ASSERT_EQ(LiveGroups().size(), 1u);
            groupPicked = LiveGroups()[0]->Flags().selected;
        });
    ASSERT_TRUE(Run(s));
    // The limits leave some room around pure red. A white background would pass on red but fail on
    // blue.
    EXPECT_TRUE(qRed(shown) > 200 && qBlue(shown) < 60) << std::hex << shown;
    EXPECT_EQ(groupPicked, 1);
}

// The box display of a group over the box (-15, -5, -10) to (15, 5, 10): in
// a view along an axis one rectangle (four segments) around the box's
// outline, in any other view the twelve edges, each edge's middle drawn in
// the group's colour (probed away from the work-plane grid, which is drawn
// over the picture).
TEST_F(GroupMenuSession, TheBoxDisplayDrawsARectangleInATopViewAndTwelveEdgesOtherwise) {
    const Color8 kGreen(0, 255, 0);
    // The line is the diagonal of the box, so its two ends alone give the group the bounds (-15,
    // -5, -10) to (15, 5, 10).
    LineClass* line = AddLine({-15, -5, -10}, {15, 5, 10}, kRed);
    auto* group = new GroupClass();
    group->SetSubType(GROUP_SUBTYPE_LIVE);
    group->AddMember(line);
    ASSERT_TRUE(ModelList->Append(group));
    group->Update();
    group->SetColor(kGreen);
    // Set again after the group's SetColor, so that the line is red whatever that call does to
    // members. A green pixel can then be put down to the box and not to the line inside it.
    line->Pen().SetColor(kRed);
    const Pt3D lo(-15, -5, -10), hi(15, 5, 10);

    struct Case {
        const char* name;
        Pt3D eye, up;
        int segments;
        // Points whose pixels show the group's colour.
        std::vector<Pt3D> drawn;
    };
    const Pt3D mid = (lo + hi) * 0.5;
    std::vector<Pt3D> edges;
    const std::array<Pt3D, 8> c = group_BoxCorners(lo, hi);
    // Corners 0 to 3 form one face and 4 to 7 the opposite one, and the last four pairs join the
    // two. The pairs depend on the corner order of group_BoxCorners; with another order some
    // middles would lie on a face's diagonal, where nothing is drawn. An edge along x at the low y
    // and z, for example, has its middle at (0, -5, -10).
    const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : pairs)
        edges.push_back((c[static_cast<size_t>(e[0])] + c[static_cast<size_t>(e[1])]) * 0.5);
    // The top view has one probe on each side of the rectangle, such as (12, -5, 0) on the low y
    // side. The second eye point is off all three axes, so no edge direction runs along the line
    // of sight and all twelve middles are probed.
    const Case cases[] = {
        {"top", {0, 0, 100}, {0, 1, 0}, 4, {{12, lo.y, 0}, {-12, hi.y, 0}, {lo.x, 2, 0}, {hi.x, -2, 0}}},
        {"isometric", {100, -100, 100}, {0, 0, 1}, 12, edges},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Starts at a value no case expects, so a drawing step that never ran cannot pass as a
        // count.
        int32_t segments = -1;
        std::vector<std::string> missing;
        DrawingSession s = Session();
        s.Wait(200)
            .Do([&] { session_LookFrom(k.eye, k.up); })
            .Menu(MENU_VIEW, 1)  // View > Redraw
            .Wait(300)
            .Do([&] {
                // Cleared after the redraw and read straight after DrawAs, so the count covers
                // this one drawing of the box and none of the segments of the redraw.
                globals->SegmentCount = 0;
                group->DrawAs(2);
                segments = globals->SegmentCount;
                const QImage* image = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
                ASSERT_NE(image, nullptr);
                for (const Pt3D& p : k.drawn) {
                    int x = 0, y = 0;
                    DrawingSession::Pixel(p, &x, &y);
                    bool green = false;
                    // Within a pixel of the edge, for rounding.
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = -1; dy <= 1; ++dy)
                            if (image->valid(x + dx, y + dy)) {
                                const QRgb px = image->pixel(x + dx, y + dy);
                                // One matching pixel among the nine is enough. Red and blue must
                                // be low too, so neither the red line nor a white background
                                // counts as the box.
                                green = green || (qGreen(px) > 200 && qRed(px) < 60 && qBlue(px) < 60);
                            }
                    if (!green)
                        missing.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                                          std::to_string(p.z));
                }
            });
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(segments, k.segments);
        // The probes that failed are gathered during the session and reported here one by one, so
        // a failure names each undrawn edge and not just the first.
        for (const std::string& m : missing)
            ADD_FAILURE() << "not drawn at " << m;
    }
}

TEST_F(GroupMenuSession, LockedLinesAreNotPickedUntilUnlocked) {
    LineClass* line = AddLine({-20, 0, 0}, {20, 0, 0}, kRed);
    gSelect->Select(line, false, 1, true);
    // Each variable starts at the opposite of what is expected, so a step that did not run makes
    // the test fail. The line was selected for Lock to act on; the 0 expected in clickedLocked
    // therefore also says that this selection is gone and the click did not renew it.
    uint8_t afterLock = 0, clickedLocked = 1, afterUnlock = 1;
    DrawingSession s = Session();
    s.Wait(200)
        .Menu(GROUP_MENU, GROUP_ITEM_LOCK)
        .Wait(200)
        .Do([&] { afterLock = line->Flags().pickLock; })
        .Click({0, 0, 0})
        .Wait(300)
        .Do([&] { clickedLocked = line->Flags().selected; })
        .Menu(GROUP_MENU, GROUP_ITEM_UNLOCK)
        .Wait(200)
        .Click({0, 0, 0})
        .Wait(300)
        .Do([&] { afterUnlock = line->Flags().pickLock; });
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(afterLock, 1);
    EXPECT_EQ(clickedLocked, 0) << "a click does not pick a locked line";
    EXPECT_EQ(afterUnlock, 0);
    // The click at the same point that failed before now picks the line, because it answers the
    // pick that Unlock is waiting for, and the line ends up selected.
    EXPECT_EQ(line->Flags().selected, 1);
    // The whole list is compared: Lock and Unlock each leave one undo entry, and the click on the
    // locked line leaves none.
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{app_Text(GROUP_TEXT_LOCK), app_Text(GROUP_TEXT_UNLOCK)}));
}

TEST_F(GroupMenuSession, CommandsWithNothingToActOnChangeNothing) {
    LineClass* line = AddLine({-20, 0, 0}, {20, 0, 0}, kRed);
    // Taken with the selection included. The line is in the drawing but not selected, so the
    // commands do have an entity they could wrongly act on.
    const std::string before = State(line);
    StatusRecorder status;
    DrawingSession s = Session();
    s.Wait(200)
        .Menu(GROUP_MENU, GROUP_ITEM_GROUP)
        .Wait(100)
        .Menu(GROUP_MENU, GROUP_ITEM_UNGROUP)
        .Wait(100)
        .Menu(GROUP_MENU, GROUP_ITEM_LOCK)
        .Wait(100);
    ASSERT_TRUE(Run(s));
    int shown = 0;
    // Only the one message is counted and other status texts are ignored; three commands must show
    // it once each, which gives 3.
    for (const std::string& t : status.texts)
        shown += t == app_Text(GROUP_TEXT_NOTHING_SELECTED) ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(State(line), before);
    EXPECT_TRUE(LiveGroups().empty());
    EXPECT_TRUE(UndoNames().empty());
}

}  // namespace
}  // namespace torvex::test
