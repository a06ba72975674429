// The rib, lip, thicken and face loft tools in the running program, driven as
// a user drives them: Solids > Utils and a "SolMisc:" button pressed, solids,
// curves, edges and faces picked by clicks and boxes, directions dragged,
// values typed in the edit bar, Control pressed and let go, Undo, Redo and
// Save As; the saved document read back and its solids compared (links,
// subtypes, data fields, hidden states).
//
// Ribs and lips are built by the kernel; their slots are wrapped to count the
// builds and to refuse one on a case's request, so that the tools' failure
// paths run too. Thicken and loft use the kernel directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_ops.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/utility/utiltools.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

constexpr double kTight = 1e-9;
// Edit > Select All.
constexpr int16_t kMenuEdit = 130, kSelectAll = 9;

// ---- the program's answers ----

std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

int Shown(uint32_t id) {
    return static_cast<int>(std::count(g_messages.begin(), g_messages.end(), app_Text(id)));
}

struct CountingBeep : BeepPort {
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// ---- the scene ----

LineClass* Line(const Pt3D& a, const Pt3D& b) {
    return Add(new LineClass(&a, &b));
}

// A closed outline through the corners (the first repeated at the end).
LineClass* Loop(std::vector<Pt3D> corners) {
    auto* line = new LineClass();
    corners.push_back(corners.front());
    line->AssignPts(corners.data(), static_cast<int32_t>(corners.size()));
    return Add(line);
}

// A block of `size` about `centre` in x and y, from z 0 to `height`.
SolidClass* Block(const Pt3D& centre, double size, double height) {
    return Add(new BlockClass(centre, size, size, height));
}

bool Visible(const EntData* e) {
    return Live(e) && e->Flags().hiddenState == 0;
}

SolidClass* LastOf(uint8_t subType) {
    const std::vector<SolidClass*> all = LiveSolids(subType);
    return all.empty() ? nullptr : all.back();
}

// The id of the face of the solid nearest the point.
int32_t FaceNear(EntData* solid, const Pt3D& at) {
    Pt3D closest;
    double u = 0, v = 0;
    int32_t face = -1;
    return GEI_ClosestPoint(solid, at, &closest, &u, &v, &face) != 0 ? face : -1;
}

// ---- the saved document ----

constexpr uint8_t kLinkTypes[] = {LINK_SOLID_RIB, LINK_SOLID_LIP, LINK_SOLID_THICKEN, LINK_SOLID_LOFT,
                                  LINK_ORIGIN_MARKER};

struct Row {
    int32_t type = 0;
    int subType = 0;
    bool hidden = false;
    double volume = -1;
    double d[3] = {0, 0, 0};
    int32_t l1 = 0, l2 = 0;
    int s1 = 0, s2 = 0, s3 = 0;
    Pt3D xAxis;
    std::vector<int32_t> records;  // the blend-edge records' ids
    // Parents by link type, as row indexes.
    std::map<int, std::vector<size_t>> parents;
};

std::vector<Row> ReadBack(const std::string& path) {
    std::vector<Row> rows;
    ForEachSavedEntity(path, [&](EntData* entity, const SavedIndex& index) {
        Row row;
        row.type = entity->Type();
        row.subType = entity->IsSubType();
        row.hidden = entity->Flags().hiddenState != 0;
        if (SolidClass* solid = solid_Of(entity)) {
            if (!solid->Body())
                solid->Update();
            row.volume = BodyVolume(solid);
            row.d[0] = solid->data.D1;
            row.d[1] = solid->data.D2;
            row.d[2] = solid->data.D3;
            row.l1 = solid->data.L1;
            row.l2 = solid->data.L2;
            row.s1 = solid->data.S1;
            row.s2 = solid->data.S2;
            row.s3 = solid->data.S3;
            row.xAxis = solid->data.XAxis;
            if (solid->data.BlendEdges)
                for (const BlendEdgeRec& r : *solid->data.BlendEdges)
                    row.records.push_back(r.EdgeId);
        }
        for (uint8_t type : kLinkTypes)
            for (EntData* p : Parents(entity, type))
                row.parents[type].push_back(SavedRowOf(index, p));
        rows.push_back(std::move(row));
    });
    return rows;
}

// ---- the rib and lip operations, behind a seam that can refuse a build ----

struct FeatureBuilds {
    int calls = 0;
    bool failSideOne = false;  // a rib turned to side 1 cannot be built
    bool failAll = false;
};
FeatureBuilds g_builds;

// The kernel's own operation, unless the case asks for a refusal.
int16_t Refusable(SolidOpBaseCurves real, EntData* base, EntData* feature, kelList* curves, Pt3D point) {
    ++g_builds.calls;
    auto* solid = dynamic_cast<SolidClass*>(feature);
    if (g_builds.failAll || (g_builds.failSideOne && solid != nullptr && solid->data.S2 == 1))
        return 0;
    return real(base, feature, curves, point);
}

int16_t RefusableRib(EntData* base, EntData* feature, kelList* curves, Pt3D point) {
    return Refusable(solid_DefaultOps().ACIS_Rib, base, feature, curves, point);
}

int16_t RefusableLip(EntData* base, EntData* feature, kelList* curves, Pt3D point) {
    return Refusable(solid_DefaultOps().ACIS_Lip, base, feature, curves, point);
}

class UtilTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        ASSERT_NE(soltool_GroupPalette(SOLIDS_ITEM_UTILS), nullptr);
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        proftool_ResetValues();
        toolopt_SetDefaults();
        savedOps_ = solid_Ops();
        solid_Ops().ACIS_Rib = RefusableRib;
        solid_Ops().ACIS_Lip = RefusableLip;
        g_builds = FeatureBuilds();
        beep_SetPort(&beep_);
    }
    void TearDown() override {
        beep_SetPort(nullptr);
        solid_Ops() = savedOps_;
        app_SetMessageBoxHandler(nullptr);
        toolopt_SetDefaults();
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    // Solids > Utils, then the item of "SolMisc:": the program's own tool runs.
    static DrawingSession& Tool(DrawingSession& s, int16_t item) {
        s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_UTILS).Move({-40, -30, 0});
        return s.Palette(SOLMISC_PALETTE_ID, item).Move({-40, -30, 0});
    }
    // The rib kind chosen in the bar; the pass starts again with it.
    static DrawingSession& Kind(DrawingSession& s, uint8_t kind) {
        return s.Do([kind] {
            gDataEntryBar->SetFieldValue(0, kind, nullptr);
            gLeaveTool = 2;
        });
    }
    // Seen from the front right and above: the top, front (-y) and right
    // (+x) faces and their edges of a block about the origin are in sight.
    // Set before the session is written, whose clicks are pixels of the view.
    static void Oblique() { gCurView->SetEyeAndTarget(Pt3D(60, -80, 100), Pt3D(0, 0, 0), Pt3D(0, 0, 1)); }

    SolidOps savedOps_;
    CountingBeep beep_;
};

// ---- rib -----------------------------------------------------------------------------------

// One rib of each kind, each on its own block from a line on its top: the
// values land in the kind's layout (two-sided T1, T2, A; the others T1, A);
// Control's release turns a sided rib and back, a side that cannot be built
// leaves the rib as it was, a kind-3 rib is refused in the log; a thickness
// of 0 beeps; a typed thickness changes the attached rib in its own layout
// even after the kind was changed; Undo removes the last rib and shows its
// base. Saved and read back, ribs keep their links and fields.
TEST_F(UtilTools, RibsOfEachKindStoreTheirLayoutAndTurnOnControl) {
    struct Case {
        uint8_t kind;
        double x;  // the block's centre
    };
    constexpr Case kCases[] = {{RIB_TWO_SIDED, 0}, {RIB_ONE_SIDED, 20}, {RIB_SYMMETRIC, 40}};
    std::vector<SolidClass*> blocks;
    std::vector<LineClass*> lines;
    std::vector<SolidClass*> ribs;
    std::vector<int> sides;
    int beepsAtZero = -1;
    double thicknessAfterZero = -1;
    std::vector<std::string> namesAfterFlips;
    bool failedFlipShown = false, failedFlipHasBody = false;
    LogCapture log;
    DrawingSession s = Session();
    s.Do([&] {
        ProfToolValues& v = proftool_Values();
        v.thickness1 = 0.2;
        v.thickness2 = 0.3;
        v.ribDraft = 5;
        LastRibSelect = RIB_TWO_SIDED;
        InScene([&] {
            for (const Case& c : kCases) {
                blocks.push_back(Block({c.x, 0, 0}, 10, 2));
                lines.push_back(Line({c.x - 3, 0, 2}, {c.x + 3, 0, 2}));
            }
        });
    });
    Tool(s, SOLMISC_RIB);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const double x = kCases[i].x;
        if (i > 0)
            Kind(s, kCases[i].kind);
        s.Wait(300).Click({x + 2, 3, 0}).Wait(300).Click({x, 0, 0}).Wait(300);
        s.Wait(500).Click({x + 1, 0, 0}).Wait(800).Click({x + 1, 3, 0}).Wait(200).Do([&] {
            ribs.push_back(LastOf(UTILTOOL_RIB_SUBTYPE));
        });
        if (i == 0) {
            // The two-sided rib: turned twice, then a side that fails.
            for (int k = 0; k < 2; ++k)
                s.ControlDown().Wait(100).ControlUp().Wait(200).Do(
                    [&] { sides.push_back(ribs[0] != nullptr ? ribs[0]->data.S2 : -1); });
            s.Do([&] {
                namesAfterFlips = UndoNames();
                g_builds.failSideOne = true;
            });
            s.ControlDown().Wait(100).ControlUp().Wait(200).Do([&] {
                sides.push_back(ribs[0] != nullptr ? ribs[0]->data.S2 : -1);
                failedFlipShown = Visible(ribs[0]);
                failedFlipHasBody = ribs[0] != nullptr && ribs[0]->Body();
                g_builds.failSideOne = false;
            });
            s.Type(0, "0").Wait(100).Do([&] {
                beepsAtZero = beep_.beeps;
                thicknessAfterZero = ribs[0] != nullptr ? ribs[0]->data.D1 : -1;
            });
            // The kind changed to one-sided: its handler now serves the
            // two-sided rib still attached, which keeps its own layout.
            Kind(s, RIB_ONE_SIDED).Wait(300).Type(0, "0.4").Wait(200);
        }
    }
    // Control on the kind-3 rib is refused in the log.
    s.ControlDown().Wait(100).ControlUp().Wait(200);
    s.Escape().Wait(200).SaveAs();
    std::vector<double> blockVolumes, ribVolumes;
    s.Do([&] {
        for (size_t i = 0; i < blocks.size() && i < ribs.size(); ++i) {
            blockVolumes.push_back(BodyVolume(blocks[i]));
            ribVolumes.push_back(BodyVolume(ribs[i]));
        }
    });
    std::vector<std::string> namesAfterUndo;
    bool baseShownAfterUndo = false, ribGoneAfterUndo = false;
    s.Undo().Wait(200).Do([&] {
        namesAfterUndo = UndoNames();
        baseShownAfterUndo = Visible(blocks[2]);
        ribGoneAfterUndo = !Live(ribs[2]);
    });
    ASSERT_TRUE(Run(s));

    ASSERT_EQ(ribs.size(), 3u);
    for (SolidClass* rib : ribs)
        ASSERT_NE(rib, nullptr);
    EXPECT_EQ(sides, (std::vector<int>{1, 0, 0}));
    // Each rib is its block with a wall added on: the kernel's body, not a copy.
    ASSERT_EQ(ribVolumes.size(), 3u);
    for (size_t i = 0; i < ribVolumes.size(); ++i) {
        SCOPED_TRACE("rib " + std::to_string(i));
        EXPECT_NEAR(blockVolumes[i], 200, 1e-6);
        EXPECT_GT(ribVolumes[i], blockVolumes[i] + 1e-3);
    }
    EXPECT_TRUE(failedFlipShown);
    EXPECT_TRUE(failedFlipHasBody);
    EXPECT_EQ(namesAfterFlips, (std::vector<std::string>{kSceneUndo, RIB_UNDO_NAME}))
        << "a turn is not recorded";
    EXPECT_EQ(beepsAtZero, 1);
    EXPECT_NEAR(thicknessAfterZero, 0.2, kTight);
    EXPECT_NEAR(proftool_Values().thickness1, 0.4, kTight) << "the thicken tool's next thickness";
    EXPECT_TRUE(log.Contains(RIB_NOT_SIDED));
    EXPECT_TRUE(baseShownAfterUndo);
    EXPECT_TRUE(ribGoneAfterUndo);
    EXPECT_EQ(namesAfterUndo, (std::vector<std::string>{kSceneUndo, RIB_UNDO_NAME, app_Text(RIB_TEXT_CHANGE),
                                                        RIB_UNDO_NAME}));

    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto saved = RowsOf(rows, ENT_SOLID, UTILTOOL_RIB_SUBTYPE);
    ASSERT_EQ(saved.size(), 3u);
    struct Expected {
        int kind;
        double d[3];
    };
    // Two-sided: T1 0.4 (typed), T2 0.3, A 5; one-sided and kind 3: T1, A.
    constexpr Expected kSaved[] = {{2, {0.4, 0.3, 5}}, {1, {0.4, 5, 0}}, {3, {0.4, 5, 0}}};
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE("rib " + std::to_string(i));
        const Row& r = *saved[i];
        EXPECT_EQ(r.s1, kSaved[i].kind);
        EXPECT_EQ(r.s2, 0);
        EXPECT_EQ(r.s3, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(r.d[k], kSaved[i].d[k], kTight) << "D" << k + 1;
        EXPECT_NEAR(r.xAxis.x, 0.0, 1e-6) << "the dragged vector as dragged";
        EXPECT_NEAR(r.xAxis.y, 3.0, 1e-6);
        EXPECT_FALSE(r.hidden);
        ASSERT_EQ(r.parents.count(LINK_SOLID_RIB), 1u);
        const std::vector<size_t>& p = r.parents.at(LINK_SOLID_RIB);
        ASSERT_EQ(p.size(), 2u) << "the block and the line";
        EXPECT_EQ(rows[p[0]].type, ENT_SOLID);
        EXPECT_TRUE(rows[p[0]].hidden) << "the rib stands for its block";
        EXPECT_EQ(rows[p[1]].type, ENT_LINE);
    }
}

// A rib the kernel cannot build leaves nothing: no solid, no link on the
// block or the line, no command; the block stays shown.
TEST_F(UtilTools, ARibThatCannotBeBuiltLeavesNothing) {
    SolidClass* block = nullptr;
    LineClass* line = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        LastRibSelect = RIB_ONE_SIDED;
        g_builds.failAll = true;
        InScene([&] {
            block = Block({0, 0, 0}, 10, 2);
            line = Line({-3, 0, 2}, {3, 0, 2});
        });
    });
    Tool(s, SOLMISC_RIB);
    s.Wait(300).Click({2, 3, 0}).Wait(300).Click({0, 0, 0}).Wait(300);
    s.Wait(500).Click({1, 0, 0}).Wait(800).Click({1, 3, 0}).Wait(200).Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_GE(g_builds.calls, 1);
    EXPECT_TRUE(LiveSolids(UTILTOOL_RIB_SUBTYPE).empty());
    EXPECT_TRUE(Visible(block));
    EXPECT_EQ(block->LinkHead(), nullptr);
    EXPECT_EQ(line->LinkHead(), nullptr);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
}

// A remembered rib kind or lip method no tool offers is taken as its default.
TEST(UtilToolOptions, OutOfRangeKindsAndMethodsBecomeTheirDefaults) {
    struct Case {
        uint8_t stored, rib, lip;
    };
    constexpr Case kCases[] = {{0, 3, 0}, {1, 1, 1}, {2, 2, 0}, {3, 3, 0}, {7, 3, 0}, {255, 3, 0}};
    for (const Case& c : kCases) {
        EXPECT_EQ(ribtool_ClampKind(c.stored), c.rib) << int(c.stored);
        EXPECT_EQ(liptool_ClampMethod(c.stored), c.lip) << int(c.stored);
    }
}

// ---- lip -----------------------------------------------------------------------------------

// Method 0 on two edges (the second picked with Shift) gives two records and
// the direction of the edge nearer the lip's line; method 1 on a face gives
// S3 1, the face's record and (1, 0, 0). Undo removes the last lip and its
// marker and shows its solid. A lip that cannot be built leaves neither lip
// nor marker. Saved and read back, each lip keeps solid, line and marker.
TEST_F(UtilTools, LipsOnEdgesAndOnAFace) {
    SolidClass *edged = nullptr, *faced = nullptr, *failing = nullptr;
    int32_t frontEdge = -1, rightEdge = -1, topFace = -1;
    size_t pointsBeforeFailure = 0, pointsAfterFailure = 99;
    std::vector<std::string> namesAfterUndo;
    bool facedShownAfterUndo = false;
    size_t pointsAfterUndo = 99;
    Oblique();
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            // Each profile is a closed outline whose lower side is the line picked.
            edged = Block({0, 0, 0}, 4, 2);
            Loop({{2.5, -1.5, 2}, {2.5, 1.5, 2}, {2.5, 1.5, 2.5}, {2.5, -1.5, 2.5}});
            faced = Block({0, 14, 0}, 10, 2);
            Loop({{-1.5, 14, 2.5}, {1.5, 14, 2.5}, {1.5, 14, 3}, {-1.5, 14, 3}});
            failing = Block({0, -12, 0}, 4, 2);
            Loop({{-1.5, -12, 2.5}, {1.5, -12, 2.5}, {1.5, -12, 3}, {-1.5, -12, 3}});
        });
        topFace = FaceNear(faced, {0, 12, 2});
    });
    Tool(s, SOLMISC_LIP);
    // Method 0: line, point, the top-front edge with Shift held, then the top-right edge.
    s.Wait(300).Click({2.5, 0, 2}).Wait(300).Wait(800).Click({4, 1, 2}).Wait(300);
    s.ShiftDown()
        .Wait(500)
        .Click({0.5, -2, 2})
        .Wait(300)
        .ShiftUp()
        .Wait(100)
        .Click({2, 0.5, 2})
        .Wait(300)
        .Do([&] {
            if (SolidClass* lip = LastOf(UTILTOOL_LIP_SUBTYPE); lip != nullptr && lip->data.BlendEdges) {
                const auto& r = *lip->data.BlendEdges;
                if (r.size() == 2) {
                    frontEdge = r[0].EdgeId;
                    rightEdge = r[1].EdgeId;
                }
            }
            pointsBeforeFailure = 0;
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
                pointsBeforeFailure += Live(e->GetEntity()) && e->GetEntity()->Type() == ENT_POINT ? 1 : 0;
            g_builds.failAll = true;
        });
    // A lip that cannot be built.
    s.Wait(800)
        .Click({0, -12, 2.5})
        .Wait(800)
        .Click({2, -11, 3})
        .Wait(800)
        .Click({0.5, -14, 2})
        .Wait(300)
        .Do([&] {
            pointsAfterFailure = 0;
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
                pointsAfterFailure += Live(e->GetEntity()) && e->GetEntity()->Type() == ENT_POINT ? 1 : 0;
            g_builds.failAll = false;
        });
    // Method 1 (the second picture button) on the top face.
    s.Wait(500).EntryButton(1).Wait(500);
    s.Wait(800).Click({0, 14, 2.5}).Wait(800).Click({2, 15, 3}).Wait(800).Click({0, 12, 2}).Wait(300);
    s.Escape().Wait(200).SaveAs();
    std::vector<double> lipVolumes;
    double edgedVolume = -1, facedVolume = -1;
    s.Do([&] {
        for (SolidClass* lip : LiveSolids(UTILTOOL_LIP_SUBTYPE))
            lipVolumes.push_back(BodyVolume(lip));
        edgedVolume = BodyVolume(edged);
        facedVolume = BodyVolume(faced);
    });
    s.Undo().Wait(200).Do([&] {
        namesAfterUndo = UndoNames();
        facedShownAfterUndo = Visible(faced);
        pointsAfterUndo = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            pointsAfterUndo += Live(e->GetEntity()) && e->GetEntity()->Type() == ENT_POINT ? 1 : 0;
    });
    ASSERT_TRUE(Run(s));

    EXPECT_GT(frontEdge, 0);
    EXPECT_GT(rightEdge, 0);
    EXPECT_NE(frontEdge, rightEdge);
    // The lips add to their blocks' bodies (4 x 4 x 2 and 10 x 10 x 2).
    EXPECT_NEAR(edgedVolume, 32, 1e-6);
    EXPECT_NEAR(facedVolume, 200, 1e-6);
    ASSERT_EQ(lipVolumes.size(), 2u);
    EXPECT_GT(lipVolumes[0], edgedVolume + 1e-3);
    EXPECT_GT(lipVolumes[1], facedVolume + 1e-3);
    EXPECT_EQ(pointsBeforeFailure, 1u);
    EXPECT_EQ(pointsAfterFailure, 1u) << "the failed lip's marker went with it";
    EXPECT_TRUE(Visible(failing));
    EXPECT_EQ(failing->LinkHead(), nullptr);
    EXPECT_TRUE(facedShownAfterUndo);
    EXPECT_EQ(pointsAfterUndo, 1u);
    const std::string lipUndo = app_Text(LIP_TEXT_UNDO);
    EXPECT_EQ(namesAfterUndo, (std::vector<std::string>{kSceneUndo, lipUndo}));

    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto lips = RowsOf(rows, ENT_SOLID, UTILTOOL_LIP_SUBTYPE);
    ASSERT_EQ(lips.size(), 2u);
    struct Expected {
        int method, onFace;
        size_t records;
    };
    constexpr Expected kLips[] = {{0, 0, 2}, {1, 1, 1}};
    for (size_t i = 0; i < lips.size(); ++i) {
        SCOPED_TRACE("lip " + std::to_string(i));
        const Row& r = *lips[i];
        EXPECT_EQ(r.s1, kLips[i].method);
        EXPECT_EQ(r.s2, 0);
        EXPECT_EQ(r.s3, kLips[i].onFace);
        EXPECT_EQ(r.records.size(), kLips[i].records);
        ASSERT_EQ(r.parents.count(LINK_SOLID_LIP), 1u);
        const std::vector<size_t>& p = r.parents.at(LINK_SOLID_LIP);
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(rows[p[0]].type, ENT_SOLID);
        EXPECT_TRUE(rows[p[0]].hidden);
        EXPECT_EQ(rows[p[1]].type, ENT_LINE);
        ASSERT_EQ(r.parents.count(LINK_ORIGIN_MARKER), 1u);
        EXPECT_EQ(rows[r.parents.at(LINK_ORIGIN_MARKER)[0]].type, ENT_POINT);
        EXPECT_FALSE(rows[r.parents.at(LINK_ORIGIN_MARKER)[0]].hidden);
    }
    // The right edge lies nearer the line (0.5 against 0.7): its tangent, along y.
    EXPECT_NEAR(std::fabs(lips[0]->xAxis.y), 1.0, 1e-6);
    EXPECT_EQ(lips[0]->records, (std::vector<int32_t>{frontEdge, rightEdge}));
    EXPECT_LT(Pt3D_Distance(lips[1]->xAxis, Pt3D(1, 0, 0)), kTight);
    EXPECT_EQ(lips[1]->records, std::vector<int32_t>{topFace});
}

// ---- thicken -------------------------------------------------------------------------------

// A face of a block, a whole block (a box around it) and a surface, each
// thickened: the face's id or -1 in L1, solids hidden and linked suspended,
// the surface shown and linked plainly; Control cycles the last solid's side
// 0 -> 2 -> 3 -> 1 -> 2, one command each; a thickness of 0 beeps and one
// typed is the rib's next; the surface's command can be redone, the solid's
// cannot.
TEST_F(UtilTools, ThickenFacesSolidsAndSurfaces) {
    SolidClass *faceBlock = nullptr, *wholeBlock = nullptr;
    ASurfClass* sheet = nullptr;
    int32_t topFace = -1;
    std::vector<int> sides;
    std::vector<std::string> namesAfterSides;
    int beepsAtZero = -1;
    bool surfaceThickenBack = false, wholeThickenBack = true;
    DrawingSession s = Session();
    s.Do([&] {
        proftool_Values().thickness1 = 0.5;
        InScene([&] {
            faceBlock = Block({0, 0, 0}, 4, 2);
            wholeBlock = Block({20, 0, 0}, 4, 2);
            BlockClass source(Pt3D(-20, 0, 0), 4, 4, 2);
            source.Update();
            auto* surface = new ASurfClass();
            ASSERT_EQ(GEI_SheetFromFace(&source, FaceNear(&source, {-19.5, 0.5, 2}), surface), 1);
            sheet = Add(surface);
        });
        topFace = FaceNear(faceBlock, {0.5, 0.5, 2});
    });
    Tool(s, SOLMISC_THICKEN);
    s.Wait(300).Click({0.5, 0.5, 0}).Wait(300);
    s.Drag({16, -4, 0}, {24, 4, 0}, 60, 6).Wait(300);
    for (int k = 0; k < 4; ++k)
        s.ControlDown().Wait(100).ControlUp().Wait(300).Do([&] {
            SolidClass* last = LastOf(UTILTOOL_THICKEN_SUBTYPE);
            sides.push_back(last != nullptr ? last->data.S1 : -1);
        });
    s.Do([&] { namesAfterSides = UndoNames(); });
    s.Type(0, "0").Wait(100).Do([&] { beepsAtZero = beep_.beeps; });
    // Surfaces are not drawn in the views yet: the sheet is taken by Edit >
    // Select All while the tool waits (the first surface, solid or text of
    // the model that is shown).
    s.Wait(500).Menu(kMenuEdit, kSelectAll).Wait(300).Type(0, "0.25").Wait(200);
    s.Escape().Wait(200).SaveAs();
    // The surface's thickening (and its typed change) undone and redone.
    s.Undo().Undo().Wait(100).Redo().Redo().Wait(200).Do([&] {
        for (SolidClass* t : LiveSolids(UTILTOOL_THICKEN_SUBTYPE))
            surfaceThickenBack =
                surfaceThickenBack || Parents(t, LINK_SOLID_THICKEN) == std::vector<EntData*>{sheet};
    });
    // Undone to before the whole block's, whose command keeps no redo.
    for (int k = 0; k < 7; ++k)
        s.Undo().Wait(100);
    s.Redo().Wait(200).Do([&] {
        wholeThickenBack = false;
        for (SolidClass* t : LiveSolids(UTILTOOL_THICKEN_SUBTYPE))
            wholeThickenBack =
                wholeThickenBack || Parents(t, LINK_SOLID_THICKEN) == std::vector<EntData*>{wholeBlock};
    });
    ASSERT_TRUE(Run(s));

    EXPECT_EQ(sides, (std::vector<int>{2, 3, 1, 2}));
    const std::string thicken = app_Text(THICKEN_TEXT_UNDO), side = app_Text(THICKEN_TEXT_SIDE);
    EXPECT_EQ(namesAfterSides,
              (std::vector<std::string>{kSceneUndo, thicken, thicken, side, side, side, side}));
    EXPECT_EQ(beepsAtZero, 1);
    EXPECT_NEAR(proftool_Values().thickness1, 0.25, kTight) << "the rib's next first thickness";
    EXPECT_TRUE(surfaceThickenBack);
    EXPECT_FALSE(wholeThickenBack);
    EXPECT_EQ(Shown(THICKEN_TEXT_FAILED), 0);

    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto made = RowsOf(rows, ENT_SOLID, UTILTOOL_THICKEN_SUBTYPE);
    ASSERT_EQ(made.size(), 3u);
    struct Expected {
        int32_t type;  // of the source
        bool sourceHidden;
        int side;
        double thickness, volume;
    };
    // The top face thickened 0.5 onto the block; the whole block grown by 0.5
    // (side 2, the last step, shrinks it); the 4 x 4 sheet 0.25 thick.
    const Expected kMade[] = {{ENT_SOLID, true, 0, 0.5, 4 * 4 * 2 + 4 * 4 * 0.5},
                              {ENT_SOLID, true, 2, 0.5, -1},
                              {ENT_ASURF, false, 0, 0.25, 4 * 4 * 0.25}};
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE("thicken " + std::to_string(i));
        const Row& r = *made[i];
        EXPECT_EQ(r.s1, kMade[i].side);
        EXPECT_NEAR(r.d[0], kMade[i].thickness, kTight);
        if (kMade[i].volume > 0) {
            EXPECT_NEAR(r.volume, kMade[i].volume, 1e-3);
        }
        ASSERT_EQ(r.parents.count(LINK_SOLID_THICKEN), 1u);
        const Row& source = rows[r.parents.at(LINK_SOLID_THICKEN)[0]];
        EXPECT_EQ(source.type, kMade[i].type);
        EXPECT_EQ(source.hidden, kMade[i].sourceHidden);
    }
    EXPECT_EQ(made[0]->l1, topFace);
    EXPECT_EQ(made[1]->l1, -1) << "the whole block";
    EXPECT_LT(made[1]->volume, 32.0) << "side 2 thickens inwards";
    EXPECT_EQ(made[2]->l1, -1);
}

// ---- face loft -----------------------------------------------------------------------------

// The top face of one block and the front face of a block above and behind
// it, picked one after the other: a loft with the default value 1.0 in D1 and
// D2, the faces' ids in L1 and L2, both blocks hidden in one command; Undo
// shows both again. Saved and read back, the loft keeps its two links.
TEST_F(UtilTools, AFaceLoftJoinsTwoPickedFacesAndUndoShowsBoth) {
    SolidClass *low = nullptr, *high = nullptr, *loft = nullptr;
    int32_t lowTop = -1, highFront = -1;
    bool bothShownAfterUndo = false, loftGone = false;
    double loftVolume = 0;
    Oblique();
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            low = Block({0, 0, 0}, 4, 2);
            high = Block({0, 10, 6}, 4, 4);
        });
        lowTop = FaceNear(low, {0.5, 0.5, 2});
        highFront = FaceNear(high, {0.5, 8, 8});
    });
    Tool(s, SOLMISC_LOFT);
    s.Wait(300).Click({0.5, 0.5, 2}).Wait(300).Click({0.5, 8, 8}).Wait(500).Do([&] {
        loft = LastOf(UTILTOOL_LOFT_SUBTYPE);
        if (loft != nullptr)
            loftVolume = BodyVolume(loft);
    });
    s.Escape().Wait(200).SaveAs();
    s.Undo().Wait(200).Do([&] {
        bothShownAfterUndo = Visible(low) && Visible(high);
        loftGone = !Live(loft);
    });
    ASSERT_TRUE(Run(s));

    ASSERT_NE(loft, nullptr);
    EXPECT_GT(loftVolume, 0.0);
    EXPECT_TRUE(bothShownAfterUndo);
    EXPECT_TRUE(loftGone);
    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto lofts = RowsOf(rows, ENT_SOLID, UTILTOOL_LOFT_SUBTYPE);
    ASSERT_EQ(lofts.size(), 1u);
    const Row& r = *lofts[0];
    EXPECT_NEAR(r.d[0], 1.0, kTight);
    EXPECT_NEAR(r.d[1], 1.0, kTight);
    EXPECT_EQ(r.l1, lowTop);
    EXPECT_EQ(r.l2, highFront);
    EXPECT_GT(r.volume, 0.0);
    ASSERT_EQ(r.parents.count(LINK_SOLID_LOFT), 1u);
    const std::vector<size_t>& p = r.parents.at(LINK_SOLID_LOFT);
    ASSERT_EQ(p.size(), 2u);
    for (size_t i : p) {
        EXPECT_EQ(rows[i].type, ENT_SOLID);
        EXPECT_TRUE(rows[i].hidden);
    }
}

}  // namespace
}  // namespace torvex::test
