// Change Type on a model of real curves with a real undo history:
//   - the kind a selection gives, the summary texts, the targets of every kind;
//   - the lines conversions (segments of lines, circles and what is drawn,
//     the polyline of an arc), each source left in place when it gives nothing;
//   - the frame: one undo restores every source and link, "no" to the link
//     question (or a quiet run) records nothing, the current-layer option;
//   - replaced curves keep their dependents and are recorded once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/dialogs/modeling/changetype/changetype.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/display/window/window_system.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace torvex::test {
namespace {

// Status port that keeps each text it is handed, so a test can look at the last message once a
// conversion has run.
class StatusLog : public StatusPort {
  public:
    void ui_ShowStatus(int16_t, int16_t, const char* text) override {
        // A null text is kept as an empty string, since building a std::string from a null pointer
        // is undefined.
        said.push_back(text != nullptr ? text : "");
    }
    std::vector<std::string> said;
};

// Number of message boxes raised. It lives at namespace scope because the answer hook is a lambda
// without captures and can reach nothing of the fixture.
int g_asked = 0;

// Records which windows become the target of drawing.
class PortRecorder : public WindowSystem {
  public:
    // Packs both arguments into one number, so window 4 with mode 0 reads 40. The pairs stay
    // distinct as long as the mode is a single digit.
    void SetPortWindow(int16_t id, int16_t mode) override { ports.push_back(id * 10 + mode); }
    std::vector<int> ports;
};
// What the hook returns for a box: 1 counts as yes, 0 as no. SetUp puts it back to yes, so a test
// that wants a refusal sets it itself.
int16_t g_answer = 1;

// Fixture that points the program's globals (settings, model list, layer table, undo history,
// status port) at its own members. The commands under test reach their surroundings through those
// globals, so a test has to run between SetUp and TearDown.
class ChangeType : public ::testing::Test {
  protected:
    void SetUp() override {
        savedGlobals_ = globals;
        state_ = std::make_unique<AppSettings>();
        globals = state_.get();
        ModelList = &model_;
        CurrentLayerTable = &layers_;
        undo_SetCurrent(&history_);
        status_SetPort(&status_);
        g_asked = 0;
        g_answer = 1;
        // Answers each box at once instead of showing it, and counts it, which lets a test tell
        // "asked and refused" from "not asked".
        msgbox_SetAnswerHook([](const char*, const char*, uint16_t) -> int16_t {
            ++g_asked;
            return g_answer;
        });
        // A program-wide option that the layer test switches on and TearDown leaves alone;
        // resetting it here keeps that test from changing the next one.
        ChangeType_UseCurrentLayer = 0;
    }
    // The hook, port and history are detached before the members they point at are destroyed. The
    // settings are dropped and the former globals restored at the end, so the model is still
    // emptied with the test's settings in force.
    void TearDown() override {
        msgbox_SetAnswerHook(nullptr);
        status_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
        state_.reset();
        globals = savedGlobals_;
    }

    // Updates the entity, hands it to the model list and returns it under its own type. The list
    // is an owning one, so a test must not delete what it gets back.
    template <class T>
    T* Add(T* entity, bool selected = true) {
        entity->Update();
        EXPECT_TRUE(model_.Append(entity));
        entity->Flags().selected = selected ? 1 : 0;
        return entity;
    }
    LineClass* Line(std::vector<Pt3D> points, uint8_t subType = LINE_PLAIN) {
        auto* line = new LineClass(points.data(), static_cast<int>(points.size()));
        // The subtype is set before Add, so the update there already works on the line as it will
        // be converted.
        line->SetSubType(subType);
        return Add(line);
    }
    // An arc of radius 2 whose centre is left at the record's default. The polyline test relies on
    // both when it expects each vertex at distance 2 from the origin.
    CircleClass* Arc(double start, double end) {
        CircleArcRecord arc;
        arc.radius = 2.0;
        arc.startAngle = start;
        arc.endAngle = end;
        return Add(new CircleClass(arc));
    }
    // An unselected entity to hang on a source as its linked child. As it sits in the model too, a
    // test that counts results has to name it among the sources.
    EntData* Dependant() {
        auto* e = new EntData();
        e->SetType(ENT_MESH);
        return Add(e, false);
    }
    // The live entities of the model list other than the given ones.
    std::vector<EntData*> Made(const std::vector<EntData*>& sources) const {
        // Results keep the order of the model list, which lets the segment test compare made[i]
        // with the i-th piece of its source. Deleted entities stay in the list with a changed
        // state, hence the check for live ones.
        std::vector<EntData*> out;
        for (EntData* e : model_.Order())
            if (e->Flags().deleteState == ENT_LIVE &&
                std::find(sources.begin(), sources.end(), e) == sources.end())
                out.push_back(e);
        return out;
    }

    AppSettings* savedGlobals_ = nullptr;
    std::unique_ptr<AppSettings> state_;
    EntListClass model_{EntListOwnership::Owning};
    LayerClass layers_{1, 0};
    UndoList history_;
    StatusLog status_;
};

// Stands in for the program's string table. The labels are plural for curves, polygons and meshes
// but singular for the symbol, and any other id gives "Text".
std::string Label(uint32_t id) {
    return id == 2167   ? "Curves"
           : id == 2172 ? "Polygons"
           : id == 2175 ? "Meshes"
           : id == 2180 ? "Symbol"
                        : "Text";
}

// ---- kinds, summary, targets ----

TEST_F(ChangeType, KindIsFixedByTheFirstConvertibleVisibleSelectedEntity) {
    struct Case {
        const char* name;
        std::vector<int32_t> types;  // negative: selected but hidden
        int32_t kind;
        size_t taken;
    };
    // In the third case the point has no kind and is passed over, the first text fixes the kind,
    // the line is then of another kind and left out, and the second text is counted: 2 taken.
    const Case cases[] = {
        {"a line before a solid takes the line only", {ENT_LINE, ENT_SOLID}, CHANGETYPE_KIND_CURVES, 1},
        {"splines and a circle are one kind", {ENT_BSPL, ENT_CIRCLE, ENT_BSPL}, CHANGETYPE_KIND_CURVES, 3},
        {"a point is skipped, the text fixes the kind",
         {ENT_POINT, ENT_TEXT, ENT_LINE, ENT_TEXT},
         ENT_TEXT,
         2},
        {"a hidden line is neither counted nor fixes the kind", {-ENT_LINE, ENT_POLY, ENT_LINE}, ENT_POLY, 1},
        {"nothing convertible", {ENT_POINT, ENT_GROUP}, CHANGETYPE_KIND_NONE, 0},
    };
    for (const Case& c : cases) {
        model_.Clear(1);
        for (int32_t type : c.types) {
            auto* e = new EntData();
            e->SetType(std::abs(type));
            // The sign of the table's type carries the visibility: -ENT_LINE becomes a hidden
            // line, which is still selected by Add.
            e->Flags().shown = type > 0 ? 1 : 0;
            Add(e);
        }
        int32_t kind = -1;
        EXPECT_EQ(changetype_Take(&model_, &kind).size(), c.taken) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

TEST_F(ChangeType, SummaryFollowsThePluralRuleOfItsKind) {
    struct Case {
        int32_t kind;
        int64_t count;
        const char* summary;
    };
    // The summary has to work from either form of label: "Curves" loses its ending for a count of
    // 1, "Symbol" gains one for 2, and "Text" reads the same for 1 and 4.
    const Case cases[] = {
        {CHANGETYPE_KIND_CURVES, 1, "1 Curve"},
        {CHANGETYPE_KIND_CURVES, 2, "2 Curves"},
        {ENT_POLY, 1, "1 Polygon"},
        {ENT_MESH, 3, "3 Meshes"},
        {ENT_TEXT, 1, "1 Text"},
        {ENT_TEXT, 4, "4 Text"},
        {ENT_SYMBOL, 1, "1 Symbol"},
        {ENT_SYMBOL, 2, "2 Symbols"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(changetype_Summary(c.kind, c.count, Label), c.summary) << c.kind << " x" << c.count;
}

TEST_F(ChangeType, EveryKindDispatchesEachButtonToItsCommand) {
    using C = ChangeTypeCommand;
    struct Row {
        int32_t kind, button;
        C command;
        int16_t mode;
    };
    // The rows stand in the order of changetype_Targets and are compared by index, so a new target
    // needs its row at the same place. Buttons 102 and 103 of kind 1 share a command and differ in
    // the mode: 1 makes separate segments, 2 one polyline.
    const Row rows[] = {
        {1, 102, C::ToLines, 1},       {1, 103, C::ToLines, 2},         {1, 104, C::ReplaceCurves, 1},
        {1, 105, C::ReplaceCurves, 2}, {1, 106, C::ToHandleSplines, 0}, {3, 102, C::ToMeshes, 0},
        {3, 103, C::ToSurfaces, 0},    {3, 104, C::ToSolids, 0},        {4, 102, C::ToCurves, 0},
        {4, 103, C::ToSurfaces, 0},    {4, 104, C::ToMeshes, 0},        {4, 105, C::ToSolids, 0},
        {5, 102, C::ToLines, 1},       {5, 103, C::ToCurves, 0},        {5, 104, C::ToPolygons, 0},
        {7, 102, C::ToLines, 1},       {15, 102, C::ToCurves, 0},       {15, 103, C::ToSurfaces, 0},
        {15, 104, C::ToMeshes, 0},     {21, 102, C::ExplodeSymbols, 0}, {33, 102, C::ExplodeDimensions, 0},
    };
    const std::vector<ChangeTypeTarget>& targets = changetype_Targets();
    // An assertion rather than an expectation, because the loop below indexes rows by the size of
    // targets.
    ASSERT_EQ(targets.size(), std::size(rows));
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i].kind, rows[i].kind) << i;
        EXPECT_EQ(targets[i].button, rows[i].button) << i;
        EXPECT_EQ(targets[i].command, rows[i].command) << i;
        EXPECT_EQ(targets[i].mode, rows[i].mode) << i;
        EXPECT_NE(changetype_Target(rows[i].kind, rows[i].button), nullptr) << i;
    }
    EXPECT_EQ(changetype_KindOf(ENT_SOLID), ENT_SOLID);
    EXPECT_EQ(changetype_KindOf(ENT_GROUP), CHANGETYPE_KIND_NONE) << "a kind with no target is not taken";
}

// ---- lines ----

TEST_F(ChangeType, LinesBecomeTheirSegments) {
    struct Case {
        const char* name;
        int points;
        uint8_t subType;
        int segments;  // -1: not converted
    };
    // A plain line of n points gives n - 1 segments, so 5 give 4. Disjoint segments use their
    // points in pairs: 6 give 3, and 5 give 2 with the last point unused.
    const Case cases[] = {
        {"a five-point polyline", 5, LINE_PLAIN, 4},
        {"six points of disjoint segments", 6, LINE_SEGMENTS, 3},
        {"an odd last point of disjoint segments is dropped", 5, LINE_SEGMENTS, 2},
        {"a single segment stays as it is", 2, LINE_PLAIN, -1},
    };
    for (const Case& c : cases) {
        model_.Clear(1);
        // Emptied for each case, so that the count of 0 for the unconverted line is about that run
        // and not the conversions before it.
        history_.Clear();
        std::vector<Pt3D> points;
        // Points on a parabola: all differ and no three lie on one line, so a segment joined to
        // the wrong point cannot pass for the right one.
        for (int i = 0; i < c.points; ++i)
            points.emplace_back(i, i * i, 0);
        LineClass* line = Line(points, c.subType);
        const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, {line}, 1);
        const std::vector<EntData*> made = Made({line});
        if (c.segments < 0) {
            EXPECT_EQ(out.converted, 0) << c.name;
            EXPECT_EQ(line->Flags().deleteState, ENT_LIVE) << c.name << ": kept despite delete-sources";
            EXPECT_EQ(history_.CountUndo(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(made.size(), static_cast<size_t>(c.segments)) << c.name;
        // Index distance between the starts of neighbouring segments. Segment 1 runs from point 1
        // to 2 in a plain line, but from point 2 to 3 among disjoint segments.
        const int step = c.subType == LINE_SEGMENTS ? 2 : 1;
        for (int i = 0; i < c.segments; ++i) {
            ASSERT_EQ(made[i]->NumDefPts(), 2) << c.name;
            EXPECT_EQ(made[i]->RefPts(0), points[i * step]) << c.name;
            EXPECT_EQ(made[i]->RefPts(1), points[i * step + 1]) << c.name;
        }
        EXPECT_EQ(line->Flags().deleteState, ENT_DELETED) << c.name;
    }
}

TEST_F(ChangeType, ACircleGivesOneSegmentPerDrawnStepAndEmptyDrawingsAreKept) {
    CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), 3.0));
    const int32_t shown = circle->NumDPoints();
    ASSERT_GE(shown, 3);
    auto* bare = Add(new CircleClass(Pt3D(9, 0, 0), 1.0));
    // Emptied after Add, because Add updates the entity and this circle must reach the command
    // with no drawn points.
    bare->ClearDPoints();
    const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, {circle, bare}, 1);
    EXPECT_EQ(out.converted, 1);
    EXPECT_EQ(out.failed, 1);
    // Neighbouring drawn points are joined in turn, so n points give n - 1 segments; the bare
    // circle adds none.
    EXPECT_EQ(Made({circle, bare}).size(), static_cast<size_t>(shown - 1));
    EXPECT_EQ(bare->Flags().deleteState, ENT_LIVE) << "nothing drawn, nothing made: the source stays";
    ASSERT_FALSE(status_.said.empty());
    EXPECT_NE(status_.said.back().find("Not converted"), std::string::npos) << status_.said.back();
}

TEST_F(ChangeType, AnArcsPolylineHasItsExactEndsAndTheRestOnTheArc) {
    CircleClass* arc = Arc(0.0, 90.0);
    const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ToLines, 2, {arc}, 0);
    EXPECT_EQ(out.converted, 1);
    const std::vector<EntData*> made = Made({arc});
    ASSERT_EQ(made.size(), 1u);
    EntData* polyline = made[0];
    // The polyline takes one vertex for each drawn point of the arc, so its fineness follows the
    // display.
    ASSERT_EQ(polyline->NumDefPts(), arc->NumDPoints());
    Pt3D start, end;
    // Parameters 0 and 1 are the two ends of the arc. The end vertices are compared exactly with
    // them, while those between get a tolerance.
    arc->Evaluate(1, 0.0, &start, nullptr);
    arc->Evaluate(1, 1.0, &end, nullptr);
    EXPECT_EQ(polyline->RefPts(0), start);
    EXPECT_EQ(polyline->RefPts(polyline->NumDefPts() - 1), end);
    for (int32_t i = 0; i < polyline->NumDefPts(); ++i)
        EXPECT_NEAR(polyline->RefPts(i).Length(), 2.0, 1e-9) << i;
    EXPECT_EQ(arc->Flags().deleteState, ENT_LIVE) << "delete-sources off keeps the arc";
}

// ---- the frame ----

TEST_F(ChangeType, OneUndoRestoresEverySourceAndLinkAndRemovesEveryResult) {
    LineClass* a = Line({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)});
    CircleClass* b = Arc(0.0, 180.0);
    EntData* dependant = Dependant();
    // The line becomes the parent of the dependant; 99 and 1 are the values the link is looked up
    // by further down. The arc has no link, so it adds no question of its own.
    link_Add(a, dependant, 99, 1, 0);
    const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, {a, b}, 1);
    EXPECT_EQ(g_asked, 1) << "one question for the linked source";
    EXPECT_EQ(out.converted, 2);
    // Both sources, their results and the cut link share one undo record, which is why the single
    // undo_Undo below can bring everything back.
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(a->Flags().deleteState, ENT_DELETED);
    EntData* parent = nullptr;
    EXPECT_FALSE(link_FindParent(dependant->LinkHead(), 99, 1, &parent));
    undo_Undo(0);
    EXPECT_EQ(a->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(b->Flags().deleteState, ENT_LIVE);
    EXPECT_TRUE(link_FindParent(dependant->LinkHead(), 99, 1, &parent));
    EXPECT_EQ(parent, a);
    EXPECT_EQ(Made({a, b, dependant}).size(), 0u) << "every segment gone";
}

TEST_F(ChangeType, NoToTheLinkQuestionOrAQuietRunChangesNothing) {
    for (const bool quiet : {false, true}) {
        model_.Clear(1);
        LineClass* a = Line({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)});
        EntData* dependant = Dependant();
        link_Add(a, dependant, 99, 1, 0);
        g_asked = 0;
        g_answer = 0;
        // Quiet is set on the fixture's own settings, so it goes away with them.
        globals->Quiet = quiet ? 1 : 0;
        if (quiet)
            g_answer = 1;  // a box would say yes; quiet runs show none and count as no
        globals->CurDrawWindow = 4;
        PortRecorder windows;
        // Installed just before the run, so it records the window changes of that run alone, and
        // taken out again before the local recorder goes out of scope.
        win_SetSystem(&windows);
        const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, {a}, 1);
        win_SetSystem(nullptr);
        EXPECT_FALSE(out.ran) << quiet;
        EXPECT_EQ(g_asked, quiet ? 0 : 1);
        if (!quiet)
            EXPECT_EQ(windows.ports, std::vector<int>{40})
                << "the drawing window is active again after the box";
        EXPECT_EQ(history_.CountUndo(), 0) << quiet;
        EXPECT_EQ(a->Flags().deleteState, ENT_LIVE) << quiet;
        // Without delete-sources nothing is asked at all.
        g_asked = 0;
        // The same linked line converts without a question here, because a source that stays keeps
        // its links.
        EXPECT_TRUE(ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, {a}, 0).ran);
        EXPECT_EQ(g_asked, 0);
        // This last run did record an undo step; it is cleared so that the quiet round can again
        // expect a count of 0.
        history_.Clear();
    }
}

TEST_F(ChangeType, ResultsGoOntoTheCurrentLayerOnlyWhenAsked) {
    LayerClass table{3, 0};
    CurrentLayerTable = &layers_;
    for (const int16_t option : {0, 1}) {
        model_.Clear(1);
        LineClass* a = Line({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 1, 0)});
        a->Flags().layer = 7;
        a->Pen().SetColor(Color8(10, 20, 30));
        ChangeType_UseCurrentLayer = option;
        ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, {a}, 0);
        for (EntData* made : Made({a})) {
            // With the option off a result inherits layer 7 from its source; with it on, the
            // current layer of the table replaces that. The colour comes from the source in both
            // rounds.
            EXPECT_EQ(made->GetLayer(), option != 0 ? layers_.GetCurrentIndex() : 7) << option;
            Color8 colour;
            made->GetColor(&colour);
            EXPECT_EQ(colour, Color8(10, 20, 30)) << "the source's pen";
            EXPECT_EQ(made->Flags().selected, 1);
        }
    }
}

}  // namespace
}  // namespace torvex::test
