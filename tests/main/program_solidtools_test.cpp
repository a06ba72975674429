// What the lower layers ask of the solids and the selection, answered in the
// running program (under xvfb-run, the fixed top view of the drawing
// sessions, input played through the real getter):
//   - an edge of a block picked with a click is, for a tool that works on
//     whole entities, the edge curve of the block that carries the edge's id;
//   - a marked face or edge of a solid gives the box the view fits to;
//   - the trackball and the view rotation facet a shaded solid before they
//     turn the view;
//   - the context menu's copy with history copies a feature with its inputs,
//     and its detach replaces a linked instance by such a copy;
//   - a solid's handle dragged with the Select tool moves it as one command;
//   - Simplify reports the faces of a solid and replaces it by the kernel's
//     simpler body, and Object Resolution reads and sets the isolines, silhouette
//     setting and fine facets of solids and kernel surfaces, and its own
//     dialog sets a block's resolution code by OK and nothing by Cancel;
//   - a running pick starts again when the model changes under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/features/holes.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/display/object_resolution.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/select/select_tool_services.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/wintable.h"
#include "modeling/xform/instances/instances.h"
#include "platform/kernel/bodies/affine.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/booleans/parting.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "tests/main/impexp_answer.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

// The ids of a block's edges that run between the two points' ends, either way.
int32_t EdgeBetween(const SolidClass* solid, const Pt3D& a, const Pt3D& b) {
    const tvk::Body& body = *solid->Body();
    auto near = [](const tvk::Point3& p, const Pt3D& q) {
        return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) < 1e-6;
    };
    for (int e = 0; e < body.edgeCount(); ++e) {
        tvk::EdgeEnds ends;
        if (!tvk::edgeEnds(body, e, ends))
            continue;
        if ((near(ends.start, a) && near(ends.end, b)) || (near(ends.start, b) && near(ends.end, a)))
            return body.edgeId(e);
    }
    return -1;
}

// The id of the face whose frame point is p.
int32_t FaceAt(const SolidClass* solid, const Pt3D& p) {
    const tvk::Body& body = *solid->Body();
    for (int f = 0; f < body.faceCount(); ++f) {
        tvk::FaceFrame frame;
        if (tvk::faceFrame(body, f, frame) &&
            std::hypot(frame.point.x - p.x, frame.point.y - p.y, frame.point.z - p.z) < 1e-6)
            return body.faceId(f);
    }
    return -1;
}

// A record of one sub-element (or several) of a solid, as a pick leaves it,
// with the mark the pick leaves on the solid.
void SelectParts(SolidClass* solid, uint8_t kind, const std::vector<int32_t>& ids) {
    PickResult r;
    r.entity = solid;
    r.kind = kind;
    for (int32_t id : ids) {
        r.AddId(id);
        solid->AddPointMark(id, kind);
    }
    ASSERT_TRUE(gSelect->AddRecord(r, 1, true));
}

// The number of the menu's item with the text and whether it is greyed; 0
// when the menu has no such item.
int32_t ItemNumber(const kelMenu* menu, const std::string& text, bool* greyed) {
    for (int32_t p = 1; menu != nullptr && p <= menu->GetEntryCount(); ++p) {
        const kelMenuItem* item = menu->ItemAt(p);
        if (item == nullptr || item->GetId() == 0 || text != item->GetText())
            continue;
        *greyed = (win_GetMenuItemState(menu->GetHandle(), static_cast<int16_t>(p)) & MFS_GRAYED) != 0;
        return kel_CommandItem(item->GetId());
    }
    return 0;
}

// The context menu as the program's services build it, looked at once and
// dismissed: what the services answer for the solids comes from the
// program's own.
class LookingMenus : public EntMenuServices {
  public:
    LookingMenus(EntMenuServices& program, uint32_t text) : program_(program), text_(text) {}
    int32_t TrackPopup(PopupMenu& menu, int16_t, int16_t, int32_t* base) override {
        item = ItemNumber(menu.GetMenu(), app_Text(text_), &greyed);
        *base = 0;
        return 0;
    }
    bool CanCopyWithHistory() const override { return program_.CanCopyWithHistory(); }
    bool CanMakeInstances() const override { return program_.CanMakeInstances(); }
    EntData* InstanceSource(EntData& solid) override { return program_.InstanceSource(solid); }
    void EdgeCurves(EntData& body, std::vector<EntData*>* out) override { program_.EdgeCurves(body, out); }

    int32_t item = 0;
    bool greyed = true;

  private:
    EntMenuServices& program_;
    uint32_t text_;
};

// Texts of the solid menu's items and their commands.
constexpr uint32_t kTextCopyWithHistory = 4616;
constexpr uint32_t kTextCopyWithHistoryUndo = 5272;
constexpr uint32_t kTextDetach = 2945;
constexpr uint32_t kTextDetachUndo = 5271;

// The live entities of the model, history holders too.
int32_t LiveCount() {
    int32_t live = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        live += Live(e->GetEntity()) ? 1 : 0;
    return live;
}

// The message boxes shown, each answered with its first button.
std::vector<std::string> g_boxes;
int16_t RecordBox(const char* text, const char*, uint16_t) {
    g_boxes.emplace_back(text != nullptr ? text : "");
    return 1;
}

// The Object Resolution dialog stood in for: it keeps what the command
// gives it and ends with OK and the test's values. The solids'
// values are read and set by the program's own services.
class ResolutionAnswer : public SelCmdServices {
  public:
    explicit ResolutionAnswer(SelCmdServices& program) : program_(program) {}
    bool ObjectResolutionDialog(const std::vector<ResolutionObject>& given,
                                ResolutionResult* result) override {
        objects = given;
        *result = answer;
        return true;
    }
    bool Resolution(EntData& entity, ResolutionValues* values) override {
        return program_.Resolution(entity, values);
    }
    void SetResolution(EntData& entity, const ResolutionValues& values) override {
        program_.SetResolution(entity, values);
    }
    std::vector<ResolutionObject> objects;
    ResolutionResult answer;

  private:
    SelCmdServices& program_;
};

// The drawing views' marker, which is not built: shown at one pixel of the
// window, it takes a press within 4 pixels of it. Everything else the
// Select tool asks is the program's own answer.
class MarkerAt : public SelectToolServices {
  public:
    MarkerAt(SelectToolServices& program, int h, int v) : program_(program), h_(h), v_(v) {}
    bool NearViewMarker(int16_t x, int16_t y) override { return Near(x, y); }
    bool PressOnMarker(int16_t x, int16_t y) override { return Near(x, y); }
    void UpdateEditStates(int16_t mode) override { program_.UpdateEditStates(mode); }
    void PassToMembers(bool onlySelected, int16_t value) override {
        program_.PassToMembers(onlySelected, value);
    }
    bool GroupChildSelected(EntData& parent) override { return program_.GroupChildSelected(parent); }
    bool EditTextInPlace(EntData& text) override { return program_.EditTextInPlace(text); }
    void AttachToBar(EntData& entity) override { program_.AttachToBar(entity); }
    bool DrawingViewPress(int16_t x, int16_t y, int16_t window, bool down) override {
        return program_.DrawingViewPress(x, y, window, down);
    }
    bool ViewDependent(const EntData& entity) override { return program_.ViewDependent(entity); }
    bool PictureHit(EntData& picture, int16_t x, int16_t y) override {
        return program_.PictureHit(picture, x, y);
    }
    bool DimensionHit(EntData& dimension, int16_t x, int16_t y) override {
        return program_.DimensionHit(dimension, x, y);
    }
    void DragConstrained(kelList& list, const Pt3D& press) override { program_.DragConstrained(list, press); }
    void DragSolidHandle(EntData& solid) override { program_.DragSolidHandle(solid); }
    void CopyAttributes(EntData& from, EntData& to) override { program_.CopyAttributes(from, to); }
    void PassRenderProps(EntData& from, EntData& to) override { program_.PassRenderProps(from, to); }

  private:
    bool Near(int16_t x, int16_t y) const { return std::abs(x - h_) < 4 && std::abs(y - v_) < 4; }
    SelectToolServices& program_;
    int h_, v_;
};

// The world box of a solid's body.
void BodyBox(const SolidClass* solid, Pt3D* min, Pt3D* max) {
    const tvk::Box3 box = tvk::boundingBox(*solid->Body());
    *min = Pt3D(box.min.x, box.min.y, box.min.z);
    *max = Pt3D(box.max.x, box.max.y, box.max.z);
}

class ProgramSolidTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(gSelect, nullptr);
    }

    // A block 4 x 4 x 2 standing on the origin, drawn.
    SolidClass* MakeBlock() {
        SolidClass* block = nullptr;
        InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
        // Drawn in the window, so that the pick finds it on the screen.
        win_RedrawAllWindows(1);
        return block;
    }

    // The pick loop run on the request while the session's records play, its
    // actions at their places among them.
    bool PickWith(PickRequest request, const DrawingSession& session) {
        const auto& actions = session.Actions();
        size_t read = 0, next = 0;
        script_.observe = [&] {
            while (next < actions.size() && actions[next].first <= read)
                actions[next++].second();
            ++read;
        };
        script_.Start(session.Journal().Events());
        const bool picked = pick_PickEntities(*gSelect, request, false);
        script_.Stop();
        script_.observe = nullptr;
        return picked;
    }

    // A plate 10 x 10 x 2 below z = 0 with a hole 1 across through it at
    // (-3, -3): the hole is a feature whose history parent is the plate
    // (hidden, as the feature tools leave it), placed by a point.
    SolidClass* MakePlateWithHole() {
        SolidClass* hole = nullptr;
        InScene([&] {
            SolidClass* plate = Block({0, 0, -2}, 10, 10, 2);
            ASSERT_NE(plate, nullptr);
            auto* feature = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
            feature->SetDiameter(1.0, false);
            link_Add(plate, feature, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
            auto* placement = new PointClass(Pt3D(-3, -3, 0));
            link_Add(placement, feature, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
            Add(placement);
            hole = Add(feature);
            plate->DrawAs(0);
            plate->Flags().hiddenState = 1;
        });
        win_RedrawAllWindows(1);
        return hole;
    }

    // A secondary press at a model point, the popup's choice (0, 0:
    // dismissed), the release; a second apart, so that two presses never
    // make a double click.
    JournalBuilder RightClick(const Pt3D& at, int32_t base, int32_t item) {
        int x = 0, y = 0;
        DrawingSession::Pixel(at, &x, &y);
        JournalBuilder j(window_);
        j.At(clock_ += 2000).Move(x, y).Wait(50).Press(x, y, 3).MenuCommand(base, item).Release(x, y, 3);
        j.Empty().Wait(1000);
        return j;
    }
    int32_t clock_ = 100000;

    // The number of the item with the text in the menu of the entity under
    // the model point, which must offer it (not greyed); 0 when it has none.
    int32_t OfferedItem(const Pt3D& at, uint32_t text) {
        EntMenuServices& program = entmenu_Services();
        LookingMenus looking(program, text);
        entmenu_SetServices(&looking);
        const bool ran = Play(RightClick(at, 0, 0));
        entmenu_SetServices(&program);
        EXPECT_TRUE(ran);
        EXPECT_GT(looking.item, 0) << "the menu has the item " << app_Text(text);
        EXPECT_FALSE(looking.greyed) << "and offers it";
        return looking.greyed ? 0 : looking.item;
    }

    // The box of the marked places in the current view.
    static void MarkedViewBox(Pt3D* min, Pt3D* max) {
        entlist_GetExtents(EXTENTS_MARKED_VIEW, &min->x, &min->y, &min->z, &max->x, &max->y, &max->z, 0);
    }
};

// ---- the selection's edge entities ----

// A click on the block's top edge at x = -2 picks that edge of the block
// (an edge record of the solid); a tool that works on whole entities then
// finds, in its place, the block's own edge curve carrying the same id. A
// record of two edges becomes two records, one per edge curve.
TEST_F(ProgramSolidTools, AnEdgeOfASolidPickedAsAnEntityIsTheEdgeCurveCarryingItsId) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_FALSE(block->EdgeCurves().empty());

    PickRequest request = gSelect->SelectionMask;
    request.subElements = PICK_SUB_EDGES;
    request.minimumCount = 1;
    request.maximumCount = 1;
    ASSERT_TRUE(PickWith(request, Session().Click({-2, 1, 0})));
    ASSERT_EQ(gSelect->Count(), 1);
    const PickResult picked = gSelect->Record(0);
    ASSERT_EQ(picked.entity, block);
    ASSERT_EQ(picked.kind, PICK_KIND_EDGE);
    const int32_t id = picked.FirstId();

    ASSERT_TRUE(gSelect->ExpandToComponents(ENT_SOLID));
    ASSERT_EQ(gSelect->Count(), 1);
    auto* edge = dynamic_cast<CurveClass*>(gSelect->Record(0).entity);
    ASSERT_NE(edge, nullptr) << "the record names the block's edge curve";
    EXPECT_EQ(edge->EdgeId(), id);
    EXPECT_TRUE(std::any_of(block->EdgeCurves().begin(), block->EdgeCurves().end(),
                            [&](const std::unique_ptr<CurveClass>& c) { return c.get() == edge; }));
    EXPECT_EQ(edge->Flags().selected, 1);
    EXPECT_EQ(block->Flags().selected, 0) << "the block is no longer selected itself";

    gSelect->DeselectAll(true);
    block->SetPointMarks(0, nullptr, 0);
    const int32_t a = EdgeBetween(block, {-2, 2, 2}, {2, 2, 2});
    const int32_t b = EdgeBetween(block, {-2, -2, 0}, {2, -2, 0});
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    SelectParts(block, PICK_KIND_EDGE, {a, b});
    ASSERT_TRUE(gSelect->ExpandToComponents(ENT_SOLID));
    ASSERT_EQ(gSelect->Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        auto* curve = dynamic_cast<CurveClass*>(gSelect->Record(i).entity);
        ASSERT_NE(curve, nullptr) << i;
        EXPECT_EQ(curve->EdgeId(), i == 0 ? a : b);
    }
}

// ---- the extents of marked faces and edges ----

// Seen from the top, the block's side face at x = 2 is the line x = 2 from
// y = -2 to 2, and its top edge at y = 2 the line y = 2 from x = -2 to 2: the
// marked box is that of the face or edge, not of the whole block, and
// fitting the view to the selection centres it there.
TEST_F(ProgramSolidTools, AMarkedFaceOrEdgeOfASolidGivesItsOwnBoxAndTheViewFitsToIt) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    const int32_t side = FaceAt(block, {2, 0, 1});
    const int32_t top = EdgeBetween(block, {-2, 2, 2}, {2, 2, 2});
    ASSERT_NE(side, -1);
    ASSERT_NE(top, -1);
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t id;
        Pt3D min, max;
    };
    const Case cases[] = {
        {"the side face", PICK_KIND_FACE, side, {2, -2, 0}, {2, 2, 0}},
        {"the top edge", PICK_KIND_EDGE, top, {-2, 2, 0}, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        gSelect->DeselectAll(true);
        block->SetPointMarks(0, nullptr, 0);
        SelectParts(block, c.kind, {c.id});
        Pt3D min, max;
        MarkedViewBox(&min, &max);
        // The view plane's x and y are the world's in the top view.
        EXPECT_NEAR(min.x, c.min.x, 1e-3) << c.what;
        EXPECT_NEAR(min.y, c.min.y, 1e-3) << c.what;
        EXPECT_NEAR(max.x, c.max.x, 1e-3) << c.what;
        EXPECT_NEAR(max.y, c.max.y, 1e-3) << c.what;

        gCurView->Fit(1, 1);
        const ViewData& v = gCurView->Data();
        EXPECT_NEAR((v.viewMin.x + v.viewMax.x) / 2, (c.min.x + c.max.x) / 2, 1e-3) << c.what;
        EXPECT_NEAR((v.viewMin.y + v.viewMax.y) / 2, (c.min.y + c.max.y) / 2, 1e-3) << c.what;
    }
}

// ---- copies with history ----

// The hole's menu offers Copy with History; chosen, it copies the hole with
// its whole history (the plate and the placement point, the copies linked to
// one another as the originals are), selects the copy of the hole alone and
// records one command, which Undo takes back whole. The originals keep
// their links.
TEST_F(ProgramSolidTools, CopyWithHistoryFromTheContextMenuCopiesAFeatureWithItsInputs) {
    SolidClass* hole = MakePlateWithHole();
    ASSERT_NE(hole, nullptr);
    ASSERT_TRUE(hole->Body());
    EntData* plate = nullptr;
    ASSERT_TRUE(link_FindHistoryParent(hole, 1, &plate));
    const double volume = Volume(hole);
    ASSERT_GT(volume, 0);
    const Pt3D on(3, 3, 0);

    const int32_t item = OfferedItem(on, kTextCopyWithHistory);
    ASSERT_GT(item, 0);

    const int32_t live = LiveCount();
    const size_t commands = UndoNames().size();
    ASSERT_TRUE(Play(RightClick(on, ENTMENU_BASE_ENTITY, item)));
    ASSERT_EQ(UndoNames().size(), commands + 1);
    EXPECT_EQ(UndoNames().back(), app_Text(kTextCopyWithHistoryUndo));
    ASSERT_EQ(gSelect->Count(), 1);
    SolidClass* copy = solid_Of(gSelect->Record(0).entity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, hole);
    EXPECT_EQ(copy->IsSubType(), solidsub::holePlain);
    EXPECT_TRUE(Live(copy));
    EXPECT_NEAR(Volume(copy), volume, 1e-6 * volume);
    EntData* plateCopy = nullptr;
    ASSERT_TRUE(link_FindHistoryParent(copy, 1, &plateCopy));
    EXPECT_NE(plateCopy, plate) << "the copy's history is a copy of the plate";
    EXPECT_TRUE(Live(plateCopy));
    EntData* placementCopy = nullptr;
    ASSERT_TRUE(link_FindParent(copy->LinkHead(), LINK_FEATURE_POINT, 1, &placementCopy));
    ASSERT_NE(placementCopy, nullptr);
    EXPECT_EQ(placementCopy->RefPts(0).x, -3);
    EntData* placement = nullptr;
    ASSERT_TRUE(link_FindParent(hole->LinkHead(), LINK_FEATURE_POINT, 1, &placement));
    EXPECT_NE(placementCopy, placement);
    EXPECT_GE(LiveCount(), live + 3) << "the hole, the plate and the point were copied";
    EntData* stillPlate = nullptr;
    EXPECT_TRUE(link_FindHistoryParent(hole, 1, &stillPlate));
    EXPECT_EQ(stillPlate, plate);

    undo_GetCurrent()->PerformUndo(0);
    EXPECT_EQ(LiveCount(), live) << "Undo takes back every entity the copy made";
    EXPECT_TRUE(Live(hole));
}

// A linked instance of the hole, 12 to the right, is detached from the
// hole's history through its menu: a copy with history takes its place in
// the selection, the instance is deleted, one command; Undo brings the
// instance back and takes every copy away.
TEST_F(ProgramSolidTools, DetachInstanceFromTheContextMenuReplacesItByACopyWithHistory) {
    SolidClass* hole = MakePlateWithHole();
    ASSERT_NE(hole, nullptr);
    EntData* instance = nullptr;
    InScene([&] {
        Matrix3D right;
        right.Translate(12, 0, 0);
        right.SetType(MATRIX3D_TRANSLATION);
        ASSERT_EQ(inst_MakeInstance(hole, &instance, right), 1);
        ASSERT_NE(instance, nullptr);
        Add(instance);
    });
    win_RedrawAllWindows(1);
    const double volume = Volume(solid_Of(instance));
    ASSERT_GT(volume, 0);
    const Pt3D on(15, 3, 0);
    const int32_t item = OfferedItem(on, kTextDetach);
    ASSERT_GT(item, 0);

    const int32_t live = LiveCount();
    const size_t commands = UndoNames().size();
    ASSERT_TRUE(Play(RightClick(on, ENTMENU_BASE_ENTITY, item)));
    ASSERT_EQ(UndoNames().size(), commands + 1);
    EXPECT_EQ(UndoNames().back(), app_Text(kTextDetachUndo));
    EXPECT_EQ(instance->Flags().DeleteState(), ENT_DELETED);
    ASSERT_EQ(gSelect->Count(), 1);
    SolidClass* copy = solid_Of(gSelect->Record(0).entity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, instance);
    EXPECT_TRUE(Live(copy));
    EXPECT_NEAR(Volume(copy), volume, 1e-6 * volume);

    undo_GetCurrent()->PerformUndo(0);
    EXPECT_TRUE(Live(instance));
    EXPECT_EQ(LiveCount(), live);
}

// ---- Simplify and Object Resolution ----

// A block 4 x 4 x 2 stretched to twice its length along x, which turns its
// planes into free-form surfaces, and cut across by the plane x = 1: four of
// its faces lie in two halves on one surface each. A solid without a history.
SolidClass* CutStretchedBlock() {
    tvk::Frame centre;
    const tvk::OpResult block = tvk::makeBlock(centre, 4, 4, 2);
    if (!block.ok())
        return nullptr;
    tvk::Matrix34 stretch;
    stretch.m[0][0] = 2;
    const tvk::OpResult stretched = tvk::transformAffine(*block.body, stretch);
    // A wall across x whose face at x = 1 cuts the stretched block's faces.
    tvk::Frame across;
    across.xAxis = {0, 1, 0};
    across.yAxis = {0, 0, 1};
    const tvk::OpResult wall = tvk::makeBlock(across, 20, 20, 2);
    if (!stretched.ok() || !wall.ok())
        return nullptr;
    int face = -1;
    for (int f = 0; f < wall.body->faceCount(); ++f) {
        tvk::FaceFrame frame;
        if (tvk::faceFrame(*wall.body, f, frame) && std::fabs(frame.point.x - 1) < 1e-9)
            face = f;
    }
    const tvk::OpResult sheet = tvk::sheetFromFace(*wall.body, face);
    if (face < 0 || !sheet.ok())
        return nullptr;
    const tvk::OpResult cut = tvk::imprintSection(*stretched.body, *sheet.body);
    if (!cut.ok() || cut.body->faceCount() != 10)
        return nullptr;
    auto* solid = new SolidClass();
    solid->SetSubType(solidsub::plain);
    if (GEI_HandOver(solid, cut.body) == 0) {
        delete solid;
        return nullptr;
    }
    return solid;
}

// Edit > Simplify on a solid reports its faces as the kernel's simplifier
// counts them: a block's six planes are examined and none converted, and
// the block stays; the cut stretched block's ten free-form faces become six
// faces, most of them planes again, so the simplified copy takes its place
// in one command, which Undo takes back.
TEST_F(ProgramSolidTools, SimplifyReportsASolidsFacesAndReplacesItByTheKernelsSimplerBody) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    SolidClass* cut = nullptr;
    InScene([&] {
        cut = CutStretchedBlock();
        ASSERT_NE(cut, nullptr);
        Add(cut);
    });
    msgbox_SetAnswerHook(RecordBox);
    auto report = [](int examined, int spline, int converted) {
        return app_Text(4981) + " " + std::to_string(examined) + " " + app_Text(4985) + ".\r" +
               app_Text(4983) + " " + std::to_string(spline) + " " + app_Text(4986) + " " +
               std::to_string(converted) + " " + app_Text(4987) + ".";
    };
    struct Case {
        SolidClass* solid;
        std::string report;
        bool replaced;
    };
    const Case cases[] = {{block, report(6, 0, 0), false}, {cut, report(10, 10, 8), true}};
    for (const Case& c : cases) {
        g_boxes.clear();
        gSelect->DeselectAll(true);
        gSelect->Select(c.solid, true, 1, true);
        const int32_t live = LiveCount();
        const size_t commands = UndoNames().size();
        ASSERT_TRUE(Run(Session().Menu(MENU_EDIT, 17)));
        ASSERT_EQ(g_boxes.size(), 1u) << c.report;
        EXPECT_EQ(g_boxes[0], c.report);
        EXPECT_EQ(Live(c.solid), !c.replaced) << c.report;
        EXPECT_EQ(UndoNames().size(), commands + (c.replaced ? 1 : 0)) << c.report;
        if (!c.replaced)
            continue;
        SolidClass* simplified = solid_Of(ModelList->TailEntity());
        ASSERT_NE(simplified, nullptr);
        EXPECT_TRUE(Live(simplified));
        EXPECT_EQ(simplified->Body()->faceCount(), 6);
        EXPECT_NEAR(Volume(simplified), Volume(c.solid), 1e-6 * Volume(c.solid));
        EXPECT_EQ(LiveCount(), live);
        undo_GetCurrent()->PerformUndo(0);
        EXPECT_TRUE(Live(c.solid));
        EXPECT_FALSE(Live(simplified));
    }
    msgbox_SetAnswerHook(nullptr);
}

// The resolution of a solid or kernel surface as the entity keeps it.
struct Kept {
    int16_t isoU = 0, isoV = 0, state = 0;
    bool fine = false;
};

Kept KeptOf(EntData* entity) {
    if (const SolidClass* solid = solid_Of(entity))
        return {solid->data.IsoU, solid->data.IsoV, solid->GetSilhouetteMode(), solid->UsesFineFacets()};
    const ASurfClass* surface = asurf_Of(entity);
    return {surface->fields.IsoU, surface->fields.IsoV, surface->GetState(), surface->IsLocked()};
}

void SetKept(EntData* entity, const Kept& k) {
    if (SolidClass* solid = solid_Of(entity)) {
        solid->data.IsoU = k.isoU;
        solid->data.IsoV = k.isoV;
        solid->SetFineFacets(k.fine);
        solid->SetSilhouetteMode(k.state);
        return;
    }
    ASurfClass* surface = asurf_Of(entity);
    surface->fields.IsoU = k.isoU;
    surface->fields.IsoV = k.isoV;
    surface->SetLocked(k.fine);
    surface->SetState(k.state);
}

// Edit > Object Resolution hands the dialog the isoline counts of a solid or
// kernel surface, its silhouette setting and whether it is faceted finely,
// and writes back what the dialog changed in one command (a solid then shows
// its new isolines); Undo gives the old values back.
TEST_F(ProgramSolidTools, ObjectResolutionReadsAndSetsTheIsolinesSilhouetteAndFineFacetsOfBodies) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    ASurfClass* surface = nullptr;
    InScene([&] {
        tvk::Frame centre;
        const tvk::OpResult plate = tvk::makeBlock(centre, 2, 2, 2);
        ASSERT_TRUE(plate.ok());
        const tvk::OpResult sheet = tvk::sheetFromFace(*plate.body, 0);
        ASSERT_TRUE(sheet.ok());
        surface = new ASurfClass();
        ASSERT_EQ(GEI_HandOver(surface, sheet.body), 1);
        Add(surface);
    });
    const Kept before{1, 2, 2, false};
    const Kept after{3, 4, 0, true};
    for (EntData* entity : std::vector<EntData*>{block, surface}) {
        SetKept(entity, before);
        gSelect->Select(entity, true, 1, true);

        SelCmdServices& program = selcmd_Services();
        ResolutionAnswer dialog(program);
        ResolutionResult& a = dialog.answer;
        a.first = after.isoU;
        a.second = after.isoV;
        a.state = after.state != 0;
        a.locked = after.fine;
        a.firstChanged = a.secondChanged = a.stateChanged = a.lockedChanged = true;
        a.displayMode = static_cast<int16_t>(entity->Flags().displayMode);
        selcmd_SetServices(&dialog);
        const size_t commands = UndoNames().size();
        const bool ran = Run(Session().Menu(MENU_EDIT, 14));
        selcmd_SetServices(&program);
        ASSERT_TRUE(ran);

        const int32_t category = entity->Category();
        ASSERT_EQ(dialog.objects.size(), 1u) << category;
        const ResolutionObject& given = dialog.objects[0];
        EXPECT_EQ(given.category, category);
        EXPECT_EQ(given.values.first, before.isoU) << category;
        EXPECT_EQ(given.values.second, before.isoV) << category;
        EXPECT_EQ(given.values.state, before.state) << category;
        EXPECT_EQ(given.values.locked, before.fine) << category;

        const Kept now = KeptOf(entity);
        EXPECT_EQ(now.isoU, after.isoU) << category;
        EXPECT_EQ(now.isoV, after.isoV) << category;
        EXPECT_EQ(now.state, after.state) << category;
        EXPECT_EQ(now.fine, after.fine) << category;
        if (entity == block)
            EXPECT_FALSE(block->IsoCurves().empty()) << "the new isolines are shown";
        ASSERT_EQ(UndoNames().size(), commands + 1) << category;
        EXPECT_EQ(UndoNames().back(), app_Text(899));

        undo_GetCurrent()->PerformUndo(0);
        const Kept undone = KeptOf(entity);
        EXPECT_EQ(undone.isoU, before.isoU) << category;
        EXPECT_EQ(undone.isoV, before.isoV) << category;
        EXPECT_EQ(undone.state, before.state) << category;
        EXPECT_EQ(undone.fine, before.fine) << category;
    }
}

// Edit > Object Resolution... opens the program's own dialog over the
// selected block: Cancel leaves the block's code as it was and records
// nothing; the code 5 radio clicked and OK sets the block to code 5 as one
// command.
TEST_F(ProgramSolidTools, ObjectResolutionsDialogSetsCodeFiveByOkAndCancelChangesNothing) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    block->Flags().displayMode = 2;
    gSelect->Select(block, true, 1, true);
    struct Case {
        const char* what;
        int32_t button;
        uint8_t code;
        size_t commands;
    };
    const Case cases[] = {{"Cancel", KEL_ID_CANCEL, 2, 0}, {"OK", KEL_ID_OK, 5, 1}};
    for (const Case& c : cases) {
        const size_t commands = UndoNames().size();
        bool answered = false;
        AnswerNextDialog<kelObjectResDlgC>([&](kelObjectResDlgC* d) {
            answered = true;
            auto* code5 = dynamic_cast<kelRadioBtnControl*>(d->FindControl(OBJRES_RES4 + 1));
            ASSERT_NE(code5, nullptr);
            code5->SetCheck(true);
            kelEventRadioBtn clicked(KEL_RADIO_CLICKED);
            d->HandleEvent(OBJRES_RES4 + 1, &clicked);
            PressDialogButton(d, c.button);
        });
        app_DoMenuCommand(MENU_EDIT, 14);
        EXPECT_TRUE(answered) << c.what << ": no Object Resolution dialog came";
        EXPECT_EQ(block->Flags().displayMode, c.code) << c.what;
        ASSERT_EQ(UndoNames().size(), commands + c.commands) << c.what;
        if (c.commands != 0)
            EXPECT_EQ(UndoNames().back(), app_Text(899));
    }
}

// ---- the handle drag ----

// With a solid selected alone and the Select tool running, a press on the
// view marker (stood in for at (20, 20)) and a drag 5 units to the right
// move the solid with the pointer: a block moves itself, a hole feature
// moves as a transformed instance put in its place, the feature hidden.
// Either is one "Move" command that Undo takes back; a press released in
// place moves nothing and records nothing.
TEST_F(ProgramSolidTools, ASolidDraggedByItsHandleWithTheSelectToolMovesAsOneCommand) {
    struct Case {
        const char* what;
        bool history;
    };
    const Case cases[] = {{"a block", false}, {"a hole feature", true}};
    for (const Case& c : cases) {
        SolidClass* solid = c.history ? MakePlateWithHole() : MakeBlock();
        ASSERT_NE(solid, nullptr) << c.what;
        Pt3D min0, max0;
        BodyBox(solid, &min0, &max0);
        gSelect->DeselectAll(true);
        gSelect->Select(solid, true, 1, true);
        int h = 0, v = 0;
        DrawingSession::Pixel({20, 20, 0}, &h, &v);
        SelectToolServices& program = selecttool_Services();
        MarkerAt marker(program, h, v);
        selecttool_SetServices(&marker);

        const size_t commands = UndoNames().size();
        const bool still = Run(Session().Press({20, 20, 0}).Wait(300).Release({20, 20, 0}));
        EXPECT_EQ(UndoNames().size(), commands) << c.what << ": a press released in place";

        const bool dragged = Run(Session().Drag({20, 20, 0}, {25, 20, 0}));
        selecttool_SetServices(&program);
        ASSERT_TRUE(still);
        ASSERT_TRUE(dragged);
        ASSERT_EQ(UndoNames().size(), commands + 1) << c.what;
        EXPECT_EQ(UndoNames().back(), app_Text(951));
        SolidClass* moved = c.history ? solid_Of(gSelect->Record(0).entity) : solid;
        ASSERT_NE(moved, nullptr) << c.what;
        EXPECT_EQ(moved != solid, c.history) << c.what;
        if (c.history) {
            EXPECT_EQ(moved->IsSubType(), solidsub::instance);
            EXPECT_NE(solid->Flags().hiddenState, 0) << "the feature is hidden behind its instance";
        }
        Pt3D min1, max1;
        BodyBox(moved, &min1, &max1);
        EXPECT_NEAR(min1.x, min0.x + 5, 1e-6) << c.what;
        EXPECT_NEAR(max1.x, max0.x + 5, 1e-6) << c.what;
        EXPECT_NEAR(min1.y, min0.y, 1e-6) << c.what;

        undo_GetCurrent()->PerformUndo(0);
        Pt3D min2, max2;
        BodyBox(solid, &min2, &max2);
        EXPECT_NEAR(min2.x, min0.x, 1e-6) << c.what;
        EXPECT_EQ(solid->Flags().hiddenState, 0) << c.what;
        if (c.history)
            EXPECT_FALSE(Live(moved)) << "Undo takes the instance away";
        solid->Flags().SetDeleteState(ENT_DELETED);
        win_RedrawAllWindows(1);
    }
}

// ---- the pick restart ----

// A pick of two lines is running; after the first line is picked the model
// changes under it (the selection port hears of it as the shell tells it
// when a drawing window closes): the pick starts again, the first line is
// no longer picked, and it takes two more lines to end it.
TEST_F(ProgramSolidTools, ARunningPickStartsAgainWhenTheModelChangesUnderIt) {
    std::vector<LineClass*> lines;
    InScene([&] {
        for (double y : {-20.0, 0.0, 20.0}) {
            const Pt3D a(-30, y, 0), b(30, y, 0);
            lines.push_back(Add(new LineClass(&a, &b)));
        }
    });
    win_RedrawAllWindows(1);
    PickRequest request = gSelect->SelectionMask;
    request.minimumCount = 2;
    request.shiftHint = 0;
    DrawingSession s = Session();
    s.Click({-10, -20, 0}).Do([&] {
        EXPECT_EQ(lines[0]->Flags().selected, 1);
        selection_Port().RaisePickRestart();
    });
    s.Click({-10, 0, 0}).Do([&] {
        EXPECT_EQ(gSelect->Count(), 1) << "the restarted pick goes on after one line";
    });
    s.Click({-10, 20, 0});
    ASSERT_TRUE(PickWith(request, s));
    ASSERT_EQ(gSelect->Count(), 2);
    EXPECT_EQ(gSelect->Record(0).entity, lines[1]);
    EXPECT_EQ(gSelect->Record(1).entity, lines[2]);
    EXPECT_EQ(lines[0]->Flags().selected, 0);
}

// ---- facets before the view turns ----

// With the model shown as wireframe at rest and shaded while it turns, a
// block whose facets are stale is faceted when the user starts turning the
// view, with the trackball's ball or with the view palette's rotation: a
// press and release without a move draws no turning frame, and the
// wireframe drawn at the end needs no facets, so only the preparation gives
// the block its facets.
TEST_F(ProgramSolidTools, TurningTheViewFacetsAShadedSolidFirst) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(gRenderOptions, nullptr);
    gRenderOptions->staticMode = RENDER_WIREFRAME;
    gRenderOptions->dynamicMode = RENDER_GOURAUD;
    shell_Services().TreeCreate();
    ASSERT_NE(gTrackball, nullptr);
    gTrackball->face = TBALL_FACE_COMPACT;
    globals->SetPaletteShown(TBALL_PALETTE_SLOT, true);
    int x = 0, y = 0;
    DrawingSession::Pixel({0, 0, 0}, &x, &y);
    struct Case {
        const char* what;
        std::function<void()> turn;
    };
    const Case cases[] = {
        {"the trackball's ball",
         [&] {
             JournalBuilder press(gTrackball->window);
             press.At(5000).Move(50, 52).Press(50, 52).Release(50, 52).Empty().Wait(60);
             ASSERT_TRUE(Play(press));
         }},
        {"the view palette's rotation",
         [&] {
             JournalBuilder press(window_);
             press.At(9000).Move(x, y).Press(x, y).Release(x, y).Empty();
             script_.Start(press.Events());
             EXPECT_TRUE(viewtool_Services().DynRotate(VIEWTOOL_FROM_COMMAND));
             script_.Stop();
         }},
    };
    for (const Case& c : cases) {
        block->ClearFacets();
        ASSERT_TRUE(block->FacetsStale());
        c.turn();
        EXPECT_FALSE(block->FacetsStale()) << c.what;
        const FaceListClass* faces = block->FacetList(false);
        ASSERT_NE(faces, nullptr) << c.what;
        EXPECT_EQ(faces->GetCount(), 6) << c.what;
    }
    shell_Services().TreeDelete();
}

}  // namespace
}  // namespace torvex::test
