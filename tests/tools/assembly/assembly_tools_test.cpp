// The assembly tools in the running program, driven as a user drives them:
// the "Assembly:" palette's items pressed, faces clicked in a fixed view,
// points snapped, an offset typed, Control held, Undo and Save As; the saved
// document read back and its assemblies compared with closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/features/holes.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/assembly/assemblytools.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-6;
std::vector<std::pair<std::string, std::string>> g_messages;

bool Answer(int, const std::string& text, const std::string& title) {
    g_messages.emplace_back(text, title);
    return true;
}

bool Told(uint32_t text) {
    return std::any_of(g_messages.begin(), g_messages.end(),
                       [&](const auto& m) { return m.first == app_Text(text); });
}

// The status line's prompts, passed on to the program's status line.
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
    bool Showed(uint32_t text) const {
        return std::find(shown.begin(), shown.end(), std::make_pair(int16_t{1}, app_Text(text))) !=
               shown.end();
    }
    std::vector<std::pair<int16_t, std::string>> shown;

  private:
    StatusPort* base_;
};

int32_t FaceAt(const EntData* solid, const Pt3D& p, double* u = nullptr, double* v = nullptr) {
    Pt3D closest;
    double uu = 0, vv = 0;
    int32_t face = -1;
    Solid_ClosestPoint(solid, p, &closest, &uu, &vv, &face);
    if (u != nullptr)
        *u = uu;
    if (v != nullptr)
        *v = vv;
    return face;
}

tvk::Box3 Box(const SolidClass* s) {
    return tvk::boundingBox(*s->Body());
}

double Volume(const SolidClass* s) {
    double v = -1;
    tvk::preciseVolume(*s->Body(), v);
    return v;
}

// One solid of the saved document: its subtype, whether it is hidden, its
// assembly fields and LINK_ASSEMBLY links ("state other-row"), its box and volume.
struct Row {
    int subType = 0;
    bool hidden = false;
    int16_t kind = 0, refMode = 0;
    int32_t first = 0, second = 0;
    double p[4] = {0, 0, 0, 0};
    double offset = 0;
    std::vector<std::string> links;
    tvk::Box3 box;
    double volume = -1;
};

std::vector<Row> ReadModel(const std::string& path) {
    std::vector<Row> rows;
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec file;
    file.SetPath(path);
    if (DOC_ImportNative(file, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
        std::vector<SolidClass*> kept;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (SolidClass* s = solid_Of(e->GetEntity()); Live(s))
                kept.push_back(s);
        std::map<const EntData*, size_t> index;
        for (size_t i = 0; i < kept.size(); ++i)
            index[kept[i]] = i;
        for (SolidClass* s : kept) {
            Row row;
            row.subType = s->IsSubType();
            row.hidden = s->Flags().hiddenState != 0;
            row.kind = AssemblyClass::GetKind(*s);
            row.refMode = AssemblyClass::GetRefMode(*s);
            AssemblyClass::GetFirstRef(*s, &row.first, &row.p[0], &row.p[1]);
            AssemblyClass::GetSecondRef(*s, &row.second, &row.p[2], &row.p[3]);
            row.offset = AssemblyClass::GetOffset(*s);
            for (const LinkRecord* r = s->LinkHead(); r != nullptr; r = r->next)
                if (r->type == LINK_ASSEMBLY && r->role == LINK_ROLE_CHILD && index.count(r->other) != 0)
                    row.links.push_back(std::to_string(r->state) + " " + std::to_string(index[r->other]));
            if (!s->Body())
                s->Update();
            if (s->Body()) {
                row.box = Box(s);
                row.volume = Volume(s);
            }
            rows.push_back(std::move(row));
        }
    }
    DOC_BindDocument(previous);
    return rows;
}

// The live entities of the model.
size_t LiveEntities() {
    size_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        n += Live(e->GetEntity()) ? 1 : 0;
    return n;
}

const Row* FindRow(const std::vector<Row>& rows, int subType) {
    for (const Row& r : rows)
        if (r.subType == subType)
            return &r;
    return nullptr;
}

class AssemblyTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(assemblytool_Palette(), nullptr) << "the palette set-up built the Assembly palette";
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        assemblytool_Reset();
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        solid_Stages() = solid_DefaultStages();
        DrawingSessionTest::TearDown();
    }
    static DrawingSession& Press(DrawingSession& s, int16_t item) {
        return s.Palette(ASMTOOL_PALETTE_ID, item).Move({-30, -20, 0});
    }
    static DrawingSession& Pick(DrawingSession& s, const Pt3D& at) { return s.Wait(500).Click(at); }
};

// The two blocks of the Mate cases: A a 2-unit cube at x = 10, B a 4 x 4 x 1
// slab at the origin, a ball C beside them.
struct Scene {
    SolidClass* a = nullptr;
    SolidClass* b = nullptr;
    SolidClass* c = nullptr;
};

Scene MakeBlocks() {
    Scene s;
    InScene([&] {
        s.a = Add(new BlockClass(Pt3D(10, 0, 0), 2, 2, 2));
        s.b = Add(new BlockClass(Pt3D(0, 0, 0), 4, 4, 1));
        s.c = Add(new SphereClass(Pt3D(-10, 0, 0), 1));
    });
    return s;
}

const Pt3D kTopOfA{10.25, 0.25, 0}, kTopOfB{0.5, 0.5, 0}, kOnC{-10.25, 0.25, 0};

// Mate A's top face onto B's: one assembly of kind 1 with both references
// and their (u, v), linked to A (suspended) and to B's history holder, A
// hidden, one command; saved and read back with its placement and volume;
// Undo shows A again.
TEST_F(AssemblyTools, MateTwoBlocksMakesOneAssemblyInOneCommand) {
    Scene scene;
    int32_t faceA = 0, faceB = 0;
    double uA = 0, vA = 0, uB = 0, vB = 0;
    DrawingSession s = Session();
    s.Do([&] {
        scene = MakeBlocks();
        faceA = FaceAt(scene.a, Pt3D(10.25, 0.25, 2), &uA, &vA);
        faceB = FaceAt(scene.b, Pt3D(0.5, 0.5, 1), &uB, &vB);
    });
    Press(s, ASMTOOL_ITEM_MATE);
    Pick(s, kTopOfA);
    Pick(s, kTopOfB);
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(solidsub::assembly);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* m = made[0];
        EXPECT_EQ(AssemblyClass::GetKind(*m), ASSEMBLY_MATE);
        int32_t id = 0;
        double p1 = 0, p2 = 0;
        AssemblyClass::GetFirstRef(*m, &id, &p1, &p2);
        // The (u, v) of each reference name the clicked point of its face (within the pixel).
        Pt3D at, normal;
        EXPECT_EQ(id, faceA);
        ASSERT_NE(GEI_EvalFaceByIdAt(scene.a, id, p1, p2, &at, &normal), 0);
        EXPECT_LT(Pt3D_Distance(at, Pt3D(10.25, 0.25, 2)), 0.125);
        uA = p1, vA = p2;
        AssemblyClass::GetSecondRef(*m, &id, &p1, &p2);
        EXPECT_EQ(id, faceB);
        ASSERT_NE(GEI_EvalFaceByIdAt(scene.b, id, p1, p2, &at, &normal), 0);
        EXPECT_LT(Pt3D_Distance(at, Pt3D(0.5, 0.5, 1)), 0.125);
        uB = p1, vB = p2;
        EntData* moving = nullptr;
        EntData* fixed = nullptr;
        link_FindParent(m->LinkHead(), LINK_ASSEMBLY, 1, &moving);
        link_FindParent(m->LinkHead(), LINK_ASSEMBLY, 2, &fixed);
        EXPECT_EQ(moving, scene.a);
        EXPECT_EQ(fixed, Solid_GetRootSolid(scene.b, false));
        EXPECT_FALSE(Shown(scene.a));
        EXPECT_TRUE(Shown(m));
        EXPECT_NEAR(Box(m).min.z, 1, kTol);
        EXPECT_NEAR(Box(m).max.z, 3, kTol);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(ASMTOOL_TEXT_UNDO_MATE)}));
    });
    s.SaveAs();
    s.Undo().Do([&] {
        EXPECT_TRUE(LiveSolids(solidsub::assembly).empty());
        EXPECT_TRUE(Shown(scene.a));
    });
    ASSERT_TRUE(Run(s));

    const std::vector<Row> rows = ReadModel(savedPath_);
    const Row* m = FindRow(rows, solidsub::assembly);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, ASSEMBLY_MATE);
    EXPECT_EQ(m->first, faceA);
    EXPECT_EQ(m->second, faceB);
    EXPECT_NEAR(m->p[0], uA, 1e-6);
    EXPECT_NEAR(m->p[3], vB, 1e-6);
    ASSERT_EQ(m->links.size(), 2u);
    EXPECT_EQ(m->links[0], "4 0") << "the moving block A, suspended";
    EXPECT_EQ(m->links[1].substr(0, 2), "1 ") << "the fixed block's history holder";
    EXPECT_EQ(rows[static_cast<size_t>(std::stoi(m->links[1].substr(2)))].subType, solidsub::historyHolder);
    EXPECT_TRUE(rows[0].hidden);
    EXPECT_NEAR(m->volume, 8, 1e-6);
    EXPECT_NEAR(m->box.min.z, 1, kTol);
    EXPECT_NEAR(m->box.max.z, 3, kTol);
}

// Align of A's top face with B's: an assembly of kind 2 with offset 0 (the
// remembered offset is for Mate and Insert), A's top in B's top plane, unturned.
TEST_F(AssemblyTools, AlignOfTwoTopFacesMakesAPlaneAlignment) {
    DrawingSession s = Session();
    s.Do([&] {
        MakeBlocks();
        assemblytool_SetOffset(3);
    });
    Press(s, ASMTOOL_ITEM_ALIGN);
    Pick(s, kTopOfA);
    Pick(s, kTopOfB);
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(solidsub::assembly);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(AssemblyClass::GetKind(*made[0]), ASSEMBLY_PLANE_ALIGN);
        EXPECT_EQ(AssemblyClass::GetOffset(*made[0]), 0.0);
        const tvk::Box3 box = Box(made[0]);
        EXPECT_NEAR(box.min.z, -1, kTol);
        EXPECT_NEAR(box.max.z, 1, kTol);
        EXPECT_NEAR(box.min.x, 9, kTol);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(ASMTOOL_TEXT_UNDO_ALIGN)}));
    });
    ASSERT_TRUE(Run(s));
}

// Refused picks: each shows its message, and nothing is made or recorded.
struct Refusal {
    const char* name;
    int16_t item;
    std::vector<Pt3D> clicks;
    uint32_t message;
};

class AssemblyRefusals : public AssemblyTools, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AssemblyRefusals, ShowTheirMessageAndMakeNothing) {
    const Refusal& c = GetParam();
    DrawingSession s = Session();
    s.Do([&] { MakeBlocks(); });
    Press(s, c.item);
    for (const Pt3D& at : c.clicks)
        Pick(s, at);
    s.Wait(200).Do([&] {
        EXPECT_TRUE(Told(c.message)) << c.name;
        EXPECT_TRUE(LiveSolids(solidsub::assembly).empty()) << c.name;
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo}) << c.name;
    });
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(
    Picks, AssemblyRefusals,
    ::testing::Values(
        Refusal{"SameSolidTwice", ASMTOOL_ITEM_MATE, {kTopOfA, kTopOfA}, ASMTOOL_MSG_SAME_SOLID},
        Refusal{"MateFaceNotPlanar", ASMTOOL_ITEM_MATE, {kOnC}, ASMTOOL_MSG_NOT_PLANAR},
        Refusal{"AlignSecondFaceOfAnotherKind",
                ASMTOOL_ITEM_ALIGN,
                {kTopOfA, kOnC},
                ASMTOOL_MSG_ALIGN_OTHER_KIND}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

// An offset typed after a Mate changes the new assembly as one command and
// the gap follows; an offset whose rebuild is refused leaves nothing behind.
TEST_F(AssemblyTools, ATypedOffsetMovesTheNewAssemblyInOneCommand) {
    SolidClass* made = nullptr;
    tvk::BodyPtr before;
    DrawingSession s = Session();
    s.Do([&] { MakeBlocks(); });
    Press(s, ASMTOOL_ITEM_MATE);
    Pick(s, kTopOfA);
    Pick(s, kTopOfB);
    s.Wait(200).Type(0, "2").Wait(200).Do([&] {
        const std::vector<SolidClass*> all = LiveSolids(solidsub::assembly);
        ASSERT_EQ(all.size(), 1u);
        made = all[0];
        EXPECT_NEAR(AssemblyClass::GetOffset(*made), 2, kTol);
        EXPECT_NEAR(Box(made).min.z, 3, kTol);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(ASMTOOL_TEXT_UNDO_MATE),
                                                         app_Text(ASMTOOL_TEXT_UNDO_OFFSET)}));
        before = made->Body();
        // The kernel refuses the next rebuild.
        solid_Stages().other = [](SolidClass&) -> int16_t { return 0; };
    });
    s.Type(0, "5").Wait(200).Do([&] {
        solid_Stages() = solid_DefaultStages();
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(AssemblyClass::GetOffset(*made), 2, kTol);
        EXPECT_EQ(made->Body(), before);
        EXPECT_NE(made->SuppressState(), SOLID_FAILED);
        EXPECT_TRUE(Shown(made));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(ASMTOOL_TEXT_UNDO_MATE),
                                                         app_Text(ASMTOOL_TEXT_UNDO_OFFSET)}));
    });
    ASSERT_TRUE(Run(s));
}

// A Mate whose first build fails leaves nothing: no assembly in the model
// list (not even a deleted one), A shown, no command.
TEST_F(AssemblyTools, AMateThatCannotBeBuiltLeavesNothingBehind) {
    Scene scene;
    DrawingSession s = Session();
    s.Do([&] {
        scene = MakeBlocks();
        solid_Stages().other = [](SolidClass&) -> int16_t { return 0; };
    });
    Press(s, ASMTOOL_ITEM_MATE);
    Pick(s, kTopOfA);
    Pick(s, kTopOfB);
    s.Wait(200).Do([&] {
        solid_Stages() = solid_DefaultStages();
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            EXPECT_NE(e->GetEntity()->IsSubType(), solidsub::assembly) << "an assembly was left in the model";
        EXPECT_TRUE(Shown(scene.a));
        EXPECT_TRUE(LiveSolids(solidsub::historyHolder).empty()) << "a history holder made for it was left";
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
    });
    ASSERT_TRUE(Run(s));
}

// Undoing a Mate gives the model back as it was: the history holders made
// for it (the fixed block's, and the moving block's that its build makes) are
// changes of its command and go with the assembly.
TEST_F(AssemblyTools, AnUndoneMateLeavesNoHistoryHolderBehind) {
    size_t before = 0;
    DrawingSession s = Session();
    s.Do([&] {
        MakeBlocks();
        before = LiveEntities();
        EXPECT_TRUE(LiveSolids(solidsub::historyHolder).empty());
    });
    Press(s, ASMTOOL_ITEM_MATE);
    Pick(s, kTopOfA);
    Pick(s, kTopOfB);
    s.Wait(200).Do([&] {
        EXPECT_EQ(LiveSolids(solidsub::assembly).size(), 1u);
        EXPECT_FALSE(LiveSolids(solidsub::historyHolder).empty()) << "the Mate builds on the solids' holders";
    });
    s.Undo().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSolids(solidsub::assembly).empty());
        EXPECT_TRUE(LiveSolids(solidsub::historyHolder).empty()) << "a history holder made for it was left";
        EXPECT_EQ(LiveEntities(), before);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
    });
    ASSERT_TRUE(Run(s));
}

// Control held as the second face is picked: A moves through a transform
// instance in one command, placed where the Mate would place it, and no
// assembly is made.
TEST_F(AssemblyTools, ControlAtTheSecondPickMovesTheBlockThroughAnInstance) {
    Scene scene;
    DrawingSession s = Session();
    s.Do([&] { scene = MakeBlocks(); });
    Press(s, ASMTOOL_ITEM_MATE);
    Pick(s, kTopOfA);
    s.Wait(300).ControlDown();
    Pick(s, kTopOfB);
    s.Wait(100).ControlUp().Wait(200).Do([&] {
        EXPECT_TRUE(LiveSolids(solidsub::assembly).empty());
        const std::vector<SolidClass*> instances = LiveSolids(220);
        ASSERT_EQ(instances.size(), 1u);
        SolidClass* x = instances[0];
        EXPECT_FALSE(Shown(scene.a));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(ASMTOOL_TEXT_UNDO_MATE)}));
        // The Mate of the same faces, built for comparison.
        double uA = 0, vA = 0, uB = 0, vB = 0;
        const int32_t fa = FaceAt(scene.a, Pt3D(10.25, 0.25, 2), &uA, &vA);
        const int32_t fb = FaceAt(scene.b, Pt3D(0.5, 0.5, 1), &uB, &vB);
        AssemblyClass mate;
        AssemblyClass::SetKind(mate, ASSEMBLY_MATE);
        AssemblyClass::SetFirstRef(mate, fa, uA, vA);
        AssemblyClass::SetSecondRef(mate, fb, uB, vB);
        link_Add(scene.a, &mate, LINK_ASSEMBLY, 0, LINK_STATE_HISTORY);
        link_Add(scene.b, &mate, LINK_ASSEMBLY, 0, LINK_STATE_NORMAL);
        ASSERT_EQ(Solid_BuildAssembly(mate), 1);
        link_RemoveAll(&mate, 0, 0);
        for (const Pt3D& corner : {Pt3D(9, -1, 0), Pt3D(11, 1, 2), Pt3D(9, 1, 2)}) {
            // Where each corner of A went, through the face through it.
            Pt3D p1, n1, p2, n2;
            double u = 0, v = 0;
            const int32_t f = FaceAt(scene.a, corner, &u, &v);
            ASSERT_NE(GEI_EvalFaceByIdAt(x, f, u, v, &p1, &n1), 0);
            ASSERT_NE(GEI_EvalFaceByIdAt(&mate, f, u, v, &p2, &n2), 0);
            EXPECT_NEAR(Pt3D_Distance(p1, p2), 0, 1e-6);
            EXPECT_NEAR(Pt3D_Distance(n1, n2), 0, 1e-6);
        }
    });
    ASSERT_TRUE(Run(s));
}

// A Connection by points snapped at a cylinder's circle centre and a ball's
// centre joins the two; the references are (edge, 0.5, 0.5) and (face, 0, 1).
TEST_F(AssemblyTools, ConnectionJoinsACircleCentreToABallCentre) {
    SolidClass* pin = nullptr;
    SolidClass* ball = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            pin = Add(new CylinderClass(Pt3D(10, 0, 0), 1, 1, 2));
            ball = Add(new SphereClass(Pt3D(0, 0, 0), 2));
        });
    });
    Press(s, ASMTOOL_ITEM_CONNECTION);
    Pick(s, {10.5, 0.5, 0});
    Pick(s, {10, 0, 0});
    Pick(s, {0.5, 0.5, 0});
    Pick(s, {0, 0, 0});
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(solidsub::assembly);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* c = made[0];
        EXPECT_EQ(AssemblyClass::GetKind(*c), ASSEMBLY_CONNECTION);
        EXPECT_EQ(AssemblyClass::GetRefMode(*c), ASSEMBLY_REF_POINTS);
        int32_t id = 0;
        double p1 = 0, p2 = 0;
        AssemblyClass::GetFirstRef(*c, &id, &p1, &p2);
        EXPECT_EQ(p1, 0.5);
        EXPECT_EQ(p2, 0.5);
        Pt3D joined;
        ASSERT_TRUE(Assembly_EvalReferencePoint(*c, id, p1, p2, &joined));
        EXPECT_NEAR(Pt3D_Distance(joined, Pt3D(0, 0, 0)), 0, 1e-6);
        AssemblyClass::GetSecondRef(*c, &id, &p1, &p2);
        EXPECT_EQ(id, FaceAt(ball, Pt3D(2, 0, 0)));
        EXPECT_EQ(p1, 0.0);
        EXPECT_EQ(p2, 1.0);
        EXPECT_FALSE(Shown(pin));
        EXPECT_EQ(UndoNames(),
                  (std::vector<std::string>{kSceneUndo, app_Text(ASMTOOL_TEXT_UNDO_CONNECTION)}));
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<Row> rows = ReadModel(savedPath_);
    const Row* c = FindRow(rows, solidsub::assembly);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->volume, 2 * kPi, 1e-4);
    EXPECT_NEAR(std::fabs(c->box.min.z) + std::fabs(c->box.max.z), 2, kTol)
        << "a circle centre at the ball's";
}

// The pin of radius 1 and the block with a hole of radius 1 seen from above
// and in front: Insert by four picks (the pin's side, the hole's wall, the
// pin's top face, the block's top face) puts the pin into the hole and seats
// it 2 deep; a seating face on a third solid is refused.
class AssemblyInsert : public AssemblyTools {
  protected:
    void SetUp() override {
        AssemblyTools::SetUp();
        if (HasFatalFailure())
            return;
        gCurView->SetEyeAndTarget(Pt3D(0, -100, 100), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    }
    struct Parts {
        SolidClass* pin = nullptr;
        HoleClass* hole = nullptr;
        SolidClass* other = nullptr;
    };
    static Parts MakeParts() {
        Parts p;
        InScene([&] {
            SolidClass* block = Add(new BlockClass(Pt3D(0, 0, 0), 6, 6, 3));
            p.hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
            p.hole->SetDiameter(2.0, false);
            link_Add(block, p.hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
            auto* at = Add(new PointClass(Pt3D(0, 0, 3)));
            link_Add(at, p.hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
            Add(p.hole);
            link_RecordUndo(block, UNDO_FLAG, UNDO_FLAG_HIDE);
            p.pin = Add(new CylinderClass(Pt3D(10, 0, 0), 1, 1, 5));
            p.other = Add(new BlockClass(Pt3D(-10, 0, 0), 2, 2, 2));
        });
        return p;
    }
};

const Pt3D kPinSide{10, -1, 2.5}, kHoleWall{0, 1, 2.8}, kPinTop{10.3, 0.3, 5}, kBlockTop{2, 2, 3},
    kOtherTop{-10, 0.3, 2};

TEST_F(AssemblyInsert, FourPicksPutThePinIntoTheHole) {
    Parts parts;
    DrawingSession s = Session();
    s.Do([&] {
        parts = MakeParts();
        assemblytool_SetOffset(-2);
    });
    Press(s, ASMTOOL_ITEM_INSERT);
    for (const Pt3D& at : {kPinSide, kHoleWall, kPinTop, kBlockTop})
        Pick(s, at);
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> made = LiveSolids(solidsub::assembly);
        ASSERT_EQ(made.size(), 1u) << (g_messages.empty() ? "" : g_messages.back().first);
        SolidClass* m = made[0];
        EXPECT_EQ(AssemblyClass::GetKind(*m), ASSEMBLY_INSERT);
        EXPECT_EQ(static_cast<int32_t>(m->data.D6), FaceAt(parts.pin, kPinSide));
        EXPECT_EQ(static_cast<int32_t>(m->data.D7), FaceAt(parts.hole, kHoleWall));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, ASMTOOL_UNDO_INSERT}));
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<Row> rows = ReadModel(savedPath_);
    const Row* m = FindRow(rows, solidsub::assembly);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->volume, 5 * kPi, 1e-4);
    EXPECT_NEAR(m->box.min.z, 1, kTol);
    EXPECT_NEAR(m->box.max.z, 6, kTol);
    EXPECT_NEAR(m->box.min.x + m->box.max.x, 0, kTol);
    EXPECT_NEAR(m->box.min.y + m->box.max.y, 0, kTol);
}

TEST_F(AssemblyInsert, ASeatingFaceOnAThirdSolidIsRefused) {
    DrawingSession s = Session();
    s.Do([&] { MakeParts(); });
    Press(s, ASMTOOL_ITEM_INSERT);
    for (const Pt3D& at : {kPinSide, kHoleWall, kOtherTop, kBlockTop})
        Pick(s, at);
    s.Wait(200).Do([&] {
        EXPECT_TRUE(Told(ASMTOOL_MSG_SEAT_OTHER_SOLID));
        EXPECT_TRUE(LiveSolids(solidsub::assembly).empty());
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
    });
    ASSERT_TRUE(Run(s));
}

// Each of the palette's four items runs its tool from tool 201: its first prompt shows.
TEST_F(AssemblyTools, ThePalettesItemsRunTheirTools) {
    StatusSpy status;
    const uint32_t prompts[ASMTOOL_ITEM_COUNT] = {ASMTOOL_TEXT_CONNECT_SOLID_1, ASMTOOL_TEXT_MATE_FACE_1,
                                                  ASMTOOL_TEXT_ALIGN_FACE_1, ASMTOOL_TEXT_INSERT_CYLINDER_1};
    DrawingSession s = Session();
    for (int16_t item = 0; item < ASMTOOL_ITEM_COUNT; ++item) {
        Press(s, item);
        s.Wait(200).Do([&, item] {
            EXPECT_EQ(globals->CurrentTool, ASMTOOL_PALETTE_ID);
            EXPECT_TRUE(status.Showed(prompts[item])) << "item " << item;
        });
    }
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
