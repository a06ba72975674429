// Change Type over real fonts and the curve kernel: text outlines to
// polygons, lines and grouped curves (TrueType and stroke font, the font
// change and the subtype given back and undone), curves replaced by B-splines, modeller
// curves and handle splines with their dependents kept and one record each.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/text/text_fixture.h"

namespace torvex::test {
namespace {

// Runs the Change Type commands directly, without the dialog, on texts, curves, symbols and
// dimensions. Each case places a selected source in the model, calls ChangeType_RunCommand with a
// command, a mode, the sources and a delete-sources flag, and then looks for live results with
// Made. Most cases also undo the run and check that the source is back and the results are gone.
// The commands work on process-wide state, namely the settings, the current layer table and the
// current undo list, which the fixture replaces for each test.
LineClass* NewLine(const Pt3D& a, const Pt3D& b) {
    return new LineClass(&a, &b);
}

class ChangeTypeOutlines : public TextFixture {
  protected:
    // The base fixture is set up first, and only then are its settings saved and replaced, so that
    // TearDown can hand the same pointer back. With ChangeType_UseCurrentLayer at 0 results are
    // not forced onto the current layer, which the dimension case relies on.
    void SetUp() override {
        TextFixture::SetUp();
        savedGlobals_ = globals;
        state_ = std::make_unique<AppSettings>();
        globals = state_.get();
        CurrentLayerTable = &layers_;
        undo_SetCurrent(&history_);
        ChangeType_UseCurrentLayer = 0;
    }
    // Undoes SetUp in a fixed order. The undo list is detached and emptied while the model's
    // entities still exist, then the model is cleared while the layer table is still in place. The
    // saved settings return before the base fixture is torn down.
    void TearDown() override {
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        CurrentLayerTable = nullptr;
        state_.reset();
        globals = savedGlobals_;
        TextFixture::TearDown();
    }
    // The text is released from its unique_ptr because the model holds it from here on; the
    // returned pointer is only for looking at it.
    TextClass* Placed(const std::string& s, int16_t font, uint8_t kind = TEXT_AT_ANGLE) {
        TextClass* text = Text(s, font, 1.0, kind).release();
        EXPECT_TRUE(model_.Append(text));
        text->Flags().selected = 1;
        return text;
    }
    template <class T>
    T* Placed(T* entity) {
        // Updated before it joins the model, so the commands meet an entity whose derived data is
        // built. The pointer comes back in its own type, which lets a case create and place an
        // entity in one expression.
        entity->Update();
        EXPECT_TRUE(model_.Append(entity));
        entity->Flags().selected = 1;
        return entity;
    }
    // Sources are left out by identity, since a kept source or a symbol's member can have the same
    // type as the results. Entities that are deleted or undone fail the live test, so after an
    // undo the list is expected to be empty.
    std::vector<EntData*> Made(const std::vector<EntData*>& sources, int32_t type) const {
        std::vector<EntData*> out;
        for (EntData* e : model_.Order())
            if (e->Flags().deleteState == ENT_LIVE && e->Type() == type &&
                std::find(sources.begin(), sources.end(), e) == sources.end())
                out.push_back(e);
        return out;
    }

    AppSettings* savedGlobals_ = nullptr;
    std::unique_ptr<AppSettings> state_;
    LayerClass layers_{1, 0};
    UndoList history_;
};

TEST_F(ChangeTypeOutlines, EveryClosedContourOfATrueTypeTextIsOnePolygon) {
    struct Case {
        const char* text;
        size_t polygons;
    };
    // O has an outer and an inner contour and i has a stem and a dot, two each. The space in the
    // last text has no outline and adds nothing, so 2 + 2 = 4.
    for (const Case& c : {Case{"O", 2}, Case{"i", 2}, Case{"O i", 4}}) {
        // Each round starts from an empty model, or Made would count the polygons of the round
        // before.
        model_.Clear(1);
        TextClass* text = Placed(c.text, sans_);
        ASSERT_TRUE(text->IsTrueTypeFont());
        const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ToPolygons, 0, {text}, 1);
        EXPECT_EQ(out.converted, 1) << c.text;
        const std::vector<EntData*> polygons = Made({text}, ENT_POLY);
        EXPECT_EQ(polygons.size(), c.polygons) << c.text;
        for (EntData* p : polygons) {
            // Three points are the fewest that can bound an area.
            EXPECT_GE(p->NumDefPts(), 3) << c.text;
            EXPECT_EQ(p->Flags().selected, 0) << "polygons are not selected";
        }
        EXPECT_EQ(text->Flags().deleteState, ENT_DELETED) << c.text;
    }
}

TEST_F(ChangeTypeOutlines, AStrokeTextGivesOneLinePerPointPairOfItsStrokes) {
    // A: a stroke of three points and one of two, three pairs.
    TextClass* text = Placed("A", TEXT_STROKE_FONT);
    ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, {text}, 0);
    const std::vector<EntData*> lines = Made({text}, ENT_LINE);
    // A stroke of n points gives n - 1 lines: three points give two and two points give one, hence
    // 3.
    ASSERT_EQ(lines.size(), 3u);
    for (EntData* l : lines) {
        EXPECT_EQ(l->NumDefPts(), 2);
        EXPECT_EQ(l->Flags().selected, 1);
    }
    // The last argument of the run was 0, so the source stays; with 1, as in the polygon case, it
    // is deleted.
    EXPECT_EQ(text->Flags().deleteState, ENT_LIVE);
}

TEST_F(ChangeTypeOutlines, AHorizontalTextKeepsItsSubtypeAndUndoGivesBackItsFont) {
    const int16_t bitmap = font_IndexByName("Bitmap Old");
    ASSERT_GT(bitmap, 0);
    TextClass* text = Placed("AB", bitmap, TEXT_HORIZONTAL);
    ASSERT_FALSE(text->IsTrueTypeFont());
    ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, {text}, 0);
    EXPECT_FALSE(Made({text}, ENT_LINE).empty()) << "drawn through the stroke font";
    EXPECT_EQ(text->Kind(), TEXT_HORIZONTAL);
    EXPECT_TRUE(text->IsStrokeFont()) << "the text keeps the stroke font";
    // One step must take back both effects of the run, the new lines and the font of the text that
    // was kept.
    undo_Undo(0);
    EXPECT_EQ(text->Font().GetFontId(), bitmap) << "the font change was recorded";
    EXPECT_EQ(text->Kind(), TEXT_HORIZONTAL);
    EXPECT_TRUE(Made({text}, ENT_LINE).empty());
}

TEST_F(ChangeTypeOutlines, TextCurvesComeGroupedPerCharacterInEitherKind) {
    for (const uint8_t kind : {TEXT_AT_ANGLE, TEXT_HORIZONTAL}) {
        SCOPED_TRACE(static_cast<int>(kind));
        model_.Clear(1);
        // Leaves only this round's run in the history, so the undo below cannot reach a step of
        // the other kind.
        history_.Clear();
        TextClass* text = Placed("O i", sans_, kind);
        const int16_t font = text->Font().GetFontId();
        ASSERT_EQ(ChangeType_RunCommand(ChangeTypeCommand::ToCurves, 0, {text}, 0).converted, 1);
        EXPECT_EQ(Made({text}, ENT_GROUP).size(), 2u) << "one group per character that shows";
        size_t curves = 0;
        // Counts whatever is neither the text nor a group, so the check does not depend on which
        // curve type the outlines become.
        for (EntData* e : model_.Order())
            if (e != text && e->Type() != ENT_GROUP && e->Flags().deleteState == ENT_LIVE) {
                ++curves;
                EXPECT_NE(e->Flags().selected, 0);
            }
        EXPECT_GE(curves, 3u) << "the outlines of O and i";
        EXPECT_EQ(text->Kind(), kind);
        EXPECT_EQ(text->Font().GetFontId(), font) << "the font is not changed";
        EXPECT_EQ(text->Flags().deleteState, ENT_LIVE);
        undo_Undo(0);
        EXPECT_TRUE(Made({text}, ENT_GROUP).empty());
    }
}

TEST_F(ChangeTypeOutlines, ALinkedArcReplacedByABSplineKeepsItsDependents) {
    CircleArcRecord record;
    record.radius = 2.0;
    record.endAngle = 120.0;
    CircleClass* arc = Placed(new CircleClass(record));
    auto* dependant = NewLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    model_.Append(dependant);
    // Links the line to the arc as its parent under type 99 and subtype 1; the searches below use
    // the same pair to find whichever entity is the parent at that moment.
    link_Add(arc, dependant, 99, 1, 0);
    const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ReplaceCurves, 1, {arc}, 1);
    ASSERT_EQ(out.converted, 1);
    const std::vector<EntData*> splines = Made({arc}, ENT_BSPL);
    ASSERT_EQ(splines.size(), 1u);
    EntData* parent = nullptr;
    ASSERT_TRUE(link_FindParent(dependant->LinkHead(), 99, 1, &parent));
    // The link was moved and not just copied to a new child: the same dependent line now names the
    // spline as its parent.
    EXPECT_EQ(parent, splines[0]);
    EXPECT_EQ(arc->Flags().deleteState, ENT_DELETED);
    undo_Undo(0);
    EXPECT_EQ(arc->Flags().deleteState, ENT_LIVE);
    ASSERT_TRUE(link_FindParent(dependant->LinkHead(), 99, 1, &parent));
    // Undo has to turn the link back as well as the delete state; otherwise the line would still
    // name a spline that is no longer live.
    EXPECT_EQ(parent, arc);
    EXPECT_TRUE(Made({arc}, ENT_BSPL).empty()) << "the spline removed once, by one record";
}

TEST_F(ChangeTypeOutlines, ALineBecomesAModellerCurveOfDegreeOneInEitherMode) {
    // Mode 1 makes a B-spline of an arc, but a line comes out as a modeller curve in both modes.
    for (const int16_t mode : {1, 2}) {
        model_.Clear(1);
        LineClass* line = Placed(NewLine(Pt3D(0, 0, 0), Pt3D(4, 1, 0)));
        const ChangeTypeOutcome out =
            ChangeType_RunCommand(ChangeTypeCommand::ReplaceCurves, mode, {line}, 0);
        ASSERT_EQ(out.converted, 1) << mode;
        const std::vector<EntData*> curves = Made({line}, ENT_ACURVE);
        ASSERT_EQ(curves.size(), 1u) << mode;
        const auto* made = dynamic_cast<ACurveClass*>(curves[0]);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->NurbRecord(), nullptr);
        // Degree 1 means that the curve is still straight between its points and was not smoothed
        // into a higher degree.
        EXPECT_EQ(made->NurbRecord()->degree, 1) << mode;
        EXPECT_EQ(made->Flags().selected, 0) << "unselected with the sources kept";
        EXPECT_EQ(line->Flags().deleteState, ENT_LIVE);
    }
}

TEST_F(ChangeTypeOutlines, AHandleSplineHoldsItsPointsThenTheirHandles) {
    CircleArcRecord record;
    record.radius = 3.0;
    record.endAngle = 180.0;
    CircleClass* arc = Placed(new CircleClass(record));
    const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ToHandleSplines, 0, {arc}, 1);
    ASSERT_EQ(out.converted, 1);
    const std::vector<EntData*> splines = Made({arc}, ENT_BSPL);
    ASSERT_EQ(splines.size(), 1u);
    EntData* spline = splines[0];
    EXPECT_EQ(spline->IsSubType(), BSPL_HANDLES);
    // With 13 drawn points, for example, the spline has 26 definition points: 0 to 12 are the
    // points and 13 to 25 their handles. The deleted arc can still be asked for its count, because
    // deletion only sets its state.
    ASSERT_EQ(spline->NumDefPts(), 2 * arc->NumDPoints()) << "a point and a handle per drawn point";
    const int32_t n = spline->NumDefPts() / 2;
    EXPECT_GE(n, 2);
    // Only the first half is checked, as handles need not lie on the arc. The length of a point is
    // its distance from the origin, which is the arc's centre here, so it must equal the radius 3.
    for (int32_t i = 0; i < n; ++i)
        EXPECT_NEAR(spline->RefPts(i).Length(), 3.0, 1e-6) << "point " << i << " on the arc";
    undo_Undo(0);
    EXPECT_EQ(arc->Flags().deleteState, ENT_LIVE);
    EXPECT_TRUE(Made({arc}, ENT_BSPL).empty()) << "one record: undone once, gone";
}

// A line of nine segments (a zig-zag of ten points) becomes a spline through every
// one of its points: a handle spline of ten points and ten handles, and, replaced
// by a B-spline or a modeller curve, a modeller curve (as any line) through them.
TEST_F(ChangeTypeOutlines, AZigZagLineBecomesASplineThroughEveryPoint) {
    std::vector<Pt3D> zigzag;
    // Even points lie at y = 0 and odd ones at 1.5: (0, 0), (1, 1.5), (2, 0) and so on to (9,
    // 1.5). The sharp turns make a curve that misses a point easy to notice.
    for (int i = 0; i < 10; ++i)
        zigzag.push_back(Pt3D(i, i % 2 == 0 ? 0.0 : 1.5, 0));
    const struct {
        const char* name;
        ChangeTypeCommand command;
        int16_t mode;
        int32_t type;
    } cases[] = {
        {"handle spline", ChangeTypeCommand::ToHandleSplines, 0, ENT_BSPL},
        {"B-spline", ChangeTypeCommand::ReplaceCurves, 1, ENT_ACURVE},
        {"modeller curve", ChangeTypeCommand::ReplaceCurves, 2, ENT_ACURVE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model_.Clear(1);
        auto* line = new LineClass(zigzag.data(), static_cast<int>(zigzag.size()));
        Placed(line);
        const ChangeTypeOutcome out = ChangeType_RunCommand(c.command, c.mode, {line}, 1);
        ASSERT_EQ(out.converted, 1);
        const std::vector<EntData*> made = Made({line}, c.type);
        ASSERT_EQ(made.size(), 1u);
        auto* curve = dynamic_cast<CurveClass*>(made[0]);
        ASSERT_NE(curve, nullptr);
        if (c.type == ENT_BSPL) {
            EXPECT_EQ(curve->IsSubType(), BSPL_HANDLES);
            ASSERT_EQ(curve->NumDefPts(), 20) << "ten points and their handles";
            for (int i = 0; i < 10; ++i)
                EXPECT_LT((curve->RefPts(i) - zigzag[static_cast<size_t>(i)]).Length(), 1e-12) << i;
        }
        // Asked of the geometry and not of the stored points, so the same check serves every
        // result type: a point lies on the curve when its nearest point there is itself.
        for (const Pt3D& p : zigzag) {
            Pt3D foot;
            curve->ClosestPoint(0, p, &foot, nullptr, nullptr);
            EXPECT_LT((foot - p).Length(), 1e-6) << p.x << " " << p.y;
        }
        EXPECT_EQ(line->Flags().deleteState, ENT_DELETED);
        // Takes back this round's run, the latest step in the history, before the next round
        // clears the model.
        undo_Undo(0);
        EXPECT_EQ(line->Flags().deleteState, ENT_LIVE);
        EXPECT_TRUE(Made({line}, c.type).empty());
    }
}

TEST_F(ChangeTypeOutlines, ASymbolAtScaleTwoGivesItsMembersInPlaceWithTextsTwiceAsHigh) {
    SymbolClass* definition = nullptr;
    ASSERT_TRUE(symbol_NewDefinition(&definition, Pt3D(0, 0, 0), "mark"));
    // Makes an entity a member of the definition by linking it there; it also stands in the model
    // itself, which is why the checks below must tell members from their exploded copies.
    const auto member = [&](EntData* e) {
        e->Update();
        model_.Append(e);
        link_Add(e, definition, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
        return e;
    };
    member(NewLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    TextClass* label = Text("A", sans_, 0.5).release();
    member(label);
    EntData* gone = member(NewLine(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
    // Deleted after it was linked, so the definition still refers to it. Exploding must pass it
    // over; a copy would start at the same place as the good line and make the count two.
    gone->Flags().SetDeleteState(ENT_DELETED);
    const Pt3D at(10, 5, 0);
    SymbolClass* instance = symbol_NewInstance(definition, 1, &at, 0, Pt3D(2, 2, 2), Pt3D(0, 0, 0));
    ASSERT_NE(instance, nullptr);
    Placed(instance);
    // The instance is linked to its definition: the question is asked and answered yes.
    msgbox_SetAnswerHook([](const char*, const char*, uint16_t) -> int16_t { return 1; });
    const ChangeTypeOutcome out = ChangeType_RunCommand(ChangeTypeCommand::ExplodeSymbols, 0, {instance}, 1);
    // Removed straight after the run, so that no later message box is answered by this hook.
    msgbox_SetAnswerHook(nullptr);
    ASSERT_EQ(out.converted, 1);
    EXPECT_EQ(instance->Flags().deleteState, ENT_DELETED);
    std::vector<EntData*> lines;
    // The definition's own line is live too but starts at the origin. Asking for a start at (10,
    // 5, 0) keeps only the exploded copy.
    for (EntData* e : Made({label}, ENT_LINE))
        if (e->GetLayer() == layers_.GetCurrentIndex() && e->RefPts(0) == at)
            lines.push_back(e);
    ASSERT_EQ(lines.size(), 1u) << "one live line member, placed at the instance";
    // The member runs from (0, 0) to (1, 0); at scale 2 its copy is 2 long.
    EXPECT_NEAR((lines[0]->RefPts(1) - lines[0]->RefPts(0)).Length(), 2.0, 1e-9);
    const std::vector<EntData*> texts = Made({label}, ENT_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    // The label was made at 0.5, and 0.5 * 2 = 1.0.
    EXPECT_NEAR(text_Of(texts[0])->GetFontScale(true), 1.0, 1e-9) << "twice the member's height";
    undo_Undo(0);
    EXPECT_EQ(instance->Flags().deleteState, ENT_LIVE);
    EXPECT_TRUE(Made({label}, ENT_TEXT).empty());
}

// A horizontal dimension of 4 units on layer 7, not the current one: its two
// dimension lines with their arrowheads, two witness lines and its text come
// out in place on the dimension's layer; one Undo gives the dimension back.
TEST_F(ChangeTypeOutlines, ALinearDimensionBecomesItsLinesArrowheadsAndTextOnItsLayer) {
    auto* dimension = new DimenClass(DefaultDimStyle, DIM_KIND_HORIZONTAL);
    DimStyleRecord& style = dimension->Style;
    style.PlaneX = Pt3D(1, 0, 0);
    style.PlaneY = Pt3D(0, 1, 0);
    style.PlaneNormal = Pt3D(0, 0, 1);
    style.FirstOffset = 1;
    style.WitnessStart = style.WitnessEnd = 1;
    style.LeaderPresent = 0;
    style.ArrowType = 2;
    style.AutoText = 1;
    const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
    dimension->AssignPts(points, 3);
    constexpr int16_t kLayer = 7;
    // The layer check means something only if the two layers differ; otherwise a piece put on the
    // current layer would pass as well.
    ASSERT_NE(layers_.GetCurrentIndex(), kLayer);
    dimension->Flags().layer = kLayer;
    Placed(dimension);
    std::vector<std::unique_ptr<EntData>> expected;
    // Asked before the run, while the dimension is still live. These pieces belong to the vector
    // and never join the model, so Made does not count them.
    dimension->GetDisplayPieces(&expected);
    const ChangeTypeOutcome out =
        ChangeType_RunCommand(ChangeTypeCommand::ExplodeDimensions, 0, {dimension}, 1);
    ASSERT_EQ(out.converted, 1);
    EXPECT_EQ(dimension->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(history_.CountUndo(), 1);
    const std::vector<EntData*> lines = Made({dimension}, ENT_LINE);
    const std::vector<EntData*> texts = Made({dimension}, ENT_TEXT);
    // Equal totals show that each display piece came out as a line or a text, with none dropped
    // and none doubled.
    ASSERT_EQ(lines.size() + texts.size(), expected.size());
    EXPECT_GE(lines.size(), 4u) << "two dimension lines and two witness lines";
    EXPECT_EQ(texts.size(), 1u) << "the measured value";
    int arrowheads = 0;
    for (EntData* line : lines) {
        EXPECT_EQ(line->GetLayer(), kLayer);
        // Adds the start and end flags of each line's pen. Witness lines should add nothing, so
        // the sum of 2 stands for the arrowheads of the dimension lines.
        arrowheads += line->Pen().GetArrowStartShow() + line->Pen().GetArrowEndShow();
        for (int i = 0; i < 2; ++i) {
            const Pt3D p = line->RefPts(i);
            // The measured points span x from 0 to 4 and the third point lies at y = 1, so pieces
            // left at another origin or scale would fall outside this box. The 1e-9 allows for
            // rounding at its edges.
            EXPECT_TRUE(p.x > -1e-9 && p.x < 4 + 1e-9 && p.y > -1e-9 && p.y < 1.5) << "in place: " << i;
        }
    }
    EXPECT_EQ(arrowheads, 2);
    for (EntData* text : texts)
        EXPECT_EQ(text->GetLayer(), kLayer);
    undo_Undo(0);
    EXPECT_EQ(dimension->Flags().deleteState, ENT_LIVE);
    EXPECT_TRUE(Made({dimension}, ENT_LINE).empty());
    EXPECT_TRUE(Made({dimension}, ENT_TEXT).empty());
}

}  // namespace
}  // namespace torvex::test
