// The commands on the selection on a model of real lines and small fakes,
// with a real undo history and selection set and scripted services:
//   - draw order: the moves of A and C among A B C D, repeats, the ends, the
//     saved order given back by Undo (one command);
//   - Reverse, Simplify (curves and bodies, the links moved to the
//     replacement), pen colour, layer moves, defining points, Object
//     Resolution, each one command and nothing recorded when nothing changes;
//   - the eye dropper: a pick per command, the filters, the source found
//     again before each copy, the layer only where the document has it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/math/matrix3d.h"
#include "modeling/penui/penui_services.h"
#include "modeling/ports/solid_port.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/selcmds/eyedrop.h"
#include "modeling/selcmds/order.h"
#include "modeling/selcmds/reverse.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/selcmds/simplify.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// An entity of any type whose changes go to the history; a body fake copies itself.
class FakeEntity : public EntData {
  public:
    // Starts as shown, since a new entity is built directly and not through a command that would
    // set the flag.
    FakeEntity(int32_t type, uint8_t subType = 0) {
        SetType(type);
        SetSubType(subType);
        Flags().shown = 1;
    }
    // Hands each change to the current history, so the tests can count commands and actions on
    // fakes just as on real lines.
    int16_t Undo(int action, int32_t value) override { return undo_RecordEntity(this, action, value); }
    // Copies only type, subtype and layer and ignores the matrix. Links are not copied, so a
    // dependant found on the copy was moved there by the command. The caller receives a new object
    // to take over.
    EntData* Clone(const Matrix3D&) const override {
        auto* copy = new FakeEntity(Type(), Flags().subType);
        copy->Flags().layer = Flags().layer;
        return copy;
    }
    int32_t Category() const override { return Type(); }
    // Only counts. No geometry changes, so a test sees how often an entity was turned and not
    // which way it points.
    void Reverse() override { ++reversals; }
    int reversals = 0;
};

// Keeps the selection in the entity's own flag and gives every entity the same scripted face list.
// An empty list means that no faces are being picked.
class BytePort : public SelectionPort {
  public:
    void SetEntitySelected(EntData& entity, bool selected) override {
        entity.Flags().selected = selected ? 1 : 0;
    }
    bool PickingFaces() const override { return !faces.empty(); }
    int32_t CollectPickedFaces(EntData&, std::vector<int32_t>* out) override {
        *out = faces;
        return static_cast<int32_t>(faces.size());
    }
    std::vector<int32_t> faces;
};

// Solids with per-face colours, six faces each.
class FaceColours : public SolidPort {
  public:
    // The count comes first because at() throws for a solid that has no entry. A solid whose map
    // was emptied counts as having no face colours.
    bool HasFaceColors(EntData& solid) const override {
        return colours.count(&solid) && !colours.at(&solid).empty();
    }
    // Leaves an empty map behind instead of erasing the entry, so a test can compare the result
    // with {}.
    void RemoveFaceColors(EntData& solid) override { colours[&solid].clear(); }
    void SetFaceColor(EntData& solid, int32_t face, const Color8& color) override {
        colours[&solid][face] = color;
    }
    std::map<EntData*, std::map<int32_t, Color8>> colours;
};

class SixFaces : public PenUiServices {
  public:
    // With six faces on every solid, a picked list of 1 to 6 means the whole solid and a shorter
    // one means some of it.
    int SolidFaceCount(EntData&) const override { return 6; }
};

// Answers the commands from scripted fields and records what they ask, tell and redraw. The tests
// set the fields first, run a command and then read the records.
class FakeServices : public SelCmdServices {
  public:
    // Turns a text number into a readable mark, 900 into "T900", so expected names and messages do
    // not depend on the real wording.
    std::string Text(uint32_t id) override { return "T" + std::to_string(id); }
    void Status(const std::string& text) override { status.push_back(text); }
    // Text and caption are joined with a bar into one string, as in "T5859|T5782", so one
    // comparison covers both.
    bool Ask(const std::string& text, const std::string& caption) override {
        asked.push_back(text + "|" + caption);
        return answer;
    }
    void Inform(const std::string& text, const std::string& caption) override {
        informed.push_back(text + "|" + caption);
    }
    void RedrawActive() override { ++redraws; }
    // Plays one step of the script per call. When the script has run out, it raises the leave mark
    // and answers false, so a tool that picks in a loop comes to an end.
    bool PickEntities(PickRequest& request) override {
        requests.push_back(request);
        if (picks.empty()) {
            leave = true;
            return false;
        }
        // A copy, not a reference: the erase on the next line would destroy the step or put the
        // following one in its place.
        auto step = picks.front();
        picks.erase(picks.begin());
        for (EntData* e : step.entities) {
            PickResult r;
            r.entity = e;
            gSelect->AddRecord(r, 1, false);
        }
        // Runs after the records are added but before the tool gets its answer. A test can thus
        // delete the source or change the window in the middle of a pick.
        if (step.then)
            step.then();
        // A step with no entities answers false without raising the leave mark; a script that
        // wants the tool to leave must set it in its own function.
        return !step.entities.empty();
    }
    bool LeaveRequested() override { return leave; }
    void ClearLeave() override { leave = false; }
    int16_t CurrentDrawWindow() override { return window; }
    bool SelectToolCurrent() override { return true; }
    // Only the presence of the list matters, not the number stored with it. Clearing the map
    // closes every document at once.
    bool DocumentOpen(const EntListClass* list) override { return openDocuments.count(list) != 0; }
    // Confirms without touching the filters, so the values that a test has set are the ones the
    // tool works with.
    bool ShowFilterDialog(int16_t*) override {
        ++filterDialogs;
        return true;
    }
    // Gives back the scripted face counts and leaves the body as it is. Whether the body gets
    // replaced is therefore decided by these numbers alone.
    bool SimplifyBody(EntData&, SimplifyFaces* faces) override {
        *faces = bodyFaces;
        return true;
    }
    // An entity without an entry answers false and leaves the values untouched.
    bool Resolution(EntData& e, ResolutionValues* v) override {
        if (resolutions.count(&e) == 0)
            return false;
        *v = resolutions[&e];
        return true;
    }
    void SetResolution(EntData& e, const ResolutionValues& v) override { resolutions[&e] = v; }
    // The objects are stored before the answer is chosen, so a test can still look at what was
    // offered when the dialog is cancelled.
    bool ObjectResolutionDialog(const std::vector<ResolutionObject>& objects, ResolutionResult* r) override {
        shownObjects = objects;
        if (!resolutionOk)
            return false;
        *r = resolution;
        return true;
    }
    // Keeps the last state for each pair of menu and item; a later call for the same row replaces
    // the earlier one.
    void MenuCheck(int16_t menu, int16_t item, bool on) override { checks[{menu, item}] = on; }
    bool CopyDimStyle(const EntData&, EntData& d) override {
        styled.push_back(&d);
        return true;
    }
    bool CopyTextFont(const EntData&, EntData& d) override {
        fonted.push_back(&d);
        return true;
    }
    std::vector<EntData*> styled, fonted;

    struct Pick {
        std::vector<EntData*> entities;
        // Optional, so a plain pick can be written as {{line}} and only steps with a side effect
        // name a function.
        std::function<void()> then = {};
    };
    std::vector<Pick> picks;
    std::vector<PickRequest> requests;
    bool leave = false;
    int16_t window = 1;
    std::map<const EntListClass*, int> openDocuments;
    std::vector<std::string> status, asked, informed;
    bool answer = true;
    int redraws = 0;
    int filterDialogs = 0;
    SimplifyFaces bodyFaces;
    std::map<EntData*, ResolutionValues> resolutions;
    bool resolutionOk = true;
    ResolutionResult resolution;
    std::vector<ResolutionObject> shownObjects;
    std::map<std::pair<int16_t, int16_t>, bool> checks;
};

// Puts a fresh model, layer table, history, settings and services behind the program's global
// pointers for each test. The old settings pointer is kept and given back, and the other pointers
// are set to null at the end.
class SelCmds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { QtApp(); }
    void SetUp() override {
        savedGlobals_ = globals;
        state_ = std::make_unique<AppSettings>();
        globals = state_.get();
        ModelList = &model_;
        CurrentLayerTable = &layers_;
        undo_SetCurrent(&history_);
        selcmd_SetServices(&fake_);
        selection_SetPort(&port_);
        selection_Create();
        // The eye dropper goes on only while its source's document is open, so the model has to be
        // listed here.
        fake_.openDocuments[&model_] = 1;
        // The four filters live outside the fixture and keep their values between tests. Each test
        // starts with all of them on, whatever the one before it switched off.
        for (int i = 0; i < 4; ++i)
            Filters()[i] = 1;
    }
    void TearDown() override {
        // The selection goes first, while the services, the port and the model's entities are all
        // still there.
        selection_Delete();
        selcmd_SetServices(nullptr);
        selection_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
        state_.reset();
        globals = savedGlobals_;
    }
    static int16_t* Filters() { return eyedrop_Filters(); }

    // The line runs from x = 0 to x = 5 at the given height. A reversed line is then recognised by
    // its first point alone, whose x goes from 0 to 5.
    LineClass* Line(double y, bool selected = true) {
        const Pt3D a(0, y, 0), b(5, y, 0);
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(model_.Append(line));
        // Selected by its flag only, with no record in gSelect. Tests that need edge records add
        // them separately.
        line->Flags().selected = selected ? 1 : 0;
        return line;
    }
    FakeEntity* Fake(int32_t type, bool selected = true, uint8_t subType = 0) {
        auto* e = new FakeEntity(type, subType);
        EXPECT_TRUE(model_.Append(e));
        e->Flags().selected = selected ? 1 : 0;
        return e;
    }
    std::vector<EntData*> Order() const { return model_.Order(); }
    std::string TopName() const {
        return history_.TopUndoCmd() != nullptr ? history_.TopUndoCmd()->Name() : std::string();
    }

    AppSettings* savedGlobals_ = nullptr;
    std::unique_ptr<AppSettings> state_;
    // The list owns what it holds, so the entities made with new in the helpers are not deleted by
    // the tests.
    EntListClass model_{EntListOwnership::Owning};
    LayerClass layers_{1, 0};
    UndoList history_;
    FakeServices fake_;
    BytePort port_;
};

// ---- draw order ----

TEST_F(SelCmds, DrawOrderMovesTheSelectionAndUndoGivesTheOrderBack) {
    // With A and C selected, sending to back gives C A B D and bringing to front B D A C; a repeat
    // of either changes nothing. The one-step modes move only the first selected entity: forward
    // gives B A C D, then B C A D. Backward finds A at the head already and moves nothing, not
    // even C.
    struct Case {
        const char* name;
        int16_t mode;
        std::vector<int> after;       // indices into A B C D
        std::vector<int> afterAgain;  // the same move repeated
        int commands;                 // commands recorded by both moves
    };
    // A and C selected.
    const Case cases[] = {
        {"send to back", ORDER_TO_BACK, {2, 0, 1, 3}, {2, 0, 1, 3}, 1},
        {"bring to front", ORDER_TO_FRONT, {1, 3, 0, 2}, {1, 3, 0, 2}, 1},
        {"bring forward", ORDER_FORWARD, {1, 0, 2, 3}, {1, 2, 0, 3}, 2},
        {"send backward", ORDER_BACKWARD, {0, 1, 2, 3}, {0, 1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with four new lines and an empty history, so CountUndo gives only the
        // commands of its own two moves.
        model_.Clear(1);
        history_.Clear();
        std::vector<EntData*> e = {Line(0), Line(1, false), Line(2), Line(3, false)};
        const std::vector<EntData*> before = Order();
        // Turns the indices of the table into the entities of this pass, so both expected orders
        // can be compared by pointer.
        auto order = [&](const std::vector<int>& idx) {
            std::vector<EntData*> out;
            for (int i : idx)
                out.push_back(e[static_cast<std::size_t>(i)]);
            return out;
        };
        const int redraws = fake_.redraws;
        order_Command(c.mode);
        EXPECT_EQ(Order(), order(c.after));
        order_Command(c.mode);
        EXPECT_EQ(Order(), order(c.afterAgain));
        EXPECT_EQ(fake_.redraws, redraws + 2) << "every move redraws, even one that changes nothing";
        EXPECT_EQ(history_.CountUndo(), c.commands);
        // Undoes as many commands as were recorded, which must lead back to the first order. The
        // single redo below then gives the order after the first move, not after the second.
        for (int i = 0; i < c.commands; ++i)
            undo_Undo(0);
        EXPECT_EQ(Order(), before);
        if (c.commands > 0) {
            undo_Redo(0);
            EXPECT_EQ(Order(), order(c.after));
        }
    }
}

// A move that cannot go further still redraws but records no command. With nothing selected there
// is not even a redraw, only a message in the status line, so the count stays at 2.
TEST_F(SelCmds, DrawOrderAtTheEndsOnlyRedrawsAndNothingSelectedOnlyTells) {
    EntData* a = Line(0);
    EntData* b = Line(1, false);
    order_Command(ORDER_BACKWARD);  // the head one step back
    b->Flags().selected = 1;
    a->Flags().selected = 0;
    order_Command(ORDER_FORWARD);  // the tail one step forward
    EXPECT_EQ(Order(), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(fake_.redraws, 2);
    EXPECT_EQ(history_.CountUndo(), 0);
    b->Flags().selected = 0;
    order_Command(ORDER_TO_BACK);
    EXPECT_EQ(fake_.status, std::vector<std::string>{"T696"});
    EXPECT_EQ(fake_.redraws, 2);
}

// ---- Reverse ----

TEST_F(SelCmds, ReverseTurnsALineInOneCommandAndAMeshAndAsksForAnAreaLight) {
    LineClass* line = Line(0);
    FakeEntity* mesh = Fake(ENT_MESH);
    rev_ReverseCommand();
    EXPECT_EQ(line->RefPts(0), Pt3D(5, 0, 0));
    EXPECT_EQ(line->RefPts(1), Pt3D(0, 0, 0));
    EXPECT_EQ(mesh->reversals, 1);
    // The line and the mesh are turned together and share one command, so a single undo is enough.
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(TopName(), "T900");
    undo_Undo(0);
    EXPECT_EQ(line->RefPts(0), Pt3D(0, 0, 0));

    // A line the selection set names twice (two edge records) turns once,
    // beside a line named once.
    mesh->Flags().selected = 0;
    LineClass* other = Line(1);
    for (const auto& [entity, id] : {std::pair<EntData*, int32_t>{line, 1}, {line, 2}, {other, 1}}) {
        PickResult record;
        record.entity = entity;
        // Both edge records of the line name the same entity under different ids. The command has
        // to go by entity, not by record.
        record.kind = PICK_KIND_EDGE;
        record.ids = {id};
        ASSERT_TRUE(gSelect->AddRecord(record, 1, false));
    }
    rev_ReverseCommand();
    // Two turns would cancel out and bring the first point back to x = 0, so the 5 shows that the
    // second record did not turn the line again.
    EXPECT_EQ(line->RefPts(0), Pt3D(5, 0, 0));
    EXPECT_EQ(other->RefPts(0), Pt3D(5, 1, 0));
    undo_Undo(0);
    EXPECT_EQ(line->RefPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(other->RefPts(0), Pt3D(0, 1, 0));
    // Drops the edge records. The flag of the second line is cleared as well, because the command
    // also takes entities that are selected by flag alone.
    gSelect->DeselectAll(false);
    other->Flags().selected = 0;

    // An area light shining from a surface: declined, nothing is turned.
    line->Flags().selected = 0;
    mesh->Flags().selected = 0;
    FakeEntity* light = Fake(ENT_LIGHT, true, 6);
    FakeEntity* surface = Fake(ENT_ASURF, false);
    // This link is how the command gets from the selected light to the surface, which is not
    // selected itself.
    link_Add(surface, light, 127, 1, 0);
    fake_.answer = false;
    rev_ReverseCommand();
    ASSERT_EQ(fake_.asked.size(), 1u);
    // The question is made of four texts on separate lines, with the caption after the bar. It is
    // asked before anything is turned, so a No leaves both counts at 0.
    EXPECT_EQ(fake_.asked[0], "T5695\nT5696\nT5697\nT5698|T3986");
    EXPECT_EQ(surface->reversals, 0);
    EXPECT_EQ(light->reversals, 0);
    fake_.answer = true;
    rev_ReverseCommand();
    // After a Yes the surface is turned in place of the light, whose own count stays at 0.
    EXPECT_EQ(surface->reversals, 1);
    EXPECT_EQ(light->reversals, 0);

    // A solid records its header and the reversal and changes nothing else.
    light->Flags().selected = 0;
    FakeEntity* solid = Fake(ENT_SOLID);
    const int16_t commands = history_.CountUndo();
    rev_ReverseCommand();
    ASSERT_EQ(history_.CountUndo(), commands + 1);
    EXPECT_EQ(history_.TopUndoCmd()->ActionCount(), 2);
    EXPECT_EQ(solid->reversals, 0);

    solid->Flags().selected = 0;
    // With no entity left selected, the command only writes to the status line; the number of
    // commands stays as it was.
    rev_ReverseCommand();
    EXPECT_EQ(fake_.status.back(), "T696");
    EXPECT_EQ(history_.CountUndo(), commands + 1);
}

// ---- Simplify ----

TEST_F(SelCmds, SimplifyReportsCurvesAndReplacesAZeroLengthCurveByAPointWithItsLinks) {
    Line(0);
    SimplifyTotals t;
    simp_SimplifyCommand(&t);
    EXPECT_EQ(t.curvesExamined, 1);
    EXPECT_EQ(t.curvesReplaced, 0);
    // One curve examined and none replaced: the line is 5 long, so it is reported but left alone.
    EXPECT_EQ(fake_.informed, std::vector<std::string>{"T4981 1 T4982\rT4983 0 T4984.|T4743"});
    EXPECT_EQ(history_.CountUndo(), 0) << "nothing replaced, nothing recorded";

    model_.Clear(1);
    const Pt3D p(2, 3, 0);
    // Both ends lie on the same point, which makes a curve of length zero. It is the kind that
    // gets replaced by a point.
    auto* dot = new LineClass(&p, &p);
    model_.Append(dot);
    dot->Flags().selected = 1;
    FakeEntity* dependant = Fake(ENT_MESH, false);
    link_Add(dot, dependant, 99, 1, 0);
    simp_SimplifyCommand(&t);
    EXPECT_EQ(t.curvesReplaced, 1);
    // Three entities: the old line, its dependant and the new point at the tail. The line stays in
    // the list and is only hidden, so that undo can show it again.
    ASSERT_EQ(model_.Count(), 3);
    EntData* point = model_.TailEntity();
    EXPECT_EQ(point->Type(), ENT_POINT);
    EXPECT_EQ(point->RefPts(0), p);
    EXPECT_EQ(dot->Flags().hiddenState, 1);
    EntData* parent = nullptr;
    EXPECT_TRUE(link_FindParent(dependant->LinkHead(), 99, 1, &parent));
    // The link has moved from the line to the point. Otherwise the dependant would still hang on a
    // hidden curve.
    EXPECT_EQ(parent, point);
    // Showing the line and moving the link back belong to the same command, so one undo restores
    // both.
    undo_Undo(0);
    EXPECT_EQ(dot->Flags().hiddenState, 0);
    EXPECT_TRUE(link_FindParent(dependant->LinkHead(), 99, 1, &parent));
    EXPECT_EQ(parent, dot);
}

TEST_F(SelCmds, SimplifyReplacesABodyOnlyWhenSplineFacesWentAndMovesItsLinks) {
    FakeEntity* solid = Fake(ENT_SOLID);
    FakeEntity* dependant = Fake(ENT_MESH, false);
    link_Add(solid, dependant, 99, 1, 0);
    // No spline faces before and none after. The body is examined and reported with its 6 faces,
    // but no copy stays in the model and no command is recorded.
    fake_.bodyFaces = {0, 6, 0, 6};
    SimplifyTotals t;
    simp_SimplifyCommand(&t);
    EXPECT_EQ(model_.Count(), 2);
    EXPECT_EQ(t.faces.splineBefore - t.faces.splineAfter, 0);
    EXPECT_EQ(fake_.informed.back(), "T4981 6 T4985.\rT4983 0 T4986 0 T4987.|T4743");
    EXPECT_EQ(history_.CountUndo(), 0);

    // Again six faces, 4 + 2 before and 1 + 5 after. Four of them were spline faces and one still
    // is, so the message gives 4 and 4 - 1 = 3, and the body is replaced.
    fake_.bodyFaces = {4, 2, 1, 5};
    simp_SimplifyCommand(&t);
    // The old solid is still in the list beside its dependant and the copy. It is only marked as
    // deleted, which lets undo make it live again and hand its links back.
    ASSERT_EQ(model_.Count(), 3);
    EntData* copy = model_.TailEntity();
    EXPECT_EQ(solid->Flags().deleteState, ENT_DELETED);
    EntData* parent = nullptr;
    EXPECT_TRUE(link_FindParent(dependant->LinkHead(), 99, 1, &parent));
    EXPECT_EQ(parent, copy) << "the dependants follow the replacement";
    EXPECT_EQ(fake_.informed.back(), "T4981 6 T4985.\rT4983 4 T4986 3 T4987.|T4743");
    undo_Undo(0);
    EXPECT_EQ(solid->Flags().deleteState, ENT_LIVE);
    EXPECT_TRUE(link_FindParent(dependant->LinkHead(), 99, 1, &parent));
    EXPECT_EQ(parent, solid);
}

// ---- pen, layer, defining points, resolution ----

TEST_F(SelCmds, PenColourGoesToTheSelectionInOneCommandAndNothingSelectedDoesNothing) {
    std::vector<LineClass*> lines = {Line(0), Line(1), Line(2)};
    const Color8 before = lines[0]->Pen().GetColor();
    // The command takes the colour from the default pen, so that has to be set before the call.
    globals->DefaultPen.SetColor(Color8(200, 10, 20));
    // The answer is the number of entities changed, here 3, although they make up one command. The
    // lines stay selected afterwards, so another change can follow.
    EXPECT_EQ(attr_ApplyPenToSelection(ATTR_COLOR, nullptr), 3);
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(TopName(), "T893");
    for (LineClass* l : lines) {
        EXPECT_EQ(l->Pen().GetColor(), Color8(200, 10, 20));
        EXPECT_EQ(l->Flags().selected, 1);
    }
    undo_Undo(0);
    for (LineClass* l : lines)
        EXPECT_EQ(l->Pen().GetColor(), before);
    for (LineClass* l : lines)
        l->Flags().selected = 0;
    // Nothing is selected now, so the answer is 0. The history, emptied by the undo above, must
    // not gain a command without content.
    EXPECT_EQ(attr_ApplyPenToSelection(ATTR_COLOR, nullptr), 0);
    EXPECT_EQ(history_.CountUndo(), 0);
    // The fill colour counts polygons only.
    lines[0]->Flags().selected = 1;
    EXPECT_EQ(attr_ApplyPenToSelection(ATTR_FILL, nullptr), 0);
}

// Pen colour and Reverse on a big selection change and record every entity
// as on a small one, and redraw the view once when done instead of erasing
// and drawing each; a small selection is drawn entity by entity.
TEST_F(SelCmds, ABigSelectionIsChangedInOneCommandAndRedrawnOnce) {
    // Three lines lie below the limit, and SELCMD_REDRAW_EACH_MAX + 1 is the first size above it,
    // so both ways of drawing are covered.
    for (const size_t count : {size_t{3}, SELCMD_REDRAW_EACH_MAX + 1}) {
        SCOPED_TRACE(count);
        std::vector<LineClass*> lines;
        for (size_t i = 0; i < count; ++i)
            lines.push_back(Line(static_cast<double>(i)));
        const Color8 before = lines[0]->Pen().GetColor();
        const int redraws = fake_.redraws;
        // A big selection adds one full redraw for each command, a small one none. After colour
        // and Reverse the count has therefore grown by 2 or by 0.
        const int expected = count > SELCMD_REDRAW_EACH_MAX ? 1 : 0;
        globals->DefaultPen.SetColor(Color8(10, 200, 30));
        EXPECT_EQ(attr_ApplyPenToSelection(ATTR_COLOR, nullptr), static_cast<int32_t>(count));
        EXPECT_EQ(fake_.redraws, redraws + expected);
        rev_ReverseCommand();
        EXPECT_EQ(fake_.redraws, redraws + 2 * expected);
        EXPECT_EQ(history_.CountUndo(), 2);
        // A curve's header and reversal share one action.
        EXPECT_EQ(history_.TopUndoCmd()->ActionCount(), static_cast<int32_t>(count));
        for (LineClass* l : lines) {
            EXPECT_EQ(l->Pen().GetColor(), Color8(10, 200, 30));
            EXPECT_EQ(l->RefPts(0).x, 5.0);
            EXPECT_EQ(l->Flags().selected, 1);
        }
        // The first undo takes back Reverse and the second the colour. Both ends are checked
        // afterwards, so a line that had collapsed onto one point would be noticed.
        undo_Undo(0);
        undo_Undo(0);
        for (LineClass* l : lines) {
            EXPECT_EQ(l->Pen().GetColor(), before);
            EXPECT_EQ(l->RefPts(0).x, 0.0);
            EXPECT_EQ(l->RefPts(1).x, 5.0);
        }
        // Redo runs the commands in their first order, colour and then Reverse, and must reach the
        // same state without the selection being set again.
        undo_Redo(0);
        undo_Redo(0);
        for (LineClass* l : lines) {
            EXPECT_EQ(l->Pen().GetColor(), Color8(10, 200, 30));
            EXPECT_EQ(l->RefPts(0).x, 5.0);
            EXPECT_EQ(l->RefPts(1).x, 0.0);
        }
        // Empties history and model, so the bigger pass also starts from zero commands and from no
        // lines.
        history_.Clear();
        model_.Clear(1);
    }
}

// A solid with face colours: asked once; No keeps them, Yes removes them; with
// faces picked, all of them colour the solid, some only those faces.
TEST_F(SelCmds, PenColourOnASolidAsksAboutItsFaceColoursOrColoursThePickedFaces) {
    FaceColours faces;
    SixFaces six;
    // Both objects are locals of this test, so the ports are set back to null at the end before
    // the objects go out of scope.
    solid_SetPort(&faces);
    penui_SetServices(&six);
    const Color8 red(255, 0, 0), green(0, 255, 0);
    FakeEntity* solid = Fake(ENT_SOLID);
    // An ordinary line in the same selection. It is coloured in all four cases, so the command
    // answers 2 even when only some faces of the solid change.
    Line(0);
    globals->DefaultPen.SetColor(red);
    struct Case {
        const char* name;
        bool answer;
        std::vector<int32_t> picked;
        std::map<int32_t, Color8> after;
        bool solidColoured;
        size_t questions;
    };
    // A No leaves faces 1 and 2 green, and a Yes empties the list; the solid itself turns red both
    // times. Picking all six faces does the same as Yes but asks nothing. Picking 2 and 5 turns
    // just those red, leaves face 1 green and does not touch the solid's own colour.
    const Case cases[] = {
        {"declined", false, {}, {{1, green}, {2, green}}, true, 1},
        {"accepted", true, {}, {}, true, 1},
        {"every face picked", true, {1, 2, 3, 4, 5, 6}, {}, true, 0},
        {"some faces picked", true, {2, 5}, {{1, green}, {2, red}, {5, red}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have changed both the face colours and the solid's pen, so each case
        // sets them again.
        faces.colours[solid] = {{1, green}, {2, green}};
        solid->Pen().SetColor(green);
        port_.faces = c.picked;
        fake_.answer = c.answer;
        fake_.asked.clear();
        EXPECT_EQ(attr_ApplyPenToSelection(ATTR_COLOR, nullptr), 2);
        EXPECT_EQ(faces.colours[solid], c.after);
        EXPECT_EQ(solid->Pen().GetColor() == red, c.solidColoured);
        ASSERT_EQ(fake_.asked.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(fake_.asked[0], "T5859|T5782");
        }
    }
    port_.faces.clear();
    penui_SetServices(nullptr);
    solid_SetPort(nullptr);
}

TEST_F(SelCmds, LayerMovesOnlyWhatChangesAndAHiddenLayerDeselects) {
    const int16_t a = layers_.AddLayer("A", 0, 0);
    const int16_t hidden = layers_.AddLayer("Hidden", 0, 0);
    layers_.SetVisible(hidden, 0);
    LineClass* on = Line(0);
    on->Flags().layer = a;
    // The line is on this layer already, so nothing counts as moved and no command is recorded.
    EXPECT_EQ(layer_MoveSelectionToLayer(a), 0);
    EXPECT_EQ(history_.CountUndo(), 0);
    // No layer has this number. The call answers 0 and leaves the line where it is.
    EXPECT_EQ(layer_MoveSelectionToLayer(999), 0);
    LineClass* other = Line(1);
    // Both lines move, one from layer A and one from the layer it was created on. They are
    // deselected too, because the target layer is not visible.
    EXPECT_EQ(layer_MoveSelectionToLayer(hidden), 2);
    EXPECT_EQ(TopName(), "T2121");
    EXPECT_EQ(on->GetLayer(), hidden);
    EXPECT_EQ(other->GetLayer(), hidden);
    EXPECT_EQ(on->Flags().selected, 0);
    EXPECT_EQ(other->Flags().selected, 0);
    undo_Undo(0);
    EXPECT_EQ(on->GetLayer(), a);
}

TEST_F(SelCmds, DefiningPointsTakeTheOppositeOfTheFirstAndWithoutSelectionTheDefaultFlips) {
    LineClass* first = Line(0);
    LineClass* second = Line(1);
    second->Flags().displayOptions |= 0x01;
    // The first line has its points off, so the command switches all of them on. The second line,
    // which is on already, stays on instead of flipping.
    defpts_ToggleCommand();
    EXPECT_EQ(first->Flags().displayOptions & 0x01, 1);
    EXPECT_EQ(second->Flags().displayOptions & 0x01, 1);
    EXPECT_EQ(TopName(), "T3237");
    // The extra parentheses are needed: the macro would otherwise take the commas inside the
    // braces as breaks between its arguments.
    EXPECT_TRUE((fake_.checks[{int16_t{130}, int16_t{19}}]));
    undo_Undo(0);
    EXPECT_EQ(first->Flags().displayOptions & 0x01, 0);
    // The second line was on before the command. Undo gives each line its own old state, not one
    // common value.
    EXPECT_EQ(second->Flags().displayOptions & 0x01, 1);

    first->Flags().selected = 0;
    second->Flags().selected = 0;
    const int16_t commands = history_.CountUndo();
    defpts_ToggleCommand();
    // With nothing selected only the default for new entities changes. The lines keep their state,
    // no command is recorded, and the menu's check mark follows the default.
    EXPECT_EQ(globals->ShowDefiningPointsDefault, 1);
    EXPECT_EQ(first->Flags().displayOptions & 0x01, 0);
    EXPECT_EQ(history_.CountUndo(), commands);
    EXPECT_TRUE((fake_.checks[{int16_t{130}, int16_t{19}}]));
}

TEST_F(SelCmds, ObjectResolutionAppliesTheDialogsChangesPerCategory) {
    LineClass* curve = Line(0);
    FakeEntity* solid = Fake(ENT_SOLID);
    FakeEntity* mesh = Fake(ENT_MESH);  // not a category the dialog takes
    fake_.resolutions[solid] = {4, 5, 1, false};
    fake_.resolutionOk = false;
    res_ObjectResolutionCommand();
    // The line and the solid are offered, the mesh is not. The line is offered although it has no
    // entry in the scripted resolutions, while the solid brings its own values.
    ASSERT_EQ(fake_.shownObjects.size(), 2u);
    EXPECT_EQ(fake_.shownObjects[0].category, 1);
    EXPECT_EQ(fake_.shownObjects[1].values.second, 5);
    EXPECT_EQ(history_.CountUndo(), 0) << "Cancel changes nothing";

    fake_.resolutionOk = true;
    fake_.resolution = ResolutionResult{};
    res_ObjectResolutionCommand();
    EXPECT_EQ(history_.CountUndo(), 0) << "nothing changed in the dialog";

    // A value counts only together with its changed mark. The first value becomes 9, while the
    // second keeps its 5 because its mark is off.
    fake_.resolution.first = 9;
    fake_.resolution.firstChanged = true;
    fake_.resolution.curveFlag = true;
    fake_.resolution.curveFlagChanged = true;
    res_ObjectResolutionCommand();
    EXPECT_EQ(TopName(), "T899");
    EXPECT_EQ(fake_.resolutions[solid].first, 9);
    EXPECT_EQ(fake_.resolutions[solid].second, 5);
    // The curve flag reaches the line, but the mesh, although selected, is left out of the
    // command.
    EXPECT_NE(curve->Flags().flags & 0x8000u, 0u);
    EXPECT_EQ(mesh->Flags().flags & 0x8000u, 0u);

    // A mix of resolutions answers 255, which no polygon takes as its code.
    FakeEntity* polygon = Fake(ENT_POLY);
    polygon->Flags().displayMode = 3;
    fake_.resolution.displayMode = 255;
    fake_.resolution.displayModeChanged = false;
    res_ObjectResolutionCommand();
    EXPECT_EQ(polygon->Flags().displayMode, 3);
}

// ---- the eye dropper ----

class EyeDropper : public SelCmds {
  protected:
    // Gives the source a colour, pattern, weight and layer of its own, so that a copy of each can
    // be told apart. It is not selected, because the tool gets it through a pick.
    LineClass* Source() {
        source_ = Line(0, false);
        source_->Pen().SetColor(Color8(255, 0, 0));
        source_->Pen().SetPattern(3);
        source_->Pen().SetWeight(2.0f);
        source_->Flags().layer = layers_.AddLayer("A", 0, 0);
        return source_;
    }
    LineClass* source_ = nullptr;
};

TEST_F(EyeDropper, EachPickIsOneCommandAndUndoTakesBackOnePick) {
    Source();
    const int16_t b = layers_.AddLayer("B", 0, 0);
    LineClass* first = Line(1, false);
    LineClass* second = Line(2, false);
    first->Flags().layer = b;
    const LineFont before = second->Pen();
    // The first pick names the source, the second one line, the third a line together with the
    // source itself. A fourth request finds the script empty and ends the tool, so there are four
    // requests but only two commands.
    fake_.picks = {{{source_}}, {{first}}, {{second, source_}}};
    eyedrop_Run();
    EXPECT_EQ(history_.CountUndo(), 2);
    EXPECT_EQ(TopName(), "T3102");
    for (LineClass* d : {first, second}) {
        EXPECT_EQ(d->Pen().GetColor(), Color8(255, 0, 0));
        EXPECT_EQ(d->Pen().GetPattern(), 3);
        EXPECT_FLOAT_EQ(d->Pen().GetWeight(), 2.0f);
        EXPECT_EQ(d->GetLayer(), source_->GetLayer());
    }
    EXPECT_EQ(source_->Pen().GetColor(), Color8(255, 0, 0)) << "the source as destination stays";
    // The source pick takes one entity, the destination picks many.
    ASSERT_EQ(fake_.requests.size(), 4u);
    EXPECT_EQ(fake_.requests[0].maximumCount, 1);
    EXPECT_EQ(fake_.requests[1].minimumCount, 0);
    EXPECT_EQ(fake_.requests[1].maximumCount, 1000);
    // Takes back the last pick only: the second line has its old colour again while the first
    // stays red.
    undo_Undo(0);
    EXPECT_EQ(second->Pen().GetColor(), before.GetColor());
    EXPECT_EQ(first->Pen().GetColor(), Color8(255, 0, 0));
}

TEST_F(EyeDropper, FiltersChooseWhatIsCopiedAndAllOffEndsTheToolUnchanged) {
    Source();
    LineClass* line = Line(1, false);
    const Color8 own = line->Pen().GetColor();
    const int16_t ownLayer = line->GetLayer();
    // The pen filter stays on, so the line takes the pattern but keeps its own colour and layer.
    Filters()[EYEDROP_COLOR] = 0;
    Filters()[EYEDROP_RENDER] = 0;
    Filters()[EYEDROP_LAYER] = 0;
    fake_.picks = {{{source_}}, {{line}}};
    eyedrop_Run();
    EXPECT_EQ(line->Pen().GetPattern(), 3);
    EXPECT_EQ(line->Pen().GetColor(), own) << "the pen without its colour";
    EXPECT_EQ(line->GetLayer(), ownLayer);
    EXPECT_TRUE(fake_.styled.empty()) << "a line takes no dimension style";

    // Dimensions of any kind take the style; texts take the font whatever the filters.
    FakeEntity* dimension = Fake(ENT_DIMENSION, false, 1);
    FakeEntity* otherKind = Fake(ENT_DIMENSION, false, 4);
    FakeEntity* text = Fake(ENT_TEXT, false);
    FakeEntity* otherText = Fake(ENT_TEXT, false);
    // The run before ended by raising the leave mark when its script was used up. It is lowered
    // here so the next run starts without it.
    fake_.leave = false;
    fake_.picks = {{{dimension}}, {{otherKind}}};
    eyedrop_Run();
    EXPECT_EQ(fake_.styled, std::vector<EntData*>{otherKind});
    // The colour filter goes back on when the pen goes off, because with every filter off the tool
    // would end before the second pick.
    Filters()[EYEDROP_PEN] = 0;
    Filters()[EYEDROP_COLOR] = 1;
    fake_.leave = false;
    fake_.picks = {{{text}}, {{otherText}}};
    eyedrop_Run();
    EXPECT_EQ(fake_.fonted, std::vector<EntData*>{otherText});

    // Every filter off, even with no filter dialog: told, nothing changes.
    Filters()[EYEDROP_PEN] = 0;
    Filters()[EYEDROP_COLOR] = 0;
    LineClass* untouched = Line(2, false);
    const int16_t commands = history_.CountUndo();
    fake_.leave = false;
    fake_.picks = {{{source_}}, {{untouched}}};
    eyedrop_Run();
    EXPECT_EQ(fake_.informed, std::vector<std::string>{"T3100|T3101"});
    EXPECT_EQ(history_.CountUndo(), commands);
    EXPECT_NE(untouched->Pen().GetPattern(), 3);
    // Only the source pick was used up. The destination is still waiting in the script, so the
    // tool stopped before asking for it.
    EXPECT_EQ(fake_.picks.size(), 1u) << "the tool ended before the destination pick";
}

TEST_F(EyeDropper, ASourceDeletedOrInAClosedDocumentEndsTheTool) {
    Source();
    LineClass* line = Line(1, false);
    LineClass* later = Line(2, false);
    // The source is deleted while the destination is being picked. The tool looks for it again
    // before it copies, finds it gone and ends, so neither line changes and no command is
    // recorded.
    fake_.picks = {{{source_}}, {{line}, [&] { source_->Flags().SetDeleteState(ENT_DELETED); }}, {{later}}};
    eyedrop_Run();
    EXPECT_NE(line->Pen().GetPattern(), 3);
    EXPECT_EQ(history_.CountUndo(), 0);

    // Another window with its own document: the source's document closed.
    source_->Flags().SetDeleteState(ENT_LIVE);
    fake_.leave = false;
    // The source is live again, but its document is closed during the pick. That alone must stop
    // the copy.
    fake_.picks = {{{source_}}, {{line}, [&] { fake_.openDocuments.clear(); }}};
    eyedrop_Run();
    EXPECT_NE(line->Pen().GetPattern(), 3);
    EXPECT_EQ(history_.CountUndo(), 0);
}

TEST_F(EyeDropper, ItGoesOnInAnotherWindowWithTheSameSource) {
    Source();
    LineClass* line = Line(1, false);
    LineClass* there = Line(2, false);
    // The user activates another drawing window during the destination pick.
    fake_.picks = {{{source_}},
                   {{},
                    [&] {
                        // The pick is broken off with the leave mark up, but the current window
                        // has gone from 1 to 2. The tool takes this as a change of window, keeps
                        // its source and asks for a destination again.
                        fake_.leave = true;
                        fake_.window = 2;
                    }},
                   {{there}}};
    eyedrop_Run();
    EXPECT_EQ(there->Pen().GetPattern(), 3);
    EXPECT_NE(line->Pen().GetPattern(), 3);
    // A closed window ends it instead.
    fake_.leave = false;
    LineClass* after = Line(3, false);
    fake_.picks = {{{source_}},
                   {{},
                    [&] {
                        fake_.leave = true;
                        fake_.window = 3;
                        // The window changes here too, from 2 to 3, which alone would let the tool
                        // go on. The note about the closed window is what ends it, so the last
                        // pick is not copied to.
                        eyedrop_NoteWindowClosed();
                    }},
                   {{after}}};
    eyedrop_Run();
    EXPECT_NE(after->Pen().GetPattern(), 3);
}

}  // namespace
}  // namespace torvex::test
