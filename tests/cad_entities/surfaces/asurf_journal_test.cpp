// A two-face sheet in the running program (under xvfb-run), driven by journal
// through the real getter as a user drives it: picked by a real click and
// measured from the Information menu; its edge's curve described by the
// context menu of a secondary click on that edge; the Line tool's first point
// snapped onto that edge; two of its edges picked as the rails of a two-rail
// sweep; and, made from four lines, a planar region moved by the Translate
// tool into a linked instance of itself. The cases share the sheet and the
// redraw that makes its wire; each plays its own steps and checks what the
// program did.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_ops.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_kinds.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/tools/info/solinfo.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/sweeps/sweep_tools.h"
#include "modeling/tools/xform/xform_palette.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/xform/instances/instances.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/surfaces/flat_sheet.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// KeepMessage is a free function with no object to store into, so the texts go to a variable at
// file level. SetUp and the start of each case clear it, so a case never sees the messages of an
// earlier one.
std::vector<std::string> g_messages;
bool KeepMessage(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

// The context menu as the program's services build it, its item texts kept
// and the popup dismissed; what the services answer for bodies comes from
// the program's own.
class KeptMenus : public EntMenuServices {
  public:
    // The program's own services are held by reference and must outlive this object. The four
    // queries below pass straight to them, so only the popup behaves differently while this object
    // is installed.
    explicit KeptMenus(EntMenuServices& program) : program_(program) {}
    // Entries are counted from 1, so the loop includes GetEntryCount() itself. Entries without an
    // item and items with id 0 are left out of the texts. Returning 0 with the base set to 0 ends
    // the menu without a choice, so no command follows the secondary click.
    int32_t TrackPopup(PopupMenu& menu, int16_t, int16_t, int32_t* base) override {
        const kelMenu* m = menu.GetMenu();
        for (int32_t p = 1; m != nullptr && p <= m->GetEntryCount(); ++p)
            if (const kelMenuItem* item = m->ItemAt(p); item != nullptr && item->GetId() != 0)
                texts.push_back(item->GetText());
        // Counted apart from the texts, so a check can tell one popup from two, or an empty menu
        // from a menu that never came up.
        ++shown;
        *base = 0;
        return 0;
    }
    bool CanCopyWithHistory() const override { return program_.CanCopyWithHistory(); }
    bool CanMakeInstances() const override { return program_.CanMakeInstances(); }
    EntData* InstanceSource(EntData& solid) override { return program_.InstanceSource(solid); }
    void EdgeCurves(EntData& body, std::vector<EntData*>* out) override { program_.EdgeCurves(body, out); }

    std::vector<std::string> texts;
    int shown = 0;

  private:
    EntMenuServices& program_;
};

// The area report as the Information menu hands it to its window, kept
// instead of shown: the window itself is read on screen by the desktop suite.
class KeptAreas : public SolInfoDialogs {
  public:
    // Of the three areas only the first is kept, together with the label at the same index, so the
    // number and its unit belong together.
    void ShowArea(const std::string& title, const std::array<double, 3>& areas,
                  const std::array<std::string, 3>& labels) override {
        shown.push_back({title, areas[0], labels[0]});
    }
    struct Report {
        std::string title;
        double area;
        std::string unit;
    };
    std::vector<Report> shown;
};

// The two-rail body is not the kernel's yet: the rails it is given are kept
// and a small block stands for the swept body.
std::vector<EntData*> g_rails;
// Stands in for the program's SURF_TwoRailSweepSolid while the sweep case plays. The rails are
// assigned and not appended, so g_rails stays empty until the operation runs and then holds
// exactly the pair of the last call. The caller's solid gets a unit block as its body; if the
// block cannot be made the answer is 0, the same as a failed operation.
int16_t KeptRails(EntData* solid, EntData* rail1, EntData* rail2, kelList*, int16_t) {
    g_rails = {rail1, rail2};
    const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 1, 1, 1);
    return block.ok() ? GEI_HandOver(solid, block.body) : 0;
}

// The ends of a curve.
void Ends(EntData* entity, Pt3D* a, Pt3D* b) {
    // An ASSERT here leaves only this function: the failure is recorded, but the caller goes on
    // with the points as it passed them in. The ends are taken at parameters 0 and 1.
    auto* curve = dynamic_cast<CurveClass*>(entity);
    ASSERT_NE(curve, nullptr);
    curve->Evaluate(0, 0.0, a, nullptr);
    curve->Evaluate(0, 1.0, b, nullptr);
}

// The live entities of a type in model order.
std::vector<EntData*> LiveOf(int32_t type) {
    // Entities of earlier cases stay in the model list and are only marked deleted, so the test of
    // deleteState is what lets a later case expect exactly one line or one solid.
    std::vector<EntData*> found;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            entity != nullptr && entity->Type() == type && entity->Flags().deleteState == ENT_LIVE)
            found.push_back(entity);
    return found;
}

// Adds to the drawing session a message handler that keeps texts instead of showing a box, which
// would otherwise wait for an answer in the middle of a journal.
class SurfaceJournal : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so it has to be
        // asked for here before the session is used.
        if (HasFatalFailure())
            return;
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(KeepMessage);
    }
    void TearDown() override {
        // Taken out before the base ends the session, the reverse of the order in SetUp.
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
    }
};

// Each case runs in three stages: its steps are lined up on a DrawingSession, Run plays them, and
// its check looks at the outcome. The lambdas capture the locals below by reference, and code that
// must happen between two mouse events sits inside Do, not directly in the steps lambda.
// Replacements for program services are installed and put back by Do steps around the one action
// they are meant for.
TEST_F(SurfaceJournal, TheSheetIsUsedThroughTheProgramsMenusAndTools) {
    EntMenuServices& program = entmenu_Services();
    KeptMenus menus(program);
    SolInfoDialogs& programDialogs = solinfo_Dialogs();
    KeptAreas areas;
    // The program's own operation, remembered before any case replaces it, so the sweep case can
    // put it back as its last step.
    SolidOpTwoRail twoRail = solid_Ops().SURF_TwoRailSweepSolid;
    // What a case made that its check looks at.
    EntData* region = nullptr;
    CircleClass* profile = nullptr;
    SnapKind snapKind = SNAP_NONE;
    EntData* snapEntity = nullptr;
    // The sheet passed to check is the one made for that case; steps does not get it and reaches
    // it only through the mouse, as a user would.
    struct Case {
        const char* name;
        std::function<void(DrawingSession&)> steps;
        std::function<void(ASurfClass*)> check;
    };
    const Case cases[] = {
        {"its area from the Information menu after a click inside it",
         [&](DrawingSession& s) {
             // The point lies inside the left of the two faces, away from every edge, so the click
             // picks the sheet by its inside. The dialogs are replaced only after the pick and
             // just for the one menu command.
             s.Move({-10, 3, 0})
                 .Wait(200)
                 .Click({-10, 3, 0})
                 .Wait(300)
                 .Do([&] { solinfo_SetDialogs(&areas); })
                 .Menu(SOLINFO_MENU, SOLINFO_AREA)
                 .Wait(300)
                 .Do([&] { solinfo_SetDialogs(&programDialogs); });
         },
         [&](ASurfClass* sheet) {
             EXPECT_EQ(sheet->Flags().selected, 1);
             ASSERT_EQ(areas.shown.size(), 1u);
             // The sheet runs from x = -20 to 20 and from y = -10 to 10, so both faces together
             // give 40 * 20 = 800. One face alone would give 400.
             EXPECT_NEAR(areas.shown[0].area, 800.0, 1e-6);
             EXPECT_EQ(areas.shown[0].unit, "in2");
         }},
        {"the context menu of a secondary click on its bottom edge describes that edge's curve",
         [&](DrawingSession& s) {
             // The point is on the bottom edge y = -10, in the left face's half. That edge runs
             // from x = -20 to 0, which is where the length of 20 in the check comes from.
             s.Do([&] { entmenu_SetServices(&menus); })
                 .Move({-14, -10, 0})
                 .Wait(200)
                 .SecondaryClick({-14, -10, 0})
                 .Wait(300)
                 .Do([&] { entmenu_SetServices(&program); });
         },
         [&](ASurfClass* sheet) {
             EXPECT_EQ(sheet->Flags().selected, 1);
             ASSERT_EQ(menus.shown, 1);
             bool length = false;
             // One item has to hold both the program's text 618 and the number; the two spread
             // over different items do not count.
             for (const std::string& text : menus.texts)
                 length = length || (text.find(app_Text(618)) != std::string::npos &&
                                     text.find("20.000") != std::string::npos);
             EXPECT_TRUE(length) << "the menu gives the length of the 20-unit edge";
         }},
        {"the Line tool's first click beside its bottom edge lands on the edge",
         [&](DrawingSession& s) {
             // Without the grid, whose points would win over the edge here.
             s.Do([] { gSCData->SetSnapFilter(SNAP_GRID, 0, 0); })
                 .Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE)
                 .Move({-14.125, -9.625, 0})
                 .Wait(200)
                 .Do([&] {
                     // Read while the cursor rests beside the edge and before the click, because
                     // the click and the later moves change what the cursor has snapped to.
                     snapKind = gSCData->GetSnapKind();
                     snapEntity = gSCData->GetSnapEntity();
                 })
                 .Click({-14.125, -9.625, 0})
                 .Wait(200)
                 .Move({-30, 30, 0})
                 .Wait(200)
                 .Click({-30, 30, 0})
                 .Wait(300)
                 .Do([] { gSCData->SetSnapFilter(SNAP_GRID, 1, 0); });
         },
         [&](ASurfClass* sheet) {
             EXPECT_EQ(snapKind, SNAP_ON_CURVE);
             EXPECT_EQ(snapEntity, sheet) << "the sheet is what the cursor snapped to";
             // The second click, at (-30, 30), completes the line, so exactly one is expected and
             // its first reference point is where the first click landed.
             const std::vector<EntData*> lines = LiveOf(ENT_LINE);
             ASSERT_EQ(lines.size(), 1u);
             const Pt3D start = lines[0]->RefPts(0);
             // The cursor was at y = -9.625, which is 0.375 off the edge, so -10 can only come
             // from the snap. The tolerance on y is tight because the edge fixes it, while x
             // follows the cursor along the edge and is allowed 0.15.
             EXPECT_NEAR(start.y, -10.0, 1e-6) << "snapped onto the edge y = -10";
             EXPECT_NEAR(start.x, -14.125, 0.15);
             EXPECT_NEAR(start.z, 0.0, 1e-6);
         }},
        {"a two-rail sweep takes its left and right edges as the rails",
         [&](DrawingSession& s) {
             s.Do([&] {
                  g_rails.clear();
                  solid_Ops().SURF_TwoRailSweepSolid = KeptRails;
                  // The circle covers x from -36 to -34 and y from 29 to 31, clear of the sheet,
                  // whose left edge is at x = -20. The drag from (-37, 28) to (-33, 32) therefore
                  // encloses all of the circle and nothing of the sheet.
                  profile = new CircleClass(Pt3D(-35, 30, 0), 1.0);
                  profile->Flags().shown = 1;
                  ASSERT_TRUE(ModelList->Append(profile));
              })
                 .Menu(MENU_VIEW, 1)
                 .Wait(200)
                 .Palette(SOLPROF_PALETTE_ID, SOLPROF_SWEEP_2_RAIL)
                 .Move({-40, -30, 0})
                 .Drag({-37, 28, 0}, {-33, 32, 0}, 60, 6)
                 .Wait(200)
                 .Move({-20, 4, 0})
                 .Wait(200)
                 .Click({-20, 4, 0})
                 .Wait(200)
                 .Move({20, 4, 0})
                 .Wait(200)
                 .Click({20, 4, 0})
                 .Wait(300)
                 .Do([&] { solid_Ops().SURF_TwoRailSweepSolid = twoRail; });
         },
         [&](ASurfClass* sheet) {
             ASSERT_EQ(g_rails.size(), 2u);
             // The rails are expected in the order of the clicks: the left edge first, then the
             // right one.
             const double along[2] = {-20, 20};
             for (int i = 0; i < 2; ++i) {
                 SCOPED_TRACE(i);
                 EntData* rail = g_rails[static_cast<size_t>(i)];
                 ASSERT_NE(rail, nullptr);
                 EXPECT_EQ(rail->Type(), ENT_ACURVE);
                 EXPECT_EQ(rail->IsSubType(), ACURVE_EDGE_COPY);
                 EntData* owner = nullptr;
                 // A rail is a curve of its own, not the edge itself; the edge link to its parent
                 // is what shows which surface it was copied from.
                 EXPECT_TRUE(link_FindParent(rail->LinkHead(), LINK_EDGE_SURF, 1, &owner));
                 EXPECT_EQ(owner, sheet) << "the rail is a copy of the sheet's edge";
                 Pt3D a, b;
                 Ends(rail, &a, &b);
                 EXPECT_NEAR(a.x, along[i], 1e-6);
                 EXPECT_NEAR(b.x, along[i], 1e-6);
                 // The absolute value is taken because the check does not depend on which way the
                 // edge runs.
                 EXPECT_NEAR(std::fabs(a.y - b.y), 20.0, 1e-6);
             }
             // This is the solid that received the block from KeptRails.
             EXPECT_EQ(LiveOf(ENT_SOLID).size(), 1u) << "the two-rail solid";
             if (profile != nullptr)
                 profile->Flags().SetDeleteState(ENT_DELETED);
         }},
        {"a planar region of four lines moved by Translate becomes a linked instance",
         [&](DrawingSession& s) {
             s.Do([&] {
                  // A 10 by 10 square to the right of the sheet, which ends at x = 20. The index
                  // (i + 1) % 4 closes the loop: the last line runs from (25, 25) back to (25,
                  // 15).
                  const Pt3D p[4] = {{25, 15, 0}, {35, 15, 0}, {35, 25, 0}, {25, 25, 0}};
                  for (int i = 0; i < 4; ++i) {
                      auto* line = new LineClass(&p[i], &p[(i + 1) % 4]);
                      line->Flags().shown = 1;
                      line->Update();
                      ASSERT_TRUE(ModelList->Append(line));
                      gSelect->Select(line, false, 1, true);
                  }
                  int32_t faceId = 0;
                  // The region is made from the selected lines, so all four must be selected
                  // before this call, and they stay selected until they have been linked to the
                  // region. Only then is the selection replaced by the region alone, which is what
                  // Translate has to find.
                  ASSERT_EQ(profile_FromSelection(&region, &faceId, 0, 0), 1);
                  ASSERT_NE(region, nullptr);
                  kelList linked;
                  profile_LinkSelection(region, &linked);
                  gSelect->DeselectAll(true);
                  region->Flags().hiddenState = 0;
                  region->Flags().shown = 1;
                  gSelect->Select(region, true, 1, true);
              })
                 .Menu(MENU_VIEW, 1)
                 .Wait(200)
                 .Palette(XFORM_PALETTE_ID, XFORM_ITEM_TRANSLATE)
                 .Move({28, 18, 0})
                 .Wait(200)
                 .Click({28, 18, 0})
                 .Wait(200)
                 .Move({28, 8, 0})
                 .Wait(200)
                 .Click({28, 8, 0})
                 .Wait(300)
                 .Escape();
         },
         [&](ASurfClass*) {
             ASSERT_NE(region, nullptr);
             ASSERT_EQ(region->Type(), ENT_ASURF);
             EXPECT_NE(region->Flags().hiddenState, 0) << "the region stays behind its instance";
             EntData* instance = nullptr;
             // The sheet and the region are surfaces of the same type, so the type alone does not
             // tell the instance from them.
             for (EntData* e : LiveOf(ENT_ASURF))
                 if (inst_IsInstance(e))
                     instance = e;
             ASSERT_NE(instance, nullptr) << "no linked instance in the model";
             EXPECT_EQ(instance->Flags().hiddenState, 0);
             EXPECT_EQ(instance->Flags().selected, 1);
             EXPECT_EQ(entmenu_Services().InstanceSource(*instance), region);
             const KernelObject moved = GEI_GetBody(instance), source = GEI_GetBody(region);
             ASSERT_TRUE(moved.IsBody() && source.IsBody());
             // The boxes of the two bodies are compared with each other. The clicks go from (28,
             // 18) to (28, 8), so x stays and both y limits drop by 10: 15 to 5 and 25 to 15.
             const tvk::Box3 a = tvk::boundingBox(*moved.body), b = tvk::boundingBox(*source.body);
             EXPECT_NEAR(a.min.x - b.min.x, 0.0, 1e-6);
             EXPECT_NEAR(a.min.y - b.min.y, -10.0, 1e-6) << "moved by the two clicks";
             EXPECT_NEAR(a.max.y - b.max.y, -10.0, 1e-6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new body and a new surface, so a selection or a link left by one case
        // cannot reach the next.
        const tvk::BodyPtr body = FlatTwoFaceSheet();
        ASSERT_TRUE(body);
        auto* sheet = new ASurfClass();
        sheet->SetSubType(ASURF_FREE);
        sheet->Flags().shown = 1;
        ASSERT_EQ(GEI_ReplaceBody(sheet, KernelObject::OfBody(body), true), 1);
        ASSERT_TRUE(ModelList->Append(sheet));
        g_messages.clear();
        DrawingSession s = Session();
        s.Wait(200).Menu(MENU_VIEW, 1).Wait(300);  // View > Redraw makes the wire
        c.steps(s);
        ASSERT_TRUE(Run(s));
        // An ASSERT inside a check returns only from its lambda, so the clearing below still runs
        // and the next case still starts clean.
        c.check(sheet);
        // The next case starts from an empty model.
        gSelect->DeselectAll(true);
        // Entities are marked and not taken out of the list, so stepping to the next element stays
        // valid during the walk.
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                e->GetEntity()->Flags().SetDeleteState(ENT_DELETED);
    }
}

}  // namespace
}  // namespace torvex::test
