// The Boolean tools in the running program, driven as a user drives them:
// the Solids palette's Utils item pressed, the target and the tool bodies
// clicked in a fixed top view, Control held, questions answered, Undo and
// Save As; the saved document read back and its solids compared with closed
// forms. Group targets are real groups, picked through their members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/files/doc_factory.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/booleans/booltools.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "tests/support/harness/answered_messages.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// ---- the program's answers the tests look at ----

// Whether the program asked the question of the id.
bool Asked(uint32_t text) {
    return Said(2, text);
}

// The status line's messages, passed on to the program's status line.
class StatusSpy : public StatusPort {
  public:
    StatusSpy() : base_(&status_Port()) { status_SetPort(this); }
    ~StatusSpy() override { status_SetPort(base_); }
    StatusSpy(const StatusSpy&) = delete;
    StatusSpy& operator=(const StatusSpy&) = delete;
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        shown.emplace_back(kind, text != nullptr ? text : "");
        base_->ui_ShowStatus(kind, level, text);
    }
    void ui_SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        base_->ui_SpinBusy(text, total, position);
    }
    void ui_EndProgress() override { base_->ui_EndProgress(); }
    bool Showed(int16_t kind, uint32_t text) const {
        return std::find(shown.begin(), shown.end(), std::make_pair(kind, app_Text(text))) != shown.end();
    }
    std::vector<std::pair<int16_t, std::string>> shown;

  private:
    StatusPort* base_;
};

// The render properties passed on, as (source, target) pairs.
class RenderSpy : public SolidRenderServices {
  public:
    RenderSpy() { solid_SetRenderServices(this); }
    ~RenderSpy() override { solid_SetRenderServices(nullptr); }
    RenderSpy(const RenderSpy&) = delete;
    RenderSpy& operator=(const RenderSpy&) = delete;
    void rend_CopyRenderProps(EntData& source, EntData& target, int) override {
        copies.emplace_back(&source, &target);
    }
    std::vector<std::pair<EntData*, EntData*>> copies;
};

// ---- the scene ----

SolidClass* Cylinder(const Pt3D& baseCentre, double radius, double height) {
    return Add(new CylinderClass(baseCentre, radius, radius, height));
}

// A decal on the solid's history (its root made for it).
EntData* Decal(SolidClass* solid) {
    SolidClass* root = Solid_GetRootSolid(solid, true);
    if (root == nullptr) {
        ADD_FAILURE() << "no root";
        return nullptr;
    }
    auto* decal = Add(new PointClass(Pt3D(100, 100, 0)));
    link_Add(root, decal, LINK_RENDER_DECAL, 0, LINK_STATE_ATTACHED);
    return decal;
}

// A group of the members, as the Group command makes one: the members
// marked as drawn and picked through it.
GroupClass* Group(const std::vector<EntData*>& members) {
    auto* group = new GroupClass();
    group->SetSubType(GROUP_SUBTYPE_LIVE);
    for (EntData* member : members)
        group->AddMember(member);
    return Add(group);
}

int32_t FaceAt(const EntData* solid, const Pt3D& p) {
    Pt3D closest;
    double u = 0, v = 0;
    int32_t face = -1;
    return Solid_ClosestPoint(solid, p, &closest, &u, &v, &face) != 0 ? face : -1;
}

// ---- the saved document ----

// One solid or group of a document: its links as "type role state other",
// the other named by its index among the rows.
struct Row {
    int32_t type = 0;
    int subType = 0;
    bool hidden = false;
    std::vector<std::string> links;
    double volume = -1;
    bool valid = false;
    int32_t probeFace = -1;
};

std::vector<Row> ReadModel(const std::string& path, const Pt3D& probe) {
    std::vector<Row> rows;
    ForEachSavedEntity(
        path,
        [&](EntData* entity, const SavedIndex& index) {
            Row row;
            row.type = entity->Type();
            row.subType = entity->IsSubType();
            row.hidden = entity->Flags().hiddenState != 0;
            row.links = SavedLinks(*entity, index);
            if (SolidClass* solid = solid_Of(entity)) {
                if (!solid->Body())
                    solid->Update();
                row.volume = Volume(solid);
                row.valid = GEI_IsBodyValid(solid) == 1;
                row.probeFace = FaceAt(solid, probe);
            }
            rows.push_back(std::move(row));
        },
        [](const EntData* entity) { return entity->Type() == ENT_GROUP || entity->Type() == ENT_SOLID; });
    return rows;
}

// ---- the fixture ----

using BoolTool = void (*)();
BoolTool g_tool = nullptr;

class BoolTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(soltool_SolidsPalette(), nullptr);
        g_messages.clear();
        g_answerYes = true;
        globals->Quiet = 0;  // messages are shown, to the handler
        app_SetMessageBoxHandler(Answer);
        // The Utils item runs the tool under test, once per turn of the
        // Solids palette's loop.
        tool_SetEntry(TOOL_SOLIDS, SOLIDS_ITEM_UTILS, [](int16_t) {
            if (g_tool != nullptr)
                g_tool();
        });
    }
    void TearDown() override {
        tool_SetEntry(TOOL_SOLIDS, SOLIDS_ITEM_UTILS, {});
        app_SetMessageBoxHandler(nullptr);
        g_tool = nullptr;
        DrawingSessionTest::TearDown();
    }
    // A session of the tool, which Solids > Utils runs.
    DrawingSession Start(BoolTool tool) {
        g_tool = tool;
        return Session();
    }
    // Solids > Utils pressed and the pointer brought over the drawing.
    static DrawingSession& Press(DrawingSession& s) {
        return s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_UTILS).Move({-30, -20, 0});
    }
    // A click a moment after the last, so that two are never a double click.
    static DrawingSession& Pick(DrawingSession& s, const Pt3D& at) { return s.Wait(500).Click(at); }
};

// The two blocks every case starts from: A 4 x 4 x 2 about the origin and B
// beside it, overlapping A by 1 along X; the cylinder C of radius 1 stands
// across A's face at y = 2.
struct Scene {
    SolidClass* a = nullptr;
    SolidClass* b = nullptr;
    SolidClass* c = nullptr;
};

Scene MakeScene(bool copyOfA) {
    Scene s;
    InScene([&] {
        s.a = Block({0, 0, 0}, 4, 4, 2);
        s.b = Block({3, 0, 0}, 4, 4, 2);
        s.c = Cylinder({0, 2, -1}, 1, 4);
        // B made as a copy of A belongs to A's feature history.
        if (copyOfA)
            link_Add(s.a, s.b, LINK_COPY, 0, LINK_STATE_REFERENCE);
    });
    return s;
}

const Pt3D kOnA{-1, 0, 0}, kOnB{4, 0, 0}, kOnC{0, 2.75, 0};
// A side of A that no tool reaches.
const Pt3D kSideOfA{-2, 0, 1};

struct ToolCase {
    const char* name;
    BoolTool tool;
    bool copyOfA;  // B shares A's history
    bool useC;     // the tool body is C rather than B
    uint8_t subType;
    uint8_t linkType;
    const char* undoName;
    double volume;
    bool sideKept;  // A's far side is part of the result
};

class BoolToolCases : public BoolTools, public ::testing::WithParamInterface<ToolCase> {};

// A Boolean of A and a tool body: a feature of the tool's subtype linked to
// A and then to the tool in pick order (A suspended, or following when both
// share a history), the inputs hidden, one undo command; the saved result
// has the closed-form volume, a valid body and A's untouched side keeps its
// face id; one Undo gives the inputs back.
TEST_P(BoolToolCases, MakeOneLinkedFeatureInOneUndoStep) {
    const ToolCase& c = GetParam();
    RenderSpy render;
    Scene scene;
    int32_t sideFace = -1;
    DrawingSession s = Start(c.tool);
    s.Do([&] {
        scene = MakeScene(c.copyOfA);
        sideFace = FaceAt(scene.a, kSideOfA);
    });
    Press(s);
    Pick(s, kOnA);
    Pick(s, c.useC ? kOnC : kOnB);
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> results = LiveSolids(c.subType);
        ASSERT_EQ(results.size(), 1u);
        EntData* tool = c.useC ? scene.c : scene.b;
        EXPECT_FALSE(Shown(scene.a));
        EXPECT_FALSE(Shown(tool));
        EXPECT_TRUE(Shown(results[0]));
        if (c.sideKept) {
            EXPECT_NE(sideFace, -1);
            EXPECT_EQ(FaceAt(results[0], kSideOfA), sideFace);
        }
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, c.undoName}));
        // A result of the target's own history takes over its render properties.
        const bool passed =
            std::find(render.copies.begin(), render.copies.end(),
                      std::make_pair<EntData*, EntData*>(scene.a, results[0])) != render.copies.end();
        EXPECT_EQ(passed, c.copyOfA);
    });
    s.SaveAs();
    s.Undo().Do([&] {
        EXPECT_TRUE(LiveSolids(c.subType).empty());
        EXPECT_TRUE(Shown(scene.a));
        EXPECT_TRUE(Shown(c.useC ? scene.c : scene.b));
    });
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});

    const std::vector<Row> rows = ReadModel(savedPath_, kSideOfA);
    // A, B, C and the result, in model order.
    ASSERT_EQ(rows.size(), 4u);
    const size_t tool = c.useC ? 2 : 1;
    EXPECT_TRUE(rows[0].hidden);
    EXPECT_TRUE(rows[tool].hidden);
    EXPECT_FALSE(rows[3 - tool].hidden) << "the solid not picked stays";
    const Row& result = rows[3];
    EXPECT_EQ(result.subType, c.subType);
    EXPECT_FALSE(result.hidden);
    const uint8_t targetState = c.copyOfA ? LINK_STATE_NORMAL : LINK_STATE_HISTORY;
    std::vector<std::string> inputs;
    for (const std::string& link : result.links)
        if (link.rfind(std::to_string(c.linkType) + " ", 0) == 0)
            inputs.push_back(link);
    EXPECT_EQ(inputs,
              (std::vector<std::string>{LinkText(c.linkType, LINK_ROLE_CHILD, targetState, 0),
                                        LinkText(c.linkType, LINK_ROLE_CHILD, LINK_STATE_NORMAL, tool)}));
    EXPECT_NEAR(result.volume, c.volume, 1e-6);
    EXPECT_TRUE(result.valid);
    if (c.sideKept) {
        EXPECT_EQ(result.probeFace, rows[0].probeFace);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, BoolToolCases,
    ::testing::Values(ToolCase{"Union", soltool_RunUnion, false, false, BOOL_SUBTYPE_UNION, LINK_SOLID_UNION,
                               "Union", 56.0, true},
                      ToolCase{"UnionOfOneHistory", soltool_RunUnion, true, false, BOOL_SUBTYPE_UNION,
                               LINK_SOLID_UNION, "Union", 56.0, true},
                      ToolCase{"Subtract", soltool_RunSubtract, false, true, BOOL_SUBTYPE_SUBTRACT,
                               LINK_SOLID_SUBTRACT, "Subtract", 32.0 - kPi, true},
                      ToolCase{"SubtractOfOneHistory", soltool_RunSubtract, true, false,
                               BOOL_SUBTYPE_SUBTRACT, LINK_SOLID_SUBTRACT, "Subtract", 24.0, true},
                      ToolCase{"Intersect", soltool_RunIntersect, false, false, BOOL_SUBTYPE_INTERSECT,
                               LINK_SOLID_INTERSECT, "Intersect", 8.0, false},
                      ToolCase{"IntersectOfOneHistory", soltool_RunIntersect, true, false,
                               BOOL_SUBTYPE_INTERSECT, LINK_SOLID_INTERSECT, "Intersect", 8.0, false}),
    [](const ::testing::TestParamInfo<ToolCase>& param) { return std::string(param.param.name); });

// Control held while the tool body is picked keeps it: shown, with its decal;
// the status line says so. Without Control the tool body is hidden and its
// decal dropped; Undo brings the decal back.
class BoolControl : public BoolTools, public ::testing::WithParamInterface<bool> {};

TEST_P(BoolControl, ControlAtTheLastPickKeepsTheToolBodies) {
    const bool control = GetParam();
    StatusSpy status;
    Scene scene;
    EntData* decal = nullptr;
    DrawingSession s = Start(soltool_RunSubtract);
    s.Do([&] {
        scene = MakeScene(false);
        InScene([&] { decal = Decal(scene.c); });
    });
    Press(s);
    Pick(s, kOnA);
    if (control)
        s.ControlDown();
    Pick(s, kOnC);
    if (control)
        s.ControlUp();
    s.Wait(200).Do([&] {
        ASSERT_EQ(LiveSolids(BOOL_SUBTYPE_SUBTRACT).size(), 1u);
        EXPECT_NEAR(Volume(LiveSolids(BOOL_SUBTYPE_SUBTRACT)[0]), 32.0 - kPi, 1e-6);
        EXPECT_FALSE(Shown(scene.a));
        EXPECT_EQ(Shown(scene.c), control);
        EXPECT_EQ(Live(decal), control);
        EXPECT_EQ(status.Showed(4, BOOL_TEXT_SUBTRACT_TOOLS), control);
        // The next run starts without the keep flag.
        EXPECT_FALSE(soltool_SubtractKeepsTools());
    });
    s.Undo().Do([&] {
        EXPECT_TRUE(Shown(scene.c));
        EXPECT_TRUE(Live(decal));
    });
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(Control, BoolControl, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Held" : "Up"; });

// A union hands the decals of the tool body's history over to the result's.
TEST_F(BoolTools, UnionMovesTheToolBodysDecalsToTheResult) {
    Scene scene;
    EntData* decal = nullptr;
    DrawingSession s = Start(soltool_RunUnion);
    s.Do([&] {
        scene = MakeScene(false);
        InScene([&] {
            Solid_GetRootSolid(scene.a, true);
            decal = Decal(scene.b);
        });
    });
    Press(s);
    Pick(s, kOnA);
    Pick(s, kOnB);
    s.Wait(200).Do([&] {
        ASSERT_EQ(LiveSolids(BOOL_SUBTYPE_UNION).size(), 1u);
        SolidClass* result = LiveSolids(BOOL_SUBTYPE_UNION)[0];
        EntData* holder = nullptr;
        ASSERT_TRUE(link_FindParent(decal->LinkHead(), LINK_RENDER_DECAL, 1, &holder));
        EXPECT_EQ(holder, Solid_GetRootSolid(result, false));
        EXPECT_NE(holder, Solid_GetRootSolid(scene.b, false));
    });
    s.Undo().Do([&] {
        EntData* holder = nullptr;
        ASSERT_TRUE(link_FindParent(decal->LinkHead(), LINK_RENDER_DECAL, 1, &holder));
        EXPECT_EQ(holder, Solid_GetRootSolid(scene.b, false));
    });
    ASSERT_TRUE(Run(s));
}

// The group the group cases start from: members 2 by 4 by 2 about x = -3 and
// x = 3, and the bar 11 by 1 by 4 that crosses them.
struct GroupScene {
    SolidClass* bar = nullptr;
    GroupClass* group = nullptr;
};

GroupScene MakeGroupScene() {
    GroupScene s;
    InScene([&] {
        SolidClass* m1 = Block({-3, 0, 0}, 2, 4, 2);
        SolidClass* m2 = Block({3, 0, 0}, 2, 4, 2);
        s.bar = Block({0, 0, -1}, 11, 1, 4);
        s.group = Group({m1, m2});
    });
    return s;
}

// A click on the first member, well away from the bar (1 wide) that crosses
// the members, picks the group.
const Pt3D kOnGroup{-3, 1.5, 0}, kOnBar{0, -0.2, 0};

// Subtract with a group as target: one subtraction per member, and the
// target group replaced by a new group of the results, saved and read back;
// one Undo gives the group and the tool back.
TEST_F(BoolTools, SubtractOverAGroupGivesAGroupOfResults) {
    GroupScene scene;
    DrawingSession s = Start(soltool_RunSubtract);
    s.Do([&] { scene = MakeGroupScene(); });
    Press(s);
    Pick(s, kOnGroup);
    Pick(s, kOnBar);
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> results = LiveSolids(BOOL_SUBTYPE_SUBTRACT);
        ASSERT_EQ(results.size(), 2u);
        for (SolidClass* r : results)
            EXPECT_NEAR(Volume(r), 12.0, 1e-6);
        // The results are the members of a new group, in the one command.
        const std::vector<EntData*> groups = LiveOfType(ENT_GROUP);
        ASSERT_EQ(groups.size(), 2u);
        ASSERT_NE(group_Of(groups[1]), nullptr);
        EXPECT_EQ(group_Of(groups[1])->Members(), std::vector<EntData*>(results.begin(), results.end()));
        for (SolidClass* r : results)
            EXPECT_EQ(r->Flags().ownerSubType, GROUP_SUBTYPE_LIVE);
        EXPECT_FALSE(Shown(scene.group));
        EXPECT_FALSE(Shown(scene.bar));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, "Subtract"}));
    });
    s.SaveAs();
    s.Undo().Do([&] {
        EXPECT_TRUE(LiveSolids(BOOL_SUBTYPE_SUBTRACT).empty());
        EXPECT_TRUE(Shown(scene.group));
        EXPECT_TRUE(Shown(scene.bar));
        EXPECT_EQ(LiveOfType(ENT_GROUP), std::vector<EntData*>{scene.group});
    });
    ASSERT_TRUE(Run(s));

    // m1, m2, the bar, the old group, the two results, the new group.
    const std::vector<Row> rows = ReadModel(savedPath_, {});
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_TRUE(rows[3].hidden);
    EXPECT_TRUE(rows[2].hidden);
    for (size_t i : {4u, 5u}) {
        EXPECT_EQ(rows[i].subType, BOOL_SUBTYPE_SUBTRACT);
        EXPECT_NEAR(rows[i].volume, 12.0, 1e-6);
        EXPECT_TRUE(rows[i].valid);
        const std::vector<std::string> expected = {
            LinkText(LINK_SOLID_SUBTRACT, LINK_ROLE_CHILD, LINK_STATE_HISTORY, i - 4),
            LinkText(LINK_SOLID_SUBTRACT, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 2),
            LinkText(LINK_GROUP, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 6)};
        EXPECT_EQ(rows[i].links, expected) << "result " << i;
    }
    EXPECT_EQ(rows[6].type, ENT_GROUP);
    EXPECT_FALSE(rows[6].hidden);
}

// A group as the union's target stands for its members: one union of the
// members and the bar, linked to the group (following it, since a group is
// always taken as related) and to the bar; the group and the bar hidden.
TEST_F(BoolTools, UnionOfAGroupJoinsItsMembers) {
    GroupScene scene;
    DrawingSession s = Start(soltool_RunUnion);
    s.Do([&] { scene = MakeGroupScene(); });
    Press(s);
    Pick(s, kOnGroup);
    Pick(s, kOnBar);
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> results = LiveSolids(BOOL_SUBTYPE_UNION);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(Volume(results[0]), 16 + 16 + 44 - 4 - 4, 1e-6);
        EXPECT_EQ(GEI_IsBodyValid(results[0]), 1);
        EXPECT_EQ(Solid_Parents(results[0], LINK_SOLID_UNION),
                  (std::vector<EntData*>{scene.group, scene.bar}));
        const LinkRecord* first = link_FindRecordOfType(scene.group, results[0], LINK_SOLID_UNION);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->state, LINK_STATE_NORMAL);
        EXPECT_FALSE(Shown(scene.group));
        EXPECT_FALSE(Shown(scene.bar));
    });
    s.Undo().Do([&] {
        EXPECT_TRUE(LiveSolids(BOOL_SUBTYPE_UNION).empty());
        EXPECT_TRUE(Shown(scene.group));
        EXPECT_TRUE(Shown(scene.bar));
    });
    ASSERT_TRUE(Run(s));
}

// A group whose subtraction fails for one member, first or last, changes
// nothing: no result stays in the model (not even a deleted one), the group
// and the tool stay shown and no undo command is left.
class BoolAllOrNothing : public BoolTools, public ::testing::WithParamInterface<bool> {};

TEST_P(BoolAllOrNothing, SubtractOverAGroupIsAllOrNothing) {
    {
        const bool lastFails = GetParam();
        SolidClass *good = nullptr, *bad = nullptr, *bar = nullptr;
        GroupClass* group = nullptr;
        size_t entities = 0;
        DrawingSession s = Start(soltool_RunSubtract);
        s.Do([&] {
            InScene([&] {
                good = Block({-3, 0, 0}, 2, 4, 2);
                // A member the bar swallows whole: nothing is left of it.
                bad = Block({3, 0, 0}, 0.6, 0.6, 1);
                bar = Block({0, 0, -1}, 11, 1, 4);
                group =
                    Group(lastFails ? std::vector<EntData*>{good, bad} : std::vector<EntData*>{bad, good});
            });
            entities = static_cast<size_t>(ModelList->Count());
        });
        Press(s);
        Pick(s, kOnGroup);
        Pick(s, kOnBar);
        s.Wait(200).Do([&] {
            // The swallowed member's subtraction was refused, and said so.
            EXPECT_EQ(g_messages.size(), 1u);
            EXPECT_EQ(static_cast<size_t>(ModelList->Count()), entities);
            EXPECT_TRUE(LiveSolids(BOOL_SUBTYPE_SUBTRACT).empty());
            EXPECT_TRUE(Shown(group));
            EXPECT_TRUE(Shown(bar));
            EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
            EXPECT_EQ(LiveOfType(ENT_GROUP), std::vector<EntData*>{group});
        });
        ASSERT_TRUE(Run(s));
    }
}

INSTANTIATE_TEST_SUITE_P(FailingMember, BoolAllOrNothing, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Last" : "First"; });

// Two solids that do not touch: the Intersect tool asks; "no" changes
// nothing. The Subtract tool says that the solids do not meet and changes
// nothing, the tool body kept in view. A target picked again as its own tool
// joins nothing either.
struct NothingCase {
    const char* name;
    BoolTool tool;
    Pt3D second;
    bool asks;
    uint32_t tells;  // the text of the message shown (0: none)
};

class BoolNothing : public BoolTools, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(BoolNothing, ChangesNothing) {
    const NothingCase& c = GetParam();
    g_answerYes = false;
    SolidClass *a = nullptr, *far = nullptr;
    size_t entities = 0;
    DrawingSession s = Start(c.tool);
    s.Do([&] {
        InScene([&] {
            a = Block({0, 0, 0}, 4, 4, 2);
            far = Block({20, 0, 0}, 2, 2, 2);
        });
        entities = static_cast<size_t>(ModelList->Count());
    });
    Press(s);
    Pick(s, kOnA);
    Pick(s, c.second);
    s.Wait(200).Escape().Do([&] {
        EXPECT_EQ(Asked(BOOL_TEXT_NOT_TOUCHING), c.asks);
        std::vector<std::string> told;
        for (const Message& m : g_messages)
            if (m.kind == 1)
                told.push_back(m.text);
        EXPECT_EQ(told,
                  c.tells != 0 ? std::vector<std::string>{app_Text(c.tells)} : std::vector<std::string>{});
        EXPECT_EQ(static_cast<size_t>(ModelList->Count()), entities);
        EXPECT_TRUE(Shown(a));
        EXPECT_TRUE(Shown(far));
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
    });
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoolNothing,
    ::testing::Values(
        NothingCase{"DisjointIntersection", soltool_RunIntersect, {20, 0, 0}, true, 0},
        NothingCase{
            "DisjointSubtraction", soltool_RunSubtract, {20, 0, 0}, false, BOOL_TEXT_NOTHING_TO_SUBTRACT},
        NothingCase{"UnionWithItself", soltool_RunUnion, {-1, 0, 0}, false, 0}),
    [](const ::testing::TestParamInfo<NothingCase>& p) { return std::string(p.param.name); });

// A subtraction of two tool bodies of which one does not meet the target:
// only the one that meets it is linked and hidden; the other stays in view,
// free of the result, and Undo leaves it as it was.
TEST_F(BoolTools, SubtractKeepsAToolBodyThatDoesNotMeetTheTarget) {
    Scene scene;
    SolidClass* far = nullptr;
    DrawingSession s = Start(soltool_RunSubtract);
    s.Do([&] {
        InScene([&] {
            scene.a = Block({0, 0, 0}, 4, 4, 2);
            scene.c = Cylinder({0, 2, -1}, 1, 4);
            far = Block({20, 0, 0}, 2, 2, 2);
        });
    });
    Press(s);
    Pick(s, kOnA);
    s.ShiftDown();
    Pick(s, {20, 0, 0});
    s.ShiftUp();
    Pick(s, kOnC);
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> results = LiveSolids(BOOL_SUBTYPE_SUBTRACT);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(Volume(results[0]), 32.0 - kPi, 1e-6);
        EXPECT_EQ(Solid_Parents(results[0], LINK_SOLID_SUBTRACT), (std::vector<EntData*>{scene.a, scene.c}));
        EXPECT_EQ(link_FindRecordOfType(far, results[0], LINK_SOLID_SUBTRACT), nullptr);
        EXPECT_FALSE(Shown(scene.a));
        EXPECT_FALSE(Shown(scene.c));
        EXPECT_TRUE(Shown(far));
        EXPECT_TRUE(g_messages.empty());
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, "Subtract"}));
    });
    s.Undo().Do([&] {
        EXPECT_TRUE(LiveSolids(BOOL_SUBTYPE_SUBTRACT).empty());
        EXPECT_TRUE(Shown(scene.a));
        EXPECT_TRUE(Shown(scene.c));
        EXPECT_TRUE(Shown(far));
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
